#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace qtx {

// Watches whether an HTTP service answers: polls the request at a fixed
// interval and calls the service available when the answer's status is one
// of the accepted ones. Only the status line is waited for; the body of a
// poll is never read, so polling a large download costs nothing.
class ServiceMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultPollInterval = 200;
    static constexpr int DefaultRequestTimeout = 30000;

    ServiceMonitor(QNetworkAccessManager *network, const QNetworkRequest &request, QObject *parent = nullptr);
    ~ServiceMonitor() override;

    void setAcceptableStatuses(const QList<int> &statuses) { m_acceptable = statuses; }
    void setPollInterval(int ms) { m_pollTimer.setInterval(ms); }
    // How long one poll may wait for its status line before it counts as unavailable.
    void setRequestTimeout(int ms) { m_requestTimeout = ms; }

    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    // Empty until the first poll has answered.
    [[nodiscard]] std::optional<bool> isAvailable() const { return m_available; }

Q_SIGNALS:
    // Sent for the first answer and then whenever availability changes.
    void statusChanged(bool available);

private:
    void poll();
    void onPollAnswered(QNetworkReply *reply);
    void report(bool available);

    QNetworkAccessManager *m_network;
    QNetworkRequest m_request;
    QList<int> m_acceptable{200};
    int m_requestTimeout = DefaultRequestTimeout;
    QTimer m_pollTimer;
    QPointer<QNetworkReply> m_reply;
    std::optional<bool> m_available;
    bool m_running = false;
};

} // namespace qtx
