/*
 * Compares the version a device sends with the one on offer and answers with the whole package
 * when the offer is newer.
 */
#include "devserver/UpdateService.h"

#include "sync/wire/UpdatePackage.h"

#include <QVersionNumber>

namespace qtx {

void UpdateService::registerOn(AmfEndpoint &endpoint)
{
    // The device asks without credentials of its own.
    endpoint.registerOperation(
        QString(DESTINATION), QString(OPERATION),
        [this](const RemotingCall &call) { return checkUpdate(call); }, AmfEndpoint::Access::Open);
}

RemotingReply UpdateService::checkUpdate(const RemotingCall &call)
{
    m_lastCheck = call.arguments;
    const QVersionNumber running = QVersionNumber::fromString(call.arguments.value(0).toString());
    // Segments compare as numbers, so 1.10 is newer than 1.9. A missing version parses as null,
    // which is lower than 1.0.
    if (!m_offer || QVersionNumber::fromString(m_offer->version) <= running)
        return RemotingReply::ok();
    UpdatePackage package;
    package.name = m_offer->name;
    package.data = m_offer->data;
    package.version = m_offer->version;
    return RemotingReply::ok(package.toVariant());
}

} // namespace qtx
