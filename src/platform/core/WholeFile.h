#pragma once

#include <QByteArray>
#include <QString>

namespace qtx {

// Files written as a whole: the bytes go to a file beside the target and are
// renamed into place, so a crash never leaves half a file under its name.
class WholeFile
{
public:
    WholeFile() = delete;

    // Writes the bytes over the file, creating its folder when needed; false
    // (with the reason) leaves whatever the file held before.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};

} // namespace qtx
