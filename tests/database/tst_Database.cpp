/*
 * Exercises the Database class end to end against real SQLite files in a temporary storage folder,
 * from first start through reads, writes, file swaps and backups to the wiping of all data. Before
 * a test, init() builds a fresh folder and a Database that has not been started; most tests then
 * start it with test::initDatabase() and prepare files beside it through separate connections.
 * Writes and swaps finish later through events or signals, so spies are set up before the action
 * and waited on after it. Reads return at once and serve to check what the file then holds. Tests
 * that need a particular state at start-up arrange the files first and then start a Database
 * themselves.
 */
#include "database/Database.h"
#include "database/DatabaseError.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/ReadTransaction.h"
#include "database/SqliteConnection.h"
#include "database/SqliteFile.h"
#include "database/TransactionList.h"
#include "database/WriteGate.h"
#include "platform/core/WholeFile.h"
#include "state/NorvanHolder.h"
#include "support/CrashedTransaction.h"
#include "support/EventSpy.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using Columns = QList<QStringList>; // name, type, notnull, pk

Columns columnsOf(Database &db, const QString &table)
{
    Columns columns;
    const auto rows = db.executeQuery(
        u"SELECT name, type, \"notnull\" AS nn, pk FROM pragma_table_info(:t)"_s, {u":t"_s}, {table});
    for (const SqlRow &row : rows)
        columns.append({row.value(u"name"_s).toString(), row.value(u"type"_s).toString(),
            row.value(u"nn"_s).toString(), row.value(u"pk"_s).toString()});
    return columns;
}

// Gives the row count, or -1 when the read was refused, so a missing table cannot pass for an
// empty one. The name is joined into the text because an SQL identifier cannot be bound; callers
// pass fixed table names.
qlonglong count(Database &db, const QString &table)
{
    const auto rows = db.executeQuery(u"SELECT count(*) AS n FROM "_s + table);
    return rows.isEmpty() ? -1 : rows.first().value(u"n"_s).toLongLong();
}

// Runs one transaction through a manager of its own and blocks until that manager reports
// completion. It returns false both when the transaction failed and when no event came in time; in
// the second case message is left as it was.
bool runTransaction(Database &db, const Transaction &transaction, QString *message = nullptr)
{
    DatabaseTransactionManager manager(&db);
    // The spy has to listen before the transaction is added, or a completion that comes early
    // would be missed and the wait would run to its end.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    manager.addTransaction(transaction);
    if (!done.wait(10000))
        return false;
    const auto event = done.first();
    if (message)
        *message = event.errorMessage();
    return !event.errorEncountered();
}

// Reads the whole file for byte-by-byte comparison. A file that cannot be opened gives the same
// empty array as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another writer that has begun an exclusive transaction on the file and
// commits it (one row more in `users`) after the given time.
std::thread commitLater(const QString &path, int milliseconds)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // This runs on the calling thread, before the new thread exists, so the lock is already held
    // when the function returns. A read started right after the call is therefore sure to meet the
    // lock.
    sqlite3_exec(
        db, "BEGIN EXCLUSIVE; INSERT INTO users (username) VALUES ('late');", nullptr, nullptr, nullptr);
    // The thread takes over the connection: it sleeps, commits and closes it. The caller must join
    // the thread on every path, since destroying a std::thread that is still joinable ends the
    // program.
    return std::thread([db, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

// Enough rows that the changed pages spill from a one-page cache into the file.
const QStringList CRASHING_TRANSACTION{u"DELETE FROM users"_s,
    u"CREATE TABLE filler AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "SELECT i, randomblob(200) AS b FROM n"_s};

// Marks the live file's own content. A test that still finds this row knows the old file is in use
// or was restored. Id 7 keeps it apart from row one, which initializeUsers() writes.
const QString KEEP_ROW
    = u"INSERT INTO users (id, username, locale, sync_url) VALUES (7, 'keep', 'pl_PL', 'x')"_s;
} // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which surround them.
// A slot ending in _data fills the table of cases for the slot of the same name, and the test body
// then runs once per row, with a fresh folder and Database each time.
class tst_Database : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartCreatesOwnTables();
    void laterStartsKeepOneDualRow();
    void unopenableFileReportsError();
    void queryGivesNothing_data();
    void queryGivesNothing();
    void queryRefusesUnbalancedParameters();
    void queryBindsNothingWithoutValues();
    void queryKeysRowsByDeclaredNameOrAlias_data();
    void queryKeysRowsByDeclaredNameOrAlias();
    void rowsReadAsMapsWouldAndOutliveTheirResult();
    void typedReadsGiveWhatValueGives();
    void wideRowsFindEveryColumnByName();
    void datesRoundTripAsJulianDays();
    void queryRefusesWritingStatements();
    void readWaitsForCommitInProgress();
    void sharedReadsLetCommitsThrough();
    void readPathRefusesWhatDoesMoreThanRead_data();
    void readPathRefusesWhatDoesMoreThanRead();
    void storedSqlStopsAtItsLimits_data();
    void storedSqlStopsAtItsLimits();
    void storedSqlInAWriteStopsAtItsBudget();
    void schemaListsTablesAndColumns();
    void nonQueryReportsOutcome();
    void initializeUsersWritesRowOne_data();
    void initializeUsersWritesRowOne();
    void swapRefusesUnfitFile_data();
    void swapRefusesUnfitFile();
    void swapReplacesLiveFile();
    void swapOfCheckedSourceStillNeedsTheCoreTables();
    void swapRetriesFailedCopies();
    void swapOnAFullDiskIsNotRetried();
    void swapWaitsForWritesInFlight();
    void backupAndRestore();
    void adminSwitchLoadsChosenFile();
    void adminSwitchWithJournalBesideTheChosenFile_data();
    void adminSwitchWithJournalBesideTheChosenFile();
    void clearAllDataRemovesEveryFile();
    void clearAllDataReportsFailedDeletion();
    void clearAllDataLeavesNoCopyOfTheData();
    void journalBesideLiveFileAtStart_data();
    void journalBesideLiveFileAtStart();
    void readOnlyFileAtStartIsAnError();

private:
    // Declared before m_db so that the default destruction order also closes the database before
    // its folder goes away.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
    // Holds just the path where a downloaded database is expected. Nothing exists there until a
    // test creates it, and some tests put an unfit file or a directory there on purpose.
    QString m_serverFile;
};

// Builds the Database but does not start it. This gap lets a test place garbage, journals or a
// server-built file in the folder before start-up.
void tst_Database::init()
{
    // The pattern matches every message, so any Qt warning given during a test makes it fail, even
    // if all its checks hold.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // NorvanHolder keeps state that outlives a single test, so it is reset first and then made to
    // follow the new Database. Without the reset, values such as the sync address could carry over
    // from the test before.
    NorvanHolder::resetForTesting();
    m_storage = std::make_unique<test::TestStorage>();
    m_db = std::make_unique<Database>(m_storage->path());
    NorvanHolder::follow(*m_db);
    // A short pause between copy attempts keeps the retry tests quick. swapRetriesFailedCopies()
    // and swapOnAFullDiskIsNotRetried() work out their times from these 50 ms, so change them
    // together.
    m_db->files().setSwapRetryInterval(50);
    int exits = 0;
    // A handler is in place before any test body runs. Tests that check for an exit replace it
    // with one that counts into their own variable by reference.
    m_db->files().setExitHandler([exits]() mutable { ++exits; });
    m_serverFile = m_storage->filePath(QString(Database::SYNC_FILE));
}

void tst_Database::cleanup()
{
    // Set again here so that warnings given while the database closes count as failures too,
    // whatever the test body did.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // The database goes first because its files lie in the folder that m_storage owns.
    m_db.reset();
    m_storage.reset();
}

// Starts with an empty folder and checks the complete result: the live file, the three tables
// column by column, the journal mode, and the answers given while no user exists.
void tst_Database::firstStartCreatesOwnTables()
{
    QString data;
    QVERIFY(test::initDatabase(*m_db, &data));
    // The same text comes back on later starts, as laterStartsKeepOneDualRow() shows, so it means
    // that the tables are there and not that this was the first start.
    QCOMPARE(data, u"TABLES_CREATED"_s);
    QVERIFY(QFile::exists(m_storage->filePath(u"norvan.db"_s)));
    QCOMPARE(NorvanHolder::getDatabase(), m_db.get());

    // Each entry is name, type, notnull, pk. The id column shows notnull "0" although it is the
    // primary key, because SQLite reports that flag just for a declared NOT NULL.
    const Columns users{{u"id"_s, u"INTEGER"_s, u"0"_s, u"1"_s}, {u"username"_s, u"TEXT"_s, u"0"_s, u"0"_s},
        {u"pin"_s, u"TEXT"_s, u"0"_s, u"0"_s}, {u"loggedindate"_s, u"DATE"_s, u"0"_s, u"0"_s},
        {u"last_sync_date"_s, u"DATE"_s, u"0"_s, u"0"_s}, {u"locale"_s, u"TEXT"_s, u"0"_s, u"0"_s},
        {u"sync_url"_s, u"TEXT"_s, u"0"_s, u"0"_s}, {u"sync_code"_s, u"TEXT"_s, u"0"_s, u"0"_s},
        {u"sync_profile"_s, u"TEXT"_s, u"0"_s, u"0"_s}, {u"language"_s, u"TEXT"_s, u"0"_s, u"0"_s}};
    QCOMPARE(columnsOf(*m_db, u"users"_s), users);
    // The column list does not tell whether a key is AUTOINCREMENT, so the CREATE statement itself
    // is read from sqlite_master.
    const auto autoincrement
        = m_db->executeQuery(u"SELECT sql FROM sqlite_master WHERE name = 'users'"_s).first().value(u"sql"_s);
    QVERIFY(autoincrement.toString().contains(u"AUTOINCREMENT"_s));
    QCOMPARE(columnsOf(*m_db, u"dual"_s), (Columns{{u"seq"_s, u"NUMBER"_s, u"0"_s, u"1"_s}}));
    const Columns ddl{{u"id"_s, u"TEXT"_s, u"0"_s, u"1"_s}, {u"sql_statement"_s, u"TEXT"_s, u"1"_s, u"0"_s},
        {u"object_type"_s, u"TEXT"_s, u"1"_s, u"0"_s}, {u"object_name"_s, u"TEXT"_s, u"1"_s, u"0"_s},
        {u"create_date"_s, u"DATE"_s, u"1"_s, u"0"_s}, {u"modify_date"_s, u"DATE"_s, u"0"_s, u"0"_s},
        {u"modify_user"_s, u"TEXT"_s, u"0"_s, u"0"_s}};
    QCOMPARE(columnsOf(*m_db, u"ddl_storage"_s), ddl);
    QCOMPARE(count(*m_db, u"dual"_s), 1);
    // Rollback journal: the file format bytes say "legacy", not WAL.
    QFile live(m_db->liveFilePath());
    QVERIFY(live.open(QIODevice::ReadOnly));
    // Bytes 18 and 19 of an SQLite header are the write and read format versions. 1 stands for a
    // rollback journal and 2 for WAL, so both must be 1.
    QCOMPARE(live.read(20).mid(18, 2), QByteArray("\x01\x01", 2));

    test::LogCapture log;
    // With the users table empty, checkForUser() answers false and logs it at Info level, and
    // getUserLocale() falls back to en_US instead of an empty text.
    QVERIFY(!m_db->checkForUser());
    QVERIFY(log.contains(LogLevel::Info, u"checkForUser: User not found, return false"_s));
    QCOMPARE(m_db->getUserLocale(), u"en_US"_s);
}

// Starts the same file four times in all, once here and three times in the loop. If a start added
// a row to dual without looking, the count would climb to 2, 3 and 4 instead of staying at 1.
void tst_Database::laterStartsKeepOneDualRow()
{
    QVERIFY(test::initDatabase(*m_db));
    // The fixture's database is closed first so that one Database at a time works on the file. In
    // the loop, the local object is destroyed at the end of each pass for the same effect.
    m_db.reset();
    for (int start = 0; start < 3; ++start) {
        Database again(m_storage->path());
        QString data;
        QVERIFY(test::initDatabase(again, &data));
        QCOMPARE(data, u"TABLES_CREATED"_s);
        QCOMPARE(count(again, u"dual"_s), 1);
        QCOMPARE(again.executeQuery(u"SELECT seq FROM dual"_s).first().value(u"seq"_s).toInt(), 1);
    }
}

// Puts 4096 bytes that are not an SQLite file in the live file's place before init() is called.
// Start-up has to end in exactly one error event and no result event.
void tst_Database::unopenableFileReportsError()
{
    QFile garbage(m_storage->filePath(u"norvan.db"_s));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    test::LogCapture log;
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
    m_db->init(&responder);
    // The outcome is delivered through the event loop, so the check is repeated while events are
    // handled instead of being made once.
    QTRY_COMPARE(failure.count(), 1);
    QCOMPARE(result.count(), 0);
    // The reason reaches the start-up alert and the log line.
    const QString reason = failure.first().data().toString();
    QVERIFY(!reason.isEmpty());
    QVERIFY(log.contains(LogLevel::Fatal, u"Database Initialization error. message="_s + reason));
}

// The first row is a valid read that finds nothing; the other three are statements SQLite cannot
// prepare. All four give an empty list, and the test body tells them apart by the log and the
// exception.
void tst_Database::queryGivesNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("no rows") << u"SELECT * FROM users"_s;
    QTest::newRow("missing table") << u"SELECT * FROM nv_nothing"_s;
    QTest::newRow("missing column") << u"SELECT nothing FROM users"_s;
    QTest::newRow("syntax error") << u"SELEKT * FROM users"_s;
}

void tst_Database::queryGivesNothing()
{
    QFETCH(QString, sql);
    QVERIFY(test::initDatabase(*m_db));
    test::LogCapture log;
    QVERIFY(m_db->executeQuery(sql).isEmpty());
    QVERIFY(m_db->executeQuery(u"SELECT 1 AS one"_s).size() == 1); // the connection is still fine
    // Just the "no rows" case starts with this text: "SELECT nothing" and "SELEKT" both differ
    // before the asterisk. The failing cases must leave a warning, and with catchErrors false the
    // same statement must throw instead of returning an empty list.
    if (!sql.startsWith(u"SELECT * FROM users"_s)) {
        QVERIFY(log.contains(LogLevel::Warn, u"executeQuery: read refused"_s));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, (void)m_db->executeQuery(sql, {}, {}, false));
    }
}

// Two names with one value is an error of the caller, not of the SQL, so DatabaseError is thrown
// even when catchErrors is true. The loop runs both settings to hold that difference from
// queryGivesNothing().
void tst_Database::queryRefusesUnbalancedParameters()
{
    QVERIFY(test::initDatabase(*m_db));
    for (bool catchErrors : {true, false}) {
        try {
            (void)m_db->executeQuery(
                u"SELECT * FROM users WHERE id = :a AND pin = :b"_s, {u":a"_s, u":b"_s}, {1}, catchErrors);
            QFAIL("unbalanced parameters were accepted");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(),
                u"Unbalanced parameters in query, parameter names length 2 and values length 1"_s);
        }
    }
}

// An empty value list is the exception to the balance rule: one name with no values is accepted
// and the parameter stays NULL, so ":a IS NULL" yields 1.
void tst_Database::queryBindsNothingWithoutValues()
{
    QVERIFY(test::initDatabase(*m_db));
    const auto rows = m_db->executeQuery(u"SELECT :a IS NULL AS unbound"_s, {u":a"_s}, {});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(u"unbound"_s).toInt(), 1);
    // Names without the colon bind as well.
    const auto bound = m_db->executeQuery(u"SELECT :a AS v"_s, {u"a"_s}, {42});
    QCOMPARE(bound.first().value(u"v"_s).toInt(), 42);
}

// The keys column holds the names expected in the row. A plain column takes the spelling of its
// declaration, whatever case the statement uses: SYNC_URL comes back as sync_url and code as CODE.
// An alias is kept as written, and an expression is named by its own text.
void tst_Database::queryKeysRowsByDeclaredNameOrAlias_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("capitals in the statement")
        << u"SELECT SYNC_URL FROM users"_s << QStringList{u"sync_url"_s};
    QTest::newRow("alias") << u"SELECT sync_url AS Address, u.LOCALE FROM users u"_s
                           << QStringList{u"Address"_s, u"locale"_s};
    QTest::newRow("upper-case declaration")
        << u"select code, seq from nv_profiles"_s << QStringList{u"CODE"_s, u"SEQ"_s};
    QTest::newRow("expression") << u"SELECT count(*) FROM nv_profiles"_s << QStringList{u"count(*)"_s};
}

// Adds the server tables and one row to each of users and nv_profiles directly in the file, so
// that every case yields exactly one row whose keys can be compared.
void tst_Database::queryKeysRowsByDeclaredNameOrAlias()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, keys);
    QVERIFY(test::initDatabase(*m_db));
    QString error;
    QVERIFY2(test::runSqlOnFile(m_db->liveFilePath(),
                 test::serverSchemaSql()
                     + u"INSERT INTO nv_profiles VALUES (1, 'P');"
                       "INSERT INTO users (username, locale, sync_url) VALUES ('a', 'en_US', 'u');"_s,
                 &error),
        qPrintable(error));
    const auto rows = m_db->executeQuery(sql);
    QCOMPARE(rows.size(), 1);
    QStringList actual = rows.first().keys();
    // Both lists are sorted because the names are under test here, not their order.
    actual.sort();
    keys.sort();
    QCOMPARE(actual, keys);
}

// Rows share their result's names and values: read by name they must give
// what a map filled column by column gave, and a row kept alone stays whole.
void tst_Database::rowsReadAsMapsWouldAndOutliveTheirResult()
{
    QVERIFY(test::initDatabase(*m_db));
    // The statement has two columns named a, so the later one has to win: reading a in the first
    // row gives 'second', not 'first'. The NULL in c tells an existing column without a value from
    // a missing one.
    const QString sql = u"SELECT 2 AS b, 'first' AS a, 'second' AS a, NULL AS c UNION ALL "
                        "SELECT 3, 'x', 'y', 4.5"_s;
    // Declared outside the block so that it outlives the result list it was taken from. The reads
    // after the block would break if a row merely pointed into that list.
    SqlRow kept;
    {
        const auto rows = m_db->executeQuery(sql);
        QCOMPARE(rows.size(), 2);
        kept = rows.at(1);
        QCOMPARE(
            rows.first().toMap(), (QVariantMap{{u"a"_s, u"second"_s}, {u"b"_s, 2LL}, {u"c"_s, QVariant()}}));
        QCOMPARE(rows.first().value(u"a"_s).toString(), u"second"_s);
        QCOMPARE(rows.first().keys(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        // first() goes by sorted key and not by the order of the SELECT: b is selected first, but
        // the value returned belongs to a.
        QCOMPARE(rows.first().first().toString(), u"second"_s);
        QVERIFY(rows.first().contains(u"c"_s));
        QVERIFY(rows.first().value(u"c"_s).isNull());
        // Names are matched with regard to case, so A does not find a. A default, as on the next
        // line, is returned when the name is absent.
        QVERIFY(!rows.first().contains(u"A"_s));
        QCOMPARE(rows.first().value(u"missing"_s, u"default"_s).toString(), u"default"_s);
        QStringList walked;
        for (const SqlRow &row : rows)
            walked << row.value(u"a"_s).toString();
        QCOMPARE(walked, (QStringList{u"second"_s, u"y"_s}));
    }
    QCOMPARE(kept.value(u"b"_s).toLongLong(), 3LL);
    QCOMPARE(kept.value(u"c"_s).toDouble(), 4.5);
    QVERIFY(SqlRow().isEmpty());
    QVERIFY(SqlRow().value(u"a"_s).isNull());
}

// The typed reads skip the QVariant only where the stored kind fits: for
// every kind a cell holds, in plain and in date columns, they must give what
// value() converted gives.
void tst_Database::typedReadsGiveWhatValueGives()
{
    // Column v has no declared type, so it keeps the kind each value was stored with, while d is a
    // date column. The nine rows mix integers, reals, texts, blobs and NULL in both. Since ids
    // start at 1, rows[n] in the checks below is the row with id n + 1.
    QVERIFY(test::initDatabase(*m_db));
    QString error;
    QVERIFY2(test::runSqlOnFile(m_db->liveFilePath(),
                 u"CREATE TABLE kinds (id INTEGER, v, d DATE);"
                 "INSERT INTO kinds VALUES (1, 42, 2460432.5), (2, -7.25, 2460432), (3, 'text', "
                 "'2024-05-01 08:30:00'), (4, '', 'no date'), (5, NULL, NULL), (6, x'00ff', x''),"
                 "(7, x'', ''), (8, '12', 12.5), (9, '2024-05-01 08:30:00', 'é€ 𝄞');"_s,
                 &error),
        qPrintable(error));
    const auto rows = m_db->executeQuery(u"SELECT id, v, d FROM kinds ORDER BY id"_s);
    QCOMPARE(rows.size(), 9);
    for (const SqlRow &row : rows) {
        // Names the row in a failure message, since the same checks run for 27 combinations of row
        // and column.
        const QByteArray where = "row " + QByteArray::number(row.integer(u"id"_s));
        // "missing" is not in the SELECT, so the typed reads must also agree with what an absent
        // column gives.
        for (const QString &column : {u"v"_s, u"d"_s, u"missing"_s}) {
            const QVariant value = row.value(column);
            QVERIFY2(row.text(column) == value.toString(), where.constData());
            // Checked apart from the text itself because Qt treats a null QString and an empty one
            // as equal; the line above would not notice a mix-up of NULL and ''.
            QVERIFY2(row.text(column).isNull() == value.toString().isNull(), where.constData());
            QVERIFY2(row.integer(column) == value.toLongLong(), where.constData());
            QVERIFY2(row.real(column) == value.toDouble(), where.constData());
            QVERIFY2(row.dateTime(column) == value.toDateTime(), where.constData());
            QVERIFY2(row.isNull(column) == value.isNull(), where.constData());
        }
    }
    // What the engine stores reads back as it was, empty texts and blobs apart.
    QCOMPARE(rows[2].value(u"v"_s).typeId(), QMetaType::QString);
    QVERIFY(!rows[3].value(u"v"_s).toString().isNull());
    QVERIFY(rows[3].value(u"v"_s).toString().isEmpty());
    // The length is given because the blob begins with a zero byte, which would otherwise end the
    // C string at once.
    QCOMPARE(rows[5].value(u"v"_s).toByteArray(), QByteArray("\x00\xff", 2));
    QCOMPARE(rows[6].value(u"v"_s).typeId(), QMetaType::QByteArray);
    QCOMPARE(rows[2].dateTime(u"d"_s), QDateTime(QDate(2024, 5, 1), QTime(8, 30), QTimeZone::utc()));
    // Julian days turn over at noon, so the whole number 2460432 is 12:00 UTC on 1 May 2024, and
    // 2460432.5 in the first row is the midnight that follows.
    QCOMPARE(rows[1].dateTime(u"d"_s), QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()));
    // Text in a date column that cannot be read as a date stays as it is instead of turning into
    // an invalid date.
    QCOMPARE(rows[3].value(u"d"_s).toString(), u"no date"_s);
    QCOMPARE(rows[8].text(u"d"_s), u"é€ 𝄞"_s);
    // The text looks like a date, but v is not declared as DATE, so it must remain a string. The
    // declared column type decides, not the look of the value.
    QCOMPARE(rows[8].value(u"v"_s).typeId(), QMetaType::QString);
    QVERIFY(rows[4].isNull(u"v"_s));
    QVERIFY(!rows[3].isNull(u"v"_s));
}

// Names that share length and first, middle and last characters share a
// place in the look-up: each must still find its own column, the later of two
// equal names win, and a near miss find nothing.
void tst_Database::wideRowsFindEveryColumnByName()
{
    // Builds 42 columns, 40 of which are named a?bz with a different second letter. They agree in
    // length and in their first, middle and last characters, so a look-up that stopped at those
    // would return the wrong column.
    QVERIFY(test::initDatabase(*m_db));
    const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"_s;
    QStringList select;
    for (int i = 0; i < letters.size(); ++i)
        select << u"%1 AS a%2bz"_s.arg(i).arg(letters.at(i));
    // aAbz is selected a second time with the value 100, and one column has an empty name. That
    // makes 42 columns but 41 distinct keys, as the last check counts.
    select << u"100 AS aAbz"_s << u"'x' AS \"\""_s;
    const auto rows = m_db->executeQuery(u"SELECT "_s + select.join(u", "_s));

    QCOMPARE(rows.size(), 1);
    const SqlRow row = rows.first();
    QCOMPARE(row.value(u"aAbz"_s).toInt(), 100);
    // Starts at 1 because index 0 is the letter A, whose column was overridden by the later aAbz.
    for (int i = 1; i < letters.size(); ++i)
        QCOMPARE(row.value(u"a%1bz"_s.arg(letters.at(i))).toInt(), i);
    // The first two names fit the shared pattern but use letters that were not selected, and the
    // third is one character short. All three have to be reported as absent.
    QVERIFY(!row.contains(u"a0bz"_s));
    QVERIFY(!row.contains(u"azbz"_s));
    QVERIFY(!row.contains(u"aAb"_s));
    QCOMPARE(row.value(u""_s).toString(), u"x"_s);
    QCOMPARE(row.keys().size(), 41);
}

// Binds a QDateTime and a QDate, then checks both the number in the file and the value read back.
// The time has 250 ms so that a loss of fractions of a second would show.
void tst_Database::datesRoundTripAsJulianDays()
{
    QVERIFY(test::initDatabase(*m_db));
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 30, 250), QTimeZone::utc());
    Transaction t;
    t.addStatement(u"INSERT INTO users (id, username, loggedindate, last_sync_date) VALUES (1, 'a', :d, "
                   "CURRENT_TIMESTAMP)"_s,
        QVariantMap{{u":d"_s, when}});
    // A QDate alone has no time of day; it is stored as midnight UTC, which the check on rows[1]
    // confirms.
    t.addStatement(u"INSERT INTO users (id, username, loggedindate) VALUES (2, 'b', :d)"_s,
        QVariantMap{{u":d"_s, QDate(2024, 3, 1)}});
    QVERIFY(runTransaction(*m_db, t));

    const auto rows = m_db->executeQuery(u"SELECT loggedindate, last_sync_date, typeof(loggedindate) AS "
                                         u"kind, loggedindate - julianday('2024-02-29 "
                                         "13:45:30.250') AS delta, username FROM users ORDER BY id"_s);
    QCOMPARE(rows.size(), 2);
    // Julian day 2451545.0 is noon UTC on 1 January 2000, a fixed point that would expose an
    // offset of half a day or a conversion to local time.
    QCOMPARE(Database::toJulianDay(QDateTime(QDate(2000, 1, 1), QTime(12, 0), QTimeZone::utc())), 2451545.0);
    QCOMPARE(rows[0].value(u"kind"_s).toString(), u"real"_s);
    // The engine's own julianday() gives the reference. 1e-8 of a day is about 0.9 ms, so the
    // stored number may differ from it by less than a millisecond.
    QVERIFY(qAbs(rows[0].value(u"delta"_s).toDouble()) < 1e-8);
    QCOMPARE(rows[0].value(u"loggedindate"_s).toDateTime(), when);
    // The engine's own now-text in a date column reads as a UTC date too.
    const QDateTime now = rows[0].value(u"last_sync_date"_s).toDateTime();
    QCOMPARE(rows[0].value(u"last_sync_date"_s).typeId(), QMetaType::QDateTime);
    // CURRENT_TIMESTAMP was taken when the insert ran. A minute allows for a slow machine but
    // still exposes a value read as local time in zones an hour or more from UTC.
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    QCOMPARE(rows[1].value(u"loggedindate"_s).toDateTime(),
        QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::utc()));
    QCOMPARE(rows[0].value(u"username"_s).typeId(), QMetaType::QString);
    // A date-looking text in a text column stays a text.
    const auto text = m_db->executeQuery(u"SELECT CURRENT_TIMESTAMP AS t"_s);
    QCOMPARE(text.first().value(u"t"_s).typeId(), QMetaType::QString);
}

// Writing statements sent down the read path come back as an empty list, like a read without rows.
// The counts and the warning are what show that they were refused and not carried out.
void tst_Database::queryRefusesWritingStatements()
{
    QVERIFY(test::initDatabase(*m_db));
    test::LogCapture log;
    QVERIFY(m_db->executeQuery(u"INSERT INTO users (username) VALUES ('sneak')"_s).isEmpty());
    QVERIFY(m_db->executeQuery(u"DELETE FROM dual"_s).isEmpty());
    QCOMPARE(count(*m_db, u"users"_s), 0);
    QCOMPARE(count(*m_db, u"dual"_s), 1);
    QVERIFY(log.contains(LogLevel::Warn, u"read refused"_s));
}

// These statements do not change rows themselves, but they would open a transaction, attach a file
// or alter the state of the connection, so a check limited to INSERT, UPDATE and DELETE would let
// them pass.
void tst_Database::readPathRefusesWhatDoesMoreThanRead_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("begin") << u"BEGIN"_s;
    QTest::newRow("begin immediate") << u"BEGIN IMMEDIATE"_s;
    QTest::newRow("savepoint") << u"SAVEPOINT held"_s;
    QTest::newRow("attach") << u"ATTACH DATABASE 'attached.db' AS other"_s;
    QTest::newRow("setting pragma") << u"PRAGMA query_only = 1"_s;
    QTest::newRow("schema pragma") << u"PRAGMA writable_schema = ON"_s;
}

void tst_Database::readPathRefusesWhatDoesMoreThanRead()
{
    QFETCH(QString, sql);
    QVERIFY(test::initDatabase(*m_db));
    // The same text run before by the database itself is refused as well.
    QString error;
    QVERIFY(m_db->setBackupDatabase(&error));
    // Capturing starts after the backup, so the refusal found in the log comes from the query
    // under test.
    test::LogCapture log;
    QVERIFY(m_db->executeQuery(sql).isEmpty());
    QVERIFY(log.contains(LogLevel::Warn, u"read refused"_s));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, (void)m_db->executeQuery(sql, {}, {}, false));
    // Nothing was left open or attached: writes go on, and no file was made.
    QVERIFY(!QFile::exists(m_storage->filePath(u"attached.db"_s)));
    // Had a refused BEGIN or SAVEPOINT stayed open on the read connection, this write or the
    // second backup could stall or fail. Both must still go through.
    m_db->executeNonQuery(KEEP_ROW);
    QVERIFY(m_db->waitForWrites());
    QCOMPARE(count(*m_db, u"users"_s), 1);
    QVERIFY(m_db->setBackupDatabase(&error));
    // Reads, reading pragmas among them, still run.
    QCOMPARE(m_db->executeQuery(u"PRAGMA integrity_check"_s).first().first().toString(), u"ok"_s);
    QCOMPARE(columnsOf(*m_db, u"dual"_s).size(), 1);
}

// Each case breaks one of the limits set in the test body, and reason is the part of the log line
// that names it. The recursion has no end and runs into the time budget; the last case would give
// 3,000,000 rows.
void tst_Database::storedSqlStopsAtItsLimits_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reason");
    QTest::newRow("endless recursion") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                          "SELECT count(*) FROM n"_s
                                       << u"ran longer than its 300 ms"_s;
    QTest::newRow("huge blob") << u"SELECT length(zeroblob(900000000))"_s << u"too big"_s;
    // The blob of 60,000 bytes is within the length limit of 100,000, but hex() doubles it to
    // 120,000 characters. So the limit has to hold for values made on the way, not just for the
    // one returned.
    QTest::newRow("huge text") << u"SELECT length(replace(hex(zeroblob(60000)), '0', '00'))"_s
                               << u"too big"_s;
    QTest::newRow("many rows") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 3000000) SELECT i FROM n"_s
                               << u"larger than allowed"_s;
}

void tst_Database::storedSqlStopsAtItsLimits()
{
    QFETCH(QString, sql);
    QFETCH(QString, reason);
    QVERIFY(test::initDatabase(*m_db));
    // The limits are far below the cases' sizes, so that each statement is cut off early and the
    // test stays short.
    m_db->setStoredSqlLimits(
        {.timeBudgetMs = 300, .maxLength = 100000, .maxRows = 1000, .maxResultBytes = 1 << 20});
    test::LogCapture log;
    QVERIFY(m_db->executeStoredQuery(sql).isEmpty());
    QVERIFY2(log.contains(LogLevel::Warn, reason), qPrintable(reason));
    // Within the limits the same kind of statement runs, and the limits stay
    // with stored SQL: an ordinary read is not bound by them.
    QCOMPARE(m_db->executeStoredQuery(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                      "WHERE i < 10) SELECT count(*) AS c FROM n"_s)
                 .first()
                 .value(u"c"_s)
                 .toInt(),
        10);
    // 5000 rows here and 200,000 characters below both exceed the stored-SQL limits of 1000 rows
    // and 100,000. They pass because executeQuery() is not held to those limits.
    QCOMPARE(m_db->executeQuery(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 5000) SELECT i FROM n"_s)
                 .size(),
        5000);
    QCOMPARE(m_db->executeQuery(u"SELECT length(printf('%.*c', 200000, 'x')) AS n"_s)
                 .first()
                 .value(u"n"_s)
                 .toInt(),
        200000);
}

// Limits can also travel with a single statement, and here they have to stop it on the write
// connection. The transaction must then report failure with the reason, and the queue must move
// on.
void tst_Database::storedSqlInAWriteStopsAtItsBudget()
{
    QVERIFY(test::initDatabase(*m_db));
    // The row has to exist first: the update must match something for the endless subquery to be
    // worked out.
    m_db->executeNonQuery(KEEP_ROW);
    QVERIFY(m_db->waitForWrites());
    // A tag spliced into an update runs on the write connection.
    SqlStatement endless(u"UPDATE users SET username = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                         "SELECT i + 1 FROM n) SELECT count(*) FROM n) WHERE id = 7"_s);
    // Sets just the time budget; the other limits keep their default values.
    endless.limits = {.timeBudgetMs = 300};
    Transaction transaction;
    transaction.addStatement(endless);
    test::LogCapture log;
    QString message;
    QVERIFY(!runTransaction(*m_db, transaction, &message));
    QVERIFY2(message.contains(u"ran longer than its 300 ms"_s), qPrintable(message));
    // Every later write still gets through.
    m_db->executeNonQuery(u"UPDATE users SET username = 'after' WHERE id = 7"_s);
    QVERIFY(m_db->waitForWrites());
    QCOMPARE(m_db->executeQuery(u"SELECT username FROM users WHERE id = 7"_s)
                 .first()
                 .value(u"username"_s)
                 .toString(),
        u"after"_s);
}

// Uses commitLater() as a second writer in three ways: a commit the read can wait out, one that
// lasts longer than the time-out, and one that is under way while a new connection opens.
void tst_Database::readWaitsForCommitInProgress()
{
    QVERIFY(test::initDatabase(*m_db));
    // Another writer holds the file while it commits; a read waits for it
    // and sees the committed row, or, past the time-out, is refused and logged.
    const QString path = m_db->liveFilePath();
    std::thread shortCommit = commitLater(path, 300);
    QElapsedTimer timer;
    timer.start();
    const auto rows = m_db->executeQuery(u"SELECT username FROM users"_s);
    // Joined before the checks, because a failing QVERIFY or QCOMPARE returns from the function
    // and would leave a joinable thread behind.
    shortCommit.join();
    QCOMPARE(rows.size(), 1);
    // The timer starts shortly after the writer's sleep of 300 ms may have begun, so the wait
    // measured can be a little less; 250 leaves room for that.
    QVERIFY(timer.elapsed() >= 250);

    // A time-out of 100 ms against a commit held for 1000 ms makes the read give up long before
    // the lock is released.
    m_db->setReadBusyTimeout(100);
    test::LogCapture log;
    std::thread longCommit = commitLater(path, 1000);
    const auto refused = m_db->executeQuery(u"SELECT username FROM users"_s);
    longCommit.join();
    QVERIFY(refused.isEmpty());
    QVERIFY(log.contains(LogLevel::Warn, u"database is locked"_s));
    // Both writers have committed by now, one row each. The refused read has not harmed the
    // connection.
    QCOMPARE(m_db->executeQuery(u"SELECT username FROM users"_s).size(), 2);

    // Opening reads the schema: a connection opened during a commit waits too.
    std::thread openingCommit = commitLater(path, 50);
    SqliteConnection other;
    QString error;
    const bool opened = other.open(path, &error);
    openingCommit.join();
    QVERIFY2(opened, qPrintable(error));
}

// A run of reads in one read transaction holds the file's shared lock, which
// a commit must wait for: it lets go when its owner waits for writes, and
// after a short while on its own, so no write stalls or fails behind it.
void tst_Database::sharedReadsLetCommitsThrough()
{
    QVERIFY(test::initDatabase(*m_db));
    // seq is the primary key of dual, so each insert takes the next free number instead of a
    // constant that would clash the second time.
    const QString insert = u"INSERT INTO dual (seq) VALUES ((SELECT max(seq) + 1 FROM dual))"_s;
    const auto rowCount = [this] {
        return m_db->executeQuery(u"SELECT count(*) AS n FROM dual"_s).first().value(u"n"_s).toLongLong();
    };
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> written(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failed(&responder, DatabaseEvent::ERROR_EVENT);
    {
        const ReadTransaction reads(*m_db);
        const qlonglong before = rowCount();
        // Two reads in the shared transaction agree, which gives a firm starting count for the
        // checks that follow.
        QCOMPARE(rowCount(), before);

        m_db->executeNonQuery(insert, {}, {}, &responder);
        // The write cannot commit while this thread holds the shared lock, so waitForWrites() has
        // to let go of it first; otherwise both sides would wait for each other. The next read
        // then sees the new row.
        QVERIFY(m_db->waitForWrites());
        QCOMPARE(written.count(), 1);
        QCOMPARE(rowCount(), before + 1);

        // The writer reaches its commit and waits for the lock while the
        // reads go on without turning the event loop.
        m_db->executeNonQuery(insert, {}, {}, &responder);
        // msleep() blocks this thread without handling events, so the lock must be released
        // without help from the event loop. The extra 100 ms give the waiting commit time to
        // finish after the limit has passed.
        QThread::msleep(Database::SHARED_READ_LIMIT_MS + 100);
        QCOMPARE(rowCount(), before + 2);
    }
    QVERIFY(m_db->waitForWrites());
    // Two results and no error show that both commits waited for the lock and went through,
    // neither being given up as busy.
    QCOMPARE(written.count(), 2);
    QCOMPARE(failed.count(), 0);
}

void tst_Database::schemaListsTablesAndColumns()
{
    QVERIFY(test::initDatabase(*m_db));
    const QList<TableSchema> schema = m_db->loadSchema();
    QStringList names;
    for (const TableSchema &table : schema)
        names.append(table.name);
    // The list is sorted by name and leaves out SQLite's internal tables, such as the
    // sqlite_sequence that the AUTOINCREMENT key of users brings with it. The index 2 used below
    // relies on this order.
    QCOMPARE(names, (QStringList{u"ddl_storage"_s, u"dual"_s, u"users"_s}));
    const TableSchema users = schema.at(2);
    QCOMPARE(users.columns.size(), 10);
    QCOMPARE(users.columns.at(3).name, u"loggedindate"_s);
    QCOMPARE(users.columns.at(3).type, u"DATE"_s);
}

// Sends one write that works and one that fails to the same responder, each watched by its own
// spy, then one that fails without any responder.
void tst_Database::nonQueryReportsOutcome()
{
    QVERIFY(test::initDatabase(*m_db));
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);

    m_db->executeNonQuery(u"INSERT INTO users (username, sync_profile) VALUES (:u, :p)"_s, {u":u"_s, u":p"_s},
        {u"auditor"_s, u"TWOWEEKS"_s}, &responder);
    QTRY_COMPARE(result.count(), 1);
    // A successful write reports a map whose rowsAffected is the number of rows changed, here the
    // one inserted.
    QCOMPARE(result.first().data().toMap().value(u"rowsAffected"_s).toInt(), 1);
    QCOMPARE(
        m_db->executeQuery(u"SELECT sync_profile FROM users"_s).first().value(u"sync_profile"_s).toString(),
        u"TWOWEEKS"_s);

    test::LogCapture log;
    m_db->executeNonQuery(u"UPDATE nv_nothing SET a = 1"_s, {}, {}, &responder);
    QTRY_COMPARE(failure.count(), 1);
    QVERIFY(failure.first().data().toString().contains(u"nv_nothing"_s));
    QVERIFY(log.contains(LogLevel::Error, u"no such table: nv_nothing"_s));
    // Without a responder a failure is still logged.
    log.clear();
    m_db->executeNonQuery(u"INSERT INTO nowhere VALUES (1)"_s);
    // Without a responder there is no event to wait for, so the test waits for the write queue to
    // empty before it looks at the log.
    QVERIFY(m_db->waitForWrites());
    QVERIFY(log.contains(LogLevel::Error, u"no such table: nowhere"_s));
}

void tst_Database::initializeUsersWritesRowOne_data()
{
    QTest::addColumn<bool>("rowBefore");
    QTest::addColumn<QString>("username");
    QTest::newRow("empty name writes nothing") << false << QString();
    QTest::newRow("new row") << false << u"auditor"_s;
    QTest::newRow("replaces row one") << true << u"auditor"_s;
}

// Checks that initializeUsers() replaces row one as a whole, leaves the row with id 7 alone and
// brings back missing tables of the application.
void tst_Database::initializeUsersWritesRowOne()
{
    QFETCH(bool, rowBefore);
    QFETCH(QString, username);
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    if (rowBefore)
        QVERIFY(test::runSqlOnFile(
            m_db->liveFilePath(), u"INSERT INTO users (id, username, pin) VALUES (1, 'old', 'oldpin')"_s));
    // Start from a file without the application's tables, as after a swap.
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), u"DROP TABLE dual"_s));

    // The work goes through the database's own transaction manager, so that one is watched, and
    // the spy is in place before the call.
    EventSpy<DatabaseTransactionManagerEvent> done(
        m_db->transactionManager(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    m_db->initializeUsers(username, u"hash"_s, u"https://sync.example"_s, u"de_DE"_s, u"ACT1"_s, u"MONTH"_s);
    QVERIFY(done.wait());
    QVERIFY(!done.first().errorEncountered());
    // dual was dropped above, so a count of 1 means that it was created again and filled; -1 would
    // mean that it is still missing.
    QCOMPARE(count(*m_db, u"dual"_s), 1);

    const auto rows = m_db->executeQuery(u"SELECT * FROM users WHERE id = 1"_s);
    const auto kept = m_db->executeQuery(u"SELECT username FROM users WHERE id = 7"_s);
    QCOMPARE(kept.first().value(u"username"_s).toString(), u"keep"_s);
    // An empty name still brings the tables back but leaves row one as it was. So the row is
    // absent here exactly when none was put there before.
    if (username.isEmpty()) {
        QCOMPARE(rows.isEmpty(), !rowBefore);
        return;
    }
    QCOMPARE(rows.size(), 1);
    const SqlRow row = rows.first();
    QCOMPARE(row.value(u"username"_s).toString(), username);
    QCOMPARE(row.value(u"pin"_s).toString(), u"hash"_s);
    QCOMPARE(row.value(u"locale"_s).toString(), u"de_DE"_s);
    // The single locale argument de_DE fills both columns, locale and language.
    QCOMPARE(row.value(u"language"_s).toString(), u"de_DE"_s);
    QCOMPARE(row.value(u"sync_url"_s).toString(), u"https://sync.example"_s);
    QCOMPARE(row.value(u"sync_code"_s).toString(), u"ACT1"_s);
    QCOMPARE(row.value(u"sync_profile"_s).toString(), u"MONTH"_s);
    QCOMPARE(row.value(u"loggedindate"_s).typeId(), QMetaType::QDateTime);
    // Both dates hold the same moment, so a new user's last sync equals the login time.
    QCOMPARE(row.value(u"loggedindate"_s), row.value(u"last_sync_date"_s));
}

// The cases differ in how much is wrong: a file that is no database, one with no content, sound
// SQLite without the required tables, one cut in half and one damaged in the middle. The last two
// still begin with a proper header, so checking the first bytes alone would accept them.
void tst_Database::swapRefusesUnfitFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("truncated") << u"truncated"_s;
    QTest::newRow("not SQLite") << u"text"_s;
    QTest::newRow("empty") << u"empty"_s;
    QTest::newRow("missing tables") << u"missing"_s;
    QTest::newRow("corrupt page") << u"corrupt"_s;
}

void tst_Database::swapRefusesUnfitFile()
{
    QFETCH(QString, kind);
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    // Taken as raw bytes so that the later comparison shows a change anywhere in the file, not
    // just in the rows a query would read.
    const QByteArray liveBefore = fileBytes(m_db->liveFilePath());

    QString error;
    if (kind == u"text") {
        QFile f(m_serverFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>Gateway time-out</html>\n");
    } else if (kind == u"empty") {
        QFile f(m_serverFile);
        // Opening for writing creates the file, and nothing is written, which leaves a length of
        // zero.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == u"missing") {
        QVERIFY(test::runSqlOnFile(m_serverFile, u"CREATE TABLE nv_visits (VISIT_NO TEXT)"_s));
    } else {
        // The 2000 rows make the file big enough that halving it, or writing over its middle, hits
        // pages behind the header and schema.
        QVERIFY2(test::makeServerDatabase(m_serverFile,
                     u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "2000) INSERT INTO nv_visits (VISIT_NO) SELECT 'V' || i FROM n;"_s,
                     &error),
            qPrintable(error));
        QFile f(m_serverFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (kind == u"truncated") {
            QVERIFY(f.resize(f.size() / 2));
        } else {
            // Scribble over the middle of the file, past the header and schema.
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\xA5'));
        }
    }

    QSignalSpy complete(m_db.get(), &Database::complete);
    QSignalSpy failed(m_db.get(), &Database::error);
    test::LogCapture log;
    // True means that the swap was accepted, not that it worked. The content is checked later, so
    // the refusal arrives through the error signal.
    QVERIFY(m_db->completeSyncSwitch(m_serverFile));
    QVERIFY(failed.wait());
    QCOMPARE(complete.count(), 0);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QVERIFY(log.contains(LogLevel::Error, u"the downloaded database is refused"_s));

    const QByteArray liveAfter = fileBytes(m_db->liveFilePath());
    QCOMPARE(liveAfter, liveBefore);
    QVERIFY(!QFile::exists(m_db->liveFilePath() + u".incoming"_s));
    // Both connections work on the untouched live file.
    QCOMPARE(m_db->executeQuery(u"SELECT username FROM users"_s).first().value(u"username"_s).toString(),
        u"keep"_s);
    Transaction t;
    t.addStatement(u"UPDATE users SET locale = 'hu_HU'"_s);
    QVERIFY(runTransaction(*m_db, t));
    QCOMPARE(m_db->getUserLocale(), u"hu_HU"_s);
}

void tst_Database::swapReplacesLiveFile()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    // Gives the holder an old address, so that the final checks can tell whether it reads the new
    // user row or keeps what it had.
    NorvanHolder::setSyncURL(u"https://old.example"_s);
    QString error;
    QVERIFY2(
        test::makeServerDatabase(m_serverFile, u"INSERT INTO nv_visits (VISIT_NO) VALUES ('V1');"_s, &error),
        qPrintable(error));
    // A journal left by a crash beside the live file must not be played into the new one.
    QVERIFY(QFile(m_db->liveFilePath() + u"-journal"_s).open(QIODevice::WriteOnly));

    QSignalSpy complete(m_db.get(), &Database::complete);
    QSignalSpy failed(m_db.get(), &Database::error);
    test::LogCapture log;
    // The call returns before the copy is done. Between here and the complete signal the database
    // is closed, and reads have to wait for that signal.
    QVERIFY(m_db->completeSyncSwitch(m_serverFile, &error));
    QVERIFY(!m_db->isOpen()); // closed until the copy is in place
    QVERIFY(complete.wait());
    QCOMPARE(failed.count(), 0);
    QVERIFY(log.contains(
        LogLevel::Info, u"openConnection::onConnOpen: Connection set, sending completion event"_s));
    QCOMPARE(NorvanHolder::getDatabase(), m_db.get());
    QVERIFY(QFile::exists(m_serverFile)); // left in place
    QCOMPARE(m_db->executeQuery(u"SELECT VISIT_NO FROM nv_visits"_s).first().value(u"VISIT_NO"_s).toString(),
        u"V1"_s);
    // The row with id 7 lived in the old file; its absence shows that the file was replaced and
    // not merged.
    QVERIFY(m_db->executeQuery(u"SELECT * FROM users"_s).isEmpty());

    // The restore of the user row follows on the database's own queue, and
    // the holder reads the new address at once.
    EventSpy<DatabaseTransactionManagerEvent> done(
        m_db->transactionManager(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    m_db->initializeUsers(u"auditor"_s, u"h"_s, u"https://new.example"_s, u"en_US"_s, u"A"_s, u"TWOWEEKS"_s);
    QVERIFY(done.wait());
    QCOMPARE(m_db->checkForUser(), true);
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://new.example"_s);
    QCOMPARE(NorvanHolder::getUsername(), u"auditor"_s);
}

// SourceChecked states that the caller has already examined the file, yet the required tables are
// still looked for. The first half sends a sound file without them and expects a refusal; the
// second half sends a proper one.
void tst_Database::swapOfCheckedSourceStillNeedsTheCoreTables()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    QSignalSpy complete(m_db.get(), &Database::complete);
    QSignalSpy failed(m_db.get(), &Database::error);
    QVERIFY(test::runSqlOnFile(m_serverFile, u"CREATE TABLE nv_visits (VISIT_NO TEXT)"_s));
    QVERIFY(m_db->completeSyncSwitch(m_serverFile, nullptr, DatabaseFiles::SwapCheck::SourceChecked));
    QVERIFY(failed.wait());
    // The refused file has no users table, so a count of 1 proves that the old live file is open
    // again.
    QCOMPARE(count(*m_db, u"users"_s), 1);

    QVERIFY(QFile::remove(m_serverFile));
    QVERIFY(test::makeServerDatabase(m_serverFile, u"INSERT INTO nv_visits (VISIT_NO) VALUES ('V9');"_s));
    QString error;
    // This is the check the caller vouches for when it passes SourceChecked, so it is made before
    // the swap is requested.
    QVERIFY2(SqliteFile::checkDatabaseFile(m_serverFile, &error), qPrintable(error));
    QVERIFY(m_db->completeSyncSwitch(m_serverFile, nullptr, DatabaseFiles::SwapCheck::SourceChecked));
    QVERIFY(complete.wait());
    QCOMPARE(count(*m_db, u"nv_visits"_s), 1);
    // Still the single failure from the first half; the second swap added none.
    QCOMPARE(failed.count(), 1);
}

void tst_Database::swapRetriesFailedCopies()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    // A directory where the file should be: every copy attempt fails to read.
    QVERIFY(QDir().mkpath(m_serverFile));
    QSignalSpy complete(m_db.get(), &Database::complete);
    QSignalSpy failed(m_db.get(), &Database::error);

    // Two swaps in a row show that the attempts are counted anew for each: the second also gets
    // its full number and reports a single failure.
    for (int swap = 0; swap < 2; ++swap) {
        test::LogCapture log;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(m_db->completeSyncSwitch(m_serverFile));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), swap + 1, 10000);
        // Counts log lines because the signal tells just the final outcome. One line is written
        // per failed attempt, while the error signal comes once at the end.
        const qsizetype attempts
            = std::count_if(log.events().cbegin(), log.events().cend(), [](const LogEvent &event) {
                  return event.level == LogLevel::Error
                      && event.message.startsWith(u"Error copying complete database sync file, message="_s);
              });
        // One first attempt and three repeats make four, with three pauses of 50 ms between them,
        // so at least 150 ms must have gone by.
        QCOMPARE(attempts, 4);
        QVERIFY(timer.elapsed() >= 3 * 50);
    }
    QCOMPARE(complete.count(), 0);
    QCOMPARE(m_db->executeQuery(u"SELECT username FROM users"_s).first().value(u"username"_s).toString(),
        u"keep"_s);

    // Nothing to copy at all is refused at once.
    QString error;
    // Unlike the directory above, a missing file is noticed before anything is closed: the call
    // returns false and the live file stays open.
    QVERIFY(!m_db->completeSyncSwitch(m_storage->filePath(u"absent.db"_s), &error));
    QCOMPARE(error, u"Error copying database"_s);
    QVERIFY(m_db->isOpen());
}

// Lowers the allowed file size so that the copy cannot be completed. Waiting would not create
// room, so the swap has to give up after one attempt and say that storage is short.
void tst_Database::swapOnAFullDiskIsNotRetried()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    QVERIFY(test::makeServerDatabase(m_serverFile));
    const QByteArray liveBefore = fileBytes(m_db->liveFilePath());
    QSignalSpy complete(m_db.get(), &Database::complete);
    QSignalSpy failed(m_db.get(), &Database::error);
    test::LogCapture log;
    {
        // Room for every file this test has, not for a second copy of the download.
        test::FileSizeLimit full(std::max<qint64>(QFileInfo(m_serverFile).size(), liveBefore.size()) / 2);
        // Makes sure that the limit is really in force; without it the swap would succeed and the
        // test would prove nothing.
        QVERIFY(full.isActive());
        QVERIFY(m_db->completeSyncSwitch(m_serverFile));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    }
    QVERIFY2(failed.first().first().toString().startsWith(u"not enough storage: "_s),
        qPrintable(failed.first().first().toString()));
    const qsizetype attempts
        = std::count_if(log.events().cbegin(), log.events().cend(), [](const LogEvent &e) {
              return e.message.startsWith(u"Error copying complete database sync file, message="_s);
          });
    QCOMPARE(attempts, 1);
    // Longer than the three pauses of 50 ms that the usual retries would take, so a repeated
    // attempt or a second signal would show up by now.
    QTest::qWait(200);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(complete.count(), 0);
    QCOMPARE(fileBytes(m_db->liveFilePath()), liveBefore);
    QVERIFY(!QFile::exists(m_db->liveFilePath() + u".incoming"_s));
    QCOMPARE(m_db->executeQuery(u"SELECT username FROM users WHERE id = 7"_s).size(), 1);
}

// Asks for a swap while 20 transactions are queued, then queues one more write. Each transaction
// must land as a whole, either in the old file or in the new one.
void tst_Database::swapWaitsForWritesInFlight()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::makeServerDatabase(m_serverFile));
    // Both files get the same table, so an insert works whichever side of the swap it falls on.
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), u"CREATE TABLE notes (n INTEGER)"_s));
    QVERIFY(test::runSqlOnFile(m_serverFile, u"CREATE TABLE notes (n INTEGER)"_s));

    DatabaseTransactionManager before(m_db.get());
    EventSpy<DatabaseTransactionManagerEvent> beforeDone(
        &before, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // Writes 20 groups of 50 rows with distinct values: group 3, row 7 stores 307. Group size
    // matters for the remainder check at the end.
    for (int i = 0; i < 20; ++i) {
        Transaction t;
        for (int j = 0; j < 50; ++j)
            t.addStatement(u"INSERT INTO notes VALUES (:n)"_s, QVariantMap{{u":n"_s, i * 100 + j}});
        before.addTransaction(t);
    }
    QSignalSpy complete(m_db.get(), &Database::complete);
    QVERIFY(m_db->completeSyncSwitch(m_serverFile));
    // Queued after the swap was asked for: it must land in the new file.
    m_db->executeNonQuery(u"INSERT INTO notes VALUES (-1)"_s);

    QVERIFY(complete.wait());
    QVERIFY(m_db->waitForWrites());
    // The manager reports once, when its whole queue is done, and not once per transaction.
    QTRY_COMPARE(beforeDone.count(), 1);
    // The first transaction was in the gate before the barrier; the rest
    // followed it after the swap. None of them failed or was cut off.
    QVERIFY(!beforeDone.first().errorEncountered());
    QVERIFY(m_db->executeQuery(u"SELECT n FROM notes WHERE n = -1"_s).size() == 1);
    const qlonglong inNew = count(*m_db, u"notes"_s);
    QVERIFY(inNew >= 1);
    // Without the row -1, the new file must hold a multiple of 50 rows. If 19 groups followed the
    // swap, the count is 951 and the remainder 0; a group split by the swap would leave another
    // remainder.
    QCOMPARE((inNew - 1) % 50, 0);
}

// Follows a backup through its life: refused while none exists, taken at rest, taken again during
// another writer's commit, and finally loaded after the live rows are deleted.
void tst_Database::backupAndRestore()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    QString error;
    // Nothing to restore yet: refused, and the live file is open again.
    QSignalSpy failed(m_db.get(), &Database::error);
    QVERIFY(!m_db->switchToBackup(&error));
    QCOMPARE(error, u"there is no backup database"_s);
    QVERIFY(failed.wait());
    QCOMPARE(count(*m_db, u"users"_s), 1);

    QVERIFY2(m_db->setBackupDatabase(&error), qPrintable(error));
    // The backup comes from a database without the server's tables, so the check may complain of
    // exactly that. Any other complaint would mean a damaged copy.
    QVERIFY(SqliteFile::checkDatabaseFile(m_db->backupFilePath(), &error)
        || error.contains(u"lacks the tables"_s));
    QVERIFY(m_db->isOpen());

    // A backup taken while another commit is in progress waits for it and holds it.
    std::thread commit = commitLater(m_db->liveFilePath(), 300);
    QVERIFY2(m_db->setBackupDatabase(&error), qPrintable(error));
    commit.join();

    // Empties the live table so that rows found after the restore can have come from nowhere but
    // the backup.
    Transaction t;
    t.addStatement(u"DELETE FROM users"_s);
    QVERIFY(runTransaction(*m_db, t));
    QCOMPARE(count(*m_db, u"users"_s), 0);

    QSignalSpy complete(m_db.get(), &Database::complete);
    QVERIFY2(m_db->switchToBackup(&error), qPrintable(error));
    // Two rows: the one with id 7 and the one the other writer committed. A backup that had not
    // waited for that commit would hold just one.
    QCOMPARE(count(*m_db, u"users"_s), 2); // the read connection is open at once
    QVERIFY(complete.wait());
    // Runs the same transaction again to show that the write connection works on the restored file
    // too.
    QVERIFY(runTransaction(*m_db, t));
}

void tst_Database::adminSwitchLoadsChosenFile()
{
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    const QString chosen = m_storage->filePath(u"chosen.db"_s);
    QString error;
    // A sound SQLite file that lacks the required tables, so the refusal rests on content and not
    // on damage.
    QVERIFY(test::runSqlOnFile(chosen, u"CREATE TABLE other (a)"_s));
    QSignalSpy failed(m_db.get(), &Database::error);
    QVERIFY(!m_db->adminSwitchDb(chosen, &error));
    QVERIFY(error.contains(u"lacks the tables"_s));
    QCOMPARE(count(*m_db, u"users"_s), 1);
    QVERIFY(failed.wait()); // once the live file is open again

    QVERIFY(QFile::remove(chosen));
    QVERIFY(test::makeServerDatabase(chosen, u"INSERT INTO nv_visits (VISIT_NO) VALUES ('A1');"_s));
    QSignalSpy complete(m_db.get(), &Database::complete);
    // In contrast to completeSyncSwitch(), this call has the new file open for reading when it
    // returns, so the next count needs no wait. The complete signal follows later.
    QVERIFY2(m_db->adminSwitchDb(chosen, &error), qPrintable(error));
    QCOMPARE(count(*m_db, u"nv_visits"_s), 1);
    QVERIFY(complete.wait());
    QCOMPARE(failed.count(), 1);
    QVERIFY(QFile::exists(chosen));
}

// A journal next to a database can be needed or harmful. If it belongs to the file, it has to be
// rolled back to undo a half-written transaction; if it belongs to another database, playing it
// would overwrite good pages.
void tst_Database::adminSwitchWithJournalBesideTheChosenFile_data()
{
    QTest::addColumn<bool>("ownJournal");
    QTest::newRow("its own, from a cut-off write") << true;
    QTest::newRow("another database's") << false;
}

void tst_Database::adminSwitchWithJournalBesideTheChosenFile()
{
    QFETCH(bool, ownJournal);
    QVERIFY(test::initDatabase(*m_db));
    QString error;
    // One row in users and one in nv_visits are what the live file must hold at the end. The
    // interrupted transactions delete or drop one of them and add the table filler, so either
    // change would be noticed.
    const QString rows
        = u"CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT);"
          "INSERT INTO users VALUES (1, 'jdoe'); INSERT INTO nv_visits (VISIT_NO) VALUES ('A1');"_s;
    const QString chosen = m_storage->filePath(u"chosen.db"_s);
    const QString source = m_storage->filePath(u"source.db"_s);
    QVERIFY2(test::makeServerDatabase(source, rows, &error), qPrintable(error));
    if (ownJournal) {
        // The file alone is torn: its row is gone and the filler half there.
        QVERIFY2(
            test::captureCrashedTransaction(source, CRASHING_TRANSACTION, chosen, &error), qPrintable(error));
    } else {
        QVERIFY(QFile::copy(source, chosen));
        const QString other = m_storage->filePath(u"other.db"_s);
        const QString crashed = m_storage->filePath(u"crashed.db"_s);
        QVERIFY(test::makeServerDatabase(other, {}, &error));
        // The crash happens in an unrelated database, and then just its journal is moved next to
        // the chosen file, which is itself complete.
        QVERIFY2(test::captureCrashedTransaction(
                     other, {u"DROP TABLE nv_visits"_s, CRASHING_TRANSACTION.last()}, crashed, &error),
            qPrintable(error));
        QVERIFY(QFile::rename(SqliteFile::journalPath(crashed), SqliteFile::journalPath(chosen)));
    }
    const QByteArray fileBefore = WholeFile::read(chosen).value_or(QByteArray());
    const QByteArray journalBefore = WholeFile::read(SqliteFile::journalPath(chosen)).value_or(QByteArray());
    // Guards the setup: with no journal, or an empty one, the rest would pass without testing
    // anything.
    QVERIFY(!journalBefore.isEmpty());

    QVERIFY2(m_db->adminSwitchDb(chosen, &error), qPrintable(error));
    // Either way the live file is the chosen database as it stood before the cut-off write.
    QCOMPARE(count(*m_db, u"users"_s), 1);
    QCOMPARE(count(*m_db, u"nv_visits"_s), 1);
    QVERIFY(m_db->executeQuery(u"SELECT name FROM sqlite_master WHERE name = 'filler'"_s).isEmpty());
    QCOMPARE(m_db->executeQuery(u"PRAGMA integrity_check"_s).first().first().toString(), u"ok"_s);
    QVERIFY(!QFile::exists(SqliteFile::journalPath(m_db->liveFilePath())));
    // The chosen file and its journal stay as they were, and no working copy is left.
    QCOMPARE(WholeFile::read(chosen).value_or(QByteArray()), fileBefore);
    QCOMPARE(WholeFile::read(SqliteFile::journalPath(chosen)).value_or(QByteArray()), journalBefore);
    // Working copies carry the live file's name with a further ending, so this pattern would find
    // any that was left.
    QCOMPARE(QDir(m_storage->path()).entryList({u"norvan.db.*"_s}), QStringList());
}

// Wipes a folder that holds the live file, a backup, a download and stray journals, then tries to
// bring the live file back by a write, a restore and a switch.
void tst_Database::clearAllDataRemovesEveryFile()
{
    QVERIFY(test::initDatabase(*m_db));
    QString error;
    QVERIFY(m_db->setBackupDatabase(&error));
    QVERIFY(test::makeServerDatabase(m_serverFile));
    // Journals left by crashes would be played into the files made after the exit.
    for (QLatin1StringView name : {Database::BACKUP_FILE, Database::SYNC_FILE}) {
        QFile journal(SqliteFile::journalPath(m_storage->filePath(name)));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(512, 'j'));
    }
    int exits = 0;
    // Replaces the handler from init() with one that counts into this function's variable.
    // Clearing has to ask for the exit exactly once.
    m_db->files().setExitHandler([&exits] { ++exits; });
    QVERIFY2(m_db->clearAllData(&error), qPrintable(error));
    QCOMPARE(exits, 1);
    for (QLatin1StringView name : {Database::LIVE_FILE, Database::BACKUP_FILE, Database::SYNC_FILE})
        QVERIFY2(!QFile::exists(m_storage->filePath(name)), name.latin1());
    // Nothing queued afterwards may bring a file back.
    m_db->executeNonQuery(u"CREATE TABLE again (a)"_s);
    // Gives the queued write time to run. SQLite creates a missing file when it opens one for
    // writing, so a late write could otherwise leave a new database behind.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(m_db->liveFilePath()));
    // Even a statement that needs no table returns nothing, which shows that the read connection
    // is closed.
    QVERIFY(m_db->executeQuery(u"SELECT 1 AS one"_s).isEmpty());
    for (QLatin1StringView name : {Database::LIVE_FILE, Database::BACKUP_FILE, Database::SYNC_FILE})
        QVERIFY2(!QFile::exists(SqliteFile::journalPath(m_storage->filePath(name))), name.latin1());
    QVERIFY(!m_db->switchToBackup(&error));
    QVERIFY(!m_db->adminSwitchDb(m_serverFile, &error));
    QVERIFY(!QFile::exists(m_db->liveFilePath()));
}

void tst_Database::clearAllDataReportsFailedDeletion()
{
    QVERIFY(test::initDatabase(*m_db));
    // A backup that is a folder with content cannot be deleted as a file.
    QVERIFY(QDir().mkpath(m_db->backupFilePath() + u"/inside"_s));
    int exits = 0;
    m_db->files().setExitHandler([&exits] { ++exits; });
    test::LogCapture log;
    QString error;
    QVERIFY(!m_db->clearAllData(&error));
    QVERIFY(error.contains(u"norvan_backup.db"_s));
    // No exit may be asked for when something could not be deleted, since the caller still has to
    // report the error.
    QCOMPARE(exits, 0);
    QVERIFY(log.contains(LogLevel::Error, u"clearAllData: cannot delete"_s));
    // Cleared part way, the device keeps its live data.
    QVERIFY(QFile::exists(m_db->liveFilePath()));
    QVERIFY(m_db->isOpen());
    EventSpy<DatabaseTransactionManagerEvent> done(
        m_db->transactionManager(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // Any write would do here: its completion without an error shows that the transaction manager
    // and the write connection still work after the failed clearing.
    m_db->createUserTable();
    QVERIFY(done.wait());
    QVERIFY(!done.first().errorEncountered());
}

void tst_Database::clearAllDataLeavesNoCopyOfTheData()
{
    // Every copy the application makes holds the auditor's rows, PIN digest
    // and activation code: kept aside before a swap, kept after request
    // errors, and the working copies a killed replacement leaves.
    QVERIFY(test::initDatabase(*m_db));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), KEEP_ROW));
    QString error;
    QVERIFY(m_db->setBackupDatabase(&error));
    const QString aside = m_storage->filePath(u"aside.db"_s);
    QVERIFY(QFile::copy(m_db->liveFilePath(), aside));
    // keepAside() returns an empty text on failure, and that is checked before the copy counts as
    // one more file to be removed.
    const QString kept = m_db->files().keepAside(aside, &error);
    QVERIFY2(!kept.isEmpty(), qPrintable(error));
    // One name for each kind of leftover: a kept backup, a kept journal and the working copies of
    // interrupted replacements. A new kind of copy should be added here. All are real copies of
    // the live file, so each holds the user row.
    const QStringList leftovers{QString(DatabaseFiles::KEPT_BACKUP_PREFIX) + u"20260101-120000-000.db"_s,
        QString(DatabaseFiles::KEPT_FILE_PREFIX) + u"20260102_120000.db-journal"_s, u"norvan.db.incoming"_s,
        u"norvan.db.recovered"_s, u"norvan.db.chosen"_s, u"norvan.db.chosen.plain"_s,
        u"norvan_backup.db.incoming"_s};
    for (const QString &name : leftovers)
        QVERIFY(QFile::copy(m_db->liveFilePath(), m_storage->filePath(name)));
    // What the application keeps that is no database stays.
    const QString other = m_storage->filePath(u"settings.ini"_s);
    // By content this is an SQLite file as well, just under an unrelated name. A clearing that
    // went by content instead of by name would delete it.
    QVERIFY(test::runSqlOnFile(other, u"CREATE TABLE t (a)"_s));
    int exits = 0;
    m_db->files().setExitHandler([&exits] { ++exits; });
    QVERIFY2(m_db->clearAllData(&error), qPrintable(error));
    QCOMPARE(exits, 1);
    // Lists hidden entries and folders too, so nothing whose name starts with "norvan" can be
    // overlooked.
    QCOMPARE(
        QDir(m_storage->path()).entryList({u"norvan*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    QVERIFY(QFile::exists(other));
}

void tst_Database::journalBesideLiveFileAtStart_data()
{
    QTest::addColumn<bool>("ownJournal");
    QTest::newRow("the file's own, from a crash") << true;
    QTest::newRow("another database's") << false;
}

void tst_Database::journalBesideLiveFileAtStart()
{
    QFETCH(bool, ownJournal);
    // An enrolled device: the server-built tables, the user row and an edit.
    QString error;
    // The server-built file is put in place before the first start, so initDatabase() opens an
    // existing database instead of creating one.
    QVERIFY(test::makeServerDatabase(m_db->liveFilePath(), {}, &error));
    QVERIFY(test::initDatabase(*m_db));
    m_db->initializeUsers(u"jdoe"_s, u"pin"_s, u"https://sync.invalid"_s, u"en_US"_s, u"CODE"_s, u"P"_s);
    // The user row has to be in the file before the database is closed and the file is copied or
    // altered below.
    QVERIFY(m_db->waitForWrites());
    m_db.reset();

    const QString live = m_storage->filePath(QString(Database::LIVE_FILE));
    const QString crashed = m_storage->filePath(u"crashed.db"_s);
    if (ownJournal) {
        QVERIFY2(
            test::captureCrashedTransaction(live, CRASHING_TRANSACTION, crashed, &error), qPrintable(error));
        // QFile::rename() does not replace an existing file, so the live file is removed before
        // the half-written copy takes its name.
        QVERIFY(QFile::remove(live));
        QVERIFY(QFile::rename(crashed, live));
    } else {
        const QString other = m_storage->filePath(u"other.db"_s);
        QVERIFY(test::makeServerDatabase(other, {}, &error));
        QVERIFY2(test::captureCrashedTransaction(
                     other, {u"DROP TABLE nv_visits"_s, CRASHING_TRANSACTION.last()}, crashed, &error),
            qPrintable(error));
        // Just the journal of the other database is wanted; the live file keeps its own content.
        QFile::remove(crashed);
    }
    QVERIFY(QFile::rename(SqliteFile::journalPath(crashed), SqliteFile::journalPath(live)));
    // Taken after the files are arranged and before the start, so it is the state the start-up
    // finds.
    const QByteArray fileBefore = fileBytes(live);

    Database again(m_storage->path());
    test::LogCapture log;
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
    again.init(&responder);
    // Waits for whichever outcome comes first, so an unexpected error ends the wait at once and is
    // then caught by the checks on result.
    QTRY_COMPARE(result.count() + failure.count(), 1);
    const QStringList kept = QDir(m_storage->path()).entryList({u"norvan_kept_*"_s});
    if (ownJournal) {
        // Rolled back: the row the crashed transaction deleted is there, its table is not.
        QCOMPARE(result.count(), 1);
        QVERIFY(!QFile::exists(SqliteFile::journalPath(live)));
        QCOMPARE(count(again, u"users"_s), 1);
        QVERIFY(again.executeQuery(u"SELECT name FROM sqlite_master WHERE name = 'filler'"_s).isEmpty());
        QCOMPARE(again.executeQuery(u"PRAGMA integrity_check"_s).first().first().toString(), u"ok"_s);
        QVERIFY(kept.isEmpty());
        QVERIFY(again.openNotice().isEmpty());
        return;
    }
    // Whole alone, the file is the device's database: it opens as it was,
    // the device stays enrolled with its edits, and only the stranger goes
    // aside, which the start-up tells.
    QCOMPARE(result.count(), 1);
    QVERIFY(!QFile::exists(SqliteFile::journalPath(live)));
    // The start must not have written to the file at all: one page from the foreign journal, or
    // any other change, would break this comparison.
    QCOMPARE(fileBytes(live), fileBefore);
    QCOMPARE(count(again, u"users"_s), 1);
    // Zero means that the table exists and is empty. The foreign transaction dropped a table of
    // this name, and count() would give -1 if it were missing here.
    QCOMPARE(count(again, u"nv_visits"_s), 0);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(kept.first().endsWith(u".db-journal"_s), qPrintable(kept.first()));
    QVERIFY2(again.openNotice().contains(kept.first()), qPrintable(again.openNotice()));
}

// Takes away write permission between two starts. SQLite can open such a file for reading alone,
// so start-up has to report the condition as an error and not carry on with a database that
// refuses every write.
void tst_Database::readOnlyFileAtStartIsAnError()
{
    if (geteuid() == 0)
        QSKIP("file modes do not stop the superuser");
    QVERIFY(test::initDatabase(*m_db));
    m_db.reset();
    const QString live = m_storage->filePath(QString(Database::LIVE_FILE));
    QVERIFY(QFile::setPermissions(live, QFile::ReadOwner));
    Database again(m_storage->path());
    DatabaseResponder responder;
    EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
    again.init(&responder);
    QTRY_COMPARE(failure.count(), 1);
    QVERIFY(failure.first().data().toString().contains(u"read-only"_s));
    // Write permission is given back before the folder is cleaned up.
    QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner);
}

// Provides main() with an event loop but no GUI, which signals, timers and the QTRY checks need.
// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
