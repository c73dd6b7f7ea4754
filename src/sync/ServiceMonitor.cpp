/*
 * Runs one GET at a time: the single-shot timer is armed only after an answer has been handled, so
 * polls never overlap. start() polls at once, and onPollAnswered() releases the reply, reports the
 * result and schedules the next poll. m_reply marks the current request; signals from other
 * replies are ignored.
 */
#include "sync/ServiceMonitor.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace qtx {

ServiceMonitor::ServiceMonitor(
    QNetworkAccessManager *network, const QNetworkRequest &request, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_request(request)
{
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setInterval(DefaultPollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &ServiceMonitor::poll);
}

ServiceMonitor::~ServiceMonitor()
{
    stop();
}

void ServiceMonitor::start()
{
    if (m_running)
        return;
    m_running = true;
    // Forgetting the last result makes the first answer of a new run emit statusChanged, even if
    // nothing changed.
    m_available.reset();
    poll();
}

void ServiceMonitor::stop()
{
    m_running = false;
    m_pollTimer.stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ServiceMonitor::poll()
{
    if (!m_running)
        return;
    QNetworkRequest request = m_request;
    request.setTransferTimeout(m_requestTimeout);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // The status line is all a poll needs; the body would only cost bandwidth.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onPollAnswered(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onPollAnswered(reply); });
}

void ServiceMonitor::onPollAnswered(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error answer is left to finish: aborting a reply that carries an error
    // status confuses the network layer, and its body is small anyway.
    const bool acceptable = status.isValid() && m_acceptable.contains(status.toInt());
    // With 200 accepted, a 200 passes as soon as its headers arrive, while a 503 waits for
    // finished. A time-out without a status also ends here, as unavailable.
    if (!reply->isFinished() && !acceptable)
        return;
    // Cleared and disconnected before abort(), which emits finished itself and would handle this
    // poll twice.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();

    report(acceptable);
    // A slot on statusChanged may have called stop(), so the flag is read after reporting.
    if (m_running)
        m_pollTimer.start();
}

void ServiceMonitor::report(bool available)
{
    const bool changed = !m_available.has_value() || *m_available != available;
    m_available = available;
    if (changed)
        Q_EMIT statusChanged(available);
}

} // namespace qtx

#include "moc_ServiceMonitor.cpp"
