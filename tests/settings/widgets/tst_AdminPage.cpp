/*
 * Operates the password-protected query page through its widgets, with simulated keys and clicks.
 * The login tests use a hand-moved clock to step through the waits that follow wrong passwords.
 * Once logged in, typed SQL runs against a real database, and the result grid is compared with
 * what the database itself returns. Each test builds its own page over a fresh database, while the
 * password digest is made once and shared.
 */
#include "DatabaseFixture.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/Database.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/core/Clock.h"
#include "settings/QueryPagePassword.h"
#include "settings/widgets/AdminPage.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Mixed case and an inner blank let the near misses differ from it by letter case or by one blank
// only.
constexpr QLatin1StringView PASSWORD{"Query-Page 9"};

// A cell without an item counts as an empty string, so the list always has as many entries as the
// grid has rows.
QStringList column(QTableWidget *grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        values.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return values;
}

// Expects each column to have a header item; a grid without columns gives an empty list.
QStringList headers(QTableWidget *grid)
{
    QStringList names;
    for (int c = 0; c < grid->columnCount(); ++c)
        names.append(grid->horizontalHeaderItem(c)->text());
    return names;
}
} // namespace

class tst_AdminPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles();
        // Pages are given this digest, not the password, and the tests only read it, so making it
        // once is enough.
        m_stored = QueryPagePassword::digest(QString(PASSWORD), 1000);
    }

    void init()
    {
        m_storage = std::make_unique<test::TestStorage>();
        m_db = std::make_unique<Database>(m_storage->path());
        QVERIFY(test::initDatabase(*m_db));
        m_db->initializeUsers(u"AUDITOR"_s, u"p"_s, u"http://h"_s, u"en_US"_s, u"CODE"_s, u"TWOWEEKS"_s);
        // The user row must be written before a test queries or changes it.
        QVERIFY(m_db->waitForWrites());
    }

    void cleanup()
    {
        // The database goes first because its file lies in the storage that is removed next.
        m_db.reset();
        m_storage.reset();
    }

    // A near miss keeps the page on its password form with the text as typed,
    // and the wait after it lets not even the right password in.
    void nearMissesStayOnTheLogin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter case") << u"query-page 9"_s;
        QTest::newRow("trailing blank") << u"Query-Page 9 "_s;
        QTest::newRow("empty") << QString();
    }
    void nearMissesStayOnTheLogin()
    {
        QFETCH(QString, typed);
        ManualClock clock;
        AdminPage page(*m_db, m_stored, clock);
        page.initialize();
        page.resize(360, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::keyClicks(page.passwordInput(), typed);
        QTest::mouseClick(page.submitButton(), Qt::LeftButton);
        QCOMPARE(page.currentState(), QString(AdminPage::LOGIN_STATE));
        QCOMPARE(page.passwordInput()->text(), typed);
        // The disabled button shows that the try was counted, which holds for the empty entry too.
        QVERIFY(!page.submitButton()->isEnabled());

        page.passwordInput()->clear();
        QTest::keyClicks(page.passwordInput(), QString(PASSWORD));
        // Return is a second way to submit that does not go through the disabled button, so the
        // wait has to hold here as well.
        QTest::keyClick(page.passwordInput(), Qt::Key_Return);
        QCOMPARE(page.currentState(), QString(AdminPage::LOGIN_STATE));

        clock.advanceMs(QueryPagePassword::FIRST_DELAY_MS);
        // Moving the clock does not itself update the button; the page catches up while events
        // run, hence the retrying check.
        QTRY_VERIFY(page.submitButton()->isEnabled());
        // The right password is still in the field from the refused try, so a click is all that is
        // needed.
        QTest::mouseClick(page.submitButton(), Qt::LeftButton);
        QCOMPARE(page.currentState(), QString(AdminPage::NORMAL_STATE));
    }

    // Each wrong try doubles the wait: once the first wait has passed, a
    // second wrong try still keeps out the right password for the longer one.
    void waitGrowsWithEachWrongTry()
    {
        ManualClock clock;
        AdminPage page(*m_db, m_stored, clock);
        page.initialize();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Submits with Return because the button may lag behind the clock, as it is only refreshed
        // while events run.
        const auto tryPassword = [&](const QString &typed) {
            page.passwordInput()->clear();
            QTest::keyClicks(page.passwordInput(), typed);
            QTest::keyClick(page.passwordInput(), Qt::Key_Return);
        };
        tryPassword(u"wrong"_s);
        clock.advanceMs(QueryPagePassword::FIRST_DELAY_MS);
        // With D as the first delay, the first wrong try at 0 blocks until D. This one, made at D,
        // blocks until 3D, so the right password is refused at 2D and accepted at 3D. The refused
        // try at 2D therefore does not lengthen the wait.
        tryPassword(u"wrong again"_s);
        QVERIFY(!page.submitButton()->isEnabled());
        clock.advanceMs(QueryPagePassword::FIRST_DELAY_MS);
        tryPassword(QString(PASSWORD));
        QCOMPARE(page.currentState(), QString(AdminPage::LOGIN_STATE));
        clock.advanceMs(QueryPagePassword::FIRST_DELAY_MS);
        tryPassword(QString(PASSWORD));
        QCOMPARE(page.currentState(), QString(AdminPage::NORMAL_STATE));
    }

    // Its one way out is Back, to the screen that opened it.
    void backReturnsToTheOpener()
    {
        // Declared before the navigator, so the clock outlives it and the page factory that refers
        // to it.
        ManualClock clock;
        QtxViewNavigator nav;
        nav.setTransitionDuration(0);
        nav.registerView(u"opener"_s, [] { return new QTXMobileView; });
        nav.registerView(u"page"_s, [&] { return new AdminPage(*m_db, m_stored, clock); });
        nav.resize(360, 640);
        nav.show();
        nav.pushView(u"opener"_s);
        nav.pushView(u"page"_s);
        auto *page = qobject_cast<AdminPage *>(nav.activeView());
        QVERIFY(page);
        QTRY_VERIFY(page->backIcon() && page->backIcon()->isVisible());
        // The page offers no actions of its own beside the back icon.
        QVERIFY(page->actionContent().isEmpty());
        QTest::mouseClick(page->backIcon(), Qt::LeftButton, {}, page->backIcon()->rect().center());
        // Only the opener is left on the stack, so the page was popped and no second opener was
        // pushed.
        QTRY_COMPARE(nav.stackNames(), QStringList{u"opener"_s});
    }

    // With no stored digest the form is disabled from the start, before any try, and Return does
    // not get past it either.
    void withoutPasswordSettingNothingOpens()
    {
        ManualClock clock;
        AdminPage page(*m_db, QString(), clock);
        page.initialize();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.submitButton()->isEnabled());
        QVERIFY(!page.passwordInput()->isEnabled());
        QTest::keyClick(page.passwordInput(), Qt::Key_Return);
        QCOMPARE(page.currentState(), QString(AdminPage::LOGIN_STATE));
    }

    void runsWhatIsTyped()
    {
        ManualClock clock;
        AdminPage page(*m_db, m_stored, clock);
        page.initialize();
        page.resize(1024, 768);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::keyClicks(page.passwordInput(), QString(PASSWORD));
        QTest::mouseClick(page.submitButton(), Qt::LeftButton);
        QCOMPARE(page.currentState(), QString(AdminPage::NORMAL_STATE));
        // The password field must be out of sight once the query view is up.
        QVERIFY(!page.passwordInput()->isVisible());
        QSignalSpy done(&page, &AdminPage::statementDone);
        QTableWidget *grid = page.resultsGrid();

        // Replaces the query text, executes it and waits up to 10 seconds for statementDone. True
        // means only that the statement ended, not that it succeeded, so callers judge the outcome
        // by the grid. The count is read before the click so that a signal sent during the click
        // is noticed too.
        const auto run = [&](const QString &sql) {
            page.queryInput()->selectAll();
            QTest::keyClick(page.queryInput(), Qt::Key_Delete);
            QTest::keyClicks(page.queryInput(), sql);
            const int before = int(done.count());
            QTest::mouseClick(page.executeButton(), Qt::LeftButton);
            return QTest::qWaitFor([&] { return done.count() > before; }, 10000);
        };

        QVERIFY(run(u"SELECT username, sync_profile FROM users"_s));
        QCOMPARE(headers(grid), (QStringList{u"username"_s, u"sync_profile"_s}));
        QCOMPARE(column(grid, 0), QStringList{u"AUDITOR"_s});

        QVERIFY(run(u"UPDATE users SET username = 'CHANGED'"_s));
        // A statement without a result set clears the previous rows and the headers with them.
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(grid->columnCount(), 0);
        QCOMPARE(m_db->executeQuery(u"SELECT username FROM users"_s).first().value(u"username"_s).toString(),
            u"CHANGED"_s);

        // A second query replaces the grid's rows.
        QVERIFY(run(u"SELECT username FROM users UNION ALL SELECT 'X'"_s));
        QCOMPARE(column(grid, 0), (QStringList{u"CHANGED"_s, u"X"_s}));
        QVERIFY(run(u"SELECT id FROM users WHERE 0"_s));
        QCOMPARE(grid->rowCount(), 0);
        // Fills the grid again, so that the empty grid after the faulty statement shows it was
        // cleared and not merely still empty.
        QVERIFY(run(u"SELECT username FROM users"_s));
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(run(u"SELEKT nothing"_s));
        QCOMPARE(grid->rowCount(), 0);
        // A statement the stored-SQL budget stops shows nothing, as a failed one does.
        m_db->setStoredSqlLimits({.timeBudgetMs = 300});
        QVERIFY(run(u"SELECT username FROM users"_s));
        QCOMPARE(grid->rowCount(), 1);
        // The recursion has no end condition, so only the budget can stop it, well inside the 10
        // seconds that run() waits.
        QVERIFY(
            run(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n"_s));
        QCOMPARE(grid->rowCount(), 0);
        // What would hold back or escape the write gate is refused and leaves the data alone.
        const QString attached = m_storage->filePath(u"attached.db"_s);
        // Covers transaction control, attaching and detaching files, and a second statement behind
        // a semicolon.
        for (const QString &refused : {u"BEGIN"_s, u"COMMIT"_s, u"ROLLBACK"_s, u"SAVEPOINT s"_s,
                 u"RELEASE s"_s, u"ATTACH DATABASE '%1' AS other"_s.arg(attached), u"DETACH DATABASE main"_s,
                 u"UPDATE users SET username = 'X'; SELECT 1"_s}) {
            // One visible row before each refusal makes the empty grid afterwards meaningful.
            QVERIFY(run(u"SELECT username FROM users"_s));
            QCOMPARE(grid->rowCount(), 1);
            QVERIFY2(run(refused), qPrintable(refused));
            QVERIFY2(grid->rowCount() == 0, qPrintable(refused));
        }
        // SQLite would create a missing file when attaching and writing to it, so its absence
        // backs up the refusal.
        QVERIFY(!QFile::exists(attached));
        QVERIFY(m_db->waitForWrites());
        // Still CHANGED and not X: the two-statement text was refused as a whole, and its leading
        // UPDATE did not run either.
        QCOMPARE(m_db->executeQuery(u"SELECT username FROM users"_s).first().value(u"username"_s).toString(),
            u"CHANGED"_s);
        // Later writes still go through.
        QVERIFY(run(u"DELETE FROM users"_s));
        // An emptied table shows that none of the refused statements left a transaction open that
        // blocks the gate.
        QCOMPARE(m_db->executeQuery(u"SELECT count(*) AS n FROM users"_s).first().value(u"n"_s).toInt(), 0);
        QVERIFY(m_db->waitForWrites());
    }

private:
    QString m_stored;
    std::unique_ptr<test::TestStorage> m_storage;
    // Declared after the storage, so it is also destroyed before it should cleanup() not have run.
    std::unique_ptr<Database> m_db;
};

// Widgets need a full application object, unlike tests that only use an event loop.
QTEST_MAIN(tst_AdminPage)
#include "tst_AdminPage.moc"
