/*
 * Unpacks a zip archive in two stages, first into a staging folder and then by renaming into the
 * storage folder. extractZipBytes checks the whole entry list; after that nextEntry picks the next
 * file to write, and writeIncrement copies it a chunk per timer shot and calls nextEntry again
 * when it is finished. m_index and the zip's current entry must move together, which finishEntry
 * sees to. A run ends in placeStaged, fail or cancel, and these go through stop, which frees the
 * readers and removes the staging folder.
 */
#include "reports/install/ReportAttainmentClientV3.h"

#include "platform/core/StoragePaths.h"
#include "platform/events/EventTarget.h"
#include "reports/install/ReportAttainmentEvent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTimer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// A name each of whose "/" parts is a plain file name; a directory's one trailing "/" aside.
bool isSafeEntryName(QString name, bool directory)
{
    // The trailing "/" would otherwise split into an empty last part: "jre/bin/" becomes
    // "jre/bin", while "/" alone becomes empty and is refused below.
    if (directory && name.endsWith(u'/'))
        name.chop(1);
    if (name.isEmpty())
        return false;
    const QStringList parts = name.split(u'/');
    return std::all_of(
        parts.cbegin(), parts.cend(), [](const QString &part) { return StoragePaths::isSafeFileName(part); });
}

// Only the end of the central directory, with no entries: the zip reader
// cannot open what holds nothing before that record.
bool isEmptyArchive(const QString &archive)
{
    QFile file(archive);
    // The record is 22 bytes long, plus a comment of at most 0xffff bytes, so any other size rules
    // it out before a byte is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || file.size() > 22 + 0xffff)
        return false;
    const QByteArray head = file.read(22);
    const auto word = [&head](int at) { return quint8(head.at(at)) | quint8(head.at(at + 1)) << 8; };
    // Words are stored low byte first. Both entry counts, at 8 and 10, must be 0, and the comment
    // length at 20 must account for the rest of the file: a 25-byte file has to declare 3.
    return head.startsWith("PK\x05\x06") && word(8) == 0 && word(10) == 0 && word(20) == file.size() - 22;
}

QString entryPath(const QString &folder, QString name)
{
    if (name.endsWith(u'/'))
        name.chop(1);
    return QDir(folder).filePath(name);
}

} // namespace

ReportAttainmentClientV3::ReportAttainmentClientV3(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, &ReportAttainmentClientV3::writeIncrement);
}

ReportAttainmentClientV3::ReportAttainmentClientV3(QObject *parent)
    : ReportAttainmentClientV3(Options{}, parent)
{ }

ReportAttainmentClientV3::~ReportAttainmentClientV3()
{
    if (m_running)
        cancel();
}

void ReportAttainmentClientV3::extractZipBytes(const QString &archive)
{
    stop();
    m_storage = m_options.storageDirectory.isEmpty() ? StoragePaths::storageDirectory()
                                                     : m_options.storageDirectory;
    m_staging = QDir(m_storage).filePath(QString(STAGING_FOLDER));
    m_entries.clear();
    m_staged.clear();
    m_index = 0;
    m_running = true;

    m_zip = std::make_unique<QuaZip>(archive);
    // An archive that holds nothing is a success: m_staged is empty, so placeStaged places nothing
    // and reports completion before this call returns.
    if (!m_zip->open(QuaZip::mdUnzip) && isEmptyArchive(archive)) {
        placeStaged();
        return;
    }
    if (!m_zip->isOpen()) {
        fail(u"The archive \"%1\" cannot be opened (zip error %2)"_s.arg(archive).arg(m_zip->getZipError()));
        return;
    }
    if (const QString refused = checkEntries(m_storage); !refused.isEmpty()) {
        fail(refused);
        return;
    }
    // Whatever an earlier, interrupted run left there is not part of this one.
    QDir(m_staging).removeRecursively();
    if (!QDir().mkpath(m_staging)) {
        fail(u"The folder \"%1\" cannot be made"_s.arg(m_staging));
        return;
    }
    if (!m_zip->goToFirstFile() && !m_entries.isEmpty()) {
        fail(u"The archive's first entry cannot be read (zip error %1)"_s.arg(m_zip->getZipError()));
        return;
    }
    nextEntry();
}

// Returns the reason for refusing the archive, or an empty string, and fills m_entries in the
// order in which the zip is later walked.
QString ReportAttainmentClientV3::checkEntries(const QString &storage)
{
    const QList<QuaZipFileInfo64> infos = m_zip->getFileInfoList64();
    // An archive without entries ends its list at once.
    if (m_zip->getZipError() != UNZ_OK
        && !(infos.isEmpty() && m_zip->getZipError() == UNZ_END_OF_LIST_OF_FILE))
        return u"The archive's entries cannot be read (zip error %1)"_s.arg(m_zip->getZipError());
    if (infos.size() > m_options.maxEntries)
        return u"The archive has %1 entries, more than %2"_s.arg(infos.size()).arg(m_options.maxEntries);
    qint64 total = 0;
    for (const QuaZipFileInfo64 &info : infos) {
        const bool directory = info.name.endsWith(u'/');
        if (!isSafeEntryName(info.name, directory))
            return u"The archive's entry \"%1\" is not a path inside the storage folder"_s.arg(info.name);
        if (info.isSymbolicLink())
            return u"The archive's entry \"%1\" is a symbolic link"_s.arg(info.name);
        if (info.isEncrypted())
            return u"The archive's entry \"%1\" is encrypted"_s.arg(info.name);
        // Files already present count too, although nextEntry skips them, so the size and space
        // limits apply to the full archive. writeIncrement later holds each entry to the size
        // noted here.
        total += qint64(info.uncompressedSize);
        const QFile::Permissions execute = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        m_entries.append(
            {info.name, directory, qint64(info.uncompressedSize), bool(info.getPermissions() & execute)});
    }
    if (total > m_options.maxTotalBytes)
        return u"The archive unpacks to %1 bytes, more than %2"_s.arg(total).arg(m_options.maxTotalBytes);
    const QStorageInfo volume(storage);
    if (volume.isValid() && total > volume.bytesAvailable())
        return u"The archive unpacks to %1 bytes; %2 are free"_s.arg(total).arg(volume.bytesAvailable());
    return {};
}

void ReportAttainmentClientV3::nextEntry()
{
    // The loop runs on only past entries that need no writing; a file leaves it. When finishEntry
    // fails, the run is over and the loop test ends it.
    while (m_running) {
        if (m_index >= m_entries.size()) {
            placeStaged();
            return;
        }
        Q_EMIT progressChanged(0, 100);
        const Entry &entry = m_entries.at(m_index);
        const QString final = entryPath(m_storage, entry.name);
        if (entry.directory || QFileInfo::exists(final)) {
            // A directory is made as its files are placed; a present file stays as it is.
            if (entry.directory)
                m_staged.append(entry.name);
            finishEntry();
            continue;
        }
        m_entryFile = std::make_unique<QuaZipFile>(m_zip.get());
        if (!m_entryFile->open(QIODevice::ReadOnly)) {
            fail(u"The archive's entry \"%1\" cannot be read (zip error %2)"_s.arg(entry.name)
                     .arg(m_entryFile->getZipError()));
            return;
        }
        const QString staged = entryPath(m_staging, entry.name);
        if (!QDir().mkpath(QFileInfo(staged).absolutePath())) {
            fail(u"The folder of \"%1\" cannot be made"_s.arg(staged));
            return;
        }
        m_target = std::make_unique<QFile>(staged);
        if (!m_target->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail(u"\"%1\" cannot be written: %2"_s.arg(staged, m_target->errorString()));
            return;
        }
        m_written = 0;
        writeIncrement();
        return;
    }
}

void ReportAttainmentClientV3::writeIncrement()
{
    if (!m_running || !m_entryFile)
        return;
    const Entry &entry = m_entries.at(m_index);
    // A buffer size of zero or less still reads one byte at a time, so the entry moves forward.
    // With the default 262144, a 600000-byte entry takes 262144, 262144 and 75712 bytes, with two
    // pauses.
    const qint64 length = qMax<qint64>(1, m_options.bufferSize);
    const QByteArray chunk = m_entryFile->read(length);
    if (chunk.isEmpty() && m_entryFile->getZipError() != UNZ_OK) {
        fail(u"The archive's entry \"%1\" cannot be unpacked (zip error %2)"_s.arg(entry.name)
                 .arg(m_entryFile->getZipError()));
        return;
    }
    // An entry that inflates past what it declared is not the archive that was checked.
    if (m_written + chunk.size() > entry.size) {
        fail(u"The archive's entry \"%1\" unpacks to more than its %2 bytes"_s.arg(entry.name)
                 .arg(entry.size));
        return;
    }
    if (!chunk.isEmpty() && m_target->write(chunk) != chunk.size()) {
        fail(u"\"%1\" cannot be written: %2"_s.arg(m_target->fileName(), m_target->errorString()));
        return;
    }
    m_written += chunk.size();
    Q_EMIT progressChanged(m_written, entry.size);
    // An empty chunk without a zip error means the data ended early. Another pause would then
    // repeat for ever, so it falls through to the size test below.
    if (m_written < entry.size && !chunk.isEmpty()) {
        m_pause->start(m_options.pauseMs);
        return;
    }
    m_entryFile->close();
    // Closing compares the checksum of an entry that was read to its end, so the error is taken
    // after close and before the reader is freed. Data that ends early shows in the byte count.
    const int zipError = m_entryFile->getZipError();
    m_entryFile.reset();
    if (zipError != UNZ_OK || m_written != entry.size) {
        fail(u"The archive's entry \"%1\" is damaged (zip error %2, %3 of %4 bytes)"_s.arg(entry.name)
                 .arg(zipError)
                 .arg(m_written)
                 .arg(entry.size));
        return;
    }
    // Bytes may still wait in QFile's buffer, so a write failure can first show here. The comma
    // closes the file before its error is read.
    if (!m_target->flush() || (m_target->close(), m_target->error() != QFileDevice::NoError)) {
        fail(u"\"%1\" cannot be written: %2"_s.arg(m_target->fileName(), m_target->errorString()));
        return;
    }
    // A launcher keeps its execute bits, on the one system here that has them.
    if (entry.executable && QSysInfo::kernelType() == u"linux"_s)
        m_target->setPermissions(
            m_target->permissions() | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
    m_target.reset();
    m_staged.append(entry.name);
    finishEntry();
    nextEntry();
}

void ReportAttainmentClientV3::finishEntry()
{
    Q_EMIT totalProgressChanged(m_index, m_entries.size());
    ++m_index;
    // After the last entry the zip is not moved, since having no next entry would look like an
    // error.
    if (m_index < m_entries.size() && !m_zip->goToNextFile())
        fail(u"The archive's entry %1 cannot be read (zip error %2)"_s.arg(m_index + 1)
                 .arg(m_zip->getZipError()));
}

void ReportAttainmentClientV3::placeStaged()
{
    // The marker says the runtime is there, so it comes last.
    QStringList order = m_staged;
    // "jre/", "jre/README.txt", "jre/bin/java" is placed as "jre/", "jre/bin/java",
    // "jre/README.txt". When the marker was skipped as already present, or the archive has none,
    // nothing is appended.
    if (order.removeAll(QString(MARKER)) > 0)
        order.append(QString(MARKER));
    for (const QString &name : std::as_const(order)) {
        const QString final = entryPath(m_storage, name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(final)) {
                fail(u"The folder \"%1\" cannot be made"_s.arg(final));
                return;
            }
            continue;
        }
        // QFile::rename does not overwrite, so a file that appeared since nextEntry looked ends
        // the run with an error. Files placed before that stay, and a later run skips them as
        // present.
        if (!QDir().mkpath(QFileInfo(final).absolutePath())
            || !QFile::rename(entryPath(m_staging, name), final)) {
            fail(u"\"%1\" cannot be put in place"_s.arg(final));
            return;
        }
    }
    // Stops before dispatching, so a listener sees isRunning false and can start another run from
    // its handler.
    stop();
    ReportAttainmentEvent done(
        QString(ReportAttainmentEvent::COMPLETE), QString(ReportAttainmentEvent::COMPLETE_MESSAGE));
    EventTarget::dispatchEvent(this, done);
}

void ReportAttainmentClientV3::fail(const QString &message)
{
    if (!m_running)
        return;
    stop();
    ReportAttainmentEvent failed(QString(ReportAttainmentEvent::ERROR), message);
    EventTarget::dispatchEvent(this, failed);
}

void ReportAttainmentClientV3::cancel()
{
    stop();
}

void ReportAttainmentClientV3::stop()
{
    m_pause->stop();
    m_running = false;
    // The file is closed before its folder is removed, as some systems do not delete an open file,
    // and m_entryFile goes before m_zip, which it reads through.
    if (m_target) {
        m_target->close();
        m_target.reset();
    }
    m_entryFile.reset();
    m_zip.reset();
    // Before the first run the path is empty, and QDir takes an empty path as the current
    // directory, which would then be deleted with its contents.
    if (!m_staging.isEmpty())
        QDir(m_staging).removeRecursively();
}

} // namespace qtx

#include "moc_ReportAttainmentClientV3.cpp"
