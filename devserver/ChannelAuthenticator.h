#pragma once

#include "platform/amf/RemoteFault.h"

#include <QString>

#include <optional>

namespace qtx {

class DemoData;

// The sync server's check of a channel login against the demo users, with
// the fault codes and detail texts the device maps to its messages.
class ChannelAuthenticator
{
public:
    static constexpr QLatin1StringView FAULT_STRING{"Authentication failed"};
    static constexpr QLatin1StringView DETAIL_WRONG_PASSWORD{"[LDAP: error code 49 - Invalid Credentials]"};
    static constexpr QLatin1StringView DETAIL_LOCKED_OUT{"Username locked out"};
    static constexpr QLatin1StringView DETAIL_INVALID_USERNAME{" Invalid Username "};
    static constexpr QLatin1StringView DETAIL_NOT_AUDITOR{"Auditing privilages not given"};
    static constexpr QLatin1StringView DETAIL_ACTIVATION{"Activation code error"};

    explicit ChannelAuthenticator(const DemoData &data);

    // Nothing when the user may sync; else the fault to answer.
    [[nodiscard]] std::optional<RemoteFault> check(const QString &username, const QString &password) const;

    // For operations that carry the device's activation code: an unknown or
    // expired code faults with "Client.Authentication" / "Activation code error".
    [[nodiscard]] std::optional<RemoteFault> checkActivationCode(const QString &code) const;

private:
    const DemoData &m_data;
};

} // namespace qtx
