// Write and read throughput of the local database against bare SQLite, and
// how long the UI thread is kept from its event loop while writes run.
#include "bench/BenchSupport.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/Transaction.h"
#include "platform/events/EventTarget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <time.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
// Each write round stores 100 x 1000 = 100,000 rows in each of the two databases. ROUNDS must stay
// above zero, since the medians and best() read from vectors filled once a round.
constexpr int TRANSACTIONS = 100;
constexpr int ROWS_PER_TRANSACTION = 1000;
// Used only in the printed heading. The limit that takes effect is the number written inside
// SELECT, so the two have to be changed together.
constexpr int READ_ROWS = 10000;
constexpr int ROUNDS = 5;

// Shared by the raw writer and the queue, so both sides fill a table of the same shape.
const char *const CREATE_TABLE
    = "CREATE TABLE bench (ID INTEGER PRIMARY KEY, NAME TEXT, SCORE REAL, CREATE_DATE DATE, FLAG TEXT)";
// SQLite numbers named parameters in order of first appearance, so :id is 1 and :f is 5. rawWrite
// binds by those numbers and queueWrite by name; reordering the VALUES list would break the raw
// side only.
const QString INSERT
    = u"INSERT INTO bench (ID, NAME, SCORE, CREATE_DATE, FLAG) VALUES (:id, :name, :score, :d, :f)"_s;
// Takes IDs 0 to 9999 of the 100,000 written. ID is the integer primary key, so the rows come out
// in table order without a sort.
const QString SELECT = u"SELECT ID, NAME, SCORE, CREATE_DATE, FLAG FROM bench ORDER BY ID LIMIT 10000"_s;

// A fixed start in UTC gives the same dates on every run and in every time zone. Row id is dated
// id seconds later, so the last one, 99999, falls on 2 May at 11:46:39.
QDateTime baseDate()
{
    return QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
}

// CPU time of the calling thread: a turn that is long in wall time but short
// here was the scheduler's doing, not work on the UI thread.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The fastest round: the layer's own cost, least disturbed by other work on the machine.
double best(const std::vector<double> &values)
{
    // The vector must not be empty, since the iterator is dereferenced unchecked.
    return *std::min_element(values.begin(), values.end());
}

void execRaw(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The baseline: one statement prepared once, then bound, stepped and reset for each row, with a
// commit every 1000 rows. Opening the file and creating the table come before the timer; the
// single prepare and the commits are inside it.
double rawWrite(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // With a rollback journal that is deleted at the end of each transaction, every one of the 100
    // commits below pays for that file work.
    execRaw(db, "PRAGMA journal_mode=DELETE");
    execRaw(db, CREATE_TABLE);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = INSERT.toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    const QDateTime base = baseDate();
    for (int t = 0; t < TRANSACTIONS; ++t) {
        execRaw(db, "BEGIN");
        for (int r = 0; r < ROWS_PER_TRANSACTION; ++r) {
            // Numbers run on across transactions: t = 2, r = 5 gives 2005. queueWrite uses the
            // same formula, so both files hold the same rows and the read checksums can be
            // compared.
            const int id = t * ROWS_PER_TRANSACTION + r;
            const QString name = u"Row "_s + QString::number(id);
            sqlite3_bind_int64(stmt, 1, id);
            // The length is in bytes, two for each UTF-16 unit: "Row 2005" is 8 units, so 16.
            // SQLite takes its own copy, because name ends with this iteration while the binding
            // stays on the statement until the next one.
            sqlite3_bind_text16(stmt, 2, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 3, id * 0.5);
            // The date is stored as a number through the layer's own conversion; rawRead turns it
            // back with the matching fromJulianDay.
            sqlite3_bind_double(stmt, 4, Database::toJulianDay(base.addSecs(id)));
            // A literal lives as long as the program, so SQLite may keep the pointer and no copy
            // is charged to the baseline.
            sqlite3_bind_text(stmt, 5, "Y", 1, SQLITE_STATIC);
            sqlite3_step(stmt);
            // A stepped statement has to be reset before it accepts new bindings for the next row.
            sqlite3_reset(stmt);
        }
        execRaw(db, "COMMIT");
    }
    // Read before finalize and close, so neither counts as write time.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ms;
}

// buildMs is a part of totalMs, not an addition to it. The two longest turns are measured only
// after building ends. All four stay zero when the database does not open.
struct QueueFigures {
    double totalMs = 0;
    double buildMs = 0;
    double longestTurnMs = 0;
    double longestTurnCpuMs = 0;
};

// Turns the event-driven start into a plain call: it runs the event loop until one of the two
// events arrives, and returns true only for the result event. The handlers capture locals by
// reference, which holds because the function does not return before one has fired.
bool openDatabase(Database &db)
{
    DatabaseResponder responder;
    bool done = false;
    bool ok = false;
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::RESULT_EVENT), &responder, [&](Event &) { done = ok = true; });
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::ERROR_EVENT), &responder, [&](Event &) { done = true; });
    // Called after both listeners are in place, so an outcome announced during the call itself is
    // still caught.
    db.init(&responder);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ok;
}

// The same rows as rawWrite, sent through the transaction manager while this thread keeps its
// event loop turning. The total runs from building the first transaction until the manager reports
// completion.
QueueFigures queueWrite(const QString &directory)
{
    QueueFigures figures;
    Database db(directory);
    if (!openDatabase(db))
        return figures;
    db.executeNonQuery(QString::fromLatin1(CREATE_TABLE));
    // The table has to exist before the first insert, and waiting here keeps its creation out of
    // the timed part.
    db.waitForWrites();

    DatabaseTransactionManager manager(&db);
    bool finished = false;
    EventTarget::addEventListener(&manager, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE),
        &manager, [&](Event &) { finished = true; });

    // A zero timer fires once per turn of the event loop: the largest gap
    // between two firings is the longest time the UI thread was kept busy.
    QElapsedTimer turn;
    qint64 longestNs = 0;
    qint64 longestCpuNs = 0;
    qint64 turnCpuStart = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        // Firings at 0, 3 and 20 ms would leave 17 ms here. The CPU figure below keeps its own
        // maximum, so the two may come from different turns.
        longestNs = std::max(longestNs, turn.nsecsElapsed());
        const qint64 cpu = threadCpuNs();
        longestCpuNs = std::max(longestCpuNs, cpu - turnCpuStart);
        turnCpuStart = cpu;
        turn.restart();
    });

    QElapsedTimer timer;
    // Started before the first transaction is built, as rawWrite's timer covers making its values
    // too.
    timer.start();
    const QDateTime base = baseDate();
    const QStringList names{u":id"_s, u":name"_s, u":score"_s, u":d"_s, u":f"_s};
    const QString flag = u"Y"_s;
    // Each transaction is handed over as soon as it is built, the way a
    // writer adds its work; the worker starts on the first meanwhile.
    for (int t = 0; t < TRANSACTIONS; ++t) {
        Transaction transaction;
        transaction.statements.reserve(ROWS_PER_TRANSACTION);
        for (int r = 0; r < ROWS_PER_TRANSACTION; ++r) {
            const int id = t * ROWS_PER_TRANSACTION + r;
            // Names and values pair up by position, so the braces must list them in the order of
            // names: id, name, score, date, flag.
            transaction.addStatement(INSERT, names,
                {id, QString(u"Row "_s + QString::number(id)), id * 0.5, base.addSecs(id), flag});
        }
        manager.addTransaction(transaction);
    }
    // Time this thread spent building and handing over, whatever the worker had written by then.
    figures.buildMs = double(timer.nsecsElapsed()) / 1e6;
    // Started only now because the loop above does not return to the event loop; counted as a
    // turn, it would hide the turns that matter here.
    ticker.start();
    turn.start();
    // Both starting points are set before the first firing, so that the first gap is measured from
    // here and not from an unset clock.
    turnCpuStart = threadCpuNs();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    figures.totalMs = double(timer.nsecsElapsed()) / 1e6;
    ticker.stop();
    figures.longestTurnMs = double(longestNs) / 1e6;
    figures.longestTurnCpuMs = double(longestCpuNs) / 1e6;
    return figures;
}

// The same measure with nothing running, for comparison on a busy machine.
double idleLongestTurnMs(int durationMs)
{
    QElapsedTimer turn;
    qint64 longestNs = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longestNs = std::max(longestNs, turn.nsecsElapsed());
        turn.restart();
    });
    QElapsedTimer total;
    total.start();
    ticker.start();
    turn.start();
    while (total.elapsed() < durationMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return double(longestNs) / 1e6;
}

// Opened as our read connection is (read-only, no mutex: one thread per
// connection), the statement prepared, stepped to its end and finalized, with
// each row handed to readRow.
template <typename ReadRow>
double rawStep(const QString &path, ReadRow readRow)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = SELECT.toUtf8();
    QElapsedTimer timer;
    // The file is already open at this point, so the figure covers preparing and stepping alone;
    // finalize and close come after it is read.
    timer.start();
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        readRow(stmt);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ms;
}

// What building a result must take from the engine: every value as it holds it.
double rawReadInPlace(const QString &path, qint64 *checksum)
{
    qint64 sum = 0;
    const double ms = rawStep(path, [&](sqlite3_stmt *stmt) {
        // Takes the first byte and the length of each text, which touches the value without
        // copying it. The sum follows another formula than the other readers', so main tests it
        // only for being non-zero.
        sum += sqlite3_column_int64(stmt, 0) + *sqlite3_column_text(stmt, 1) + sqlite3_column_bytes(stmt, 1)
            + qint64(sqlite3_column_double(stmt, 2)) + qint64(sqlite3_column_double(stmt, 3))
            + *sqlite3_column_text(stmt, 4) + sqlite3_column_bytes(stmt, 4);
    });
    *checksum = sum;
    return ms;
}

// What a read by name hands the caller: texts as QStrings, the date as a date.
double rawRead(const QString &path, qint64 *checksum)
{
    qint64 sum = 0;
    const double ms = rawStep(path, [&](sqlite3_stmt *stmt) {
        const qint64 id = sqlite3_column_int64(stmt, 0);
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        const double score = sqlite3_column_double(stmt, 2);
        const QDateTime date = Database::fromJulianDay(sqlite3_column_double(stmt, 3));
        const QString flag = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 4)), sqlite3_column_bytes(stmt, 4));
        // Row 7 adds 7 + 5 for "Row 7" + 3 for 3.5 cut short + 1 for 1 May + 1 for "Y" = 17. The
        // two readers through the layer must use the same terms, or main reports that the
        // checksums differ.
        sum += id + name.size() + qint64(score) + date.date().day() + flag.size();
    });
    *checksum = sum;
    return ms;
}

// The result built and freed, no column read.
double queryRead(Database &db, qsizetype *rows)
{
    QElapsedTimer timer;
    timer.start();
    {
        // The inner block destroys the result before the clock is read, so freeing it is part of
        // the figure.
        const auto result = db.executeQuery(SELECT);
        *rows = result.size();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Made once, so that the timed loops do not build a string for each lookup by name.
const QString ID = u"ID"_s, NAME = u"NAME"_s, SCORE = u"SCORE"_s, DATE = u"CREATE_DATE"_s, FLAG = u"FLAG"_s;

// What a caller pays: the result built, every row summed by readRow, the result freed.
template <typename ReadRow>
double queryReadRows(Database &db, qint64 *checksum, ReadRow readRow)
{
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    {
        // Ends with its block, before the time is taken, so the caller's figure includes freeing
        // the rows.
        const auto result = db.executeQuery(SELECT);
        for (const auto &row : result)
            sum += readRow(row);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *checksum = sum;
    return ms;
}

// Every column of every row read by name, as callers read them.
double queryReadByName(Database &db, qint64 *checksum)
{
    return queryReadRows(db, checksum, [](const SqlRow &row) {
        // The score is cut to a whole number row by row, as in rawRead. Summing the fractions
        // first would add 0.5 for each odd ID and break the comparison.
        return row.value(ID).toLongLong() + row.value(NAME).toString().size()
            + qint64(row.value(SCORE).toDouble()) + row.value(DATE).toDateTime().date().day()
            + row.value(FLAG).toString().size();
    });
}

// The same through the typed accessors.
double queryReadTyped(Database &db, qint64 *checksum)
{
    return queryReadRows(db, checksum, [](const SqlRow &row) {
        return row.integer(ID) + row.text(NAME).size() + qint64(row.real(SCORE))
            + row.dateTime(DATE).date().day() + row.text(FLAG).size();
    });
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> values)
{
    // Sorts its own copy, so the caller's values stay in the order of the rounds. The vector must
    // hold at least one value.
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument picks where the files go (a RAM disk shows the
    // layer's own cost without the disk's flushes); the system temp otherwise.
    const QStringList args = app.arguments();
    // The X's are replaced by random characters, so runs sharing a folder do not collide. Declared
    // before the database opened below, the folder is removed only after that database is closed.
    QTemporaryDir scratch(args.size() > 1 ? args.at(1) + u"/bench_database-XXXXXX"_s : QString());
    std::printf("files in %s\n", qPrintable(scratch.path()));
    std::vector<double> raw, queued, build, turns, cpuTurns;
    for (int round = 0; round < ROUNDS; ++round) {
        // New folders every round, so that CREATE TABLE meets an empty database. Those of round 0
        // are read again further down.
        const QString rawDir = scratch.filePath(u"raw%1"_s.arg(round));
        const QString queueDir = scratch.filePath(u"queue%1"_s.arg(round));
        QDir().mkpath(rawDir);
        QDir().mkpath(queueDir);
        raw.push_back(rawWrite(QDir(rawDir).filePath(u"raw.db"_s)));
        const QueueFigures figures = queueWrite(queueDir);
        queued.push_back(figures.totalMs);
        build.push_back(figures.buildMs);
        turns.push_back(figures.longestTurnMs);
        cpuTurns.push_back(figures.longestTurnCpuMs);
    }
    std::printf("write: %d transactions x %d rows, %d rounds (best / median)\n", TRANSACTIONS,
        ROWS_PER_TRANSACTION, ROUNDS);
    std::printf("  raw prepared sqlite3:            %8.1f / %8.1f ms\n", best(raw), median(raw));
    std::printf("  Transaction + queue (total):     %8.1f / %8.1f ms  (building and adding them: %.1f ms)\n",
        best(queued), median(queued), median(build));
    // Quotients of the summary figures, which may come from different rounds; the read part below
    // takes its ratios inside each round instead.
    std::printf("  ratio queue / raw:               %8.2f / %8.2f\n", best(queued) / best(raw),
        median(queued) / median(raw));
    std::printf("  longest UI event-loop turn:      %8.2f ms median, %.2f ms worst round\n", median(turns),
        *std::max_element(turns.begin(), turns.end()));
    std::printf("  its CPU time on the UI thread:   %8.2f ms median, %.2f ms worst round\n", median(cpuTurns),
        *std::max_element(cpuTurns.begin(), cpuTurns.end()));
    // Watches the idle loop for as long as a median queue run took, in whole milliseconds, so both
    // longest turns come from windows of similar length.
    std::printf("  longest turn, no writes running: %8.2f ms\n", idleLongestTurnMs(int(median(queued))));

    // Reopens what queueWrite wrote in round 0; its own Database ended with that call.
    Database db(scratch.filePath(u"queue0"_s));
    if (!openDatabase(db))
        return 1;
    const QString rawFile = QDir(scratch.filePath(u"raw0"_s)).filePath(u"raw.db"_s);
    constexpr int READ_ROUNDS = 25;
    std::vector<double> rawSteps, rawReads, queryReads, byNameReads, typedReads;
    std::vector<double> buildRatios, callerRatios, typedRatios;
    qint64 inPlaceChecksum = 0;
    qint64 checksum = 0;
    qint64 byNameChecksum = 0;
    qint64 typedChecksum = 0;
    qsizetype rows = 0;
    for (int round = 0; round < READ_ROUNDS; ++round) {
        // The five reads run one after another in each round, so a slow spell of the machine tends
        // to touch both sides of a ratio.
        rawSteps.push_back(rawReadInPlace(rawFile, &inPlaceChecksum));
        queryReads.push_back(queryRead(db, &rows));
        rawReads.push_back(rawRead(rawFile, &checksum));
        byNameReads.push_back(queryReadByName(db, &byNameChecksum));
        typedReads.push_back(queryReadTyped(db, &typedChecksum));
        // Built results are set against values left in place, and the two caller reads against
        // rawRead, which also makes Qt types. Swapping the divisors would charge one side for
        // conversions the other skips.
        buildRatios.push_back(queryReads.back() / rawSteps.back());
        callerRatios.push_back(byNameReads.back() / rawReads.back());
        typedRatios.push_back(typedReads.back() / rawReads.back());
    }
    const auto print = [](const char *label, const std::vector<double> &values, const char *unit) {
        const Spread s = spread(values);
        std::printf("  %-44s %8.2f %s (range %.2f-%.2f)\n", label, s.median, unit, s.low, s.high);
    };
    std::printf("read: %d rows of 5 columns, %d rounds (medians; ratios taken within each round;\n"
                "      raw sqlite3 opened with our read connection's flags)\n",
        READ_ROWS, READ_ROUNDS);
    std::printf(" build only\n");
    print("raw sqlite3 stepping, values in place:", rawSteps, "ms");
    print("executeQuery, built and freed:", queryReads, "ms");
    print("ratio built and freed / raw:", buildRatios, "  ");
    std::printf(" as the caller pays\n");
    print("raw sqlite3 stepping, values as Qt types:", rawReads, "ms");
    print("executeQuery, every column by name:", byNameReads, "ms");
    print("ratio as the caller pays / raw:", callerRatios, "  ");
    print("executeQuery, typed accessors by name:", typedReads, "ms");
    print("ratio typed accessors / raw:", typedRatios, "  ");
    // Holds the sums of the last round. If the raw read found no rows, the first three could agree
    // at zero, and the in-place sum, also zero, makes the run fail.
    const bool agree = checksum == byNameChecksum && checksum == typedChecksum && inPlaceChecksum != 0;
    std::printf("  (%lld rows, checksums %s)\n", static_cast<long long>(rows), agree ? "agree" : "DIFFER");
    if (!agree)
        return 1;
    return checksum > 0 ? 0 : 1;
}
