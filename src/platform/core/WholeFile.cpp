#include "platform/core/WholeFile.h"

#include "platform/core/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}
} // namespace

std::optional<QByteArray> WholeFile::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, u"cannot read %1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, u"cannot read %1: %2"_s.arg(path, file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

bool WholeFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, u"cannot create the folder of %1"_s.arg(path));
        return false;
    }
    QSaveFile file(path);
    // A write cut short (a full disk, a file that may not grow) can leave the
    // buffer's flush without an error; the size tells, before the part is
    // committed in place of the whole.
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, u"cannot write %1: %2"_s.arg(path, file.errorString()));
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const bool full = StorageError::lastWriteWasOutOfStorage(file) || file.size() < bytes.size();
        setError(error, StorageError::describe(full, u"cannot write %1: %2"_s.arg(path, file.errorString())));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, u"cannot write %1: %2"_s.arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool WholeFile::copy(const QString &source, const QString &target, QString *error)
{
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    QFile in(source);
    if (!in.copy(partial)) {
        setError(error, u"cannot copy %1 to %2: %3"_s.arg(source, partial, in.errorString()));
        QFile::remove(partial);
        return false;
    }
    if (!renameOver(partial, target, error)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool WholeFile::renameOver(const QString &source, const QString &target, QString *error)
{
    // QFile::rename never replaces a file; this rename does, in one step.
    std::error_code code;
    std::filesystem::rename(
        std::filesystem::path(source.toStdU16String()), std::filesystem::path(target.toStdU16String()), code);
    if (code) {
        setError(error,
            u"cannot rename %1 over %2: %3"_s.arg(source, target, QString::fromStdString(code.message())));
        return false;
    }
    return true;
}

bool WholeFile::flushToDisk(const QString &path, QString *error)
{
    QFile file(path);
    // Flushing is for a file that was written: a missing one is not made.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        setError(error, u"cannot open %1 to flush it: %2"_s.arg(path, file.errorString()));
        return false;
    }
#if defined(Q_OS_WIN)
    const bool flushed = ::_commit(file.handle()) == 0;
#elif defined(Q_OS_DARWIN)
    // There fsync stops at the drive's own cache; only F_FULLFSYNC reaches
    // the medium, and a file system without it still takes fsync.
    const bool flushed = ::fcntl(file.handle(), F_FULLFSYNC) == 0 || ::fsync(file.handle()) == 0;
#else
    const bool flushed = ::fsync(file.handle()) == 0;
#endif
    if (!flushed)
        setError(error, u"cannot flush %1 to the disk"_s.arg(path));
    return flushed;
}

} // namespace qtx
