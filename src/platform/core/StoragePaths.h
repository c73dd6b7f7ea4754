#pragma once

#include <QString>

namespace qtx {

// The application storage directory: every file the application keeps lives
// here. QTX_STORAGE_DIR overrides the platform default so tests and demos can
// run side by side without touching a real installation.
class StoragePaths
{
public:
    // The folder of the files the application configures itself from: the
    // user's preferences and the profile's application title.
    static constexpr QLatin1StringView CONFIGURED_FOLDER{"configured"};

    [[nodiscard]] static QString storageDirectory();
    [[nodiscard]] static QString filePath(const QString &name);
    [[nodiscard]] static QString configuredFilePath(const QString &name);

    // Creates the directory when missing; false (and a reason) when it cannot be made.
    [[nodiscard]] static bool ensureStorageDirectory(QString *error = nullptr);

    // True when `name` is a plain file name that stays inside its folder.
    [[nodiscard]] static bool isSafeFileName(const QString &name);
};

} // namespace qtx
