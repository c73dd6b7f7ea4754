/*
 * Fills in and sends the contact-support form by simulated taps and typing, then looks at both
 * ends: the status line on the screen and the issue directory the server has filed.
 * SyncTestEnvironment supplies server, services and database, a Session sits on that database, and
 * a navigator builds the view from both. They are created in that order and released in reverse.
 * Sending is asynchronous, so each test waits for the final status text before it examines what
 * was filed. Failures and overlapping requests are covered as well as the plain case.
 */
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXTextArea.h"
#include "database/SqliteConnection.h"
#include "devserver/AmfEndpoint.h"
#include "devserver/SupportService.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/LogFileTarget.h"
#include "settings/widgets/ContactSupportWaitPanelOriginal.h"
#include "settings/widgets/QTXContactSupportView.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "support/WidgetTestSupport.h"
#include "sync/SyncTestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// A null point means the middle of the widget. QPoint(0, 0) counts as null too, so the top left
// corner itself cannot be tapped with this helper.
void tap(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// Taps the field as a person does and types into what took the focus,
// over whatever it held.
void typeInto(QWidget *field, const QString &typed)
{
    tap(field);
    // The widget tapped need not be the one that takes the keys, so the keys go to whatever has
    // the focus now.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Selecting all first makes the typed text replace the old content. The resend after a wrong
    // password depends on this.
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, typed);
}

// The sent snapshot opened on its own.
struct SentDatabase {
    // The fields stay empty when the file cannot be opened or a query fails, so the caller's
    // comparisons with real values report it.
    QString integrity;
    QStringList pins;
    QString username;
};

// Opens the file read-only, so the check cannot alter the filed copy. Errors are not reported
// here; they show as missing values in the result.
SentDatabase openSent(const QString &path)
{
    SentDatabase sent;
    SqliteConnection copy;
    QString error;
    if (!copy.openReadOnly(path, &error))
        return sent;
    SqlResult rows;
    if (copy.query(u"PRAGMA integrity_check"_s, {}, {}, &rows, &error, false) && !rows.isEmpty())
        sent.integrity = rows.first().first().toString();
    rows = {};
    if (copy.query(u"SELECT username, pin FROM users"_s, {}, {}, &rows, &error, true))
        for (const SqlRow &row : rows) {
            // One entry for each user row. A NULL pin becomes an empty string here, so NULL and
            // empty look the same to the caller.
            sent.pins.append(row.value(u"pin"_s).toString());
            sent.username = row.value(u"username"_s).toString();
        }
    return sent;
}

} // namespace

// The contact-support screen driven through its widgets, against the stand-in
// sync server on loopback.
class tst_QTXContactSupportView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }

    void init()
    {
        // The environment must be running and hold its user before the session and the view are
        // built on its database.
        m_env = std::make_unique<test::SyncTestEnvironment>();
        QString error;
        QVERIFY2(m_env->start(&error), qPrintable(error));
        QVERIFY(m_env->storeUser());
        m_session = std::make_unique<Session>(*m_env->db);
        NorvanHolder::setUsername(QString(test::SyncTestEnvironment::USER));
        // 6 + 400000 + 11 = 400017 bytes with distinct first and last lines, so a log cut at
        // either end fails the byte comparison in sendsTheRequest.
        m_log = QByteArray("start\n") + QByteArray(400000, 'l') + "\nlast line\n";
        QVERIFY(WholeFile::write(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE)), m_log));

        m_nav = std::make_unique<QtxViewNavigator>();
        // Without a transition the pushed view can be fetched as the active one right away.
        m_nav->setTransitionDuration(0);
        // The factory uses the environment and the session by reference, so both must outlive the
        // navigator and its views.
        m_nav->registerView(QString(ScreenNames::CONTACT_SUPPORT_VIEW),
            [this] { return new QTXContactSupportView(*m_env->db, *m_session); });
        m_nav->resize(360, 640);
        m_nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
        m_nav->pushView(QString(ScreenNames::CONTACT_SUPPORT_VIEW));
        m_view = qobject_cast<QTXContactSupportView *>(m_nav->activeView());
        QVERIFY(m_view);
        QCoreApplication::processEvents();
    }

    void cleanup()
    {
        // The navigator goes first because its view refers to the session and the database. The
        // busy indicator is reached through static calls and would otherwise carry over into the
        // next test.
        m_nav.reset();
        BusyIndicatorManager::hideBusyIndic();
        m_session.reset();
        m_env.reset();
    }

    void opensWithBackAndHomeAndNoBusyOverlay()
    {
        QCOMPARE(m_nav->actionBar()->title(), text("ContactSupport"));
        // Asks for visibility relative to the navigator, whatever the state of the windows above
        // it.
        QVERIFY(m_view->backIcon() && m_view->backIcon()->isVisibleTo(m_nav.get()));
        QVERIFY(m_view->homeIcon() && m_view->homeIcon()->isVisibleTo(m_nav.get()));
        QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QVERIFY(!m_view->statusLine()->isVisible());
        QVERIFY(!m_view->databaseBox()->isChecked());
        QCOMPARE(m_view->passInput()->nativeInput()->echoMode(), QLineEdit::Password);
    }

    void sendsTheRequest_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::newRow("comment and log") << false;
        QTest::newRow("with the database") << true;
    }
    void sendsTheRequest()
    {
        QFETCH(bool, withDatabase);
        typeInto(m_view->commentInput()->textAreaNormal(), u"The camera does not open"_s);
        typeInto(m_view->passInput()->nativeInput(), QString(test::SyncTestEnvironment::PASSWORD));
        // Aims at the drawn mark instead of the middle of the whole widget, which may lie
        // elsewhere.
        if (withDatabase)
            tap(m_view->databaseBox(), m_view->databaseBox()->markCentre().toPoint());
        QCOMPARE(m_view->databaseBox()->isChecked(), withDatabase);
        tap(m_view->sendButton());
        // Checked straight after the tap, before the test waits, so the screen has to announce the
        // sending at once.
        QCOMPARE(m_view->statusLine()->text(), text("ContactSupportSending"));
        // Send stays enabled while the request runs.
        QVERIFY(m_view->sendButton()->isEnabled());
        // The database snapshot is read on its own thread before the request starts.
        QTRY_COMPARE_WITH_TIMEOUT(m_view->statusLine()->text(), text("ContactSupportSent"), 30000);
        QVERIFY(m_view->statusLine()->isVisible());
        // The screen's status panel followed the request's operation to its
        // answer, though the screen does not show it; the operation itself is
        // gone by now, so only the state it left is looked at.
        QCOMPARE(
            m_view->waitPanel()->currentState(), QString(ContactSupportWaitPanelOriginal::STATE_COMPLETE));
        QVERIFY(!m_view->waitPanel()->isVisibleTo(m_nav.get()));

        // Each entry is the path of a directory holding the files of one request: issue.txt,
        // log.txt and, if it was sent, norvan.db.
        const QStringList issues = m_env->services->support().issues();
        QCOMPARE(issues.size(), 1);
        const QDir issue(issues.first());
        const QString filed
            = QString::fromUtf8(WholeFile::read(issue.filePath(u"issue.txt"_s)).value_or(QByteArray()));
        QVERIFY2(filed.contains(u"user: jdoe\n"_s), qPrintable(filed));
        QVERIFY2(filed.contains(u"comment: The camera does not open\n"_s), qPrintable(filed));
        QCOMPARE(WholeFile::read(issue.filePath(u"log.txt"_s)).value_or(QByteArray()), m_log);
        const QString sentDb = issue.filePath(u"norvan.db"_s);
        QCOMPARE(QFile::exists(sentDb), withDatabase);
        if (withDatabase) {
            const SentDatabase sent = openSent(sentDb);
            QCOMPARE(sent.integrity, u"ok"_s);
            QCOMPARE(sent.username, u"jdoe"_s);
            // Expects exactly one user whose PIN is blank in the sent copy. The list holds one
            // empty string; a list with no entries would mean no user row was read, and would not
            // match.
            QCOMPARE(sent.pins, QStringList{QString()});
        }
        // The screen stays with what was typed.
        QCOMPARE(m_nav->activeView(), m_view);
        QCOMPARE(m_view->commentInput()->text(), u"The camera does not open"_s);
        QCOMPARE(m_view->passInput()->text(), QString(test::SyncTestEnvironment::PASSWORD));
        QCOMPARE(m_view->databaseBox()->isChecked(), withDatabase);
        // The device keeps its own PIN.
        QCOMPARE(m_env->value(u"SELECT pin FROM users"_s).toString(),
            QString(test::SyncTestEnvironment::PIN_HASH));
    }

    // However the request fails, the screen says it was not sent and the
    // server has filed nothing; the auditor can send again once it works.
    void failureIsShownAsFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("wrong password") << u"password"_s;
        QTest::newRow("server answers an error") << u"error"_s;
        QTest::newRow("server down") << u"down"_s;
        QTest::newRow("no log file") << u"nolog"_s;
    }
    void failureIsShownAsFailure()
    {
        QFETCH(QString, failure);
        QString password = QString(test::SyncTestEnvironment::PASSWORD);
        // Each branch spoils one thing before anything is typed; the other conditions stay good,
        // so the failure has a single cause.
        if (failure == u"password"_s)
            password = u"audit-2024"_s;
        else if (failure == u"error"_s)
            m_env->server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError, -1);
        else if (failure == u"down"_s) {
            // Leaves both pointers null, which is why the check for filed issues below asks for
            // services first.
            m_env->services.reset();
            m_env->server.reset();
        } else if (failure == u"nolog"_s)
            QVERIFY(QFile::remove(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE))));

        typeInto(m_view->commentInput()->textAreaNormal(), u"Sync stops"_s);
        typeInto(m_view->passInput()->nativeInput(), password);
        // The database is included, so the snapshot step is part of the failing attempts too.
        tap(m_view->databaseBox(), m_view->databaseBox()->markCentre().toPoint());
        tap(m_view->sendButton());
        // Only the beginning is compared, which leaves room for further text after it.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_view->statusLine()->text().startsWith(text("ContactSupportNotSent")), 30000);
        QVERIFY(m_view->statusLine()->isVisible());
        // The mask drops the alpha byte of the palette colour: 0xFF102030 would become 0x102030.
        // The constant is compared as red, green and blue alone.
        QCOMPARE(m_view->statusLine()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF,
            QRgb(StatusColorUtil::ERROR));
        QCOMPARE(m_nav->activeView(), m_view);
        if (m_env->services)
            QVERIFY(m_env->services->support().issues().isEmpty());
        // Gives a late success message time to appear; it must not replace the failure.
        QTest::qWait(100);
        QVERIFY(!m_view->statusLine()->text().contains(text("ContactSupportSent")));

        // The other two rows have lost their server or their log file, and nothing here brings
        // those back.
        if (failure != u"password"_s && failure != u"error"_s)
            return;
        // Mended, the same screen sends the request.
        m_env->server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::None, 0);
        // Comment and database box still hold what was entered, so the password is all that is
        // typed again.
        typeInto(m_view->passInput()->nativeInput(), QString(test::SyncTestEnvironment::PASSWORD));
        tap(m_view->sendButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_view->statusLine()->text(), text("ContactSupportSent"), 30000);
        // One issue in total also shows that the failed attempt left nothing behind.
        QCOMPARE(m_env->services->support().issues().size(), 1);
    }

    // A second tap while the first request hangs starts a new one, and only
    // the new one's outcome is shown.
    void newTapFollowsOnlyTheNewRequest()
    {
        // The count of 1 makes just the first request hang; the second is answered normally.
        m_env->server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::Stall, 1);
        typeInto(m_view->commentInput()->textAreaNormal(), u"First"_s);
        typeInto(m_view->passInput()->nativeInput(), QString(test::SyncTestEnvironment::PASSWORD));
        tap(m_view->sendButton());
        // The first request must have reached the server before the second tap, or the second
        // could be the one that stalls.
        QTRY_COMPARE(m_env->server->syncEndpoint().requestCount(), 1);
        QVERIFY(m_view->sendButton()->isEnabled());
        typeInto(m_view->commentInput()->textAreaNormal(), u"Second"_s);
        tap(m_view->sendButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_view->statusLine()->text(), text("ContactSupportSent"), 30000);
        // Leaves time for an outcome of the first request to show, which would overwrite the
        // status text.
        QTest::qWait(300);
        QCOMPARE(m_view->statusLine()->text(), text("ContactSupportSent"));
        const QStringList issues = m_env->services->support().issues();
        QCOMPARE(issues.size(), 1);
        QVERIFY(WholeFile::read(QDir(issues.first()).filePath(u"issue.txt"_s))
                    .value_or(QByteArray())
                    .contains("comment: Second"));
    }

private:
    // Members are destroyed in reverse order of declaration, so this order also lets the view go
    // before the session and the environment.
    std::unique_ptr<test::SyncTestEnvironment> m_env;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QtxViewNavigator> m_nav;
    // Owned by the navigator; the pointer turns null by itself when the view is deleted.
    QPointer<QTXContactSupportView> m_view;
    QByteArray m_log;
};

QTEST_MAIN(tst_QTXContactSupportView)
#include "tst_QTXContactSupportView.moc"
