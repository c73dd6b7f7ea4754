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
    static constexpr auto PACKAGE = "org.qtx.norvan.sync.remoteobjects.";

    static constexpr auto USER = "org.qtx.norvan.sync.remoteobjects.User";
    static constexpr auto DELETE_STATEMENT_PACKAGE
        = "org.qtx.norvan.sync.remoteobjects.DeleteStatementPackage";
    static constexpr auto TABLE = "org.qtx.norvan.sync.remoteobjects.Table";
    static constexpr auto COLUMN = "org.qtx.norvan.sync.remoteobjects.Column";
    static constexpr auto SYNC_RESPONSE = "org.qtx.norvan.sync.remoteobjects.SyncResponse";
    static constexpr auto ACKNOWLEDGE_RESPONSE = "org.qtx.norvan.sync.remoteobjects.AcknowledgeResponse";
    static constexpr auto UPDATE_PACKAGE = "org.qtx.norvan.sync.remoteobjects.UpdatePackage";

    [[nodiscard]] static QStringList all();
    [[nodiscard]] static QString alias(const char *name) { return QString::fromLatin1(name); }
};

} // namespace qtx
