/*
 * Gives an administrator three ways to home: synchronise a named auditor's data, keep the database
 * already on the device, or switch to a database file. The last two end in goHome(), while after a
 * synchronisation the busy window opens home itself. syncAuditor() hands the work to a client held
 * in m_suite, which also bars a second run. When that client completes, onSynchronised() stores
 * the auditor's row through a chain of database events that does not depend on this screen staying
 * alive.
 */
#include "enrolment/widgets/QTXAdminLoginView.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "enrolment/PinDigest.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/FileChooser.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "sync/AdminSynchronizationSuiteClient.h"
#include "sync/SynchronizationEvent.h"
#include "sync/widgets/SyncBusyWindow.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.norvan.view.QTXAdminLoginView"_s);
    return logger;
}

// Sizes before scaling; fitControls() multiplies the width by the scale factor.
constexpr double FIELD_WIDTH = 292;
constexpr double FIELD_HEIGHT = 60;
constexpr double DROP_DOWN_HEIGHT = 42;
constexpr unsigned ERROR_RED = 0xFF0000;
} // namespace

QTXAdminLoginView::QTXAdminLoginView(Database &db, Session &session, QList<AdminServerList::Entry> servers,
    FileChooser &files, QNetworkAccessManager *network, QWidget *parent)
    : EnrolmentView({.gap = 20, .topPadding = 150, .centreVertically = false, .fixedColumn = false}, parent)
    , m_db(db)
    , m_session(session)
    , m_servers(std::move(servers))
    , m_files(files)
    , m_network(network)
{
    setObjectName(u"QTXAdminLoginView"_s);
}

QTXAdminLoginView::~QTXAdminLoginView() = default;

void QTXAdminLoginView::createForm()
{
    setTitle(QString(TITLE));
    addApplicationTitle(QString(APP_TITLE));

    m_server = new QTXLabelledMobileDropDown(this);
    m_server->setObjectName(u"serverDropDown"_s);
    m_server->setLblTxt(u"Sync Server:  "_s);
    QVariantList rows;
    // The rows follow the order of m_servers, which lets the handler below look up the address by
    // the selected index.
    for (const AdminServerList::Entry &entry : std::as_const(m_servers))
        rows.append(QVariantMap{{u"label"_s, entry.label}, {u"url"_s, entry.url}});
    m_server->setLabelField(u"label"_s);
    m_server->setDataProvider(rows);
    m_server->setPrompt(u"Select"_s);
    EventTarget::listen<MobileDropDownEvent>(
        m_server, QString(MobileDropDownEvent::ITEM_SELECTED), this, [this](MobileDropDownEvent &e) {
            const auto index = qsizetype(e.selectedIndex);
            // An index past the end of the list clears the address, so an earlier choice does not
            // linger.
            m_chosenUrl = index < m_servers.size() ? m_servers.at(index).url : QString();
        });
    // The menu opens on top of this screen; a closed one stays parked here.
    m_menuHost = new MobileMenuHost(this);
    // The caption's room is divided by the scale before it is added to the unscaled height. A room
    // of 30 at a scale of 1.5 adds 20 to the 42 and gives 62.
    keepHeight(m_server, DROP_DOWN_HEIGHT + m_server->captionRoom() / scaleFactor());
    column()->addWidget(m_server, 0, Qt::AlignHCenter);

    // Builds the three text fields alike. They are not marked as required and have no error label
    // of their own, as syncAuditor() sends empty input too.
    const auto field = [this](const QString &name, const QString &caption, const QString &prompt) {
        auto *f = new QTXFormTiLabelled(this);
        f->setObjectName(name);
        f->setStyleName(u"blackBlueLoginLabel"_s);
        f->setLblTxt(caption);
        f->setPrompt(prompt);
        f->setRequired(false);
        f->setIsErrorLblIncluded(false);
        keepHeight(f, FIELD_HEIGHT);
        column()->addWidget(f, 0, Qt::AlignHCenter);
        return f;
    };
    m_auditor = field(
        u"auditorField"_s, ResourceManager::instance().getString(u"Username"_s) + u":  "_s, u"Username"_s);
    m_adminUser = field(u"adminUserField"_s, u"Admin Username:  "_s, u"Admin Username"_s);
    m_adminPassword = field(u"adminPasswordField"_s, u"Admin Password:  "_s, u"Admin Password"_s);
    m_adminPassword->setIsPassword(true);

    m_sync = addButton(u"syncButton"_s, u"Sync Auditor"_s);
    connect(m_sync, &QTXIconBtn::tapped, this, &QTXAdminLoginView::syncAuditor);
    m_current = addButton(u"currentAuditorButton"_s, u"Log in as current auditor"_s);
    connect(m_current, &QTXIconBtn::tapped, this, &QTXAdminLoginView::logInAsCurrentAuditor);
    m_loadFile = addButton(u"loadFileButton"_s, u"Load DB file"_s);
    connect(m_loadFile, &QTXIconBtn::tapped, this, &QTXAdminLoginView::loadDbFile);

    // Runs last because it sizes every control made above.
    fitControls();
}

QTXIconBtn *QTXAdminLoginView::addButton(const QString &name, const QString &label)
{
    QTXIconBtn *button = addViewButton(label);
    button->setObjectName(name);
    // 60 % of the screen, centred in the column, which is wider on a phone.
    column()->setAlignment(button, Qt::AlignHCenter);
    return button;
}

void QTXAdminLoginView::resizeEvent(QResizeEvent *event)
{
    EnrolmentView::resizeEvent(event);
    fitControls();
}

// Fields take their scaled width, capped by the column. Buttons take 60 % of the screen, capped
// likewise, but are not narrower than the fields. At scale 1, a screen of 400 and a column of 360,
// fields get 292 and buttons, at first 240, are raised to 292; a screen of 1000 with a column of
// 800 gives buttons of 600.
void QTXAdminLoginView::fitControls()
{
    // A resize can arrive before createForm(), when there is nothing to fit yet. The fields are
    // created before m_sync, so they exist once it is set.
    if (!m_sync)
        return;
    const int column = columnWidth();
    const int fieldWidth = qMin(qRound(FIELD_WIDTH * scaleFactor()), column);
    for (QWidget *w : {static_cast<QWidget *>(m_server), static_cast<QWidget *>(m_auditor),
             static_cast<QWidget *>(m_adminUser), static_cast<QWidget *>(m_adminPassword)})
        w->setFixedWidth(fieldWidth);
    const int buttonWidth = qMin(qRound(width() * 0.6), column);
    for (QTXIconBtn *b : {m_sync, m_current, m_loadFile})
        b->setFixedWidth(qMax(buttonWidth, fieldWidth));
}

// One run at a time: while m_suite is set, further taps do nothing. The auditor and the address
// are copied at the start, so the row stored at the end names what was really requested, even if
// the form has changed since.
void QTXAdminLoginView::syncAuditor()
{
    if (m_suite)
        return;
    // Empty choices go into the request as they are: the server answers them.
    const QString auditor = m_auditor->text();
    const QString url = m_chosenUrl;
    auto *suite = new AdminSynchronizationSuiteClient(m_db, this);
    m_suite = suite;
    suite->setNetwork(m_network);
    suite->setUrl(url);
    suite->setCredentials(m_adminUser->text(), m_adminPassword->text());
    suite->setSyncLanguage(QString(SYNC_LANGUAGE));
    suite->setAdminUsername(auditor);

    auto *window = new SyncBusyWindow;
    window->setControl(suite);
    window->navigateOnCompletion(QString(ScreenNames::HOME_VIEW), {}, navigator());
    window->move(0, 0);
    ModalPopUp::open(window, this);

    // Connected before synchronize(), so that a run that finishes quickly is still heard.
    suite->addEventListener(SynchronizationEvent::SYNC_COMPLETE, this,
        [this, auditor, url](SynchronizationEvent &) { onSynchronised(auditor, url); });
    // A failed run may be retried from the window; a new one is made for the next tap.
    connect(window, &SyncBusyWindow::removed, this, [this, suite] {
        // The client lives as long as its window, since a retry there uses it again. Clearing
        // m_suite makes the button work once more; the comparison keeps a late signal from
        // clearing a different run.
        if (m_suite == suite) {
            m_suite = nullptr;
            suite->deleteLater();
        }
    });
    ApplicationInfo::setLoggingUsername(auditor);
    log().info(u"syncAuditor:Administrator synchronisation started for {0}"_s, auditor);
    suite->synchronize();
}

// Stores the auditor in steps driven by events: createUserTable() starts the tables, their
// completion starts the insert, and the insert's result or error ends in finish(). All listeners
// are therefore set up first and createUserTable() is called last.
void QTXAdminLoginView::onSynchronised(const QString &auditor, const QString &url)
{
    Database *db = &m_db;
    // The writes outlive this screen, which the busy window may replace by
    // home before they are done; the screen hears the outcome while it lives.
    auto *writer = new DatabaseResponder(db);
    QPointer<QTXAdminLoginView> self(this);
    // Common end of both outcomes: it retires the writer and logs first, which needs no screen,
    // and touches the screen just if it still exists.
    const auto finish = [writer, self](bool ok, const QString &reason) {
        writer->deleteLater();
        if (ok)
            log().info(u"storeAuditor:User row stored"_s);
        else
            log().error(u"storeAuditor:User row not stored. message={0}"_s, reason);
        if (!self)
            return;
        // The busy window says the synchronisation is complete; without its
        // row the device has no auditor, and that must not pass unseen.
        if (!ok)
            self->showStatus(u"The auditor could not be stored: %1"_s.arg(reason), ERROR_RED);
        Q_EMIT self->auditorStored(ok);
    };
    Session *session = &m_session; // outlives the screen, as the writes do
    EventTarget::listen<DatabaseEvent>(
        writer, QString(DatabaseEvent::RESULT_EVENT), writer, [url, finish, session](const DatabaseEvent &) {
            // The session gets the address once the row is stored, so a failed insert leaves it
            // unchanged.
            session->setSyncURL(url);
            finish(true, {});
        });
    EventTarget::listen<DatabaseEvent>(writer, QString(DatabaseEvent::ERROR_EVENT), writer,
        [finish](const DatabaseEvent &e) { finish(false, e.data().toString()); });
    // The row goes in once the application's own tables are in the new file.
    DatabaseTransactionManager *tables = db->transactionManager();
    EventTarget::listen<DatabaseTransactionManagerEvent>(tables,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), writer,
        [db, tables, writer, auditor, url](const DatabaseTransactionManagerEvent &) {
            // The transaction manager is the database's own and goes on being used. Without this
            // removal, its next completed batch would store the auditor's row again.
            EventTarget::removeEventListeners(
                tables, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), writer);
            db->executeNonQuery(
                QString(SQL_STORE_USER), {u":username"_s, u":sync_url"_s}, {auditor, url}, writer);
        });
    db->createUserTable();
}

// Nothing is loaded or stored here; home opens on the database as it stands.
void QTXAdminLoginView::logInAsCurrentAuditor()
{
    goHome();
}

void QTXAdminLoginView::loadDbFile()
{
    m_files.browseForOpen(
        {{u"SQLite DB files"_s, u"*.db"_s}}, this, this, [this](const std::optional<QString> &path) {
            // Without a chosen path the screen and the live database stay as they are.
            if (path)
                switchTo(*path);
        });
}

// Replaces the live database by the given file and opens home. If the switch fails, the reason is
// logged and this screen stays, so another file can be picked.
void QTXAdminLoginView::switchTo(const QString &file)
{
    QString error;
    // A PIN stored at more than the cap would hold the UI thread at every
    // check (and a planted one matches nothing): such a file is not loaded.
    const auto checkable = [](const QString &stored) { return !PinDigest::exceedsMaxIterations(stored); };
    if (!m_db.adminSwitchDb(file, &error, checkable)) {
        log().error(u"loadDbFile:Database file not loaded. message={0}"_s, error);
        return;
    }
    // The log is to carry the name of the user in the new file, so the query has to follow the
    // switch. An empty users table leaves the logging name as it was.
    const SqlResult users = m_db.executeQuery(u"SELECT username FROM users"_s, {}, {}, true);
    if (!users.isEmpty())
        ApplicationInfo::setLoggingUsername(users.first().text(u"username"_s));
    log().info(u"loadDbFile:Database file loaded from {0}"_s, file);
    goHome();
}

void QTXAdminLoginView::goHome()
{
    // The navigator is fetched once, before the pop, as this screen may be among the views that
    // are popped. Without a navigator nothing happens.
    if (QtxViewNavigator *nav = navigator()) {
        nav->popAll(false);
        nav->pushView(QString(ScreenNames::HOME_VIEW));
    }
}

} // namespace qtx

#include "moc_QTXAdminLoginView.cpp"
