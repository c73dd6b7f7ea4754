/*
 * Synchronises by hand in three steps: the password check through m_responder, the run through
 * m_suite and the update check through m_update. Each step is started from the completion of the
 * one before, and a failed check or run ends the chain with a status line. m_responder and m_suite
 * are set only while the screen listens to them, and m_updateWait names the update answer it
 * expects. m_stored, read from the database, supplies the address and user for the steps. A run
 * that fails with the activation marker replaces the form by an activation button.
 */
#include "home/widgets/QTXSynchronizeView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/Database.h"
#include "enrolment/LoginFlow.h"
#include "enrolment/StoredUser.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "sync/ResetClient.h"
#include "sync/SyncErrorMessage.h"
#include "sync/SyncResponder.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/update/UpdateClient.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.views.QTXSynchronizeView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

void clearStageFocus()
{
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}
} // namespace

QTXSynchronizeView::QTXSynchronizeView(Database &database, Session &session, QNetworkAccessManager *network,
    std::shared_ptr<InstallerPlatform> installer, QWidget *parent)
    : EnrolmentView(
        {.gap = 20, .topPadding = 20, .centreVertically = false, .keepsBackAndHome = true}, parent)
    , m_database(database)
    , m_session(session)
    , m_network(network)
    , m_update(new UpdateClient(std::move(installer), this))
{
    setObjectName(u"QTXSynchronizeView"_s);
    m_update->setNetwork(network);
    // Connected once for the life of the screen; m_updateWait decides later which of the events
    // count.
    connect(m_update, &UpdateClient::updateEvent, this, &QTXSynchronizeView::onUpdateEvent);
}

QTXSynchronizeView::~QTXSynchronizeView() = default;

void QTXSynchronizeView::createForm()
{
    setTitle(text(u"LoginTitle"_s));
    addApplicationTitle();

    m_user = new LabelledLabel(this);
    m_user->setObjectName(u"storedUser"_s);
    m_user->setStyleName(u"blackBlueLoginLabel"_s);
    m_user->setLblTxt(text(u"Username"_s) + u":  "_s);
    column()->addWidget(m_user);

    m_lastSync = new LabelledLabel(this);
    m_lastSync->setObjectName(u"lastSync"_s);
    m_lastSync->setStyleName(u"blackBlueLabelledLabel"_s);
    m_lastSync->setLblTxt(text(u"LabelLastSync"_s) + u":  "_s);
    column()->addWidget(m_lastSync);

    m_password = new QTXFormTiLabelled(this);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setIsPassword(true);
    m_password->setLblTxt(text(u"SyncPassword"_s));
    m_password->setPrompt(text(u"SyncPassword"_s));
    keepHeight(m_password, 60);
    column()->addWidget(m_password);
    column()->addSpacing(20);

    m_sync = addViewButton(text(u"Login"_s));
    m_sync->setObjectName(u"syncButton"_s);
    connect(m_sync, &QTXIconBtn::tapped, this, &QTXSynchronizeView::checkLogin);

    // Comes last, since it writes into the labels made above.
    readUser();
}

void QTXSynchronizeView::showEvent(QShowEvent *event)
{
    EnrolmentView::showEvent(event);
    // A screen returned to after a synchronisation shows the new date.
    readUser();
}

// Runs at creation and at every showing. The labels are checked because they are null before
// createForm and again after addActivationControl. A failed read keeps the user read earlier, and
// an empty name or date leaves the label as it is.
void QTXSynchronizeView::readUser()
{
    // The screen is only reached with a stored user.
    if (const std::optional<StoredUser> user = StoredUser::read(&m_database))
        m_stored = *user;
    if (m_user && !m_stored.username.isEmpty())
        m_user->setFieldTxt(m_stored.username);
    const QString shownDate
        = StoredUser::lastSyncText(m_stored.lastSyncDate, ResourceManager::instance().interfaceLocale());
    if (m_lastSync && !shownDate.isEmpty())
        m_lastSync->setFieldTxt(shownDate);
}

void QTXSynchronizeView::onEnter()
{
    // Goes through the same guard as the button, so Enter during a check or a run starts nothing.
    checkLogin();
}

void QTXSynchronizeView::checkLogin()
{
    // One check or run at a time: m_responder stands for a check under way, m_suite for a run, and
    // m_sync is null once the activation button has replaced the form.
    if (!m_sync || !m_sync->isEnabled() || m_responder || m_suite)
        return;
    BusyIndicatorManager::showBusyIndic(text(u"VerifyUser"_s), this);
    m_responder = new SyncResponder(this);
    // Both listeners are in place before verify is called, so no answer can come too early for
    // them.
    m_responder->addEventListener(SynchronizationEvent::SYNC_COMPLETE, this, [this](SynchronizationEvent &) {
        // Clears m_responder first, so that a new attempt gets past the guard in checkLogin.
        stopListening();
        BusyIndicatorManager::hideBusyIndic();
        doSync();
    });
    m_responder->addEventListener(SynchronizationEvent::SYNC_FAILED, this, [this](SynchronizationEvent &e) {
        stopListening();
        showFailure(LoginFlow::passwordCheckFailure(e.faultCode, e.data.toString()));
        BusyIndicatorManager::hideBusyIndic();
    });
    auto *client = new ResetClient(QUrl(m_stored.syncUrl), m_responder, m_network);
    client->verify(m_responder, m_stored.username, m_password->text());
}

// Expects a password that has just been verified, because it takes the text from the field again
// for the run's credentials. The button stays disabled until onSynchronised or onSyncFailed
// enables it.
void QTXSynchronizeView::doSync()
{
    BusyIndicatorManager::showBusyIndic(text(u"SyncMessageProcessing"_s), this);
    m_sync->setEnabled(false);
    // The run belongs to the database, not to the screen: left by Back or Home
    // while it runs, the screen goes and the synchronisation still ends as
    // one, with the new database's profile applied.
    m_suite = new SynchronizationSuiteClient(m_database, &m_database);
    m_suite->setNetwork(m_network);
    m_suite->setUrl(m_stored.syncUrl);
    m_suite->setCode(m_stored.syncCode);
    m_suite->setCredentials(m_stored.username, m_password->text());
    SynchronizationSuiteClient *suite = m_suite;
    Session *session = &m_session; // outlives the screen, as the run does
    // The run has two sets of listeners. These are registered on the run itself, so stopListening,
    // which removes the screen's own, leaves them in place: they apply the profile and delete the
    // run even when nobody is watching.
    suite->addEventListener(
        SynchronizationEvent::SYNC_COMPLETE, suite, [suite, session](SynchronizationEvent &) {
            // The new database may name another profile and another server.
            QString error;
            if (!session->updateProfile(&error))
                log().error(u"doSync:Profile not applied. message={0}"_s, error);
            session->forgetSyncURL();
            // Deferred, because the run is still dispatching this very event.
            suite->deleteLater();
        });
    suite->addEventListener(
        SynchronizationEvent::SYNC_FAILED, suite, [suite](SynchronizationEvent &) { suite->deleteLater(); });
    // The second set belongs to the screen and only serves what it shows.
    m_suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this,
        [](SynchronizationEvent &) { BusyIndicatorManager::updateStatus(text(u"SyncMessageProcessing"_s)); });
    m_suite->addEventListener(SynchronizationEvent::SYNC_COMPLETE, this,
        [this](SynchronizationEvent &e) { onSynchronised(e.syncRequestErrors); });
    m_suite->addEventListener(SynchronizationEvent::SYNC_FAILED, this,
        [this](SynchronizationEvent &e) { onSyncFailed(e.data.toString()); });
    const QDateTime &lastSync = m_stored.lastSyncDate;
    // Without a valid last date the run gets nullopt instead of an invalid QDateTime.
    m_suite->synchronize(lastSync.isValid() ? std::optional<QDateTime>(lastSync) : std::nullopt);
}

void QTXSynchronizeView::onSynchronised(bool requestErrors)
{
    stopListening();
    // The button still exists here: a run can only start with it, and it is removed only by a
    // failure, which ends the run.
    m_sync->setEnabled(true);
    dismissal().disarm();
    if (!requestErrors) {
        // The busy overlay stays until the update check answers.
        checkForUpdate();
        return;
    }
    // The server could not apply everything that was sent, and the database
    // that came back lacks it: the auditor has to know before home opens as
    // if all went well. The run kept the previous database aside.
    BusyIndicatorManager::hideBusyIndic();
    // The notice may be answered after the screen has gone, so the handler holds a guarded pointer
    // and then does nothing.
    QPointer<QTXSynchronizeView> self(this);
    const auto goOn = [self](AlertPopUpEvent &) {
        if (!self)
            return;
        BusyIndicatorManager::showBusyIndic(text(u"SyncMessageProcessing"_s), self);
        self->checkForUpdate();
    };
    // The notice alone: the title's long first word does not fit a phone's alert.
    AlertManager::showAlert({.message = text(u"SyncWindowRequestErrorsNotice"_s),
        .host = this,
        .buttonLabel = u"OK"_s,
        .buttonHandler = goOn,
        .closeHandler = goOn});
}

// The activation button is added before the message is shown, as that step clears the column but
// spares the status line the message goes into. The message appears in both cases.
void QTXSynchronizeView::onSyncFailed(const QString &message)
{
    stopListening();
    if (m_sync)
        m_sync->setEnabled(true);
    dismissal().disarm();
    if (message == SyncErrorMessage::ACTIVATION_MARKER)
        addActivationControl();
    showFailure(message);
    BusyIndicatorManager::hideBusyIndic();
}

void QTXSynchronizeView::showFailure(const QString &message)
{
    showStatus(message, StatusColorUtil::ERROR);
    hideStatusOnNextTouch({}, clearStageFocus);
}

// Turns the form into the activation prompt. It happens once: m_activate, set near the end, makes
// a second call return at once.
void QTXSynchronizeView::addActivationControl()
{
    if (m_activate)
        return;
    // Everything but the application's name and the error line goes.
    QVBoxLayout *items = column();
    // Backwards, because takeAt moves up the items behind the one it takes: with six items,
    // removing number 5 leaves 0 to 4 where they were, while counting upwards would skip one after
    // each removal.
    for (int i = items->count() - 1; i >= 0; --i) {
        QWidget *widget = items->itemAt(i)->widget();
        // Spacings have no widget, so they fail this test and are removed as well.
        if (widget && (widget == statusLine() || widget->objectName() == "appTitle"_L1))
            continue;
        // Deleting a layout item does not delete its widget. That is done separately below, and
        // the widget is hidden at once since deleteLater waits for the event loop.
        delete items->takeAt(i);
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    // The widgets are about to be deleted, and readUser, checkLogin and onSyncFailed test these
    // pointers before using them.
    m_user = nullptr;
    m_lastSync = nullptr;
    m_password = nullptr;
    m_sync = nullptr;

    // Appended to the column, so the texts and the button come below the title and status line
    // that were kept.
    for (const QLatin1StringView line : {ACTIVATION_EXPIRED_TEXT, CONTACT_SUPPORT_TEXT}) {
        auto *label = new QLabel(QString(line), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        StyleRegistry::instance().applyTextStyle(label, u"text14Normal"_s);
        items->addWidget(label);
        m_activationTexts.append(label);
    }
    items->addSpacing(20);
    m_activate = new QTXActionButton(QString(ACTIVATE_LABEL), this);
    m_activate->setObjectName(u"activateButton"_s);
    keepHeight(m_activate, 42);
    connect(m_activate, &QAbstractButton::clicked, this, &QTXSynchronizeView::activate);
    items->addWidget(m_activate);
}

void QTXSynchronizeView::activate()
{
    // Held in a local, so that nothing of this screen is used once popAll has run.
    QtxViewNavigator *nav = navigator();
    if (!nav)
        return;
    // Nothing of the expired enrolment is left to go back to.
    nav->popAll(false);
    nav->pushView(QString(ScreenNames::ACTIVATION_VIEW));
}

void QTXSynchronizeView::checkForUpdate()
{
    // Set before the call, so that an answer arriving during performUpdate already finds its wait.
    m_updateWait = UpdateWait::Check;
    m_update->performUpdate(m_stored.syncUrl);
}

// An event counts only when it fits the current wait: found or not found during Check, an install
// error during Install. Others are passed over. The wait is reset before anything else is opened,
// so a repeated event has no effect.
void QTXSynchronizeView::onUpdateEvent(const QTXUpdateEvent &event)
{
    if (m_updateWait == UpdateWait::Check && event.isType(QTXUpdateEvent::UPDATE_NOT_FOUND)) {
        m_updateWait = UpdateWait::None;
        // Without a navigator there is nowhere to go, and only the overlay is taken away.
        if (navigator())
            navigateTo(QString(ScreenNames::HOME_VIEW));
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    if (m_updateWait == UpdateWait::Check && event.isType(QTXUpdateEvent::UPDATE_FOUND)) {
        BusyIndicatorManager::hideBusyIndic();
        m_updateWait = UpdateWait::None;
        // Kept for installUpdate, which runs when the user presses OK, long after this event is
        // gone.
        m_installLocation = event.installLocation;
        QPointer<QTXSynchronizeView> self(this);
        AlertManager::showAlert({.title = text(u"SynchronizePageAlertUpdateFoundTitle"_s),
            .message = text(u"SychronizePageAlertUpdateFound"_s),
            .host = this,
            .isError = false,
            .isSuccess = true,
            .buttonLabel = u"OK"_s,
            .buttonHandler = [self](AlertPopUpEvent &) {
                if (self)
                    self->installUpdate();
            }});
        return;
    }
    if (m_updateWait == UpdateWait::Install && event.isType(QTXUpdateEvent::UPDATE_INSTALL_ERROR)) {
        m_updateWait = UpdateWait::None;
        BusyIndicatorManager::hideBusyIndic();
        showStatus(text(u"SynchronizePageUpdateInstallErrorLabel"_s), StatusColorUtil::ERROR);
    }
}

void QTXSynchronizeView::installUpdate()
{
    // From here onUpdateEvent reacts to an install error alone, which replaces the loading message
    // by a status line.
    m_updateWait = UpdateWait::Install;
    // The message only: the overlay went with the alert.
    BusyIndicatorManager::showBusyIndic(text(u"SynchronizePageUpdateInstallLoadingLabel"_s));
    m_update->installUpdate(m_installLocation);
}

// Ends the screen's interest in the check and the run, and may be called when either is absent.
// The two differ in ownership: the responder was made for this screen and is deleted here, the run
// is merely let go.
void QTXSynchronizeView::stopListening()
{
    if (m_responder) {
        EventTarget::removeEventListeners(m_responder, QString(SynchronizationEvent::SYNC_COMPLETE), this);
        EventTarget::removeEventListeners(m_responder, QString(SynchronizationEvent::SYNC_FAILED), this);
        // Deferred, because this is called from the responder's own event handlers.
        m_responder->deleteLater();
    }
    m_responder = nullptr;
    // The run takes itself away after its final event.
    if (m_suite) {
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_PROGRESS), this);
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_COMPLETE), this);
        EventTarget::removeEventListeners(m_suite, QString(SynchronizationEvent::SYNC_FAILED), this);
    }
    m_suite = nullptr;
}

} // namespace qtx

#include "moc_QTXSynchronizeView.cpp"
