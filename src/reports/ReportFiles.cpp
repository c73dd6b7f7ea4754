/*
 * Gives reports their file names, writes their bytes into one storage folder and can pass the
 * result to a viewer. A name comes from the clock or from a stored key, and write() checks
 * whatever name it is given before building a path from it. writeAndOpen() goes on to the viewer
 * only with a path that write() returned.
 */
#include "reports/ReportFiles.h"

#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/core/ZorvikUtils.h"
#include "reports/ReportUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString nameFor(qint64 msecs)
{
    return u"report%1.pdf"_s.arg(msecs);
}

} // namespace

QString ReportFiles::folder()
{
    return StoragePaths::filePath(QString(FOLDER));
}

QString ReportFiles::newReportName(const Clock &clock)
{
    // Two reports in one millisecond would otherwise share a name, the later
    // replacing the earlier.
    static QSet<QString> issued;
    const QDir dir(folder());
    qint64 msecs = clock.now().toMSecsSinceEpoch();
    // The set covers names handed out but not yet written, the folder covers files from earlier
    // runs. If report1000.pdf is on disk and report1001.pdf was issued, a clock at 1000 gives
    // report1002.pdf.
    while (issued.contains(nameFor(msecs)) || dir.exists(nameFor(msecs)))
        ++msecs;
    const QString name = nameFor(msecs);
    issued.insert(name);
    return name;
}

std::optional<QString> ReportFiles::storedReportName(const QString &seq)
{
    const QString name = u"report"_s + seq + u".pdf"_s;
    // An empty key is tested by itself, since it would give the plain name "report.pdf".
    if (seq.isEmpty() || !StoragePaths::isSafeFileName(name))
        return std::nullopt;
    return name;
}

std::optional<QString> ReportFiles::write(const QString &name, const QByteArray &bytes, QString *error)
{
    if (!StoragePaths::isSafeFileName(name)) {
        if (error)
            *error = u"\"%1\" is not a report file name"_s.arg(name);
        return std::nullopt;
    }
    const QString path = QDir(folder()).filePath(name);
    if (!WholeFile::write(path, bytes, error))
        return std::nullopt;
    // Marked after each write, because the rename puts a new file at the path.
    if (ZorvikUtils::getDeviceType() == ZorvikUtils::DEVICE_IOS)
        NativeServices::excludeFromBackup(path);
    return path;
}

std::optional<ReportFiles::Opened> ReportFiles::writeAndOpen(
    const QString &name, const QByteArray &bytes, QString *error)
{
    const std::optional<QString> path = write(name, bytes, error);
    if (!path)
        return std::nullopt;
    return Opened{*path, ReportUtil::openReport(*path)};
}

} // namespace qtx
