/*
 * Runs transaction managers against a real SQLite file and checks which writes are committed,
 * which are rolled back and what the completion event reports. init() gives a test its own
 * storage, database and two small tables. A test then hands transactions to a manager, directly or
 * through a bound list, waits for the completion event on a spy, and counts the stored rows with
 * rows(). A spy has to be in place before the work it watches is added. The tables hold unique
 * values, so repeating a value is the usual way to make a statement fail.
 */
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"
#include "platform/events/EventTarget.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Builds a single transaction with one insert per value, so {1, 2} gives two statements that
// commit or fail together. The table name is joined into the SQL because SQL cannot bind names;
// the value is bound as :v.
Transaction insertsOf(const QList<int> &values, const QString &table = u"t"_s)
{
    Transaction t;
    for (int v : values)
        t.addStatement(u"INSERT INTO "_s + table + u" (v) VALUES (:v)"_s, QVariantMap{{u":v"_s, v}});
    t.tables = {table};
    return t;
}

// The index must be below the spy's count, so callers wait for the event first. Returns a copy.
DatabaseTransactionManagerEvent eventAt(const EventSpy<DatabaseTransactionManagerEvent> &spy, int index = 0)
{
    return spy.at(index);
}
} // namespace

class tst_DatabaseTransactionManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that test once
    // per row, with init() and cleanup() around each row.
    void failedStatementRollsBackItsTransaction_data();
    void failedStatementRollsBackItsTransaction();
    void transactionsAddedTogetherShareOneRun();
    void manyTransactionsCommitInFullGroups_data();
    void manyTransactionsCommitInFullGroups();
    void processOnIdleEmptyListEndsAtOnce();
    void processDuringRunChangesNothing();
    void replacingTheBoundListStartsRun();
    void listenerCanChainTheNextRun();
    void emptyTransactionCommitsAtOnce();
    void failedCommitIsReported();
    void managersNeverInterleave();
    void managerGoneKeepsItsQueuedWrites();
    void managerWritesToTheDatabaseItIsGiven();

private:
    qlonglong rows(const QString &table = u"t"_s);

    // Declared before m_db so that the database is destroyed first even if cleanup() has not run.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
};

void tst_DatabaseTransactionManager::init()
{
    // Turns any warning logged during a test into a failure, so a test cannot pass with unexpected
    // complaints.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // The holder is reached through static calls and outlives a single test, so it is reset here
    // and then pointed at the new database once that exists.
    NorvanHolder::resetForTesting();
    m_storage = std::make_unique<test::TestStorage>();
    m_db = std::make_unique<Database>(m_storage->path());
    NorvanHolder::follow(*m_db);
    QVERIFY(test::initDatabase(*m_db));
    // The tables are created directly on the file, not through a manager. UNIQUE on v lets tests
    // provoke a failure by inserting the same value twice.
    QVERIFY(test::runSqlOnFile(
        m_db->liveFilePath(), u"CREATE TABLE t (v INTEGER UNIQUE); CREATE TABLE u (v INTEGER UNIQUE);"_s));
}

void tst_DatabaseTransactionManager::cleanup()
{
    // Warnings raised while the database is closing must fail the test as well.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // The database goes before the storage that holds its files.
    m_db.reset();
    m_storage.reset();
}

// An empty table gives 0, while a query that returns no row gives -1, so a failed query cannot
// pass for an empty table.
qlonglong tst_DatabaseTransactionManager::rows(const QString &table)
{
    const auto result = m_db->executeQuery(u"SELECT count(*) AS n FROM "_s + table);
    return result.isEmpty() ? -1 : result.first().value(u"n"_s).toLongLong();
}

// The first two columns hold the SQL of two transactions, rowsAfter is the count expected in t,
// and message joins the expected errors with newlines. An empty message means that nothing failed.
void tst_DatabaseTransactionManager::failedStatementRollsBackItsTransaction_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<qlonglong>("rowsAfter");
    QTest::addColumn<QString>("message");
    const QString good1 = u"INSERT INTO t (v) VALUES (1)"_s;
    const QString good2 = u"INSERT INTO t (v) VALUES (2)"_s;
    const QString good3 = u"INSERT INTO t (v) VALUES (3)"_s;
    const QString next = u"INSERT INTO u (v) VALUES (10)"_s;
    // good1 succeeds and is then undone by the missing table, so t ends at 0 while the second
    // transaction still adds its row to u.
    QTest::newRow("second of three fails, next commits")
        << QStringList{good1, u"INSERT INTO nope (v) VALUES (2)"_s, good3} << QStringList{next} << 0LL
        << u"no such table: nope"_s;
    // good2 is valid by itself, so a row in t would mean that the run went on inside a failed
    // transaction.
    QTest::newRow("first fails, last succeeds") << QStringList{u"INSERT INTO t (w) VALUES (1)"_s,
        good2} << QStringList{next} << 0LL << u"table t has no column named w"_s;
    QTest::newRow("constraint failure")
        << QStringList{good1, good1} << QStringList{next} << 0LL << u"UNIQUE constraint failed: t.v"_s;
    // The conflict ends the transaction in the engine: the rollback that
    // follows finds nothing open, the statement after the conflict must not
    // commit on its own, and the run goes on with the next transaction.
    QTest::newRow("engine ends the transaction")
        << QStringList{good1, u"INSERT OR ROLLBACK INTO t (v) VALUES (1)"_s, good2} << QStringList{next}
        << 0LL << u"UNIQUE constraint failed: t.v"_s;
    // Both errors arrive in one event, in the order of the transactions. The 10 written to u
    // before the second failure must be undone too.
    QTest::newRow("two failed transactions")
        << QStringList{u"INSERT INTO nope (v) VALUES (2)"_s, good1}
        << QStringList{u"INSERT INTO u (v) VALUES (10)"_s, u"INSERT INTO none2 (v) VALUES (1)"_s} << 0LL
        << u"no such table: nope\nno such table: none2"_s;
    QTest::newRow("all good") << QStringList{good1, good2, good3} << QStringList{next} << 3LL << QString();
}

void tst_DatabaseTransactionManager::failedStatementRollsBackItsTransaction()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(qlonglong, rowsAfter);
    QFETCH(QString, message);

    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // The capture has to start before the transactions are added, since the errors are logged
    // while they run.
    test::LogCapture log;
    Transaction a;
    for (const QString &sql : first)
        a.addStatement(sql);
    Transaction b;
    for (const QString &sql : second)
        b.addStatement(sql);
    manager.addTransaction(a);
    manager.addTransaction(b);
    QVERIFY(done.wait());
    // wait() returns at the first event; the extra 20 ms let a wrong second one show up before the
    // count is checked.
    QTest::qWait(20);
    QCOMPARE(done.count(), 1);

    const auto event = eventAt(done);
    QCOMPARE(event.errorEncountered(), !message.isEmpty());
    QCOMPARE(event.errorMessage(), message);
    QCOMPARE(rows(u"t"_s), rowsAfter);
    // Just the row whose message names none2 breaks the second transaction; in the others u keeps
    // the single value 10.
    const bool secondFails = message.contains(u"none2"_s);
    QCOMPARE(rows(u"u"_s), secondFails ? 0LL : 1LL);
    if (!message.isEmpty())
        QVERIFY(log.contains(LogLevel::Error, u"SQL Error found, "_s + message.section(u'\n', 0, 0)));
    QVERIFY(!manager.isProcessing());
    QVERIFY(manager.control()->isEmpty());
}

void tst_DatabaseTransactionManager::transactionsAddedTogetherShareOneRun()
{
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    QSignalSpy processing(&manager, &DatabaseTransactionManager::isProcessingChange);
    manager.addTransaction(insertsOf({1}));
    // The flag goes up inside addTransaction(), before the run has ended, so the second add below
    // joins the same run.
    QVERIFY(manager.isProcessing());
    manager.addTransaction(insertsOf({2}));
    // Both left the list as they were handed to the gate.
    QCOMPARE(manager.control()->size(), 0);
    QVERIFY(done.wait());
    QTest::qWait(20);
    QCOMPARE(done.count(), 1);
    QCOMPARE(rows(), 2);
    // One run changes the flag twice, to true and back to false. A separate run for the second
    // transaction would give four changes.
    QCOMPARE(processing.count(), 2);
    QCOMPARE(processing.at(0).first().toBool(), true);
    QCOMPARE(processing.at(1).first().toBool(), false);
}

// Commits the file has seen: rollback-journal mode counts each in the header.
quint32 fileChangeCounter(const QString &path)
{
    // An unreadable or short file counts as 0, which the caller's check for at least one commit
    // then turns into a failure.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The counter is a big-endian 32-bit number at offset 24, so 24 + 4 = 28 bytes are needed.
    const QByteArray header = file.read(28);
    if (header.size() < 28)
        return 0;
    return qFromBigEndian<quint32>(header.constData() + 24);
}

void tst_DatabaseTransactionManager::manyTransactionsCommitInFullGroups_data()
{
    QTest::addColumn<bool>("together");
    QTest::addColumn<int>("mostCommits");
    // Must stay equal to the count in the test itself, because the limit on commits is worked out
    // from it.
    constexpr int count = 300;
    // Division rounded up. If the group size were 64, 300 transactions would need (300 + 63) / 64
    // = 5 groups.
    const int fullGroups = (count + WriteGate::MAX_GROUP_SIZE - 1) / WriteGate::MAX_GROUP_SIZE;
    // An upper limit, not an exact number: one commit more than the full groups is accepted.
    QTest::newRow("in full groups") << false << fullGroups + 1;
    QTest::newRow("all in one commit") << true << 1;
}

// A sequencer hands over a pass's one-row transactions all at once: they must
// share as few commits as asked, and a failing one is still undone alone.
void tst_DatabaseTransactionManager::manyTransactionsCommitInFullGroups()
{
    QFETCH(bool, together);
    QFETCH(int, mostCommits);
    constexpr int count = 300;
    constexpr int failing = 150;
    QList<Transaction> transactions;
    // Transaction 150 inserts 0 again and collides with the row of the first transaction. The
    // other 299 values are distinct, hence count - 1 rows at the end.
    for (int i = 0; i < count; ++i)
        transactions.append(insertsOf({i == failing ? 0 : i}));
    TransactionList list;
    DatabaseTransactionManager manager(m_db.get());
    // Set before the list is filled, because filling the bound list starts the run.
    manager.setCommitTogether(together);
    manager.setControl(&list);
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // Read after the tables were created, so the difference covers just the commits of this run.
    const quint32 before = fileChangeCounter(m_db->liveFilePath());
    list.setItems(transactions);
    QVERIFY(done.wait());
    QCOMPARE(done.count(), 1);
    QVERIFY(eventAt(done).errorEncountered());
    QCOMPARE(eventAt(done).errorMessage(), u"UNIQUE constraint failed: t.v"_s);
    QCOMPARE(rows(), qlonglong(count - 1));
    const quint32 commits = fileChangeCounter(m_db->liveFilePath()) - before;
    // The lower bound proves that the counter really moved; without it, a reading stuck at one
    // value would pass as zero commits.
    QVERIFY2(commits >= 1 && commits <= quint32(mostCommits), qPrintable(QString::number(commits)));
}

void tst_DatabaseTransactionManager::processOnIdleEmptyListEndsAtOnce()
{
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // With nothing to do, the event is sent before process() returns, so the count is checked
    // without waiting.
    manager.process();
    QCOMPARE(done.count(), 1);
    QVERIFY(!eventAt(done).errorEncountered());
    QVERIFY(eventAt(done).errorMessage().isEmpty());
    QVERIFY(!manager.isProcessing());
}

void tst_DatabaseTransactionManager::processDuringRunChangesNothing()
{
    TransactionList list;
    list.append(insertsOf({1, 2}));
    list.append(insertsOf({3}));
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // Binding a filled list starts its run; a further process() does nothing.
    manager.setControl(&list);
    QVERIFY(manager.isProcessing());
    manager.process();
    // Binding the same list again during its run must not restart it either. Running a transaction
    // twice would repeat a unique value and add an event.
    manager.setControl(&list);
    QVERIFY(done.wait());
    QTest::qWait(20);
    QCOMPARE(done.count(), 1);
    QCOMPARE(rows(), 3);
    // Removals never start a run.
    list.append(insertsOf({4}));
    // Appending to a bound list while the manager is idle starts a second run.
    QVERIFY(done.wait());
    QCOMPARE(done.count(), 2);
    list.clear();
    QTest::qWait(20);
    QCOMPARE(done.count(), 2);
}

void tst_DatabaseTransactionManager::replacingTheBoundListStartsRun()
{
    // Declared before the manager, so the list outlives the manager that points to it.
    TransactionList list;
    DatabaseTransactionManager manager(m_db.get());
    manager.setControl(&list);
    // Created after the empty list is bound, so it sees just the run started by setItems().
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    list.setItems({insertsOf({1}), insertsOf({2}), insertsOf({3})});
    QVERIFY(done.wait());
    QCOMPARE(rows(), 3);
    QCOMPARE(manager.control(), &list);
}

void tst_DatabaseTransactionManager::listenerCanChainTheNextRun()
{
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    int step = 0;
    // Starts as true so that the final check can pass only if the listener ran and found the
    // manager idle.
    bool wasProcessing = true;
    EventTarget::addEventListener(
        &manager, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this, [&](Event &) {
            wasProcessing = manager.isProcessing();
            // Adds work on the first completion alone; without the counter each finished run would
            // start another.
            if (++step == 1)
                manager.addTransaction(insertsOf({2}));
        });
    manager.addTransaction(insertsOf({1}));
    QTRY_COMPARE(done.count(), 2);
    QVERIFY(!wasProcessing);
    QCOMPARE(rows(), 2);
}

void tst_DatabaseTransactionManager::emptyTransactionCommitsAtOnce()
{
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // A transaction without statements must neither count as an error nor hold up the insert
    // queued behind it.
    manager.addTransaction(Transaction());
    manager.addTransaction(insertsOf({5}));
    QVERIFY(done.wait());
    QVERIFY(!eventAt(done).errorEncountered());
    QCOMPARE(rows(), 1);
    QVERIFY(!m_db->readConnection().inTransaction());
}

void tst_DatabaseTransactionManager::failedCommitIsReported()
{
    // A deferred foreign-key violation surfaces only at commit.
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(),
        u"CREATE TABLE parent (id INTEGER PRIMARY KEY);"
        "CREATE TABLE child (pid INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"_s));
    DatabaseTransactionManager manager(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    m_db->executeNonQuery(u"PRAGMA foreign_keys = ON"_s);
    QVERIFY(m_db->waitForWrites());

    test::LogCapture log;
    Transaction orphan;
    // No parent 99 exists, but the deferred check lets the insert succeed, so the failure comes
    // from the commit.
    orphan.addStatement(u"INSERT INTO child (pid) VALUES (99)"_s);
    manager.addTransaction(orphan);
    manager.addTransaction(insertsOf({7}));
    QVERIFY(done.wait());
    const auto event = eventAt(done);
    QVERIFY(event.errorEncountered());
    // A failed commit puts a general text in the event, unlike a failed statement, whose own
    // reason is passed on. The SQLite reason is found in the log.
    QCOMPARE(event.errorMessage(), u"An Error has occurred, please try again"_s);
    QVERIFY(log.contains(LogLevel::Error, u"FOREIGN KEY constraint failed"_s));
    QCOMPARE(rows(u"child"_s), 0);
    QCOMPARE(rows(), 1); // the rest of the list still ran
}

void tst_DatabaseTransactionManager::managersNeverInterleave()
{
    // Two writers at once, each transaction a balanced pair of changes: any
    // interleaving would show as a failed begin or an unbalanced sum.
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(),
        u"CREATE TABLE account (id INTEGER PRIMARY KEY, balance INTEGER);"
        "INSERT INTO account VALUES (1, 1000), (2, 1000);"_s));
    DatabaseTransactionManager first(m_db.get());
    DatabaseTransactionManager second(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> firstDone(
        &first, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    EventSpy<DatabaseTransactionManagerEvent> secondDone(
        &second, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    for (int i = 0; i < 200; ++i) {
        Transaction a;
        a.addStatement(u"UPDATE account SET balance = balance - 1 WHERE id = 1"_s);
        a.addStatement(u"UPDATE account SET balance = balance + 1 WHERE id = 2"_s);
        first.addTransaction(a);
        Transaction b;
        b.addStatement(u"UPDATE account SET balance = balance + 2 WHERE id = 1"_s);
        b.addStatement(u"INSERT INTO nope VALUES (1)"_s); // every other one rolls back
        // Takes out the insert into nope before the last update is added. Odd rounds therefore
        // commit a balanced pair, and even rounds fail after their first update, which must be
        // undone.
        if (i % 2)
            b.statements.removeLast();
        b.addStatement(u"UPDATE account SET balance = balance - 2 WHERE id = 2"_s);
        second.addTransaction(b);
        // A third source of writes, queued between the transactions of the two managers. The loop
        // index keeps the values unique.
        m_db->executeNonQuery(u"INSERT INTO t (v) VALUES (:v)"_s, {u":v"_s}, {i});
        // A read in the middle always sees balanced, committed state.
        const auto sum = m_db->executeQuery(u"SELECT sum(balance) AS s FROM account"_s);
        QCOMPARE(sum.first().value(u"s"_s).toInt(), 2000);
    }
    // One event per manager: the 200 transactions added to each belong to a single run.
    QTRY_COMPARE_WITH_TIMEOUT(firstDone.count() + secondDone.count(), 2, 20000);
    // The plain inserts into t send no manager event, so they are waited for through the database.
    QVERIFY(m_db->waitForWrites());
    QVERIFY(!eventAt(firstDone).errorEncountered());
    QCOMPARE(eventAt(secondDone).errorMessage().count(u"no such table: nope"_s), 100);
    const auto balances = m_db->executeQuery(u"SELECT balance FROM account ORDER BY id"_s);
    // The first manager takes 200 and the 100 committed transactions of the second bring back 2
    // each, giving 1000. If failed ones kept their first update, this would be 1200.
    QCOMPARE(balances.at(0).value(u"balance"_s).toInt(), 1000 - 200 + 2 * 100);
    QCOMPARE(balances.at(1).value(u"balance"_s).toInt(), 1000 + 200 - 2 * 100);
    QCOMPARE(rows(), 200);
}

void tst_DatabaseTransactionManager::managerGoneKeepsItsQueuedWrites()
{
    auto manager = std::make_unique<DatabaseTransactionManager>(m_db.get());
    for (int i = 0; i < 20; ++i)
        manager->addTransaction(insertsOf({i}));
    // Destroyed right after the adds, so no completion event can be awaited and the test waits on
    // the database instead.
    manager.reset();
    QVERIFY(m_db->waitForWrites());
    // A screen that saves and closes at once keeps every save, in order.
    QCOMPARE(rows(), 20);
    // The rowid grows with each insert and is separate from v, so the newest row shows which value
    // was written last: 19 from the loop of 0 to 19.
    const auto last = m_db->executeQuery(u"SELECT v FROM t ORDER BY rowid DESC LIMIT 1"_s);
    QCOMPARE(last.first().value(u"v"_s).toInt(), 19);
}

void tst_DatabaseTransactionManager::managerWritesToTheDatabaseItIsGiven()
{
    QCOMPARE(NorvanHolder::getDatabase(), m_db.get());
    DatabaseTransactionManager manager(m_db.get());
    QCOMPARE(manager.database(), m_db.get());
    QVERIFY(manager.supErrors());
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    manager.addTransaction(insertsOf({1}));
    QVERIFY(done.wait());
    QCOMPARE(rows(), 1);

    // Without a database the run still ends with an event, and it reports an error. The row count
    // staying at 1 shows that the manager does not fall back to the database in NorvanHolder.
    DatabaseTransactionManager orphan(nullptr);
    EventSpy<DatabaseTransactionManagerEvent> orphanDone(
        &orphan, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    orphan.addTransaction(insertsOf({2}));
    QVERIFY(orphanDone.wait());
    QVERIFY(eventAt(orphanDone).errorEncountered());
    QCOMPARE(rows(), 1);
}

// Gives the waits an event loop without needing a display.
QTEST_GUILESS_MAIN(tst_DatabaseTransactionManager)
#include "tst_DatabaseTransactionManager.moc"
