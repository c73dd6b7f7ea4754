// Instantiates audits from a generated template of 2,000 questions in 40
// sections and prints the time beside the same rows copied by plain
// INSERT ... SELECT statements through sqlite3 on a copy of the same file (same
// schema, indexes and upload triggers), in one run; then the repeat of one
// 50-question section and the counters over the 2,000 questions.
//
//     bench_perform [sections] [questions-per-section] [rounds]

#include "bench/BenchSupport.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionCounter.h"
#include "perform/SectionRepeatUtil.h"
#include "platform/core/Clock.h"
#include "support/EventSpy.h"
#include "support/FixtureBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;

// The raw SQL below has this template number and this user written into it as literals; change
// them together, or the two sides no longer make the same rows.
constexpr int TEMPLATE = 1;
constexpr QLatin1StringView USER{"bench.user"};

// One fixed moment serves both as the audits' scheduled start and as the time on the engine's
// manual clock, so runs do not depend on the day.
QDateTime start()
{
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
}

QString auditNumber(int round)
{
    return u"BA-%1"_s.arg(round);
}

// Writes the template and one audit per round into a new file. Builder errors are reported once,
// by finish().
bool build(const QString &path, int sections, int perSection, int rounds)
{
    test::FixtureBuilder fixture(path);
    fixture.addTemplate(TEMPLATE, u"BENCH"_s);
    fixture.addCustomer(1, u"FAC"_s, u"Bench facility"_s);
    fixture.addFacility(u"FAC"_s, 1);
    fixture.addVisit(u"BV"_s);
    // Four master questions, 900 to 903, each with a pair of options: question 901 has 9002 for
    // Yes and 9003 for No.
    for (int q = 0; q < 4; ++q) {
        fixture.addQuestion(900 + q, u"Question %1"_s.arg(q), u"RADIO"_s);
        fixture.addOption(9000 + 2 * q, 900 + q, u"Yes"_s, 1);
        fixture.addOption(9001 + 2 * q, 900 + q, u"No"_s, 2);
    }
    // Counts on across the sections, so the numbers stay unique: with 50 questions each, the first
    // section takes 10000 to 10049 and the second starts at 10050.
    int tq = 10000;
    for (int s = 0; s < sections; ++s) {
        const int section = 100 + s;
        fixture.addSection(section, TEMPLATE, u"Section %1"_s.arg(s), s + 1, {{u"REPEATED_FLG"_s, u"Y"_s}});
        for (int q = 0; q < perSection; ++q, ++tq) {
            // The questions cycle through the four masters, and the same remainder picks the
            // options, so each answer detail points at an option of its own master.
            const int master = 900 + q % 4;
            fixture.addTemplateQuestion(tq, section, master, q + 1, {{u"QUES_MAX_SCORE"_s, 10}});
            // Only the Yes detail is marked as default. The raw statement joins on that mark, so
            // it gets one row per question and not two.
            fixture.addAnswerDetail(
                tq, 9000 + 2 * (q % 4), {{u"ANS_SCORE"_s, 10}, {u"DEFAULT_ANS_FLG"_s, u"Y"_s}});
            fixture.addAnswerDetail(tq, 9001 + 2 * (q % 4), {{u"CA_APPLICABLE_FLG"_s, u"Y"_s}});
        }
    }
    // An audit can be instantiated afresh only once, so every round needs its own.
    for (int round = 0; round < rounds; ++round) {
        fixture.addAudit(auditNumber(round), u"BV"_s, u"FAC"_s, u"BENCH"_s);
        fixture.addPerform(auditNumber(round), u"BV"_s, QVariant(), {{u"SCHDL_START_DATETIME"_s, start()}});
    }
    if (!fixture.finish()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(fixture.errorText()));
        return false;
    }
    return true;
}

// The same rows the instantiation makes, written as plain statements.
const char *rawSql = R"(
BEGIN;
UPDATE nv_audit_perform SET AT_SEQ = 1, MARK_NUMBER = 1, MODIFY_USER = 'bench.user', MODIFY_DATE = julianday('now')
    WHERE AUDIT_NO = ?1;
INSERT OR IGNORE INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, SECTION_NAME, SCORE, CREATE_USER, MODIFY_USER,
        CREATE_DATE, MODIFY_DATE, NA_FLG, CATG_LABEL, CATG_NAME)
    SELECT ?1 || '-' || ats.SEQ || '-01', ?1, ats.SEQ, ats.SECTION_NAME || '-01', 0.0, 'bench.user', 'bench.user',
        julianday('now'), julianday('now'), 'N', ats.CATG_LABEL, ats.SECTION_CATEGORY
    FROM nv_at_sections ats WHERE ats.AT_SEQ = 1;
INSERT OR IGNORE INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER, CA_FLG,
        SCORE, MAX_QUESTION_SCORE, AUSQ_ATTRIBUTE1, CREATE_USER, MODIFY_USER, CREATE_DATE, MODIFY_DATE, GROUP_LABEL,
        GROUP_NAME, CRITICAL_FLG, INFORMATION_NOTE, QUES_IMPORTANCE_LEVEL)
    SELECT ?1 || '-' || tq.ATS_SEQ || '-' || tq.SEQ || '-1', ?1, ?1 || '-' || tq.ATS_SEQ || '-01', tq.SEQ,
        tq.QUES_SEQ, dtl.QA_SEQ, qa.ANSWER, IFNULL(dtl.CA_APPLICABLE_FLG, 'N'), IFNULL(dtl.ANS_SCORE, 0.0), 0,
        IFNULL(dtl.EXCL_QUES_FRM_CALC_FLG, 'N'), 'bench.user', 'bench.user', julianday('now'), julianday('now'),
        tq.GROUP_LABEL, tq.QUESTION_GROUP, IFNULL(dtl.CRITICAL_ANS_FLG, 'N'), tq.INFORMATION_NOTE,
        tq.QUES_IMPORTANCE_LEVEL
    FROM nv_at_sections ats JOIN nv_at_sec_questions tq ON tq.ATS_SEQ = ats.SEQ
    LEFT JOIN nv_at_sec_ques_dtls dtl ON dtl.ATSQ_SEQ = tq.SEQ AND dtl.DEFAULT_ANS_FLG = 'Y'
    LEFT JOIN nv_ques_answers qa ON qa.SEQ = dtl.QA_SEQ
    WHERE ats.AT_SEQ = 1;
COMMIT;
)";

// Runs the whole script for one audit and returns the milliseconds, or -1 when a statement cannot
// be prepared. Preparing and committing are inside the clock.
double rawInstantiation(sqlite3 *db, const QString &audit)
{
    QElapsedTimer timer;
    timer.start();
    const char *tail = rawSql;
    const QByteArray number = audit.toUtf8();
    while (tail && *tail) {
        sqlite3_stmt *statement = nullptr;
        // Prepare compiles the first statement only and moves tail to the text after it, which is
        // what carries the loop through the script.
        if (sqlite3_prepare_v2(db, tail, -1, &statement, &tail) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
            return -1;
        }
        // After the last statement only white space is left. That prepares without error to a null
        // statement, which ends the loop.
        if (!statement)
            break;
        // BEGIN and COMMIT take no parameter. Where ?1 occurs several times it is still a single
        // parameter, so one bind fills all its places.
        if (sqlite3_bind_parameter_count(statement) > 0)
            sqlite3_bind_text(statement, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) { }
        sqlite3_finalize(statement);
    }
    return timer.nsecsElapsed() / 1e6;
}

// Runs one transaction through a queue of its own and waits for it. False means that it reported
// an error or did not finish within 60 seconds.
bool runQueued(Database &db, const Transaction &transaction)
{
    DatabaseTransactionManager queue(&db);
    // The spy is attached before the transaction is added, so a quick completion cannot be missed.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    queue.addTransaction(transaction);
    if (!done.wait(60000))
        return false;
    return !done.first().errorEncountered();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sections = argc > 1 ? std::atoi(argv[1]) : 40;
    const int perSection = argc > 2 ? std::atoi(argv[2]) : 50;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;

    QTemporaryDir dir;
    const QString live = dir.filePath(QString::fromLatin1(Database::LIVE_FILE));
    const QString raw = dir.filePath(u"raw.db"_s);
    // The copy is taken before any connection is opened, so both files start with the same rows.
    if (!build(live, sections, perSection, rounds) || !QFile::copy(live, raw))
        return 1;

    Database db(dir.path());
    DatabaseResponder responder;
    // Listening begins before init() so that the answer to the opening is caught.
    EventSpy<DatabaseEvent> opened(&responder, DatabaseEvent::RESULT_EVENT);
    db.init(&responder);
    if (!opened.wait(10000))
        return 1;
    sqlite3 *rawDb = nullptr;
    if (sqlite3_open(raw.toUtf8().constData(), &rawDb) != SQLITE_OK)
        return 1;
    // If the file is locked, the raw connection waits up to 5 seconds before it reports busy.
    sqlite3_busy_timeout(rawDb, 5000);

    ManualClock clock(start());
    PerformAuditPrepper prepper(db, clock, QString(USER));
    std::vector<double> ours;
    std::vector<double> plain;
    // Alternated round by round, so both see the same machine state.
    for (int round = 0; round < rounds; ++round) {
        // Both sides instantiate the same audit number, each in its own file, so the rows they
        // make are comparable.
        const QString audit = auditNumber(round);
        QElapsedTimer timer;
        timer.start();
        // getPrepperTransaction() is called inside the clock, so building the transaction counts
        // as well as running it.
        if (!runQueued(db, prepper.getPrepperTransaction(audit)))
            return 1;
        ours.push_back(timer.nsecsElapsed() / 1e6);
        plain.push_back(rawInstantiation(rawDb, audit));
    }
    // Reads back what the engine wrote for the first audit; with the defaults this should be 40 *
    // 50 = 2000. It is read before the repeats add to that audit, and the counter is checked
    // against it below.
    const int questions
        = db.executeQuery(u"SELECT COUNT(*) AS N FROM nv_audit_sec_questions WHERE AUDIT_NO = :a"_s,
                {u":a"_s}, {auditNumber(0)})
              .first()
              .value(u"N"_s)
              .toInt();
    const double oursMs = median(ours);
    const double plainMs = median(plain);
    std::printf("instantiate %d questions in %d sections (median of %d)\n", questions, sections, rounds);
    std::printf("  perform engine (build + write gate + commit): %8.2f ms\n", oursMs);
    std::printf("  raw INSERT ... SELECT through sqlite3:        %8.2f ms\n", plainMs);
    std::printf(
        "  ratio:                                        %8.2fx\n", plainMs > 0 ? oursMs / plainMs : 0.0);

    std::vector<double> repeats;
    SectionRepeatUtil repeat(db, QString(USER));
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The first copy of the first section, "BA-0-100-01": audit number, section number and
        // copy, the same form as the key built in the raw SQL.
        const QString source = u"%1-100-01"_s.arg(auditNumber(0));
        // Each round repeats into the same audit, so it grows by one section per round while the
        // source stays the same.
        if (!runQueued(db, repeat.repeatTransaction(source, auditNumber(0))))
            return 1;
        repeats.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf(
        "repeat a %d-question section (median of %d): %8.2f ms\n", perSection, rounds, median(repeats));

    std::vector<double> counts;
    QuestionCounter counter(db);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Counts the second audit, which the repeats did not touch, so its total must still equal
        // the number read back earlier.
        const auto rows = counter.getQuestionMatrix(auditNumber(1), {}, true);
        counts.push_back(timer.nsecsElapsed() / 1e6);
        // A missing result or a wrong total ends the bench, so a time is printed only for counts
        // that came out right.
        if (!rows || counter.grandTotal != questions)
            return 1;
    }
    std::printf("count %d questions of %d sections (median of %d): %8.2f ms\n", questions, sections, rounds,
        median(counts));
    sqlite3_close(rawDb);
    return 0;
}
