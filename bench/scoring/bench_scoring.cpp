// Scores and grades a generated audit of 2,000 questions in 40 sections, pass
// by pass, and prints for each pass the time spent computing it (the reads and
// formula evaluation that block the UI thread), the time SQLite itself spent
// executing the pass's reads, and the time its writes took to commit.
//
//     bench_scoring [sections] [questions-per-section] [rounds]

#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/ReadTransaction.h"
#include "database/TransactionList.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "scoring/AdditionalAuditGradePasser.h"
#include "scoring/AdditionalAuditScorePasser.h"
#include "scoring/AuditGradePasser.h"
#include "scoring/AuditScorePasser.h"
#include "scoring/CategoryGradePasser.h"
#include "scoring/CategoryPasser.h"
#include "scoring/GradingMaster.h"
#include "scoring/GroupGradePasser.h"
#include "scoring/GroupPasser.h"
#include "scoring/QuestionPasser.h"
#include "scoring/SectionGradePasser.h"
#include "scoring/SectionPasser.h"
#include "scoring/TriggerQuestionPasser.h"
#include "support/ScoringFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// SQLite's own profile times are whole milliseconds here, so the time from a
// statement's first step to its reset is taken with the process's fine clock.
struct SqliteClock {
    // Has to be started before the trace is installed, because the callback only reads elapsed
    // time from it.
    QElapsedTimer clock;
    // One slot for the statement now running: each start overwrites it, so the sum is right only
    // while traced statements run one after another.
    qint64 started = 0;
    // Sum over the finished statements since runPasses last set it to zero, which it does before
    // each pass.
    qint64 nanoseconds = 0;
    int statements = 0;
};

// Trace callback that turns two events into one duration: the start event stores the current
// reading, and the profile event at the statement's end adds the difference. A start at 5,000 ns
// and an end at 12,000 ns add 7,000 ns and one statement. Whatever the caller does with rows
// between steps falls inside that span too.
int profile(unsigned type, void *context, void *, void *)
{
    auto *sqlite = static_cast<SqliteClock *>(context);
    if (type == SQLITE_TRACE_STMT) {
        sqlite->started = sqlite->clock.nsecsElapsed();
    } else if (type == SQLITE_TRACE_PROFILE) {
        sqlite->nanoseconds += sqlite->clock.nsecsElapsed() - sqlite->started;
        ++sqlite->statements;
    }
    return 0;
}

// One row of the printed table, holding what a single pass cost. The SQLite time is a part of the
// compute time, not an addition to it, so compute less SQLite is roughly what the pass spent
// outside its statements. Commit time is measured separately and is in neither.
struct PassFigures {
    QString name;
    double computeMs = 0;
    double sqliteMs = 0;
    int reads = 0;
    int transactions = 0;
    double commitMs = 0;
};

// Commits one pass's writes through a write queue of its own, as the sequencer does.
double commit(Database &db, const QList<Transaction> &transactions)
{
    // A pass without writes costs nothing here and starts no queue or event loop.
    if (transactions.isEmpty())
        return 0;
    QElapsedTimer timer;
    timer.start();
    TransactionList list;
    // Declared after the list, so it is destroyed first and the list outlives the manager that
    // works on it.
    DatabaseTransactionManager manager(&db, true);
    manager.setControl(&list);
    QEventLoop loop;
    bool failed = false;
    // Registered before the items are handed over, so that the completion event finds its
    // listener.
    EventTarget::listen<DatabaseTransactionManagerEvent>(&manager,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), &loop,
        [&](const DatabaseTransactionManagerEvent &event) {
            failed = event.errorEncountered();
            loop.quit();
        });
    list.setItems(transactions);
    loop.exec();
    // A failure is only reported; the time is still returned and the benchmark goes on with the
    // next pass.
    if (failed)
        std::fprintf(stderr, "a pass's writes failed\n");
    return double(timer.nsecsElapsed()) / 1e6;
}

// Builds the passes in the order they will run. The order matters because runPasses commits one
// pass's writes before the next pass starts reading.
std::vector<std::unique_ptr<ScoringPasser>> scoringPasses(Database &db, const Clock &clock)
{
    std::vector<std::unique_ptr<ScoringPasser>> passes;
    passes.push_back(std::make_unique<QuestionPasser>(db, clock));
    passes.push_back(std::make_unique<TriggerQuestionPasser>(db, clock));
    passes.push_back(std::make_unique<GroupPasser>(db, clock));
    passes.push_back(std::make_unique<SectionPasser>(db, clock));
    passes.push_back(std::make_unique<CategoryPasser>(db, clock));
    passes.push_back(std::make_unique<AuditScorePasser>(db, clock));
    passes.push_back(std::make_unique<AdditionalAuditScorePasser>(db, clock));
    return passes;
}

// Grading counterpart of scoringPasses, again in running order. Each pass is given the same grade
// rule before the list is returned, so callers need not set it themselves.
std::vector<std::unique_ptr<ScoringPasser>> gradingPasses(
    Database &db, const Clock &clock, const QVariant &rule)
{
    std::vector<std::unique_ptr<ScoringPasser>> passes;
    passes.push_back(std::make_unique<GroupGradePasser>(db, clock));
    passes.push_back(std::make_unique<SectionGradePasser>(db, clock));
    passes.push_back(std::make_unique<CategoryGradePasser>(db, clock));
    passes.push_back(std::make_unique<AuditGradePasser>(db, clock));
    passes.push_back(std::make_unique<AdditionalAuditGradePasser>(db, clock));
    for (auto &pass : passes)
        pass->setGradeRule(rule);
    return passes;
}

// sharedReads: each pass's reads share one read transaction, as the sequencer runs them.
QList<PassFigures> runPasses(Database &db, std::vector<std::unique_ptr<ScoringPasser>> passes,
    const QString &audit, SqliteClock &sqlite, bool sharedReads)
{
    // Takes the passes over by value, so they are destroyed when the run returns and each run
    // needs a newly built list.
    QList<PassFigures> figures;
    for (auto &pass : passes) {
        PassFigures f;
        f.name = pass->passName();
        // The counters are shared with the trace callback and would otherwise carry the previous
        // pass's reads into this one.
        sqlite.nanoseconds = 0;
        sqlite.statements = 0;
        QElapsedTimer timer;
        timer.start();
        QList<Transaction> transactions;
        {
            // Left empty, this opens no transaction and each read stands on its own. The enclosing
            // block ends the shared transaction before the timer is read, so opening and closing
            // it count as compute time, and before commit starts, so no read transaction is held
            // during the writes.
            std::optional<ReadTransaction> reads;
            if (sharedReads)
                reads.emplace(db);
            transactions = pass->performPass(audit);
        }
        f.computeMs = double(timer.nsecsElapsed()) / 1e6;
        f.sqliteMs = double(sqlite.nanoseconds) / 1e6;
        f.reads = sqlite.statements;
        f.transactions = int(transactions.size());
        // Runs after the compute and SQLite figures have been taken, so the writes don't disturb
        // them.
        f.commitMs = commit(db, transactions);
        figures << f;
    }
    return figures;
}

// Adds up compute time only; commit times are left out, which is what makes the ratios in main a
// comparison of reading and evaluating.
double totalCompute(const QList<PassFigures> &figures)
{
    double total = 0;
    for (const PassFigures &f : figures)
        total += f.computeMs;
    return total;
}

struct Spread {
    double median, low, high;
};

// Sorts its own copy, so the caller's values keep their round order. The middle is taken at size /
// 2: index 1 of three values, and index 2 of four, the upper of the two middle ones. The list must
// not be empty.
Spread spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

void printSpread(const char *label, const QList<double> &values, const char *unit)
{
    const Spread s = spread(values);
    std::printf("  %-58s %8.2f%s (range %.2f-%.2f)\n", label, s.median, unit, s.low, s.high);
}

void print(const char *title, const QList<PassFigures> &figures)
{
    std::printf("\n%s\n", title);
    std::printf(
        "  %-28s %10s %10s %7s %6s %10s\n", "pass", "compute ms", "sqlite ms", "reads", "txns", "commit ms");
    // Only the three times are totalled; the read and transaction columns stay blank in the last
    // row.
    double compute = 0, sqlite = 0, commitMs = 0;
    for (const PassFigures &f : figures) {
        std::printf("  %-28s %10.2f %10.2f %7d %6d %10.2f\n", qPrintable(f.name), f.computeMs, f.sqliteMs,
            f.reads, f.transactions, f.commitMs);
        compute += f.computeMs;
        sqlite += f.sqliteMs;
        commitMs += f.commitMs;
    }
    std::printf("  %-28s %10.2f %10.2f %7s %6s %10.2f\n", "total", compute, sqlite, "", "", commitMs);
}

// Times a whole run through the master, from the start call until an event other than progress
// arrives, so the passes' commits are included. A failed run is reported on stderr and its time is
// still returned.
double sequencerRun(Database &db, const Clock &clock, const QString &audit, bool grade)
{
    GradingMaster master(db, clock);
    QEventLoop loop;
    bool ok = false;
    // These listeners end the event loop and report an error; progress events are passed over so
    // that they don't end the wait early.
    for (QLatin1StringView type : ScoringEvent::TYPES) {
        EventTarget::listen<ScoringEvent>(&master, type, &loop, [&](const ScoringEvent &event) {
            if (event.type() == ScoringEvent::SCORING_PROGRESS)
                return;
            ok = event.type() == ScoringEvent::SCORING_COMPLETE;
            if (!ok)
                std::fprintf(stderr, "run failed: %s\n", qPrintable(event.errorMessage()));
            loop.quit();
        });
    }
    QElapsedTimer timer;
    timer.start();
    // Records the end separately from the loop, because a quit sent before exec has no effect. If
    // the run finishes inside the start call, the flag is already set and the loop is skipped
    // instead of waiting for an event that has passed. Once true it stays true.
    bool ended = false;
    for (QLatin1StringView type : ScoringEvent::TYPES) {
        EventTarget::listen<ScoringEvent>(&master, type, &master, [&](const ScoringEvent &event) {
            ended = ended || event.type() != ScoringEvent::SCORING_PROGRESS;
        });
    }
    if (grade)
        master.gradeAudit(audit);
    else
        master.scoreAudit(audit);
    if (!ended)
        loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sections = args.value(1, u"40"_s).toInt();
    const int questions = args.value(2, u"50"_s).toInt();
    const int rounds = args.value(3, u"3"_s).toInt();
    const QString audit = u"BENCH-1"_s;
    constexpr int templateSeq = 7;

    // Both variants get a directory and database of their own, so nothing scored under one formula
    // is there for the other.
    for (const bool perQuestion : {false, true}) {
        QTemporaryDir dir;
        {
            // The inner block destroys the builder and fixture before the same file is opened as
            // the application's database.
            test::FixtureBuilder builder(dir.filePath(QString(Database::LIVE_FILE)));
            test::ScoringFixture scoring(builder);
            scoring.addGeneratedAudit(templateSeq, u"BENCH-V"_s, audit, sections, questions);
            if (perQuestion) // every question evaluated on its own instead of one column update
                builder.execute(
                    u"UPDATE nv_score_formula SET FINALSCORE_FORMULA = '[ANS] + 0' WHERE SEQ = 701"_s);
            if (!builder.finish()) {
                std::fprintf(stderr, "fixture: %s\n", qPrintable(builder.errorText()));
                return 1;
            }
        }
        QString error;
        auto db = test::ScoringFixture::openDatabase(dir.path(), &error);
        if (!db) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        SqliteClock sqlite;
        sqlite.clock.start();
        // Only the read connection is traced, so the SQLite figures cover reads made through it.
        sqlite3_trace_v2(
            db->readConnection().handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &profile, &sqlite);
        // Nothing here moves this clock on, so all rounds are scored and graded at the same
        // moment.
        const ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));

        std::printf("\n=== %d sections x %d questions, question formula %s ===\n", sections, questions,
            perQuestion ? "\"[ANS] + 0\" (one evaluation per question)" : "\"[ANS]\" (one column update)");
        // Each round runs both ways, so each ratio compares runs taken moments apart.
        QList<double> oneByOne, shared, sharedRatios, sequencer, sequencerRatios, gradeRuns;
        // Each round works on the same stored audit, so from the second round on the passes meet
        // results that earlier rounds have already written.
        for (int round = 1; round <= rounds; ++round) {
            const double alone = totalCompute(runPasses(*db, scoringPasses(*db, clock), audit, sqlite, false))
                + totalCompute(
                    runPasses(*db, gradingPasses(*db, clock, templateSeq * 100 + 6), audit, sqlite, false));
            const auto scored = runPasses(*db, scoringPasses(*db, clock), audit, sqlite, true);
            const auto graded
                = runPasses(*db, gradingPasses(*db, clock, templateSeq * 100 + 6), audit, sqlite, true);
            const double together = totalCompute(scored) + totalCompute(graded);
            oneByOne << alone;
            shared << together;
            // Below 1 means sharing was faster: 80 ms together against 100 ms alone gives 0.80.
            // The ratio is formed per round, so the median printed later is a median of ratios and
            // may differ from the ratio of the two medians.
            sharedRatios << together / alone;
            const double scoreRun = sequencerRun(*db, clock, audit, false);
            sequencer << scoreRun;
            // Wall time with commits over compute time without them, so the part above 1 is mostly
            // committing and event handling.
            sequencerRatios << scoreRun / totalCompute(scored);
            gradeRuns << sequencerRun(*db, clock, audit, true);
            // The per-pass tables show the last round alone, while the summary below covers all
            // rounds.
            if (round == rounds) {
                print("scoring passes (reads of a pass in one read transaction)", scored);
                print("grading passes (reads of a pass in one read transaction)", graded);
            }
        }
        std::printf("\n  %d rounds, medians:\n", rounds);
        printSpread("scoring and grading compute, each read on its own:", oneByOne, " ms");
        printSpread("scoring and grading compute, a pass's reads shared:", shared, " ms");
        printSpread("ratio shared / on its own:", sharedRatios, "   ");
        printSpread("sequencer wall time, scoring (computing and committing):", sequencer, " ms");
        printSpread("ratio sequencer wall time / its compute:", sequencerRatios, "   ");
        printSpread("sequencer wall time, grading:", gradeRuns, " ms");
        const auto rows = db->executeQuery(
            u"SELECT FINAL_SCORE, AUDIT_RESULT FROM nv_audit_perform WHERE AUDIT_NO = :a"_s, {u":a"_s},
            {audit});
        if (!rows.isEmpty())
            std::printf("  audit final score %s, grade %s\n", qPrintable(rows.first().text(u"FINAL_SCORE"_s)),
                qPrintable(rows.first().text(u"AUDIT_RESULT"_s)));
        // The trace holds a pointer to the local SqliteClock, which is destroyed before the
        // database, so it is removed while both still exist.
        sqlite3_trace_v2(db->readConnection().handle(), 0, nullptr, nullptr);
        db->waitForWrites();
    }
    return 0;
}
