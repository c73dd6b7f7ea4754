#pragma once

#include <QLatin1StringView>

namespace qtx {

// The class aliases of the messaging protocol and its externalizable
// helpers, written down once for the codec and the messages.
class AmfClassNames
{
public:
    static constexpr QLatin1StringView REMOTING_MESSAGE{"flex.messaging.messages.RemotingMessage"};
    static constexpr QLatin1StringView COMMAND_MESSAGE{"flex.messaging.messages.CommandMessage"};
    static constexpr QLatin1StringView ACKNOWLEDGE_MESSAGE{"flex.messaging.messages.AcknowledgeMessage"};
    static constexpr QLatin1StringView ERROR_MESSAGE{"flex.messaging.messages.ErrorMessage"};
    static constexpr QLatin1StringView ASYNC_MESSAGE{"flex.messaging.messages.AsyncMessage"};

    // The compact externalizable forms servers send in place of the above.
    static constexpr QLatin1StringView ACKNOWLEDGE_MESSAGE_COMPACT{"DSK"};
    static constexpr QLatin1StringView ASYNC_MESSAGE_COMPACT{"DSA"};
    static constexpr QLatin1StringView COMMAND_MESSAGE_COMPACT{"DSC"};

    // Externalizable wrappers: a collection around its source array, and a
    // proxy around one object.
    static constexpr QLatin1StringView ARRAY_COLLECTION{"flex.messaging.io.ArrayCollection"};
    static constexpr QLatin1StringView OBJECT_PROXY{"flex.messaging.io.ObjectProxy"};
};

} // namespace qtx
