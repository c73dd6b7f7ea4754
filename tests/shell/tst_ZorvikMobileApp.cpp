/*
 * Runs the real application object on database files in a storage directory of its own and checks
 * how it starts and what it does with events from its screens. Most tests build an AppUnderTest,
 * start and show it, and wait for isFirstScreenChosen(), which needs both the database's result
 * and the shown window. They then read the navigator's stack, the alert, busy indicator or key
 * cover, and the log. Failure cases prepare the database file beforehand or send the error through
 * the responder. Holders, managers, constants and locale are process-wide, so init() and cleanup()
 * reset them around each test.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXColouredVGroup.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/InputPanel.h"
#include "shell/AlertEvent.h"
#include "shell/BusyIndicatorEvent.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QTXKeyCover.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"
#include "support/CrashedTransaction.h"
#include "support/EventSpy.h"
#include "support/FixtureBuilder.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// One application object on its own storage, with the four first screens as stand-ins.
struct AppUnderTest {
    explicit AppUnderTest(const QString &directory)
        : db(directory)
        , app(&db, &responder)
    {
        // Makes this database the one NorvanHolder::getDatabase() answers with, which the first
        // test compares against &t.db.
        NorvanHolder::follow(db);
        PlaceholderScreens::registerScreens(app);
        app.resize(360, 640);
    }
    // The destructor's body runs before the members are destroyed, so pending writes finish while
    // the database, its responder and the application all still exist.
    ~AppUnderTest() { db.waitForWrites(); }

    // Starting opens the way for the database's result, showing completes the application. The
    // first screen is chosen only after both, and not before this returns for certain, so callers
    // wait with QTRY_VERIFY.
    void startAndShow(const QString &logDir)
    {
        app.start(logDir);
        app.show();
    }

    // The order of these members matters: the application is given pointers to the other two, so
    // it is built last and destroyed first. The responder likewise outlives the database.
    DatabaseResponder responder;
    Database db;
    ZorvikMobileApp app;
};

// A stored user whose activation code maps to a profile, with or without the PIN bypass.
void writeStoredUser(const QString &dir, const QString &locale, bool pinBypass)
{
    // The rows go into the file before any Database opens it. They form a chain: activation code
    // ACT-1 leads to profile code AUDITOR, that profile has SEQ 7, and the optional restriction
    // row refers to it by PROFILE_SEQ 7.
    test::FixtureBuilder fixture(QDir(dir).filePath(QString(Database::LIVE_FILE)));
    fixture.insert(u"sync_nv_activation"_s, {{u"ACT_CODE"_s, u"ACT-1"_s}, {u"PROFILE_CODE"_s, u"AUDITOR"_s}});
    fixture.insert(u"nv_profiles"_s, {{u"SEQ"_s, 7}, {u"CODE"_s, u"AUDITOR"_s}});
    if (pinBypass) {
        fixture.insert(u"nv_profile_ui_restrictions"_s,
            {{u"PROFILE_SEQ"_s, 7}, {u"UI_CODE"_s, u"ZorvikPINBypass.SHOW"_s}, {u"SHOW_HIDE"_s, u"Y"_s}});
    }
    // The check macros leave the enclosing function with a plain return, so this helper has to
    // return void.
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));

    DatabaseResponder responder;
    Database db(dir);
    NorvanHolder::follow(db);
    // The spy is in place before init() so that the result cannot slip past it.
    EventSpy<DatabaseEvent> ready(&responder, DatabaseEvent::RESULT_EVENT);
    db.init(&responder);
    QVERIFY(ready.wait());
    // The activation code has to be the one inserted above, or the user would not map to the
    // AUDITOR profile. The locale is the caller's, so a test can tell it from the device's
    // language.
    db.initializeUsers(u"auditor"_s, QString(), u"https://sync.invalid"_s, locale, u"ACT-1"_s, u"TWOWEEKS"_s);
    // The user has to be written before this local database closes, because the test opens the
    // same directory again with its own.
    QVERIFY(db.waitForWrites());
}

// The soft keyboard of a device that has one: shown when the test says so.
class SoftKeyboard : public InputPanel
{
public:
    using InputPanel::InputPanel;
    [[nodiscard]] bool isVisible() const override { return m_visible; }
    void setShown(bool shown)
    {
        // The state changes before the signal goes out, so a slot that asks isVisible() gets the
        // new answer.
        m_visible = shown;
        Q_EMIT visibleChanged();
    }

private:
    bool m_visible = false;
};

// A first screen whose rows get their texts in their deferred commits, as the PIN login's do.
class RowsScreen : public QTXMobileView
{
protected:
    // Two rows with a caption and a field each make four labels, the number the first-frame test
    // waits for. The two spaces at the end of the captions belong to the text it compares.
    void createChildren() override
    {
        // In a scrolled column, as the enrolment screens hold theirs.
        auto *scroller = new QScrollArea(this);
        scroller->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (const QString &caption : {u"Last synchronization:  "_s, u"User name:  "_s}) {
            auto *row = new LabelledLabel(content);
            row->setLblTxt(caption);
            row->setFieldTxt(u"26 December 2026"_s);
            column->addWidget(row);
        }
        column->addStretch(1);
        scroller->setWidget(content);
        (new QVBoxLayout(this))->addWidget(scroller);
    }
    // Asks for its frame while it is shown, as a screen that focuses a field on show does.
    void showEvent(QShowEvent *event) override
    {
        QTXMobileView::showEvent(event);
        update();
    }
};

// What each label of a labelled row looked like the first time it was painted.
class FirstPaints : public QObject
{
public:
    // Both widths are taken at the same first paint: what the layout gave the label and what its
    // text needed then. A width below wanted means that the text was painted cut off.
    struct Seen {
        QString text;
        int width = 0;
        int wanted = 0;
    };
    QList<Seen> seen;

protected:
    // Installed on the application object, this sees a paint event before the label handles it, so
    // the values are those the frame is painted with. Only labels directly inside a LabelledLabel
    // count, each once. Returning false lets the event go on; true would stop the painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (event->type() == QEvent::Paint && label && qobject_cast<LabelledLabel *>(label->parent())
            && !m_painted.contains(label)) {
            m_painted.append(label);
            seen.append({label->text(), label->width(), label->sizeHint().width()});
        }
        return false;
    }

private:
    // Used for identity only: the pointers are compared, not followed, so a label deleted later
    // does no harm here.
    QList<QObject *> m_painted;
};
} // namespace

class tst_ZorvikMobileApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // These states live as long as the process, so each test would otherwise begin with the
        // database, orientation or locale the one before it left behind.
        NorvanHolder::resetForTesting();
        AuditConstants::resetDeviceState();
        ResourceManager::instance().setLocaleChain(ResourceManager::instance().availableLocales());
        // Pins the device language so that results do not depend on the machine. It is set before
        // a test builds its application, and cleanup() takes it away again.
        qputenv("QTX_DEVICE_LANGUAGE", "pt-BR");
    }
    void cleanup()
    {
        // Runs after a failed test too. The test's local application is already destroyed by then,
        // so this only clears what the static managers may still hold.
        AlertManager::closeAlert();
        BusyIndicatorManager::hideBusyIndic();
        qunsetenv("QTX_DEVICE_LANGUAGE");
    }

    void emptyStorageOpensActivationInDeviceLanguage();
    void storedUserOpensFirstScreen_data();
    void storedUserOpensFirstScreen();
    void administratorModeOpensAdminLogin_data();
    void administratorModeOpensAdminLogin();
    void databaseResultBeforeApplicationCompleteStillChooses();
    void databaseThatCannotOpenShowsReason();
    void damagedDatabaseGetsItsAdviceAndStaysUntouched();
    void startupAdviceFitsTheReason_data();
    void startupAdviceFitsTheReason();
    void damagedUserPageShowsErrorInsteadOfActivation();
    void strangersJournalIsToldAndTheDeviceStaysEnrolled();
    void firstFrameOfTheFirstScreenIsLaidOutForItsTexts();
    void navToViewPushesOnlyFromInsideTheTree();
    void alertEventsCoverTheApplication();
    void busyEventCoversActiveScreen();
    void keyboardCoverIsSingleAndStaysUntilTapped();
    void tapOnTheCoverClosesAFieldsKeyboard();
    void desktopKeyboardLaysNoCover();
    void coverFollowsTheKeyboard();
    void hardwareKeysAreSwallowed();
    void orientationFollowsShape_data();
    void orientationFollowsShape();
};

void tst_ZorvikMobileApp::emptyStorageOpensActivationInDeviceLanguage()
{
    test::TestStorage storage;
    test::LogCapture logs;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());

    QVERIFY(logs.contains(LogLevel::Info, u"init:Application started"_s));
    // The contains() check above has already shown that the message is there, so the iterator can
    // be dereferenced without comparing it with cend().
    const auto started = std::find_if(logs.events().cbegin(), logs.events().cend(),
        [](const LogEvent &e) { return e.message == u"init:Application started"_s; });
    QCOMPARE(started->category, u"Zorvik"_s);
    QVERIFY(logs.contains(LogLevel::Info, u"navigate:User not found, to go activation"_s));
    QVERIFY(QFileInfo::exists(QDir(storage.path()).filePath(QString(Database::LIVE_FILE))));

    QCOMPARE(t.app.navigator()->stackNames(), QStringList{ScreenNames::ACTIVATION_VIEW});
    QCOMPARE(t.app.navigator()->activeView()->data().toMap().value(u"mode"_s).toString(), u"INITIAL"_s);
    // pt-BR matches the shipped pt_PT by its language.
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"pt_PT"_s});
    // The width is the one AppUnderTest gave the window, so this shows that startup published the
    // real size.
    QCOMPARE(AuditConstants::APP_WIDTH(), 360);
    QCOMPARE(AuditConstants::APP_SCALE_FACTOR(), 1.0);
    QCOMPARE(NorvanHolder::getDatabase(), &t.db);
    QCOMPARE(NorvanHolder::getNavigator(), t.app.navigator());
}

void tst_ZorvikMobileApp::storedUserOpensFirstScreen_data()
{
    QTest::addColumn<bool>("pinBypass");
    QTest::addColumn<QStringList>("stack");
    // The rows differ only in the restriction row of the fixture: without it the stack starts with
    // LOGIN_VIEW, with it HOME_VIEW takes that place and no login lies beneath.
    QTest::newRow("PIN login") << false << QStringList{ScreenNames::LOGIN_VIEW};
    QTest::newRow("profile grants PIN bypass") << true << QStringList{ScreenNames::HOME_VIEW};
}

void tst_ZorvikMobileApp::storedUserOpensFirstScreen()
{
    QFETCH(bool, pinBypass);
    QFETCH(QStringList, stack);
    test::TestStorage storage;
    writeStoredUser(storage.path(), u"es_ES"_s, pinBypass);
    test::LogCapture logs;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());

    // The log line is the same for both rows: it speaks of the PIN login even when the bypass then
    // leads to HOME_VIEW. The stack, not the log, tells the two apart.
    QVERIFY(logs.contains(LogLevel::Info, u"navigate:User found, to go PIN login"_s));
    QCOMPARE(t.app.navigator()->stackNames(), stack);
    // The stored user's locale, not the device's.
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"es_ES"_s});
    QCOMPARE(NorvanHolder::getUsername(), u"auditor"_s);
    if (!pinBypass)
        QVERIFY(t.app.navigator()->activeView()->data().toMap().isEmpty());
}

void tst_ZorvikMobileApp::administratorModeOpensAdminLogin_data()
{
    QTest::addColumn<bool>("storedUser");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("mode");
    // Both rows end on ADMIN_LOGIN_VIEW; only the mode handed to the screen and the log line show
    // whether a user was found.
    QTest::newRow("no user") << false << u"navigate:User not found, proceed to activation"_s << u"INITIAL"_s;
    // The PIN bypass is not consulted in this mode, even when granted.
    QTest::newRow("stored user") << true << u"navigate:User found, proceed to login"_s << QString();
}

void tst_ZorvikMobileApp::administratorModeOpensAdminLogin()
{
    QFETCH(bool, storedUser);
    QFETCH(QString, logLine);
    QFETCH(QString, mode);
    test::TestStorage storage;
    if (storedUser)
        writeStoredUser(storage.path(), u"en_US"_s, true);
    test::LogCapture logs;
    AppUnderTest t(storage.path());
    // Set before startup, because the choice of the first screen depends on it.
    t.app.isAdminModule = true;
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QVERIFY(logs.contains(LogLevel::Info, logLine));
    QCOMPARE(t.app.navigator()->stackNames(), QStringList{ScreenNames::ADMIN_LOGIN_VIEW});
    // With a stored user the expected mode is a null QString. It compares equal to the empty
    // string that value() and toString() give when the key is absent, so the row passes with no
    // mode at all.
    QCOMPARE(t.app.navigator()->activeView()->data().toMap().value(u"mode"_s).toString(), mode);
}

void tst_ZorvikMobileApp::databaseResultBeforeApplicationCompleteStillChooses()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    // Starting without showing forces the unusual order: the result arrives while the application
    // is not yet complete. The choice has to be kept back, and show() alone must then set it off,
    // since no second result comes.
    EventSpy<DatabaseEvent> result(&t.responder, DatabaseEvent::RESULT_EVENT);
    t.app.start(storage.path());
    QVERIFY(result.wait());
    QVERIFY(!t.app.isFirstScreenChosen());
    t.app.show();
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QCOMPARE(t.app.navigator()->activeViewName(), ScreenNames::ACTIVATION_VIEW);
}

void tst_ZorvikMobileApp::databaseThatCannotOpenShowsReason()
{
    test::TestStorage storage;
    // A file where the database's folder should be: nothing can be opened there.
    const QString blocked = storage.filePath(u"not-a-folder"_s);
    // An ordinary file takes the path that AppUnderTest passes on as the database's directory. The
    // log directory given to startAndShow() is the usable storage above it, so only the database
    // is affected.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    test::LogCapture logs;
    AppUnderTest t(blocked);
    // Connected before startup so that the signal is caught whenever it comes. Its first argument
    // is false when startup failed.
    QSignalSpy finished(&t.app, &ZorvikMobileApp::startupFinished);
    t.startAndShow(storage.path());
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);

    // Counts instead of just searching, so a failure that is reported twice is caught as well.
    int fatal = 0;
    QString logged;
    for (const LogEvent &e : logs.events()) {
        if (e.level == LogLevel::Fatal
            && e.message.startsWith(u"onInitError:Database initialization error."_s)) {
            ++fatal;
            logged = e.message;
        }
    }
    QCOMPARE(fatal, 1);
    // The database's own reason, not an empty "message=".
    QVERIFY2(logged.contains(u"not-a-folder"_s), qPrintable(logged));
    // Nothing signals that a screen was not chosen, so the event loop runs for 50 ms to give a
    // wrong late choice time to happen. An empty stack afterwards is the expected result.
    QTest::qWait(50);
    QVERIFY(!t.app.isFirstScreenChosen());
    QCOMPARE(t.app.navigator()->length(), 0);
    QVERIFY(AlertManager::isOpen());
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QCOMPARE(alert->host(), &t.app);
    QVERIFY(alert->isErrorType());
    QVERIFY(alert->message().startsWith(ResourceManager::instance().getString(u"ShellDatabaseOpenFailed"_s)));
    QVERIFY2(alert->message().contains(u"not-a-folder"_s), qPrintable(alert->message()));
    QCoreApplication::processEvents();
    const QImage image = test::rendered(&t.app);
    test::keepScreenshot(image, u"startup-database-error-360x640"_s);
    // The alert lies over the application's page, whichever came first.
    QWidget *top = t.app.childAt(5, 300);
    QVERIFY(top == alert || alert->isAncestorOf(top));
    // The box's geometry is used directly as a position in the application's image, which holds
    // because the alert starts at the application's origin. The sampled point is 4 pixels inside
    // the box's left edge, where its white ground shows.
    const QRect box = alert->box()->geometry();
    QVERIFY(test::near(image.pixel(box.left() + 4, box.center().y()), qRgb(255, 255, 255)));
}

void tst_ZorvikMobileApp::damagedDatabaseGetsItsAdviceAndStaysUntouched()
{
    test::TestStorage storage;
    const QString live = storage.filePath(QString(Database::LIVE_FILE));
    // A fixed pattern, not random bytes, so every run has the same damage: the first three bytes
    // are 7, 138 and 18 (2 * 131 + 7 = 269, less 251). The content is kept in memory to compare
    // the file with it later.
    QByteArray damaged(8192, '\0');
    for (qsizetype i = 0; i < damaged.size(); ++i)
        damaged[i] = char((i * 131 + 7) % 251);
    QFile file(live);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    file.close();

    test::LogCapture logs;
    AppUnderTest t(storage.path());
    QSignalSpy finished(&t.app, &ZorvikMobileApp::startupFinished);
    t.startAndShow(storage.path());
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    const ResourceManager &texts = ResourceManager::instance();
    QVERIFY2(alert->message().startsWith(texts.getString(u"ShellDatabaseOpenFailedDamaged"_s)),
        qPrintable(alert->message()));
    // Byte for byte the same: startup may report the damage but must not repair, replace or
    // recreate the file. The comparison is repeated after the window has closed, since closing
    // could write too.
    QCOMPARE(test::TestStorage::fileBytes(live), damaged);

    // On a desktop the one way out of the alert ends the application's window.
    QCOMPARE(alert->alertButtonText(), texts.getString(u"ShellDatabaseOpenFailedClose"_s));
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&t.app), u"startup-damaged-database-360x640"_s);
    t.app.resize(1024, 768);
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&t.app), u"startup-damaged-database-1024x768"_s);
    // Checked before the click, so that the window's disappearance can be put down to the button.
    QVERIFY(t.app.isVisible());
    QTest::mouseClick(alert->button(), Qt::LeftButton);
    QTRY_VERIFY(!t.app.isVisible());
    QVERIFY(!AlertManager::isOpen());
    QCOMPARE(test::TestStorage::fileBytes(live), damaged);
}

void tst_ZorvikMobileApp::startupAdviceFitsTheReason_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");
    // The reasons are SQLite's own error texts. Two of them, read-only and cannot open, share one
    // piece of advice, and the last row has a reason that fits none of the others and falls back
    // to the general text.
    QTest::newRow("disk full") << u"database or disk is full"_s << u"ShellDatabaseOpenFailedFull"_s;
    QTest::newRow("read-only") << u"attempt to write a readonly database"_s
                               << u"ShellDatabaseOpenFailedNotWritable"_s;
    QTest::newRow("cannot open") << u"unable to open database file"_s
                                 << u"ShellDatabaseOpenFailedNotWritable"_s;
    QTest::newRow("locked") << u"database is locked"_s << u"ShellDatabaseOpenFailedInUse"_s;
    QTest::newRow("malformed") << u"database disk image is malformed"_s
                               << u"ShellDatabaseOpenFailedDamaged"_s;
    QTest::newRow("no known cause") << u"cannot create the directory /x"_s << u"ShellDatabaseOpenFailed"_s;
}

void tst_ZorvikMobileApp::startupAdviceFitsTheReason()
{
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    test::TestStorage storage;
    test::LogCapture logs;
    // The reason arrives as the database reports it; no file is needed for that.
    DatabaseResponder responder;
    // There is no database here, so the error sent below is the only outcome the application can
    // receive.
    ZorvikMobileApp app(nullptr, &responder);
    app.resize(360, 640);
    app.start(storage.path());
    app.show();
    // Sent after show() and handled during the call: the alert is looked up on the next line
    // without running the event loop.
    responder.dispatchEvent(DatabaseEvent::error(reason));
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    const QString text = ResourceManager::instance().getString(advice);
    // Guards the comparison below against a missing text, whether the lookup would answer with
    // nothing or with the key itself. Either could otherwise match on both sides.
    QVERIFY(!text.isEmpty() && text != advice);
    QCOMPARE(alert->message(), text + u"\n"_s + reason);
}

void tst_ZorvikMobileApp::damagedUserPageShowsErrorInsteadOfActivation()
{
    test::TestStorage storage;
    writeStoredUser(storage.path(), u"en_US"_s, false);
    // Overwrite the page that holds the users table.
    const QString live = QDir(storage.path()).filePath(QString(Database::LIVE_FILE));
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    {
        // A scope of its own closes this connection before the file is overwritten, so no open
        // handle or cached page stands between the damage and the next start.
        Database probe(storage.path());
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> ready(&responder, DatabaseEvent::RESULT_EVENT);
        probe.init(&responder);
        QVERIFY(ready.wait());
        // SQLite records for each table the number of the page where its tree begins. Only that
        // page is overwritten, so the file still opens as a database and the failure comes when
        // the users are read.
        rootPage = probe.executeQuery(u"SELECT rootpage FROM sqlite_master WHERE name = 'users'"_s)
                       .first()
                       .value(u"rootpage"_s)
                       .toLongLong();
        pageSize = probe.executeQuery(u"PRAGMA page_size"_s).first().first().toLongLong();
        QVERIFY(probe.waitForWrites());
    }
    // Page 1 holds the file header and the schema, and damaging it would test another case. A
    // value of 0 would mean that the query gave no usable number.
    QVERIFY(rootPage > 1);
    QFile file(live);
    // ReadWrite keeps the rest of the file; WriteOnly alone would truncate it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Pages count from 1, so page n starts at (n - 1) * pageSize: with pages of 4096 bytes, page 5
    // would start at 16384.
    QVERIFY(file.seek((rootPage - 1) * pageSize));
    file.write(QByteArray(int(pageSize), '\x5a'));
    file.close();

    test::LogCapture logs;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(AlertManager::isOpen());
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert->isErrorType());
    QVERIFY(alert->message().startsWith(
        ResourceManager::instance().getString(u"ShellDatabaseOpenFailedDamaged"_s)));
    QVERIFY2(alert->message().contains(u"malformed"_s), qPrintable(alert->message()));
    // An unreadable users table must not pass for an empty one: that would send an enrolled device
    // back to activation.
    QVERIFY(!t.app.navigator()->stackNames().contains(ScreenNames::ACTIVATION_VIEW));
    QVERIFY(!logs.contains(LogLevel::Info, u"navigate:User not found, to go activation"_s));
}

void tst_ZorvikMobileApp::strangersJournalIsToldAndTheDeviceStaysEnrolled()
{
    test::TestStorage storage;
    writeStoredUser(storage.path(), u"en_US"_s, false);
    // Another database's hot journal lies beside the enrolled device's file.
    const QString other = storage.filePath(u"other.db"_s);
    const QString crashed = storage.filePath(u"crashed.db"_s);
    test::FixtureBuilder otherFile(other);
    QVERIFY2(otherFile.finish(), qPrintable(otherFile.errorText()));
    QString error;
    // The recursive query yields i from 1 to 5000 with 200 random bytes each, about 1 MB of new
    // content in a transaction that also drops a table. The capture leaves its rollback journal
    // beside the path in crashed.
    QVERIFY2(test::captureCrashedTransaction(other,
                 {u"DROP TABLE nv_visits"_s,
                     u"CREATE TABLE filler AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 5000) SELECT i, randomblob(200) AS b FROM n"_s},
                 crashed, &error),
        qPrintable(error));
    const QString live = storage.filePath(QString(Database::LIVE_FILE));
    // SQLite finds a rollback journal by name alone, the database's file name plus "-journal".
    // Renaming it makes the stranger's journal look like the live file's own.
    QVERIFY(QFile::rename(crashed + u"-journal"_s, live + u"-journal"_s));

    test::LogCapture logs;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    // Still enrolled: the PIN login, not activation.
    QCOMPARE(t.app.navigator()->stackNames(), QStringList{ScreenNames::LOGIN_VIEW});
    QVERIFY(AlertManager::isOpen());
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    // A notice, not a failure: the device goes on.
    QVERIFY(alert->isInfoType());
    QVERIFY(!alert->isErrorType());
    QCOMPARE(alert->message(), ResourceManager::instance().getString(u"ShellDatabaseJournalKept"_s));
    // Startup sets the journal aside under a new name and does not delete it. The log has to name
    // that entry, and the old name has to be free, so SQLite no longer finds a journal for the
    // live file.
    const QStringList kept = QDir(storage.path()).entryList({u"norvan_kept_*"_s});
    QCOMPARE(kept.size(), 1);
    QVERIFY(logs.contains(LogLevel::Warn, kept.first()));
    QVERIFY(!QFile::exists(live + u"-journal"_s));
    test::keepScreenshot(test::rendered(&t.app), u"startup-journal-kept-360x640"_s);
    t.app.resize(1024, 768);
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&t.app), u"startup-journal-kept-1024x768"_s);
}

void tst_ZorvikMobileApp::firstFrameOfTheFirstScreenIsLaidOutForItsTexts()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.app.registerView(QString(ScreenNames::ACTIVATION_VIEW), [] { return new RowsScreen; });
    FirstPaints paints;
    // Installed before the window is shown; later, the first paints would be missed and a
    // corrected second frame would be recorded as the first.
    qApp->installEventFilter(&paints);
    t.startAndShow(storage.path());
    QTRY_COMPARE(paints.seen.size(), 4);
    qApp->removeEventFilter(&paints);

    // Painted once its commit had given it its text, and laid out for that text.
    QStringList painted;
    for (const FirstPaints::Seen &label : paints.seen) {
        painted.append(label.text);
        QVERIFY2(label.width >= label.wanted,
            qPrintable(u"\"%1\" first painted %2 wide, needs %3"_s.arg(label.text)
                           .arg(label.width)
                           .arg(label.wanted)));
    }
    // The order in which the labels are painted is not part of the check, so both lists are in
    // sorted order, where digits come before letters.
    painted.sort();
    QCOMPARE(painted,
        QStringList(
            {u"26 December 2026"_s, u"26 December 2026"_s, u"Last synchronization:  "_s, u"User name:  "_s}));
}

void tst_ZorvikMobileApp::navToViewPushesOnlyFromInsideTheTree()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    // Without an animation the push is complete when the dispatch returns, so the stack can be
    // compared at once.
    t.app.navigator()->setTransitionDuration(0);

    const QVariant request = QVariant::fromValue(QTXNavigationVO{ScreenNames::HOME_VIEW, u"data"_s});
    // With no parent there is no way up from this object to the application, so its request goes
    // unheard and the stack stays at one screen.
    QObject outsider;
    ZorvikEvents lost(ZorvikEvents::NAV_TO_VIEW, request);
    EventTarget::dispatchEvent(&outsider, lost);
    QCOMPARE(t.app.navigator()->length(), 1);

    // A child of the active view: the event climbs from the label through its parents to the
    // application, which pushes the screen and hands "data" on to it.
    auto *control = new QLabel(t.app.navigator()->activeView());
    ZorvikEvents heard(ZorvikEvents::NAV_TO_VIEW, request);
    EventTarget::dispatchEvent(control, heard);
    QCOMPARE(
        t.app.navigator()->stackNames(), (QStringList{ScreenNames::ACTIVATION_VIEW, ScreenNames::HOME_VIEW}));
    QCOMPARE(t.app.navigator()->activeView()->data().toString(), u"data"_s);

    // A request without a screen pushes nothing.
    ZorvikEvents empty(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{}));
    EventTarget::dispatchEvent(control, empty);
    ZorvikEvents noRequest(ZorvikEvents::NAV_TO_VIEW);
    EventTarget::dispatchEvent(t.app.navigator()->activeView(), noRequest);
    QCOMPARE(t.app.navigator()->length(), 2);
}

void tst_ZorvikMobileApp::alertEventsCoverTheApplication()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());

    auto *control = new QLabel(t.app.navigator()->activeView());
    // With no message given, the text is built from the list, each entry after a line break: A and
    // B give "\nA\nB".
    AlertEvent many(AlertEvent::SHOW_ALERTS,
        {.title = u"Sync"_s, .data = {u"A"_s, u"B"_s}, .isErrorAlert = false, .isSuccessAlert = true});
    EventTarget::dispatchEvent(control, many);
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QCOMPARE(alert->host(), &t.app);
    QCOMPARE(alert->message(), u"\nA\nB"_s);
    QVERIFY(alert->isSuccessType());
    QVERIFY(alert->closeButton());
    QVERIFY(!alert->auxButton());
    QCOMPARE(alert->alertButtonText(), u"Ok"_s);

    // A component no longer under the application object is not heard.
    QLabel removed;
    AlertEvent lost(AlertEvent::SHOW_ALERT, {.title = u"T"_s, .message = u"M"_s});
    EventTarget::dispatchEvent(&removed, lost);
    // The same pop-up as before shows that the unheard event neither replaced nor closed it.
    QCOMPARE(AlertManager::currentPopUp(), alert);
}

void tst_ZorvikMobileApp::busyEventCoversActiveScreen()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QTXMobileView *screen = t.app.navigator()->activeView();
    BusyIndicatorEvent show(BusyIndicatorEvent::SHOW_BUSY_INDICATOR, u"Saving..."_s);
    EventTarget::dispatchEvent(new QLabel(screen), show);
    // The indicator belongs to the active screen, unlike an alert, whose host is the whole
    // application. Any widget inside the screen can ask for it, and the screen itself can end it.
    QCOMPARE(BusyIndicatorManager::hostScreen(), screen);
    QVERIFY(BusyIndicatorManager::isVisibleOnScreen());
    BusyIndicatorEvent hide(BusyIndicatorEvent::HIDE_BUSY_INDICATOR);
    EventTarget::dispatchEvent(screen, hide);
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_ZorvikMobileApp::tapOnTheCoverClosesAFieldsKeyboard()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    // Qt gives keyboard focus only within the active window, so the field could not take it from
    // the click otherwise.
    QApplication::setActiveWindow(&t.app);
    auto *field = new QTXFormTiLabelled(t.app.navigator()->activeView());
    field->setDeviceType(ZorvikUtils::DEVICE_IOS);
    field->setLblTxt(u"Password"_s);
    // Required and left empty, the field has something to complain about once it checks itself;
    // that is where the "Error" text at the end comes from.
    field->setRequired(true);
    field->setGeometry(10, 100, 300, 90);
    field->show();
    QCoreApplication::processEvents();
    SoftKeyboard keyboard;
    // Takes the place of the application's own panel, so the test decides when a keyboard counts
    // as shown.
    t.app.setInputPanel(&keyboard);
    // The user taps into the field and the soft keyboard comes up: the
    // application lays its cover over itself.
    QTest::mouseClick(field->nativeInput(), Qt::LeftButton);
    QTRY_VERIFY(field->nativeInput()->hasFocus());
    keyboard.setShown(true);
    QTXKeyCover *cover = t.app.keyCover();
    QVERIFY(cover);
    // A tap on the cover closes the keyboard: the field loses the focus and checks itself.
    QTest::mouseClick(cover, Qt::LeftButton);
    QVERIFY(!t.app.keyCover());
    QVERIFY(!field->nativeInput()->hasFocus());
    QCOMPARE(field->errorLabel()->text(), u"Error"_s);
}

void tst_ZorvikMobileApp::keyboardCoverIsSingleAndStaysUntilTapped()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QWidget *field = new QLabel(t.app.navigator()->activeView());
    SoftKeyboard keyboard;
    t.app.setInputPanel(&keyboard);
    QVERIFY(!t.app.keyCover());
    keyboard.setShown(true);
    QTXKeyCover *shown = t.app.keyCover();
    QVERIFY(shown);

    // The keyboard's signal has already laid a cover. The two events that follow report the same
    // keyboard and must find that cover, not stack another on it; one tap would then no longer be
    // enough.
    ZorvikEvents raised(ZorvikEvents::KEYBOARD_RAISED);
    EventTarget::dispatchEvent(field, raised);
    QTXKeyCover *cover = t.app.keyCover();
    QCOMPARE(cover, shown);
    ZorvikEvents again(ZorvikEvents::KEYBOARD_RAISED);
    EventTarget::dispatchEvent(field, again);
    QCOMPARE(t.app.keyCover(), cover);
    QCOMPARE(t.app.findChildren<QTXKeyCover *>().size(), 1);
    QCOMPARE(cover->size(), QSize(360, 640));

    ZorvikEvents closed(ZorvikEvents::KEYBOARD_CLOSED);
    EventTarget::dispatchEvent(field, closed);
    // The event alone does not remove the cover, since the panel still reports itself visible; the
    // tap below does.
    QCOMPARE(t.app.keyCover(), cover);

    QTest::mouseClick(cover, Qt::LeftButton);
    QVERIFY(!t.app.keyCover());
    // keyCover() is null at once, but the widget itself is deleted later by the event loop, so its
    // disappearance has to be waited for.
    QTRY_COMPARE(t.app.findChildren<QTXKeyCover *>().size(), 0);
}

// Where no soft keyboard shows (a desktop), focusing a field lays no cover
// and the next click reaches what it is on: Activate takes one click.
void tst_ZorvikMobileApp::desktopKeyboardLaysNoCover()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QApplication::setActiveWindow(&t.app);
    // Uses the application's own panel, not a SoftKeyboard, and first makes sure that it reports
    // no visible keyboard here; the rest of the test rests on that.
    QVERIFY(t.app.inputPanel() && !t.app.inputPanel()->isVisible());
    auto *field = new QTXFormTiLabelled(t.app.navigator()->activeView());
    field->setLblTxt(u"Code"_s);
    field->setGeometry(10, 100, 300, 90);
    field->show();
    auto *button = new QPushButton(u"Activate"_s, t.app.navigator()->activeView());
    button->setGeometry(10, 220, 300, 50);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QCoreApplication::processEvents();
    QTest::mouseClick(field->nativeInput(), Qt::LeftButton);
    QTRY_VERIFY(field->nativeInput()->hasFocus());
    QTest::keyClicks(field->nativeInput(), u"ZRV-1"_s);
    QVERIFY(!t.app.keyCover());
    // A cover would take this click for itself and leave the count at 0.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

// The cover goes when the keyboard goes by itself, and the field keeps the focus.
void tst_ZorvikMobileApp::coverFollowsTheKeyboard()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    QApplication::setActiveWindow(&t.app);
    SoftKeyboard keyboard;
    t.app.setInputPanel(&keyboard);
    auto *field = new QTXFormTiLabelled(t.app.navigator()->activeView());
    field->setGeometry(10, 100, 300, 90);
    field->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(field->nativeInput(), Qt::LeftButton);
    QTRY_VERIFY(field->nativeInput()->hasFocus());
    QVERIFY(!t.app.keyCover());
    keyboard.setShown(true);
    QVERIFY(t.app.keyCover());
    // Hiding the panel removes the cover as a tap does, but with another effect on the field: a
    // tap takes its focus, this leaves it.
    keyboard.setShown(false);
    QVERIFY(!t.app.keyCover());
    QVERIFY(field->nativeInput()->hasFocus());
    QTRY_COMPARE(t.app.findChildren<QTXKeyCover *>().size(), 0);
}

namespace {
class KeyCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // A key event arrives accepted, and the base class, which would ignore it, is not called. Each
    // press is thus counted here and does not travel on to the parents.
    void keyPressEvent(QKeyEvent *) override { ++presses; }
};
} // namespace

void tst_ZorvikMobileApp::hardwareKeysAreSwallowed()
{
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    // The keys are sent straight to this widget, so the count stays at 0 only if they are stopped
    // before delivery. Handling them in a parent would come too late.
    auto *screenKeys = new KeyCounter(t.app.navigator()->activeView());
    const QStringList before = t.app.navigator()->stackNames();

    QTest::sendKeyEvent(QTest::Press, screenKeys, Qt::Key_Back, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Press, screenKeys, Qt::Key_HomePage, QString(), Qt::NoModifier);
    QCOMPARE(screenKeys->presses, 0);
    QCOMPARE(t.app.navigator()->stackNames(), before);
    // The text-editing Home key of a keyboard still reaches the screen.
    QTest::sendKeyEvent(QTest::Press, screenKeys, Qt::Key_Home, QString(), Qt::NoModifier);
    QCOMPARE(screenKeys->presses, 1);
}

void tst_ZorvikMobileApp::orientationFollowsShape_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("orientation");
    QTest::newRow("square") << QSize(800, 800) << u"PORTRAIT"_s;
    // Landscape needs a width strictly greater than the height: 801 by 800 is enough, while 800 by
    // 800 still counts as portrait.
    QTest::newRow("one wider") << QSize(801, 800) << u"LANDSCAPE"_s;
    // This is the size the window already has, so the resize changes nothing and the orientation
    // must have been set during startup.
    QTest::newRow("phone") << QSize(360, 640) << u"PORTRAIT"_s;
}

void tst_ZorvikMobileApp::orientationFollowsShape()
{
    QFETCH(QSize, size);
    QFETCH(QString, orientation);
    test::TestStorage storage;
    AppUnderTest t(storage.path());
    // The value before startup, as init() reset it. The portrait rows therefore show that it
    // really was updated.
    QCOMPARE(AuditConstants::APP_ORIENTATION(), u"LANDSCAPE"_s);
    t.startAndShow(storage.path());
    QTRY_VERIFY(t.app.isFirstScreenChosen());
    t.app.resize(size);
    // Compared without running the event loop: a visible widget gets its resize event during
    // resize(), so orientation, width and navigator size must all follow within that call.
    QCOMPARE(AuditConstants::APP_ORIENTATION(), orientation);
    QCOMPARE(AuditConstants::APP_WIDTH(), size.width());
    QCOMPARE(t.app.navigator()->size(), size);
}

QTEST_MAIN(tst_ZorvikMobileApp)
#include "tst_ZorvikMobileApp.moc"
