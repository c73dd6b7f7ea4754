// The report generator's installation against its plain counterparts: the
// runtime archive's unpacking (no pauses) beside `unzip -q`, with what the
// pauses between increments would add, and the ranged download of the
// archive beside one plain GET by curl. The download host runs on its own
// thread, as the real host is another machine.

#include "devserver/DownloadHost.h"
#include "platform/events/EventTarget.h"
#include "reports/install/ReportAttainmentClientV3.h"
#include "reports/install/ReportAttainmentEvent.h"
#include "reports/install/ReportDownloadClient.h"
#include "reports/install/ReportDownloadClientEvent.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

constexpr int Files = 60;
constexpr qint64 FileSize = 3500 * 1024; // 60 of them and a marker: about 205 MiB
// Serves both as the unpacker's buffer size and in the count of pauses. A file of 3,584,000 bytes
// takes 14 increments, the last one partly filled, and so has 13 pauses between them.
constexpr qint64 Increment = 262144;
// Only multiplied into the printed estimate; the timed unpacker runs with a pause of 0.
constexpr int PauseMs = 100;
constexpr int Rounds = 3;

// A runtime's files compress about as class libraries do: text-like runs
// with random bytes between them.
QByteArray runtimeLikeBytes(QRandomGenerator &generator)
{
    QByteArray bytes;
    bytes.reserve(FileSize);
    while (bytes.size() < FileSize) {
        // Each turn adds 45 bytes of repeating text and 24 random ones, so roughly a third of the
        // data resists compression.
        bytes += "java/lang/invoke/MethodHandleImpl$BindCaller;";
        for (int i = 0; i < 24; ++i)
            bytes += char(generator.bounded(256));
    }
    // The last run overshoots, as 69 does not divide the size: 51,943 runs make 3,584,067 bytes,
    // and the 67 extra are cut off.
    bytes.truncate(FileSize);
    return bytes;
}

bool writeArchive(const QString &path, qint64 *total)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // A fixed seed gives the same contents in every run, so figures from different runs can be
    // compared.
    QRandomGenerator generator(20261227);
    *total = 0;
    // The bound is inclusive: turns 0 to 59 write the large files and turn 60 writes the small
    // marker.
    for (int i = 0; i <= Files; ++i) {
        const bool marker = i == Files;
        const QString name
            = marker ? u"jre/README.txt"_s : u"jre/lib/part%1.jar"_s.arg(i, 2, 10, QChar(u'0'));
        const QByteArray bytes = marker ? QByteArray("runtime\n") : runtimeLikeBytes(generator);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(bytes) != bytes.size())
            return false;
        // An archive being written takes one entry at a time, so this one is closed before the
        // next turn opens another.
        file.close();
        *total += bytes.size();
    }
    zip.close();
    // Closing writes the archive's central directory, so the error state is asked only afterwards.
    return zip.getZipError() == UNZ_OK;
}

qint64 timeUnzip(const QString &archive, const QString &target)
{
    // The target is emptied before the clock starts, so no round pays for the removal. Files left
    // in place would also make unzip ask whether to overwrite them.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QProcess unzip;
    QElapsedTimer timer;
    timer.start();
    unzip.start(u"unzip"_s, {u"-q"_s, archive, u"-d"_s, target});
    // A program that cannot be started also fails the wait. Each timing function returns -1 on
    // failure, which main looks for before it uses the times.
    if (!unzip.waitForFinished(600000) || unzip.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

qint64 timeUnpacker(const QString &archive, const QString &target)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    ReportAttainmentClientV3 unpacker({.storageDirectory = target, .bufferSize = Increment, .pauseMs = 0});
    QEventLoop loop;
    bool complete = false;
    QObject context;
    EventTarget::listen<ReportAttainmentEvent>(
        &unpacker, QString(ReportAttainmentEvent::COMPLETE), &context, [&](ReportAttainmentEvent &) {
            complete = true;
            loop.quit();
        });
    EventTarget::listen<ReportAttainmentEvent>(
        &unpacker, QString(ReportAttainmentEvent::ERROR), &context, [&](ReportAttainmentEvent &event) {
            std::fprintf(stderr, "unpacking failed: %s\n", qPrintable(event.message));
            loop.quit();
        });
    QElapsedTimer timer;
    timer.start();
    unpacker.extractZipBytes(archive);
    // Entered only while work is outstanding. If extraction has already ended, quit() was called
    // before the loop ran and has no effect on a later exec(), which would then wait for an event
    // that has already passed.
    if (unpacker.isRunning())
        loop.exec();
    // The flag tells the two ways out of the loop apart, since both listeners quit it.
    return complete ? timer.elapsed() : -1;
}

qint64 timeCurl(const QUrl &url, const QString &target)
{
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    // With -f an HTTP error gives a non-zero exit code; without it curl would store the error page
    // as the file and report success.
    curl.start(u"curl"_s, {u"-s"_s, u"-f"_s, u"-o"_s, target, url.toString()});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

qint64 timeClient(QNetworkAccessManager *network, const QUrl &url, QByteArray *digest)
{
    ReportDownloadClient client(network);
    QEventLoop loop;
    QString file;
    QObject context;
    EventTarget::listen<ReportDownloadClientEvent>(&client, QString(ReportDownloadClientEvent::COMPLETE),
        &context, [&](ReportDownloadClientEvent &event) {
            // Set only on completion, so an empty name after the loop means the download ended in
            // an error.
            file = event.reportFile;
            loop.quit();
        });
    EventTarget::listen<ReportDownloadClientEvent>(&client, QString(ReportDownloadClientEvent::ERROR),
        &context, [&](ReportDownloadClientEvent &) { loop.quit(); });
    QElapsedTimer timer;
    timer.start();
    client.downloadJRE(url);
    loop.exec();
    // Read before the hashing below, so the digest is not part of the download time. On failure
    // the caller's digest is left as it was.
    const qint64 elapsed = timer.elapsed();
    QFile downloaded(file);
    if (file.isEmpty() || !downloaded.open(QIODevice::ReadOnly))
        return -1;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&downloaded);
    *digest = hash.result();
    return elapsed;
}

// A file that cannot be read gives an empty array, which never equals a real SHA-256 result of 32
// bytes.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Takes the list by value, so sorting leaves the caller's order alone. Times of 410, 395 and 520
// sort to 395, 410, 520 and give 410. The list must not be empty.
qint64 median(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const QString archive = work.filePath(u"jre.zip"_s);
    qint64 total = 0;
    if (!work.isValid() || !writeArchive(archive, &total)) {
        std::fprintf(stderr, "cannot write the archive\n");
        return 1;
    }

    QList<qint64> unzipTimes;
    QList<qint64> unpackerTimes;
    for (int round = 0; round < Rounds; ++round) {
        unzipTimes.append(timeUnzip(archive, work.filePath(u"unzip"_s)));
        unpackerTimes.append(timeUnpacker(archive, work.filePath(u"unpacker"_s)));
    }
    // The failure marks are checked first, so -1 never enters a median. One file then stands as a
    // sample for the comparison of the two trees.
    if (unzipTimes.contains(-1) || unpackerTimes.contains(-1)
        || digestOf(work.filePath(u"unzip/jre/lib/part07.jar"_s))
            != digestOf(work.filePath(u"unpacker/jre/lib/part07.jar"_s))) {
        std::fprintf(stderr, "an unpacking failed or its files differ\n");
        return 1;
    }
    // Each file of n increments pauses n - 1 times.
    const qint64 pauses = qint64(Files) * ((FileSize + Increment - 1) / Increment - 1);
    const qint64 unzipMs = median(unzipTimes);
    const qint64 unpackerMs = median(unpackerTimes);
    std::printf("unpacking %lld MiB in %d files (%lld MiB archive), median of %d rounds\n",
        total / (1024 * 1024), Files + 1, QFileInfo(archive).size() / (1024 * 1024), Rounds);
    std::printf("  unzip -q                              %6lld ms\n", unzipMs);
    std::printf("  ReportAttainmentClientV3, no pauses   %6lld ms\n", unpackerMs);
    std::printf(
        "  ratio unpacker/unzip                  %8.2fx\n", unzipMs > 0 ? double(unpackerMs) / unzipMs : 0.0);
    // 60 files of 13 pauses make 780, which at 100 ms each prints as 78.0 s. The marker fits in
    // one increment and adds none.
    std::printf("  the pauses would add                  %6lld x %d ms = %.1f s\n", pauses, PauseMs,
        double(pauses) * PauseMs / 1000.0);
    // The two trees take about 205 MiB each and are not used again; the archive stays, as the host
    // serves it from this directory.
    QDir(work.filePath(u"unzip"_s)).removeRecursively();
    QDir(work.filePath(u"unpacker"_s)).removeRecursively();

    QThread serverThread;
    serverThread.start();
    // An object living on the server thread; calls invoked through it run there instead of on the
    // main thread.
    QObject anchor;
    anchor.moveToThread(&serverThread);
    QHttpServer *server = nullptr;
    quint16 port = 0;
    // The server is created on the thread whose event loop will handle its sockets. The blocking
    // call holds the main thread until the function has returned, so the captured locals stay
    // valid and port is set before it is read.
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = new QHttpServer;
            auto *host = new DownloadHost(work.path(), server);
            host->registerRoutes(*server, u"/zorvikdld"_s);
            // Port 0 lets the system pick a free one; the returned number goes into the URL, and 0
            // means that listening failed.
            port = server->listen(QHostAddress::LocalHost, 0);
        },
        Qt::BlockingQueuedConnection);
    if (port == 0) {
        std::fprintf(stderr, "the download host did not start\n");
        return 1;
    }
    const QUrl url(u"http://127.0.0.1:%1/zorvikdld/jre.zip"_s.arg(port));
    const QByteArray expected = digestOf(archive);
    QNetworkAccessManager network;
    QList<qint64> curlTimes;
    QList<qint64> clientTimes;
    bool identical = true;
    for (int round = 0; round < Rounds; ++round) {
        const QString curlTarget = work.filePath(u"curl.zip"_s);
        curlTimes.append(timeCurl(url, curlTarget));
        // Once a comparison has failed the short circuit keeps identical false for the remaining
        // rounds.
        identical = identical && digestOf(curlTarget) == expected;
        QFile::remove(curlTarget);
        // New in each round, so a failed download leaves it empty and cannot pass with the digest
        // of an earlier round.
        QByteArray digest;
        clientTimes.append(timeClient(&network, url, &digest));
        identical = identical && digest == expected;
    }
    // The server is deleted on its own thread, and before quit(), because the call needs that
    // thread's event loop to still be running.
    QMetaObject::invokeMethod(
        &anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    // A QThread must not be destroyed while it runs, so main waits for it to end.
    serverThread.wait();
    if (curlTimes.contains(-1) || clientTimes.contains(-1) || !identical) {
        std::fprintf(stderr, "a download failed or its file differs from the archive\n");
        return 1;
    }
    const qint64 curlMs = median(curlTimes);
    const qint64 clientMs = median(clientTimes);
    const qint64 size = QFileInfo(archive).size();
    std::printf("download of the %lld MiB archive over loopback, median of %d rounds\n", size / (1024 * 1024),
        Rounds);
    std::printf("  curl (one GET)                        %6lld ms\n", curlMs);
    // A range runs from 0 to SegmentLength inclusive and so holds one byte more than the constant;
    // the division rounds up. With a SegmentLength of 99, an archive of 250 bytes would give 349 /
    // 100 = 3 requests.
    std::printf("  ReportDownloadClient (%lld GETs)      %6lld ms\n",
        (size + ResumableDownloaderClient::SegmentLength) / (ResumableDownloaderClient::SegmentLength + 1),
        clientMs);
    std::printf(
        "  ratio client/curl                     %8.2fx\n", curlMs > 0 ? double(clientMs) / curlMs : 0.0);
    return 0;
}
