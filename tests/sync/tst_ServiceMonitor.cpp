/*
 * Runs ServiceMonitor against an HTTP server inside the test process and checks which answers
 * count as available and when statusChanged fires. A temporary directory holds the one file
 * served, and the host answering from it can be told to misbehave. initTestCase has to come first,
 * because requestFor builds its URLs from the port found there, and init returns the host to
 * normal answers before each test or data row.
 */
#include "devserver/DownloadHost.h"
#include "sync/ServiceMonitor.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = qtx::DownloadHost::Misbehaviour;

class tst_ServiceMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstAnswerDecides_data();
    void firstAnswerDecides();
    void reportsOnlyChanges();

private:
    [[nodiscard]] QNetworkRequest requestFor(const QString &fileName) const;

    // Declared first and so destroyed last: the directory outlives the server and the host that
    // was given its path.
    QTemporaryDir m_files;
    QHttpServer m_server;
    std::unique_ptr<DownloadHost> m_host;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};

QNetworkRequest tst_ServiceMonitor::requestFor(const QString &fileName) const
{
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1/files/%2"_s.arg(m_port).arg(fileName)));
    // Both ends of a range are inclusive, so this asks for 3145729 bytes, fewer than the 4194304
    // in big.db. A host that honours it has a part to send and can answer 206.
    request.setRawHeader("range", "bytes=0-3145728");
    return request;
}

void tst_ServiceMonitor::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile file(m_files.filePath(u"big.db"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(4 * 1024 * 1024));
    m_host = std::make_unique<DownloadHost>(m_files.path());
    m_host->registerRoutes(m_server);
    // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void tst_ServiceMonitor::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_host->behave();
    m_host->clearServedRequests();
}

void tst_ServiceMonitor::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_ServiceMonitor::firstAnswerDecides_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<std::optional<Misbehaviour>>("misbehaviour");
    QTest::addColumn<bool>("available");
    QTest::newRow("206") << u"big.db"_s << std::optional<Misbehaviour>() << true;
    // The whole file instead of the range still counts, because the test accepts both 200 and 206.
    QTest::newRow("200") << u"big.db"_s << std::optional(Misbehaviour::IgnoreRange) << true;
    QTest::newRow("500") << u"big.db"_s << std::optional(Misbehaviour::ServerError) << false;
    QTest::newRow("404") << u"missing.db"_s << std::optional<Misbehaviour>() << false;
}

void tst_ServiceMonitor::firstAnswerDecides()
{
    QFETCH(QString, fileName);
    QFETCH(std::optional<Misbehaviour>, misbehaviour);
    QFETCH(bool, available);
    if (misbehaviour)
        m_host->misbehave(*misbehaviour, DownloadHost::EveryRequest);

    ServiceMonitor monitor(&m_network, requestFor(fileName));
    monitor.setAcceptableStatuses({200, 206});
    QSignalSpy spy(&monitor, &ServiceMonitor::statusChanged);
    monitor.start();
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), available);
    // The optional also tells "no answer yet" from false, so the rows expecting false cannot pass
    // on a monitor that has heard nothing.
    QCOMPARE(monitor.isAvailable(), std::optional<bool>(available));
    monitor.stop();
    QVERIFY(!monitor.isRunning());
}

void tst_ServiceMonitor::reportsOnlyChanges()
{
    ServiceMonitor monitor(&m_network, requestFor(u"big.db"_s));
    monitor.setAcceptableStatuses({206});
    monitor.setPollInterval(20);
    QSignalSpy spy(&monitor, &ServiceMonitor::statusChanged);
    monitor.start();
    QTRY_COMPARE(spy.size(), 1);
    QTRY_VERIFY(m_host->servedRequests().size() >= 4); // several answers, one report
    QCOMPARE(spy.size(), 1);

    // Each flip adds one signal, however many polls lie between: 1 for the first answer, 2 once
    // the answers turn to errors, 3 when 206 returns.
    m_host->misbehave(Misbehaviour::ServerError, DownloadHost::EveryRequest);
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.last().first().toBool(), false);
    m_host->behave();
    QTRY_COMPARE(spy.size(), 3);
    QCOMPARE(spy.last().first().toBool(), true);
    monitor.stop();

    // A service that cannot be reached at all is unavailable.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    // Listening and closing again yields a port number that this test no longer serves, so the
    // request ends without any HTTP status.
    closed.close();
    ServiceMonitor unreachable(
        &m_network, QNetworkRequest(QUrl(u"http://127.0.0.1:%1/files/big.db"_s.arg(closedPort))));
    QSignalSpy unreachableSpy(&unreachable, &ServiceMonitor::statusChanged);
    unreachable.start();
    QTRY_COMPARE(unreachableSpy.size(), 1);
    QCOMPARE(unreachableSpy.first().first().toBool(), false);
}

QTEST_GUILESS_MAIN(tst_ServiceMonitor)
#include "tst_ServiceMonitor.moc"
