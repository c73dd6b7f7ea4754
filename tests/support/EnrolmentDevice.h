#pragma once

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "home/widgets/HomeScreens.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "settings/widgets/SettingsScreens.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

// Drives the enrolment screens through their widgets, as a person would:
// one start of the application and the steps from a new device to home.
namespace qtx::test {

inline QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// What the screens of a device are built with; unset, as the application
// builds them.
struct DeviceOptions {
    const Clock *clock = nullptr; // the wall clock when unset
    int lockoutTickMs = 1000; // the credential login's lock-out tick
    int pinIterations = PinDigest::DEFAULT_ITERATIONS;
    QNetworkAccessManager *network = nullptr; // the process's one manager when unset
    std::shared_ptr<InstallerPlatform> installer = {};
    FileChooser *fileChooser = nullptr;
    QUrl downloadHost = {};
    bool settingsPreferences = CapabilitiesHolder::SETTINGS_PREFERENCES;
    bool settingsReportFont = CapabilitiesHolder::SETTINGS_CUST_REPORT_FONT;
    QStringList cameras = {};
    // The settings screen's report generator window; without one its tile stays out.
    std::function<QWidget *()> reportWindow = {};
};

// The enrolment, home and settings screens, as the composition root registers them.
inline void registerDeviceScreens(
    ZorvikMobileApp &app, Database &db, Session &session, const DeviceOptions &options)
{
    const ScreenServices services{.database = db,
        .session = session,
        .clock = options.clock ? *options.clock : Clock::system(),
        .network = [network = options.network] { return network; },
        .fileChooser = options.fileChooser,
        .installer = options.installer};
    EnrolmentScreens::registerScreens(
        app, services, {.lockoutTickMs = options.lockoutTickMs, .pinIterations = options.pinIterations});
    HomeScreens::registerScreens(app, services);
    SettingsScreens::registerScreens(app, services,
        {.downloadHost = options.downloadHost,
            .preferences = options.settingsPreferences,
            .reportFont = options.settingsReportFont,
            .cameras = options.cameras,
            .reportWindow = options.reportWindow});
}

// How a device starts: an administrator build's first screens, the window's size.
struct DeviceStart {
    bool adminModule = false;
    QSize size = {360, 640};
};

// One start of the application on a storage directory, with the enrolment
// screens and the other first screens as stand-ins. Clearing all data ends
// the application; here that is only counted.
struct EnrolmentDevice {
    EnrolmentDevice(const QString &directory, const DeviceOptions &options, DeviceStart start = {})
        : db(directory)
        , session(db)
        , app(&db, &responder)
    {
        NorvanHolder::follow(db);
        app.isAdminModule = start.adminModule;
        db.files().setExitHandler([this] { ++exitRequests; });
        PlaceholderScreens::registerScreens(app);
        registerDeviceScreens(app, db, session, options);
        app.resize(start.size);
        app.start(directory);
        app.show();
    }
    ~EnrolmentDevice()
    {
        db.waitForWrites();
        AlertManager::closeAlert();
        BusyIndicatorManager::hideBusyIndic();
    }

    [[nodiscard]] QtxViewNavigator *nav() const { return app.navigator(); }
    [[nodiscard]] QString screen() const { return nav() ? nav()->activeViewName() : QString(); }
    template <typename T>
    [[nodiscard]] T *view() const
    {
        return nav() ? qobject_cast<T *>(nav()->activeView()) : nullptr;
    }
    [[nodiscard]] QVariantMap carrier() const { return nav()->activeView()->data().toMap(); }

    DatabaseResponder responder;
    Database db;
    Session session;
    ZorvikMobileApp app;
    int exitRequests = 0;
};

inline void type(QTXFormTiLabelled *field, const QString &text)
{
    field->nativeInput()->clear();
    QTest::keyClicks(field->nativeInput(), text);
}

inline void tap(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

inline bool busyShows(const QString &message)
{
    return BusyIndicatorManager::isVisibleOnScreen() && BusyIndicatorManager::overlay()
        && BusyIndicatorManager::overlay()->messageLabel()->text() == message;
}

// Starts the stand-in services on loopback with the demo data, and points
// the device's settings at its activation service; false and why otherwise.
inline bool startStandIns(
    std::unique_ptr<DevServer> &server, std::unique_ptr<SyncServices> &services, QString *error)
{
    server = std::make_unique<DevServer>(DevServer::Options{});
    services = std::make_unique<SyncServices>(*server);
    if (!server->start(error) || !services->start({}, error))
        return false;
    AppSettings::setValue(QString(ActivationClient::SETTING_URL), server->baseUrl().toString());
    AppSettings::setValue(QString(ActivationClient::SETTING_USERNAME), server->data().activationUsername());
    AppSettings::setValue(QString(ActivationClient::SETTING_PASSWORD), server->data().activationPassword());
    return true;
}

// From a fresh device to the credential login, with the code.
inline void activate(EnrolmentDevice &device, const QString &code)
{
    QTRY_COMPARE(device.screen(), QString(ScreenNames::ACTIVATION_VIEW));
    device.nav()->setTransitionDuration(0);
    auto *activation = device.view<QTXActivationView>();
    QVERIFY(activation);
    type(activation->codeField(), code);
    tap(activation->activateButton());
    QVERIFY(busyShows(text("Activating")));
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::INITIAL_LOGIN_VIEW), 15000);
}

// From the credential login to the home screen with a PIN.
inline void logInAndSetPin(
    EnrolmentDevice &device, const QString &user, const QString &password, const QString &pin)
{
    auto *login = device.view<QTXInitialLoginView>();
    QVERIFY(login);
    type(login->usernameField(), user);
    type(login->passwordField(), password);
    tap(login->loginButton());
    // The first synchronisation runs under the busy overlay.
    QVERIFY(busyShows(text("LabelSyncStatus")));
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::SET_PIN_VIEW), 60000);
    auto *setPin = device.view<QTXSetPinView>();
    QVERIFY(setPin);
    type(setPin->pinField(), pin);
    // Surrounding blanks and letter case do not matter to the comparison.
    type(setPin->confirmationField(), pin.toLower() + u' ');
    tap(setPin->setPinButton());
    QTRY_COMPARE_WITH_TIMEOUT(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW}, 15000);
}

// The stand-in services with their demo data and one device on a fresh
// storage directory, enrolled as the demo auditor: where the flows of an
// enrolled device start. start() builds the device with the first screens;
// a test adds the screens it drives, as the composition root adds them
// after those, and enrol() walks activation and the first log-in to home.
struct DemoDevice {
    static constexpr auto CODE = "ZRV-DEMO-2024";
    static constexpr auto USER = "jdoe";
    static constexpr auto PASSWORD = "Audit-2024";
    static constexpr auto PIN = "Ab12";

    DemoDevice() = default;
    DemoDevice(const DemoDevice &) = delete;
    DemoDevice &operator=(const DemoDevice &) = delete;
    ~DemoDevice() { stop(); }

    // The widget tests' styles, English and no device state from before,
    // then the stand-ins and the device; false and why when a service did not start.
    [[nodiscard]] bool start(QString *error, QSize size = {1024, 768})
    {
        useApplicationStyles(160);
        NorvanHolder::resetForTesting();
        AuditConstants::resetDeviceState();
        ResourceManager::instance().setLocaleChain({QStringLiteral("en_US")});
        storage = std::make_unique<TestStorage>();
        if (!startStandIns(server, services, error))
            return false;
        device = std::make_unique<EnrolmentDevice>(
            storage->path(), DeviceOptions{.pinIterations = 2000}, DeviceStart{.size = size});
        return true;
    }

    void enrol()
    {
        activate(*device, QString::fromLatin1(CODE));
        logInAndSetPin(
            *device, QString::fromLatin1(USER), QString::fromLatin1(PASSWORD), QString::fromLatin1(PIN));
        device->nav()->setTransitionDuration(0);
    }

    // The device goes before the services it talks to, the storage last.
    void stop()
    {
        device.reset();
        services.reset();
        server.reset();
        storage.reset();
        NorvanHolder::resetForTesting();
    }

    // A synchronisation from home's first tile with the auditor's password;
    // true once it has come back to home.
    [[nodiscard]] bool synchronise() const
    {
        device->nav()->popToFirstView();
        QTXHomeView *home = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return (home = device->view<QTXHomeView>()) && !home->actionItems()->tiles().isEmpty();
                },
                10000))
            return false;
        tap(home->actionItems()->tiles().first());
        QTXSynchronizeView *sync = nullptr;
        if (!QTest::qWaitFor([&] { return (sync = device->view<QTXSynchronizeView>()) != nullptr; }))
            return false;
        type(sync->passwordField(), QString::fromLatin1(PASSWORD));
        tap(sync->syncButton());
        const QStringList backHome{
            ScreenNames::HOME_VIEW, ScreenNames::SYNCHRONIZE_VIEW, ScreenNames::HOME_VIEW};
        return QTest::qWaitFor([&] { return device->nav()->stackNames() == backHome; }, 60000);
    }

    std::unique_ptr<TestStorage> storage;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<SyncServices> services;
    std::unique_ptr<EnrolmentDevice> device;
};

} // namespace qtx::test
