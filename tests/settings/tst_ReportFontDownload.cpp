/*
 * Downloads the report font from a local server and checks that a file appears under the font's
 * name only if it is a whole font. The download writes to a partial file, resumes after a broken
 * connection, checks the bytes and then moves them into place, telling its listeners through
 * progress, complete and error events. Tests make the server misbehave or serve another file, call
 * follow() before start(), and wait until Seen holds an ending event. The last tests feed
 * isWholeFont() with hand-built font bytes.
 */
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

// Records the events of a download in order of arrival, with a copy of the latest progress event.
struct Seen {
    QStringList types;
    DownloadEvent lastProgress{QString(DownloadEvent::PROGRESS)};
    [[nodiscard]] bool ended() const
    {
        return types.contains(DownloadEvent::COMPLETE) || types.contains(DownloadEvent::ERROR);
    }
};

// Listeners are tied to the context object and end with it. They hold seen by reference, so it has
// to live as long as events may still arrive.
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

// Writes the lowest size bytes of value, highest first, as font files store their numbers. For
// 0x0010 in two bytes the shifts are 8 and 0, which gives 00 10.
void appendBigEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xFF);
}

} // namespace

class tst_ReportFontDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tests are useless without this font, and a failure here stops the run before any of them
    // starts.
    void initTestCase() { QVERIFY(QFile::exists(QString(DevServer::DEFAULT_REPORT_FONT))); }

    void init()
    {
        m_storage = std::make_unique<test::TestStorage>();
        m_server = std::make_unique<DevServer>(DevServer::Options{});
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        m_font = WholeFile::read(QString(DevServer::DEFAULT_REPORT_FONT)).value_or(QByteArray());
        // The font must exceed 393,216 bytes, so that breaks after 100,000 and 200,000 bytes fall
        // well inside it.
        QVERIFY(m_font.size() > 3 * 1024 * 1024 / 8);
        ResumableDownloaderClient::Intervals quick;
        quick.stallTimeout = 2000;
        m_download = std::make_unique<ReportFontDownload>(
            m_server->baseUrl(), new ResumableDownloaderClient(&m_network, quick));
    }

    // The download goes first, while the server and the storage folder it works with still exist.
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
        // A second start is turned down while the first is running, so two downloads cannot write
        // the same partial file.
        QVERIFY(!m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        QVERIFY(m_download->isInstalled());
        QVERIFY(!m_download->isDownloading());
        // The substitute text makes an unreadable file differ from the font and shows up plainly
        // in the failure message.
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
        // At least two requests prove that the connection really broke and that the file did not
        // arrive in one go.
        QVERIFY(m_server->downloadHost()->servedRequests().size() >= 2);
    }

    // A download that fails leaves no file under the font's name nor a part
    // of it, and a new start fetches the whole file from its start.
    void failedDownloadNeverCountsAndCanBeRetried()
    {
        m_server->downloadHost()->misbehave(Misbehaviour::DropConnection, 1, 100000);
        // The first answer breaks off so that some bytes are on disk, and later requests get a
        // server error, so resuming cannot succeed. The longer wait below leaves time for the
        // retries.
        m_server->downloadHost()->misbehave(Misbehaviour::ServerError, DownloadHost::EveryRequest);
        Seen seen;
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 60000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::ERROR));
        QVERIFY(!m_download->isInstalled());
        QVERIFY(!QFile::exists(ReportFontDownload::targetPath()));
        // What arrived before the failure is gone: it could never be resumed.
        QVERIFY(!QFile::exists(m_storage->filePath(QString(ReportFontDownload::PARTIAL_FILE))));

        m_server->downloadHost()->behave();
        // Forgets the failed attempts, so that first() below is the request of the new start.
        m_server->downloadHost()->clearServedRequests();
        // The listeners still refer to this object, so it is emptied in place. Calling follow()
        // again would record each event twice.
        seen = {};
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::COMPLETE));
        // The eight characters compared are exactly "bytes=0-", so the new start asks from the
        // first byte and not from where the old one broke.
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
        // Counts the progress events at which the old content is still whole. If the count equals
        // that of all progress events, the new bytes never showed under the font's name during the
        // download.
        EventTarget::listen<DownloadEvent>(
            m_download.get(), QString(DownloadEvent::PROGRESS), this, [&stillInstalled](DownloadEvent &) {
                if (WholeFile::read(ReportFontDownload::targetPath()) == QByteArray("the earlier font"))
                    ++stillInstalled;
            });
        QVERIFY(m_download->start());
        // True already while downloading, because an installed font keeps counting until it is
        // replaced.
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
        // Stands in for a screen that is closed during the download. Its deletion ends the
        // listening, so completion is seen from the installed file instead of an event.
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
        serve(m_storage->filePath(u"no-such-font.ttf"_s));
        Seen seen;
        follow(*m_download, this, seen);
        // Starting succeeds even though the file does not exist; the failure arrives later as an
        // event.
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::ERROR));
        QVERIFY(!m_download->isInstalled());
    }

    // What a host may answer with a plain 200 that is no whole font: it is
    // not installed, the earlier font stays, and nothing of it is left.
    void onlyAWholeFontReplacesTheFont_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("an HTML page") << u"html"_s;
        QTest::newRow("a cut body without a length") << u"cut"_s;
        QTest::newRow("a 1,000-byte font") << u"short"_s;
    }
    void onlyAWholeFontReplacesTheFont()
    {
        QFETCH(QString, answer);
        if (answer == u"html"_s) {
            const QString page = m_storage->filePath(u"page.html"_s);
            QVERIFY(WholeFile::write(page,
                "<!DOCTYPE html><html><head><title>Sign in</title></head><body>" + QByteArray(5000, ' ')
                    + "</body></html>"));
            serve(page);
        } else if (answer == u"short"_s) {
            const QString cut = m_storage->filePath(u"cut.ttf"_s);
            QVERIFY(WholeFile::write(cut, m_font.left(1000)));
            serve(cut);
        } else {
            // The body ends after 200,000 bytes with no length announced, so a comparison of sizes
            // cannot notice it and the font's own table directory has to.
            m_server->downloadHost()->misbehave(Misbehaviour::CutUnannounced, 1, 200000);
        }
        // The earlier file starts with the same 5000 bytes as the served font, so a check of its
        // beginning alone could not tell which of the two is in place.
        QVERIFY(WholeFile::write(ReportFontDownload::targetPath(), m_font.left(5000) + "the earlier font"));
        const QByteArray earlier = *WholeFile::read(ReportFontDownload::targetPath());
        Seen seen;
        // Has to come after serve(), which replaces m_download and with it any listeners.
        follow(*m_download, this, seen);
        QVERIFY(m_download->start());
        QVERIFY(QTest::qWaitFor([&seen] { return seen.ended(); }, 30000));
        QCOMPARE(seen.types.last(), QString(DownloadEvent::ERROR));
        QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), earlier);
        QVERIFY(!QFile::exists(m_storage->filePath(QString(ReportFontDownload::PARTIAL_FILE))));
        QVERIFY(!m_download->isDownloading());
    }

    // An announced length of 0 means that none is known, which leaves the table directory as the
    // judge. A known length must fit, yet is not enough: the first 1,000 bytes announced as 1,000
    // are still refused.
    void wholeFont_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<bool>("whole");
        const QByteArray font
            = WholeFile::read(QString(DevServer::DEFAULT_REPORT_FONT)).value_or(QByteArray());
        QTest::newRow("the served font") << font << qint64(font.size()) << true;
        QTest::newRow("no length announced") << font << qint64(0) << true;
        QTest::newRow("longer than announced") << font << qint64(font.size() - 1) << false;
        QTest::newRow("its first 1,000 bytes") << font.left(1000) << qint64(1000) << false;
        QTest::newRow("cut before its last table ends") << font.chopped(1) << qint64(0) << false;
        QTest::newRow("empty") << QByteArray() << qint64(0) << false;
        QTest::newRow("a page") << QByteArray("<html><body>Not found</body></html>") << qint64(0) << false;
        // Small fonts of each form, each table of four bytes at the offset given.
        const auto sfnt = [](const QByteArray &version, quint32 tableOffset = 28, quint16 tables = 1) {
            QByteArray bytes = version;
            appendBigEndian(bytes, tables, 2);
            appendBigEndian(bytes, 0x0010, 2);
            appendBigEndian(bytes, 0, 4);
            for (int i = 0; i < tables; ++i) {
                // A record holds tag, checksum, offset and length. The checksum is 0 and the font
                // still has to pass, so the check is about where tables lie, not what they
                // contain.
                bytes += "head";
                appendBigEndian(bytes, 0, 4);
                appendBigEndian(bytes, tableOffset, 4);
                appendBigEndian(bytes, 4, 4);
            }
            return bytes + "data";
        };
        QTest::newRow("TrueType") << sfnt(QByteArray::fromHex("00010000")) << qint64(0) << true;
        QTest::newRow("OpenType") << sfnt("OTTO") << qint64(0) << true;
        QTest::newRow("Apple TrueType") << sfnt("true") << qint64(0) << true;
        QTest::newRow("another form") << sfnt("wOFF") << qint64(0) << false;
        // 29 + 4 = 33 is one byte more than the 32 the file has.
        QTest::newRow("a table past the end") << sfnt("OTTO", 29) << qint64(0) << false;
        // In 32 bits 0xFFFFFFFE + 4 wraps round to 2, which would look like a place inside the
        // file; the sum has to be made in a wider type.
        QTest::newRow("an offset that wraps") << sfnt("OTTO", 0xFFFFFFFE) << qint64(0) << false;
        QTest::newRow("no table") << sfnt("OTTO", 28, 0) << qint64(0) << false;
        // Offsets inside a collection count from the start of the whole file, so the table moves
        // from 28 to 44 behind the 16-byte collection header.
        const QByteArray inner = sfnt(QByteArray::fromHex("00010000"), 28 + 16);
        // Tag, version, a count of one font and that font's offset, four bytes each. The offset
        // 0x10 = 16 points just behind this header.
        const QByteArray collection = "ttcf"
            + QByteArray::fromHex("00010000"
                                  "00000001"
                                  "00000010");
        QTest::newRow("a collection") << collection + inner << qint64(0) << true;
        QTest::newRow("a collection of no font")
            << QByteArray("ttcf" + QByteArray::fromHex("0001000000000000")) << qint64(0) << false;
        // The offset 0x1000 = 4096 lies far beyond these 16 bytes and must be refused before
        // anything is read there.
        QTest::newRow("a collection whose font lies past the end") << QByteArray("ttcf"
            + QByteArray::fromHex("00010000"
                                  "00000001"
                                  "00001000")) << qint64(0) << false;
    }
    void wholeFont()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, announced);
        QFETCH(bool, whole);
        QString why;
        QCOMPARE(ReportFontDownload::isWholeFont(bytes, announced, &why), whole);
        // A reason is given exactly when the bytes are refused.
        QCOMPARE(why.isEmpty(), whole);
    }

private:
    // Serves this file as the report font, on a new server.
    void serve(const QString &fontFile)
    {
        // Follows the order of cleanup(): the old download goes before the server it was made for.
        // Storage is kept, so files written earlier in the test remain.
        m_download.reset();
        m_server.reset();
        DevServer::Options options;
        options.reportFontFile = fontFile;
        m_server = std::make_unique<DevServer>(options);
        QVERIFY(m_server->start());
        m_download = std::make_unique<ReportFontDownload>(m_server->baseUrl(),
            new ResumableDownloaderClient(&m_network, ResumableDownloaderClient::Intervals{}));
    }

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    // Used through a pointer by the downloader clients, and therefore declared before m_download,
    // which is destroyed first.
    QNetworkAccessManager m_network;
    // The bytes of the font served by default, read again for each test as the content an
    // installed file must have.
    QByteArray m_font;
    std::unique_ptr<ReportFontDownload> m_download;
};

// No widgets are involved, so a QCoreApplication is enough to run the event loop that the network
// and the waits need.
QTEST_GUILESS_MAIN(tst_ReportFontDownload)
#include "tst_ReportFontDownload.moc"
