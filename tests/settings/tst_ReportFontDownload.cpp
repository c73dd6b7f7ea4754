#include "devserver/DevServer.h"
#include "devserver/DownloadHost.h"
#include "platform/core/WholeFile.h"
#include "platform/events/EventTarget.h"
#include "settings/ReportFontDownload.h"
#include "support/TestStorage.h"
#include "sync/DownloadEvent.h"
#include "sync/ResumableDownloaderClient.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = DownloadHost::Misbehaviour;

namespace {

struct Seen {
    QStringList types;
    DownloadEvent lastProgress{QString(DownloadEvent::PROGRESS)};
    [[nodiscard]] bool ended() const
    {
        return types.contains(DownloadEvent::COMPLETE) || types.contains(DownloadEvent::ERROR);
    }
};

void follow(ReportFontDownload &download, QObject *context, Seen &seen)
{
    for (const QLatin1StringView type :
        {DownloadEvent::PROGRESS, DownloadEvent::COMPLETE, DownloadEvent::ERROR})
        EventTarget::listen<DownloadEvent>(&download, type, context, [&seen](DownloadEvent &event) {
            seen.types.append(event.type());
            if (event.type() == DownloadEvent::PROGRESS)
                seen.lastProgress = event;
        });
}

} // namespace

class tst_ReportFontDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(QString(DevServer::DEFAULT_REPORT_FONT))); }

    void init()
    {
        m_storage = std::make_unique<test::TestStorage>();
        m_server = std::make_unique<DevServer>(DevServer::Options{});
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        m_font = WholeFile::read(QString(DevServer::DEFAULT_REPORT_FONT)).value_or(QByteArray());
        QVERIFY(m_font.size() > 3 * 1024 * 1024 / 8);
        ResumableDownloaderClient::Intervals quick;
        quick.stallTimeout = 2000;
        m_download = std::make_unique<ReportFontDownload>(
            m_server->baseUrl(), new ResumableDownloaderClient(&m_network, quick));
    }

    void cleanup()
    {
        m_download.reset();
        m_server.reset();
        m_storage.reset();
    }

    void servedAtTheFontPath()
    {
        QCOMPARE(m_server->reportFontUrl().path(), QString(ReportFontDownload::SOURCE_PATH));
        QVERIFY(!m_download->isInstalled());
        Seen seen;
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(m_download->isDownloading());
        QVERIFY(!m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        QVERIFY(m_download->isInstalled());
        QVERIFY(!m_download->isDownloading());
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), m_font);
        QVERIFY(!QFile::exists(m_storage->filePath(QString(ReportFontDownload::PARTIAL_FILE))));
        // Progress counts bytes written out of the size the host reports.
        QCOMPARE(qint64(seen.lastProgress.progressMax), m_font.size());
        QVERIFY(seen.lastProgress.progressLevel > 0);
    }

    // A connection dropped in mid-file is resumed from where it broke, and
    // the font is whole at the end.
    void droppedConnectionIsResumed()
    {
        m_server->downloadHost()->misbehave(Misbehaviour::DropConnection, 1, 100000);
        Seen seen;
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), m_font);
        QVERIFY(m_server->downloadHost()->servedRequests().size() >= 2);
    }

    // A download that fails leaves no file under the font's name, and a new
    // start fetches the whole file from its start.
    void failedDownloadNeverCountsAndCanBeRetried()
    {
        m_server->downloadHost()->misbehave(Misbehaviour::DropConnection, 1, 100000);
        m_server->downloadHost()->misbehave(Misbehaviour::ServerError, DownloadHost::EveryRequest);
        Seen seen;
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 60000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::ERROR));
        QVERIFY(!m_download->isInstalled());
        QVERIFY(!QFile::exists(ReportFontDownload::targetPath()));

        m_server->downloadHost()->behave();
        m_server->downloadHost()->clearServedRequests();
        seen = {};
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        QCOMPARE(m_server->downloadHost()->servedRequests().first().range.left(8), "bytes=0-"_ba);
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), m_font);
    }

    // A font already installed stays whole under its name until the new one
    // takes its place in one step.
    void installedFontIsReplacedInOneStep()
    {
        QVERIFY(WholeFile::write(ReportFontDownload::targetPath(), "the earlier font"));
        Seen seen;
        follow(*m_download, this, seen);
        int stillInstalled = 0;
        EventTarget::listen<DownloadEvent>(
            m_download.get(), QString(DownloadEvent::PROGRESS), this, [&stillInstalled](DownloadEvent &) {
                if (WholeFile::read(ReportFontDownload::targetPath()) == QByteArray("the earlier font"))
                    ++stillInstalled;
            });
        QVERIFY(m_download->start());
        QVERIFY(m_download->isInstalled());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        QCOMPARE(stillInstalled, seen.types.count(QString(DownloadEvent::PROGRESS)));
        QVERIFY(stillInstalled > 0);
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), m_font);
    }

    // The one who asked may go away: the download and its rename go on.
    void outlivesItsFollower()
    {
        Seen seen;
        auto *window = new QObject;
        follow(*m_download, window, seen);
        QVERIFY(m_download->start());
        delete window;
        QVERIFY(QTest::qWaitFor([this] { return m_download->isInstalled(); }, 30000));
        QVERIFY(!m_download->isDownloading());
        QVERIFY(seen.types.isEmpty() || !seen.types.contains(DownloadEvent::COMPLETE));
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), m_font);
    }

    void missingFontIsAnError()
    {
        m_download.reset();
        m_server.reset();
        DevServer::Options options;
        options.reportFontFile = m_storage->filePath(u"no-such-font.ttf"_s);
        m_server = std::make_unique<DevServer>(options);
        QVERIFY(m_server->start());
        ResumableDownloaderClient::Intervals quick;
        m_download = std::make_unique<ReportFontDownload>(
            m_server->baseUrl(), new ResumableDownloaderClient(&m_network, quick));
        Seen seen;
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::ERROR));
        QVERIFY(!m_download->isInstalled());
    }

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    QNetworkAccessManager m_network;
    QByteArray m_font;
    std::unique_ptr<ReportFontDownload> m_download;
};

QTEST_GUILESS_MAIN(tst_ReportFontDownload)
#include "tst_ReportFontDownload.moc"
