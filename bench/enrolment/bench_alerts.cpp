// The home screen's alert statements over a large generated organisation:
// each alert's count through the project's read path (stored-statement check
// included) beside the same SQL stepped through raw sqlite3 on a connection of
// its own; each alert's rows read the same two ways; and the rows shaped
// for the detail list (definition, captions, rows and shaping together). Prints medians; asserts nothing.
//
//     bench_alerts [visits] [rounds]

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/StoredSql.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "enrolment/AlertDetailQuery.h"
#include "enrolment/HomeAlerts.h"
#include "platform/events/EventTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Sorts a copy. An empty list gives 0, so a run with no rounds prints zeros; with an even count
// the upper of the two middle values is taken, such as the third of four.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Results leave the work through its captures, since only the time is returned.
double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Steps every row and reads every column, as a caller that keeps the rows does.
qint64 stepRaw(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // SQL that does not prepare is reported and gives -1, which no successful run returns; the
    // caller then goes on with the next measurement.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    // Counts non-empty texts and non-zero numbers, so that each value read has a use. A row of
    // "A", an empty text, 3 and NULL adds 2: NULL takes the number branch and reads as 0.
    qint64 values = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                values += sqlite3_column_bytes(stmt, c) > 0;
            else
                values += sqlite3_column_double(stmt, c) != 0;
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 through atoi, not the default.
    const int visits = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;

    QTemporaryDir work;
    QTemporaryDir storage;
    // The generated file is put under the name Database uses for its live file, inside the folder
    // handed to Database below.
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        // The block ends the generator's database before the measured one opens the finished file.
        ServerDatabase data;
        QString error;
        BenchmarkDataGenerator::Options options;
        options.visits = visits;
        options.startedAudits = 0;
        options.targetBytes = 0;
        // Each step needs the one before it, and the chain stops at the first failure, leaving
        // that step's message in error.
        if (!data.create(work.path(), DemoData::builtInFolder(), &error)
            || !BenchmarkDataGenerator::generate(data, options, &error)
            || !data.buildUserFile(live, &error)) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
            return 1;
        }
    }

    Database db(storage.path());
    DatabaseResponder responder;
    QEventLoop loop;
    // Both events end the loop, so this flag alone tells an opened database from a failed one.
    bool opened = false;
    EventTarget::addEventListener(&responder, QString(DatabaseEvent::RESULT_EVENT), &loop, [&](Event &) {
        opened = true;
        loop.quit();
    });
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::ERROR_EVENT), &loop, [&](Event &) { loop.quit(); });
    db.init(&responder);
    loop.exec();
    if (!opened) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    // A second, read-only connection to the same file, so both sides read identical data.
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }

    const SqlResult definitions = db.executeQuery(
        u"SELECT ALERT_ID, ALERT_NAME, SQL_SELECT, SQL_WHERE FROM nv_alert_master WHERE ALERT_ID >= 1000 "
        "ORDER BY ALERT_ID"_s);
    std::printf("%d visits, %lld alert definitions, median of %d rounds (ms)\n", visits,
        qint64(definitions.size()), rounds);
    std::printf("%-40s %9s %9s %6s %9s %9s %6s %9s\n", "alert", "count", "raw", "ratio", "rows", "raw",
        "ratio", "listed");
    for (const SqlRow &definition : definitions) {
        const QString id = definition.value(u"ALERT_ID"_s).toString();
        const QString select = definition.value(u"SQL_SELECT"_s).toString();
        const QString body = definition.value(u"SQL_WHERE"_s).toString();
        // Built once by the home screen's own code and given to both sides, which leaves only the
        // way of running it to differ.
        const QString count = HomeAlerts::countStatement(select, body);
        const QString full = select + u' ' + body + u' ';
        std::vector<double> ours, plain, rowsOurs, rowsPlain, shaped;
        qsizetype listed = 0;
        // Our read and its raw counterpart follow each other in every round, so a change in the
        // machine's load falls on both medians.
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(timeMs([&] { (void)StoredSql::run(db, count, {}, {}); }));
            plain.push_back(timeMs([&] { (void)stepRaw(raw, count); }));
            rowsOurs.push_back(timeMs([&] { (void)StoredSql::run(db, full, {}, {}); }));
            rowsPlain.push_back(timeMs([&] { (void)stepRaw(raw, full); }));
            // Takes the alert's id instead of ready SQL and starts from a new query object each
            // round. listed keeps the row count of the last round.
            shaped.push_back(timeMs([&] { listed = AlertDetailQuery(db).rows(id, u"en_US"_s).size(); }));
        }
        const double o = median(ours), p = median(plain), ro = median(rowsOurs), rp = median(rowsPlain);
        // Names are cut to 40 characters to keep the columns in line. A raw median of zero, as
        // with no rounds, prints a ratio of 0 and avoids the division.
        std::printf("%-40s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %9.2f  (%lld rows)\n",
            qPrintable(definition.value(u"ALERT_NAME"_s).toString().left(40)), o, p, p > 0 ? o / p : 0, ro,
            rp, rp > 0 ? ro / rp : 0, median(shaped), qint64(listed));
    }
    // One whole load of the home screen per round, each from a new HomeAlerts, so no object
    // carries results over from an earlier round.
    std::vector<double> loads;
    for (int round = 0; round < rounds; ++round)
        loads.push_back(timeMs([&] { (void)HomeAlerts(db).load(u"en_US"_s); }));
    std::printf("all home counts (definitions query and every count): %9.2f ms\n", median(loads));
    sqlite3_close(raw);
    return 0;
}
