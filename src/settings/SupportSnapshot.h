#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qtx {

// The database as a support request sends it: a copy of one committed state
// with every stored PIN blanked. The copy is made in memory and blanked
// there, and only its bytes leave it, so no file ever holds a copy with the
// PIN, whatever stops the application in between. Safe on any thread: it
// opens a connection of its own.
class SupportSnapshot
{
public:
    SupportSnapshot() = delete;

    [[nodiscard]] static std::optional<QByteArray> take(const QString &liveFile, QString *error = nullptr);

    // Earlier releases copied the database into a temporary folder before
    // blanking it; a stop in between left the copy there. Removes such
    // folders (the application's temporary folders that hold nothing but a
    // database file and its journal).
    static void removeStale();
};

} // namespace qtx
