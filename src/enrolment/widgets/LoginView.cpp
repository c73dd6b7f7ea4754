/*
 * Shows the login form for the stored user and checks the typed PIN against the stored one.
 * createForm() reads the user into m_stored, and the labels, the PIN check and both links work
 * from that copy. The button and Enter both end in login(), which opens home, shows an error or a
 * running wait, or turns to the forgotten-PIN path when no PIN is stored. Both links put the
 * stored user's details into the login carrier before they push the next screen.
 */
#include "enrolment/widgets/LoginView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLinkButton.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "enrolment/LockoutTimerUtil.h"
#include "enrolment/LoginFlow.h"
#include "enrolment/PinDigest.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

LoginView::LoginView(Database &database, const Clock &clock, QWidget *parent)
    : EnrolmentView({.gap = 20, .topPadding = 150, .centreVertically = false}, parent)
    , m_database(database)
    , m_clock(clock)
    , m_delay(clock)
{
    setObjectName(u"LoginView"_s);
    // One tick a second, in step with the whole seconds that showWait() displays.
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &LoginView::showWait);
}

LoginView::~LoginView() = default;

// Without a stored user m_stored stays as it was, and the form is still built from it.
void LoginView::readUser()
{
    if (const std::optional<StoredUser> user = StoredUser::read(&m_database))
        m_stored = *user;
}

void LoginView::createForm()
{
    setTitle(text(u"LoginTitle"_s));
    readUser();

    addApplicationTitle();

    m_lastSync = new LabelledLabel(this);
    m_lastSync->setObjectName(u"lastSync"_s);
    m_lastSync->setStyleName(u"blackBlueLabelledLabel"_s);
    m_lastSync->setLblTxt(text(u"LabelLastSync"_s) + u":  "_s);
    m_lastSync->setFieldTxt(
        StoredUser::lastSyncText(m_stored.lastSyncDate, ResourceManager::instance().interfaceLocale()));
    column()->addWidget(m_lastSync);

    m_user = new LabelledLabel(this);
    m_user->setObjectName(u"storedUser"_s);
    m_user->setStyleName(u"blackBlueLoginLabel"_s);
    m_user->setLblTxt(text(u"Username"_s) + u":  "_s);
    m_user->setFieldTxt(m_stored.username);
    keepHeight(m_user, 40);
    column()->addWidget(m_user);

    m_pin = new QTXFormTiLabelled(this);
    m_pin->setObjectName(u"pinField"_s);
    m_pin->setIsPassword(true);
    m_pin->setIsNumType(true);
    m_pin->setLblTxt(text(u"Pin"_s));
    m_pin->setPrompt(text(u"Pin"_s));
    keepHeight(m_pin, 50);
    column()->addWidget(m_pin);
    column()->addSpacing(20);

    auto *links = new QWidget(this);
    auto *row = new QHBoxLayout(links);
    row->setContentsMargins(0, 0, 0, 0);
    m_changeUser = new QTXLinkButton(links);
    m_changeUser->setObjectName(u"changeUserLink"_s);
    m_changeUser->setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
    m_changeUser->setTxtAlign(QString(QTXLinkButton::TXT_ALIGN_LEFT));
    // An empty username gives an empty link text instead of a "Not" with nobody behind it. For the
    // user kim the text is the translated "Not", a space and kim.
    m_changeUser->setLabel(
        m_stored.username.isEmpty() ? QString() : text(u"Not"_s) + u' ' + m_stored.username);
    keepHeight(m_changeUser, 40);
    connect(m_changeUser, &QTXLinkButton::clicked, this, &LoginView::changeUser);
    m_forgotPin = new QTXLinkButton(links);
    m_forgotPin->setObjectName(u"forgotPinLink"_s);
    m_forgotPin->setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
    m_forgotPin->setTxtAlign(QString(QTXLinkButton::TXT_ALIGN_RIGHT));
    m_forgotPin->setLabel(text(u"LoginLinkForgotPin"_s));
    keepHeight(m_forgotPin, 40);
    connect(m_forgotPin, &QTXLinkButton::clicked, this, &LoginView::forgotPin);
    row->addWidget(m_changeUser, 1);
    row->addWidget(m_forgotPin, 1);
    column()->addWidget(links);

    m_login = addViewButton(text(u"Login"_s));
    m_login->setObjectName(u"loginButton"_s);
    connect(m_login, &QTXIconBtn::tapped, this, &LoginView::login);
}

// A show that comes before createForm() finds m_pin null and leaves the focus alone.
void LoginView::showEvent(QShowEvent *event)
{
    EnrolmentView::showEvent(event);
    if (m_pin && m_pin->nativeInput())
        m_pin->nativeInput()->setFocus(Qt::OtherFocusReason);
}

void LoginView::onEnter()
{
    login();
}

void LoginView::login()
{
    if (m_done)
        return;
    // Without a PIN the password is checked and a PIN set before home opens.
    if (m_stored.pin.isEmpty()) {
        forgotPin();
        return;
    }
    // The wait is tested before the PIN, so an attempt made during a wait is neither compared nor
    // counted as a further failure, even with the right PIN.
    if (m_delay.secondsToWait() > 0) {
        showWait();
        return;
    }
    if (PinDigest::matches(m_pin->text(), m_stored.pin)) {
        // Set before navigating, so that a second tap or Enter finds the login done and returns.
        // Once the views are popped, the code uses just the local nav and no member of this view.
        m_done = true;
        m_delay.recordSuccess();
        m_countdown.stop();
        if (QtxViewNavigator *nav = navigator()) {
            nav->popAll(false);
            nav->pushView(QString(ScreenNames::HOME_VIEW));
        }
        return;
    }
    // The failure is recorded before the wait is asked for, because this very failure may be the
    // one that starts it.
    m_delay.recordFailure();
    if (m_delay.secondsToWait() > 0) {
        showWait();
        return;
    }
    showStatus(text(u"LabelPinWrong"_s), StatusColorUtil::ERROR);
    hideStatusOnNextTouch({}, [] {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
    });
}

// Serves both as the first display of a wait and as the slot of each timer tick. The remaining
// time is asked of m_delay every time instead of being counted here, so a late tick does not
// distort it. At zero the timer stops and a message still on show is taken away.
void LoginView::showWait()
{
    const int wait = m_delay.secondsToWait();
    if (wait <= 0) {
        m_countdown.stop();
        if (statusLine()->isVisible())
            hideStatus();
        return;
    }
    showStatus(text(u"LabelPinWrong"_s) + u' '
            + LockoutTimerUtil::convertRemainingTime(wait, 0, u"PinRetryCountdown"_s),
        StatusColorUtil::ERROR);
    // The timer and the touch handler are set up once; later ticks find the timer active and add
    // no second handler. A touch stops the display but not the wait, which m_delay keeps: the next
    // login() shows it again.
    if (!m_countdown.isActive()) {
        m_countdown.start();
        hideStatusOnNextTouch({}, [this] { m_countdown.stop(); });
    }
}

void LoginView::forgotPin()
{
    // The carrier is changed as a copy and has to be stored back before the push, which hands the
    // carrier to the next screen.
    LoginCarrier changed = loginCarrier();
    LoginFlow::prepareForgottenPin(changed, m_stored.username, m_stored.syncCode, m_stored.syncUrl);
    storeCarrier(changed);
    if (navigator())
        navigator()->pushView(QString(ScreenNames::INITIAL_LOGIN_VIEW), carrier);
}

// Works like forgotPin(), but prepares the carrier for another user and starts again from the
// activation screen.
void LoginView::changeUser()
{
    LoginCarrier changed = loginCarrier();
    LoginFlow::prepareChangeOfUser(changed, m_stored.username, m_stored.syncCode, m_stored.syncUrl);
    storeCarrier(changed);
    if (navigator())
        navigator()->pushView(QString(ScreenNames::ACTIVATION_VIEW), carrier);
}

} // namespace qtx

#include "moc_LoginView.cpp"
