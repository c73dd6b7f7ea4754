/*
 * Builds paths under one storage directory, looked up afresh on each call. The path functions only
 * join text; ensureStorageDirectory() is what creates the directory, and isSafeFileName() is a
 * separate check for callers.
 */
#include "platform/core/StoragePaths.h"

#include <QDir>
#include <QStandardPaths>

namespace qtx {

QString StoragePaths::storageDirectory()
{
    const QString overridden = qEnvironmentVariable("QTX_STORAGE_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StoragePaths::filePath(const QString &name)
{
    // QDir::filePath returns an absolute name unchanged, outside the storage directory.
    return QDir(storageDirectory()).filePath(name);
}

QString StoragePaths::configuredFilePath(const QString &name)
{
    return QDir(storageDirectory()).filePath(QString(CONFIGURED_FOLDER) + u'/' + name);
}

bool StoragePaths::ensureStorageDirectory(QString *error)
{
    const QString dir = storageDirectory();
    // mkpath also creates missing parent folders.
    if (QDir(dir).exists() || QDir().mkpath(dir))
        return true;
    if (error)
        *error = QStringLiteral("cannot create the storage directory %1").arg(dir);
    return false;
}

bool StoragePaths::isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        // Refuses both separators on every platform, the colon and control characters.
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace qtx
