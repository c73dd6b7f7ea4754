// Enrolment to the home screen against the stand-in services on loopback,
// driven through the real widgets offscreen as a person would: the wall time
// of each step (activation call, login with the first synchronisation, PIN
// hash, PIN check, set PIN to home, PIN login to home after a new start).

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "enrolment/PinDigest.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "home/widgets/HomeScreens.h"
#include "platform/core/AppSettings.h"
#include "platform/ui/ApplicationStyles.h"
#include "settings/widgets/SettingsScreens.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ZorvikMobileApp.h"
#include "state/NorvanHolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Both counts are odd, so median() lands on the true middle value: index 1 of 3 runs, index 3 of 7
// digests.
constexpr int RUNS = 3;
constexpr int DIGEST_RUNS = 7;

struct Device {
    explicit Device(const QString &directory)
        : db(directory)
        , session(db)
        , app(&db, &responder)
    {
        NorvanHolder::follow(db);
        PlaceholderScreens::registerScreens(app);
        const ScreenServices services{.database = db, .session = session};
        EnrolmentScreens::registerScreens(app, services);
        HomeScreens::registerScreens(app, services);
        SettingsScreens::registerScreens(app, services);
        app.resize(1024, 768);
        app.start(directory);
        app.show();
    }
    // The body of a destructor runs before the members are torn down, so queued writes are
    // finished while the database is still whole. A second Device on the same directory then finds
    // everything the first one stored.
    ~Device() { db.waitForWrites(); }

    // Gives an empty name while there is no navigator yet, so waitFor() can poll from the very
    // start.
    [[nodiscard]] QString screen() const
    {
        return app.navigator() ? app.navigator()->activeViewName() : QString();
    }
    // Null when the active view is of another type. It uses the navigator unchecked, so call it
    // only after waitFor() has succeeded.
    template <typename T>
    [[nodiscard]] T *view() const
    {
        return qobject_cast<T *>(app.navigator()->activeView());
    }
    bool waitFor(QLatin1StringView name)
    {
        // qWaitFor keeps the event loop running while it polls, which the network replies and
        // screen changes depend on. It gives up after 120 seconds.
        const bool shown = QTest::qWaitFor([&] { return screen() == QString(name); }, 120000);
        // From the first screen reached onwards the transitions take no time, so the later figures
        // hold no animation.
        if (shown)
            app.navigator()->setTransitionDuration(0);
        return shown;
    }

    // The order matters: session is built from db, and app takes the addresses of db and
    // responder. Destruction runs in reverse, so app goes before the objects it was given.
    DatabaseResponder responder;
    Database db;
    Session session;
    ZorvikMobileApp app;
};

void type(QTXFormTiLabelled *field, const QString &text)
{
    // The keys go to the inner native input. Typing is done before timed() starts its clock, so it
    // is not part of a figure.
    QTest::keyClicks(field->nativeInput(), text);
}

// Milliseconds from the tap to the screen named.
double timed(Device &device, QWidget *button, QLatin1StringView next)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is already running here because the click's handlers run inside this call.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    if (!device.waitFor(next))
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's list in its order. An even count gives the upper of
// the two middle values, and an empty list gives -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Plays one enrolment and one later start on a fresh directory. The keys begin with a digit so
// that the sorted map prints them in step order; steps 3 and 4 are added by main().
bool oneRun(std::map<QString, QList<double>> &figures)
{
    QTemporaryDir storage;
    qputenv("QTX_STORAGE_DIR", storage.path().toUtf8());
    // The holder is reached through static calls and is not a member of Device, so it is reset
    // before each new Device.
    NorvanHolder::resetForTesting();
    DevServer server{DevServer::Options{}};
    SyncServices services(server);
    QString error;
    // The services are started only once the server is up, and error then holds the text of
    // whichever failed.
    if (!server.start(&error) || !services.start({}, &error)) {
        std::fprintf(stderr, "bench: the stand-in server did not start: %s\n", qPrintable(error));
        return false;
    }
    AppSettings::setValue(QString(ActivationClient::SETTING_URL), server.baseUrl().toString());
    AppSettings::setValue(QString(ActivationClient::SETTING_USERNAME), server.data().activationUsername());
    AppSettings::setValue(QString(ActivationClient::SETTING_PASSWORD), server.data().activationPassword());
    const DemoData::DemoUser user = server.data().users().first();

    {
        // This scope ends the first application before the second one opens the same directory.
        Device device(storage.path());
        if (!device.waitFor(ScreenNames::ACTIVATION_VIEW))
            return false;
        // Views are fetched again after each step, since every tap leads to another screen.
        auto *activation = device.view<QTXActivationView>();
        type(activation->codeField(), user.activationCode);
        figures[u"1 activation call"_s].append(
            timed(device, activation->activateButton(), ScreenNames::INITIAL_LOGIN_VIEW));
        auto *login = device.view<QTXInitialLoginView>();
        type(login->usernameField(), user.name);
        type(login->passwordField(), user.password);
        figures[u"2 login and first sync"_s].append(
            timed(device, login->loginButton(), ScreenNames::SET_PIN_VIEW));
        auto *setPin = device.view<QTXSetPinView>();
        type(setPin->pinField(), u"2468"_s);
        type(setPin->confirmationField(), u"2468"_s);
        figures[u"5 set PIN to home shown"_s].append(
            timed(device, setPin->setPinButton(), ScreenNames::HOME_VIEW));
    }
    // The same storage is started again, now enrolled, so the PIN login is awaited instead of the
    // activation screen.
    NorvanHolder::resetForTesting();
    Device device(storage.path());
    if (!device.waitFor(ScreenNames::LOGIN_VIEW))
        return false;
    auto *pinLogin = device.view<LoginView>();
    type(pinLogin->pinField(), u"2468"_s);
    figures[u"6 PIN login to home shown"_s].append(
        timed(device, pinLogin->loginButton(), ScreenNames::HOME_VIEW));
    qunsetenv("QTX_STORAGE_DIR");
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    // Qt chooses its platform plugin while QApplication is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ApplicationStyles::install(160);

    std::map<QString, QList<double>> figures;
    for (int run = 0; run < RUNS; ++run) {
        if (!oneRun(figures))
            return 1;
    }
    // The digest is timed by itself, away from the screens, to show how much of steps 5 and 6
    // hashing can account for.
    const PinDigest digest;
    QString stored;
    for (int i = 0; i < DIGEST_RUNS; ++i) {
        QElapsedTimer clock;
        clock.start();
        stored = digest.hash(u"2468"_s);
        figures[u"3 PIN hash"_s].append(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        // Checks against the hash just made. The time is taken before ok is looked at, and a
        // mismatch ends the bench with exit code 1.
        const bool ok = PinDigest::matches(u"2468"_s, stored);
        figures[u"4 PIN check"_s].append(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!ok)
            return 1;
    }

    std::printf("enrolment to home, median of %d runs (PIN digest: %d iterations, median of %d)\n", RUNS,
        digest.iterations(), DIGEST_RUNS);
    for (const auto &[step, values] : figures)
        std::printf("  %-26s %9.1f ms\n", qPrintable(step), median(values));
    return 0;
}
