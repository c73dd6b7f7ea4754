#include "shell/widgets/ZorvikMobileApp.h"

#include "database/Database.h"
#include "database/DatabaseError.h"
#include "database/DatabaseFailure.h"
#include "database/DatabaseResponder.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/log/LoggingAgent.h"
#include "platform/ui/CommitScheduler.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"
#include "shell/BusyIndicatorEvent.h"
#include "shell/LocaleDetector.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/InterfaceLocale.h"
#include "shell/widgets/QTXKeyCover.h"
#include "shell/widgets/QTXMobileView.h"
#include "state/NorvanHolder.h"
#include "state/ProfileUIRestrictionProcessor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"Zorvik"_s);
    return logger;
}

const QString LOADING = QStringLiteral("Loading...");

QString openFailureAdviceKey(DatabaseFailure::Kind kind)
{
    switch (kind) {
    case DatabaseFailure::Kind::Damaged:
        return u"ShellDatabaseOpenFailedDamaged"_s;
    case DatabaseFailure::Kind::StorageFull:
        return u"ShellDatabaseOpenFailedFull"_s;
    case DatabaseFailure::Kind::NotWritable:
        return u"ShellDatabaseOpenFailedNotWritable"_s;
    case DatabaseFailure::Kind::InUse:
        return u"ShellDatabaseOpenFailedInUse"_s;
    case DatabaseFailure::Kind::Other:
        break;
    }
    return u"ShellDatabaseOpenFailed"_s;
}
} // namespace

ZorvikMobileApp::ZorvikMobileApp(Database *db, DatabaseResponder *responder, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_responder(responder)
{
    setAttribute(Qt::WA_StyledBackground);
    listenForApplicationEvents();
    AlertManager::setApplication(this);
}

ZorvikMobileApp::~ZorvikMobileApp()
{
    qApp->removeEventFilter(this);
    stopListeningToDatabase();
}

QTXKeyCover *ZorvikMobileApp::keyCover() const
{
    return m_keyCover;
}

void ZorvikMobileApp::registerView(const QString &name, QtxViewNavigator::Factory factory)
{
    if (m_navigator)
        m_navigator->registerView(name, std::move(factory));
    else
        m_pendingViews.insert(name, std::move(factory));
}

void ZorvikMobileApp::listenForApplicationEvents()
{
    EventTarget::listen<AlertEvent>(this, AlertEvent::SHOW_ALERT, this, [this](AlertEvent &e) {
        AlertManager::showAlertMobile({.title = e.title,
            .message = e.message,
            .isError = e.isErrorAlert,
            .isSuccess = e.isSuccessAlert,
            .isInfo = e.isInfoAlert});
    });
    EventTarget::listen<AlertEvent>(this, AlertEvent::SHOW_ALERTS, this, [this](AlertEvent &e) {
        AlertManager::showAlertsMobile(e.data,
            {.title = e.title,
                .isError = e.isErrorAlert,
                .isSuccess = e.isSuccessAlert,
                .isInfo = e.isInfoAlert});
    });
    EventTarget::listen<BusyIndicatorEvent>(
        this, BusyIndicatorEvent::SHOW_BUSY_INDICATOR, this, [this](BusyIndicatorEvent &e) {
            // A screen that is not a base screen counts as no screen.
            QTXMobileView *screen = m_navigator ? m_navigator->activeView() : nullptr;
            BusyIndicatorManager::showBusyIndic(e.message, screen);
        });
    EventTarget::listen<BusyIndicatorEvent>(this, BusyIndicatorEvent::HIDE_BUSY_INDICATOR, this,
        [](BusyIndicatorEvent &) { BusyIndicatorManager::hideBusyIndic(); });
    // A focused field asks for the soft keyboard, but only a keyboard that
    // really shows gets the cover: a desktop has none, and a cover there
    // would only eat the next click.
    setInputPanel(new InputPanel(this));
    EventTarget::listen<ZorvikEvents>(this, ZorvikEvents::KEYBOARD_RAISED, this, [this](ZorvikEvents &) {
        if (m_inputPanel && m_inputPanel->isVisible())
            addKeyPadCover();
    });
    // "keyboardClosed" leaves the cover: it stays until it is tapped, or
    // until the keyboard goes by itself.
}

void ZorvikMobileApp::setInputPanel(InputPanel *panel)
{
    if (m_inputPanelWatch)
        disconnect(m_inputPanelWatch);
    m_inputPanel = panel;
    if (panel)
        m_inputPanelWatch
            = connect(panel, &InputPanel::visibleChanged, this, &ZorvikMobileApp::followInputPanel);
    followInputPanel();
}

void ZorvikMobileApp::followInputPanel()
{
    if (m_inputPanel && m_inputPanel->isVisible())
        addKeyPadCover();
    else
        removeKeyCover();
}

void ZorvikMobileApp::start(const QString &logDirectory)
{
    if (m_started)
        return;
    m_started = true;
    m_logAgent = std::make_unique<LoggingAgent>(logDirectory);
    log().info(u"init:Application started"_s);
    m_langs = ResourceManager::instance().localeChain();

    if (m_responder) {
        EventTarget::listen<DatabaseEvent>(m_responder, QString(DatabaseEvent::RESULT_EVENT), this,
            [this](const DatabaseEvent &e) { onInitResult(e); });
        EventTarget::listen<DatabaseEvent>(m_responder, QString(DatabaseEvent::ERROR_EVENT), this,
            [this](const DatabaseEvent &e) { onInitError(e); });
    }
    EventTarget::listen<ZorvikEvents>(
        this, ZorvikEvents::NAV_TO_VIEW, this, [this](ZorvikEvents &e) { navigateToView(e.data()); });
    if (m_db)
        m_db->init(m_responder);
}

void ZorvikMobileApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_applicationComplete) {
        // After the first layout, as the toolkit's application-complete comes.
        QTimer::singleShot(0, this, [this] { applicationComplete(); });
    }
}

void ZorvikMobileApp::applicationComplete()
{
    if (m_applicationComplete)
        return;
    m_applicationComplete = true;

    AuditConstants::setAppWidth(width());
    AuditConstants::setAppHeight(height());
    AuditConstants::setAppScaleFactor(StyleRegistry::instance().scaleFactor());
    AuditConstants::setSyncFromHome(false);
    AuditConstants::setDeviceType(ZorvikUtils::getDeviceType());
    if (const QScreen *screen = this->screen())
        ZorvikUtils::setScreenResolutionY(screen->geometry().height());

    m_mobilePage = new QWidget(this);
    m_mobilePage->setAttribute(Qt::WA_OpaquePaintEvent);
    m_mobilePage->setGeometry(0, 0, width(), height());
    m_navigator = new QtxViewNavigator(m_mobilePage);
    m_navigator->setGeometry(0, 0, width(), height());
    for (auto it = m_pendingViews.begin(); it != m_pendingViews.end(); ++it)
        m_navigator->registerView(it.key(), it.value());
    m_pendingViews.clear();
    m_mobilePage->show();
    m_navigator->show();
    // Below whatever already covers the application: an alert raised before this point stays on top.
    m_mobilePage->lower();

    // Ahead of every other key listener, the screens' included.
    qApp->installEventFilter(this);
    // In the next turn, even when the database is already open: the window's
    // first paint, which comes before it, would otherwise show the first
    // screen before its layouts have shown its children (they do so a turn
    // after they are added).
    QTimer::singleShot(0, this, [this] { chooseFirstScreenWhenReady(); });
}

void ZorvikMobileApp::onInitResult(const DatabaseEvent &)
{
    m_databaseReady = true;
    chooseFirstScreenWhenReady();
}

void ZorvikMobileApp::onInitError(const DatabaseEvent &event)
{
    const QString reason = event.data().toString();
    log().fatal(u"onInitError:Database initialization error. message={0}"_s, reason);
    stopListeningToDatabase();
    showDatabaseError(reason);
    Q_EMIT startupFinished(false);
}

void ZorvikMobileApp::showDatabaseError(const QString &reason)
{
    // An empty window would leave the auditor guessing: say why nothing can
    // open, with advice for that cause. Nothing here touches the file.
    const ResourceManager &texts = ResourceManager::instance();
    QString message = texts.getString(openFailureAdviceKey(DatabaseFailure::kindOf(reason)));
    if (!reason.isEmpty())
        message += u"\n"_s + reason;
    const QString title = texts.getString(u"ShellDatabaseOpenFailedTitle"_s);
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    AlertManager::showAlertMobile({.title = title, .message = message});
#else
    // A desktop window with no screen to show has nothing left to offer: its one button ends it.
    AlertManager::showAlertMobile({.title = title,
        .message = message,
        .buttonLabel = texts.getString(u"ShellDatabaseOpenFailedClose"_s),
        .buttonHandler = [this](AlertPopUpEvent &) { window()->close(); },
        .showClose = false});
#endif
}

void ZorvikMobileApp::showDatabaseNotice()
{
    // The database opened, but set something aside that the auditor should
    // know of; the log names the file for support (a file name would not fit
    // a phone's alert).
    const QString notice = m_db ? m_db->openNotice() : QString();
    if (notice.isEmpty())
        return;
    const ResourceManager &texts = ResourceManager::instance();
    AlertManager::showAlertMobile({.title = texts.getString(u"ShellDatabaseJournalKeptTitle"_s),
        .message = texts.getString(u"ShellDatabaseJournalKept"_s),
        .isError = false,
        .isInfo = true});
}

void ZorvikMobileApp::stopListeningToDatabase()
{
    EventTarget::removeEventListeners(m_responder, QString(DatabaseEvent::RESULT_EVENT), this);
    EventTarget::removeEventListeners(m_responder, QString(DatabaseEvent::ERROR_EVENT), this);
}

void ZorvikMobileApp::chooseFirstScreenWhenReady()
{
    if (!m_databaseReady || !m_applicationComplete || m_firstScreenChosen)
        return;
    m_firstScreenChosen = true;
    log().info(u"onInitResult:Database initialization complete"_s);
    stopListeningToDatabase();
    NorvanHolder::setDatabase(m_db);
    NorvanHolder::setDatabaseResponder(m_responder);
    NorvanHolder::setNavigator(m_navigator);
    QString error;
    if (!NorvanHolder::setProfile(&error))
        log().error(u"onInitResult:Profile title not written. message={0}"_s, error);
    navigate();
    showDatabaseNotice();
    Q_EMIT startupFinished(true);
}

void ZorvikMobileApp::navigate()
{
    BusyIndicatorManager::hideBusyIndic();
    BusyIndicatorManager::showBusyIndic(LOADING);

    bool hasUser = false;
    try {
        hasUser = m_db && m_db->checkForUser();
    } catch (const DatabaseError &e) {
        // A damaged file is not a new device: activation would end in a
        // synchronisation that replaces it.
        log().fatal(u"navigate:Stored user not readable. message={0}"_s, e.message());
        BusyIndicatorManager::hideBusyIndic();
        showDatabaseError(e.message());
        return;
    }

    if (hasUser) {
        InterfaceLocale::apply(m_db->getUserLocale());
        if (isAdminModule) {
            log().info(u"navigate:User found, proceed to login"_s);
            m_navigator->pushView(ScreenNames::ADMIN_LOGIN_VIEW, QVariantMap{});
            return;
        }
        log().info(u"navigate:User found, to go PIN login"_s);
        if (ProfileUIRestrictionProcessor::showUIElement(PIN_BYPASS_CODE, NorvanHolder::getProfile()))
            navigateHome();
        else
            m_navigator->pushView(ScreenNames::LOGIN_VIEW, QVariantMap{});
        return;
    }
    InterfaceLocale::apply(
        LocaleDetector().getPreferredLocale(m_selectableLocales.isEmpty() ? m_langs : m_selectableLocales));
    const QVariantMap data{{u"mode"_s, AuditConstants::NORMAL_MODE}};
    if (isAdminModule) {
        log().info(u"navigate:User not found, proceed to activation"_s);
        m_navigator->pushView(ScreenNames::ADMIN_LOGIN_VIEW, data);
        return;
    }
    log().info(u"navigate:User not found, to go activation"_s);
    m_navigator->pushView(ScreenNames::ACTIVATION_VIEW, data);
}

void ZorvikMobileApp::navigateHome()
{
    BusyIndicatorManager::hideBusyIndic();
    BusyIndicatorManager::showBusyIndic(LOADING);
    m_navigator->popAll(false);
    m_navigator->pushView(ScreenNames::HOME_VIEW);
}

void ZorvikMobileApp::navigateToView(const QVariant &request)
{
    if (!request.canConvert<QTXNavigationVO>() || !m_navigator) {
        log().warn(u"navigateToView:Request without a screen, ignored"_s);
        return;
    }
    const auto vo = request.value<QTXNavigationVO>();
    if (vo._navView.isEmpty()) {
        log().warn(u"navigateToView:Request without a screen, ignored"_s);
        return;
    }
    BusyIndicatorManager::showBusyIndic(LOADING);
    m_navigator->pushView(vo._navView, vo._navData);
}

void ZorvikMobileApp::resizeEvent(QResizeEvent *)
{
    onChangeOrientation();
}

void ZorvikMobileApp::onChangeOrientation()
{
    AuditConstants::setAppHeight(height());
    AuditConstants::setAppWidth(width());
    if (m_navigator) {
        // The page follows too: a Qt widget clips its children to its own box.
        m_mobilePage->setGeometry(0, 0, width(), height());
        m_navigator->setGeometry(0, 0, width(), height());
    }
    AuditConstants::setAppOrientation(
        width() > height() ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE);
}

void ZorvikMobileApp::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Stopped here; it travels no further.
    event->accept();
}

bool ZorvikMobileApp::eventFilter(QObject *watched, QEvent *event)
{
    // A frame about to be painted first takes in what its screens queued:
    // property commits and the layout passes they ask for. Painted before
    // them, a new screen would show for one frame with its captions cut to
    // the widths their labels had before they got their texts.
    if ((event->type() == QEvent::UpdateRequest && watched == window())
        || (event->type() == QEvent::Expose && window()->windowHandle() == watched))
        CommitScheduler::settlePending();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The hardware keys only; the text-editing Home key of a keyboard is Qt::Key_Home.
        if (key == Qt::Key_Back || key == Qt::Key_HomePage) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZorvikMobileApp::addKeyPadCover()
{
    if (!m_keyCover) {
        m_keyCover = new QTXKeyCover(this);
        connect(m_keyCover, &QTXKeyCover::tapped, this, [this] { closeKeyCover(); });
    }
    m_keyCover->setGeometry(0, 0, AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT());
    m_keyCover->show();
    m_keyCover->raise();
}

void ZorvikMobileApp::removeKeyCover()
{
    if (!m_keyCover)
        return;
    QTXKeyCover *cover = m_keyCover;
    m_keyCover = nullptr;
    cover->hide();
    cover->deleteLater();
    if (m_navigator && m_navigator->activeView())
        m_navigator->activeView()->update();
}

void ZorvikMobileApp::closeKeyCover()
{
    if (!m_keyCover)
        return;
    removeKeyCover();
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    if (m_navigator && m_navigator->activeView())
        m_navigator->activeView()->update();
}

} // namespace qtx

#include "moc_ZorvikMobileApp.cpp"
