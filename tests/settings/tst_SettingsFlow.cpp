/*
 * Drives the settings screen and the tools it opens inside a whole application window, mostly by
 * tapping its widgets. The outcome is then checked in the widgets, the user database, the files in
 * storage and the requests that reached the loopback services. Before each test or data row,
 * init() makes new storage and services and puts process-wide state on known values; cleanup()
 * takes them down once the test's own Device is gone. Most tests start from
 * settingsOnStoredUser(), which writes a user row directly and pushes the settings screen. Two go
 * through activation and login instead, because they need what a real synchronisation sends or
 * brings.
 */
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QtxProgressBar.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/DevServer.h"
#include "devserver/DownloadHost.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/core/AppSettings.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/WholeFile.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "settings/QueryPagePassword.h"
#include "settings/ReportFontDownload.h"
#include "settings/widgets/AdminPage.h"
#include "settings/widgets/CustomReportFontDownloadWindow.h"
#include "settings/widgets/PreferencesWindow.h"
#include "settings/widgets/QTXSettingView.h"
#include "settings/widgets/VersionLabel.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"
#include "support/DropDownChoice.h"
#include "support/EnrolmentDevice.h"
#include "support/RenderChecks.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "sync/wire/User.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;
using Misbehaviour = DownloadHost::Misbehaviour;

namespace {
// The account used where a test logs in through the screens. The synchronise screen asks for the
// password once more, so it is typed there too. The code also goes into the row that
// settingsOnStoredUser() writes.
constexpr auto USER = "jdoe";
constexpr auto PASSWORD = "Audit-2024";
constexpr auto CODE = "ZRV-DEMO-2024";

using test::choose;
using test::tap;
using test::text;
using test::type;

// Captions in the order the screen lists its tiles. Switched-off tiles are not in that list, so
// comparing the whole result checks order, wording and which tiles are offered in one go.
QStringList tileCaptions(const QTXSettingView *view)
{
    QStringList captions;
    for (QTXIconBtn *tile : view->controlItems()->tiles())
        captions.append(tile->labelText());
    return captions;
}

using Device = test::EnrolmentDevice;
} // namespace

// The settings screen and its tools driven through their widgets, against
// the stand-in services on loopback.
class tst_SettingsFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first init(), so every test shares the same styles.
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void syncProfileIsStoredAndSentWithTheNextSync();
    void profileSaveWaitsForTheStatementAndShowsAFailure();
    void storedProfileOutsideTheListStoresNothing();
    void languageChoiceSwitchesTheTextsForThisRun();
    void unknownLocaleLeavesTheLanguageOnItsPrompt();
    void clearAllDataThenTheNextStartActivatesAfresh();
    void clearDataThatFailsIsShownAndTheApplicationGoesOn();
    void clearAllDataRemovesSnapshotsLeftBehind();
    void fontDownloadResumesAfterADroppedConnection();
    void fontDownloadOutlivesItsWindowAndCanBeRetried();
    void fontDownloadOutlivesTheSettingsScreen();
    // Qt Test does not run a slot ending in _data as a test. It calls it for the rows, then runs
    // the slot of the same name once per row, with init() and cleanup() around each.
    void versionLineModifiers_data();
    void versionLineModifiers();
    void queryPageFromTheVersionLineReadsAndWritesTheSyncedDatabase();
    void versionLinePlaceholders_data();
    void versionLinePlaceholders();
    void tilesFollowWidthAndOrientation_data();
    void tilesFollowWidthAndOrientation();
    void preferencesTileFollowsItsSwitch();
    void contactTileOpensContactSupport();

private:
    // Reads the address of m_server, so it can only be called once init() has succeeded.
    [[nodiscard]] test::DeviceOptions options(bool preferences = false) const;
    // A device with a stored user and the settings screen on top.
    std::unique_ptr<Device> settingsOnStoredUser(
        QSize size = {360, 640}, const QString &profile = u"TWOWEEKS"_s, bool preferences = false);

    // Kept for one test at a time: init() fills these three and cleanup() empties them. A Device
    // works on this storage and talks to these services, so it has to be a local of the test,
    // destroyed before cleanup() runs.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
};

// The holders and the device state are process-wide and would otherwise carry a user, a language
// or a screen size from one test into the next. Language variable and locale chain are both pinned
// to US English, so tests that compare literal English texts do not depend on the machine they run
// on.
void tst_SettingsFlow::init()
{
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    PreferencesHolder::resetForTesting();
    qputenv("QTX_DEVICE_LANGUAGE", "en-US");
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    // A failed check in init() makes Qt Test skip the test function, so tests can use m_server and
    // m_services without testing them for null.
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
}

void tst_SettingsFlow::cleanup()
{
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
    PreferencesHolder::resetForTesting();
    ApplicationInfo::setDescriptorForTesting({});
    qunsetenv("QTX_DEVICE_LANGUAGE");
}

// Designated initialisers must follow the order in which the struct declares its fields. The
// report font tool is on in every test, while preferences are off unless asked for, which is why
// most tests expect three tiles. The download host is the loopback server, so a test can make the
// font download fail through m_server->downloadHost().
test::DeviceOptions tst_SettingsFlow::options(bool preferences) const
{
    return {.pinIterations = 2000,
        .downloadHost = m_server->baseUrl(),
        .settingsPreferences = preferences,
        .settingsReportFont = true,
        .cameras = {u"Back"_s, u"Front"_s}};
}

// Gives a null pointer when a step does not succeed, because QVERIFY returns without a value and
// so cannot be used in a function that has a result. Callers therefore check the device before
// anything else.
std::unique_ptr<Device> tst_SettingsFlow::settingsOnStoredUser(
    QSize size, const QString &profile, bool preferences)
{
    auto device
        = std::make_unique<Device>(m_storage->path(), options(preferences), test::DeviceStart{.size = size});
    // The storage is empty at this point, so the application starts on the activation screen. That
    // screen stays at the bottom of the stack for the rest of the test, below the settings.
    if (!QTest::qWaitFor([&] { return device->screen() == QString(ScreenNames::ACTIVATION_VIEW); }, 10000))
        return nullptr;
    // With no transition to wait for, the pushed view can be fetched directly after pushView().
    device->nav()->setTransitionDuration(0);
    device->db.initializeUsers(
        u"JDOE"_s, {}, m_server->syncUrl().toString(), u"en_US"_s, QString::fromLatin1(CODE), profile);
    // The row has to be in the database before the settings screen is built, since that screen
    // shows the stored profile.
    if (!device->db.waitForWrites())
        return nullptr;
    device->nav()->pushView(QString(ScreenNames::SETTING_VIEW));
    if (!device->view<QTXSettingView>())
        return nullptr;
    // Lets pending show and layout events run, so widgets have their final place and visibility
    // before a test taps them.
    QCoreApplication::processEvents();
    return device;
}

// Starts from a real enrolment rather than a written row, because both the way back to home and
// the later synchronisation need a logged-in user.
void tst_SettingsFlow::syncProfileIsStoredAndSentWithTheNextSync()
{
    Device device(m_storage->path(), options());
    test::activate(device, QString::fromLatin1(CODE));
    test::logInAndSetPin(device, QString::fromLatin1(USER), QString::fromLatin1(PASSWORD), u"1234"_s);
    // A check that fails inside a helper only leaves the helper. Without this test the function
    // would go on with a device that never reached home.
    if (QTest::currentTestFailed())
        return;

    // Home's settings tile opens the screen, with Back and Home in the title bar.
    auto *home = device.view<QTXHomeView>();
    // Settings is the last of home's tiles and synchronise the first, which is the tile tapped
    // further down.
    tap(home->actionItems()->tiles().last());
    QTRY_COMPARE(
        device.nav()->stackNames(), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SETTING_VIEW}));
    auto *settings = device.view<QTXSettingView>();
    QVERIFY(settings);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(settings->title(), text("SettingsPageViewTitleLabel"));
    QTRY_VERIFY(settings->backIcon() && settings->navigationContent().contains(settings->backIcon()));
    QVERIFY(settings->homeIcon() && settings->actionContent().contains(settings->homeIcon()));
    // A newly stored user has the default profile, which the list shows.
    QCOMPARE(settings->syncProfile(), u"TWOWEEKS"_s);
    QCOMPARE(settings->syncProfileList()->shownText(), text("SettingsSyncProfileTwoWeeks"));

    // Entry 2 stands for ONEMONTH. It differs from the TWOWEEKS a new user starts with, so a save
    // that did nothing would show up in the row.
    choose(settings->syncProfileList(), 2);
    tap(settings->saveButton());
    QTRY_VERIFY(AlertManager::isOpen());
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QCOMPARE(alert->titleLabel()->text(), text("SettingsPageSaveTitle"));
    QCOMPARE(alert->messageLabel()->text(), text("SettingsPageSaveSuccessfulStatusMessage"));
    // The alert came after the row had changed.
    QCOMPARE(device.db.executeQuery(u"SELECT sync_profile FROM users"_s)
                 .first()
                 .value(u"sync_profile"_s)
                 .toString(),
        u"ONEMONTH"_s);
    // Takes the alert off the screen before the home icon underneath is tapped.
    AlertManager::closeAlert();

    // The next synchronisation, from home's synchronise tile, sends the new profile, and the row keeps it.
    tap(settings->homeIcon());
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
    // Home is looked up again after the navigation instead of trusting the earlier pointer, and
    // its tiles are awaited before the first one is used.
    home = device.view<QTXHomeView>();
    QTRY_VERIFY(home && !home->actionItems()->tiles().isEmpty());
    tap(home->actionItems()->tiles().first());
    QTRY_VERIFY(device.view<QTXSynchronizeView>());
    auto *sync = device.view<QTXSynchronizeView>();
    type(sync->passwordField(), QString::fromLatin1(PASSWORD));
    tap(sync->syncButton());
    // A finished synchronisation pushes a second home view on top of the synchronise screen
    // instead of popping back to the first, so home appears twice in the expected stack. The long
    // limit covers a complete run against the loopback services.
    QTRY_COMPARE_WITH_TIMEOUT(device.nav()->stackNames(),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW, ScreenNames::HOME_VIEW}), 60000);
    // The first element of the last request decodes as the user record, so the profile is checked
    // as it travelled and not as the client holds it. The row is read again afterwards because the
    // answer to a synchronisation could have overwritten it.
    const QVariantList request = m_services->data().lastRequest();
    QVERIFY(!request.isEmpty());
    QCOMPARE(User::fromAmf(request.first()).syncProfile, u"ONEMONTH"_s);
    QCOMPARE(device.db.executeQuery(u"SELECT sync_profile FROM users"_s)
                 .first()
                 .value(u"sync_profile"_s)
                 .toString(),
        u"ONEMONTH"_s);
}

// Makes SQLite itself reject the update, so the failure takes the same path as any failing
// statement: queued write, error, alert.
void tst_SettingsFlow::profileSaveWaitsForTheStatementAndShowsAFailure()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    // A database that refuses the write.
    bool refused = false;
    // The statement runs asynchronously and reports through this responder. The flag turns true
    // when the trigger has been created, not when a write is turned down; saving before that could
    // let the update through.
    DatabaseResponder setup;
    EventTarget::listen<DatabaseEvent>(
        &setup, QString(DatabaseEvent::RESULT_EVENT), this, [&refused](DatabaseEvent &) { refused = true; });
    // RAISE(ABORT, ...) undoes the update and hands its message to the caller as the error text,
    // which the alert is expected to repeat.
    device->db.executeNonQuery(u"CREATE TRIGGER refuse_users BEFORE UPDATE ON users "
                               "BEGIN SELECT RAISE(ABORT, 'the profile is locked'); END"_s,
        {}, {}, &setup);
    QTRY_VERIFY(refused);

    auto *settings = device->view<QTXSettingView>();
    choose(settings->syncProfileList(), 0);
    tap(settings->saveButton());
    QTRY_VERIFY(AlertManager::isOpen());
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    // The alert is a fixed text followed by the database's message, so the two are looked for
    // separately. The success text would appear here if the screen reported success without
    // waiting for the statement.
    QVERIFY(alert->messageLabel()->text().startsWith(text("SettingsPageSaveFailedMessage")));
    QVERIFY(alert->messageLabel()->text().contains(u"the profile is locked"_s));
    QVERIFY(!alert->messageLabel()->text().contains(text("SettingsPageSaveSuccessfulStatusMessage")));
    QCOMPARE(device->db.executeQuery(u"SELECT sync_profile FROM users"_s)
                 .first()
                 .value(u"sync_profile"_s)
                 .toString(),
        u"TWOWEEKS"_s);
}

// A stored profile the list does not offer must survive a visit to the screen: nothing is
// selected, the prompt is shown, and Save has nothing to write. Picking some entry as a substitute
// would silently replace CUSTOM.
void tst_SettingsFlow::storedProfileOutsideTheListStoresNothing()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser({360, 640}, u"CUSTOM"_s);
    QVERIFY(device);
    auto *settings = device->view<QTXSettingView>();
    QCOMPARE(settings->syncProfile(), u"CUSTOM"_s);
    QCOMPARE(settings->syncProfileList()->selectedIndex(), -1);
    QCOMPARE(settings->syncProfileList()->shownText(), settings->syncProfileList()->prompt());
    tap(settings->saveButton());
    // There is no event to wait for when nothing should happen, so an alert gets 100 ms to appear.
    // Waiting for the writes then makes sure that a queued update would already be visible in the
    // row read below.
    QTest::qWait(100);
    QVERIFY(!AlertManager::isOpen());
    QVERIFY(device->db.waitForWrites());
    QCOMPARE(device->db.executeQuery(u"SELECT sync_profile FROM users"_s)
                 .first()
                 .value(u"sync_profile"_s)
                 .toString(),
        u"CUSTOM"_s);
}

// Covers each place that keeps a text of its own: title, title bar, button, list labels, version
// line and tiles. Expected texts are written out literally, so a caption that stayed English is
// noticed.
void tst_SettingsFlow::languageChoiceSwitchesTheTextsForThisRun()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    auto *settings = device->view<QTXSettingView>();
    QCOMPARE(settings->languageList()->shownText(), u"English"_s);
    QCOMPARE(settings->selectedLanguageIndex(), 0);
    QCOMPARE(settings->saveButton()->label(), u"Save"_s);
    QVERIFY(settings->versionLabel()->text().startsWith(u"Installed version: "_s));
    // Kept for the last check, which shows that the switch changes the displayed texts but not the
    // user's language.
    const QString languageBefore = NorvanHolder::getLanguage();

    choose(settings->languageList(), 1);
    QTRY_COMPARE(settings->languageList()->shownText(), u"Espa\u00f1ol"_s);
    QCOMPARE(settings->selectedLanguageIndex(), 1);
    // Only the head of the chain is checked, as it is the locale whose texts are looked for first.
    QCOMPARE(ResourceManager::instance().localeChain().first(), u"es_ES"_s);
    // What a person reads is in Spanish at once.
    QCOMPARE(settings->title(), u"Ajustes"_s);
    QCOMPARE(device->nav()->actionBar()->title(), u"Ajustes"_s);
    QCOMPARE(settings->saveButton()->label(), u"Guardar"_s);
    QCOMPARE(settings->languageList()->lblTxt(), u"Idioma"_s);
    QVERIFY(settings->versionLabel()->text().startsWith(u"Versi\u00f3n instalada: "_s));
    QCOMPARE(tileCaptions(settings),
        (QStringList{u"Contactar con soporte"_s, u"Fuente de informes"_s, u"Borrar todos los datos"_s}));
    QCOMPARE(settings->syncProfileList()->shownText(), u"Dos semanas"_s);
    // The longer texts still fit where they stand.
    QCoreApplication::processEvents();
    const QStringList clipped = test::clippedLabels(settings);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"\n"_s)));
    // The choice is not stored: the next start takes the row's language again.
    QCOMPARE(device->db.executeQuery(u"SELECT locale, language FROM users"_s).first().toMap(),
        (QVariantMap{{u"locale"_s, u"en_US"_s}, {u"language"_s, u"en_US"_s}}));
    QCOMPARE(NorvanHolder::getLanguage(), languageBefore);
}

// The selection follows only the first locale of the chain. With sw_KE before en_US the index is
// -1, although en_US further back would have given English, index 0.
void tst_SettingsFlow::unknownLocaleLeavesTheLanguageOnItsPrompt()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    // A locale none of the twelve stands for, when the screen is built.
    ResourceManager::instance().setLocaleChain({u"sw_KE"_s, u"en_US"_s});
    // The list takes its selection when the screen is built, so the screen already open is popped
    // and a new one pushed after the chain has changed.
    device->nav()->popView();
    device->nav()->pushView(QString(ScreenNames::SETTING_VIEW));
    auto *settings = device->view<QTXSettingView>();
    QVERIFY(settings);
    QCOMPARE(settings->selectedLanguageIndex(), -1);
    QTRY_COMPARE(settings->languageList()->shownText(), settings->languageList()->prompt());
    // Choosing from the unselected state has to work like any other choice: entry 6 puts pt_PT at
    // the head of the chain and the list shows its name instead of the prompt.
    choose(settings->languageList(), 6);
    QCOMPARE(ResourceManager::instance().localeChain().first(), u"pt_PT"_s);
    QTRY_COMPARE(settings->languageList()->shownText(), u"Portugu\u00eas"_s);
}

// Two devices use the same storage one after the other. The inner block ends the first one, so its
// database is closed before the second opens.
void tst_SettingsFlow::clearAllDataThenTheNextStartActivatesAfresh()
{
    {
        const std::unique_ptr<Device> device = settingsOnStoredUser();
        QVERIFY(device);
        auto *settings = device->view<QTXSettingView>();
        // Both paths are noted while the database is open and used again after it has been
        // deleted.
        const QString live = device->db.liveFilePath();
        const QString backup = device->db.backupFilePath();
        // Writes the backup copy, so that clearing has two files to remove and leaving either
        // behind fails the test.
        QVERIFY(device->db.setBackupDatabase());
        QVERIFY(QFile::exists(backup));
        // What is not the database stays.
        const QString report = m_storage->filePath(u"reports/visit-301.pdf"_s);
        QVERIFY(WholeFile::write(report, "%PDF-1.4 report"));
        const QString font = ReportFontDownload::targetPath();
        QVERIFY(WholeFile::write(font, "a font"));

        tap(settings->controlItems()->btnDestroy());
        QVERIFY(AlertManager::isOpen());
        QTXAlertPopUp *confirm = AlertManager::currentPopUp();
        QCOMPARE(confirm->titleLabel()->text(), text("SettingsPageDatabaseClearWindowTitle"));
        QCOMPARE(confirm->messageLabel()->text(), text("SettingsPageDatabaseClearMessage"));
        QCOMPARE(confirm->button()->label(), text("SettingsPageConfirm"));
        // Without a visible close icon, the pop-up can only be answered through its confirm or its
        // cancel button.
        QVERIFY(!confirm->closeButton() || !confirm->closeButton()->isVisible());
        // Cancel deletes nothing and leaves the screen as it was.
        tap(confirm->auxButton());
        QTRY_VERIFY(!AlertManager::isOpen());
        QVERIFY(QFile::exists(live));
        QCOMPARE(device->screen(), QString(ScreenNames::SETTING_VIEW));
        QCOMPARE(device->exitRequests, 0);

        tap(settings->controlItems()->btnDestroy());
        tap(AlertManager::currentPopUp()->button());
        // The pop-up closes, both database files go, exit is requested once, and the activation
        // screen comes up in its INITIAL mode. The Device only counts exit requests, so the
        // process goes on and the result can be inspected.
        QTRY_VERIFY(!AlertManager::isOpen());
        QVERIFY(!QFile::exists(live));
        QVERIFY(!QFile::exists(backup));
        QVERIFY(QFile::exists(report));
        QVERIFY(QFile::exists(font));
        QCOMPARE(device->exitRequests, 1);
        QCOMPARE(device->screen(), QString(ScreenNames::ACTIVATION_VIEW));
        QCOMPARE(device->nav()->activeView()->data().toMap().value(u"mode"_s).toString(), u"INITIAL"_s);
    }
    // The next start is a first start.
    NorvanHolder::resetForTesting();
    // The holder was reset just before because its static state outlives the first Device, which a
    // real restart would not allow. With the database gone, the application has to open on
    // activation and create an empty users table.
    Device device(m_storage->path(), options());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    QCOMPARE(device.nav()->stackNames(), QStringList{ScreenNames::ACTIVATION_VIEW});
    QCOMPARE(device.nav()->activeView()->data().toMap().value(u"mode"_s).toString(), u"INITIAL"_s);
    QVERIFY(device.db.executeQuery(u"SELECT 1 FROM users"_s).isEmpty());
}

void tst_SettingsFlow::clearAllDataRemovesSnapshotsLeftBehind()
{
    // Gives the test a temporary directory of its own. The guard puts the variable back even when
    // a check returns early, and because it is declared after the directory it runs before the
    // directory is removed.
    QTemporaryDir temp;
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const auto restore = qScopeGuard([&tmpBefore] { qputenv("TMPDIR", tmpBefore); });
    // A support snapshot an earlier release left with the PIN in it.
    const QString left = QDir(temp.path()).filePath(QCoreApplication::applicationName() + u"-Q1w2E3"_s);
    QVERIFY(QDir().mkpath(left));
    QVERIFY(WholeFile::write(QDir(left).filePath(QString(Database::LIVE_FILE)), "copy"));
    {
        const std::unique_ptr<Device> device = settingsOnStoredUser();
        QVERIFY(device);
        tap(device->view<QTXSettingView>()->controlItems()->btnDestroy());
        tap(AlertManager::currentPopUp()->button());
        // The exit request comes at the end of a successful clear, so waiting for it means the
        // deletions are done.
        QTRY_COMPARE(device->exitRequests, 1);
        QVERIFY(!QFile::exists(device->db.liveFilePath()));
    }
    // Looks for the folder itself, so emptying it without removing it would not be enough.
    QVERIFY(!QFileInfo::exists(left));
}

// One of the two database files cannot be removed. The application must then say so, stay on the
// settings screen without requesting exit, and keep the database usable.
void tst_SettingsFlow::clearDataThatFailsIsShownAndTheApplicationGoesOn()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    // A backup name taken by a folder with a file in it cannot be deleted.
    QVERIFY(QDir().mkpath(device->db.backupFilePath()));
    QVERIFY(WholeFile::write(device->db.backupFilePath() + u"/kept.txt"_s, "kept"));
    auto *settings = device->view<QTXSettingView>();
    tap(settings->controlItems()->btnDestroy());
    tap(AlertManager::currentPopUp()->button());
    QTRY_VERIFY(AlertManager::isOpen());
    // Fetched anew because the confirmation has closed and the failure is shown in another pop-up.
    QTXAlertPopUp *failure = AlertManager::currentPopUp();
    QVERIFY(failure->messageLabel()->text().startsWith(text("SettingsPageDatabaseClearFailedMessage")));
    QCOMPARE(device->exitRequests, 0);
    QCOMPARE(device->screen(), QString(ScreenNames::SETTING_VIEW));
    // The database is open again and still holds the user.
    QCOMPARE(device->db.executeQuery(u"SELECT username FROM users"_s).first().value(u"username"_s).toString(),
        u"JDOE"_s);
}

void tst_SettingsFlow::fontDownloadResumesAfterADroppedConnection()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser({1024, 768});
    QVERIFY(device);
    // An unreadable font file becomes an empty array and fails on the next line, instead of
    // turning up later as a puzzling difference in the downloaded bytes.
    const QByteArray served = WholeFile::read(QString(DevServer::DEFAULT_REPORT_FONT)).value_or(QByteArray());
    QVERIFY(!served.isEmpty());
    // Has to be set before the download starts. The 1 limits it to a single request, so the
    // client's own second attempt gets a proper answer.
    m_server->downloadHost()->misbehave(Misbehaviour::DropConnection, 1, 100000);

    auto *settings = device->view<QTXSettingView>();
    tap(settings->controlItems()->btnFonts());
    CustomReportFontDownloadWindow *window = settings->fontWindow();
    QVERIFY(window);
    QCOMPARE(ModalPopUp::openOver(settings).size(), 1);
    // The window takes three quarters of the application's width: 0.75 * 1024 = 768.
    QCOMPARE(window->width(), qRound(0.75 * device->app.width()));
    QCOMPARE(window->currentState(), QString(CustomReportFontDownloadWindow::STATE_BASE));
    QVERIFY(window->downloadButton()->isVisible());
    QVERIFY(!window->progressBar()->isVisible());

    tap(window->downloadButton());
    // Compared without waiting, because the tap itself must switch the state before the first byte
    // arrives.
    QCOMPARE(window->currentState(), QString(CustomReportFontDownloadWindow::STATE_DOWNLOAD));
    QVERIFY(window->messageLabel()->isVisible());
    QCOMPARE(window->messageLabel()->text(), text("SettingsPageSpellCheckDataTableDownloadingMessageRules"));
    QVERIFY(window->progressBar()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(
        window->currentState(), QString(CustomReportFontDownloadWindow::STATE_INSTALLED), 30000);
    QVERIFY(window->installedLabel()->isVisible());
    QVERIFY(!window->downloadButton()->isVisible());
    // Bytes written out of the size the host reported.
    QCOMPARE(qint64(window->progressBar()->progressTotal()), served.size());
    QVERIFY(window->progressBar()->progressLevel() > 100000);
    // A file that is not there reads as "<missing>", so the comparison fails with a readable text.
    QCOMPARE(WholeFile::read(ReportFontDownload::targetPath()).value_or("<missing>"), served);
    const QList<DownloadHost::ServedRequest> requests = m_server->downloadHost()->servedRequests();
    // The dropped request was asked again (the font lies within the first segment), and not given up.
    QVERIFY(requests.size() >= 2);
    // Requests are logged in order of arrival. The first carries the dropped connection, the
    // second an empty optional, meaning it was served normally, and its Range header shows that
    // the client asks for part of the file.
    QCOMPARE(requests.first().misbehaviour, std::optional(Misbehaviour::DropConnection));
    QVERIFY(!requests.at(1).misbehaviour);
    QVERIFY(requests.at(1).range.startsWith("bytes="));

    // Closed with its icon, the window takes its pop-up with it; the next one shows the font installed.
    tap(window->closeButton());
    // Pop-up and window disappear asynchronously, hence the waits. The window pointer must not be
    // used after this; the next tap creates another window, which has to find out by itself that
    // the font is installed.
    QTRY_VERIFY(ModalPopUp::openOver(settings).isEmpty());
    QTRY_VERIFY(!settings->fontWindow());
    tap(settings->controlItems()->btnFonts());
    QTRY_VERIFY(settings->fontWindow());
    QCOMPARE(
        settings->fontWindow()->currentState(), QString(CustomReportFontDownloadWindow::STATE_INSTALLED));
}

void tst_SettingsFlow::fontDownloadOutlivesItsWindowAndCanBeRetried()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    auto *settings = device->view<QTXSettingView>();

    // Every request fails: the window offers its button again, and no font counts as installed.
    m_server->downloadHost()->misbehave(Misbehaviour::ServerError, DownloadHost::EveryRequest);
    tap(settings->controlItems()->btnFonts());
    CustomReportFontDownloadWindow *window = settings->fontWindow();
    QVERIFY(window);
    tap(window->downloadButton());
    // The limit leaves room for the client's automatic attempts to run out before the window
    // returns to its base state.
    QTRY_COMPARE_WITH_TIMEOUT(
        window->currentState(), QString(CustomReportFontDownloadWindow::STATE_BASE), 30000);
    QVERIFY(window->downloadButton()->isVisible());
    // A failed download must not leave anything under the final name, since a font found there
    // counts as installed.
    QVERIFY(!QFile::exists(ReportFontDownload::targetPath()));

    // Retried, and closed while the bytes come: the download finishes without the window.
    m_server->downloadHost()->behave();
    // Empties the log, so that the first entry read below belongs to the retried download and not
    // to the failed one.
    m_server->downloadHost()->clearServedRequests();
    tap(window->downloadButton());
    QCOMPARE(window->currentState(), QString(CustomReportFontDownloadWindow::STATE_DOWNLOAD));
    tap(window->closeButton());
    QTRY_VERIFY(!settings->fontWindow());
    // With the window gone there is no state to watch, so the arrival of the file marks the end of
    // the download.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ReportFontDownload::targetPath()), 30000);
    // The range starts at byte 0 because the failed attempt received nothing that could be
    // resumed.
    QCOMPARE(m_server->downloadHost()->servedRequests().first().range.left(8), "bytes=0-"_ba);
    tap(settings->controlItems()->btnFonts());
    QTRY_VERIFY(settings->fontWindow());
    QCOMPARE(
        settings->fontWindow()->currentState(), QString(CustomReportFontDownloadWindow::STATE_INSTALLED));
}

// The download is the application's, made when the settings first open: the
// screen opened again shows the one still under way.
void tst_SettingsFlow::fontDownloadOutlivesTheSettingsScreen()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    // Stalling every request keeps the download unfinished for as long as the test needs, so the
    // state seen after reopening does not depend on timing.
    m_server->downloadHost()->misbehave(DownloadHost::Misbehaviour::Stall, DownloadHost::EveryRequest, 1024);
    auto *settings = device->view<QTXSettingView>();
    tap(settings->controlItems()->btnFonts());
    QVERIFY(settings->fontWindow());
    tap(settings->fontWindow()->downloadButton());
    QCOMPARE(settings->fontWindow()->currentState(), QString(CustomReportFontDownloadWindow::STATE_DOWNLOAD));
    tap(settings->fontWindow()->closeButton());
    QTRY_VERIFY(!settings->fontWindow());

    device->nav()->popView(false);
    // Waits until the old screen can no longer be found, otherwise the lookup after the push could
    // return it. The old pointer is only compared from here on, never followed.
    QTRY_VERIFY(!device->view<QTXSettingView>());
    device->nav()->pushView(QString(ScreenNames::SETTING_VIEW));
    auto *again = device->view<QTXSettingView>();
    QVERIFY(again);
    QVERIFY(again != settings);
    tap(again->controlItems()->btnFonts());
    QTRY_VERIFY(again->fontWindow());
    QCOMPARE(again->fontWindow()->currentState(), QString(CustomReportFontDownloadWindow::STATE_DOWNLOAD));
    // Lets the host answer normally again before the device is torn down.
    m_server->downloadHost()->behave();
}

// The hidden gesture needs Ctrl and Alt together. One of them alone, or Alt with Shift, does
// nothing, while Shift on top of both makes no difference.
void tst_SettingsFlow::versionLineModifiers_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plain click") << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl alone") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt alone") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("Shift and Alt") << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier) << false;
    QTest::newRow("Ctrl and Alt") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("Ctrl, Alt and Shift")
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << true;
}

void tst_SettingsFlow::versionLineModifiers()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    QLabel *version = device->view<QTXSettingView>()->versionLabel();
    // Sent through QTest rather than tap(), since the click has to carry the modifier keys.
    QTest::mouseClick(version, Qt::LeftButton, modifiers, version->rect().center());
    // Where nothing should open, the stack comparison below succeeds at once. Running the pending
    // events first gives a page opened by mistake the chance to appear.
    QCoreApplication::processEvents();
    const QStringList expected = opens
        ? QStringList{ScreenNames::ACTIVATION_VIEW, ScreenNames::SETTING_VIEW, ScreenNames::ADMIN_PAGE}
        : QStringList{ScreenNames::ACTIVATION_VIEW, ScreenNames::SETTING_VIEW};
    QTRY_COMPARE(device->nav()->stackNames(), expected);
    // The page is pushed without data, so the view may hold either an invalid or a null value.
    if (opens)
        QVERIFY(
            !device->nav()->activeView()->data().isValid() || device->nav()->activeView()->data().isNull());
}

// The whole way a support person takes: a device enrolled against the stand-in,
// settings from home, the hidden gesture, the page's password, then a read of
// what the synchronisation brought and a write through the page.
void tst_SettingsFlow::queryPageFromTheVersionLineReadsAndWritesTheSyncedDatabase()
{
    const QString password = u"Query-Page 9"_s;
    // The setting stores a digest, never the password itself, and is written before the device
    // exists so that the page finds it whenever it looks.
    AppSettings::setValue(QString(QueryPagePassword::SETTING), QueryPagePassword::digest(password, 1000));
    Device device(m_storage->path(), options());
    test::activate(device, QString::fromLatin1(CODE));
    test::logInAndSetPin(device, QString::fromLatin1(USER), QString::fromLatin1(PASSWORD), u"1234"_s);
    if (QTest::currentTestFailed())
        return;
    device.nav()->setTransitionDuration(0);
    tap(device.view<QTXHomeView>()->actionItems()->tiles().last());
    QTRY_VERIFY(device.view<QTXSettingView>());
    QLabel *version = device.view<QTXSettingView>()->versionLabel();
    QTest::mouseClick(
        version, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, version->rect().center());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ADMIN_PAGE));
    auto *page = device.view<AdminPage>();
    QVERIFY(page);
    // The page shows its password field first. The query field becomes visible only after Return
    // has been pressed on the right password.
    QTRY_VERIFY(page->passwordInput()->isVisible());
    QTest::keyClicks(page->passwordInput(), password);
    QTest::keyClick(page->passwordInput(), Qt::Key_Return);
    QTRY_VERIFY(page->queryInput()->isVisible());

    QSignalSpy done(page, &AdminPage::statementDone);
    // Types a statement into the page and reports whether it was answered within ten seconds. The
    // field is emptied first, as the second statement would otherwise be appended to the first.
    const auto run = [&](const QString &sql) {
        page->queryInput()->selectAll();
        QTest::keyClick(page->queryInput(), Qt::Key_Delete);
        QTest::keyClicks(page->queryInput(), sql);
        // Counted before the click, because the signal may already arrive while the click is
        // handled. Waiting for a further signal after the click would then miss it.
        const qsizetype before = done.count();
        QTest::mouseClick(page->executeButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return done.count() > before; }, 10000);
    };
    // The same query runs through the page and directly on the database. The ORDER BY makes the
    // two results comparable row by row.
    const QString visits = u"SELECT VISIT_NO FROM nv_visits ORDER BY VISIT_NO"_s;
    QVERIFY(run(visits));
    QTableWidget *grid = page->resultsGrid();
    QStringList shown;
    for (int row = 0; row < grid->rowCount(); ++row)
        shown.append(grid->item(row, 0)->text());
    QStringList stored;
    for (const SqlRow &row : device.db.executeQuery(visits))
        stored.append(row.value(u"VISIT_NO"_s).toString());
    // V1001 is a visit the synchronisation brought. Without this check two empty lists would count
    // as equal.
    QVERIFY(shown.contains(u"V1001"_s));
    QCOMPARE(shown, stored);

    // Read back directly from the database, so the page's own display is not taken as proof of the
    // write.
    QVERIFY(run(u"UPDATE users SET sync_profile = 'ONEMONTH'"_s));
    QCOMPARE(device.db.executeQuery(u"SELECT sync_profile FROM users"_s).first().value(u"sync_profile"_s),
        QVariant(u"ONEMONTH"_s));
}

void tst_SettingsFlow::versionLinePlaceholders_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("both") << u"Installed version: %VERSION_LABEL% (%VERSION_NUMBER%)"_s
                          << u"Installed version: Spring (4.2.1)"_s;
    // Only the first occurrence of each placeholder is replaced: with 4.2.1 the first
    // %VERSION_NUMBER% becomes the number and the second stays as written. The next row shows the
    // same for the label.
    QTest::newRow("number twice") << u"%VERSION_NUMBER% / %VERSION_NUMBER%"_s
                                  << u"4.2.1 / %VERSION_NUMBER%"_s;
    QTest::newRow("label twice") << u"%VERSION_LABEL%-%VERSION_LABEL%"_s << u"Spring-%VERSION_LABEL%"_s;
    QTest::newRow("none") << u"Version"_s << u"Version"_s;
    QTest::newRow("a value that looks like a placeholder")
        << u"%VERSION_LABEL% %VERSION_NUMBER%"_s << u"Spring 4.2.1"_s;
}

void tst_SettingsFlow::versionLinePlaceholders()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    // A static function of its arguments, so no device or screen is built here.
    QCOMPARE(QTXSettingView::versionLine(line, u"Spring"_s, u"4.2.1"_s), shown);
}

// Worked out per row: 1024 / 4 - 20 = 236, 768 / 2 - 40 = 344, 640 / 4 - 20 = 140 and 360 / 2 - 40
// = 140. Three tiles are offered, so four places across need one row and two places across need
// two.
void tst_SettingsFlow::tilesFollowWidthAndOrientation_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tileWidth");
    QTest::addColumn<int>("rows");
    // Scale factor 1: a quarter less 20 in landscape, a half less 40 in portrait.
    QTest::newRow("tablet landscape") << QSize(1024, 768) << 236 << 1;
    QTest::newRow("tablet portrait") << QSize(768, 1024) << 344 << 2;
    QTest::newRow("phone landscape") << QSize(640, 360) << 140 << 1;
    QTest::newRow("phone portrait") << QSize(360, 640) << 140 << 2;
}

void tst_SettingsFlow::tilesFollowWidthAndOrientation()
{
    QFETCH(QSize, size);
    QFETCH(int, tileWidth);
    QFETCH(int, rows);
    // Built at the other orientation and turned, as a device is.
    const std::unique_ptr<Device> device = settingsOnStoredUser(size.transposed());
    QVERIFY(device);
    device->app.resize(size);
    auto *settings = device->view<QTXSettingView>();
    // The waits go from the shared application width to the tiles and then to their container, so
    // the single positions below are read after the new layout has settled.
    QTRY_COMPARE(AuditConstants::APP_WIDTH(), size.width());
    QTRY_COMPARE(settings->controlItems()->itemWidth(), tileWidth);
    QTRY_COMPARE(settings->controlItems()->width(), size.width());
    // Tiles of one row share the same top, so the number of different tops is the number of rows.
    QSet<int> tops;
    for (QTXIconBtn *tile : settings->controlItems()->tiles()) {
        QCOMPARE(tile->width(), tileWidth);
        QVERIFY(tile->isVisible());
        tops.insert(tile->y());
    }
    QCOMPARE(tops.size(), rows);
    // The report generator's installer is not there, and preferences are switched off.
    QVERIFY(!settings->controlItems()->btnReports()->isVisible());
    QVERIFY(!settings->controlItems()->btnPreferences()->isVisible());
    QCOMPARE(tileCaptions(settings),
        (QStringList{text("SettingsTileContacts"), text("SettingsTileFonts"), text("SettingsTileDestroy")}));
    // Everything can be scrolled to: the tiles end inside the scrolled column.
    QWidget *column = settings->scroller()->widget();
    // QRect::bottom() is the last pixel row inside the rectangle, one less than top plus height,
    // so strictly less than the column's height means fully inside.
    QVERIFY(settings->controlItems()->geometry().bottom() < column->height());
}

void tst_SettingsFlow::preferencesTileFollowsItsSwitch()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser({360, 640}, u"TWOWEEKS"_s, true);
    QVERIFY(device);
    auto *settings = device->view<QTXSettingView>();
    QVERIFY(settings->controlItems()->btnPreferences()->isVisible());
    // The three usual tiles and the one for preferences.
    QCOMPARE(settings->controlItems()->tiles().size(), 4);
    tap(settings->controlItems()->btnPreferences());
    PreferencesWindow *window = settings->preferencesWindow();
    QVERIFY(window);
    QCOMPARE(ModalPopUp::openOver(settings).size(), 1);
    QVERIFY(window->isVisible());
    // Inside the screen, centred.
    const QRect shown(window->mapTo(settings, QPoint(0, 0)), window->size());
    QVERIFY(settings->rect().contains(shown));
    // One pixel of tolerance, as an uneven remainder cannot be split equally between both sides.
    QVERIFY(qAbs(shown.center().x() - settings->rect().center().x()) <= 1);
    QCOMPARE(window->titleLabel()->text(), text("PreferencesTitle"));

    QTest::mouseClick(window->touchSkinsButton(), Qt::LeftButton);
    tap(window->saveButton());
    QTRY_VERIFY(ModalPopUp::openOver(settings).isEmpty());
    QTRY_VERIFY(!settings->preferencesWindow());
    // Saving must reach both the file, for the next start, and the holder, for the running
    // application.
    const QByteArray written
        = WholeFile::read(m_storage->filePath(u"configured/prefs.properties"_s)).value_or("<missing>");
    QVERIFY2(written.contains("useMobileSkins=true"), written.constData());
    QVERIFY(PreferencesHolder::getUseMobileSkins());

    // Cancel writes nothing.
    tap(settings->controlItems()->btnPreferences());
    window = settings->preferencesWindow();
    QVERIFY(window);
    // Picks the other look before cancelling, so that a window that saved anyway would change the
    // file. The whole content is compared with what the first save wrote.
    QTest::mouseClick(window->ordinaryLookButton(), Qt::LeftButton);
    tap(window->cancelButton());
    QTRY_VERIFY(ModalPopUp::openOver(settings).isEmpty());
    QCOMPARE(WholeFile::read(m_storage->filePath(u"configured/prefs.properties"_s)).value_or("<missing>"),
        written);
}

void tst_SettingsFlow::contactTileOpensContactSupport()
{
    const std::unique_ptr<Device> device = settingsOnStoredUser();
    QVERIFY(device);
    tap(device->view<QTXSettingView>()->controlItems()->btnContacts());
    QTRY_COMPARE(device->screen(), QString(ScreenNames::CONTACT_SUPPORT_VIEW));
    // Back on the settings screen, its tiles answer again.
    device->nav()->popView();
    QTRY_COMPARE(device->screen(), QString(ScreenNames::SETTING_VIEW));
    // Looked up after the return and awaited until visible, since a tap before that would not
    // reach its tiles.
    auto *settings = device->view<QTXSettingView>();
    QTRY_VERIFY(settings && settings->isVisible());
    tap(settings->controlItems()->btnFonts());
    QTRY_VERIFY(settings->fontWindow());
}

// Supplies main(), which creates the application object and runs the test slots in the order of
// their declaration. The include that follows brings in the class's meta-object code, needed
// because Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(tst_SettingsFlow)
#include "tst_SettingsFlow.moc"
