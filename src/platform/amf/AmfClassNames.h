#pragma once

namespace qtx {

// The class aliases of the messaging protocol and its externalizable
// helpers, written down once for the codec and the messages.
class AmfClassNames
{
public:
    static constexpr auto REMOTING_MESSAGE = "flex.messaging.messages.RemotingMessage";
    static constexpr auto COMMAND_MESSAGE = "flex.messaging.messages.CommandMessage";
    static constexpr auto ACKNOWLEDGE_MESSAGE = "flex.messaging.messages.AcknowledgeMessage";
    static constexpr auto ERROR_MESSAGE = "flex.messaging.messages.ErrorMessage";
    static constexpr auto ASYNC_MESSAGE = "flex.messaging.messages.AsyncMessage";

    // The compact externalizable forms servers send in place of the above.
    static constexpr auto ACKNOWLEDGE_MESSAGE_COMPACT = "DSK";
    static constexpr auto ASYNC_MESSAGE_COMPACT = "DSA";
    static constexpr auto COMMAND_MESSAGE_COMPACT = "DSC";

    // Externalizable wrappers: a collection around its source array, and a
    // proxy around one object.
    static constexpr auto ARRAY_COLLECTION = "flex.messaging.io.ArrayCollection";
    static constexpr auto OBJECT_PROXY = "flex.messaging.io.ObjectProxy";
};

} // namespace qtx
