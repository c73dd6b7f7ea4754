#pragma once

#include "devserver/AmfEndpoint.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qtx {

// "UpdateCall"/"checkUpdate": offers an installer to a device whose version is
// older than the offered one, and nothing otherwise. Nothing is offered
// until a test or the operator says what.
class UpdateService
{
public:
    static constexpr QLatin1StringView DESTINATION{"UpdateCall"};
    static constexpr QLatin1StringView OPERATION{"checkUpdate"};

    struct Offer {
        QString name;
        QByteArray data;
        QString version;
    };

    void registerOn(AmfEndpoint &endpoint);

    void offer(const Offer &offer) { m_offer = offer; }
    void withdraw() { m_offer.reset(); }
    // The arguments of the last check: version and operating system.
    [[nodiscard]] const QVariantList &lastCheck() const { return m_lastCheck; }

private:
    RemotingReply checkUpdate(const RemotingCall &call);

    std::optional<Offer> m_offer;
    QVariantList m_lastCheck;
};

} // namespace qtx
