#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "platform/log/Log.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/Zorvik.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QNetworkInformation>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
QSize initialWindowSize(const QScreen *screen)
{
    // A tablet in landscape, within the desktop's free area.
    const QSize wanted(1024, 768);
    return screen ? wanted.boundedTo(screen->availableSize()) : wanted;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(u"qtx"_s);
    QApplication::setApplicationName(u"zorvik"_s);
    QApplication::setApplicationDisplayName(u"Zorvik"_s);

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption exitWhenStarted(
        u"exit-when-started"_s, u"Quit once the first screen is shown (exit code 1 when none is)."_s);
    const QCommandLineOption size(u"size"_s, u"Window size as WIDTHxHEIGHT."_s, u"size"_s);
    options.addOption(exitWhenStarted);
    options.addOption(size);
    options.process(application);

    qtx::Log::installQtMessageRouting();
    // Downloads resume when the network comes back; without a backend they
    // only learn of it through their own stall timers.
    QNetworkInformation::loadDefaultBackend();

    // The long-lived objects of the process; the application object only borrows them.
    qtx::DatabaseResponder responder;
    qtx::Database database;
    qtx::NorvanHolder::follow(database);
    qtx::Zorvik zorvik(&database, &responder);
    // Each screen library registers its own screens; a later registration replaces an earlier one.
    qtx::PlaceholderScreens::registerScreens(zorvik);

    // The auditor's skin and text-size preferences take effect once the style rules are in place.
    qtx::PreferencesHolder::setStyleApplier([](const QHash<QString, QString> &skins, int fontSizeIncrease) {
        qtx::StyleRegistry &styles = qtx::StyleRegistry::instance();
        for (auto it = skins.cbegin(); it != skins.cend(); ++it)
            styles.setSkinClass(it.key(), it.value());
        styles.setFontSizeIncrease(fontSizeIncrease);
    });
    qtx::PreferencesHolder::initializeRuntimePreferences();

    QSize windowSize = initialWindowSize(QGuiApplication::primaryScreen());
    if (options.isSet(size)) {
        const QStringList parts = options.value(size).split(u'x');
        if (parts.size() == 2 && parts.at(0).toInt() > 0 && parts.at(1).toInt() > 0)
            windowSize = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    zorvik.resize(windowSize);

    if (options.isSet(exitWhenStarted)) {
        QObject::connect(&zorvik, &qtx::ZorvikMobileApp::startupFinished, &zorvik, [&zorvik](bool shown) {
            // One more turn of the loop, so the first screen is laid out and painted.
            QTimer::singleShot(0, &zorvik, [shown] { QCoreApplication::exit(shown ? 0 : 1); });
        });
    }

    zorvik.start();
    zorvik.show();
    const int result = QApplication::exec();
    return result;
}
