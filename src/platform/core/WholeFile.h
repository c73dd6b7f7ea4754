#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qtx {

// Files read and written as a whole. A write goes to a file beside the target
// and is renamed into place, so a crash never leaves half a file under its name.
class WholeFile
{
public:
    WholeFile() = delete;

    // The file's bytes (a resource path is a path too); nothing, with the
    // reason, when it cannot be read.
    [[nodiscard]] static std::optional<QByteArray> read(const QString &path, QString *error = nullptr);

    // Writes the bytes over the file, creating its folder when needed; false
    // (with the reason) leaves whatever the file held before.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Copies the source over the target the same way: into a file beside the
    // target first, then renamed over it.
    static bool copy(const QString &source, const QString &target, QString *error = nullptr);
    // Renames the source over the target in one step: a reader sees the old
    // file or the new one, never neither. False (with the reason) leaves both.
    static bool renameOver(const QString &source, const QString &target, QString *error = nullptr);
    // Takes a written file's bytes to the disk: a rename can reach the disk
    // before the data it names, and a power cut would then leave a file of
    // the right name with nothing in it.
    static bool flushToDisk(const QString &path, QString *error = nullptr);
};

} // namespace qtx
