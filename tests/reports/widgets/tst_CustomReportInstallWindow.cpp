/*
 * Drives the report install window through its buttons and keys, against a DevServer that each
 * test starts afresh. init() builds the storage folder, the server and a host widget in that
 * order. A test then fills in options(), opens the window over the host with ModalPopUp, and waits
 * for the state it expects. The outcome is read from two places the window does not control: the
 * files in the storage folder and the requests the server recorded. The later tests reach the
 * window through the settings view and the download prompt, to check where its Close button leads.
 */
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QtxProgressBar.h"
#include "devserver/DevServer.h"
#include "devserver/DownloadHost.h"
#include "devserver/ReportGeneratorFiles.h"
#include "devserver/SyncServices.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/WholeFile.h"
#include "platform/i18n/ResourceManager.h"
#include "reports/ReportUtil.h"
#include "reports/install/ReportAttainmentClientV3.h"
#include "reports/widgets/CustomReportInstallWindow.h"
#include "settings/widgets/QTXSettingView.h"
#include "settings/widgets/QTXSettingsControlItems.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"
#include "support/EnrolmentDevice.h"
#include "support/RecordingFileChooser.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = DownloadHost::Misbehaviour;
using Window = CustomReportInstallWindow;

namespace {

// Milliseconds. This is an upper limit and not a delay, because the QTRY macros return as soon as
// their condition holds.
constexpr int Patience = 30000;
const QString LINUX = u"Debian GNU/Linux 12 (bookworm)"_s;
const QString MAC = u"macOS Sonoma (14.1)"_s;

using test::tap;

// Looks a label up by its resource key, so the tests compare with the same resources the window
// shows and hold no wording of their own.
QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// QVERIFY returns from this helper only. A failed write marks the test as failed, but the calling
// test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(WholeFile::write(path, bytes));
}

// The install window open over a screen, or null.
Window *openWindow(QWidget *host)
{
    const QList<ModalPopUp *> open = ModalPopUp::openOver(host);
    // The cast also gives null when the last pop-up holds some other content. A null result
    // therefore means that no install window is on top, not that nothing is open.
    return open.isEmpty() ? nullptr : qobject_cast<Window *>(open.last()->content());
}

// Every file under the folder, relative, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden files are listed too, so a leftover with a leading dot shows up in the comparisons.
    // Folders are not listed, so an empty one goes unnoticed here.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator promises no order, and the lists are compared element by element.
    files.sort();
    return files;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a data-driven
// one, so files and served requests never carry over from one row to the next.
class tst_CustomReportInstallWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void installsGeneratorAndRuntimeThatThenRun();
    void presentRuntimeFilesStayAndOnlyMissingOnesAreWritten();
    void reinstallReplacesOnlyTheGenerator();
    void nothingFailingItsDigestIsInstalled_data();
    void nothingFailingItsDigestIsInstalled();
    void failedDownloadEndsInError();
    void macAsksForTheJavaFolder();
    void macClosedBeforeAFolderOpensInBaseAgain();
    void cancelStopsTheDownloadAndRemovesItsFiles();
    void cancelStopsTheUnpackingAndLeavesNoMarker();
    void enterAndEscapeAnswerForTheButtons();
    void closeAfterCompleteFromSettingsOnlyCloses();
    void promptInstallLeadsHomeAndAFailureKeepsThePrompt();

private:
    [[nodiscard]] Window::Options options(const QString &system = LINUX) const;
    [[nodiscard]] QStringList fetched() const;
    [[nodiscard]] QString storagePath(const QString &name) const { return m_storage->filePath(name); }

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
    // Neither init() nor cleanup() replaces this manager, so one instance serves all the tests,
    // while the server it talks to changes.
    QNetworkAccessManager m_network;
    std::unique_ptr<QWidget> m_host;
};

// If a check fails in here, Qt Test skips the test function itself, so the tests can use the
// server, storage and host without testing the pointers.
void tst_CustomReportInstallWindow::init()
{
    // These are static resets of state that outlives a single test. They come before the new
    // storage is made, so nothing remembered from the previous test is applied to it.
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    PreferencesHolder::resetForTesting();
    // Pins one locale, so that the window's labels and the lookups in text() do not depend on the
    // machine's language.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
    m_host = std::make_unique<QWidget>();
    m_host->resize(1024, 768);
    m_host->show();
    // The keyboard goes to the active window only.
    QApplication::setActiveWindow(m_host.get());
    // Activation comes through the event loop. Until then QApplication::focusWidget() can be null,
    // and the key test sends its events to that widget.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

// Takes things down in the reverse of init(): the host goes first, while the server and the
// storage still exist, and the storage goes last.
void tst_CustomReportInstallWindow::cleanup()
{
    m_host.reset();
    // The prompt test installs a factory that refers to one of its local variables. Clearing it
    // here, and not at the end of that test, also covers a test that stopped at a failed check, so
    // no later test can call it.
    ReportDownloader::setInstallWindowFactory({});
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
    PreferencesHolder::resetForTesting();
}

// Describes an installation that succeeds: the server's own address, digests that match its files,
// and no pauses. A test changes just the field its case is about.
Window::Options tst_CustomReportInstallWindow::options(const QString &system) const
{
    Window::Options options;
    options.downloadHost = m_server->baseUrl();
    // In this const method the address of m_network is a pointer to const, while the options take
    // a plain pointer.
    options.network = const_cast<QNetworkAccessManager *>(&m_network);
    options.operatingSystem = system;
    options.generatorSha256 = m_server->generatorSha256();
    options.runtimeSha256 = m_server->runtimeSha256();
    // Unpacking runs without pauses here. The test that cancels the unpacking raises this value to
    // catch it midway.
    options.pauseMs = 0;
    return options;
}

// Names the files in the order they were first asked for. A file fetched in ranges counts once:
// one generator request and three runtime requests give two names.
QStringList tst_CustomReportInstallWindow::fetched() const
{
    QStringList names;
    for (const DownloadHost::ServedRequest &served : m_server->downloadHost()->servedRequests()) {
        if (!names.contains(served.fileName))
            names.append(served.fileName);
    }
    return names;
}

// Follows a first installation from start to end, then runs what was installed and opens a second
// window on the result.
void tst_CustomReportInstallWindow::installsGeneratorAndRuntimeThatThenRun()
{
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    QCOMPARE(window->currentState(), Window::STATE_BASE);
    QCOMPARE(window->size(), QSize(400, 300));
    QCOMPARE(window->mainButton()->label(), text("ReportInstallDownloadButton"));
    QVERIFY(!window->hasDownloadBar());

    tap(window->mainButton());
    // Compared without waiting, so the tap itself has to switch the state, before the download has
    // finished.
    QCOMPARE(window->currentState(), Window::STATE_DOWNLOAD);
    QVERIFY(!window->mainButton()->isVisible());
    QCOMPARE(window->secondButton()->label(), text("ReportInstallCancelButton"));
    // The bar belongs to the runtime's download. It is missing at first, while the generator is
    // fetched, and the reinstall and Mac tests, which fetch only the generator, end without one.
    QTRY_VERIFY_WITH_TIMEOUT(window->hasDownloadBar(), Patience);
    QCOMPARE(window->statusText(), text("ReportInstallStatusTextLabelJREDownload"));
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    QVERIFY(window->downloadBar()->isVisible());
    QCOMPARE(window->messageLabel()->text(), text("ReportInstallCompleteText"));
    // The order matters: the generator comes first, then the runtime. The names hide repeated
    // requests, so the raw count is compared separately below.
    QCOMPARE(fetched(), (QStringList{u"ZorvikReportGen.jar"_s, u"jre.zip"_s}));
    // The 8 MB archive came in three ranges.
    QCOMPARE(m_server->downloadHost()->servedRequests().size(), 1 + 3);

    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"ZorvikReportGen.jar"_s)),
        ReportGeneratorFiles::generatorBytes());
    // Existing is not enough. The launcher must also carry the execute permission after unpacking,
    // or the generator could not be started further down.
    QVERIFY(QFileInfo(storagePath(u"jre/bin/java"_s)).isExecutable());
    QVERIFY(QFileInfo::exists(storagePath(u"jre/README.txt"_s)));
    // The staging folder is only for the time of the installation, and a completed one must not
    // leave it behind.
    QVERIFY(!QFileInfo::exists(storagePath(QString(ReportAttainmentClientV3::STAGING_FOLDER))));
    QVERIFY(ReportUtil::isReportingInstalledOn(LINUX));

    // What was installed starts the way the scoring client starts it.
    QProcess generator;
    generator.setWorkingDirectory(m_storage->path());
    // The argument "report1" and the reports folder together give the file checked below,
    // reports/report1.pdf.
    generator.start(ReportUtil::javaLauncher(m_storage->path(), LINUX),
        {u"-jar"_s, storagePath(u"ZorvikReportGen.jar"_s), u"null"_s, u"report1"_s, m_storage->path(),
            storagePath(u"reports"_s), u"null"_s, u"RVL_TIMESHEET"_s});
    // The call gives false when the process could not start as well as when ten seconds have
    // passed, so this one check covers both.
    QVERIFY(generator.waitForFinished(10000));
    QCOMPARE(generator.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(generator.readAllStandardOutput()).trimmed(), u"Report Complete"_s);
    QVERIFY(test::TestStorage::fileBytes(storagePath(u"reports/report1.pdf"_s)).startsWith("%PDF-"));

    // Close removes the window; a new one offers the reinstall.
    tap(window->secondButton());
    // The window need not be gone when the tap returns, so its absence is waited for. The other
    // tests that close a window do the same.
    QTRY_VERIFY(!openWindow(m_host.get()));
    auto *again = new Window(options());
    ModalPopUp::open(again, m_host.get());
    // The same options now lead to another first state, because the window goes by the files it
    // finds in the storage.
    QCOMPARE(again->currentState(), Window::STATE_OVERRIDE);
    QCOMPARE(again->introLabel()->text(), text("ReportInstallIntroInstalled"));
    QCOMPARE(again->mainButton()->label(), text("ReportInstallReinstallButton"));
}

// A runtime file that is already there is kept, whatever it contains, and the archive only fills
// the gaps.
void tst_CustomReportInstallWindow::presentRuntimeFilesStayAndOnlyMissingOnesAreWritten()
{
    writeFile(storagePath(u"jre/README.txt"_s), "an older runtime");
    writeFile(storagePath(u"jre/bin/java"_s), "an older launcher");
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    // The runtime's marker without the generator is not an installation.
    QCOMPARE(window->currentState(), Window::STATE_BASE);
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    // The old texts differ from what the archive holds, so equal bytes prove that the file was
    // left alone and not written again.
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre/README.txt"_s)), QByteArray("an older runtime"));
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre/bin/java"_s)), QByteArray("an older launcher"));
    // This launcher was not there before, so it must come from the archive, although its neighbour
    // bin/java was kept.
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre/bin/java.exe"_s)),
        ReportGeneratorFiles::launcherBytes());
    QVERIFY(QFileInfo::exists(storagePath(u"jre/lib/filler001.bin"_s)));
}

// With both the generator and the runtime's marker present, the window offers a reinstall, which
// fetches the generator and nothing else.
void tst_CustomReportInstallWindow::reinstallReplacesOnlyTheGenerator()
{
    writeFile(storagePath(u"jre/README.txt"_s), "runtime");
    writeFile(storagePath(u"ZorvikReportGen.jar"_s), "an older generator");
    // The Linux installation has no use for this file. It is here to show that a reinstall leaves
    // unrelated files as they were.
    writeFile(storagePath(u"jre_mac.txt"_s), "/elsewhere");
    const QStringList before = filesUnder(m_storage->path());
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    QCOMPARE(window->currentState(), Window::STATE_OVERRIDE);
    tap(window->mainButton());
    QCOMPARE(window->currentState(), Window::STATE_DOWNLOAD);
    QCOMPARE(window->statusText(), text("ReportInstallStatusTextLabelReinstallDownload"));
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    QVERIFY(!window->hasDownloadBar());
    QCOMPARE(fetched(), QStringList{u"ZorvikReportGen.jar"_s});
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"ZorvikReportGen.jar"_s)),
        ReportGeneratorFiles::generatorBytes());
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre/README.txt"_s)), QByteArray("runtime"));
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre_mac.txt"_s)), QByteArray("/elsewhere"));
    // Equal lists show that no file was added or lost. They say nothing about contents, which is
    // why the bytes are compared one by one above.
    QCOMPARE(filesUnder(m_storage->path()), before);
}

void tst_CustomReportInstallWindow::nothingFailingItsDigestIsInstalled_data()
{
    // Qt Test calls this function before init(), when there is no server to ask for its digests.
    // The rows carry the word "pinned" instead, and the test itself resolves it.
    QTest::addColumn<QString>("generatorDigest"); // "pinned": the host's own
    QTest::addColumn<QString>("runtimeDigest");
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<bool>("generatorPlaced");
    // It has the right form, 64 hexadecimal digits, so it is refused only after the file has
    // arrived and its digest does not match.
    const QString wrong = QString(64, u'a');
    QTest::newRow("wrong generator digest")
        << wrong << u"pinned"_s << QStringList{u"ZorvikReportGen.jar"_s} << false;
    // The generator is checked and put in place before the runtime is asked for. A bad runtime
    // therefore still leaves the generator in the storage.
    QTest::newRow("wrong runtime digest")
        << u"pinned"_s << wrong << QStringList{u"ZorvikReportGen.jar"_s, u"jre.zip"_s} << true;
    QTest::newRow("no generator digest: nothing is asked for")
        << QString() << u"pinned"_s << QStringList{} << false;
    QTest::newRow("no runtime digest: nothing is asked for")
        << u"pinned"_s << QString() << QStringList{} << false;
    // Six characters cannot be a SHA-256 digest. The form of both digests is checked before the
    // first request, so even the generator, whose digest is good, is not fetched.
    QTest::newRow("a digest that is no SHA-256") << u"pinned"_s << u"abc123"_s << QStringList{} << false;
}

void tst_CustomReportInstallWindow::nothingFailingItsDigestIsInstalled()
{
    QFETCH(QString, generatorDigest);
    QFETCH(QString, runtimeDigest);
    QFETCH(QStringList, fetched);
    QFETCH(bool, generatorPlaced);
    Window::Options given = options();
    // For "pinned" the value from options() stays, which is the digest of the file this server
    // hands out.
    if (generatorDigest != u"pinned"_s)
        given.generatorSha256 = generatorDigest;
    if (runtimeDigest != u"pinned"_s)
        given.runtimeSha256 = runtimeDigest;
    auto *window = new Window(given);
    ModalPopUp::open(window, m_host.get());
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_ERROR, Patience);
    QCOMPARE(window->messageLabel()->text(), text("ReportInstallErrorText"));
    QVERIFY(!window->mainButton()->isVisible());
    QCOMPARE(window->secondButton()->label(), text("ReportInstallCloseButton"));
    // The local variable from QFETCH hides the method of the same name, hence the "this->".
    QCOMPARE(this->fetched(), fetched);
    QCOMPARE(QFileInfo::exists(storagePath(u"ZorvikReportGen.jar"_s)), generatorPlaced);
    // Not even the folder may exist: an archive with the wrong digest is never unpacked, not even
    // in part.
    QVERIFY(!QFileInfo::exists(storagePath(u"jre"_s)));
    // In the wrong-runtime row the generator is in place, and that alone must not count as an
    // installation.
    QVERIFY(!ReportUtil::isReportingInstalledOn(LINUX));
    tap(window->secondButton());
    QTRY_VERIFY(!openWindow(m_host.get()));
}

void tst_CustomReportInstallWindow::failedDownloadEndsInError()
{
    // Must be set before the tap, since the first request goes out right after it.
    m_server->downloadHost()->misbehave(Misbehaviour::ServerError);
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_ERROR, Patience);
    // No retry after the error.
    QTest::qWait(100);
    // The single request is the one for the generator. Its failure ends the run, so the runtime is
    // not asked for either.
    QCOMPARE(m_server->downloadHost()->servedRequests().size(), 1);
    // The filter matches part of a name, so a partial file with a longer name would be found too,
    // while other files in the storage do not disturb the check.
    QCOMPARE(filesUnder(m_storage->path()).filter(u"Zorvik"_s), QStringList());
}

// On a Mac the window fetches the generator only and then asks for a folder that holds "java". The
// test answers three times: it cancels, picks a wrong folder, and picks the right one.
void tst_CustomReportInstallWindow::macAsksForTheJavaFolder()
{
    writeFile(storagePath(u"ZorvikReportGen.jar"_s), "an older generator");
    test::RecordingFileChooser chooser;
    Window::Options given = options(MAC);
    // The chooser records the request and stays open until the test answers it, so no real folder
    // dialog appears.
    given.fileChooser = &chooser;
    auto *window = new Window(given);
    ModalPopUp::open(window, m_host.get());
    // Without "jre_mac.txt" the generator alone is no installation.
    QCOMPARE(window->currentState(), Window::STATE_BASE);
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_MAC, Patience);
    QCOMPARE(window->messageLabel()->text(), text("ReportInstallMacInstruction"));
    QCOMPARE(fetched(), QStringList{u"ZorvikReportGen.jar"_s});
    QVERIFY(!window->hasDownloadBar());

    // Cancelled: still asking.
    tap(window->mainButton());
    QVERIFY(chooser.isOpen());
    QCOMPARE(chooser.requests().last().folderTitle, text("ReportInstallMacJREBrowseFolderLabel"));
    QVERIFY(chooser.cancel());
    QCOMPARE(window->currentState(), Window::STATE_MAC);
    QVERIFY(!QFileInfo::exists(storagePath(u"jre_mac.txt"_s)));

    // A folder without "java": recorded, and asked again.
    const QString wrong = storagePath(u"javahome/lib"_s);
    // The first folder gets only rt.jar and the second gets "java". The contents of the files do
    // not matter, just whether a file with that name is there.
    const QString right = storagePath(u"javahome/bin"_s);
    writeFile(wrong + u"/rt.jar"_s, "x");
    writeFile(right + u"/java"_s, "x");
    tap(window->mainButton());
    QVERIFY(chooser.choose(wrong));
    QCOMPARE(window->currentState(), Window::STATE_MAC);
    QCOMPARE(window->messageLabel()->text(), text("ReportInstallMacJREIncorrectFolderLabel"));
    // The path is stored even though the folder is wrong, so the mere presence of "jre_mac.txt"
    // proves nothing. The check for an installation also looks into the folder it names.
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre_mac.txt"_s)),
        QDir::toNativeSeparators(wrong).toUtf8());
    QVERIFY(!ReportUtil::isReportingInstalledOn(MAC));

    tap(window->mainButton());
    QVERIFY(chooser.choose(right));
    QCOMPARE(window->currentState(), Window::STATE_COMPLETE);
    // The bytes equal the second path alone, so the new choice replaced the first one and was not
    // added to it.
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"jre_mac.txt"_s)),
        QDir::toNativeSeparators(right).toUtf8());
    QVERIFY(ReportUtil::isReportingInstalledOn(MAC));
    // The old generator was replaced by the first tap, before the window asked for a folder.
    QCOMPARE(test::TestStorage::fileBytes(storagePath(u"ZorvikReportGen.jar"_s)),
        ReportGeneratorFiles::generatorBytes());
    QVERIFY(!QFileInfo::exists(storagePath(u"jre"_s)));
}

// Closing at the folder question leaves the generator without "jre_mac.txt". The next window must
// treat that as not installed and start from the beginning, not offer a reinstall.
void tst_CustomReportInstallWindow::macClosedBeforeAFolderOpensInBaseAgain()
{
    test::RecordingFileChooser chooser;
    Window::Options given = options(MAC);
    given.fileChooser = &chooser;
    auto *window = new Window(given);
    ModalPopUp::open(window, m_host.get());
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_MAC, Patience);
    tap(window->secondButton());
    QTRY_VERIFY(!openWindow(m_host.get()));
    QVERIFY(QFileInfo::exists(storagePath(u"ZorvikReportGen.jar"_s)));
    auto *next = new Window(given);
    ModalPopUp::open(next, m_host.get());
    QCOMPARE(next->currentState(), Window::STATE_BASE);
}

void tst_CustomReportInstallWindow::cancelStopsTheDownloadAndRemovesItsFiles()
{
    // The downloads' temporary folders, where this test alone writes.
    QTemporaryDir temp;
    // Kept so that the other tests get their temporary folder back. An unset variable reads as
    // empty, and the guard then unsets it again.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // A failed check returns from the test early, so the variable is restored by a guard. The
    // guard is declared after the folder and therefore runs before the folder is deleted.
    const auto restore = qScopeGuard([&previousTemp] {
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });
    const auto tempFolders
        = [&temp] { return QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };

    // The runtime's second range goes silent.
    m_server->downloadHost()->behaveFor(2);
    // The two requests served normally are the generator and the runtime's first range, so the
    // third request is the one that stalls.
    m_server->downloadHost()->misbehave(Misbehaviour::Stall, 1, 300000);
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    tap(window->mainButton());
    // Into the stalled range: past the first range's 3,145,729 bytes.
    QTRY_VERIFY_WITH_TIMEOUT(window->downloadBar()->progressLevel() > 3200000, Patience);
    // The bar has passed 3,200,000, which is 54,271 bytes into the second range. The download is
    // thus caught midway, with its temporary folder still in use.
    QVERIFY(!tempFolders().isEmpty());
    tap(window->secondButton());
    QTRY_VERIFY(!openWindow(m_host.get()));
    // The folder may go a little later than the window, so this is waited for as well.
    QTRY_COMPARE(tempFolders(), QStringList());
    // Gives a stray request time to reach the server before the count is taken.
    QTest::qWait(50);
    // One request for the generator and two for ranges of the runtime. After the cancel the third
    // range must not be asked for.
    QCOMPARE(m_server->downloadHost()->servedRequests().size(), 3);
    // The generator was placed; the runtime's partial archive went with its folder.
    QStringList files = filesUnder(m_storage->path());
    // The settings file is not part of the download, so it is left out of the comparison.
    files.removeAll(u"settings.ini"_s);
    QCOMPARE(files, QStringList{u"ZorvikReportGen.jar"_s});
}

void tst_CustomReportInstallWindow::cancelStopsTheUnpackingAndLeavesNoMarker()
{
    Window::Options given = options();
    // Slow enough to be caught in the middle.
    given.bufferSize = 4096;
    given.pauseMs = 20;
    auto *window = new Window(given);
    ModalPopUp::open(window, m_host.get());
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_INSTALL, Patience);
    QCOMPARE(window->statusText(), text("ReportInstallStatusTextLabelInstall"));
    QVERIFY(window->entryBar()->isVisible() && window->overallBar()->isVisible());
    // Waits until an entry is partly written, so the cancel arrives during the work and not before
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(window->entryBar()->progressLevel() > 0, Patience);
    QTest::keyClick(window->secondButton(), Qt::Key_Escape);
    QTRY_VERIFY(!openWindow(m_host.get()));
    // The runtime's marker must be missing after a cancel. If it were there, the half-unpacked
    // runtime would pass for a finished one, since the generator is already in place.
    QVERIFY(!QFileInfo::exists(storagePath(u"jre/README.txt"_s)));
    QVERIFY(!QFileInfo::exists(storagePath(QString(ReportAttainmentClientV3::STAGING_FOLDER))));
    QVERIFY(!ReportUtil::isReportingInstalledOn(LINUX));
}

void tst_CustomReportInstallWindow::enterAndEscapeAnswerForTheButtons()
{
    auto *window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    // Keys go to the widget with the focus, so an opened window has to take the focus itself or
    // give it to one of its children.
    QVERIFY(window->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window);
    // Escape in "base" closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!openWindow(m_host.get()));
    QCOMPARE(m_server->downloadHost()->servedRequests().size(), 0);

    // Enter starts the installation, and closes the window once it is complete.
    window = new Window(options());
    ModalPopUp::open(window, m_host.get());
    // Return and the keypad's Enter are different key codes. One is used to start and the other to
    // close, so both are covered.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window->currentState(), Window::STATE_DOWNLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    // The focus widget is asked for again, because the buttons change between the states and the
    // focus may have moved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QTRY_VERIFY(!openWindow(m_host.get()));
}

void tst_CustomReportInstallWindow::closeAfterCompleteFromSettingsOnlyCloses()
{
    const Window::Options given = options();
    // The factory holds its own copy of the options, so it does not depend on the local variable.
    // It registers no view to go to after completion, unlike the one in the prompt test.
    test::EnrolmentDevice device(m_storage->path(),
        {.pinIterations = 2000, .downloadHost = m_server->baseUrl(), .reportWindow = [given] {
             return new Window(given);
         }});
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::ACTIVATION_VIEW), 10000);
    // Without transitions a pushed view is in place sooner, and the test does not have to wait for
    // an animation.
    device.nav()->setTransitionDuration(0);
    device.nav()->pushView(QString(ScreenNames::SETTING_VIEW));
    auto *settings = device.view<QTXSettingView>();
    QVERIFY(settings);
    QTRY_VERIFY(settings->controlItems()->btnReports()->isVisible());
    tap(settings->controlItems()->btnReports());
    Window *window = openWindow(settings);
    QVERIFY(window);
    QCOMPARE(settings->reportsWindow(), window);
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    // Taken just before Close, so that a view pushed or removed by closing shows up as a
    // difference.
    const QStringList stack = device.nav()->stackNames();
    tap(window->secondButton());
    QTRY_VERIFY(!openWindow(settings));
    QCOMPARE(device.nav()->stackNames(), stack);
    QCOMPARE(device.screen(), QString(ScreenNames::SETTING_VIEW));
}

void tst_CustomReportInstallWindow::promptInstallLeadsHomeAndAFailureKeepsThePrompt()
{
    Window::Options given = options();
    // The options are captured by reference on purpose: the test changes the digest between two
    // taps, and the next window has to see the change. They are declared before the device and so
    // outlive it.
    ReportDownloader::setInstallWindowFactory(
        [&given](QWidget *host, const QString &completeView, QtxViewNavigator *navigator) -> QWidget * {
            auto *window = new Window(given);
            // Tells the window where to lead after a completed installation. After a failure it
            // must not go there, which is what the first half of the test checks.
            window->registerCompleteNavigate(completeView, navigator);
            ModalPopUp::open(window, host);
            return window;
        });
    test::EnrolmentDevice device(
        m_storage->path(), {.pinIterations = 2000, .downloadHost = m_server->baseUrl()});
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::ACTIVATION_VIEW), 10000);
    device.nav()->setTransitionDuration(0);
    device.nav()->pushView(QString(ScreenNames::REPORT_DOWNLOADER));
    auto *prompt = device.view<ReportDownloader>();
    QVERIFY(prompt);

    // A failed installation: Close leaves the prompt, whose Install works again.
    given.generatorSha256 = QString(64, u'0');
    QVERIFY(prompt->installButton()->isEnabled());
    tap(prompt->installButton());
    Window *window = openWindow(prompt);
    QVERIFY(window);
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_ERROR, Patience);
    tap(window->secondButton());
    QTRY_VERIFY(!openWindow(prompt));
    // Close after an error only removes the window. The prompt stays, and its button has to be
    // enabled for a second try.
    QCOMPARE(device.screen(), QString(ScreenNames::REPORT_DOWNLOADER));
    QVERIFY(prompt->installButton()->isEnabled());

    // From here on the factory hands out a good digest, so the same button now leads to a
    // completed installation.
    given.generatorSha256 = m_server->generatorSha256();
    tap(prompt->installButton());
    window = openWindow(prompt);
    QVERIFY(window);
    tap(window->mainButton());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), Window::STATE_COMPLETE, Patience);
    tap(window->secondButton());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));
}

// The class is defined in a .cpp file, so its moc output is included below. Without that include
// the test would not link.
QTEST_MAIN(tst_CustomReportInstallWindow)
#include "tst_CustomReportInstallWindow.moc"
