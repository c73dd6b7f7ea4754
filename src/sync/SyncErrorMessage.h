#pragma once

#include <QString>

namespace qtx {

class RemoteFault;

// Turns a fault of the remoting client into the text shown to the user.
class SyncErrorMessage
{
public:
    // Returned instead of a text when the activation code has expired: the
    // synchronise screen then offers a new activation.
    static constexpr QLatin1StringView ACTIVATION_MARKER{"ACTIVATION"};
    static constexpr QLatin1StringView DELIVERY_IN_DOUBT_TEXT{
        "Network connection lost during synchronization, please retry"};

    [[nodiscard]] static QString faultToMessage(const RemoteFault &fault);
    // The resource key the fault maps to; empty for the two results that are
    // no key (the marker and the fixed English text).
    [[nodiscard]] static QString faultToKey(const RemoteFault &fault);
};

} // namespace qtx
