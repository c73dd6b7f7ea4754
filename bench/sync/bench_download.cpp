// Downloads one large file from the download host over loopback, first with
// curl and then through ResumableDownloaderClient, and prints both
// throughputs. The host runs on its own thread, as the real server is a
// separate machine: the client's event loop must not also serve the bytes.

#include "devserver/DownloadHost.h"
#include "platform/events/EventTarget.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// The LL suffix makes the product 64-bit: 209,715,200 bytes. Keep it a multiple of the 4 MiB block
// in writeSource, which writes whole blocks and would otherwise overshoot.
constexpr qint64 FileSize = 200LL * 1024 * 1024;
// An odd count has a true middle: after sorting, index 5 / 2 = 2 is the median.
constexpr int Rounds = 5;

// Hashes the file through the device instead of loading it whole. A file that cannot be opened
// gives an empty digest, which matches no real one.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// The fixed seed produces the same bytes on each run. The block is refilled before each write, 50
// times in all, and its size divides by 4 because the generator fills 32-bit words.
bool writeSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QRandomGenerator generator(20261226);
    QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < FileSize; written += block.size()) {
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}

// Works in MiB per second: 200 MiB in 400 ms gives 500. A time of zero or less gives 0 rather than
// a division by it.
double megabytesPerSecond(qint64 bytes, qint64 ms)
{
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ms) / 1000.0) : 0;
}

// Returns -1 on failure. The -f option makes curl exit with an error code on an HTTP error, so an
// error page is not timed as a download.
qint64 timeCurl(const QUrl &url, const QString &target)
{
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(u"curl"_s, {u"-s"_s, u"-f"_s, u"-o"_s, target, url.toString()});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

// Drives the asynchronous client from a local event loop until it reports completion or error.
// Both events quit the loop, but only completion sets the flag, so an error returns -1.
qint64 timeClient(QNetworkAccessManager *network, const QUrl &url, const QString &fileName)
{
    ResumableDownloaderClient client(network);
    QEventLoop loop;
    bool complete = false;
    QObject context;
    EventTarget::listen<DownloadEvent>(&client, DownloadEvent::COMPLETE, &context, [&](DownloadEvent &) {
        complete = true;
        loop.quit();
    });
    EventTarget::listen<DownloadEvent>(
        &client, DownloadEvent::ERROR, &context, [&](DownloadEvent &) { loop.quit(); });
    QElapsedTimer timer;
    timer.start();
    client.download(url, fileName);
    loop.exec();
    return complete ? timer.elapsed() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QTemporaryDir served;
    QTemporaryDir storage;
    if (!served.isValid() || !storage.isValid() || !writeSource(served.filePath(u"norvan_sync.db"_s))) {
        std::fprintf(stderr, "cannot prepare the %lld-byte source file\n", FileSize);
        return 1;
    }
    // Set before the first client is constructed. The client is given a bare file name, and main
    // looks for the result in this folder.
    qputenv("QTX_STORAGE_DIR", QFile::encodeName(storage.path()));
    const QByteArray sourceDigest = digestOf(served.filePath(u"norvan_sync.db"_s));

    QThread serverThread;
    serverThread.start();
    QObject anchor;
    // The anchor does no work of its own; it gives invokeMethod a target whose thread is the
    // server thread.
    anchor.moveToThread(&serverThread);
    QHttpServer *server = nullptr;
    quint16 port = 0;
    // The server is created on the thread that will run it, since a QObject belongs to the thread
    // that makes it. The blocking call holds main until server and port are assigned, which also
    // keeps the captured references valid.
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = new QHttpServer;
            auto *host = new DownloadHost(served.path(), server);
            host->registerRoutes(*server);
            // Port 0 asks the system for a free port. listen() returns the one chosen, or 0 on
            // failure, which is tested below.
            port = server->listen(QHostAddress::LocalHost, 0);
        },
        Qt::BlockingQueuedConnection);
    if (port == 0) {
        std::fprintf(stderr, "the download host did not start\n");
        return 1;
    }
    const QUrl url(u"http://127.0.0.1:%1/files/norvan_sync.db"_s.arg(port));

    QNetworkAccessManager network;
    QList<qint64> curlTimes;
    QList<qint64> clientTimes;
    bool identical = true;
    for (int round = 0; round < Rounds; ++round) {
        const QString curlTarget = storage.filePath(u"curl.db"_s);
        curlTimes.append(timeCurl(url, curlTarget));
        // Once a digest differs, identical stays false and later files are no longer hashed.
        identical = identical && digestOf(curlTarget) == sourceDigest;
        QFile::remove(curlTarget);

        clientTimes.append(timeClient(&network, url, u"norvan_sync.db"_s));
        identical = identical && digestOf(storage.filePath(u"norvan_sync.db"_s)) == sourceDigest;
        // Removes the finished file, so the next round starts without one.
        QFile::remove(storage.filePath(u"norvan_sync.db"_s));
    }

    // The server is deleted on its own thread, and before quit(): once that event loop has ended,
    // nothing would run the call and the blocking wait would not return.
    QMetaObject::invokeMethod(
        &anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();

    // Checked before sorting, because a -1 would move to the front and shift the median.
    if (curlTimes.contains(-1) || clientTimes.contains(-1) || !identical) {
        std::fprintf(stderr, "a download failed or its file differs from the source\n");
        return 1;
    }
    std::sort(curlTimes.begin(), curlTimes.end());
    std::sort(clientTimes.begin(), clientTimes.end());
    // The median, so one lucky or unlucky round does not decide; curl's time
    // includes starting its process, a few milliseconds.
    const qint64 curlMs = curlTimes.at(Rounds / 2);
    const qint64 clientMs = clientTimes.at(Rounds / 2);
    const double curlRate = megabytesPerSecond(FileSize, curlMs);
    const double clientRate = megabytesPerSecond(FileSize, clientMs);
    // Rounds up, with SegmentLength + 1 bytes to a request. If SegmentLength were 9, 25 bytes
    // would give (25 + 9) / 10 = 3 requests.
    const qint64 segments = (FileSize + ResumableDownloaderClient::SegmentLength)
        / (ResumableDownloaderClient::SegmentLength + 1);
    std::printf(
        "download of %lld MiB over loopback, median of %d rounds\n", FileSize / (1024 * 1024), Rounds);
    std::printf("  curl (one GET)                       %6lld ms  %8.1f MiB/s\n", curlMs, curlRate);
    std::printf(
        "  ResumableDownloaderClient (%lld GETs)  %6lld ms  %8.1f MiB/s\n", segments, clientMs, clientRate);
    std::printf(
        "  ratio client/curl                    %8.2fx\n", curlRate > 0 ? clientRate / curlRate : 0.0);
    return 0;
}
