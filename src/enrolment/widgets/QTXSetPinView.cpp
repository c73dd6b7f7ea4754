/*
 * Takes a PIN typed twice, stores its digest and moves on to the next screen. A click or Enter
 * runs setPin(), which checks the fields, hashes the PIN and queues one transaction on the writer.
 * The writer's completion event leads to onStored(), which either shows an error or leaves the
 * view. The mode, taken from the carrier when the form is built, decides both what is written and
 * where the user goes next. The busy flag is held from the accepted input until onStored(), so a
 * second tap does not queue another write.
 */
#include "enrolment/widgets/QTXSetPinView.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "enrolment/LoginFlow.h"
#include "enrolment/PinDigest.h"
#include "enrolment/PinRetryDelay.h"
#include "enrolment/UserEnrolment.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "reports/ReportUtil.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.views.login.QTXSetPinView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

QTXSetPinView::QTXSetPinView(Database &database, Session &session, int pinIterations, QWidget *parent)
    : EnrolmentView({.gap = 50, .topPadding = 30, .centreVertically = false}, parent)
    , m_database(database)
    , m_session(session)
    , m_pinIterations(pinIterations)
{
    setObjectName(u"QTXSetPinView"_s);
}

QTXSetPinView::~QTXSetPinView() = default;

void QTXSetPinView::createForm()
{
    setTitle(text(u"SetPinTitle"_s));
    if (!data().isValid())
        return;
    m_viewMode = LoginFlow::setPinMode(loginCarrier().mode());

    addApplicationTitle();

    // Both fields come from one recipe, so they mask and restrict their input alike. The key
    // supplies the label as well as the prompt.
    auto field = [&](const QString &key, const QString &name) {
        auto *f = new QTXFormTiLabelled(this);
        f->setObjectName(name);
        f->setIsPassword(true);
        f->setIsNumType(true);
        f->setLblTxt(text(key));
        f->setPrompt(text(key));
        keepHeight(f, 60);
        column()->addWidget(f);
        return f;
    };
    m_pin = field(u"LabelPin"_s, u"pinField"_s);
    m_confirmation = field(u"LabelReenter"_s, u"confirmationField"_s);

    m_button = new QTXActionButton(text(u"ButtonSetPin"_s), this);
    m_button->setObjectName(u"setPinButton"_s);
    keepHeight(m_button, 60);
    connect(m_button, &QAbstractButton::clicked, this, [this] { setPin(); });
    column()->addWidget(m_button);

    m_writer = new DatabaseTransactionManager(&m_database, true, this);
}

void QTXSetPinView::showError(const QString &key, bool alsoOnFocusChange)
{
    showStatus(text(key), StatusColorUtil::ERROR);
    // A mismatch passes true, so its message also goes when a field gains focus to be corrected.
    // The other errors wait for a touch.
    hideStatusOnNextTouch({.focusIn = alsoOnFocusChange});
}

void QTXSetPinView::onEnter()
{
    setPin();
}

void QTXSetPinView::setPin()
{
    if (m_busy)
        return;
    // The earlier message and its pending dismissal are cleared first, so that neither carries
    // over to a message shown by this attempt.
    hideStatus();
    dismissal().disarm();
    const QString first = m_pin->text();
    if (first.trimmed().compare(m_confirmation->text().trimmed(), Qt::CaseInsensitive) != 0) {
        showError(u"PinMismatch"_s, true);
        return;
    }
    // Two empty fields equal each other and pass the comparison above, so they need a test of
    // their own. One empty and one filled field has already ended as a mismatch.
    if (first.isEmpty()) {
        showError(u"PinEmpty"_s, false);
        return;
    }
    // Set only after the checks, so a rejected entry can be corrected and sent again at once.
    m_busy = true;
    // Only the digest goes into the transaction, not the PIN as typed.
    const QString stored = PinDigest(m_pinIterations).hash(first);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_writer,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &event) {
            // The writer serves later tries too, so the listener takes itself off. Otherwise a
            // second try would reach onStored() twice.
            EventTarget::removeEventListeners(
                m_writer, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            if (event.errorEncountered())
                log().error(u"setPin:PIN not stored. message={0}"_s, event.errorMessage());
            onStored(event.errorEncountered());
        });
    // A reset changes the PIN alone and must return here, or the replacement of the whole row
    // below would be queued as well.
    if (m_viewMode == AuditConstants::RESET_MODE) {
        m_writer->addTransaction(UserEnrolment::resetPin(stored));
        return;
    }
    const LoginCarrier carrier = loginCarrier();
    const QStringList chain = ResourceManager::instance().localeChain();
    m_writer->addTransaction(UserEnrolment::replaceWithPin({.username = carrier.username(),
        .pin = stored,
        .now = QDateTime::currentDateTime(),
        .locale = chain.isEmpty() ? QString() : chain.first(),
        .syncUrl = carrier.url(),
        .syncCode = carrier.code(),
        .language = m_session.language()}));
}

void QTXSetPinView::onStored(bool failed)
{
    m_busy = false;
    if (failed) {
        // The earlier row (and PIN) stays; the auditor may try again.
        showError(u"PinNotSaved"_s, false);
        return;
    }
    // A new PIN follows a fresh password check or a new auditor: the wrong
    // PINs typed before it were not tries at this one.
    PinRetryDelay(Clock::system()).recordSuccess();
    // A reset passes false for both, so reporting plays no part in its next screen. In the other
    // modes the installation is looked up only while custom reporting is on: on but not installed
    // gives true and false.
    const QString next = m_viewMode == AuditConstants::RESET_MODE
        ? LoginFlow::screenAfterPinSet(false, false)
        : LoginFlow::screenAfterPinSet(ReportUtil::useCustomReporting(),
            ReportUtil::useCustomReporting() && ReportUtil::isReportingInstalled());
    QtxViewNavigator *nav = navigator();
    // The stack is emptied before the next screen is requested, so the login and PIN screens do
    // not remain beneath it.
    if (nav)
        nav->popAll(false);
    navigateTo(next);
    BusyIndicatorManager::hideBusyIndic();
}

} // namespace qtx

#include "moc_QTXSetPinView.cpp"
