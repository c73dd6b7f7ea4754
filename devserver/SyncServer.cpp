#include "devserver/SyncServer.h"

#include "devserver/AmfEndpoint.h"
#include "devserver/ChannelAuthenticator.h"

namespace qtx {

void SyncServer::registerOn(AmfEndpoint &endpoint, const ChannelAuthenticator &authenticator)
{
    endpoint.setAuthenticator([&authenticator](const QString &username, const QString &password) {
        return authenticator.check(username, password);
    });
    // The login has already proved the credentials by the time the call runs.
    endpoint.registerOperation(QString(RESET_DESTINATION), QString(RESET_OPERATION),
        [](const RemotingCall &) { return RemotingReply::ok(true); });
}

} // namespace qtx
