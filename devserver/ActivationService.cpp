/*
 * Answers activation codes with the sync address and checks channel logins against the demo data,
 * both through callbacks hung on an endpoint.
 */
#include "devserver/ActivationService.h"

#include "devserver/AmfEndpoint.h"
#include "devserver/DemoData.h"

using namespace Qt::StringLiterals;

namespace qtx {

ActivationService::ActivationService(const DemoData &data, QUrl syncUrl)
    : m_data(data)
    , m_syncUrl(std::move(syncUrl))
{ }

QString ActivationService::getUrl(const QString &code) const
{
    const std::optional<DemoData::ActivationCode> known = m_data.findActivationCode(code);
    if (!known || known->expired)
        return QString(NOT_VALID);
    return m_syncUrl.toString();
}

void ActivationService::registerOn(AmfEndpoint &endpoint) const
{
    // The callback holds this reference instead of the service, so the demo data must outlive the
    // endpoint while the service need not.
    const DemoData &data = m_data;
    endpoint.setAuthenticator(
        [&data](const QString &username, const QString &password) -> std::optional<RemoteFault> {
            // An empty configured name refuses every login, even one that sends an empty name.
            if (!data.activationUsername().isEmpty() && username == data.activationUsername()
                && password == data.activationPassword())
                return std::nullopt;
            return RemoteFault(QString(RemoteFault::CHANNEL_AUTHENTICATION_ERROR), u"Authentication failed"_s,
                u"Invalid activation channel credentials"_s);
        });
    const ActivationService service = *this;
    endpoint.registerOperation(QString(DESTINATION), QString(OPERATION), [service](const RemotingCall &call) {
        // A call without arguments yields an empty code here.
        return RemotingReply::ok(service.getUrl(call.arguments.value(0).toString()));
    });
}

} // namespace qtx
