/*
 * Runs SQL as a user would type it through Database::executeTypedStatement and checks what is
 * refused, stopped, rolled back or committed. init() gives each test a new database with the
 * single user AUDITOR. runTyped() turns the callback into a plain return value, and usernames()
 * then shows through the ordinary read path what really changed. Several tests finish with another
 * write, because a statement that was refused or stopped must not hinder the ones after it.
 */
#include "DatabaseFixture.h"
#include "database/Database.h"
#include "database/StoredSql.h"
#include "database/TransactionList.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"

#include <QElapsedTimer>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// called tells a callback that never came from one that reported a failure, since a default result
// alone would not show the difference.
struct Outcome {
    bool called = false;
    TypedStatementResult result;
};

Outcome runTyped(Database &db, const QString &sql)
{
    Outcome outcome;
    QObject context;
    db.executeTypedStatement(sql, &context, [&outcome](const TypedStatementResult &result) {
        outcome.called = true;
        outcome.result = result;
    });
    // Processes events until the callback has run or ten seconds have passed. A timeout is not
    // reported here; called simply stays false for the caller to check.
    [[maybe_unused]] const bool reported = QTest::qWaitFor([&outcome] { return outcome.called; }, 10000);
    return outcome;
}

// A setting of the read connection, read back as the engine holds it.
qint64 readSetting(Database &db, const QString &pragma)
{
    SqlResult rows;
    // A failed query or a missing row gives -1, so it cannot pass for a setting that is expected
    // to be 0.
    if (!db.readConnection().query(u"PRAGMA "_s + pragma, {}, {}, &rows) || rows.isEmpty())
        return -1;
    return rows.first().valueAt(0).toLongLong();
}

QStringList usernames(Database &db)
{
    QStringList names;
    for (const SqlRow &row : db.executeQuery(u"SELECT username FROM users ORDER BY id"_s))
        names.append(row.value(u"username"_s).toString());
    return names;
}

} // namespace

class tst_TypedStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_storage = std::make_unique<test::TestStorage>();
        m_db = std::make_unique<Database>(m_storage->path());
        QVERIFY(test::initDatabase(*m_db));
        m_db->initializeUsers(u"AUDITOR"_s, u"x"_s, u"http://h"_s, u"en_US"_s, u"CODE"_s, u"TWOWEEKS"_s);
        // The user row must be written before usernames() reads it back, or the starting state
        // would depend on timing.
        QVERIFY(m_db->waitForWrites());
        QCOMPARE(usernames(*m_db), QStringList{u"AUDITOR"_s});
    }

    void cleanup()
    {
        // A test that fails must not leave the whole process short of memory.
        sqlite3_hard_heap_limit64(0);
        // The database goes first, because it was opened on the path that m_storage provides.
        m_db.reset();
        m_storage.reset();
    }

    // What the gate would not survive never runs, and the data stays as it was.
    void refusesWhatEscapesTheGate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("begin") << u"BEGIN"_s;
        QTest::newRow("begin immediate") << u"BEGIN IMMEDIATE"_s;
        QTest::newRow("commit") << u"COMMIT"_s;
        QTest::newRow("rollback") << u"ROLLBACK"_s;
        QTest::newRow("savepoint") << u"SAVEPOINT s"_s;
        QTest::newRow("release") << u"RELEASE s"_s;
        QTest::newRow("attach") << u"ATTACH DATABASE 'other.db' AS other"_s;
        QTest::newRow("detach") << u"DETACH DATABASE other"_s;
        // The first half is a valid write by itself, so the check for AUDITOR also proves that
        // nothing ran before the refusal.
        QTest::newRow("two statements") << u"UPDATE users SET username = 'A'; DELETE FROM users"_s;
        QTest::newRow("write after read") << u"SELECT 1; DELETE FROM users"_s;
        QTest::newRow("misspelt") << u"UPDTAE users SET username = 'A'"_s;
        QTest::newRow("empty") << u"  "_s;
    }
    void refusesWhatEscapesTheGate()
    {
        QFETCH(QString, sql);
        const Outcome outcome = runTyped(*m_db, sql);
        QVERIFY(outcome.called);
        QVERIFY(!outcome.result.ok);
        // Refused text does not count as a write. Compare failedWriteChangesNothing(), where the
        // engine rejects a statement that was let through and wrote is true.
        QVERIFY(!outcome.result.wrote);
        QVERIFY(!outcome.result.error.isEmpty());
        QCOMPARE(usernames(*m_db), QStringList{u"AUDITOR"_s});
        QVERIFY(!QFile::exists(m_storage->filePath(u"other.db"_s)));
        // The write connection is not left inside a transaction: the next write commits.
        const Outcome next = runTyped(*m_db, u"UPDATE users SET username = 'NEXT'"_s);
        QVERIFY(next.result.ok);
        QCOMPARE(usernames(*m_db), QStringList{u"NEXT"_s});
    }

    // A pragma acts while its statement compiles: one that sets something is
    // refused before it can, and nothing of it stays for later statements.
    void settingPragmasChangeNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("stored");
        QTest::newRow("heap limit") << u"PRAGMA hard_heap_limit=300000"_s << false;
        QTest::newRow("no busy wait") << u"PRAGMA busy_timeout=0"_s << false;
        QTest::newRow("writable schema") << u"PRAGMA writable_schema=1"_s << false;
        QTest::newRow("query only") << u"PRAGMA query_only=1"_s << false;
        QTest::newRow("stored heap limit") << u"PRAGMA hard_heap_limit=300000"_s << true;
    }
    void settingPragmasChangeNothing()
    {
        QFETCH(QString, sql);
        QFETCH(bool, stored);
        const qint64 busyBefore = readSetting(*m_db, u"busy_timeout"_s);
        if (stored) {
            test::LogCapture log;
            QVERIFY(StoredSql::run(*m_db, sql, {}, {}).isEmpty());
        } else {
            const Outcome outcome = runTyped(*m_db, sql);
            QVERIFY(!outcome.result.ok);
            QVERIFY(!outcome.result.error.isEmpty());
        }
        // A negative argument asks for the limit without changing it, and 0 means none is set. The
        // limit applies to the whole process, not to one connection.
        QCOMPARE(sqlite3_hard_heap_limit64(-1), 0);
        QCOMPARE(readSetting(*m_db, u"busy_timeout"_s), busyBefore);
        QCOMPARE(readSetting(*m_db, u"writable_schema"_s), 0);
        // readSetting() sees the read connection only; the writes below show that the write path
        // still works.
        QCOMPARE(readSetting(*m_db, u"query_only"_s), 0);
        // A settings save and a large write go through as before.
        m_db->executeNonQuery(u"UPDATE users SET sync_profile = 'ONEWEEK'"_s);
        Transaction large;
        large.addStatement(u"CREATE TABLE big AS SELECT randomblob(4000000) AS b"_s);
        m_db->transactionList()->append(large);
        QVERIFY(m_db->waitForWrites());
        QCOMPARE(m_db->executeQuery(u"SELECT sync_profile FROM users"_s).first().text(u"sync_profile"_s),
            u"ONEWEEK"_s);
        QCOMPARE(m_db->executeQuery(u"SELECT length(b) AS n FROM big"_s).first().integer(u"n"_s), 4000000);
        // Reading pragmas still read.
        QVERIFY(runTyped(*m_db, u"PRAGMA table_info(users)"_s).result.ok);
    }

    // The query page's statements are bounded as stored SQL is: stopped, a
    // statement fails and shows nothing, and the gate goes on with later saves.
    void typedStatementsStopAtTheLimits_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("wrote");
        // count(*) over an endless recursion never produces its row, so only the time budget can
        // stop this one.
        QTest::newRow("endless read") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                         "SELECT count(*) FROM n"_s
                                      << false;
        // The recursion ends at 5000 rows, above the limit of 1000 set in the test.
        QTest::newRow("too many rows") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                          "WHERE i < 5000) SELECT i FROM n"_s
                                       << false;
        QTest::newRow("endless write") << u"INSERT INTO users (username) WITH RECURSIVE n(i) AS (SELECT 1 "
                                          "UNION ALL SELECT i + 1 FROM n) SELECT 'x' FROM n"_s
                                       << true;
    }
    void typedStatementsStopAtTheLimits()
    {
        QFETCH(QString, sql);
        QFETCH(bool, wrote);
        m_db->setStoredSqlLimits({.timeBudgetMs = 300, .maxLength = 100000, .maxRows = 1000});
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = runTyped(*m_db, sql);
        QVERIFY(outcome.called);
        QVERIFY(!outcome.result.ok);
        QCOMPARE(outcome.result.wrote, wrote);
        QVERIFY(outcome.result.rows.isEmpty());
        // Far above the 300 ms budget to allow for slow machines, yet below the ten seconds that
        // runTyped() waits.
        QVERIFY2(clock.elapsed() < 8000, "the statement was not stopped");
        // The next save gets through, and the stopped write left nothing.
        const Outcome next = runTyped(*m_db, u"UPDATE users SET username = 'NEXT'"_s);
        QVERIFY(next.result.ok);
        QCOMPARE(usernames(*m_db), QStringList{u"NEXT"_s});
    }

    void readsReturnTheirRows()
    {
        const Outcome outcome = runTyped(*m_db, u"SELECT username, sync_profile FROM users"_s);
        QVERIFY(outcome.result.ok);
        QVERIFY(!outcome.result.wrote);
        QCOMPARE(outcome.result.rows.size(), 1);
        QCOMPARE(outcome.result.rows.first().value(u"sync_profile"_s).toString(), u"TWOWEEKS"_s);
        // WHERE 0 matches no row: an empty result is a success, not an error.
        const Outcome none = runTyped(*m_db, u"SELECT username FROM users WHERE 0"_s);
        QVERIFY(none.result.ok);
        QVERIFY(none.result.rows.isEmpty());
    }

    void writesCommitThroughTheGate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("rowsAffected");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("update") << u"UPDATE users SET username = 'CHANGED'"_s << qint64(1)
                                << QStringList{u"CHANGED"_s};
        QTest::newRow("insert") << u"INSERT INTO users (username) VALUES ('SECOND')"_s << qint64(1)
                                << QStringList{u"AUDITOR"_s, u"SECOND"_s};
        QTest::newRow("delete") << u"DELETE FROM users"_s << qint64(1) << QStringList();
        // A write that matches nothing is still reported as a successful write, with 0 rows
        // affected.
        QTest::newRow("update of nothing")
            << u"UPDATE users SET username = 'X' WHERE 0"_s << qint64(0) << QStringList{u"AUDITOR"_s};
    }
    void writesCommitThroughTheGate()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, rowsAffected);
        QFETCH(QStringList, after);
        const Outcome outcome = runTyped(*m_db, sql);
        QVERIFY(outcome.result.ok);
        QVERIFY(outcome.result.wrote);
        QVERIFY(outcome.result.rows.isEmpty());
        QCOMPARE(outcome.result.rowsAffected, rowsAffected);
        QCOMPARE(usernames(*m_db), after);
    }

    // A write that fails in the engine is rolled back and reported.
    void failedWriteChangesNothing()
    {
        // The user created in init() already has id 1, so this insert breaks the unique key.
        const Outcome outcome = runTyped(*m_db, u"INSERT INTO users (id, username) VALUES (1, 'DUP')"_s);
        QVERIFY(outcome.result.wrote);
        QVERIFY(!outcome.result.ok);
        QVERIFY(outcome.result.error.contains(u"UNIQUE"_s, Qt::CaseInsensitive));
        QCOMPARE(usernames(*m_db), QStringList{u"AUDITOR"_s});
    }

    // The ordinary read path still refuses what the typed path lets through.
    void readPathStillRefusesWrites()
    {
        // An empty result would also come from a delete that ran, so the user list is read again
        // to show that the row is still there.
        QVERIFY(m_db->executeQuery(u"DELETE FROM users"_s).isEmpty());
        QCOMPARE(usernames(*m_db), QStringList{u"AUDITOR"_s});
    }

private:
    // Members are destroyed in reverse order, so declaring the storage first keeps it alive longer
    // than the database that uses it.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
};

// Creates a QCoreApplication without a GUI, which supplies the event handling that runTyped()
// relies on while it waits.
QTEST_GUILESS_MAIN(tst_TypedStatement)
#include "tst_TypedStatement.moc"
