/*
 * Takes a request's method and path when made and starts a timer, then logs them with status, body
 * size and elapsed milliseconds when answered() is called.
 */
#include "devserver/RequestLog.h"

#include "platform/log/Logger.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.devserver.Requests"_s);
    return logger;
}
} // namespace

// The method's enum key is in mixed case, so Get becomes GET.
RequestLog::RequestLog(const QHttpServerRequest &request)
    : m_method(QString::fromLatin1(
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method())))
                   .toUpper())
    , m_path(request.url().path())
{
    m_timer.start();
}

void RequestLog::answered(int status, qint64 bodyBytes) const
{
    log().info(u"{0} {1} {2} {3} B {4} ms"_s, m_method, m_path,
        status == NO_STATUS ? u"-"_s : QString::number(status), bodyBytes, m_timer.elapsed());
}

} // namespace qtx
