/*
 * Checks how ReportDownloadClient fetches a file in ranges from a local HTTP host, and how a
 * download ends when answers come short, stall, fail or never arrive. A typical test writes a
 * patterned file into m_files, scripts the host's answers one request at a time, starts the client
 * and waits for a COMPLETE or ERROR event. Comparing the ranges the host was asked for with an
 * expected list makes a retry visible as a repeated range. The host and its port are set up once
 * and shared, so init() and cleanup() reset its script, request log and files around each test
 * row.
 */
#include "devserver/DownloadHost.h"
#include "platform/core/AppSettings.h"
#include "platform/net/NetworkAccess.h"
#include "reports/install/ReportDownloadClient.h"
#include "reports/install/ReportDownloadClientEvent.h"
#include "support/EventSpy.h"
#include "support/LogCapture.h"
#include "support/LoopbackCertificate.h"
#include "support/RangedDownloads.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = qtx::DownloadHost::Misbehaviour;

namespace {

// The first row of fetchesInRanges_data() gives this as 3,145,729 bytes, so a 5,000,000-byte file
// takes two ranges, the second holding 1,854,271.
constexpr qint64 Segment = test::FULL_RANGE;
// Milliseconds to wait for a download to end. Tests that pass quick(60000) rely on this being the
// shorter time: a stall timeout then cannot be what ended the download they watch.
constexpr int Patience = 30000;

using test::patternBytes;
using test::rangeOf;

// What the host does to one request: a misbehaviour, or nothing (answers well).
struct HostStep {
    // Empty stands for a normal answer, which still uses up one request of the script.
    std::optional<Misbehaviour> fault;
    // Handed to misbehave() together with the fault; without a fault it is ignored.
    qint64 afterBytes = 0;
};

HostStep well()
{
    return {};
}

HostStep fault(Misbehaviour kind, qint64 afterBytes = 0)
{
    return {kind, afterBytes};
}

using Events = EventSpy<ReportDownloadClientEvent>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the anonymous
// namespace is closed.
Q_DECLARE_METATYPE(HostStep)

class tst_ReportDownloadClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fetchesInRanges_data();
    void fetchesInRanges();
    void silentStallsEndAfterFiveInARow_data();
    void silentStallsEndAfterFiveInARow();
    void shortRangesEndAfterFiveInARow_data();
    void shortRangesEndAfterFiveInARow();
    void requestWithoutAnswerEnds();
    void cancelMidRangeStopsAndRemovesTheFolder();
    void folderGoesWithTheClient();
    void overHttps();

private:
    [[nodiscard]] QUrl urlFor(const QString &fileName) const;
    QByteArray serveFile(const QString &fileName, qint64 size);
    [[nodiscard]] static ResumableDownloaderClient::Intervals quick(int stallMs = 200);

    // Serves as the web root of both the plain and the HTTPS host; cleanup() empties it, but the
    // folder itself lasts for the whole run.
    QTemporaryDir m_files;
    QHttpServer m_server;
    std::unique_ptr<DownloadHost> m_host;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
    // Made anew for each test row, so a file found in it can only come from the row that is
    // running.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<test::LogCapture> m_log;
};

// Usable only once initTestCase() has stored the port.
QUrl tst_ReportDownloadClient::urlFor(const QString &fileName) const
{
    return QUrl(u"http://127.0.0.1:%1/zorvikdld/%2"_s.arg(m_port).arg(fileName));
}

QByteArray tst_ReportDownloadClient::serveFile(const QString &fileName, qint64 size)
{
    // The size also seeds the pattern: the same size gives the same bytes again, while another
    // size starts from another seed.
    const QByteArray bytes = patternBytes(size, quint32(size) ^ 0x7a11);
    QFile file(m_files.filePath(fileName));
    // QVERIFY returns without a value and so cannot be used in a function that returns the bytes;
    // a failed write ends the program instead.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the served file");
    return bytes;
}

ResumableDownloaderClient::Intervals tst_ReportDownloadClient::quick(int stallMs)
{
    // Only the stall timeout is replaced; the other intervals stay at the client's own defaults.
    ResumableDownloaderClient::Intervals intervals = ReportDownloadClient::defaultIntervals();
    intervals.stallTimeout = stallMs;
    return intervals;
}

void tst_ReportDownloadClient::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_host = std::make_unique<DownloadHost>(m_files.path());
    m_host->registerRoutes(m_server, u"/zorvikdld"_s);
    // Port 0 lets the system pick a free one, so parallel test runs do not collide.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void tst_ReportDownloadClient::init()
{
    // Turns any warning logged during a test into a failure, including one from the client.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_storage = std::make_unique<test::TestStorage>();
    m_log = std::make_unique<test::LogCapture>();
    // The host outlives the test, so unused faults and logged requests of the previous row would
    // otherwise distort this row's range list.
    m_host->behave();
    m_host->clearServedRequests();
}

void tst_ReportDownloadClient::cleanup()
{
    // Asked for here as well, so that a warning raised while the log capture and the storage are
    // torn down counts too.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_log.reset();
    m_storage.reset();
    // The 404 row needs the file to be absent, which a jar left over from an earlier row would
    // spoil.
    for (const QString &name : QDir(m_files.path()).entryList(QDir::Files))
        QFile::remove(m_files.filePath(name));
}

void tst_ReportDownloadClient::fetchesInRanges_data()
{
    QTest::addColumn<qint64>("size"); // -1: the host has no such file
    QTest::addColumn<QList<HostStep>>("host");
    QTest::addColumn<QList<QByteArray>>("ranges");
    QTest::addColumn<bool>("completes");

    const qint64 five = 5000000;
    QTest::newRow("one range holds 3,145,729 bytes")
        << Segment << QList<HostStep>{} << QList{rangeOf(0)} << true;
    QTest::newRow("one byte more takes a second range")
        << Segment + 1 << QList<HostStep>{} << QList{rangeOf(0), rangeOf(Segment)} << true;
    QTest::newRow("a 200 without Content-Range is the whole file")
        << five << QList{fault(Misbehaviour::IgnoreRange)} << QList{rangeOf(0)} << true;
    // The 200 carries the whole file, so it replaces the first range already stored and no third
    // request follows.
    QTest::newRow("a 200 on a later range starts the file again")
        << five << QList{well(), fault(Misbehaviour::IgnoreRange)} << QList{rangeOf(0), rangeOf(Segment)}
        << true;
    // Without a total the client judges by length: the second answer brings 1,854,271 bytes, fewer
    // than a full range, and so must be the last.
    QTest::newRow("a \"*\" total ends at the first range shorter than asked")
        << five << QList{fault(Misbehaviour::HideTotal), fault(Misbehaviour::HideTotal)}
        << QList{rangeOf(0), rangeOf(Segment)} << true;
    // Both ranges come back full, so nothing yet tells the client that the file has ended. It asks
    // once more at 2 * Segment, and the 416 there counts as the end because bytes were already
    // received.
    QTest::newRow("a \"*\" total on a whole number of ranges ends at the 416 after them")
        << 2 * Segment << QList{fault(Misbehaviour::HideTotal), fault(Misbehaviour::HideTotal)}
        << QList{rangeOf(0), rangeOf(Segment), rangeOf(2 * Segment)} << true;
    // The 1,000 bytes that did arrive are not built upon: the repeated request starts at 0 again,
    // not at 1,000.
    QTest::newRow("a short range is asked again from its start")
        << five << QList{fault(Misbehaviour::ShortResponse, 1000)}
        << QList{rangeOf(0), rangeOf(0), rangeOf(Segment)} << true;
    // The connection drops 700,000 bytes into a second range of 1,854,271. The repeat starts at
    // Segment, so the partial bytes must be overwritten or dropped for the file to match.
    QTest::newRow("a dropped connection is a short range, resumed byte-exact")
        << five << QList{well(), fault(Misbehaviour::DropConnection, 700000)}
        << QList{rangeOf(0), rangeOf(Segment), rangeOf(Segment)} << true;
    QTest::newRow("404 ends it at once") << qint64(-1) << QList<HostStep>{} << QList{rangeOf(0)} << false;
    // The same status that ends a file of whole ranges successfully is an error on the very first
    // request.
    QTest::newRow("416 for an empty file ends it")
        << qint64(0) << QList<HostStep>{} << QList{rangeOf(0)} << false;
    QTest::newRow("an empty 200 is an error")
        << qint64(0) << QList{fault(Misbehaviour::IgnoreRange)} << QList{rangeOf(0)} << false;
    QTest::newRow("a server error is not retried")
        << five << QList{fault(Misbehaviour::ServerError)} << QList{rangeOf(0)} << false;
    QTest::newRow("a server error on a later range ends it there")
        << five << QList{well(), fault(Misbehaviour::ServerError)} << QList{rangeOf(0), rangeOf(Segment)}
        << false;
    // Bytes from another offset would corrupt the file if stored, so the client gives up rather
    // than asking again.
    QTest::newRow("a 206 from another offset ends it")
        << five << QList{well(), fault(Misbehaviour::ShiftedRange, 100)}
        << QList{rangeOf(0), rangeOf(Segment)} << false;
}

void tst_ReportDownloadClient::fetchesInRanges()
{
    QFETCH(qint64, size);
    QFETCH(QList<HostStep>, host);
    QFETCH(QList<QByteArray>, ranges);
    QFETCH(bool, completes);

    // A size of 0 still creates a file; only -1 leaves it out, which is what makes the host answer
    // 404.
    const QByteArray expected = size >= 0 ? serveFile(u"ZorvikReportGen.jar"_s, size) : QByteArray();
    // Steps are queued in request order, one request each. Requests beyond the script are answered
    // normally, which is why many rows list fewer steps than ranges.
    for (const HostStep &step : host) {
        if (step.fault)
            m_host->misbehave(*step.fault, 1, step.afterBytes);
        else
            m_host->behaveFor(1);
    }
    // Sixty seconds is twice Patience, so the retries seen here come from short answers and not
    // from the stall timer.
    ReportDownloadClient client(&m_network, quick(60000));
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    QList<qint64> progress;
    connect(&client, &ReportDownloadClient::progressChanged, this,
        [&progress](qint64 written, qint64) { progress.append(written); });
    client.downloadFileName = u"ZorvikReportGen.jar"_s;
    client.downloadGen(urlFor(u"ZorvikReportGen.jar"_s));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, Patience);
    // Exactly one end, and nothing asked after it.
    QTest::qWait(50);
    QCOMPARE(events.size(), 1);
    // Order and repeats both count, so an extra, missing or misplaced request fails the row.
    QCOMPARE(m_host->rangeHeaders(), ranges);
    // Nothing of a download is ever written into the storage directory.
    QCOMPARE(QDir(m_storage->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first(), 0);

    if (completes) {
        QCOMPARE(events.first().type(), ReportDownloadClientEvent::COMPLETE);
        const QString file = events.first().reportFile;
        QCOMPARE(QFileInfo(file).fileName(), u"ZorvikReportGen.jar"_s);
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(client.folder()).absolutePath());
        QCOMPARE(test::TestStorage::fileBytes(file), expected);
        // Only the first and last reports are compared, since a file started again or a repeated
        // range may make the values in between fall.
        QCOMPARE(progress.last(), size);
    } else {
        QCOMPARE(events.first().type(), ReportDownloadClientEvent::ERROR);
        QVERIFY(events.first().reportFile.isEmpty());
        // The failed download's folder goes at once.
        QVERIFY(client.folder().isEmpty());
    }
}

void tst_ReportDownloadClient::silentStallsEndAfterFiveInARow_data()
{
    QTest::addColumn<QList<qint64>>("stalls"); // bytes each stalled answer sends before going silent
    QTest::addColumn<bool>("completes");
    QTest::newRow("four silent stalls") << QList<qint64>{0, 0, 0, 0} << true;
    // Nine stalls, yet never five silent ones in a row: four, then one that brings 200,000 bytes
    // and resets the count, then four more.
    QTest::newRow("a stall that brought bytes restarts the count")
        << QList<qint64>{0, 0, 0, 0, 200000, 0, 0, 0, 0} << true;
    QTest::newRow("five silent stalls") << QList<qint64>{0, 0, 0, 0, 0} << false;
}

void tst_ReportDownloadClient::silentStallsEndAfterFiveInARow()
{
    QFETCH(QList<qint64>, stalls);
    QFETCH(bool, completes);

    const QByteArray expected = serveFile(u"jre.zip"_s, 4000000);
    // The first range succeeds, so the stalls hit the second one, which holds 854,271 bytes;
    // 200,000 of them still leave it incomplete.
    m_host->behaveFor(1);
    for (const qint64 bytes : stalls)
        m_host->misbehave(Misbehaviour::Stall, 1, bytes);
    ReportDownloadClient client(&m_network, quick(200));
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    client.downloadJRE(urlFor(u"jre.zip"_s));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, Patience);

    // One good range, one request per stall, and one more if the download completes: four stalls
    // give 6 requests, nine give 11, and five give 6 with an error. A stall that brought bytes is
    // repeated from Segment too, not from where it stopped.
    QList<QByteArray> ranges{rangeOf(0)};
    for (qsizetype i = 0; i < stalls.size(); ++i)
        ranges.append(rangeOf(Segment));
    if (completes) {
        ranges.append(rangeOf(Segment));
        QCOMPARE(events.first().type(), ReportDownloadClientEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(events.first().reportFile), expected);
    } else {
        QCOMPARE(events.first().type(), ReportDownloadClientEvent::ERROR);
    }
    QCOMPARE(m_host->rangeHeaders(), ranges);
}

void tst_ReportDownloadClient::shortRangesEndAfterFiveInARow_data()
{
    QTest::addColumn<int>("shortAnswers");
    QTest::addColumn<bool>("completes");
    QTest::newRow("four") << 4 << true;
    QTest::newRow("five") << 5 << false;
}

void tst_ReportDownloadClient::shortRangesEndAfterFiveInARow()
{
    QFETCH(int, shortAnswers);
    QFETCH(bool, completes);

    const QByteArray expected = serveFile(u"jre.zip"_s, 2000000);
    // The file fits in one range, and every dropped answer brings 1,000 bytes. Unlike with stalls,
    // those bytes do not restart the count: the fifth drop ends the download.
    m_host->misbehave(Misbehaviour::DropConnection, shortAnswers, 1000);
    ReportDownloadClient client(&m_network, quick(60000));
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    client.downloadJRE(urlFor(u"jre.zip"_s));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, Patience);
    // After four drops a fifth request succeeds; after five no sixth is sent.
    QCOMPARE(m_host->servedRequests().size(), completes ? shortAnswers + 1 : shortAnswers);
    QCOMPARE(events.first().type(),
        completes ? ReportDownloadClientEvent::COMPLETE : ReportDownloadClientEvent::ERROR);
    if (completes)
        QCOMPARE(test::TestStorage::fileBytes(events.first().reportFile), expected);
}

void tst_ReportDownloadClient::requestWithoutAnswerEnds()
{
    // A host that takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> accepted;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        // One signal may stand for several waiting connections, so the queue is drained to keep
        // the count exact.
        while (QTcpSocket *socket = silent.nextPendingConnection())
            accepted.append(socket);
    });
    ResumableDownloaderClient::Intervals intervals = quick(60000);
    // With the stall timeout at 60 seconds, it is this 300 ms limit that has to end the request
    // within Patience.
    intervals.idleTimeout = 300;
    ReportDownloadClient client(&m_network, intervals);
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    client.downloadGen(QUrl(u"http://127.0.0.1:%1/zorvikdld/ZorvikReportGen.jar"_s.arg(silent.serverPort())));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, Patience);
    QCOMPARE(events.first().type(), ReportDownloadClientEvent::ERROR);
    // Final: no second connection follows.
    QTest::qWait(400);
    QCOMPARE(accepted.size(), 1);
    qDeleteAll(accepted);
}

void tst_ReportDownloadClient::cancelMidRangeStopsAndRemovesTheFolder()
{
    serveFile(u"jre.zip"_s, 5000000);
    // The host sends 200,000 bytes and then goes silent, which holds the download open in
    // mid-range while the test cancels it.
    m_host->misbehave(Misbehaviour::Stall, 1, 200000);
    ReportDownloadClient client(&m_network, quick(300));
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    qint64 written = 0;
    connect(&client, &ReportDownloadClient::progressChanged, this,
        [&written](qint64 bytes, qint64) { written = bytes; });
    client.downloadJRE(urlFor(u"jre.zip"_s));
    // The first progress report is 0, so waiting for more than that makes sure bytes have arrived
    // before the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(written > 0, Patience);
    // Kept from before the cancel, because the check afterwards needs the path the folder had.
    const QString folder = client.folder();
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(u"jre.zip"_s)));

    client.cancel();
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!client.isDownloading());
    // Past the stall interval: no range is asked again and no event comes.
    QTest::qWait(600);
    QCOMPARE(m_host->servedRequests().size(), 1);
    QCOMPARE(events.size(), 0);
}

void tst_ReportDownloadClient::folderGoesWithTheClient()
{
    const QByteArray expected = serveFile(u"ZorvikReportGen.jar"_s, 1000);
    QString file;
    {
        ReportDownloadClient client(&m_network);
        // Listens for COMPLETE alone, so a failed download shows up as a wait that times out.
        Events events(&client, ReportDownloadClientEvent::COMPLETE);
        client.downloadGen(urlFor(u"ZorvikReportGen.jar"_s));
        QVERIFY(events.wait(Patience));
        // Copied out of the block, since the path is checked after the client and the spy are
        // gone.
        file = events.first().reportFile;
        QCOMPARE(test::TestStorage::fileBytes(file), expected);
    }
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
}

void tst_ReportDownloadClient::overHttps()
{
    if (test::LoopbackCertificate::openssl().isEmpty())
        QSKIP("openssl is not installed");
    test::LoopbackCertificate pair;
    QString made;
    QVERIFY2(pair.make(m_storage->path(), &made), qPrintable(made));
    QFile certFile(pair.certificateFile);
    QFile keyFile(pair.keyFile);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QHttpServer tlsServer;
    tlsServer.sslSetup(QSslCertificate(&certFile), QSslKey(&keyFile, QSsl::Rsa));
    DownloadHost tlsHost(m_files.path());
    tlsHost.registerRoutes(tlsServer, u"/zorvikdld"_s);
    const quint16 port = tlsServer.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    const QByteArray expected = serveFile(u"jre.zip"_s, 4000000);
    // The certificate made above is named as the CA file, so that the client accepts a host which
    // no public authority has signed.
    AppSettings::setValue(QString(NetworkAccess::SETTING_CA_FILE), pair.certificateFile);

    QNetworkAccessManager network;
    ReportDownloadClient client(&network);
    Events events(&client, {ReportDownloadClientEvent::COMPLETE, ReportDownloadClientEvent::ERROR});
    client.downloadJRE(QUrl(u"https://127.0.0.1:%1/zorvikdld/jre.zip"_s.arg(port)));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, Patience);
    // Cleared ahead of the comparisons, because a failing QCOMPARE leaves the function at once.
    AppSettings::setValue(QString(NetworkAccess::SETTING_CA_FILE), QString());
    QCOMPARE(events.first().type(), ReportDownloadClientEvent::COMPLETE);
    QCOMPARE(test::TestStorage::fileBytes(events.first().reportFile), expected);
    // The extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(tlsHost.rangeHeaders(), (QList{rangeOf(0), rangeOf(Segment)}));
}

QTEST_MAIN(tst_ReportDownloadClient)
#include "tst_ReportDownloadClient.moc"
