/*
 * Drives the downloader against a loopback HTTP host that can be told to misbehave, and checks the
 * bytes on disk, the Range headers asked for, the statuses served and the events sent. A typical
 * test puts a patterned file in the served folder, queues the host's good and bad answers in
 * order, starts a client and waits for one final event. The host, its server and the network
 * manager live for the whole run, while storage, log capture, queued answers and recorded events
 * are renewed before each test.
 */
#include "devserver/DownloadHost.h"
#include "platform/core/AppSettings.h"
#include "platform/events/EventTarget.h"
#include "platform/net/NetworkAccess.h"
#include "support/LogCapture.h"
#include "support/LoopbackCertificate.h"
#include "support/RangedDownloads.h"
#include "support/TestStorage.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = qtx::DownloadHost::Misbehaviour;

namespace {

// Range ends are inclusive, so "bytes=0-3145728" is 3145729 bytes; the second segment starts at
// 3145729 and the third at 6291458. File sizes in the tests are chosen around these borders.
constexpr qint64 Segment = test::FULL_RANGE;
constexpr int Patience = 30000;

using test::patternBytes;
using test::rangeOf;

// A failed check returns from this helper only; the calling test runs on until it makes a check of
// its own.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The events one download sent, in order.
struct Recorder {
    QList<DownloadEvent> events;

    void attach(ResumableDownloaderClient *client, QObject *context)
    {
        for (const QString &type :
            QStringList{DownloadEvent::PROGRESS, DownloadEvent::COMPLETE, DownloadEvent::ERROR}) {
            // The listener captures this recorder, which therefore has to outlive the client's
            // events. Assigning a fresh value to the recorder empties the list but keeps the
            // listener's pointer good.
            EventTarget::listen<DownloadEvent>(
                client, type, context, [this](DownloadEvent &event) { events.append(event); });
        }
    }
    [[nodiscard]] int count(const QString &type) const
    {
        return int(std::count_if(
            events.begin(), events.end(), [&type](const DownloadEvent &e) { return e.type() == type; }));
    }
    // Tests wait for this to reach 1. Counting both endings together lets an unexpected error end
    // the wait at once instead of running into the time limit.
    [[nodiscard]] int finals() const { return count(DownloadEvent::COMPLETE) + count(DownloadEvent::ERROR); }
    // Needs at least one recorded event, so call it only after a wait for a final one.
    [[nodiscard]] const DownloadEvent &last() const { return events.last(); }
};

// Compares whole messages, so a count for "Retry attempt: 1" takes in no line that merely begins
// that way.
int countLines(const test::LogCapture &log, const QString &message)
{
    int n = 0;
    for (const LogEvent &event : log.events())
        n += event.message == message ? 1 : 0;
    return n;
}

} // namespace

class tst_ResumableDownloaderClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void downloadsInSegments_data();
    void downloadsInSegments();
    void unknownTotalEndsAtTheFirstShortSegment_data();
    void unknownTotalEndsAtTheFirstShortSegment();
    void writeFailureEndsWithoutPosition();
    void wholeFileWithoutContentRange_data();
    void wholeFileWithoutContentRange();
    void shortResponseAsksForTheSegmentAgain_data();
    void shortResponseAsksForTheSegmentAgain();
    void droppedConnectionResumesFromSegmentStart();
    void failedRequestsAreRetriedFiveTimesInAll_data();
    void failedRequestsAreRetriedFiveTimesInAll();
    void connectionThatKeepsDroppingEndsAtTheSegmentStart();
    void errorPositionResumesTheSameFile();
    void stallsRepeatTheSegmentUntilFiveWithoutBytes_data();
    void stallsRepeatTheSegmentUntilFiveWithoutBytes();
    void idleTimeOutCountsAsFailedRequest();
    void startPositionOpensTheExistingFile_data();
    void startPositionOpensTheExistingFile();
    void networkChangeChecksTheService_data();
    void networkChangeChecksTheService();
    void httpsTrustsOnlyTheConfiguredCa();
    void targetFileStaysInsideStorage_data();
    void targetFileStaysInsideStorage();

private:
    [[nodiscard]] QUrl urlFor(const QString &fileName) const;
    QByteArray serveFile(const QString &fileName, qint64 size);
    std::unique_ptr<ResumableDownloaderClient> makeClient(
        const ResumableDownloaderClient::Intervals &intervals = {});
    [[nodiscard]] QList<int> statuses() const;

    // The folder the host serves from, separate from the storage directory the client writes to,
    // so that comparing the two files really compares a transfer.
    QTemporaryDir m_files;
    QHttpServer m_server;
    std::unique_ptr<DownloadHost> m_host;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<test::LogCapture> m_log;
    Recorder m_recorder;
};

QUrl tst_ResumableDownloaderClient::urlFor(const QString &fileName) const
{
    // The template has no slash between port and prefix, so the prefix must bring its own. Passing
    // prefix and name in one arg() call fills both places in a single pass, and a percent sign in
    // the prefix cannot be taken for a place marker.
    return QUrl(u"http://127.0.0.1:%1%2/%3"_s.arg(m_port).arg(m_host->pathPrefix(), fileName));
}

QByteArray tst_ResumableDownloaderClient::serveFile(const QString &fileName, qint64 size)
{
    // The seed comes from the size, so files of different sizes get different seeds, while the
    // same size always gives the same bytes.
    const QByteArray bytes = patternBytes(size, quint32(size) ^ 0x5eed);
    writeFile(m_files.filePath(fileName), bytes);
    return bytes;
}

std::unique_ptr<ResumableDownloaderClient> tst_ResumableDownloaderClient::makeClient(
    const ResumableDownloaderClient::Intervals &intervals)
{
    // The client borrows the shared network manager and is recorded before it is handed out, so no
    // event of its download is missed. Every client made here reports to the same recorder; a test
    // that starts a second download clears the events first.
    auto client = std::make_unique<ResumableDownloaderClient>(&m_network, intervals);
    m_recorder.attach(client.get(), this);
    return client;
}

QList<int> tst_ResumableDownloaderClient::statuses() const
{
    // Statuses in the order served, counted since the last clearServedRequests(); repeated and
    // failed requests appear as entries of their own.
    QList<int> out;
    for (const DownloadHost::ServedRequest &served : m_host->servedRequests())
        out.append(served.status);
    return out;
}

void tst_ResumableDownloaderClient::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_host = std::make_unique<DownloadHost>(m_files.path());
    m_host->registerRoutes(m_server);
    // Port 0 lets the system pick a free port, so parallel runs do not collide; 0 as the result
    // means that listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void tst_ResumableDownloaderClient::init()
{
    // Any warning at all fails the test, including one from the network layer or from Qt itself.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_storage = std::make_unique<test::TestStorage>();
    m_log = std::make_unique<test::LogCapture>();
    // Called before a test queues its own answers, so that misbehaviour left unused by the
    // previous test cannot leak into this one.
    m_host->behave();
    m_host->clearServedRequests();
    m_recorder = {};
}

void tst_ResumableDownloaderClient::cleanup()
{
    // Set here as well, so that a warning raised during the tear-down below also counts as a
    // failure.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // Released in the reverse order of init(): the log capture goes while the storage directory is
    // still in place.
    m_log.reset();
    m_storage.reset();
}

void tst_ResumableDownloaderClient::downloadsInSegments_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<QByteArray>>("ranges");
    QTest::addColumn<QList<int>>("answers");

    // 5000000 bytes leave 1854271 for the second segment, yet the client still asks for a full
    // range and the host answers with what there is.
    QTest::newRow("five million bytes in two segments")
        << qint64(5000000) << QList<QByteArray>{"bytes=0-3145728", "bytes=3145729-6291457"}
        << QList<int>{206, 206};
    // The total in the first answer shows that the file is whole, so no second request follows.
    // One byte more, in the next row, costs a second request.
    QTest::newRow("one full segment") << Segment << QList<QByteArray>{"bytes=0-3145728"} << QList<int>{206};
    QTest::newRow("one byte past a segment")
        << Segment + 1 << QList<QByteArray>{"bytes=0-3145728", "bytes=3145729-6291457"}
        << QList<int>{206, 206};
    QTest::newRow("small file") << qint64(1000) << QList<QByteArray>{"bytes=0-3145728"} << QList<int>{206};
    // No byte range fits an empty file, so the host answers 416. That has to count as a completed
    // download, not as a failure.
    QTest::newRow("empty file") << qint64(0) << QList<QByteArray>{"bytes=0-3145728"} << QList<int>{416};
}

void tst_ResumableDownloaderClient::downloadsInSegments()
{
    QFETCH(qint64, size);
    QFETCH(QList<QByteArray>, ranges);
    QFETCH(QList<int>, answers);

    const QByteArray expected = serveFile(u"norvan_sync.db"_s, size);
    auto client = makeClient();
    client->download(urlFor(u"norvan_sync.db"_s), u"norvan_sync.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    QCOMPARE(m_host->rangeHeaders(), ranges);
    QCOMPARE(statuses(), answers);
    // For the empty file this also proves that the target was created, since a missing file would
    // read as "<missing>".
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"norvan_sync.db"_s)), expected);
    QVERIFY(!client->isDownloading());

    // Progress climbs through the file and knows its size from the first answer.
    double previous = 0;
    // Strictly rising levels rule out a repeated report as well as a step back, and no level may
    // pass the file size.
    for (const DownloadEvent &event : m_recorder.events) {
        if (event.type() != DownloadEvent::PROGRESS)
            continue;
        QVERIFY(event.progressLevel > previous);
        QVERIFY(event.progressLevel <= double(size));
        QCOMPARE(event.progressMax, double(size));
        previous = event.progressLevel;
    }
    // Small files may finish without any progress event, so at least one is demanded only when the
    // file is larger than four write batches.
    if (size > 4 * ResumableDownloaderClient::WriteBatchSize)
        QVERIFY(m_recorder.count(DownloadEvent::PROGRESS) > 0);
}

void tst_ResumableDownloaderClient::unknownTotalEndsAtTheFirstShortSegment_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<int>>("answers");
    // The second answer holds 1854271 bytes, fewer than the 3145729 asked for. Without a total,
    // that shortfall is what marks the end, so two requests are enough.
    QTest::newRow("last segment partly filled") << qint64(5000000) << QList<int>{206, 206};
    // Only the answer to the range after the end tells that the file is whole.
    QTest::newRow("exactly two segments") << 2 * Segment << QList<int>{206, 206, 416};
}

void tst_ResumableDownloaderClient::unknownTotalEndsAtTheFirstShortSegment()
{
    QFETCH(qint64, size);
    QFETCH(QList<int>, answers);
    const QByteArray expected = serveFile(u"nototal.db"_s, size);
    // Each answer hides the total, so the client cannot learn the size from a later segment
    // either.
    m_host->misbehave(Misbehaviour::HideTotal, DownloadHost::EveryRequest);

    auto client = makeClient();
    client->download(urlFor(u"nototal.db"_s), u"nototal.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    QCOMPARE(statuses(), answers);
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"nototal.db"_s)), expected);
}

void tst_ResumableDownloaderClient::writeFailureEndsWithoutPosition()
{
    if (!QFileInfo::exists(u"/dev/full"_s))
        QSKIP("needs /dev/full to make every write fail");
    serveFile(u"full.db"_s, 5000000);
    // The target is a link to a device that refuses every write for lack of space, so the network
    // side works and only the writing fails.
    QVERIFY(QFile::link(u"/dev/full"_s, m_storage->filePath(u"full.db"_s)));

    auto client = makeClient();
    client->download(urlFor(u"full.db"_s), u"full.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
    // An error without a position tells the caller that there is nothing to resume from, unlike
    // the network failures below, which report a segment start.
    QVERIFY(!m_recorder.last().errorPosition.has_value());
    QVERIFY(m_log->contains(LogLevel::Error, u"Error writing downloaded response trace="_s));
    QVERIFY(!m_log->contains(LogLevel::Info, u"Retry attempt"_s));
    // A failed write is not repeated: a single request was served although the file needs two
    // segments.
    QCOMPARE(m_host->servedRequests().size(), 1);
}

void tst_ResumableDownloaderClient::wholeFileWithoutContentRange_data()
{
    QTest::addColumn<double>("startPosition");
    QTest::newRow("fresh download") << -1.0;
    // Writing the whole file at the resume offset would corrupt it.
    QTest::newRow("resume answered with the whole file") << double(Segment);
}

void tst_ResumableDownloaderClient::wholeFileWithoutContentRange()
{
    QFETCH(double, startPosition);
    const QByteArray expected = serveFile(u"whole.db"_s, 5000000);
    // The filler differs from the served pattern, so any of its 3145729 bytes left in the finished
    // file would show in the comparison.
    if (startPosition > 0)
        writeFile(m_storage->filePath(u"whole.db"_s), QByteArray(qint64(startPosition), 'x'));
    m_host->misbehave(Misbehaviour::IgnoreRange, DownloadHost::EveryRequest);

    auto client = makeClient();
    client->setStartPosition(startPosition);
    client->download(urlFor(u"whole.db"_s), u"whole.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    // One answer with status 200 carries all 5000000 bytes, so no further segment may be asked
    // for, whatever the start position was.
    QCOMPARE(statuses(), QList<int>{200});
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"whole.db"_s)), expected);
    // Without a Content-Range the size is reported as 0, meaning not known.
    for (const DownloadEvent &event : m_recorder.events) {
        if (event.type() == DownloadEvent::PROGRESS)
            QCOMPARE(event.progressMax, 0.0);
    }
}

void tst_ResumableDownloaderClient::shortResponseAsksForTheSegmentAgain_data()
{
    QTest::addColumn<int>("shortAnswers");
    QTest::addColumn<bool>("completes");
    QTest::newRow("one short answer") << 1 << true;
    QTest::newRow("four short answers") << 4 << true;
    // The same segment cut short again and again would otherwise loop forever.
    QTest::newRow("always short") << int(DownloadHost::EveryRequest) << false;
}

void tst_ResumableDownloaderClient::shortResponseAsksForTheSegmentAgain()
{
    QFETCH(int, shortAnswers);
    QFETCH(bool, completes);
    const QByteArray expected = serveFile(u"short.db"_s, 5000000);
    // Answers are queued in order: the first segment is served properly, and the misbehaviour then
    // meets the second one. Several tests below use the same pattern to get a known resume point.
    m_host->behaveFor(1);
    m_host->misbehave(Misbehaviour::ShortResponse, shortAnswers, 200000);

    auto client = makeClient();
    client->download(urlFor(u"short.db"_s), u"short.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    // Short answers have a limit of their own and must not use up the retries for failed requests.
    QVERIFY(!m_log->contains(LogLevel::Info, u"Retry attempt"_s));
    QList<QByteArray> ranges{rangeOf(0)};
    if (completes) {
        // One request for each short answer and one for the good answer that follows: with four
        // short answers the second segment is asked for five times.
        for (int i = 0; i < shortAnswers + 1; ++i)
            ranges.append(rangeOf(Segment));
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"short.db"_s)), expected);
    } else {
        // The short answer that reaches the limit ends the download, so the number of requests
        // equals the limit and no further one is sent.
        for (int i = 0; i < ResumableDownloaderClient::MaxShortResponses; ++i)
            ranges.append(rangeOf(Segment));
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        // The position is the start of the unfinished segment, 3145729, without the bytes that the
        // short answers delivered.
        QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(double(Segment)));
    }
    QCOMPARE(m_host->rangeHeaders(), ranges);
}

void tst_ResumableDownloaderClient::droppedConnectionResumesFromSegmentStart()
{
    const QByteArray expected = serveFile(u"drop.db"_s, 8000000);
    m_host->behaveFor(1);
    // The second answer breaks off after 1000000 bytes, in the middle of a segment.
    m_host->misbehave(Misbehaviour::DropConnection, 1, 1000000);

    auto client = makeClient();
    client->download(urlFor(u"drop.db"_s), u"drop.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    // The segment is repeated from its start at 3145729, not continued at 4145729 where the bytes
    // stopped. The 8000000 bytes need three segments, and the drop adds the fourth request.
    QCOMPARE(m_host->rangeHeaders(),
        (QList<QByteArray>{rangeOf(0), rangeOf(Segment), rangeOf(Segment), rangeOf(2 * Segment)}));
    // The network layer reports a connection closed mid-body as an error, or,
    // when it sees the close before it reads on, as a body that ended early:
    // either way the segment is asked again.
    const bool failed = m_log->contains(LogLevel::Info, u"IO error downloading response, status="_s)
        && countLines(*m_log, u"Retry attempt: 1"_s) == 1;
    const bool cutShort = m_log->contains(LogLevel::Info, u"Short response: 1000000 of "_s);
    // Exactly one of the two must hold: both would mean that one drop was counted twice, and
    // neither that it went unnoticed.
    QVERIFY2(failed != cutShort, qPrintable(m_log->lines().join(u'\n')));
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"drop.db"_s)), expected);
}

void tst_ResumableDownloaderClient::failedRequestsAreRetriedFiveTimesInAll_data()
{
    QTest::addColumn<Misbehaviour>("failure");
    QTest::addColumn<int>("failuresOnSecondSegment");
    QTest::addColumn<bool>("completes");

    // Two failures on the first segment, the rest on the second: the count is
    // kept over the whole download, not per segment.
    QTest::newRow("five answers 500") << Misbehaviour::ServerError << 3 << true;
    QTest::newRow("six answers 500") << Misbehaviour::ServerError << 4 << false;
}

void tst_ResumableDownloaderClient::failedRequestsAreRetriedFiveTimesInAll()
{
    QFETCH(Misbehaviour, failure);
    QFETCH(int, failuresOnSecondSegment);
    QFETCH(bool, completes);

    const QByteArray expected = serveFile(u"retry.db"_s, 10000000);
    // Queue order: two failures on the first segment, one good answer that completes it, then the
    // remaining failures on the second. Once the queue is used up, the host answers normally
    // again.
    m_host->misbehave(failure, 2, 70000);
    m_host->behaveFor(1);
    m_host->misbehave(failure, failuresOnSecondSegment, 70000);

    auto client = makeClient();
    client->download(urlFor(u"retry.db"_s), u"retry.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    const int failures = 2 + failuresOnSecondSegment;
    // With five failures the fifth retry succeeds. With six, the log still stops at attempt 5,
    // because the sixth failure ends the download instead of starting another retry.
    QCOMPARE(countLines(*m_log, u"Retry attempt: %1"_s.arg(qMin(failures, 5))), 1);
    QCOMPARE(countLines(*m_log, u"Retry attempt: 6"_s), 0);
    if (failure == Misbehaviour::ServerError)
        QVERIFY(m_log->contains(LogLevel::Error, u"Error downloading file, status=500"_s));

    if (completes) {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"retry.db"_s)), expected);
    } else {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(double(Segment)));
        // Two failures, the good first segment and four failures make seven requests; the rest of
        // the file is never asked for.
        QCOMPARE(m_host->servedRequests().size(), 2 + 1 + failuresOnSecondSegment);
        // Nothing more happens once the error is out.
        QTest::qWait(200);
        QCOMPARE(m_recorder.finals(), 1);
        QCOMPARE(m_host->servedRequests().size(), 2 + 1 + failuresOnSecondSegment);
    }
}

// Dropped connections are counted as failed requests or as bodies that ended
// early, as the network layer happens to report them (see above); a
// connection that keeps dropping ends the download within both limits.
void tst_ResumableDownloaderClient::connectionThatKeepsDroppingEndsAtTheSegmentStart()
{
    serveFile(u"drops.db"_s, 10000000);
    m_host->behaveFor(1);
    // The connection drops after 70000 bytes every time, so the second segment never completes,
    // although each try delivers some data.
    m_host->misbehave(Misbehaviour::DropConnection, DownloadHost::EveryRequest, 70000);

    auto client = makeClient();
    client->download(urlFor(u"drops.db"_s), u"drops.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
    QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(double(Segment)));
    const QList<QByteArray> ranges = m_host->rangeHeaders();
    QCOMPARE(ranges.first(), rangeOf(0));
    // Five ends at the least (all early bodies), ten at the most (five
    // retries, four early bodies and the one that ends it).
    const QList<QByteArray> again = ranges.mid(1);
    QVERIFY2(again.size() >= 5 && again.size() <= 10, qPrintable(QString::number(again.size())));
    // However a drop was reported, each new request begins at the segment start, so bytes from a
    // broken try never move the resume point.
    for (const QByteArray &range : again)
        QCOMPARE(range, rangeOf(Segment));
    QCOMPARE(countLines(*m_log, u"Retry attempt: 6"_s), 0);
    // Nothing more happens once the error is out.
    QTest::qWait(200);
    QCOMPARE(m_recorder.finals(), 1);
    QCOMPARE(m_host->rangeHeaders().size(), ranges.size());
}

void tst_ResumableDownloaderClient::errorPositionResumesTheSameFile()
{
    const QByteArray expected = serveFile(u"norvan_sync.db"_s, 7000000);
    m_host->behaveFor(1);
    // Six failures are one more than the five retries allow, so the first download ends with an
    // error just after the first segment.
    m_host->misbehave(Misbehaviour::ServerError, 6);

    auto client = makeClient();
    client->download(urlFor(u"norvan_sync.db"_s), u"norvan_sync.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);
    QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
    const std::optional<double> position = m_recorder.last().errorPosition;
    QCOMPARE(position, std::optional<double>(double(Segment)));
    // The partial file ends exactly at the reported position, which is what lets a second download
    // continue it without a gap or an overlap.
    QCOMPARE(QFileInfo(m_storage->filePath(u"norvan_sync.db"_s)).size(), Segment);

    // The same instance continues the partial file from the reported position.
    m_host->clearServedRequests();
    // Without this the wait below would be met at once by the error of the first download.
    m_recorder.events.clear();
    client->setStartPosition(*position);
    client->download(urlFor(u"norvan_sync.db"_s), u"norvan_sync.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);
    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    // The first segment is not fetched again. The second download also needs the retry count to
    // start anew; the queue is empty by now, so both requests succeed.
    QCOMPARE(m_host->rangeHeaders(), (QList<QByteArray>{rangeOf(Segment), rangeOf(2 * Segment)}));
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"norvan_sync.db"_s)), expected);
}

void tst_ResumableDownloaderClient::stallsRepeatTheSegmentUntilFiveWithoutBytes_data()
{
    QTest::addColumn<QList<qint64>>("stalls"); // bytes each stalled answer sends before going silent
    QTest::addColumn<bool>("completes");

    // Four stalls in a row without a byte are still tolerated; a fifth one ends the download, as
    // the last row shows.
    QTest::newRow("four silent stalls") << QList<qint64>{0, 0, 0, 0} << true;
    QTest::newRow("bytes between stalls restart the count")
        << QList<qint64>{0, 0, 0, 0, 100000, 0, 0, 0, 0} << true;
    // The first stall delivered bytes and does not count, so five silent ones must follow before
    // the download gives up: six stalls in all.
    QTest::newRow("bytes then five silent stalls") << QList<qint64>{100000, 0, 0, 0, 0, 0} << false;
    QTest::newRow("five silent stalls") << QList<qint64>{0, 0, 0, 0, 0} << false;
}

void tst_ResumableDownloaderClient::stallsRepeatTheSegmentUntilFiveWithoutBytes()
{
    QFETCH(QList<qint64>, stalls);
    QFETCH(bool, completes);

    const QByteArray expected = serveFile(u"stall.db"_s, 5000000);
    m_host->behaveFor(1);
    for (qint64 bytes : stalls)
        m_host->misbehave(Misbehaviour::Stall, 1, bytes);

    ResumableDownloaderClient::Intervals intervals;
    // Short enough that even the row with nine stalls ends well within Patience.
    intervals.stallTimeout = 250;
    auto client = makeClient(intervals);
    client->download(urlFor(u"stall.db"_s), u"stall.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    // Each stall is logged once, including the one that ends the download. Stalls are counted
    // apart from failed requests, so no retry line may appear.
    QCOMPARE(countLines(*m_log, u"Download stall timer engaged, re-download segment"_s), int(stalls.size()));
    QVERIFY(!m_log->contains(LogLevel::Info, u"Retry attempt"_s));
    if (completes) {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        // The good first segment, one request for each stall and the good answer at the end: nine
        // stalls make eleven requests.
        QCOMPARE(m_host->servedRequests().size(), 1 + stalls.size() + 1);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"stall.db"_s)), expected);
    } else {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(double(Segment)));
        // The last stall ends the download, so no request follows it: five stalls make six
        // requests.
        QCOMPARE(m_host->servedRequests().size(), 1 + stalls.size());
    }
}

void tst_ResumableDownloaderClient::idleTimeOutCountsAsFailedRequest()
{
    const QByteArray expected = serveFile(u"idle.db"_s, 4000000);
    m_host->misbehave(Misbehaviour::Stall, 1, 0);

    ResumableDownloaderClient::Intervals intervals;
    // Longer than both the idle time-out and Patience, so only the idle time-out can get this
    // download moving again.
    intervals.stallTimeout = 60000;
    intervals.idleTimeout = 400;
    auto client = makeClient(intervals);
    client->download(urlFor(u"idle.db"_s), u"idle.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    QVERIFY(m_log->contains(LogLevel::Info, u"IO error downloading response, status="_s));
    QCOMPARE(countLines(*m_log, u"Retry attempt: 1"_s), 1);
    // The silent answer hit the first segment, which is asked for a second time before the
    // download moves on to the next.
    QCOMPARE(m_host->rangeHeaders(), (QList<QByteArray>{rangeOf(0), rangeOf(0), rangeOf(Segment)}));
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"idle.db"_s)), expected);
}

void tst_ResumableDownloaderClient::startPositionOpensTheExistingFile_data()
{
    QTest::addColumn<double>("startPosition");
    QTest::addColumn<qint64>("rightBytes"); // how much of the file is already there
    QTest::addColumn<QByteArray>("existingTail"); // stale bytes after them
    QTest::addColumn<QByteArray>("firstRange");

    // The plain case: the file ends exactly where the download resumes, and the first request
    // starts at that byte.
    QTest::newRow("resume at the second segment")
        << double(Segment) << Segment << QByteArray() << rangeOf(Segment);
    // A longer stale file must not keep its tail past the new end.
    QTest::newRow("resume over a longer stale file")
        << double(Segment) << Segment << QByteArray(5000000, 'z') << rangeOf(Segment);
    // Seeking past the end would leave a hole of zeros in the file.
    QTest::newRow("resume past the end of a shorter file")
        << double(Segment) << qint64(1000000) << QByteArray() << rangeOf(1000000);
    // A negative position means no resume, so even correct bytes at the front of the file are
    // fetched again from 0.
    QTest::newRow("fresh download truncates") << -1.0 << Segment << QByteArray(5000000, 'z') << rangeOf(0);
    // NaN compares false with every number, so a range check alone can let it through; it has to
    // act as if no position were set.
    QTest::newRow("position not a number is fresh")
        << std::numeric_limits<double>::quiet_NaN() << Segment << QByteArray(100, 'z') << rangeOf(0);
}

void tst_ResumableDownloaderClient::startPositionOpensTheExistingFile()
{
    QFETCH(double, startPosition);
    QFETCH(qint64, rightBytes);
    QFETCH(QByteArray, existingTail);
    QFETCH(QByteArray, firstRange);

    const QByteArray expected = serveFile(u"resume.db"_s, 6500000);
    // In the rows with the long tail the file starts out at 8145729 bytes against 6500000 served,
    // so 1645729 stale bytes would be left if the end were not cut.
    writeFile(m_storage->filePath(u"resume.db"_s), expected.left(rightBytes) + existingTail);

    auto client = makeClient();
    client->setStartPosition(startPosition);
    client->download(urlFor(u"resume.db"_s), u"resume.db"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
    // For the shorter file the request starts at 1000000, the real end of the file, rather than at
    // the 3145729 that was set.
    QCOMPARE(m_host->rangeHeaders().value(0), firstRange);
    QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"resume.db"_s)), expected);
    // Progress counts from the resume offset, not from zero.
    const qint64 from = firstRange.mid(6, firstRange.indexOf('-') - 6).toLongLong();
    QVERIFY(m_recorder.count(DownloadEvent::PROGRESS) > 0);
    QVERIFY(m_recorder.events.first().progressLevel > double(from));
}

void tst_ResumableDownloaderClient::networkChangeChecksTheService_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("service still reachable") << true;
    QTest::newRow("service gone") << false;
}

void tst_ResumableDownloaderClient::networkChangeChecksTheService()
{
    QFETCH(bool, reachable);
    const QByteArray expected = serveFile(u"net.db"_s, 5000000);
    m_host->behaveFor(1);
    m_host->misbehave(Misbehaviour::Stall, 1, 0);

    ResumableDownloaderClient::Intervals intervals;
    // Leaves time to report the network change while the second answer is still silent, before the
    // stall timer would repeat the segment by itself.
    intervals.stallTimeout = 1500;
    auto client = makeClient(intervals);
    client->download(urlFor(u"net.db"_s), u"net.db"_s);
    // Waits until the stalled request has reached the host, so the change arrives in the middle of
    // a segment and the request counts below are fixed.
    QTRY_COMPARE_WITH_TIMEOUT(m_host->servedRequests().size(), 2, Patience);

    // Queued before the change is reported, so that the check it sets off already meets the
    // failing service.
    if (!reachable)
        m_host->misbehave(Misbehaviour::ServerError, DownloadHost::EveryRequest);
    client->handleNetworkChange();
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    QVERIFY(m_log->contains(LogLevel::Info, u"Network status change detected"_s));
    if (reachable) {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"net.db"_s)), expected);
    } else {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        // The first segment is complete and the stalled one delivered nothing, so the position
        // stays at the start of the second.
        QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(double(Segment)));
        // The monitor's poll was the only request after the change.
        QCOMPARE(statuses(), (QList<int>{206, 206, 500}));
    }
}

void tst_ResumableDownloaderClient::httpsTrustsOnlyTheConfiguredCa()
{
    if (test::LoopbackCertificate::openssl().isEmpty())
        QSKIP("openssl is not installed");
    test::LoopbackCertificate pair;
    QString made;
    QVERIFY2(pair.make(m_storage->path(), &made), qPrintable(made));
    const QString &cert = pair.certificateFile;
    const QString &key = pair.keyFile;
    QFile certFile(cert);
    QFile keyFile(key);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));

    QHttpServer tlsServer;
    tlsServer.sslSetup(QSslCertificate(&certFile), QSslKey(&keyFile, QSsl::Rsa));
    // A second host over the same served folder, with its own list of requests, so TLS traffic is
    // told apart from that of the shared plain server.
    DownloadHost tlsHost(m_files.path());
    tlsHost.registerRoutes(tlsServer);
    const quint16 port = tlsServer.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    const QUrl url(u"https://127.0.0.1:%1/files/tls.db"_s.arg(port));
    const QByteArray expected = serveFile(u"tls.db"_s, 4000000);

    // Each case on its own manager, so no connection outlives its trust decision.
    {
        QNetworkAccessManager network;
        ResumableDownloaderClient client(&network);
        m_recorder.attach(&client, this);
        client.download(url, u"tls.db"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        // Position 0 rather than none: nothing arrived, but the local file can still be written,
        // so a later attempt may start from the beginning.
        QCOMPARE(m_recorder.last().errorPosition, std::optional<double>(0));
        // The connection has to fail during the TLS handshake; a request seen by the host would
        // mean that the client had accepted the certificate.
        QVERIFY(tlsHost.servedRequests().isEmpty());
    }
    m_recorder.events.clear();
    // Set only after the first case, which needs the certificate to be unknown. The server and its
    // certificate stay the same, so the setting alone accounts for the different outcome.
    AppSettings::setValue(QString(NetworkAccess::SETTING_CA_FILE), cert);
    {
        QNetworkAccessManager network;
        ResumableDownloaderClient client(&network);
        m_recorder.attach(&client, this);
        client.download(url, u"tls.db"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(u"tls.db"_s)), expected);
    }
}

void tst_ResumableDownloaderClient::targetFileStaysInsideStorage_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("completes");
    // The storage directory is fresh and has no such folder, so the client must create it before
    // it can write the file.
    QTest::newRow("sub-folder") << u"fonts/arunicode.ttf"_s << true;
    QTest::newRow("parent folder") << u"../outside.db"_s << false;
    QTest::newRow("absolute path") << u"/tmp/outside.db"_s << false;
    // The name is inside storage but belongs to a directory, so the file cannot be opened for
    // writing.
    QTest::newRow("folder in the way") << u"taken"_s << false;
}

void tst_ResumableDownloaderClient::targetFileStaysInsideStorage()
{
    QFETCH(QString, fileName);
    QFETCH(bool, completes);
    // The served file is the same in every row; only the local name passed to download() varies,
    // so an error comes from the target and not from the server.
    const QByteArray expected = serveFile(u"font.ttf"_s, 100000);
    QVERIFY(QDir(m_storage->path()).mkpath(u"taken"_s));

    auto client = makeClient();
    client->download(urlFor(u"font.ttf"_s), fileName);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.finals(), 1, Patience);

    if (completes) {
        QCOMPARE(m_recorder.last().type(), DownloadEvent::COMPLETE);
        QCOMPARE(test::TestStorage::fileBytes(m_storage->filePath(fileName)), expected);
    } else {
        // Nothing written: there is no position to resume from.
        QCOMPARE(m_recorder.last().type(), DownloadEvent::ERROR);
        // The outcome matches that of a failed write: an error without a position, which tells the
        // caller not to resume.
        QVERIFY(!m_recorder.last().errorPosition.has_value());
        QVERIFY(m_log->contains(LogLevel::Error, u"Error writing downloaded response trace="_s));
        QVERIFY(!QFileInfo::exists(QDir(m_storage->path()).absoluteFilePath(u"../outside.db"_s)));
    }
}

// The downloader needs an event loop but no windows, so the test runs on a core application and
// requires no display.
QTEST_GUILESS_MAIN(tst_ResumableDownloaderClient)
#include "tst_ResumableDownloaderClient.moc"
