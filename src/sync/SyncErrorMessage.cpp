/*
 * Chooses the user's text for a remote fault. faultToKey() goes by the fault code, and for
 * authentication faults by the detail too, while faultToMessage() looks the key up in the
 * resources and handles the cases that have none.
 */
#include "sync/SyncErrorMessage.h"

#include "platform/amf/RemoteFault.h"
#include "platform/i18n/ResourceManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
struct DetailRow {
    const char *detail;
    const char *key;
};

// Compared whole and with case, first match wins; the blanks around
// " Invalid Username " are the server's own.
constexpr DetailRow CHANNEL_AUTHENTICATION_ROWS[] = {
    {"[LDAP: error code 49 - Invalid Credentials]", "SyncWrongPassword"},
    {"Username locked out", "SyncLockedOut"},
    {" Invalid Username ", "SyncUsernameBad"},
    {"Auditing privilages not given", "SyncNotAuditor"},
    {"Activation code error", "SyncActivationExpired"},
};
} // namespace

QString SyncErrorMessage::faultToKey(const RemoteFault &fault)
{
    const QString &code = fault.faultCode;
    if (code == RemoteFault::CHANNEL_AUTHENTICATION_ERROR) {
        for (const DetailRow &row : CHANNEL_AUTHENTICATION_ROWS) {
            if (fault.faultDetail == QLatin1String(row.detail))
                return QString::fromLatin1(row.key);
        }
        // A detail that differs from the table only in case or blanks, such as "username locked
        // out", ends here as well.
        return u"SyncGenericError"_s;
    }
    if (code == RemoteFault::CLIENT_ERROR_MESSAGE_SEND)
        return u"SyncCannotConnect"_s;
    if (code == RemoteFault::CLIENT_ERROR_DELIVERY_IN_DOUBT)
        return {};
    // The same detail under the channel authentication code gives SyncActivationExpired instead of
    // the activation marker.
    if (code == RemoteFault::CLIENT_AUTHENTICATION && fault.faultDetail == "Activation code error"_L1)
        return {};
    return u"UnknownError"_s;
}

QString SyncErrorMessage::faultToMessage(const RemoteFault &fault)
{
    // Has to come before the test for an empty key: faultToKey() returns an empty key for this
    // code too, and the activation marker would be shown instead.
    if (fault.faultCode == RemoteFault::CLIENT_ERROR_DELIVERY_IN_DOUBT)
        return QString(DELIVERY_IN_DOUBT_TEXT);
    const QString key = faultToKey(fault);
    if (key.isEmpty())
        return QString(ACTIVATION_MARKER);
    return ResourceManager::instance().getString(key);
}

} // namespace qtx
