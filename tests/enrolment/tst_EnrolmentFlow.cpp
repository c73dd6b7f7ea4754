#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXLinkButton.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/AmfEndpoint.h"
#include "devserver/DevServer.h"
#include "devserver/ServerDatabase.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "enrolment/PinDigest.h"
#include "enrolment/PinRetryDelay.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/InterfaceLocale.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"
#include "support/EnrolmentDevice.h"
#include "support/LogCapture.h"
#include "support/RenderChecks.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr auto USER = "jdoe";
constexpr auto PASSWORD = "Audit-2024";
constexpr auto CODE = "ZRV-DEMO-2024";
// The lock-out's second, shortened; the lock-out test takes one long enough
// to read the first countdown text before the first tick.
constexpr int LOCKOUT_TICK_MS = 5;
constexpr int READABLE_TICK_MS = 200;

using test::busyShows;
using test::tap;
using test::text;
using test::type;

// One start of the application with the lock-out tick of the test.
struct Device : test::EnrolmentDevice {
    explicit Device(const QString &directory, int lockoutTickMs = LOCKOUT_TICK_MS)
        : EnrolmentDevice(directory, {.lockoutTickMs = lockoutTickMs, .pinIterations = 2000})
    { }
};

// The captions and values of a listed row, as they read.
QStringList pairTexts(ZVAlertDetailRenderer *row)
{
    QStringList texts;
    for (LabelledLabel *pair : row->pairs())
        texts << pair->captionLabel()->text() << pair->valueLabel()->text();
    return texts;
}
} // namespace

// The enrolment and login screens driven through their widgets, against the
// stand-in services on loopback.
class tst_EnrolmentFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void enrolSetPinRestartAndLogInWithThePin();
    void deviceLanguageIsPreselectedAndAChoiceTakesOver_data();
    void deviceLanguageIsPreselectedAndAChoiceTakesOver();
    void activationRefusals_data();
    void activationRefusals();
    void threeWrongPasswordsLockTheLoginOut();
    void serverDownCannotConnect();
    void forgottenPinIsSetAgainAfterThePasswordCheck();
    void changeOfUserHandsTheDeviceOver();
    void pinBypassGoesStraightHome();
    void homeListsTheAlertsAndOpensOne();
    void homeTilesFollowTheOrientation_data();
    void homeTilesFollowTheOrientation();
    void enterSubmitsEveryForm();
    void pinColumnScrollsToLogin_data();
    void pinColumnScrollsToLogin();

private:
    // From a fresh device to the credential login, with the demo code.
    void activate(Device &device, const QString &code = QString::fromLatin1(CODE));
    // From the credential login to the home screen with a PIN.
    void logInAndSetPin(Device &device, const QString &user, const QString &pin);

    // An enrolled device with the PIN, started again on its PIN login.
    std::unique_ptr<Device> enrolAndStartAgain(const QString &pin);

    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
};

void tst_EnrolmentFlow::init()
{
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    qputenv("QTX_DEVICE_LANGUAGE", "en-GB");
    ResourceManager::instance().setLocaleChain(ResourceManager::instance().availableLocales());
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
}

void tst_EnrolmentFlow::cleanup()
{
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
    qunsetenv("QTX_DEVICE_LANGUAGE");
    // A language chosen by one case (its texts, faces and direction) is not the next one's.
    InterfaceLocale::apply(u"en_US"_s);
}

void tst_EnrolmentFlow::activate(Device &device, const QString &code)
{
    test::activate(device, code);
}

void tst_EnrolmentFlow::logInAndSetPin(Device &device, const QString &user, const QString &pin)
{
    test::logInAndSetPin(device, user, QString::fromLatin1(PASSWORD), pin);
}

std::unique_ptr<Device> tst_EnrolmentFlow::enrolAndStartAgain(const QString &pin)
{
    {
        Device device(m_storage->path());
        activate(device);
        logInAndSetPin(device, QString::fromLatin1(USER), pin);
        if (QTest::currentTestFailed())
            return nullptr;
    }
    NorvanHolder::resetForTesting();
    auto device = std::make_unique<Device>(m_storage->path());
    if (!QTest::qWaitFor([&] { return device->screen() == QString(ScreenNames::LOGIN_VIEW); }, 10000))
        return nullptr;
    device->nav()->setTransitionDuration(0);
    return device;
}

void tst_EnrolmentFlow::enrolSetPinRestartAndLogInWithThePin()
{
    test::LogCapture log;
    {
        Device device(m_storage->path());
        QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
        auto *activation = device.view<QTXActivationView>();
        // The device language, matched to the table, is chosen already: the list shows it
        // once the screen's first commit has run, as a person sees it.
        QTRY_COMPARE(activation->languageDropDown()->shownText(), u"English"_s);
        QVERIFY(activation->codeField()->nativeInput()->echoMode() == QLineEdit::Password);
        activate(device, u"  "_s + QString::fromLatin1(CODE) + u" "_s);
        QCOMPARE(device.carrier().value(u"code"_s).toString(), QString::fromLatin1(CODE));
        QCOMPARE(device.carrier().value(u"url"_s).toString(), m_server->syncUrl().toString());
        QCOMPARE(device.carrier().value(u"language"_s).toString(), u"en_US"_s);
        QCOMPARE(device.carrier().value(u"mode"_s).toString(), u"INITIAL"_s);
        QVERIFY(device.view<QTXInitialLoginView>()->title() == text("LoginTitle"));

        logInAndSetPin(device, QString::fromLatin1(USER), u"Ab12"_s);
        // Lower case to the server and the holder, upper case in the row.
        QCOMPARE(NorvanHolder::getUsername(), QString::fromLatin1(USER));
        // The synchronised profile is the one the screens follow from now on.
        QCOMPARE(NorvanHolder::getProfile(), u"AUDITOR"_s);
        const QList<QVariantMap> rows
            = device.db
                  .executeQuery(
                      u"SELECT username, pin, sync_url, sync_code, sync_profile, language FROM users"_s)
                  .toMaps();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(u"username"_s).toString(), u"JDOE"_s);
        QCOMPARE(rows.first().value(u"sync_url"_s).toString(), m_server->syncUrl().toString());
        QCOMPARE(rows.first().value(u"sync_code"_s).toString(), QString::fromLatin1(CODE));
        QCOMPARE(rows.first().value(u"sync_profile"_s).toString(), u"TWOWEEKS"_s);
        QCOMPARE(rows.first().value(u"language"_s).toString(), u"en_US"_s);
        QVERIFY(PinDigest::matches(u"ab12"_s, rows.first().value(u"pin"_s).toString()));
        // The synchronised database is in place: the server's visits are on the device.
        QVERIFY(!device.db.executeQuery(u"SELECT 1 FROM sync_nv_activation"_s).isEmpty());
    }

    // The next start, on the same storage, asks for the PIN.
    NorvanHolder::resetForTesting();
    Device device(m_storage->path());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::LOGIN_VIEW));
    device.nav()->setTransitionDuration(0);
    auto *pinLogin = device.view<LoginView>();
    QCOMPARE(pinLogin->userLabel()->fieldTxt(), u"JDOE"_s);
    QCOMPARE(pinLogin->changeUserLink()->label(), text("Not") + u" JDOE"_s);
    QVERIFY(!pinLogin->lastSyncLabel()->fieldTxt().isEmpty());
    for (const QString &wrong : {u"9999"_s, u" ab12"_s, u"ab12 "_s}) {
        type(pinLogin->pinField(), wrong);
        tap(pinLogin->loginButton());
        QVERIFY(pinLogin->statusLine()->isVisible());
        QCOMPARE(pinLogin->statusLine()->text(), text("LabelPinWrong"));
        QCOMPARE(device.screen(), QString(ScreenNames::LOGIN_VIEW));
    }
    type(pinLogin->pinField(), u"AB12"_s);
    tap(pinLogin->loginButton());
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});

    // Neither the password, the PIN nor the activation code reached the log.
    for (const QString &line : log.lines()) {
        QVERIFY2(!line.contains(QString::fromLatin1(PASSWORD)), qPrintable(line));
        QVERIFY2(!line.contains(QString::fromLatin1(CODE), Qt::CaseInsensitive), qPrintable(line));
        QVERIFY2(!line.contains(u"ab12"_s, Qt::CaseInsensitive), qPrintable(line));
    }
}

void tst_EnrolmentFlow::deviceLanguageIsPreselectedAndAChoiceTakesOver_data()
{
    QTest::addColumn<QByteArray>("deviceLanguage");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << QByteArray("es-ES") << u"Espa\u00f1ol"_s;
    QTest::newRow("same language") << QByteArray("pt-BR") << u"Portugu\u00eas"_s;
    // A locale of the table whose texts are not written yet still counts.
    QTest::newRow("no texts yet") << QByteArray("ja-JP") << u"Japanese"_s;
    QTest::newRow("none of the twelve") << QByteArray("sw-KE") << u"English"_s;
}

void tst_EnrolmentFlow::deviceLanguageIsPreselectedAndAChoiceTakesOver()
{
    QFETCH(QByteArray, deviceLanguage);
    QFETCH(QString, shown);
    qputenv("QTX_DEVICE_LANGUAGE", deviceLanguage);
    Device device(m_storage->path());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    auto *activation = device.view<QTXActivationView>();
    QTXLabelledMobileDropDown *dropDown = activation->languageDropDown();
    QTRY_COMPARE(dropDown->shownText(), shown);
    // Choosing Hebrew (the eighth row) makes it the interface language at once.
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(20, dropDown->captionRoom() + 10));
    MobileMenu *menu = dropDown->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QCOMPARE(menu->parentWidget(), activation);
    QListWidget *list = menu->list();
    list->scrollToItem(list->item(7));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
    QTRY_COMPARE(dropDown->shownText(), u"Hebrew"_s);
    QCOMPARE(activation->selectedLanguageIndex(), 7);
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"he_IL"_s});
}

void tst_EnrolmentFlow::activationRefusals_data()
{
    QTest::addColumn<QByteArray>("deviceLanguage");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("goesOnTouch");
    QTest::newRow("no code") << QByteArray("en-US") << QString() << text("ActivationCodeMissing") << false;
    QTest::newRow("wrong code") << QByteArray("en-US") << u"ZRV-WRONG"_s << text("ActivatingCodeWrong")
                                << true;
    QTest::newRow("expired code") << QByteArray("en-US") << u"ZRV-OLD-2019"_s << text("ActivatingCodeWrong")
                                  << true;
}

void tst_EnrolmentFlow::activationRefusals()
{
    QFETCH(QByteArray, deviceLanguage);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, goesOnTouch);
    qputenv("QTX_DEVICE_LANGUAGE", deviceLanguage);
    Device device(m_storage->path());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    auto *activation = device.view<QTXActivationView>();
    type(activation->codeField(), code);
    tap(activation->activateButton());
    QTRY_VERIFY(activation->statusLine()->isVisible());
    QCOMPARE(activation->statusLine()->text(), message);
    QCOMPARE(activation->statusLine()->palette().color(QPalette::WindowText), QColor(0xFF0000));
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    // After a refusal of the service the next touch hides the line; the
    // screen's own checks stay until a later outcome replaces them.
    QTest::qWait(10);
    QTest::keyClick(activation->codeField()->nativeInput(), Qt::Key_End);
    QCOMPARE(activation->statusLine()->isVisible(), !goesOnTouch);
    // Language and code are kept; the next try may go.
    QCOMPARE(activation->codeField()->text(), code);
}

void tst_EnrolmentFlow::threeWrongPasswordsLockTheLoginOut()
{
    Device device(m_storage->path(), READABLE_TICK_MS);
    activate(device);
    auto *login = device.view<QTXInitialLoginView>();
    type(login->usernameField(), QString::fromLatin1(USER));
    type(login->passwordField(), u"not-the-password"_s);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QVERIFY(login->loginButton()->isEnabled());
        tap(login->loginButton());
        QTRY_VERIFY_WITH_TIMEOUT(!BusyIndicatorManager::isVisibleOnScreen(), 15000);
        QVERIFY(login->statusLine()->isVisible());
        if (attempt < 3)
            QCOMPARE(login->statusLine()->text(), text("SyncWrongPassword"));
    }
    // The third failure locks at once, with the countdown from 1 min 30 s.
    QVERIFY(!login->loginButton()->isEnabled());
    QVERIFY(login->isLockedOut());
    QCOMPARE(login->statusLine()->text(), text("LockedOutMessage") + u"1 min 30 s"_s);
    // Enter does nothing while locked.
    QTest::keyClick(login->passwordField()->nativeInput(), Qt::Key_Return);
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // 90 ticks later three more attempts are allowed and the line is empty.
    QTRY_VERIFY_WITH_TIMEOUT(login->loginButton()->isEnabled(), 60000);
    QCOMPARE(login->statusLine()->text(), QString());
    QCOMPARE(login->attemptsLeft(), 3);
    type(login->passwordField(), QString::fromLatin1(PASSWORD));
    QTest::keyClick(login->passwordField()->nativeInput(), Qt::Key_Return);
    QVERIFY(busyShows(text("LabelSyncStatus")));
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::SET_PIN_VIEW), 60000);
}

void tst_EnrolmentFlow::serverDownCannotConnect()
{
    Device device(m_storage->path());
    activate(device);
    m_services.reset();
    m_server.reset();
    auto *login = device.view<QTXInitialLoginView>();
    type(login->usernameField(), QString::fromLatin1(USER));
    type(login->passwordField(), QString::fromLatin1(PASSWORD));
    tap(login->loginButton());
    QTRY_VERIFY_WITH_TIMEOUT(login->statusLine()->isVisible(), 15000);
    QCOMPARE(login->statusLine()->text(), text("SyncCannotConnect"));
    // A failed connection is an attempt as well.
    QCOMPARE(login->attemptsLeft(), 2);
    QCOMPARE(device.screen(), QString(ScreenNames::INITIAL_LOGIN_VIEW));
    QVERIFY(device.db.executeQuery(u"SELECT 1 FROM users"_s).isEmpty());
}

void tst_EnrolmentFlow::forgottenPinIsSetAgainAfterThePasswordCheck()
{
    const std::unique_ptr<Device> enrolled = enrolAndStartAgain(u"1111"_s);
    QVERIFY(enrolled);
    Device &device = *enrolled;
    // A run of wrong PINs left from before the PIN was forgotten.
    for (int i = 0; i < PinRetryDelay::FREE_FAILURES + 1; ++i)
        PinRetryDelay(Clock::system()).recordFailure();
    tap(device.view<LoginView>()->forgotPinLink());
    QCOMPARE(device.screen(), QString(ScreenNames::INITIAL_LOGIN_VIEW));
    auto *check = device.view<QTXInitialLoginView>();
    QCOMPARE(check->viewMode(), u"VERIFY"_s);
    QCOMPARE(check->title(), text("ButtonVerify"));
    // The stored user is shown, not asked for.
    QVERIFY(!check->usernameField());
    QCOMPARE(check->usernameLabel()->fieldTxt(), u"JDOE"_s);

    type(check->passwordField(), u"wrong"_s);
    tap(check->loginButton());
    QTRY_VERIFY_WITH_TIMEOUT(check->statusLine()->isVisible(), 15000);
    QCOMPARE(check->statusLine()->text(), text("PasswordWrong"));

    type(check->passwordField(), QString::fromLatin1(PASSWORD));
    tap(check->loginButton());
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::SET_PIN_VIEW), 15000);
    QCOMPARE(device.view<QTXSetPinView>()->viewMode(), u"RESET"_s);
    auto *setPin = device.view<QTXSetPinView>();
    type(setPin->pinField(), u"2222"_s);
    type(setPin->confirmationField(), u"2223"_s);
    tap(setPin->setPinButton());
    QCOMPARE(setPin->statusLine()->text(), text("PinMismatch"));
    type(setPin->confirmationField(), u"2222"_s);
    tap(setPin->setPinButton());
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
    // Home opens only once the new PIN is on disk.
    const QString stored
        = device.db.executeQuery(u"SELECT pin FROM users"_s).first().value(u"pin"_s).toString();
    QVERIFY(PinDigest::matches(u"2222"_s, stored));
    QVERIFY(!PinDigest::matches(u"1111"_s, stored));
    // The new PIN starts with no wait of the old one's wrong tries.
    const PinRetryDelay afterwards(Clock::system());
    QCOMPARE(afterwards.failuresInARow(), 0);
    QCOMPARE(afterwards.secondsToWait(), 0);
}

void tst_EnrolmentFlow::changeOfUserHandsTheDeviceOver()
{
    const std::unique_ptr<Device> enrolled = enrolAndStartAgain(u"1111"_s);
    QVERIFY(enrolled);
    Device &device = *enrolled;
    tap(device.view<LoginView>()->changeUserLink());
    QCOMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    QCOMPARE(device.carrier().value(u"mode"_s).toString(), u"SWITCH"_s);
    QCOMPARE(device.carrier().value(u"username"_s).toString(), u"JDOE"_s);
    activate(device);
    QCOMPARE(device.view<QTXInitialLoginView>()->viewMode(), u"SWITCH"_s);
    logInAndSetPin(device, m_server->data().users().at(1).name, u"3333"_s);
    const QList<QVariantMap> rows = device.db.executeQuery(u"SELECT username, pin FROM users"_s).toMaps();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(u"username"_s).toString(), m_server->data().users().at(1).name.toUpper());
    QVERIFY(PinDigest::matches(u"3333"_s, rows.first().value(u"pin"_s).toString()));
}

void tst_EnrolmentFlow::pinBypassGoesStraightHome()
{
    // The organisation grants the demo auditors' profile the PIN bypass.
    QString error;
    QVERIFY2(m_services->database().runScript(
                 u"INSERT INTO nv_profile_ui_restrictions (PROFILE_SEQ, UI_CODE, SHOW_HIDE) "
                 "SELECT SEQ, 'ZorvikPINBypass.SHOW', 'Y' FROM nv_profiles WHERE CODE = 'AUDITOR'"_s,
                 &error),
        qPrintable(error));
    {
        Device device(m_storage->path());
        // At the first enrolment no profile is known yet: the login comes first.
        activate(device);
        auto *login = device.view<QTXInitialLoginView>();
        type(login->usernameField(), QString::fromLatin1(USER));
        type(login->passwordField(), QString::fromLatin1(PASSWORD));
        tap(login->loginButton());
        // Its row's activation code selects the profile, which skips the PIN.
        QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::HOME_VIEW), 60000);
        QVERIFY(!device.nav()->stackNames().contains(QString(ScreenNames::SET_PIN_VIEW)));
        const QList<QVariantMap> rows = device.db.executeQuery(u"SELECT username, pin FROM users"_s).toMaps();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(u"username"_s).toString(), u"JDOE"_s);
        QVERIFY(rows.first().value(u"pin"_s).toString().isEmpty());
    }
    NorvanHolder::resetForTesting();
    Device device(m_storage->path());
    // Every later start opens home at once.
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));
    device.nav()->setTransitionDuration(0);

    // A new activation without a carrier, as after an expired code, goes home
    // too, and the stored row takes the new server and code.
    const QString newServer = u"http://127.0.0.1:9/zorvik/messagebroker/amf"_s;
    m_server->activationEndpoint().registerOperation(u"Activate"_s, u"getUrl"_s,
        [newServer](const RemotingCall &) { return RemotingReply::ok(newServer); });
    device.nav()->pushView(QString(ScreenNames::ACTIVATION_VIEW));
    auto *activation = device.view<QTXActivationView>();
    QVERIFY(activation);
    type(activation->codeField(), u"ZRV-ADMIN-2024"_s);
    tap(activation->activateButton());
    QTRY_COMPARE_WITH_TIMEOUT(device.nav()->stackNames(),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::ACTIVATION_VIEW, ScreenNames::HOME_VIEW}), 15000);
    const QVariantMap row
        = device.db.executeQuery(u"SELECT sync_url, sync_code FROM users"_s).first().toMap();
    QCOMPARE(row.value(u"sync_url"_s).toString(), newServer);
    QCOMPARE(row.value(u"sync_code"_s).toString(), u"ZRV-ADMIN-2024"_s);
    QCOMPARE(NorvanHolder::getSyncURL(), newServer);
}

void tst_EnrolmentFlow::homeListsTheAlertsAndOpensOne()
{
    Device device(m_storage->path());
    const auto shownIcon = [&device](QTXIconBtn *icon) { return icon && icon->isVisibleTo(device.nav()); };
    activate(device);
    logInAndSetPin(device, QString::fromLatin1(USER), u"1234"_s);
    auto *home = device.view<QTXHomeView>();
    QVERIFY(home);
    QTRY_VERIFY(home->alertList());
    // The rows come with the screen's next commit after the list.
    QTRY_COMPARE(home->alertRows().size(), 3);
    QCOMPARE(home->title(), text("HomeTitle"));
    // Home is left only through its own controls.
    QVERIFY(home->navigationContent().isEmpty());
    QVERIFY(home->actionContent().isEmpty());

    QStringList captions;
    for (QTXIconBtn *tile : home->actionItems()->tiles())
        captions.append(tile->labelText());
    QCOMPARE(captions,
        (QStringList{text("HomeTileSync"), text("HomeTileSearch"), text("HomeTileCalendar"),
            text("HomeTileSettings")}));
    QCOMPARE(home->alertsHeader()->lblTxt(), text("HomeAlerts"));

    // The demo alerts of the user's language, with "#DAYS#" read as seven and
    // "#COUNT#" taken out of the label, in the order the definitions come.
    QList<QPair<QString, QString>> shown;
    for (QTXHomeAlertRenderer *row : home->alertRows()) {
        shown.append({row->data().lblTxt, row->countLabel()->text()});
        // The label keeps to one line: what the row cannot hold ends in an ellipsis.
        const QString display = row->label()->text();
        QVERIFY2(display == row->data().lblTxt
                || (display.endsWith(QChar(0x2026)) && row->data().lblTxt.startsWith(display.chopped(1))),
            qPrintable(display));
    }
    const QList<QPair<QString, QString>> expected{{u"Visits in the next 7 days"_s, u"5"_s},
        {u"audits to schedule"_s, u"4"_s}, {u"Rush audits with special instructions"_s, u"2"_s}};
    QCOMPARE(shown, expected);
    QCOMPARE(home->alertRows().at(0)->backgroundColor(), QColor(0xF1F1F1));
    QCOMPARE(home->alertRows().at(1)->backgroundColor(), QColor(0xFFFFFF));

    tap(home->alertRows().at(2));
    QVERIFY(busyShows(text("Loading")));
    QTRY_COMPARE(
        device.nav()->stackNames(), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::ALERT_DETAIL_VIEW}));
    const QVariantMap opened = device.nav()->activeView()->data().toMap();
    QCOMPARE(opened.value(u"alertID"_s).toString(), u"3"_s);
    QCOMPARE(opened.value(u"numAlerts"_s).toLongLong(), 2);

    // The rush alert's first row: its flag icon, its pairs in caption order
    // with the reminder (an expression) as a date, and the visit it opens.
    auto *detail = device.view<ZVAlertDetailView>();
    QVERIFY(detail);
    QCOMPARE(detail->title(), text("AlertDetail"));
    // Its Back reaches the title bar at the screen's next commit, later on a loaded machine.
    QTRY_VERIFY(!detail->navigationContent().isEmpty());
    QTRY_COMPARE(detail->rows().size(), 2);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    const QString remind = QDateTime::currentDateTimeUtc().date().addDays(3).toString(u"MM/dd/yyyy"_s);
    QCOMPARE(pairTexts(detail->rows().first()),
        (QStringList{u"Audit"_s, u"A1003"_s, u"Remind on"_s, remind, u"Visit"_s, u"V1002"_s}));
    QVERIFY(detail->rows().first()->hasIcon());
    tap(detail->rows().first());
    QVERIFY(busyShows(text("PleaseWait")));
    QTRY_COMPARE(device.nav()->stackNames(),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::ALERT_DETAIL_VIEW, ScreenNames::VISIT_MAIN_VIEW}));
    QCOMPARE(device.nav()->activeView()->data().toString(), u"V1002"_s);
    // The visit view is left as any screen is; its icons reach the title bar at its next commit.
    QTRY_VERIFY(shownIcon(device.nav()->activeView()->homeIcon()));
    tap(device.nav()->activeView()->homeIcon());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));

    // The audits to schedule name their action in mixed case: the second row
    // opens the scheduling screen with its visit.
    home = device.view<QTXHomeView>();
    QTRY_VERIFY(home && home->alertList());
    // Counted afresh for the new instance.
    QTRY_COMPARE(home->alertRows().size(), 3);
    tap(home->alertRows().at(1));
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ALERT_DETAIL_VIEW));
    detail = device.view<ZVAlertDetailView>();
    QTRY_COMPARE(detail->rows().size(), 4);
    QStringList audits;
    for (ZVAlertDetailRenderer *row : detail->rows())
        audits.append(pairTexts(row).at(1));
    QCOMPARE(audits, (QStringList{u"A1003"_s, u"A1001"_s, u"A1002"_s, u"A1006"_s}));
    QCOMPARE(pairTexts(detail->rows().at(1)).mid(2, 2),
        (QStringList{
            u"Deadline"_s, QDateTime::currentDateTimeUtc().date().addDays(10).toString(u"MM/dd/yyyy"_s)}));
    tap(detail->rows().at(1));
    QTRY_COMPARE(device.screen(), QString(ScreenNames::SCHEDULER_SCREEN));
    QCOMPARE(device.nav()->activeView()->data().toString(), u"V1001"_s);
    QTRY_VERIFY(shownIcon(device.nav()->activeView()->backIcon()));
    tap(device.nav()->activeView()->backIcon());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ALERT_DETAIL_VIEW));
    QTRY_VERIFY(shownIcon(device.nav()->activeView()->backIcon()));
    tap(device.nav()->activeView()->backIcon());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));
    // The search and calendar tiles open screens that lead back as well.
    for (int tile : {1, 2}) {
        home = device.view<QTXHomeView>();
        QTRY_VERIFY(home && home->actionItems());
        tap(home->actionItems()->tiles().at(tile));
        QTRY_COMPARE(
            device.screen(), QString(tile == 1 ? ScreenNames::HOME_SEARCH_VIEW : ScreenNames::CALENDAR_VIEW));
        QTRY_VERIFY(shownIcon(device.nav()->activeView()->backIcon()));
        QTRY_VERIFY(shownIcon(device.nav()->activeView()->homeIcon()));
        tap(device.nav()->activeView()->backIcon());
        QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));
    }
    home = device.view<QTXHomeView>();
    QTRY_VERIFY(home && home->alertList());
    QTRY_COMPARE(home->alertRows().size(), 3);
    AuditConstants::setSyncFromHome(false);
    tap(home->actionItems()->tiles().first());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::SYNCHRONIZE_VIEW));
    QVERIFY(AuditConstants::IS_SYNC_FROM_HOME());
}

// A person at a keyboard ends each form with Enter, from the activation code
// to the PIN of the next start and the password of a synchronisation.
void tst_EnrolmentFlow::enterSubmitsEveryForm()
{
    const auto enter
        = [](QTXFormTiLabelled *field) { QTest::keyClick(field->nativeInput(), Qt::Key_Return); };
    {
        Device device(m_storage->path());
        QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
        device.nav()->setTransitionDuration(0);
        // Each form opens with its first field taking the keyboard, so a
        // keyboard user types at once.
        const auto focused = [] { return QApplication::focusWidget(); };
        auto *activation = device.view<QTXActivationView>();
        QTRY_COMPARE(focused(), activation->codeField()->nativeInput());
        type(activation->codeField(), QString::fromLatin1(CODE));
        enter(activation->codeField());
        QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::INITIAL_LOGIN_VIEW), 15000);
        auto *login = device.view<QTXInitialLoginView>();
        QTRY_COMPARE(focused(), login->usernameField()->nativeInput());
        type(login->usernameField(), QString::fromLatin1(USER));
        type(login->passwordField(), QString::fromLatin1(PASSWORD));
        enter(login->passwordField());
        QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::SET_PIN_VIEW), 60000);
        auto *setPin = device.view<QTXSetPinView>();
        QTRY_COMPARE(focused(), setPin->pinField()->nativeInput());
        type(setPin->pinField(), u"2468"_s);
        type(setPin->confirmationField(), u"2468"_s);
        enter(setPin->confirmationField());
        QTRY_COMPARE_WITH_TIMEOUT(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW}, 15000);
    }
    NorvanHolder::resetForTesting();
    Device device(m_storage->path());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::LOGIN_VIEW));
    device.nav()->setTransitionDuration(0);
    auto *pinLogin = device.view<LoginView>();
    QTRY_COMPARE(QApplication::focusWidget(), pinLogin->pinField()->nativeInput());
    // A wrong PIN ended with Enter says so, and the release of that Enter is
    // not yet the next key release that hides the line.
    type(pinLogin->pinField(), u"1111"_s);
    enter(pinLogin->pinField());
    QCoreApplication::processEvents();
    QVERIFY(pinLogin->statusLine()->isVisible());
    QCOMPARE(pinLogin->statusLine()->text(), text("LabelPinWrong"));
    type(pinLogin->pinField(), u"2468"_s);
    QTRY_VERIFY(!pinLogin->statusLine()->isVisible());
    enter(pinLogin->pinField());
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
    auto *home = device.view<QTXHomeView>();
    QTRY_VERIFY(home && home->actionItems());
    tap(home->actionItems()->tiles().first());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::SYNCHRONIZE_VIEW));
    auto *sync = device.view<QTXSynchronizeView>();
    QTRY_VERIFY(sync->passwordField());
    type(sync->passwordField(), QString::fromLatin1(PASSWORD));
    enter(sync->passwordField());
    QVERIFY(busyShows(text("VerifyUser")));
    QTRY_VERIFY_WITH_TIMEOUT(busyShows(text("SyncMessageProcessing")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(device.screen() != QString(ScreenNames::SYNCHRONIZE_VIEW), 60000);
}

void tst_EnrolmentFlow::pinColumnScrollsToLogin_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<bool>("loginInSight");
    QTest::newRow("phone portrait") << QSize(360, 640) << true;
    QTest::newRow("phone landscape") << QSize(640, 360) << false;
}

// On a phone at density 320 the PIN column, 150 design pixels down, is
// longer than the screen: it scrolls, and Login, reached by scrolling as a
// person does where it is out of sight, logs in.
void tst_EnrolmentFlow::pinColumnScrollsToLogin()
{
    QFETCH(QSize, logical);
    QFETCH(bool, loginInSight);
    QVERIFY(enrolAndStartAgain(u"2468"_s));
    NorvanHolder::resetForTesting();
    const auto restore = qScopeGuard([] {
        StyleRegistry::instance().setDensityClass(160);
        AuditConstants::resetDeviceState();
    });
    const QSize size = test::useDensity(logical, 320);
    test::EnrolmentDevice device(
        m_storage->path(), {.lockoutTickMs = LOCKOUT_TICK_MS, .pinIterations = 2000}, {.size = size});
    QTRY_COMPARE(device.screen(), QString(ScreenNames::LOGIN_VIEW));
    device.nav()->setTransitionDuration(0);
    auto *pinLogin = device.view<LoginView>();
    type(pinLogin->pinField(), u"2468"_s);
    auto *scroller = pinLogin->findChild<QScrollArea *>();
    QVERIFY(scroller);
    QTXIconBtn *login = pinLogin->loginButton();
    const auto inSight = [scroller, login] {
        const QRect inViewport(login->mapTo(scroller->viewport(), QPoint(0, 0)), login->size());
        return scroller->viewport()->rect().contains(inViewport);
    };
    QTRY_VERIFY(scroller->verticalScrollBar()->maximum() > 0);
    QCOMPARE(inSight(), loginInSight);
    const QPointF middle = QRectF(scroller->viewport()->rect()).center();
    for (int turns = 0; turns < 40 && !inSight(); ++turns) {
        QWheelEvent wheel(middle, scroller->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroller->viewport(), &wheel);
    }
    QVERIFY(inSight());
    QCOMPARE(scroller->verticalScrollBar()->value() > 0, !loginInSight);
    tap(login);
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

void tst_EnrolmentFlow::homeTilesFollowTheOrientation_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rows");
    QTest::addRow("phone portrait") << QSize(360, 640) << 2;
    QTest::addRow("phone landscape") << QSize(640, 360) << 1;
    QTest::addRow("tablet portrait") << QSize(768, 1024) << 2;
    QTest::addRow("tablet landscape") << QSize(1024, 768) << 1;
}

void tst_EnrolmentFlow::homeTilesFollowTheOrientation()
{
    QFETCH(QSize, size);
    QFETCH(int, rows);
    Device device(m_storage->path());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    device.nav()->setTransitionDuration(0);
    device.nav()->pushView(QString(ScreenNames::HOME_VIEW));
    // A device without alert definitions says so, as information, and lists none.
    QTRY_VERIFY(AlertManager::isOpen());
    const QTXAlertPopUp *none = AlertManager::currentPopUp();
    QCOMPARE(none->titleLabel()->text(), text("InfoTitle"));
    QCOMPARE(none->messageLabel()->text(), text("NoAlerts"));
    QVERIFY(none->isInfoType() && !none->isErrorType() && !none->isSuccessType());
    AlertManager::closeAlert();
    // Built at one orientation and turned to the other, as a device is.
    device.app.resize(size.transposed());
    QCoreApplication::processEvents();
    device.app.resize(size);
    auto *home = device.view<QTXHomeView>();
    QVERIFY(home);
    const bool landscape = size.width() > size.height();
    QTRY_COMPARE(AuditConstants::APP_ORIENTATION(),
        QString(landscape ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    const double p = 10 * AuditConstants::APP_SCALE_FACTOR();
    const int width = AuditConstants::APP_WIDTH();
    const int expectedWidth = int(landscape ? width / 4.0 - 2 * p : width / 2.0 - 4 * p);
    QTRY_COMPARE(home->actionItems()->itemWidth(), expectedWidth);
    QSet<int> tops;
    int left = width;
    int right = 0;
    for (QTXIconBtn *tile : home->actionItems()->tiles()) {
        QCOMPARE(tile->width(), expectedWidth);
        tops.insert(tile->y());
        const QRect onScreen(tile->mapTo(home, QPoint(0, 0)), tile->size());
        left = qMin(left, onScreen.left());
        right = qMax(right, onScreen.right() + 1);
    }
    QCOMPARE(tops.size(), rows);
    // The rows of tiles stand in the middle of the screen.
    QVERIFY2(
        qAbs(left - (width - right)) <= 1, qPrintable(u"%1 left, %2 right"_s.arg(left).arg(width - right)));
    // The header and the list stand below the tiles.
    QTRY_VERIFY(home->alertsHeader());
    QVERIFY(home->alertRows().isEmpty());
    QTRY_COMPARE(home->alertsHeader()->y(), home->actionItems()->y() + home->actionItems()->height());
    // Its caption sits in the middle of its band.
    const QLabel *caption = home->alertsHeader()->captionLabel();
    QCOMPARE(home->alertsHeader()->height(), qRound(40 * AuditConstants::APP_SCALE_FACTOR()));
    QVERIFY(qAbs(caption->geometry().center().y() - home->alertsHeader()->rect().center().y()) <= 1);
}

QTEST_MAIN(tst_EnrolmentFlow)
#include "tst_EnrolmentFlow.moc"
