#pragma once

#include <QElapsedTimer>
#include <QString>

class QHttpServerRequest;

namespace qtx {

// One line in the server's log per request: method, path, status, bytes of
// the body sent and the time from taking the request to handing its last byte
// to the connection. Made when a handler takes a request and told once how it
// was answered, so a streamed body is logged when it ends, not when it starts.
class RequestLog
{
public:
    // An answer that never got a status line (dropped or stalled on purpose).
    static constexpr int NO_STATUS = 0;

    explicit RequestLog(const QHttpServerRequest &request);

    void answered(int status, qint64 bodyBytes) const;

    [[nodiscard]] const QString &method() const { return m_method; }
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    QString m_method;
    QString m_path;
    QElapsedTimer m_timer;
};

} // namespace qtx
