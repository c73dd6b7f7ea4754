/*
 * Exchanges an activation code for a server address in one remote call and turns the outcome into
 * an event on the responder. getSyncUrl takes the endpoint from the settings, attaches a result
 * and a fault listener to the operation and then sends the code. A result has to pass
 * isServerAddress before it counts as a success; both listeners and the case without an endpoint
 * end in report. The client stores no call state, so the listeners carry what a call needs.
 */
#include "enrolment/ActivationClient.h"

#include "platform/amf/RemoteFault.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/core/AppSettings.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "sync/SyncErrorMessage.h"
#include "sync/SyncResponder.h"
#include "sync/SynchronizationEvent.h"

#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger{QString(ActivationClient::LOG_CATEGORY)};
    return logger;
}
} // namespace

ActivationClient::ActivationClient(SyncResponder *responder, QObject *parent, QNetworkAccessManager *network)
    : QObject(parent)
    , m_responder(responder)
    , m_network(network)
{ }

ActivationClient::~ActivationClient() = default;

QUrl ActivationClient::endpoint()
{
    const QString setting = AppSettings::text(QString(SETTING_URL)).trimmed();
    if (setting.isEmpty())
        return {};
    // A setting without a scheme parses with no host, so it is treated like an unset one.
    const QUrl host(setting, QUrl::StrictMode);
    if (!host.isValid() || host.host().isEmpty())
        return {};
    // The setting names the host; the path is the service's own, also when
    // the setting already carries it.
    return host.resolved(QUrl(QString(PATH)));
}

bool ActivationClient::isServerAddress(const QString &answer)
{
    // Checked before parsing, so overlong text never reaches QUrl: 2048 characters may pass, 2049
    // fail.
    if (answer.size() > MAX_ANSWER_LENGTH)
        return false;
    const QUrl url(answer, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty()
        && answer == answer.trimmed();
}

void ActivationClient::report(bool success, const QString &data)
{
    // The QPointer turns null once the responder is destroyed; an answer that arrives after that
    // is dropped.
    if (!m_responder)
        return;
    if (success)
        m_responder->dispatchEvent(SynchronizationEvent::complete(data));
    else
        m_responder->dispatchEvent(SynchronizationEvent::failed(data));
}

void ActivationClient::getSyncUrl(const QString &code)
{
    const QUrl url = endpoint();
    if (url.isEmpty()) {
        // Nothing to send to: the same as a service that cannot be reached.
        const RemoteFault fault(QString(RemoteFault::CLIENT_ERROR_MESSAGE_SEND), u"Send failed"_s,
            u"No activation service address is set (%1)"_s.arg(SETTING_URL));
        log().error(u"handleRemoteFault:Activation fault. message={0}"_s, fault.toString());
        // Reported from the event loop, as every other answer is.
        QTimer::singleShot(
            0, this, [this, fault] { report(false, SyncErrorMessage::faultToMessage(fault)); });
        return;
    }

    auto *remote = new RemoteObject(QString(DESTINATION), this, m_network);
    remote->setEndpoint(url);
    remote->setCredentials(
        AppSettings::text(QString(SETTING_USERNAME)), AppSettings::text(QString(SETTING_PASSWORD)));
    remote->setRequestTimeout(REQUEST_TIMEOUT_SECONDS);
    RemoteOperation *operation = remote->getOperation(QString(OPERATION));

    // Both listeners go as soon as either answer comes.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    // Copies of this lambda share the list through the pointer, so they see both connections
    // although these are appended only later. The remote goes through deleteLater because this
    // runs inside a signal of the operation obtained from it.
    auto stopListening = [connections, remote] {
        for (const QMetaObject::Connection &c : std::as_const(*connections))
            QObject::disconnect(c);
        remote->deleteLater();
    };
    connections->append(
        connect(operation, &RemoteOperation::result, this, [this, stopListening](const QVariant &value) {
            stopListening();
            const QString answer = value.toString();
            // NOT_VALID would fail the address test as well; comparing it separately only selects
            // the log text. A value that has no string form becomes empty and is refused here too.
            if (answer == NOT_VALID || !isServerAddress(answer)) {
                log().error(u"handleRemoteFault:Activation fault. message={0}"_s,
                    answer == NOT_VALID ? u"Activation code wrong"_s
                                        : u"Activation code wrong (the answer is no server address)"_s);
                report(false, ResourceManager::instance().getString(u"ActivatingCodeWrong"_s));
                return;
            }
            report(true, answer);
        }));
    connections->append(
        connect(operation, &RemoteOperation::fault, this, [this, stopListening](const RemoteFault &fault) {
            stopListening();
            log().error(u"handleRemoteFault:Activation fault. message={0}"_s, fault.toString());
            report(false, SyncErrorMessage::faultToMessage(fault));
        }));
    // Sent last, so both listeners are attached before an answer can come.
    operation->send({code});
}

} // namespace qtx

#include "moc_ActivationClient.cpp"
