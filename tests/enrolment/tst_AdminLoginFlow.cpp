/*
 * Runs an administrator build of the application and works its start screen by clicks and typing,
 * with the sync services on loopback behind it. init() resets process-wide state and stores two
 * servers in the settings; a case that needs an existing user writes the database next, because
 * startFresh() starts on whatever the storage directory holds. Three ways then lead to the home
 * screen: syncing a named auditor, going on as the current one, or loading a database file picked
 * through m_files. Results are read back from the device's database, the navigator's stack and
 * m_logUser.
 */
#include "DatabaseFixture.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "database/Database.h"
#include "database/ServerSchema.h"
#include "devserver/DevServer.h"
#include "devserver/SyncDataService.h"
#include "devserver/SyncServices.h"
#include "enrolment/AdminServerList.h"
#include "enrolment/PinDigest.h"
#include "enrolment/widgets/QTXAdminLoginView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/EnrolmentDevice.h"
#include "support/LogCapture.h"
#include "support/RecordingFileChooser.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "sync/widgets/SyncBusyWindow.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr auto AUDITOR = "jdoe";
constexpr auto ADMIN = "admin";
constexpr auto ADMIN_PASSWORD = "Admin-2024";

// One start of an administrator build on a storage directory.
struct AdminDevice : test::EnrolmentDevice {
    // The chooser is passed by address and answered later by the test, so it has to outlive the
    // device.
    AdminDevice(const QString &directory, test::RecordingFileChooser &files)
        : EnrolmentDevice(directory, {.pinIterations = 2000, .fileChooser = &files}, {.adminModule = true})
    { }

    // Null until the administrator screen is up, which is what startFresh() polls for.
    [[nodiscard]] QTXAdminLoginView *adminView() const { return view<QTXAdminLoginView>(); }
};

using test::tap;
using test::type;

// Gives the first column of the first row. Without a row the QVariant is invalid, which callers
// read as 0 or an empty string, so a missing row fails their comparison instead of crashing.
QVariant single(Database &db, const QString &sql)
{
    const SqlResult rows = db.executeQuery(sql, {}, {}, true);
    return rows.isEmpty() ? QVariant() : rows.first().valueAt(0);
}
} // namespace

// The administrator start screen driven through its widgets, against the
// stand-in services on loopback.
class tst_AdminLoginFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void showsItsFormAndTheConfiguredServers();
    void syncAuditorStoresTheAuditorAndOpensHome();
    void failedSyncStaysOnTheScreen_data();
    void failedSyncStaysOnTheScreen();
    void logInAsCurrentAuditorWithoutAUser();
    void loadDbFile();
    void loadDbFileRefusesWhatWouldActOnTheDevice_data();
    void loadDbFileRefusesWhatWouldActOnTheDevice();

private:
    // Started on the administrator screen of a fresh device.
    std::unique_ptr<AdminDevice> startFresh();
    // The device's database holds this user before the screen starts.
    [[nodiscard]] bool storeUser(const QString &username);
    void chooseServer(QTXAdminLoginView *view, int row);

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
    test::RecordingFileChooser m_files;
    // Last user name handed to the sink that startFresh() installs; cleanup() empties it.
    QString m_logUser;
};

void tst_AdminLoginFlow::init()
{
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    // Has to be set before a device starts; cleanup() removes it again because the environment
    // belongs to the whole process.
    qputenv("QTX_DEVICE_LANGUAGE", "en-GB");
    ResourceManager::instance().setLocaleChain(ResourceManager::instance().availableLocales());
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
    // The stand-in first, then a server nobody answers at.
    AppSettings::setValue(AdminServerList::labelKey(1), u"Stand-in"_s);
    // Setting numbers start at 1 but list rows at 0, so entry 1 is row 0 for chooseServer() and
    // entry 2 is row 1.
    AppSettings::setValue(AdminServerList::urlKey(1), m_server->syncUrl().toString());
    AppSettings::setValue(AdminServerList::labelKey(2), u"Nowhere"_s);
    AppSettings::setValue(AdminServerList::urlKey(2), u"http://127.0.0.1:9/amf"_s);
    // Assigning a new value forgets the previous case's requests, so a case can count from zero.
    m_files = test::RecordingFileChooser();
}

void tst_AdminLoginFlow::cleanup()
{
    // Taken down in the reverse of the order in which init() built them.
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
    // The sink captures this test object and is process-wide, so it is removed before the name it
    // writes to is cleared.
    ApplicationInfo::setUsernameSink(nullptr);
    m_logUser.clear();
    qunsetenv("QTX_DEVICE_LANGUAGE");
}

// Returns null if the screen is not up within 10 s. QVERIFY cannot be used here, since it returns
// without a value, so the callers check the pointer. The sink is installed only after the start,
// so m_logUser shows names set by the case's own actions.
std::unique_ptr<AdminDevice> tst_AdminLoginFlow::startFresh()
{
    auto device = std::make_unique<AdminDevice>(m_storage->path(), m_files);
    if (!QTest::qWaitFor([&] { return device->adminView() != nullptr; }, 10000))
        return nullptr;
    // Without transitions a change of screen does not have to wait for an animation.
    device->nav()->setTransitionDuration(0);
    // The user name the log lines would carry from now on.
    ApplicationInfo::setUsernameSink([this](const QString &name) { m_logUser = name; });
    return device;
}

bool tst_AdminLoginFlow::storeUser(const QString &username)
{
    // Local to this function, so it is closed again before the device opens the same directory;
    // the wait for the writes below makes sure the row is there by then.
    Database first(m_storage->path());
    if (!test::initDatabase(first))
        return false;
    first.initializeUsers(username, {}, u"http://h"_s, u"en_US"_s, u"CODE"_s, u"TWOWEEKS"_s);
    return first.waitForWrites();
}

// Picks a server as a person does: opens the menu, clicks the row and waits until the menu is put
// away. row counts from 0.
void tst_AdminLoginFlow::chooseServer(QTXAdminLoginView *view, int row)
{
    QTXLabelledMobileDropDown *dropDown = view->serverDropDown();
    // Ten pixels below the room kept for the caption, so the click lands on the field itself.
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(20, dropDown->captionRoom() + 10));
    MobileMenu *menu = dropDown->dropDownMenu();
    // The row's position is read only once the menu has finished opening; a click during the
    // movement could miss it.
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    // The screen hosts the menu.
    QCOMPARE(menu->parentWidget(), view);
    QListWidget *list = menu->list();
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QTRY_COMPARE(dropDown->shownText(), list->item(row)->text());
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
}

void tst_AdminLoginFlow::showsItsFormAndTheConfiguredServers()
{
    auto device = startFresh();
    QVERIFY(device);
    // A device without a user gets the screen in its first-start mode.
    QCOMPARE(device->nav()->stackNames(), QStringList{ScreenNames::ADMIN_LOGIN_VIEW});
    QCOMPARE(device->nav()->activeView()->data().toMap().value(u"mode"_s).toString(), u"INITIAL"_s);
    QTXAdminLoginView *view = device->adminView();
    QCOMPARE(view->title(), u"Admin Login"_s);
    QVERIFY(view->navigationContent().isEmpty());
    QVERIFY(view->actionContent().isEmpty());
    QCOMPARE(view->findChild<QLabel *>(u"appTitle"_s)->text(), u"Zorvik Admin"_s);
    QVERIFY(!view->statusLine()->isVisible());
    // The prompt stands for no choice, which the empty address below confirms.
    QTRY_COMPARE(view->serverDropDown()->shownText(), u"Select"_s);
    QVERIFY(view->chosenUrl().isEmpty());
    QCOMPARE(view->auditorField()->captionLabel()->text(), u"User name:  "_s);
    QCOMPARE(view->adminUserField()->captionLabel()->text(), u"Admin Username:  "_s);
    QCOMPARE(view->adminPasswordField()->captionLabel()->text(), u"Admin Password:  "_s);
    QCOMPARE(view->adminPasswordField()->nativeInput()->echoMode(), QLineEdit::Password);
    QCOMPARE(view->syncButton()->labelPart()->text(), u"Sync Auditor"_s);
    QCOMPARE(view->currentAuditorButton()->labelPart()->text(), u"Log in as current auditor"_s);
    QCOMPARE(view->loadFileButton()->labelPart()->text(), u"Load DB file"_s);

    // Chooses the second server and then the first, to show that the address follows a later
    // choice as well.
    chooseServer(view, 1);
    QCOMPARE(view->serverDropDown()->shownText(), u"Nowhere"_s);
    QCOMPARE(view->chosenUrl(), u"http://127.0.0.1:9/amf"_s);
    chooseServer(view, 0);
    QCOMPARE(view->chosenUrl(), m_server->syncUrl().toString());
}

// Syncs one auditor over a device that belonged to another, then checks the request, the stored
// row and the way home. The old row has a PIN, a code, a profile and a Spanish locale, so a value
// left over from it would show in the comparisons.
void tst_AdminLoginFlow::syncAuditorStoresTheAuditorAndOpensHome()
{
    {
        // The device held another auditor, with a PIN and a profile.
        Database first(m_storage->path());
        // The inner block closes this database before the device opens it.
        QVERIFY(test::initDatabase(first));
        first.initializeUsers(u"ASMITH"_s, u"pbkdf2-sha256$1000$c2FsdA==$ZGlnZXN0"_s, u"http://old"_s,
            u"es_ES"_s, u"ZRV-DEMO-2024"_s, u"TWOWEEKS"_s);
        QVERIFY(first.waitForWrites());
    }
    auto device = startFresh();
    QVERIFY(device);
    QTXAdminLoginView *view = device->adminView();
    chooseServer(view, 0);
    type(view->auditorField(), QString::fromLatin1(AUDITOR));
    type(view->adminUserField(), QString::fromLatin1(ADMIN));
    type(view->adminPasswordField(), QString::fromLatin1(ADMIN_PASSWORD));
    // Connected before the tap, so that a signal sent early is not missed.
    QSignalSpy stored(view, &QTXAdminLoginView::auditorStored);
    tap(view->syncButton());

    // The busy window sits modally over the screen, centred.
    const QList<ModalPopUp *> popUps = ModalPopUp::openOver(view);
    QCOMPARE(popUps.size(), 1);
    auto *window = qobject_cast<SyncBusyWindow *>(popUps.first()->content());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const QPoint centre = window->mapTo(view, window->rect().center());
    // One pixel is allowed for rounding: a 300 pixel window centred in a 360 pixel view starts at
    // 30, its rect's centre is 149, and the sum 179 is compared with 180.
    QVERIFY(qAbs(centre.x() - view->width() / 2) <= 1);
    QVERIFY(qAbs(centre.y() - view->height() / 2) <= 1);
    // The name is already handed over when the sync starts, not when it ends.
    QCOMPARE(m_logUser, QString::fromLatin1(AUDITOR));

    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE), 60000);
    test::keepScreenshot(test::rendered(&device->app), u"adminlogin-synced-360x640"_s);
    // The server is asked for the auditor's data, not for the administrator's.
    QCOMPARE(m_services->data().lastRequest(), QVariantList{QString::fromLatin1(AUDITOR)});
    // The signal may have come while the window's state was awaited; wait() alone would then look
    // for a second one and time out.
    QVERIFY(stored.count() == 1 || stored.wait(10000));
    QCOMPARE(stored.first().first().toBool(), true);
    // The auditor's row and nothing a login would have set.
    const SqlResult rows = device->db.executeQuery(
        u"SELECT id, username, locale, language, sync_url, pin, sync_code, sync_profile FROM users"_s);
    // One row means that the former auditor was replaced, not joined.
    QCOMPARE(rows.size(), 1);
    const SqlRow row = rows.first();
    QCOMPARE(row.value(u"id"_s).toInt(), 1);
    // The name is stored as it was typed, in lower case.
    QCOMPARE(row.value(u"username"_s).toString(), QString::fromLatin1(AUDITOR));
    QCOMPARE(row.value(u"locale"_s).toString(), u"en_US"_s);
    QCOMPARE(row.value(u"language"_s).toString(), u"ENGLISH"_s);
    QCOMPARE(row.value(u"sync_url"_s).toString(), m_server->syncUrl().toString());
    // These must be NULL; an empty string would not pass.
    for (const QString &empty : {u"pin"_s, u"sync_code"_s, u"sync_profile"_s})
        QVERIFY2(row.value(empty).isNull(), qPrintable(empty));
    QCOMPARE(NorvanHolder::getSyncURL(), m_server->syncUrl().toString());
    // The auditor's data is on the device.
    QVERIFY(single(device->db, u"SELECT COUNT(*) FROM nv_visits"_s).toInt() > 0);

    tap(window->continueButton());
    QTRY_COMPARE(device->screen(), QString(ScreenNames::HOME_VIEW));
    QTRY_VERIFY(ModalPopUp::openOver(view).isEmpty());
}

void tst_AdminLoginFlow::failedSyncStaysOnTheScreen_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("adminPassword");
    QTest::addColumn<QString>("auditor");
    QTest::newRow("wrong administrator password") << 0 << u"wrong"_s << QString::fromLatin1(AUDITOR);
    QTest::newRow("unknown auditor") << 0 << QString::fromLatin1(ADMIN_PASSWORD) << u"nobody"_s;
    QTest::newRow("server that does not answer")
        << 1 << QString::fromLatin1(ADMIN_PASSWORD) << QString::fromLatin1(AUDITOR);
    // Nothing chosen: the empty address goes into the request as it is.
    QTest::newRow("no server chosen")
        << -1 << QString::fromLatin1(ADMIN_PASSWORD) << QString::fromLatin1(AUDITOR);
}

// Every row ends in the window's error state with nothing stored. Closing the window leaves the
// form filled in, so the second tap repeats the same failing sync. A server of -1 leaves the
// drop-down untouched.
void tst_AdminLoginFlow::failedSyncStaysOnTheScreen()
{
    QFETCH(int, server);
    QFETCH(QString, adminPassword);
    QFETCH(QString, auditor);
    auto device = startFresh();
    QVERIFY(device);
    QTXAdminLoginView *view = device->adminView();
    if (server >= 0)
        chooseServer(view, server);
    type(view->auditorField(), auditor);
    type(view->adminUserField(), QString::fromLatin1(ADMIN));
    type(view->adminPasswordField(), adminPassword);
    tap(view->syncButton());
    QCOMPARE(ModalPopUp::openOver(view).size(), 1);
    auto *window = qobject_cast<SyncBusyWindow *>(ModalPopUp::openOver(view).first()->content());
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_ERROR), 60000);
    QVERIFY(!window->errorDisplay().isEmpty());
    // Resized while the error is showing, so the screenshot has the window laid out at tablet
    // size.
    device->app.resize(1024, 768);
    QCoreApplication::processEvents();
    // Layout requests are delivered explicitly between two rounds of event handling, so that the
    // picture is taken after the new layout and what follows from it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The row's name becomes part of the file name, with hyphens for blanks, so one row does not
    // overwrite another's picture.
    test::keepScreenshot(test::rendered(&device->app),
        u"adminlogin-failed-1024x768-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(device->db.executeQuery(u"SELECT username FROM users"_s, {}, {}, true).isEmpty());
    tap(window->closeButton());
    QTRY_VERIFY(ModalPopUp::openOver(view).isEmpty());
    QCOMPARE(device->nav()->stackNames(), QStringList{ScreenNames::ADMIN_LOGIN_VIEW});
    // A second try gets a run of its own.
    tap(view->syncButton());
    QCOMPARE(ModalPopUp::openOver(view).size(), 1);
    // The second run has a pop-up with its own content, so the pointer is fetched anew; the old
    // one belongs to the closed window.
    window = qobject_cast<SyncBusyWindow *>(ModalPopUp::openOver(view).first()->content());
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_ERROR), 60000);
}

// This way in needs no stored user. Home is then the only screen on the stack, so the
// administrator screen has been replaced.
void tst_AdminLoginFlow::logInAsCurrentAuditorWithoutAUser()
{
    auto device = startFresh();
    QVERIFY(device);
    tap(device->adminView()->currentAuditorButton());
    QTRY_COMPARE(device->nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

// Three tries on one screen, in this order: a cancelled choice, an unusable file and a good one.
// The first two must leave the screen working and the user OLD in place, or the third could not
// succeed.
void tst_AdminLoginFlow::loadDbFile()
{
    QString error;
    // A device with a user starts on the screen with an empty data object.
    QVERIFY(storeUser(u"OLD"_s));
    auto device = startFresh();
    QVERIFY(device);
    QCOMPARE(device->nav()->activeView()->data().toMap(), QVariantMap{});
    QTXAdminLoginView *view = device->adminView();

    // Cancelled: nothing changes.
    tap(view->loadFileButton());
    QCOMPARE(m_files.requests().size(), 1);
    QCOMPARE(m_files.requests().first().filters.size(), 1);
    QCOMPARE(m_files.requests().first().filters.first().description, u"SQLite DB files"_s);
    QCOMPARE(m_files.requests().first().filters.first().pattern, u"*.db"_s);
    QVERIFY(m_files.cancel());
    QCOMPARE(device->screen(), QString(ScreenNames::ADMIN_LOGIN_VIEW));

    // A file that is no usable database: no message, and the live file as it was.
    const QString broken = m_storage->filePath(u"broken.db"_s);
    // This is a valid SQLite file that merely lacks the expected tables, so the refusal depends on
    // its contents.
    QVERIFY(test::runSqlOnFile(broken, u"CREATE TABLE other (a)"_s));
    tap(view->loadFileButton());
    QVERIFY(m_files.choose(broken));
    QCOMPARE(device->screen(), QString(ScreenNames::ADMIN_LOGIN_VIEW));
    QVERIFY(!AlertManager::isOpen());
    QTRY_COMPARE(single(device->db, u"SELECT username FROM users"_s).toString(), u"OLD"_s);

    const QString chosen = m_storage->filePath(u"support-copy.db"_s);
    QVERIFY2(test::makeServerDatabase(chosen,
                 u"CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT);"
                 "INSERT INTO users VALUES (1, 'ASMITH'); INSERT INTO nv_visits (VISIT_NO) VALUES ('S1');"_s,
                 &error),
        qPrintable(error));
    tap(view->loadFileButton());
    QVERIFY(m_files.choose(chosen));
    QTRY_COMPARE(device->nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
    // Only the chosen file has visit S1, so the live database now holds its data; the user name
    // below comes from its users row too.
    QCOMPARE(single(device->db, u"SELECT VISIT_NO FROM nv_visits"_s).toString(), u"S1"_s);
    QCOMPARE(m_logUser, u"ASMITH"_s);
    // The file is copied, not moved: the person's own copy stays.
    QVERIFY(QFile::exists(chosen));
}

// A non-empty reason is text that must occur in an error of the log, so a file refused on other
// grounds does not pass.
void tst_AdminLoginFlow::loadDbFileRefusesWhatWouldActOnTheDevice_data()
{
    const QString user = u"CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT, pin TEXT);"
                         "INSERT INTO nv_visits (VISIT_NO) VALUES ('S1');"_s;
    // Builds a users row whose PIN digest states the given iteration count; the rest of the digest
    // stays the same, so the rows differ in the count alone.
    const auto pin = [](int iterations) {
        return u"INSERT INTO users VALUES (1, 'ASMITH', 'pbkdf2-sha256$%1$AAAAAAAAAAAAAAAAAAAAAA==$"
               "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=');"_s.arg(iterations);
    };
    QTest::addColumn<QString>("extraSql");
    QTest::addColumn<QString>("reason"); // empty: the file loads
    QTest::newRow("a trigger of its own on users") << user + pin(50000)
            + u"CREATE TRIGGER wipe AFTER UPDATE ON users BEGIN DELETE FROM nv_visits; END;"_s
                                                   << u"trigger wipe"_s;
    // The name is one the server uses but the body is not, so a check by name would let it
    // through. The leading semicolon ends the server's last statement before the DROP.
    QTest::newRow("a server trigger rewritten") << user + pin(50000) + ServerSchema::triggersSql()
            + u";DROP TRIGGER nv_facility_dirty_upd;"
              "CREATE TRIGGER nv_facility_dirty_upd AFTER UPDATE ON nv_facility BEGIN DELETE FROM nv_visits; END;"_s
                                                << u"trigger nv_facility_dirty_upd"_s;
    // Even a view that only reads is refused.
    QTest::newRow("a view of its own")
        << user + pin(50000) + u"CREATE VIEW v_extra AS SELECT 1 AS a;"_s << u"view v_extra"_s;
    // One above the cap is refused, while the last row, exactly at the cap, loads: the limit is
    // inclusive.
    QTest::newRow("a PIN above the cap") << user + pin(PinDigest::MAX_ITERATIONS + 1) << u"PIN"_s;
    // The helper takes an int and cannot carry 99,999,999,999, so the count is written as 0 and
    // then replaced in the text.
    QTest::newRow("a PIN beyond any int") << user + pin(0).replace(u"$0$"_s, u"$99999999999$"_s) << u"PIN"_s;
    QTest::newRow("the server's triggers and a PIN at the cap")
        << user + pin(PinDigest::MAX_ITERATIONS) + ServerSchema::triggersSql() << QString();
}

void tst_AdminLoginFlow::loadDbFileRefusesWhatWouldActOnTheDevice()
{
    QFETCH(QString, extraSql);
    QFETCH(QString, reason);
    QVERIFY(storeUser(u"OLD"_s));
    auto device = startFresh();
    QVERIFY(device);
    QString error;
    const QString chosen = m_storage->filePath(u"chosen.db"_s);
    QVERIFY2(test::makeServerDatabase(chosen, extraSql, &error), qPrintable(error));
    // Starts just before the load, so errors from the device's start cannot count as the reason.
    test::LogCapture log;
    tap(device->adminView()->loadFileButton());
    QVERIFY(m_files.choose(chosen));
    // The accepted file goes home with its own user and skips the checks for a refusal.
    if (reason.isEmpty()) {
        QTRY_COMPARE(device->nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
        QCOMPARE(single(device->db, u"SELECT username FROM users"_s).toString(), u"ASMITH"_s);
        return;
    }
    QCOMPARE(device->screen(), QString(ScreenNames::ADMIN_LOGIN_VIEW));
    QTRY_COMPARE(single(device->db, u"SELECT username FROM users"_s).toString(), u"OLD"_s);
    // It is enough that one error names the reason, whatever else is logged; a failure prints the
    // captured lines.
    bool logged = false;
    for (const LogEvent &event : log.events())
        logged = logged || (event.level == LogLevel::Error && event.message.contains(reason));
    QVERIFY2(logged, qPrintable(log.lines().join(u'\n')));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_AdminLoginFlow)
#include "tst_AdminLoginFlow.moc"
