#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "devserver/AmfEndpoint.h"
#include "devserver/DevServer.h"
#include "devserver/DownloadHost.h"
#include "devserver/SyncServer.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/AuditConstants.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/FakeInstallerPlatform.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "sync/update/UpdateClient.h"
#include "sync/wire/User.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;
using test::busyShows;
using test::tap;
using test::text;
using test::type;

namespace {
const QString PASSWORD = u"Audit-2024"_s;
const QString DEMO_CODE = u"ZRV-DEMO-2024"_s;
// Serves the enrolment's synchronisation only (see the demo users).
const QString LAPSING_CODE = u"ZRV-LAPSE-2025"_s;
// With this name in the update settings the offered installer is started; with another one it is
// verified but not started.
const QString PUBLISHER = u"Zorvik Audits Ltd"_s;

// Screen names from the bottom of the stack to the top, so a device on its synchronise screen
// gives home first and the synchronise screen second.
QStringList screens(const test::EnrolmentDevice &device)
{
    return device.nav()->stackNames();
}
} // namespace

// The manual synchronisation driven through its widgets from home, against
// the stand-in services on loopback.
class tst_QTXSynchronizeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void synchronisesAndEndsOnANewHome();
    void leftWhileItRunsTheSynchronisationStillEnds();
    // Qt Test calls the function once for each row its _data() partner adds, with init() and
    // cleanup() around every row, so each row enrols a device of its own.
    void failuresStayOnTheScreenForAnotherTry_data();
    void failuresStayOnTheScreenForAnotherTry();
    void requestErrorsAreShownBeforeHome_data();
    void requestErrorsAreShownBeforeHome();
    void expiredCodeLeadsToANewActivation();
    void foundUpdateIsInstalledOnlyOnOk_data();
    void foundUpdateIsInstalledOnlyOnOk();

private:
    // A device enrolled with the code and user, from home on its synchronise screen.
    std::unique_ptr<test::EnrolmentDevice> enrolledOnSyncScreen(
        const QString &code, const QString &user, std::shared_ptr<InstallerPlatform> installer = {});

    // Destroyed in reverse order: the services, then the server, then the storage.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
};

void tst_QTXSynchronizeView::init()
{
    // These holders are reached through static calls and keep their state from one test to the
    // next, so they are reset before a device is built.
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    // Several checks compare with English literals, so the texts must not depend on the machine's
    // locale.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
}

void tst_QTXSynchronizeView::cleanup()
{
    // One failure row drops the services and the server itself, so both can be null here, which
    // reset() accepts. The device is a local of the test function and has been destroyed before
    // its storage goes.
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
}

// Gives null as soon as a step fails. The caller checks the pointer with QVERIFY, which ends the
// test there, so no test goes on with a half enrolled device.
std::unique_ptr<test::EnrolmentDevice> tst_QTXSynchronizeView::enrolledOnSyncScreen(
    const QString &code, const QString &user, std::shared_ptr<InstallerPlatform> installer)
{
    auto device = std::make_unique<test::EnrolmentDevice>(
        m_storage->path(), test::DeviceOptions{.pinIterations = 2000, .installer = std::move(installer)});
    test::activate(*device, code);
    // A failed check inside a helper returns from that helper only, so the test's state has to be
    // asked for here before the next step.
    if (QTest::currentTestFailed())
        return nullptr;
    test::logInAndSetPin(*device, user, PASSWORD, u"1234"_s);
    if (QTest::currentTestFailed())
        return nullptr;
    auto *home = device->view<QTXHomeView>();
    // The QTRY macros return without a value and cannot be used in a function that returns a
    // pointer, hence qWaitFor(). Home can be up before its tiles are, so the tiles are what is
    // waited for.
    if (!home || !QTest::qWaitFor([&] { return !home->actionItems()->tiles().isEmpty(); }, 5000))
        return nullptr;
    // The first tile is taken to be the synchronisation. If the tiles change their order, the wait
    // below times out and the tests here fail at their first check.
    tap(home->actionItems()->tiles().first());
    if (!QTest::qWaitFor([&] { return device->view<QTXSynchronizeView>() != nullptr; }, 5000))
        return nullptr;
    return device;
}

void tst_QTXSynchronizeView::synchronisesAndEndsOnANewHome()
{
    const std::unique_ptr<test::EnrolmentDevice> enrolled = enrolledOnSyncScreen(DEMO_CODE, u"jdoe"_s);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    QCOMPARE(screens(device), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW}));
    QVERIFY(AuditConstants::IS_SYNC_FROM_HOME());
    QCOMPARE(sync->title(), text("LoginTitle"));
    // Unlike the login screens it keeps Back and Home.
    QTRY_VERIFY(sync->backIcon() && sync->homeIcon());
    // Each side holds exactly one icon, so any further widget in either place fails the
    // comparison.
    QCOMPARE(sync->navigationContent(), QList<QWidget *>{sync->backIcon()});
    QCOMPARE(sync->actionContent(), QList<QWidget *>{sync->homeIcon()});
    // The device was enrolled as jdoe; the screen shows the name in capitals, as the users table
    // holds it.
    QCOMPARE(sync->usernameLabel()->fieldTxt(), u"JDOE"_s);
    // Read before the run, because the synchronisation brings a new users row. The value is needed
    // three times: for the label, for the date in the request, and as the lower bound of the new
    // date.
    const QDateTime before = device.db.executeQuery(u"SELECT last_sync_date FROM users"_s)
                                 .first()
                                 .value(u"last_sync_date"_s)
                                 .toDateTime();
    QVERIFY(before.isValid());
    // The label shows the local date with English month names: a stored 5 March 2024 reads "5
    // March 2024", without a leading zero.
    QCOMPARE(sync->lastSyncLabel()->fieldTxt(),
        QLocale(QLocale::English).toString(before.toLocalTime().date(), u"d MMMM yyyy"_s));
    QVERIFY(sync->passwordField()->nativeInput()->echoMode() == QLineEdit::Password);
    QCOMPARE(sync->syncButton()->labelText(), text("Login"));
    QVERIFY(!sync->statusLine()->isVisible());

    // The enrolment has synchronised once already, so the count is compared as a difference and
    // not with 1.
    const int acknowledged = int(m_services->data().acknowledgedFiles().size());
    // Capturing starts after the enrolment, so the search at the end covers the lines of the
    // manual run.
    test::LogCapture log;
    type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    // Checked without waiting: the busy text has to be up as soon as the tap returns. The text of
    // the next phase comes once the password has been accepted, so that one is polled for.
    QVERIFY(busyShows(text("VerifyUser")));
    QTRY_VERIFY_WITH_TIMEOUT(busyShows(text("SyncMessageProcessing")), 15000);
    QVERIFY(!sync->syncButton()->isEnabled());
    // The new home is pushed on top of the synchronise screen, which gives three entries; going
    // back to the old home would give one.
    QTRY_COMPARE_WITH_TIMEOUT(screens(device),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW, ScreenNames::HOME_VIEW}), 60000);
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(m_services->data().acknowledgedFiles().size(), acknowledged + 1);
    // The stored user's request, with the stored code, for what changed since the last one.
    const User request = User::fromAmf(m_services->data().lastRequest().value(0));
    QCOMPARE(request.name, u"JDOE"_s);
    QCOMPARE(request.activationCode, DEMO_CODE);
    // Compared in whole seconds, so fractions lost between the database and the request do not
    // matter.
    QCOMPARE(request.lastSyncDate.toSecsSinceEpoch(), before.toSecsSinceEpoch());

    const QVariantMap row
        = device.db.executeQuery(u"SELECT username, sync_code, last_sync_date FROM users"_s).first().toMap();
    QCOMPARE(row.value(u"username"_s).toString(), u"JDOE"_s);
    QCOMPARE(row.value(u"sync_code"_s).toString(), DEMO_CODE);
    QVERIFY(row.value(u"last_sync_date"_s).toDateTime() > before);
    QCOMPARE(NorvanHolder::getProfile(), u"AUDITOR"_s);
    // The new home lists the alerts of the new database.
    auto *home = device.view<QTXHomeView>();
    QVERIFY(home);
    QTRY_VERIFY(!home->alertRows().isEmpty());
    // Neither the password nor the activation code reached the log.
    for (const QString &line : log.lines()) {
        // The password is searched for exactly as typed, the code in any case, so a line with
        // zrv-demo-2024 would fail too.
        QVERIFY2(!line.contains(PASSWORD), qPrintable(line));
        QVERIFY2(!line.contains(DEMO_CODE, Qt::CaseInsensitive), qPrintable(line));
    }
}

// Taps Back in the middle of a run and checks that the run still finishes. With the screen gone
// there is no widget left to wait on, so the end is read from the services and the database.
void tst_QTXSynchronizeView::leftWhileItRunsTheSynchronisationStillEnds()
{
    const std::unique_ptr<test::EnrolmentDevice> enrolled = enrolledOnSyncScreen(DEMO_CODE, u"jdoe"_s);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    QTRY_VERIFY(sync->backIcon());
    const QDateTime before = device.db.executeQuery(u"SELECT last_sync_date FROM users"_s)
                                 .first()
                                 .value(u"last_sync_date"_s)
                                 .toDateTime();
    const int acknowledged = int(m_services->data().acknowledgedFiles().size());

    // Back, as soon as the synchronisation's first object is made: everything
    // the run does over the network comes after the screen has gone.
    struct BackOnRun : QObject {
        // Becomes null when the icon is destroyed with its screen, after which the filter does
        // nothing.
        QPointer<QWidget> back;
        bool tapped = false;
        // Installed on the application, this sees the events of all objects on the main thread. Qt
        // sends ChildAdded when an object gets a parent, so the first one seen under the
        // processing text marks the start of the run.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::ChildAdded && !tapped && back
                && busyShows(text("SyncMessageProcessing"))) {
                // Set before the tap, because the tap's own events pass through this filter again
                // and would otherwise cause a second tap.
                tapped = true;
                tap(back);
            }
            // Nothing is held back; every event goes on to its receiver.
            return false;
        }
    } backOnRun;
    // The icon has to be known before the filter is installed, since a null pointer makes the
    // filter pass over the start of the run.
    backOnRun.back = sync->backIcon();
    qApp->installEventFilter(&backOnRun);
    type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    QTRY_VERIFY_WITH_TIMEOUT(backOnRun.tapped, 15000);
    qApp->removeEventFilter(&backOnRun);
    QTRY_COMPARE(screens(device), QStringList{ScreenNames::HOME_VIEW});

    // The acknowledgement shows that the file was received. The new date is polled for separately,
    // because the database may still be changing over at that moment.
    QTRY_COMPARE_WITH_TIMEOUT(m_services->data().acknowledgedFiles().size(), acknowledged + 1, 60000);
    QTRY_VERIFY(device.db.executeQuery(u"SELECT last_sync_date FROM users"_s)
                    .first()
                    .value(u"last_sync_date"_s)
                    .toDateTime()
        > before);
    // Home stays as it was: no screen asks for another.
    QTest::qWait(100);
    // A run that still pushed its new home at the end would leave two entries here.
    QCOMPARE(screens(device), QStringList{ScreenNames::HOME_VIEW});
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(NorvanHolder::getProfile(), u"AUDITOR"_s);
}

void tst_QTXSynchronizeView::failuresStayOnTheScreenForAnotherTry_data()
{
    // The columns are the password to type, the fault to arrange after the enrolment, and the
    // status text to expect. An empty fault leaves the services as they are; an empty text accepts
    // any message that is not blank.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("breakWhat");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong password") << u"not-the-password"_s << QString() << text("PasswordWrong");
    // Sent as it is; the server refuses it.
    QTest::newRow("empty password") << QString() << QString() << text("PasswordWrong");
    // Not about the password: the fault says what it is.
    QTest::newRow("server gone") << PASSWORD << u"server"_s << text("SyncCannotConnect");
    // The refusal carries words of its own, but the screen is expected to show the general error
    // text.
    QTest::newRow("synchronisation refused") << PASSWORD << u"sync"_s << text("UnknownError");
    // A server that answers with an HTTP error or with something that is no
    // synchronisation answer has not synchronised anything.
    QTest::newRow("password check answers 500") << PASSWORD << u"check 500"_s << text("SyncCannotConnect");
    QTest::newRow("synchronisation answers 500") << PASSWORD << u"sync 500"_s << QString();
    QTest::newRow("synchronisation answers no record") << PASSWORD << u"sync malformed"_s << QString();
    QTest::newRow("synchronisation answers an empty record") << PASSWORD << u"sync empty"_s << QString();
    QTest::newRow("database file answers 500") << PASSWORD << u"download 500"_s << QString();
}

void tst_QTXSynchronizeView::failuresStayOnTheScreenForAnotherTry()
{
    QFETCH(QString, password);
    QFETCH(QString, breakWhat);
    QFETCH(QString, shown);
    const std::unique_ptr<test::EnrolmentDevice> enrolled = enrolledOnSyncScreen(DEMO_CODE, u"jdoe"_s);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    // Read now, since the "server" row destroys the services a few lines further on.
    const int acknowledged = int(m_services->data().acknowledgedFiles().size());
    // What the screen showed while the server (on this thread) took the request.
    bool busyWhileSyncing = false;
    // Both go only after the enrolment, so the password check is the first request that finds
    // nobody.
    if (breakWhat == "server"_L1) {
        m_services.reset();
        m_server.reset();
    } else if (breakWhat == "sync"_L1) {
        QPointer<QTXIconBtn> button = sync->syncButton();
        // Registered under the services' own destination and operation, the handler answers in
        // their place. The password check is left alone and still passes.
        m_server->syncEndpoint().registerOperation(QString(SyncDataService::FILE_SYNC_DESTINATION),
            QString(SyncDataService::FILE_SYNC_OPERATION), [&busyWhileSyncing, button](const RemotingCall &) {
                busyWhileSyncing = busyShows(text("SyncMessageProcessing")) && button && !button->isEnabled();
                return RemotingReply::failure(
                    QString(SyncDataService::PROCESSING_FAULT), u"Not now"_s, u"The server is busy"_s);
            });
    } else if (breakWhat == "check 500"_L1) {
        // The password check is the first request after the tap, so a single misbehaviour falls on
        // it.
        m_server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError, 1);
    } else if (breakWhat == "sync 500"_L1) {
        // The password check passes; the request after it is answered 500.
        AmfEndpoint *endpoint = &m_server->syncEndpoint();
        endpoint->registerOperation(QString(SyncServer::RESET_DESTINATION),
            QString(SyncServer::RESET_OPERATION), [endpoint](const RemotingCall &) {
                // Armed from inside the password check, so that the one error is spent on the
                // request that follows. Armed before the tap, it would hit the check itself, as in
                // the branch above.
                endpoint->setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError, 1);
                return RemotingReply::ok(true);
            });
    } else if (breakWhat == "download 500"_L1) {
        // Every download request fails, so asking for the file a second time would not help
        // either.
        m_server->downloadHost()->misbehave(
            DownloadHost::Misbehaviour::ServerError, DownloadHost::EveryRequest);
    } else if (breakWhat == "sync malformed"_L1 || breakWhat == "sync empty"_L1) {
        // Both answers are successes as far as the remoting goes: a plain string is no record at
        // all, and an empty map is a record without fields. The client has to notice that from the
        // content.
        const QVariant answer = breakWhat == "sync empty"_L1 ? QVariant(QVariantMap{}) : QVariant(u"OK"_s);
        m_server->syncEndpoint().registerOperation(QString(SyncDataService::FILE_SYNC_DESTINATION),
            QString(SyncDataService::FILE_SYNC_OPERATION),
            [answer](const RemotingCall &) { return RemotingReply::ok(answer); });
    }

    type(sync->passwordField(), password);
    tap(sync->syncButton());
    // Holds for every row, the empty password included: the screen starts a check and leaves the
    // verdict to the server.
    QVERIFY(busyShows(text("VerifyUser")));
    // The status line is the sign that the run has ended, whichever step failed.
    QTRY_VERIFY_WITH_TIMEOUT(sync->statusLine()->isVisible(), 30000);
    if (shown.isEmpty())
        QVERIFY2(!sync->statusLine()->text().trimmed().isEmpty(), "the failure says nothing");
    else
        QCOMPARE(sync->statusLine()->text(), shown);
    QCOMPARE(sync->statusLine()->palette().color(QPalette::WindowText), QColor(0xFF0000));
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // Only the handler of the "sync" row can set the flag, so this also proves that the request
    // reached it. In the other rows it keeps its initial false.
    QCOMPARE(busyWhileSyncing, breakWhat == "sync"_L1);
    QCOMPARE(screens(device), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW}));
    // Ready for another try, with what was typed.
    QVERIFY(sync->syncButton()->isEnabled());
    QCOMPARE(sync->passwordField()->text(), password);
    // Null in the "server" row. Elsewhere a failed run must not have told the server that a file
    // arrived.
    if (m_services)
        QCOMPARE(m_services->data().acknowledgedFiles().size(), acknowledged);
    // The next key press anywhere takes the line away.
    QTest::qWait(10);
    // End moves the cursor without changing the text, so the key press does nothing but clear the
    // line.
    QTest::keyClick(sync->passwordField()->nativeInput(), Qt::Key_End);
    QVERIFY(!sync->statusLine()->isVisible());
    QVERIFY(!sync->passwordField()->nativeInput()->hasFocus());
}

// An expired code swaps the password form for a panel that leads to a new activation. The device's
// data must stay as it was until that is done.
void tst_QTXSynchronizeView::expiredCodeLeadsToANewActivation()
{
    // The code served the enrolment and has expired since.
    const std::unique_ptr<test::EnrolmentDevice> enrolled = enrolledOnSyncScreen(LAPSING_CODE, u"lapsed"_s);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    // The button is null until the panel has been built, so the pointer itself is what is polled.
    QTRY_VERIFY_WITH_TIMEOUT(sync->activateButton(), 30000);
    QVERIFY(sync->statusLine()->isVisible());
    QCOMPARE(sync->statusLine()->text(), u"ACTIVATION"_s);
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // The password and the sync button are gone; the panel says why.
    QCoreApplication::processEvents();
    // Both accessors give null and no labelled field is left below the screen, so the form has
    // been removed and not merely hidden.
    QVERIFY(!sync->passwordField());
    QVERIFY(!sync->syncButton());
    QVERIFY(sync->findChildren<QTXFormTiLabelled *>().isEmpty());
    QStringList texts;
    for (QLabel *label : sync->activationTexts()) {
        QVERIFY(label->isVisible());
        texts.append(label->text());
    }
    QCOMPARE(texts,
        (QStringList{u"Your activation code has expired, you will not be able to synchronize with current "
                     "database without entering new activation code"_s,
            u"If you have data you need to synchronize, please contact support"_s}));
    QCOMPARE(sync->activateButton()->label(), u"Activate"_s);
    test::keepScreenshot(test::rendered(&device.app), u"sync-activation-360x640@160"_s);
    // The events processed after the resize let the layout take its new size before the second
    // picture is made.
    device.app.resize(1024, 768);
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&device.app), u"sync-activation-1024x768@160"_s);
    // Nothing of the device's data was replaced.
    QCOMPARE(
        device.db.executeQuery(u"SELECT sync_code FROM users"_s).first().value(u"sync_code"_s).toString(),
        LAPSING_CODE);

    tap(sync->activateButton());
    // Activation replaces the whole stack, so there is no home left beneath it to go back to.
    QTRY_COMPARE(screens(device), QStringList{ScreenNames::ACTIVATION_VIEW});
    // Without a carrier the activation starts a first enrolment, which a new code lets go on.
    test::activate(device, DEMO_CODE);
    QCOMPARE(screens(device), (QStringList{ScreenNames::ACTIVATION_VIEW, ScreenNames::INITIAL_LOGIN_VIEW}));
    QCOMPARE(device.view<QTXInitialLoginView>()->viewMode(), u"INITIAL"_s);
}

void tst_QTXSynchronizeView::requestErrorsAreShownBeforeHome_data()
{
    // False taps the popup's button, true its close control. Both must lead on to home.
    QTest::addColumn<bool>("byClose");
    QTest::newRow("OK") << false;
    QTest::newRow("closed") << true;
}

void tst_QTXSynchronizeView::requestErrorsAreShownBeforeHome()
{
    QFETCH(bool, byClose);
    const std::unique_ptr<test::EnrolmentDevice> enrolled = enrolledOnSyncScreen(DEMO_CODE, u"jdoe"_s);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    // A recorded deletion that is not in the recorded form: the server refuses
    // it and says so in its answer, and the database it sends back lacks it.
    DatabaseResponder responder;
    // Set by the responder's error event, the way a failed write makes itself known here.
    bool failed = false;
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::ERROR_EVENT), &responder, [&](Event &) { failed = true; });
    device.db.executeNonQuery(
        u"INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE) VALUES (:u, :s, :d)"_s,
        {u":u"_s, u":s"_s, u":d"_s},
        {u"jdoe"_s, u"DELETE FROM nv_visits WHERE 1 = 1"_s, QDateTime::currentDateTime()}, &responder);
    // The insert runs in the background, so the flag says something only after the writes are
    // through. The order of the two operands matters for that reason.
    QVERIFY(device.db.waitForWrites() && !failed);

    type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    // The popup comes at the end of the run, after the server's answer has been read, hence the
    // long limit.
    QTRY_VERIFY_WITH_TIMEOUT(AlertManager::isOpen(), 60000);
    // One malformed deletion was recorded, so the server must report exactly one error.
    QCOMPARE(m_services->data().lastRequestErrors().size(), 1);
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QCOMPARE(alert->message(), text("SyncWindowRequestErrorsNotice"));
    QVERIFY(alert->isErrorType());
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    test::keepScreenshot(test::rendered(&device.app), u"sync-request-errors-360x640@160"_s);
    // Home waits until the auditor has seen it.
    QTest::qWait(100);
    QCOMPARE(screens(device), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW}));

    // The cast gives both branches of the conditional the same pointer type.
    tap(byClose ? alert->closeButton() : static_cast<QWidget *>(alert->button()));
    QTRY_COMPARE_WITH_TIMEOUT(screens(device),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW, ScreenNames::HOME_VIEW}), 30000);
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_QTXSynchronizeView::foundUpdateIsInstalledOnlyOnOk_data()
{
    // The columns are how the popup is answered, the publisher name put in the settings, and
    // whether the installer is then started.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("publisher");
    QTest::addColumn<bool>("starts");
    QTest::newRow("OK, signed by the publisher") << u"OK"_s << PUBLISHER << true;
    QTest::newRow("OK, signature not the publisher's") << u"OK"_s << u"Someone Else"_s << false;
    QTest::newRow("closed") << u"close"_s << PUBLISHER << false;
}

void tst_QTXSynchronizeView::foundUpdateIsInstalledOnlyOnOk()
{
    QFETCH(QString, answer);
    QFETCH(QString, publisher);
    QFETCH(bool, starts);
    // The publisher and the offer are in place before the device is enrolled, so the run started
    // below finds both.
    AppSettings::setValue(QString(UpdateClient::SETTING_PUBLISHER), publisher);
    m_services->update().offer({u"Zorvik-99.exe"_s, QByteArray("installer"), u"99.0.0"_s});
    // A desktop that can start installers, which this machine is not.
    auto platform = std::make_shared<test::FakeInstallerPlatform>();
    // The device shares the platform with the test, which reads its counters after the popup has
    // been answered.
    const std::unique_ptr<test::EnrolmentDevice> enrolled
        = enrolledOnSyncScreen(DEMO_CODE, u"jdoe"_s, platform);
    QVERIFY(enrolled);
    test::EnrolmentDevice &device = *enrolled;
    auto *sync = device.view<QTXSynchronizeView>();
    type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    QTRY_VERIFY_WITH_TIMEOUT(AlertManager::isOpen(), 60000);
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QCOMPARE(alert->title(), text("SynchronizePageAlertUpdateFoundTitle"));
    QCOMPARE(alert->message(), text("SychronizePageAlertUpdateFound"));
    QVERIFY(alert->isSuccessType());
    QCOMPARE(alert->alertButtonText(), u"OK"_s);
    // There is no second button, so closing the popup is the only way to decline the update.
    QVERIFY(!alert->auxButton() || !alert->auxButton()->isVisible());
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    test::keepScreenshot(test::rendered(&device.app), u"sync-update-found-360x640@160"_s);
    // The synchronisation is done, and the screen waits for the answer.
    QCOMPARE(screens(device), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW}));
    QVERIFY(sync->syncButton()->isEnabled());

    // OK asks for the installation; closing leaves the update alone.
    tap(answer == "OK"_L1 ? static_cast<QWidget *>(alert->button()) : alert->closeButton());
    QTRY_VERIFY(!AlertManager::isOpen());
    QCoreApplication::processEvents();
    // Verification comes before the start. OK with the right publisher gives verified 1, started 1
    // and exits 1; OK with another publisher gives 1, 0 and 0; closing gives 0 for all three, as
    // not even the signature is looked at.
    QCOMPARE(platform->started.size(), starts ? 1 : 0);
    QCOMPARE(platform->exits, starts ? 1 : 0);
    QCOMPARE(platform->verified.size(), answer == "OK"_L1 ? 1 : 0);
    // Unless the application ended, the screen stays where it is.
    QCOMPARE(screens(device), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW}));
    // True only for the row where OK was tapped and the signature did not match. Declining is no
    // error and leaves the status line hidden.
    const bool installFailed = answer == "OK"_L1 && !starts;
    QCOMPARE(sync->statusLine()->isVisible(), installFailed);
    if (installFailed)
        QCOMPARE(sync->statusLine()->text(), text("SynchronizePageUpdateInstallErrorLabel"));
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

QTEST_MAIN(tst_QTXSynchronizeView)
#include "tst_QTXSynchronizeView.moc"
