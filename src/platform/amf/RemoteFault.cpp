/*
 * Formats a fault for log lines; the single arg() call fills all three places in one pass, so a
 * "%1" inside a server's text stays as it is.
 */
#include "platform/amf/RemoteFault.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString RemoteFault::toString() const
{
    return u"[RPC Fault faultString=\"%1\" faultCode=\"%2\" faultDetail=\"%3\"]"_s.arg(
        faultString, faultCode, faultDetail);
}

} // namespace qtx
