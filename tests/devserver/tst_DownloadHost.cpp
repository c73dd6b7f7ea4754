/*
 * Runs a DownloadHost behind a real QHttpServer on the loopback interface and checks how it
 * answers byte ranges and paths that try to leave its folder. initTestCase() prepares the files
 * and starts the server once; the data-driven tests then send hand-written requests through get(),
 * which hands the raw reply to parse(). Client and server share one thread, so a reply can arrive
 * only while the event loop runs.
 */
#include "devserver/DownloadHost.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

struct RawResponse {
    // Stays 0 until the whole header block has arrived, so a missing reply matches no expected
    // status.
    int status = 0;
    QByteArray contentRange;
    QByteArray body;
    bool complete = false;
};

// Parses what has arrived so far; complete once the declared body is in.
RawResponse parse(const QByteArray &bytes)
{
    RawResponse response;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return response;
    // Splitting at the line feed can leave a carriage return at a line's end, which trimmed()
    // removes below. In "HTTP/1.1 206 Partial Content" the second word gives the status 206.
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    response.status = lines.first().split(' ').value(1).toInt();
    // Without a Content-Length header this stays 0, and the reply counts as complete once its
    // headers are in.
    qint64 length = 0;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "content-range")
            response.contentRange = value;
    }
    response.body = bytes.mid(end + 4);
    response.complete = response.body.size() >= length;
    return response;
}

} // namespace

class tst_DownloadHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void honoursRange_data();
    void honoursRange();
    void namesStayInsideTheFolder_data();
    void namesStayInsideTheFolder();

private:
    RawResponse get(const QByteArray &path, const QByteArray &range = {});

    // Members are destroyed in reverse order: the host goes before the server, and the folder is
    // removed last.
    QTemporaryDir m_root;
    QHttpServer m_server;
    std::unique_ptr<DownloadHost> m_host;
    quint16 m_port = 0;
    QByteArray m_content;
};

RawResponse tst_DownloadHost::get(const QByteArray &path, const QByteArray &range)
{
    // A raw socket, so the path reaches the server exactly as written.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!range.isEmpty())
        request += "Range: " + range + "\r\n";
    // The socket buffers this until the connection is up, so no separate wait is needed. The empty
    // line ends the request.
    socket.write(request + "\r\n");
    QByteArray received;
    (void)QTest::qWaitFor(
        [&] {
            // Polled while events are processed, which also lets the server answer. After 10
            // seconds the partial reply is returned, and the caller's comparisons fail.
            received += socket.readAll();
            return parse(received).complete;
        },
        10000);
    return parse(received);
}

void tst_DownloadHost::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(u"served"_s));
    m_content.resize(1000);
    // The letters repeat every 26 bytes, so a slice that starts a few bytes off does not match:
    // offset 10 holds 'k', offset 990 holds 'c' (990 % 26 = 2).
    for (int i = 0; i < m_content.size(); ++i)
        m_content[i] = char('a' + i % 26);
    QFile file(m_root.filePath(u"served/file.db"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_content);
    // Lies one level above the served folder, so a path that climbed out would find a real file.
    // Both files are flushed when they go out of scope, before the first test.
    QFile secret(m_root.filePath(u"secret.txt"_s));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("not for the network");

    m_host = std::make_unique<DownloadHost>(m_root.filePath(u"served"_s));
    m_host->registerRoutes(m_server);
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void tst_DownloadHost::init()
{
    // A pattern lasts for one test function only, so it has to be set before each.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_DownloadHost::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_DownloadHost::honoursRange_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("length");

    QTest::newRow("bounded") << "bytes=10-19"_ba << 206 << "bytes 10-19/1000"_ba << 10 << 10;
    QTest::newRow("open-ended") << "bytes=990-"_ba << 206 << "bytes 990-999/1000"_ba << 990 << 10;
    // A suffix counts from the end: 1000 - 5 = 995 is the first byte sent.
    QTest::newRow("suffix") << "bytes=-5"_ba << 206 << "bytes 995-999/1000"_ba << 995 << 5;
    // The end is clamped to the last byte, 999, which leaves 999 - 900 + 1 = 100 bytes.
    QTest::newRow("last byte past the end")
        << "bytes=900-5000"_ba << 206 << "bytes 900-999/1000"_ba << 900 << 100;
    // Valid offsets are 0 to 999, so the answer names only the total size and has an empty body.
    QTest::newRow("first byte past the end") << "bytes=1000-1005"_ba << 416 << "bytes */1000"_ba << 0 << 0;
    QTest::newRow("no range") << QByteArray() << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("several ranges") << "bytes=0-1,5-6"_ba << 200 << QByteArray() << 0 << 1000;
    QTest::newRow("other unit") << "items=0-1"_ba << 200 << QByteArray() << 0 << 1000;
}

void tst_DownloadHost::honoursRange()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(int, first);
    QFETCH(int, length);

    const RawResponse response = get("/files/file.db", range);
    QCOMPARE(response.status, status);
    QCOMPARE(response.contentRange, contentRange);
    QCOMPARE(response.body, m_content.mid(first, length));
}

void tst_DownloadHost::namesStayInsideTheFolder_data()
{
    QTest::addColumn<QByteArray>("path");
    // %2F, %2E and %5C stand for slash, dot and backslash, so these forms turn into a parent path
    // only after decoding.
    QTest::newRow("encoded parent") << "/files/..%2Fsecret.txt"_ba;
    QTest::newRow("encoded parent, dots encoded") << "/files/%2E%2E%2Fsecret.txt"_ba;
    QTest::newRow("parent segment") << "/files/../secret.txt"_ba;
    QTest::newRow("backslash") << "/files/..%5Csecret.txt"_ba;
    QTest::newRow("missing file") << "/files/nothing.db"_ba;
}

void tst_DownloadHost::namesStayInsideTheFolder()
{
    QFETCH(QByteArray, path);
    const RawResponse response = get(path);
    QCOMPARE(response.status, 404);
    QVERIFY(!response.body.contains("not for the network"));
}

QTEST_GUILESS_MAIN(tst_DownloadHost)
#include "tst_DownloadHost.moc"
