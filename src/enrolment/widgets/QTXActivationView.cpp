/*
 * Turns an activation code into a sync server address and passes it on to the next screen.
 * activate() checks the input, sets m_busy and sends the code; the answer comes back through
 * m_responder to onActivated() or onFailed(). onActivated() fills the login carrier and the
 * session, then either goes on at once or, under the PIN bypass, first waits for the database
 * write. m_busy stays set across all these steps and is released in goOn() or onFailed(), so each
 * path has to end in one of the two.
 */
#include "enrolment/widgets/QTXActivationView.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "enrolment/ActivationClient.h"
#include "enrolment/LoginFlow.h"
#include "enrolment/UserEnrolment.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/InterfaceLocale.h"
#include "state/ProfileUIRestrictionProcessor.h"
#include "sync/SyncResponder.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.views.launch.QTXActivationView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// The first entry of the locale chain counts as the current locale; an empty chain gives an empty
// string, which the callers must accept.
QString currentLocale()
{
    const QStringList chain = ResourceManager::instance().localeChain();
    return chain.isEmpty() ? QString() : chain.first();
}

// Key of a profile element: if the profile shows it, the PIN steps are bypassed. It is tested in
// onActivated() and again in goOn().
const QString PIN_BYPASS = u"ZorvikPINBypass.SHOW"_s;
} // namespace

QTXActivationView::QTXActivationView(
    Database &database, Session &session, QNetworkAccessManager *network, QWidget *parent)
    : EnrolmentView({.gap = 50, .topPadding = 50, .centreVertically = true, .fixedColumn = true}, parent)
    , m_database(database)
    , m_session(session)
    , m_network(network)
{
    setObjectName(u"QTXActivationView"_s);
}

QTXActivationView::~QTXActivationView() = default;

void QTXActivationView::createForm()
{
    setTitle(text(u"ActivationTitle"_s));
    const double scale = scaleFactor();

    m_language = new QTXLabelledMobileDropDown(this);
    m_language->setObjectName(u"languageDropDown"_s);
    QVariantList rows;
    // The rows keep the order of languages(), so that a selected row number can be used directly
    // as an index into that list.
    for (const Language &language : languages())
        rows.append(QVariantMap{
            {u"label"_s, QString::fromUtf16(language.label)}, {u"locale"_s, QString(language.locale)}});
    m_language->setLabelField(u"label"_s);
    m_language->setDataProvider(rows);
    m_language->setPrompt(u"Select"_s);
    EventTarget::listen<MobileDropDownEvent>(m_language, QString(MobileDropDownEvent::ITEM_SELECTED), this,
        [this](MobileDropDownEvent &e) { onLanguageChosen(static_cast<int>(e.selectedIndex)); });
    // The menu opens on top of this screen; a closed one stays parked here.
    m_menuHost = new MobileMenuHost(this);
    column()->addWidget(m_language);

    m_code = new QTXFormTiLabelled(this);
    m_code->setObjectName(u"activationCode"_s);
    m_code->setIsPassword(true);
    m_code->setLblTxt(text(u"txtActivationPrompt"_s));
    m_code->setPrompt(text(u"txtActivationPrompt"_s));
    keepHeight(m_code, 60);
    column()->addWidget(m_code);
    // The spacer comes on top of the column's own spacing, so that spacing is subtracted to leave
    // a gap of 10 scaled units. With a spacing of 50 and a scale of 1 the spacer is -40.
    column()->addSpacing(qRound(10 * scale) - column()->spacing());

    m_activate = new QTXActionButton(text(u"Activate"_s), this);
    m_activate->setObjectName(u"activateButton"_s);
    keepHeight(m_activate, 42);
    connect(m_activate, &QAbstractButton::clicked, this, [this] { activate(); });
    column()->addWidget(m_activate);

    m_writer = new DatabaseTransactionManager(&m_database, true, this);
    selectCurrentLanguage();
}

// Second half of a language change: onLanguageChosen() invalidates the properties, and this pass
// renews the drop-down's caption and selection in the new language.
void QTXActivationView::commitProperties()
{
    EnrolmentView::commitProperties();
    selectCurrentLanguage();
}

void QTXActivationView::selectCurrentLanguage()
{
    // The properties may be committed before createForm() has made the drop-down.
    if (!m_language)
        return;
    m_language->setLblTxt(text(u"activationLabelSelectLanguage"_s));
    const QString locale = currentLocale();
    // Starting from -1 means that a locale missing from the list leaves no language selected, and
    // activate() then asks for one.
    m_languageIndex = -1;
    for (qsizetype i = 0; i < languages().size(); ++i) {
        if (languages().at(i).locale == locale) {
            m_languageIndex = static_cast<int>(i);
            break;
        }
    }
    m_language->setSelectedIndex(m_languageIndex);
}

// An index outside the list, such as -1 for no selection, changes nothing.
void QTXActivationView::onLanguageChosen(int index)
{
    if (index < 0 || index >= languages().size())
        return;
    m_languageIndex = index;
    // Every text looked up from now on is in the chosen language.
    InterfaceLocale::apply(QString(languages().at(index).locale));
    invalidateProperties();
}

void QTXActivationView::onEnter()
{
    if (!m_busy)
        activate();
}

// Returns early, with m_busy still clear, if the language or the code is missing, so the user can
// correct the input and try again.
void QTXActivationView::activate()
{
    if (m_busy)
        return;
    if (m_languageIndex < 0) {
        showStatus(text(u"ActivationSelectLanguage"_s), StatusColorUtil::ERROR);
        return;
    }
    if (m_code->text().isEmpty()) {
        showStatus(text(u"ActivationCodeMissing"_s), StatusColorUtil::ERROR);
        return;
    }
    m_busy = true;
    BusyIndicatorManager::showBusyIndic(text(u"Activating"_s), this);
    // Drops the responder of an earlier attempt, so that m_responder belongs to this one.
    stopListening();
    m_responder = new SyncResponder(this);
    m_responder->addEventListener(SynchronizationEvent::SYNC_COMPLETE, this,
        [this](SynchronizationEvent &e) { onActivated(e.data.toString()); });
    m_responder->addEventListener(SynchronizationEvent::SYNC_FAILED, this,
        [this](SynchronizationEvent &e) { onFailed(e.data.toString()); });
    // The code is kept as it was sent. The answer arrives later, and the carrier and the stored
    // row must take this value, not whatever the field holds by then.
    m_sentCode = m_code->text().trimmed();
    auto *client = new ActivationClient(m_responder, m_responder, m_network);
    client->getSyncUrl(m_sentCode);
}

// The responder is deleted later, not at once, because this is also called from handlers that the
// responder itself is still running. Calling it with no responder is harmless.
void QTXActivationView::stopListening()
{
    if (m_responder)
        m_responder->deleteLater();
    m_responder = nullptr;
}

// The address and code go into the carrier first, since both ways onward pass it to the next
// screen. A profile that cannot be updated is logged and does not stop the enrolment.
void QTXActivationView::onActivated(const QString &url)
{
    BusyIndicatorManager::hideBusyIndic();
    stopListening();
    LoginCarrier changed = loginCarrier();
    const QString locale = currentLocale();
    LoginFlow::acceptActivation(changed, url, m_sentCode, locale);
    storeCarrier(changed);
    m_session.setLanguage(locale);
    QString error;
    if (!m_session.updateProfile(&error))
        log().error(u"onActivated:Profile title not written. message={0}"_s, error);

    if (!ProfileUIRestrictionProcessor::showUIElement(PIN_BYPASS, m_session.profile())) {
        goOn();
        return;
    }
    // Straight home: the stored row must name the new server and code.
    BusyIndicatorManager::showBusyIndic(text(u"Activating"_s), this);
    // The listener is in place before the transaction is added, so its completion cannot be
    // missed. It removes itself when called; otherwise a retry after a failed write would run the
    // old handler as well, with the old address. The lambda holds its own copy of url because the
    // parameter may be gone by then.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_writer,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this, url](const DatabaseTransactionManagerEvent &event) {
            EventTarget::removeEventListeners(
                m_writer, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            if (event.errorEncountered()) {
                onFailed(text(u"EnrolmentUserNotSaved"_s));
                return;
            }
            // The session takes the new address after the row is written, so a failed write leaves
            // the session's address unchanged.
            m_session.setSyncURL(url);
            goOn();
        });
    m_writer->addTransaction(UserEnrolment::storeActivation(url, m_sentCode));
}

void QTXActivationView::goOn()
{
    m_busy = false;
    const bool bypass = ProfileUIRestrictionProcessor::showUIElement(PIN_BYPASS, m_session.profile());
    navigateTo(LoginFlow::screenAfterActivation(bypass), carrier);
    BusyIndicatorManager::hideBusyIndic();
}

// Ends an attempt both for a failed activation request and for a failed write of the stored row.
// Releasing m_busy lets the user try again with the same form.
void QTXActivationView::onFailed(const QString &message)
{
    m_busy = false;
    BusyIndicatorManager::hideBusyIndic();
    showStatus(message, StatusColorUtil::ERROR);
    stopListening();
    hideStatusOnNextTouch({}, [] { BusyIndicatorManager::hideBusyIndic(); });
}

} // namespace qtx

#include "moc_QTXActivationView.cpp"
