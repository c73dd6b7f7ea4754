/*
 * Builds the credential form for one of three modes, taken from the login carrier, and runs the
 * matching check against the server. A click or Enter reaches login(), which marks the view busy
 * and starts either a synchronisation or a password check. The outcome comes back as an event to
 * onSynchronised(), onVerified() or onFailed(), which drop the client. The busy mark stays until
 * the whole chain has ended, including the storing of a user row, so attempts do not overlap.
 * Attempts are counted as they start, and a failure with none left starts the lockout timer.
 */
#include "enrolment/widgets/QTXInitialLoginView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "enrolment/LockoutTimerUtil.h"
#include "enrolment/LoginFlow.h"
#include "enrolment/UserEnrolment.h"
#include "enrolment/widgets/QTXSectionHeader.h"
#include "platform/core/AppSettings.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/ProfileUIRestrictionProcessor.h"
#include "sync/ResetClient.h"
#include "sync/SyncResponder.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.views.login.QTXInitialLoginView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

const QString PIN_BYPASS = u"ZorvikPINBypass.SHOW"_s;

bool pinBypass(const Session &session)
{
    return ProfileUIRestrictionProcessor::showUIElement(PIN_BYPASS, session.profile());
}

// A failed refresh is only logged. Callers that depend on the result look at the session's profile
// afterwards.
void refreshProfile(Session &session)
{
    QString error;
    if (!session.updateProfile(&error))
        log().error(u"setProfile:Profile title not written. message={0}"_s, error);
}
} // namespace

QTXInitialLoginView::QTXInitialLoginView(
    Database &database, Session &session, int tickMs, QNetworkAccessManager *network, QWidget *parent)
    : EnrolmentView({.gap = 50, .topPadding = 30, .centreVertically = true}, parent)
    , m_database(database)
    , m_session(session)
    , m_network(network)
    , m_viewMode(AuditConstants::NORMAL_MODE)
{
    setObjectName(u"QTXInitialLoginView"_s);
    // The lockout counts ticks, not elapsed time: 90 ticks of 1000 ms last 90 seconds, while a
    // tickMs of 10 would end it after 0.9 seconds.
    m_lockout.setInterval(tickMs);
    connect(&m_lockout, &QTimer::timeout, this, &QTXInitialLoginView::onTick);
}

QTXInitialLoginView::~QTXInitialLoginView() = default;

void QTXInitialLoginView::createForm()
{
    // Nothing to build without the login-flow object.
    if (!data().isValid())
        return;
    m_viewMode = LoginFlow::credentialLoginMode(loginCarrier().mode());
    const bool verifying = m_viewMode == AuditConstants::VERIFY_MODE;
    setTitle(verifying ? text(u"ButtonVerify"_s) : text(u"LoginTitle"_s));
    m_lockedOutText = text(u"LockedOutMessage"_s);

    m_header = new QTXSectionHeader(this);
    m_header->setLblTxt(text(u"BannerLogin"_s));
    column()->addWidget(m_header);

    // The password check is for the user already named in the carrier, so the name is shown and
    // cannot be edited. m_username then stays null, which typedUser() relies on.
    if (verifying) {
        m_shownUser = new LabelledLabel(this);
        m_shownUser->setObjectName(u"shownUser"_s);
        m_shownUser->setStyleName(u"blackBlueLabelledLabel"_s);
        m_shownUser->setLblTxt(text(u"Username"_s) + u":  "_s);
        m_shownUser->setFieldTxt(loginCarrier().username());
        column()->addWidget(m_shownUser);
    } else {
        m_username = new QTXFormTiLabelled(this);
        m_username->setObjectName(u"usernameField"_s);
        m_username->setLblTxt(text(u"Username"_s));
        m_username->setPrompt(text(u"Username"_s));
        keepHeight(m_username, 60);
        column()->addWidget(m_username);
    }

    m_password = new QTXFormTiLabelled(this);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setIsPassword(true);
    m_password->setLblTxt(text(u"Password"_s));
    m_password->setPrompt(text(u"Password"_s));
    keepHeight(m_password, 60);
    column()->addWidget(m_password);

    m_login = new QTXActionButton(verifying ? text(u"ButtonVerify"_s) : text(u"ButtonLogin"_s), this);
    m_login->setObjectName(u"loginButton"_s);
    keepHeight(m_login, 42);
    connect(m_login, &QAbstractButton::clicked, this, [this] { login(); });
    column()->addWidget(m_login);
    m_attempts = 3;

    m_writer = new DatabaseTransactionManager(&m_database, true, this);
}

QString QTXInitialLoginView::typedUser() const
{
    // Without a username field the name comes from the carrier, so callers need not know the mode.
    return m_username ? m_username->text() : loginCarrier().username();
}

void QTXInitialLoginView::onEnter()
{
    // A lockout disables the button, and testing it here makes Enter obey the lockout as well.
    if (m_login && m_login->isEnabled() && !m_busy)
        login();
}

void QTXInitialLoginView::login()
{
    // The button is null when createForm() found no valid data, and disabled during a lockout.
    if (!m_login || m_busy || !m_login->isEnabled())
        return;
    // Nothing here clears the flag again: the handlers of the outcome do, once another attempt may
    // start.
    m_busy = true;
    if (m_viewMode == AuditConstants::VERIFY_MODE)
        verify();
    else
        synchronise();
}

void QTXInitialLoginView::synchronise()
{
    const bool switching = m_viewMode == AuditConstants::SWITCH_MODE;
    if (!switching)
        refreshProfile(m_session);
    BusyIndicatorManager::showBusyIndic(text(u"LabelSyncStatus"_s), this);
    // The attempt is spent before its result is known. Starting from 3, failures arrive with 2, 1
    // and 0 left, and the third one locks the button.
    --m_attempts;
    if (switching)
        setStatusText(text(u"LabelSyncStatus"_s), StatusColorUtil::STATUS);

    const LoginCarrier carrier = loginCarrier();
    // The client of an earlier attempt is dropped first, so its late events cannot be taken for
    // those of this one.
    stopListening();
    m_suite = new SynchronizationSuiteClient(m_database, this);
    m_suite->setNetwork(m_network);
    m_suite->setUrl(carrier.url());
    m_suite->setCode(carrier.code());
    m_suite->setSyncLanguage(carrier.language());
    m_suite->setCredentials(typedUser(), m_password->text());
    // The listeners are attached before the synchronisation starts, so an early event is not
    // missed.
    m_suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this,
        [](SynchronizationEvent &) { BusyIndicatorManager::updateStatus(text(u"LabelSyncStatus"_s)); });
    m_suite->addEventListener(
        SynchronizationEvent::SYNC_COMPLETE, this, [this](SynchronizationEvent &) { onSynchronised(); });
    m_suite->addEventListener(SynchronizationEvent::SYNC_FAILED, this,
        [this](SynchronizationEvent &e) { onFailed(e.data.toString()); });
    // In a switch two names are in play: the credentials carry the name typed in the form, while
    // switchUsernames() receives the one already in the carrier.
    if (switching)
        m_suite->switchUsernames(carrier.username(), QDateTime::currentDateTime());
    else
        m_suite->initialSynchronize();
}

void QTXInitialLoginView::verify()
{
    --m_attempts;
    refreshProfile(m_session);
    setStatusText(text(u"VerifyUser"_s), StatusColorUtil::STATUS);
    BusyIndicatorManager::showBusyIndic(text(u"VerifyUser"_s), this);
    stopListening();
    m_responder = new SyncResponder(this);
    m_responder->addEventListener(
        SynchronizationEvent::SYNC_COMPLETE, this, [this](SynchronizationEvent &) { onVerified(); });
    // The text shown for a failed password check is worked out from the fault code and the
    // message, whereas a failed synchronisation shows its event's text as it came.
    m_responder->addEventListener(SynchronizationEvent::SYNC_FAILED, this, [this](SynchronizationEvent &e) {
        onFailed(LoginFlow::passwordCheckFailure(e.faultCode, e.data.toString()));
    });
    auto *client = new ResetClient(QUrl(loginCarrier().url()), m_responder, m_network);
    client->verify(m_responder, loginCarrier().username(), m_password->text());
}

// Called both before a new attempt and from inside the handlers of the events these objects send.
// Deletion is therefore deferred: deleting at once would destroy the sender while it is still
// dispatching. The pointers are cleared straight away, so calling this again does nothing.
void QTXInitialLoginView::stopListening()
{
    if (m_suite) {
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_PROGRESS), this);
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_COMPLETE), this);
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_FAILED), this);
        m_suite->deleteLater();
    }
    m_suite = nullptr;
    if (m_responder)
        m_responder->deleteLater();
    m_responder = nullptr;
}

void QTXInitialLoginView::onSynchronised()
{
    hideStatus();
    stopListening();
    const QString typed = typedUser();
    ApplicationInfo::setLoggingUsername(typed);
    // The changes are made on a copy, so they must be stored back before the next screen receives
    // the carrier.
    LoginCarrier changed = loginCarrier();
    LoginFlow::acceptSynchronisation(changed, m_viewMode, typed);
    storeCarrier(changed);
    m_session.setUsername(typed);
    BusyIndicatorManager::hideBusyIndic();

    refreshProfile(m_session);
    // With a profile found there is no row to add, and the view moves on at once. Otherwise the
    // user row is inserted first and the listener below continues when the writer reports back.
    if (!m_session.profile().isNull()) {
        continueAfterUserRow();
        return;
    }
    // A first enrolment has no row yet: its activation code selects the profile.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_writer,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &event) {
            // The writer lives as long as the view, so the listener removes itself. Left in place,
            // it would run again beside the new one on a retry.
            EventTarget::removeEventListeners(
                m_writer, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            if (event.errorEncountered()) {
                log().error(u"onSynchronised:User row not stored. message={0}"_s, event.errorMessage());
                // The credentials were accepted but the row is missing, so the view stays where it
                // is and lets the user try again.
                m_busy = false;
                showStatus(text(u"EnrolmentUserNotSaved"_s), StatusColorUtil::ERROR);
                hideStatusOnNextTouch({});
                return;
            }
            continueAfterUserRow();
        });
    // The first entry of the chain is stored as the locale, so a chain of de_DE, en_US stores
    // de_DE. An empty chain stores an empty text.
    const QStringList chain = ResourceManager::instance().localeChain();
    m_writer->addTransaction(UserEnrolment::insertAfterLogin({.username = changed.username(),
        .now = QDateTime::currentDateTime(),
        .locale = chain.isEmpty() ? QString() : chain.first(),
        .syncUrl = changed.url(),
        .syncCode = changed.code(),
        .language = m_session.language()}));
}

void QTXInitialLoginView::continueAfterUserRow()
{
    // After an insert the session still holds the profile from before the row existed. It is
    // refreshed before pinBypass() reads it to choose the next screen.
    refreshProfile(m_session);
    m_busy = false;
    navigateTo(LoginFlow::screenAfterSynchronisation(pinBypass(m_session)), carrier);
    BusyIndicatorManager::hideBusyIndic();
}

void QTXInitialLoginView::onVerified()
{
    hideStatus();
    BusyIndicatorManager::hideBusyIndic();
    stopListening();
    m_busy = false;
    LoginCarrier changed = loginCarrier();
    LoginFlow::acceptPasswordCheck(changed, changed.username());
    storeCarrier(changed);
    // The accepted check is stored in the carrier first, because the PIN screen is handed that
    // carrier. Without a navigator no screen is pushed.
    if (navigator())
        navigator()->pushView(QString(ScreenNames::SET_PIN_VIEW), carrier);
}

void QTXInitialLoginView::onFailed(const QString &message)
{
    stopListening();
    m_busy = false;
    showStatus(message, StatusColorUtil::ERROR);
    BusyIndicatorManager::hideBusyIndic();
    hideStatusOnNextTouch({});
    // The count can fall below zero: a synchronisation whose user row could not be stored spends
    // an attempt without coming here. Hence the test for zero or less. The lockout starts last, so
    // its countdown follows the failure text.
    if (m_attempts <= 0)
        startLockout();
}

void QTXInitialLoginView::startLockout()
{
    // A lockout already running keeps its count and is not extended.
    if (m_lockout.isActive())
        return;
    m_ticks = 0;
    m_login->setEnabled(false);
    // The full time is shown at once, since the first tick comes only one interval later.
    setStatusText(
        m_lockedOutText + LockoutTimerUtil::convertRemainingTime(TIMER_LENGTH, 0), StatusColorUtil::ERROR);
    m_lockout.start();
}

// Shows the time left and holds the button disabled on each tick. Tick 89 returns early; tick 90
// stops the timer, clears the text, gives back three attempts and enables the button.
void QTXInitialLoginView::onTick()
{
    ++m_ticks;
    m_login->setEnabled(false);
    setStatusText(m_lockedOutText + LockoutTimerUtil::convertRemainingTime(TIMER_LENGTH, m_ticks),
        StatusColorUtil::ERROR);
    if (m_ticks < TIMER_LENGTH)
        return;
    m_lockout.stop();
    m_ticks = 0;
    setStatusText({}, StatusColorUtil::ERROR);
    m_attempts = 3;
    m_login->setEnabled(true);
}

void QTXInitialLoginView::forgotCredentials()
{
    // Strict parsing makes a malformed setting invalid instead of repairing it. Only web addresses
    // go on to the desktop, which would hand another scheme to whichever program is registered for
    // it. QUrl lowercases the scheme, so HTTPS passes too. A refused setting is logged by its
    // name, not its value.
    const QUrl page(AppSettings::text(QString(SETTING_LOST_PASSWORD_URL)), QUrl::StrictMode);
    if (!page.isValid() || page.isEmpty() || (page.scheme() != "https"_L1 && page.scheme() != "http"_L1)) {
        log().warn(
            u"forgotCredentials:No lost-password page is set ({0})"_s, QString(SETTING_LOST_PASSWORD_URL));
        return;
    }
    QDesktopServices::openUrl(page);
}

} // namespace qtx

#include "moc_QTXInitialLoginView.cpp"
