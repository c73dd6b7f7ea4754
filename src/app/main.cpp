#include "calendar/widgets/CalendarScreens.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "enrolment/widgets/EnrolmentScreens.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "home/widgets/HomeScreens.h"
#include "perform/widgets/PerformScreens.h"
#include "platform/camera/multimedia/CameraSourceChoice.h"
#include "platform/core/AppSettings.h"
#include "platform/core/BuildConfig.h"
#include "platform/core/NativeServices.h"
#include "platform/log/Log.h"
#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/FontConfigWarmUp.h"
#include "platform/ui/StyleRegistry.h"
#include "reports/CustomReportUtil.h"
#include "reports/PDFOpener.h"
#include "reports/widgets/CustomReportInstallWindow.h"
#include "review/widgets/ReviewScreens.h"
#include "search/panels/QTXSearchPopOverView.h"
#include "search/widgets/SearchScreens.h"
#include "settings/QueryPagePassword.h"
#include "settings/ReportFontDownload.h"
#include "settings/SupportSnapshot.h"
#include "settings/widgets/SettingsScreens.h"
#include "shell/ScreenServices.h"
#include "shell/Session.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/PlaceholderScreens.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/Zorvik.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"
#include "visit/widgets/VisitScreens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QNetworkInformation>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
QSize initialWindowSize(const QScreen *screen)
{
    // A tablet in landscape, within the desktop's free area.
    const QSize wanted(1024, 768);
    return screen ? wanted.boundedTo(screen->availableSize()) : wanted;
}

// The window for the design size asked for by --size, or why it cannot be
// used: a window that is not what was asked for would show a phone or tablet
// look that is not one. The screens lay a design size out at `scale` pixels
// per design pixel, as the tests render them.
std::optional<QSize> requestedWindowSize(
    const QString &value, const QScreen *screen, double scale, QString *problem)
{
    const QRegularExpressionMatch m = QRegularExpression(u"^(-?\\d{1,9})x(-?\\d{1,9})$"_s).match(value);
    if (!m.hasMatch()) {
        *problem = u"not WIDTHxHEIGHT in pixels, such as 360x640"_s;
        return std::nullopt;
    }
    const QSize design(m.captured(1).toInt(), m.captured(2).toInt());
    if (design.width() <= 0 || design.height() <= 0) {
        *problem = u"the width and the height must both be above 0"_s;
        return std::nullopt;
    }
    const QSize size = (QSizeF(design) * scale).toSize();
    const QSize screenSize = screen ? screen->size() : size;
    if (size.width() > screenSize.width() || size.height() > screenSize.height()) {
        *problem
            = u"larger than the screen, which is %1x%2"_s.arg(screenSize.width()).arg(screenSize.height());
        if (size != design) {
            // Qt's own scale factor shrinks the whole window, so it still shows every pixel of the look.
            const double fit = std::floor(100
                                   * qMin(double(screenSize.width()) / size.width(),
                                       double(screenSize.height()) / size.height()))
                / 100;
            *problem += u": at %1x the design size that is %2x%3; QT_SCALE_FACTOR=%4 before the command "
                        "shows it scaled to fit"_s.arg(scale)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fit);
        }
        return std::nullopt;
    }
    return size;
}
} // namespace

int main(int argc, char *argv[])
{
    // Before the toolkit starts, so the two overlap.
    qtx::FontConfigWarmUp::begin();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(u"qtx"_s);
    QApplication::setApplicationName(u"zorvik"_s);
    QApplication::setApplicationDisplayName(u"Zorvik"_s);

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption exitWhenStarted(u"exit-when-started"_s,
        u"Quit once the first screen is shown (exit code 1 when none is), and print \"shown-ns N\": the "
        "monotonic clock in nanoseconds when its first frame had been painted, and \"window WxH\": its size "
        "in pixels."_s);
    const QCommandLineOption size(u"size"_s,
        u"Window size as WIDTHxHEIGHT in design pixels, drawn at the density class's scale (360x640 at class "
        "320 is a window of 720x1280) and at most the screen's (default: 1024x768 within the screen)."_s,
        u"size"_s);
    const QCommandLineOption queryPageDigest(u"query-page-digest"_s,
        u"Read a password for the query page from the standard input and print the value of "
        "queryPage/passwordHash in settings.ini that opens the page with it."_s);
    options.addOption(exitWhenStarted);
    options.addOption(size);
    options.addOption(queryPageDigest);
    options.process(application);

    // From the standard input, so the password stands in no process list or shell history.
    if (options.isSet(queryPageDigest)) {
        // Exactly as typed: letter case and blanks count at the page.
        const QString password = QTextStream(stdin).readLine();
        if (password.isEmpty()) {
            std::fprintf(stderr, "zorvik: --query-page-digest: no password on the standard input\n");
            return 2;
        }
        std::printf("%s\n", qPrintable(qtx::QueryPagePassword::digest(password)));
        return 0;
    }

    // Refused before anything is opened or written.
    QSize windowSize = initialWindowSize(QGuiApplication::primaryScreen());
    if (options.isSet(size)) {
        QString problem;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const std::optional<QSize> requested = requestedWindowSize(
            options.value(size), screen, qtx::Zorvik::densityClassFor(screen) / 160.0, &problem);
        if (!requested) {
            std::fprintf(
                stderr, "zorvik: --size \"%s\": %s\n", qPrintable(options.value(size)), qPrintable(problem));
            return 2;
        }
        windowSize = *requested;
    }

    qtx::Log::installQtMessageRouting();

    // The long-lived objects of the process; the application object only borrows them.
    qtx::DatabaseResponder responder;
    qtx::Database database;
    qtx::NorvanHolder::follow(database);
    qtx::StatementLimits storedSql = database.storedSqlLimits();
    storedSql.timeBudgetMs = 1000
        * qtx::AppSettings::integer(
            u"database/storedSqlSeconds"_s, qtx::Database::DEFAULT_STORED_SQL_BUDGET_MS / 1000);
    database.setStoredSqlLimits(storedSql);
    // Started as it is made: the database opens meanwhile on its writer thread.
    qtx::Zorvik zorvik(&database, &responder);
    zorvik.isAdminModule = QTX_ADMIN_MODULE;
    // Each screen library registers its own screens; a later registration replaces an earlier one.
    qtx::PlaceholderScreens::registerScreens(zorvik);
    // Outlives the application object and its screens.
    qtx::Session session(database);
    const qtx::ScreenServices services{.database = database, .session = session};
    qtx::EnrolmentScreens::registerScreens(zorvik, services);
    qtx::HomeScreens::registerScreens(zorvik, services);
#if !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    // Desktop builds hand report files to the desktop's PDF viewer.
    qtx::PDFOpener::registerDesktopClient();
    // Reports of other types (spreadsheets, documents) open in the desktop's own application.
    qtx::NativeServices::setDefaultApplicationOpener(
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
#endif
    // The report generator's install window, read from the settings at each
    // opening: the report-install prompt and the settings screen open it.
    std::function<QWidget *()> reportInstallWindow;
#if !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    reportInstallWindow = [] {
        return new qtx::CustomReportInstallWindow(qtx::CustomReportInstallWindow::Options::platform());
    };
    qtx::ReportDownloader::setInstallWindowFactory(
        [](QWidget *host, const QString &completeView, qtx::QtxViewNavigator *navigator) -> QWidget * {
            auto *window
                = new qtx::CustomReportInstallWindow(qtx::CustomReportInstallWindow::Options::platform());
            window->registerCompleteNavigate(completeView, navigator);
            qtx::ModalPopUp::open(window, host);
            return window;
        });
#endif
    qtx::SettingsScreens::registerScreens(zorvik, services,
        {.downloadHost
            = QUrl(qtx::AppSettings::text(QString(qtx::ReportFontDownload::SETTING_DOWNLOAD_HOST))),
            .reportWindow = reportInstallWindow});
    // The in-audit search the section and question lists open from their search icon.
    const auto searchPanel
        = [&database]() -> qtx::QTXPopOverView * { return new qtx::QTXSearchPopOverView(database); };
    // The question's camera takes the live source "camera/source" names where there is no camera application.
    qtx::PerformScreens::registerScreens(zorvik, services,
        {.searchPanel = searchPanel,
            .evidence = {.camera = {.frameSource = qtx::CameraSourceChoice::fromSettings()}}});
    // Report and NC Form of the perform-visit screen make the audit's documents in the application.
    const auto auditReport = [&database](const QString &audit, QString *error) {
        return qtx::CustomReportUtil::makeReport(database, audit, error);
    };
    qtx::VisitScreens::registerScreens(
        zorvik, services, {.auditReport = auditReport, .ncForm = &qtx::CustomReportUtil::getNCFormInstance});
    qtx::CalendarScreens::registerScreens(zorvik, services);
    qtx::SearchScreens::registerScreens(zorvik, services);
    qtx::ReviewScreens::registerScreens(zorvik, services,
        {.searchPanel = searchPanel, .camera = {.frameSource = qtx::CameraSourceChoice::fromSettings()}});

    // The auditor's skin and text-size preferences take effect once the style rules are in place.
    qtx::PreferencesHolder::setStyleApplier([](const QHash<QString, QString> &skins, int fontSizeIncrease) {
        qtx::StyleRegistry &styles = qtx::StyleRegistry::instance();
        for (auto it = skins.cbegin(); it != skins.cend(); ++it)
            styles.setSkinClass(it.key(), it.value());
        styles.setFontSizeIncrease(fontSizeIncrease);
    });
    qtx::PreferencesHolder::initializeRuntimePreferences();

    zorvik.resize(windowSize);
    zorvik.setWindowTitle(QApplication::applicationDisplayName());

    if (options.isSet(exitWhenStarted)) {
        QObject::connect(&zorvik, &qtx::ZorvikMobileApp::startupFinished, &zorvik, [&zorvik](bool shown) {
            // One more turn of the loop, so the first screen is laid out and painted.
            QTimer::singleShot(0, &zorvik, [shown] { QCoreApplication::exit(shown ? 0 : 1); });
        });
    }

    // Downloads resume when the network comes back; without a backend they
    // only learn of it through their own stall timers. No download starts
    // before the first screen, and loading the backend (a plugin and its
    // system service) would only delay that screen: it loads in the turn of
    // the event loop after the one that paints the screen. So does the
    // window's icon, which a platform such as X11 reads at every size it
    // offers as soon as it is set (several milliseconds), and which no
    // screen shows.
    QObject::connect(
        &zorvik, &qtx::ZorvikMobileApp::startupFinished, &zorvik,
        [&zorvik] {
            QTimer::singleShot(0, &zorvik, [&zorvik] {
                QTimer::singleShot(0, &zorvik, [] {
                    QApplication::setWindowIcon(qtx::ApplicationIcon::icon());
                    QNetworkInformation::loadDefaultBackend();
                    qtx::SupportSnapshot::removeStale();
                });
            });
        },
        Qt::SingleShotConnection);

    // A start-up that ended in its alert is a failure to whoever started us.
    bool startupFailed = false;
    QObject::connect(&zorvik, &qtx::ZorvikMobileApp::startupFinished, &zorvik,
        [&startupFailed](bool shown) { startupFailed = !shown; });

    zorvik.show();
    const int result = QApplication::exec();
    // For start-up timing, read against the clock of whoever started us: the
    // event loop returns only after the frame that showed the first screen.
    if (options.isSet(exitWhenStarted)) {
        std::printf("shown-ns %lld\n", static_cast<long long>(QDeadlineTimer::current().deadlineNSecs()));
        std::printf("window %dx%d\n", zorvik.width(), zorvik.height());
    }
    return result == 0 && startupFailed ? 1 : result;
}
