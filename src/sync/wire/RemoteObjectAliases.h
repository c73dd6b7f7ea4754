#pragma once

#include <QString>
#include <QStringList>

namespace qtx {

// The class aliases under which the sync server and the device know the wire
// records. Client and server must agree on them; this is the one place they
// are written down.
class RemoteObjectAliases
{
public:
    static constexpr QLatin1StringView PACKAGE{"org.qtx.norvan.sync.remoteobjects."};

    static constexpr QLatin1StringView USER{"org.qtx.norvan.sync.remoteobjects.User"};
    static constexpr QLatin1StringView DELETE_STATEMENT_PACKAGE{
        "org.qtx.norvan.sync.remoteobjects.DeleteStatementPackage"};
    static constexpr QLatin1StringView TABLE{"org.qtx.norvan.sync.remoteobjects.Table"};
    static constexpr QLatin1StringView COLUMN{"org.qtx.norvan.sync.remoteobjects.Column"};
    static constexpr QLatin1StringView SYNC_RESPONSE{"org.qtx.norvan.sync.remoteobjects.SyncResponse"};
    static constexpr QLatin1StringView ACKNOWLEDGE_RESPONSE{
        "org.qtx.norvan.sync.remoteobjects.AcknowledgeResponse"};
    static constexpr QLatin1StringView UPDATE_PACKAGE{"org.qtx.norvan.sync.remoteobjects.UpdatePackage"};

    [[nodiscard]] static QStringList all();
    [[nodiscard]] static QString alias(QLatin1StringView name) { return name; }
};

} // namespace qtx
