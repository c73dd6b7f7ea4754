#pragma once

#include <QLatin1StringView>
#include <QString>

class QFileDevice;

namespace qtx {

// Writes that fail because the file cannot grow (the disk or the quota is
// full, or the file reached the size the system allows) are told apart from
// other failures: they cannot succeed until the auditor frees some space, so
// nothing retries them and the message says so.
class StorageError
{
public:
    StorageError() = delete;

    static constexpr QLatin1StringView NOT_ENOUGH_STORAGE{"not enough storage"};

    // Whether the operating-system error number means the file could not grow.
    [[nodiscard]] static bool isOutOfStorage(int errorNumber);
    // Whether the last failed write on the device (read at once after it) was one.
    [[nodiscard]] static bool lastWriteWasOutOfStorage(const QFileDevice &device);
    // "not enough storage: <the system's reason>" for those, else the reason.
    [[nodiscard]] static QString describe(bool outOfStorage, const QString &reason);
    [[nodiscard]] static bool isOutOfStorageText(const QString &text);
};

} // namespace qtx
