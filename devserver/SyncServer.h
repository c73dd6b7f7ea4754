#pragma once

#include <QLatin1StringView>

namespace qtx {

class AmfEndpoint;
class ChannelAuthenticator;

// The sync server's own operations that need nothing but the credentials:
// "ResetCredentials"/"reset" answers any result once the channel login passed.
class SyncServer
{
public:
    static constexpr QLatin1StringView RESET_DESTINATION{"ResetCredentials"};
    static constexpr QLatin1StringView RESET_OPERATION{"reset"};

    static void registerOn(AmfEndpoint &endpoint, const ChannelAuthenticator &authenticator);
};

} // namespace qtx
