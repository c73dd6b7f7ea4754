/*
 * Downloads a font into a partial file, checks its structure and renames it over the installed
 * one. start() hands the source to the downloader, whose events drive the rest: progress is passed
 * on, completion goes to finish(), and a failure removes the partial file before it is reported.
 * The check walks the table directories and compares positions with the file's size; it does not
 * look into the tables themselves. m_running is set from start() until the download has completed
 * or failed.
 */
#include "settings/ReportFontDownload.h"

#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.settings.ReportFontDownload"_s);
    return logger;
}
// Does no bounds check: the caller must know that four bytes from `at` lie inside the array. Each
// byte is widened to unsigned before its shift, so a first byte of 0x80 or more does not run into
// an int's sign bit.
quint32 bigEndian32(const QByteArray &bytes, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 bigEndian16(const QByteArray &bytes, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint16((p[0] << 8) | p[1]);
}

constexpr quint32 TRUETYPE = 0x00010000;
constexpr quint32 OPENTYPE = 0x4F54544F; // "OTTO"
constexpr quint32 APPLE_TRUETYPE = 0x74727565; // "true"
constexpr quint32 COLLECTION = 0x74746366; // "ttcf"

// Returns false in every case, so that a check can give its reason and fail in a single return
// statement; `why` may be null.
bool setWhy(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// One font's offset table at `at`: its tables, each inside the file.
bool tablesInside(const QByteArray &bytes, qint64 at, QString *why)
{
    const qint64 size = bytes.size();
    // The version at 0 and the table count at 4 are read from this 12-byte header, so it must fit
    // first.
    if (at < 0 || at + 12 > size)
        return setWhy(why, u"the font's table directory lies outside the file"_s);
    const quint32 version = bigEndian32(bytes, at);
    if (version != TRUETYPE && version != OPENTYPE && version != APPLE_TRUETYPE)
        return setWhy(why, u"no TrueType or OpenType font"_s);
    const int tables = bigEndian16(bytes, at + 4);
    if (tables == 0)
        return setWhy(why, u"the font lists no table"_s);
    // Each table has a 16-byte record after the header: 10 tables at offset 0 end at 12 + 160 =
    // 172. Once this end is inside the file, the loop can read the records without further checks.
    const qint64 directoryEnd = at + 12 + qint64(tables) * 16;
    if (directoryEnd > size)
        return setWhy(why, u"the font's table directory is cut short"_s);
    for (int i = 0; i < tables; ++i) {
        const qint64 record = at + 12 + qint64(i) * 16;
        // Offsets count from the start of the file, not from `at`, also for a font inside a
        // collection. The sum is made in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 16 in 32 bits
        // and pass for a table inside the file.
        const qint64 offset = bigEndian32(bytes, record + 8);
        const qint64 length = bigEndian32(bytes, record + 12);
        if (offset + length > size)
            return setWhy(why,
                u"the font's table %1 ends at byte %2 of a file of %3"_s
                    .arg(QString::fromLatin1(bytes.mid(record, 4).toHex()))
                    .arg(offset + length)
                    .arg(size));
    }
    return true;
}

} // namespace

bool ReportFontDownload::isWholeFont(const QByteArray &bytes, qint64 announced, QString *why)
{
    const qint64 size = bytes.size();
    if (announced > 0 && size != announced)
        return setWhy(why, u"%1 bytes arrived of the %2 announced"_s.arg(size).arg(announced));
    // Twelve bytes cover the leading tag and, for a collection, the font count at 8.
    if (size < 12)
        return setWhy(why, u"no TrueType or OpenType font"_s);
    if (bigEndian32(bytes, 0) != COLLECTION)
        return tablesInside(bytes, 0, why);
    const qint64 fonts = bigEndian32(bytes, 8);
    // A collection lists one 4-byte offset per font after its 12 bytes, so 3 fonts need 24. This
    // also bounds the loop by the file's size, whatever count the file claims.
    if (fonts == 0 || 12 + fonts * 4 > size)
        return setWhy(why, u"the font collection's directory is cut short"_s);
    for (qint64 i = 0; i < fonts; ++i) {
        if (!tablesInside(bytes, bigEndian32(bytes, 12 + i * 4), why))
            return false;
    }
    return true;
}

ReportFontDownload::ReportFontDownload(
    const QUrl &downloadHost, ResumableDownloaderClient *downloader, QObject *parent)
    : QObject(parent)
    , m_source(downloadHost.resolved(QUrl(QString(SOURCE_PATH))))
    , m_downloader(downloader)
{
    m_downloader->setParent(this);
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::PROGRESS), this, [this](DownloadEvent &event) {
            DownloadEvent copy(event);
            EventTarget::dispatchEvent(this, copy);
        });
    // Completion is not passed on as it comes: finish() must first check the file and move it, and
    // then sends an event of its own.
    EventTarget::listen<DownloadEvent>(m_downloader, QString(DownloadEvent::COMPLETE), this,
        [this](DownloadEvent &event) { finish(qint64(event.progressMax)); });
    EventTarget::listen<DownloadEvent>(
        m_downloader, QString(DownloadEvent::ERROR), this, [this](DownloadEvent &event) {
            // Cleared before the event goes out, so a listener may call start() again from its
            // handler.
            m_running = false;
            // Every start fetches the whole file again: what arrived cannot be resumed.
            QFile::remove(StoragePaths::filePath(QString(PARTIAL_FILE)));
            DownloadEvent copy(event);
            EventTarget::dispatchEvent(this, copy);
        });
}

QString ReportFontDownload::targetPath()
{
    return StoragePaths::filePath(QString(TARGET_FILE));
}

bool ReportFontDownload::isInstalled() const
{
    return QFileInfo(targetPath()).isFile();
}

bool ReportFontDownload::isDownloading() const
{
    return m_running;
}

bool ReportFontDownload::start()
{
    if (m_running)
        return false;
    // An existing folder counts as success. This failure sends an error event before returning
    // false, whereas a refusal because of a running download sends none.
    if (!QDir().mkpath(QFileInfo(targetPath()).absolutePath())) {
        log().error(u"The fonts folder cannot be made"_s);
        DownloadEvent failed{QString(DownloadEvent::ERROR)};
        EventTarget::dispatchEvent(this, failed);
        return false;
    }
    // Set before download(), so that an event raised within that call finds the flag set and can
    // clear it.
    m_running = true;
    m_downloader->setStartPosition(-1);
    m_downloader->download(m_source, QString(PARTIAL_FILE));
    return true;
}

void ReportFontDownload::finish(qint64 announced)
{
    m_running = false;
    const QString partial = StoragePaths::filePath(QString(PARTIAL_FILE));
    const QString target = targetPath();
    QString reason;
    const std::optional<QByteArray> bytes = WholeFile::read(partial, &reason);
    // The read and the check share `reason`; the check is skipped when the read fails, so the log
    // names the step that stopped.
    if (!bytes || !isWholeFont(*bytes, announced, &reason)) {
        log().error(u"The downloaded font is refused: {0}"_s, reason);
        fail();
        return;
    }
    // An earlier font (or a stale one) gives way only to a complete new one,
    // and in one step, so the font is never missing in between.
    if (!WholeFile::flushToDisk(partial, &reason) || !WholeFile::renameOver(partial, target, &reason)) {
        log().error(u"The downloaded font cannot be put in place: {0}"_s, reason);
        fail();
        return;
    }
    log().info(u"Report font installed"_s);
    DownloadEvent done{QString(DownloadEvent::COMPLETE)};
    EventTarget::dispatchEvent(this, done);
}

// Expects m_running to be cleared already. The partial file goes before the event, so a listener
// that starts again at once does not lose its new file.
void ReportFontDownload::fail()
{
    QFile::remove(StoragePaths::filePath(QString(PARTIAL_FILE)));
    DownloadEvent failed{QString(DownloadEvent::ERROR)};
    EventTarget::dispatchEvent(this, failed);
}

} // namespace qtx

#include "moc_ReportFontDownload.cpp"
