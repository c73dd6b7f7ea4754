#include "platform/core/StorageError.h"

#include <QFileDevice>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace qtx {

bool StorageError::isOutOfStorage(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return true;
    default:
        return false;
    }
}

bool StorageError::lastWriteWasOutOfStorage(const QFileDevice &device)
{
    // The toolkit keeps only the text of the system's error; errno still
    // holds its number right after the failed write.
    return device.error() == QFileDevice::ResourceError || isOutOfStorage(errno);
}

QString StorageError::describe(bool outOfStorage, const QString &reason)
{
    return outOfStorage ? NOT_ENOUGH_STORAGE + u": "_s + reason : reason;
}

bool StorageError::isOutOfStorageText(const QString &text)
{
    return text.contains(NOT_ENOUGH_STORAGE);
}

} // namespace qtx
