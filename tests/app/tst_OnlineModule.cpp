// The application's start as main composes it, the online screens behind the
// stand-ins that load their module. Beside this test's executable there is no
// module, as in an installation that lost it: the PIN login, which needs
// none, still logs the auditor in against the stand-in services, and an
// online screen opened from home says it cannot be opened and leads back.
#include "app/OnlineModule.h"
#include "controls/widgets/QTXIconBtn.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXHomeActionItems.h"
#include "enrolment/widgets/QTXHomeView.h"
#include "platform/log/LogLevel.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/UnavailableView.h"
#include "state/NorvanHolder.h"
#include "support/EnrolmentDevice.h"
#include "support/LogCapture.h"
#include "support/RenderChecks.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr auto USER = "jdoe";
constexpr auto PASSWORD = "Audit-2024";
constexpr auto CODE = "ZRV-DEMO-2024";
constexpr auto PIN = "1234";

using test::tap;
using test::text;
using test::type;
using Device = test::EnrolmentDevice;
} // namespace

class tst_OnlineModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();

    void standInsStandForEveryOnlineScreen();
    void withoutTheModuleAnOnlineScreenSaysItCannotOpenAndLeadsBack_data();
    void withoutTheModuleAnOnlineScreenSaysItCannotOpenAndLeadsBack();

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
};

void tst_OnlineModule::init()
{
    NorvanHolder::resetForTesting();
    qputenv("QTX_DEVICE_LANGUAGE", "en-US");
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    QString error;
    QVERIFY2(test::startStandIns(m_server, m_services, &error), qPrintable(error));
}

void tst_OnlineModule::cleanup()
{
    m_services.reset();
    m_server.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
    qunsetenv("QTX_DEVICE_LANGUAGE");
}

// The stand-ins are registered from the list of names, the module's screens
// from their factories: a screen in one and not the other would never open,
// or open as unavailable with its module loaded.
void tst_OnlineModule::standInsStandForEveryOnlineScreen()
{
    Device device(m_storage->path(), {});
    QStringList built = EnrolmentScreens::onlineScreens(device.app, device.db, {}).keys();
    QStringList named = EnrolmentScreens::onlineScreenNames();
    built.sort();
    named.sort();
    QCOMPARE(built, named);
    QVERIFY(!named.contains(QString(ScreenNames::LOGIN_VIEW)));
    QVERIFY(named.contains(QString(ScreenNames::ACTIVATION_VIEW)));
}

void tst_OnlineModule::withoutTheModuleAnOnlineScreenSaysItCannotOpenAndLeadsBack_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("phone") << QSize(360, 640);
    QTest::addRow("tablet") << QSize(1024, 768);
}

void tst_OnlineModule::withoutTheModuleAnOnlineScreenSaysItCannotOpenAndLeadsBack()
{
    QFETCH(QSize, size);
    const EnrolmentScreens::Options options{.pinIterations = 2000, .downloadHost = m_server->baseUrl()};
    {
        // The device enrolled by a build with every screen in process.
        Device enrolling(m_storage->path(), options);
        test::activate(enrolling, QString::fromLatin1(CODE));
        test::logInAndSetPin(
            enrolling, QString::fromLatin1(USER), QString::fromLatin1(PASSWORD), QString::fromLatin1(PIN));
        if (QTest::currentTestFailed())
            return;
    }

    // The start as main composes it: the local screens, then the stand-ins.
    test::LogCapture log;
    std::unique_ptr<OnlineModule> online; // outlives the application, as in main
    Device device(
        m_storage->path(), options, {.size = size, .screens = [&](ZorvikMobileApp &app, Database &db) {
                                         online = std::make_unique<OnlineModule>(db, options);
                                         EnrolmentScreens::registerLocalScreens(app, db, options);
                                         online->registerScreens(app);
                                     }});
    QTRY_COMPARE(device.screen(), QString(ScreenNames::LOGIN_VIEW));
    device.nav()->setTransitionDuration(0);
    auto *login = device.view<LoginView>();
    QVERIFY(login);
    type(login->pinField(), QString::fromLatin1(PIN));
    tap(login->loginButton());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));

    // Home's settings tile opens the settings screen's stand-in.
    auto *home = device.view<QTXHomeView>();
    QVERIFY(home);
    tap(home->actionItems()->tiles().last());
    QTRY_COMPARE(
        device.nav()->stackNames(), (QStringList{ScreenNames::HOME_VIEW, ScreenNames::SETTING_VIEW}));
    auto *unavailable = device.view<UnavailableView>();
    QVERIFY(unavailable);
    QCOMPARE(unavailable->screenName(), QString(ScreenNames::SETTING_VIEW));
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(unavailable->noteLabel()->text(), text("ShellScreenUnavailable"));
    QCOMPARE(device.nav()->actionBar()->title(), text("ShellScreenUnavailableTitle"));
    QVERIFY(log.contains(LogLevel::Error, u"The online screens cannot be loaded"_s));
    QVERIFY(log.contains(LogLevel::Error, u"zorvik-online.so"_s));
    QCoreApplication::processEvents();
    const QImage shown = test::rendered(&device.app);
    test::keepScreenshot(shown, u"online-unavailable-%1x%2"_s.arg(size.width()).arg(size.height()));
    const QStringList clipped = test::clippedLabels(&device.app);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));

    // A second opening tries no second load: it says so again, and why.
    QTRY_VERIFY(
        unavailable->backIcon() && unavailable->navigationContent().contains(unavailable->backIcon()));
    tap(unavailable->backIcon());
    QTRY_COMPARE(device.screen(), QString(ScreenNames::HOME_VIEW));
    log.clear();
    home = device.view<QTXHomeView>();
    QVERIFY(home);
    tap(home->actionItems()->tiles().last());
    QTRY_VERIFY(device.view<UnavailableView>());
    unavailable = device.view<UnavailableView>();
    QVERIFY(log.contains(LogLevel::Error, u"cannot be opened: the online screens are not loaded"_s));
    QVERIFY(!log.contains(LogLevel::Error, u"The online screens cannot be loaded"_s));
    QTRY_VERIFY(unavailable->homeIcon() && unavailable->actionContent().contains(unavailable->homeIcon()));
    tap(unavailable->homeIcon());
    QTRY_COMPARE(device.nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

QTEST_MAIN(tst_OnlineModule)
#include "tst_OnlineModule.moc"
