/*
 * Runs whole audits through ScoringMaster on a fixture database and checks both the events it
 * reports and the columns it leaves behind. A test adds the rows it needs to a ScoringDatabase,
 * calls open() and only then score(), whose events are compared as strings. Columns are read back
 * afterwards, because a run may end in an error while results of earlier passes remain.
 * buildKnownAudit and verifyKnownScores belong together: the expected numbers are worked out from
 * the rows of the first, so a change to one needs a matching change in the other.
 */
#include "database/Database.h"
#include "scoring/ScoringMaster.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {
// QA_SEQ picks the answer detail of the same number: with option 1, question 111 takes that
// detail's ANS_SCORE of 2.
QVariantMap answered(int option, const QVariantMap &more = {})
{
    return test::FixtureBuilder::merged(
        {{u"QA_SEQ"_s, option}, {u"ANSWER"_s, u"Answer %1"_s.arg(option)}}, more);
}

QVariantMap formula(int seq, const QVariantMap &more = {})
{
    return test::FixtureBuilder::merged({{u"QUESTION_SCORE_FORMULA"_s, seq}}, more);
}

const QVariantMap na{{u"NA_FLG"_s, u"Y"_s}};
// Seven passes give seven progress events, 0/7 to 6/7. The end of the last pass is reported as
// complete and not as progress 7/7, so a further pass would change both the total and the length
// of this list.
const QStringList scoringRun{u"progress 0/7"_s, u"progress 1/7"_s, u"progress 2/7"_s, u"progress 3/7"_s,
    u"progress 4/7"_s, u"progress 5/7"_s, u"progress 6/7"_s, u"complete"_s};

// An element's result as the database stores it: a number, or null.
QVariant number(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toDouble());
}
} // namespace

class tst_ScoringMaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so a Qt warning during a test fails it even if the compared
    // results are right.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void scoresAKnownAudit();
    void scoresAgainWithTheSameResult();
    void countsRepeats_data();
    void countsRepeats();
    void givesControlQuestionsTheHighestRepeat_data();
    void givesControlQuestionsTheHighestRepeat();
    void writesZeroForASupplementaryScoreWithoutValues();
    void roundsTheAuditFinalScoreToAWholeNumber_data();
    void roundsTheAuditFinalScoreToAWholeNumber();
    void reportsAFailingFormulaAfterEarlierPassesCommitted();
    void reportsAStatementFailingInTheQueue();
    void completesAnAuditWithNothingToScore();
    void checksATagBeforeSplicingIt_data();
    void checksATagBeforeSplicingIt();
};

namespace {
// The audit every known-score case reads. Answer details per template
// question: option 1 scores 2 (or what `first` says), option 2 scores 5.
void buildKnownAudit(ScoringDatabase &db)
{
    auto &b = db.builder();
    auto &s = db.scoring();
    // Only option 1 varies. Option 2 stays at 5 with the exclusion flag N, so the best a question
    // can reach is 5, expected as 500 in MAX_QUESTION_SCORE.
    const auto details = [&](int tq, const QVariant &firstScore, const QVariant &exclude) {
        b.addAnswerDetail(tq, 1, {{u"ANS_SCORE"_s, firstScore}, {u"EXCL_QUES_FRM_CALC_FLG"_s, exclude}});
        b.addAnswerDetail(tq, 2, {{u"ANS_SCORE"_s, 5}, {u"EXCL_QUES_FRM_CALC_FLG"_s, u"N"_s}});
    };
    // The factor 10 keeps final and raw scores apart: SCORE 2 becomes FINAL_SCORE 20. The tag
    // reads the raw score from the table, so SCORE must be written before the tag runs.
    s.addTag(u"QSCORE"_s, u"QUESTION"_s,
        u"SELECT SCORE * 10 FROM nv_audit_sec_questions WHERE SEQ = :parameter"_s);
    s.addTag(u"QNULL"_s, u"QUESTION"_s, u"SELECT NULL FROM nv_audit_sec_questions WHERE SEQ = :parameter"_s);
    // Takes two keys, the group name as :parameter and the section's SEQ as :parameter1. For G1 in
    // section 11 it adds 20 and 0.
    s.addTag(u"GSUM"_s, u"GROUP"_s,
        u"SELECT SUM(FINAL_SCORE) FROM nv_audit_sec_questions WHERE GROUP_NAME = :parameter "
        "AND AUS_SEQ = :parameter1"_s);
    // Question 111 brings a maximum of 500 and question 112 brings 0, so for G1 this gives 500 /
    // 10 = 50.
    s.addTag(u"GMAX"_s, u"GROUP"_s,
        u"SELECT SUM(MAX_QUESTION_SCORE) / 10 FROM nv_audit_sec_questions WHERE GROUP_NAME = :parameter "
        "AND AUS_SEQ = :parameter1"_s);
    s.addTag(u"SSUM"_s, u"SECTION"_s,
        u"SELECT SUM(FINAL_SCORE) FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter"_s);
    s.addTag(u"SMAX"_s, u"SECTION"_s,
        u"SELECT SUM(MAX_QUESTION_SCORE) / 10 FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter"_s);
    // Reads what the section pass stored, so categories must be scored after sections: 160 from
    // section 11 and 20 from section 12 give 180, and the null of section 13 is skipped by SUM.
    s.addTag(u"CSUM"_s, u"CATEGORY"_s,
        u"SELECT SUM(SEC_FINAL_SCORE) FROM nv_audit_sections WHERE CATG_NAME = :parameter "
        "AND AUDIT_NO = :parameter1"_s);
    s.addTag(u"ASUM"_s, u"AUDIT"_s,
        u"SELECT SUM(SEC_FINAL_SCORE) FROM nv_audit_sections WHERE AUDIT_NO = :parameter"_s);
    // The blank and the line break around a lone tag must not matter: question 111 still gets its
    // 20.
    s.addFormula(1, u" [QSCORE]\n"_s);
    s.addFormula(2, u"[QSCORE] + 100"_s);
    s.addFormula(3, u"[QNULL]"_s);
    s.addFormula(4, u"[QNULL] + 1"_s);
    // The texts are the final, actual, maximum and deduction formula, in that order. For G1 they
    // give 20, 20, 50 and 50 - 20 = 30. A text left out leaves its column null, as formula 11
    // shows for G2.
    s.addFormula(10, u"[GSUM]"_s, u"[GSUM]"_s, u"[GMAX]"_s, u"[GMAX] - [GSUM]"_s);
    s.addFormula(11, u"[GSUM]"_s);
    s.addFormula(20, u"[SSUM]"_s, u"[SSUM]"_s, u"[SMAX]"_s, u"{SUMNC()}"_s);
    s.addFormula(30, u"[CSUM] / 2"_s, u"[CSUM]"_s);
    // The third decimal makes the two roundings differ: 72.456 is 72.46 in cents and 72 as a whole
    // number. Adding [ASUM] * 0 keeps the value but makes the formula depend on a tag. The
    // deduction 0 / 0 has to end as 0.
    s.addFormula(40, u"72.456 + [ASUM] * 0"_s, u"72.456 + [ASUM] * 0"_s, u"[ASUM]"_s, u"0 / 0"_s);
    s.addFormula(50, u"90.5"_s);
    // Ties formula 50 to the template, so its 90.5, stored as 91, replaces the final score that
    // formula 40 gives.
    s.addSupplementary(ScoringDatabase::TEMPLATE, 50, QVariant());

    const QVariantMap category{{u"SECTION_CATEGORY"_s, u"CAT"_s}, {u"CONFIDENTIAL_FLG"_s, u"N"_s},
        {u"SECTION_SCORE_FORMULA"_s, 20}, {u"CATG_SCORE_FORMULA"_s, 30}};
    // Section 12 hangs below section 11 and section 13 is marked N/A, which gives the cases the
    // passes treat differently: top level, child and not applicable. They share the category CAT,
    // so its results are expected in all three.
    db.section(11, 1, category).section(12, 2, category, {}, 11).section(13, 3, category, na);

    details(111, 2, u"N"_s);
    // The CA_FLG set here is what {SUMNC()} counts in formula 20, giving section 11 its deduction
    // of 1.
    db.question(11, 111, 1, formula(1, {{u"QUESTION_GROUP"_s, u"G1"_s}, {u"GROUP_SCORE_FORMULA"_s, 10}}),
        answered(1, {{u"CA_FLG"_s, u"Y"_s}}));
    details(112, 2, u"N"_s);
    // This question has no answer and names no group formula, yet it receives the results of G1,
    // which come from the formula on question 111.
    db.question(11, 112, 2, formula(1, {{u"QUESTION_GROUP"_s, u"G1"_s}}));
    // With the exclusion flag Y the answer keeps its score of 3 but brings no maximum. A missing
    // flag, as on question 114, has the same effect on the maximum.
    details(113, 3, u"Y"_s);
    db.question(11, 113, 3, formula(1, {{u"QUESTION_GROUP"_s, u"G2"_s}, {u"GROUP_SCORE_FORMULA"_s, 11}}),
        answered(1));
    details(114, 4, QVariant());
    db.question(11, 114, 4, formula(4), answered(1));
    details(115, 4, u"N"_s);
    db.question(11, 115, 5, formula(3), answered(1));
    details(116, 1, u"N"_s);
    db.question(11, 116, 6, formula(2), answered(1));
    details(117, 2, u"N"_s);
    db.question(11, 117, 7, formula(1));
    // Question 116 is answered with option 1, the option that triggers 117, so it counts as a
    // triggering question and is scored by the trigger pass: 1 * 10 + 100 = 110. Questions 122 and
    // 131 are set up alike, but in a child section and an N/A section.
    b.addTriggerLink(1, ScoringDatabase::TEMPLATE, 116, 1, 117);
    details(121, 2, u"N"_s);
    db.question(12, 121, 1, formula(1, {{u"QUESTION_GROUP"_s, u"GC"_s}, {u"GROUP_SCORE_FORMULA"_s, 10}}),
        answered(1));
    details(122, 1, u"N"_s);
    db.question(12, 122, 2, formula(2), answered(1));
    db.question(12, 123, 3, formula(1));
    b.addTriggerLink(3, ScoringDatabase::TEMPLATE, 122, 1, 123);
    details(131, 2, u"N"_s);
    db.question(13, 131, 1, formula(2, {{u"QUESTION_GROUP"_s, u"GN"_s}, {u"GROUP_SCORE_FORMULA"_s, 10}}),
        answered(1));
    details(132, 2, u"N"_s);
    db.question(13, 132, 2, formula(1));
    details(133, 2, u"N"_s);
    db.question(13, 133, 3, formula(1), answered(1));
    b.addTriggerLink(2, ScoringDatabase::TEMPLATE, 131, 1, 132);
}

// The lambdas read a question, section or audit column through number(), so an expected QVariant()
// means that the column is null, not 0.
void verifyKnownScores(const ScoringDatabase &db)
{
    const auto q = [&](int ats, int tq, const char *column) {
        return number(db.questionColumn(ats, tq, QString::fromLatin1(column)));
    };
    const auto s = [&](int ats, const char *column) {
        return number(db.sectionColumn(ats, QString::fromLatin1(column)));
    };
    const auto a = [&](const char *column) { return number(db.auditColumn(QString::fromLatin1(column))); };

    // Raw and maximum scores: answered, unanswered, excluded, flag missing.
    QCOMPARE(q(11, 111, "SCORE"), QVariant(2.0));
    QCOMPARE(q(11, 111, "MAX_QUESTION_SCORE"), QVariant(500.0));
    QCOMPARE(q(11, 112, "SCORE"), QVariant(0.0));
    QCOMPARE(q(11, 112, "MAX_QUESTION_SCORE"), QVariant(0.0));
    QCOMPARE(q(11, 113, "SCORE"), QVariant(3.0));
    QCOMPARE(q(11, 113, "MAX_QUESTION_SCORE"), QVariant(0.0));
    QCOMPARE(q(11, 114, "MAX_QUESTION_SCORE"), QVariant(0.0));
    // Final scores: one tag over the column sees the new raw scores; a tag
    // giving NULL is 0 alone and nothing inside a longer formula.
    QCOMPARE(q(11, 111, "FINAL_SCORE"), QVariant(20.0));
    QCOMPARE(q(11, 112, "FINAL_SCORE"), QVariant(0.0));
    QCOMPARE(q(11, 113, "FINAL_SCORE"), QVariant(30.0));
    QCOMPARE(q(11, 114, "FINAL_SCORE"), QVariant());
    QCOMPARE(q(11, 115, "FINAL_SCORE"), QVariant(0.0));
    QCOMPARE(q(11, 117, "FINAL_SCORE"), QVariant(0.0));
    // Ordinary questions are scored in child and N/A sections as well; the restrictions only show
    // in the trigger, group and section results below.
    QCOMPARE(q(12, 121, "FINAL_SCORE"), QVariant(20.0));
    QCOMPARE(q(13, 133, "FINAL_SCORE"), QVariant(20.0));
    // The trigger pass scores triggering questions of walked sections only.
    QCOMPARE(q(11, 116, "FINAL_SCORE"), QVariant(110.0));
    QCOMPARE(q(13, 131, "FINAL_SCORE"), QVariant());
    QCOMPARE(q(12, 122, "FINAL_SCORE"), QVariant()); // nor of child sections
    // Groups: top-level sections not marked N/A only.
    QCOMPARE(q(11, 111, "GROUP_FINAL_SCORE"), QVariant(20.0));
    QCOMPARE(q(11, 112, "GROUP_SCORE"), QVariant(20.0));
    QCOMPARE(q(11, 112, "GROUP_MAX_SCORE"), QVariant(50.0));
    QCOMPARE(q(11, 111, "GROUP_DEDUCTION"), QVariant(30.0));
    QCOMPARE(q(11, 113, "GROUP_FINAL_SCORE"), QVariant(30.0));
    QCOMPARE(q(11, 113, "GROUP_SCORE"), QVariant());
    QCOMPARE(q(11, 113, "GROUP_MAX_SCORE"), QVariant());
    QCOMPARE(q(12, 121, "GROUP_FINAL_SCORE"), QVariant());
    QCOMPARE(q(13, 131, "GROUP_FINAL_SCORE"), QVariant());
    // Sections: the child is scored, the N/A top-level section is not.
    QCOMPARE(s(11, "SEC_FINAL_SCORE"), QVariant(160.0));
    QCOMPARE(s(11, "SCORE"), QVariant(160.0));
    QCOMPARE(s(11, "MAX_SECTION_SCORE"), QVariant(150.0)); // 111, 115 and 116 reach 500 each
    QCOMPARE(s(11, "SEC_DEDUCTION"), QVariant(1.0));
    QCOMPARE(s(12, "SEC_FINAL_SCORE"), QVariant(20.0));
    QCOMPARE(s(13, "SEC_FINAL_SCORE"), QVariant());
    // The category's results reach every section carrying its name.
    for (int ats : {11, 12, 13}) {
        QCOMPARE(s(ats, "CATG_FINAL_SCORE"), QVariant(90.0));
        QCOMPARE(s(ats, "CATG_SCORE"), QVariant(180.0));
        // Formula 30 has only a final and an actual text, so there is no maximum to store.
        QCOMPARE(s(ats, "CATG_MAX_SCORE"), QVariant());
    }
    // The audit: actual score to cents, a supplementary final score rounded to a whole number.
    QCOMPARE(a("SCORE"), QVariant(72.46));
    QCOMPARE(a("MAX_AUDIT_SCORE"), QVariant(180.0));
    QCOMPARE(a("AUDIT_DEDUCTION"), QVariant(0.0));
    QCOMPARE(a("FINAL_SCORE"), QVariant(91.0));
}
} // namespace

void tst_ScoringMaster::scoresAKnownAudit()
{
    ScoringDatabase db({{u"AUDIT_SCORE_FORMULA"_s, 40}});
    buildKnownAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    verifyKnownScores(db);
    QVERIFY(log.contains(LogLevel::Info, u"Beginning scoring for audit: A-1"_s));
    QVERIFY(log.contains(LogLevel::Info, u"Now using AdditionalAuditScorePasser"_s));
    // Each pass reports whether the shared write connection is busy before and after it runs.
    QVERIFY(log.contains(LogLevel::Info, u"Post pass, Is in Transaction? : "_s));
    QVERIFY(log.contains(LogLevel::Info, u"Is in Transaction? : false"_s));
    // number() serves only as a null test here. The column holds a date, and it has to be set once
    // the run is over.
    QCOMPARE(number(db.value(u"SELECT MODIFY_DATE FROM nv_audit_perform"_s)).isNull(), false);
}

void tst_ScoringMaster::scoresAgainWithTheSameResult()
{
    // Without the supplementary row the audit pass's own final score stands: 72.456 is 72.
    ScoringDatabase db({{u"AUDIT_SCORE_FORMULA"_s, 40}});
    buildKnownAudit(db);
    db.builder().execute(u"DELETE FROM nv_at_supp_score_grade"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QCOMPARE(number(db.auditColumn(u"FINAL_SCORE"_s)), QVariant(72.0));
    // The second run reads the first run's results and resets before it writes.
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QCOMPARE(number(db.auditColumn(u"FINAL_SCORE"_s)), QVariant(72.0));
    // Leftovers of the first run would show here as a changed sum, or as a value where question
    // 114 must have none.
    QCOMPARE(number(db.sectionColumn(11, u"SEC_FINAL_SCORE"_s)), QVariant(160.0));
    QCOMPARE(number(db.questionColumn(11, 114, u"FINAL_SCORE"_s)), QVariant());
}

void tst_ScoringMaster::countsRepeats_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QVariantList>(
        "records"); // earlier audit, days before the start, label, repeat count, critical
    QTest::addColumn<QVariantMap>("current"); // the question's flags
    QTest::addColumn<QVariant>("repeatCount");

    // CA_FLG Y makes the question non-conforming and CRITICAL_FLG Y makes it critical. With both
    // set, the outcome of a row depends on its settings and records alone.
    const QVariantMap nc{{u"CA_FLG"_s, u"Y"_s}, {u"CRITICAL_FLG"_s, u"Y"_s}};
    const auto record = [](const char *audit, int daysBefore, const char *label, const QVariant &count,
                            const QVariant &critical = u"Y"_s) {
        return QVariant(QVariantList{
            QString::fromLatin1(audit), daysBefore, QString::fromLatin1(label), count, critical});
    };
    const QVariantMap window1{{u"REPEAT_WINDOW_SIZE"_s, 1}};
    const QVariantMap window3{{u"REPEAT_WINDOW_SIZE"_s, 3}};
    QTest::newRow("window 1: highest earlier count plus one")
        << window1 << QVariantList{record("E1", 10, "1.1", 2)} << nc << QVariant(3.0);
    QTest::newRow("window 1: empty count reads 0")
        << window1 << QVariantList{record("E1", 10, "1.1", QVariant())} << nc << QVariant(1.0);
    QTest::newRow("window 1: no record")
        << window1 << QVariantList{record("E1", 10, "9.9", 2)} << nc << QVariant();
    // E1, 10 days back, is the later audit and fills the window alone. E2 has the matching label
    // with a count of 4 but lies outside, so the result is null and not 5.
    QTest::newRow("window 1: only the latest earlier audit")
        << window1 << QVariantList{record("E1", 10, "9.9", 1), record("E2", 20, "1.1", 4)} << nc
        << QVariant();
    QTest::newRow("window 3: records in two audits")
        << window3
        << QVariantList{record("E1", 10, "1.1", 1), record("E2", 20, "1.1", 1), record("E3", 30, "2.2", 1)}
        << nc << QVariant(2.0);
    // There is an earlier audit, but without a record for label 1.1. This window then gives 0,
    // where a window of 1 gives null.
    QTest::newRow("window 3: none") << window3 << QVariantList{record("E1", 10, "2.2", 1)} << nc
                                    << QVariant(0.0);
    QTest::newRow("conforming question gets none") << window1 << QVariantList{record("E1", 10, "1.1", 2)}
                                                   << QVariantMap{{u"CA_FLG"_s, u"N"_s}} << QVariant();
    // E1 starts at the same moment as the audit, and E2, with -5, five days after it. No audit is
    // left to look at, which gives null and not 0.
    QTest::newRow("audits on or after the start do not count")
        << window3 << QVariantList{record("E1", 0, "1.1", 1), record("E2", -5, "1.1", 1)} << nc << QVariant();
    QTest::newRow("the audit itself does not count")
        << window3 << QVariantList{record("A-1", 10, "1.1", 1)} << nc << QVariant();
    QTest::newRow("CNC: a non-critical question gets none")
        << QVariantMap{{u"REPEAT_WINDOW_SIZE"_s, 1}, {u"REPEAT_CRITERIA"_s, u"cnc"_s}}
        << QVariantList{record("E1", 10, "1.1", 2)}
        << QVariantMap{{u"CA_FLG"_s, u"Y"_s}, {u"CRITICAL_FLG"_s, u"N"_s}} << QVariant();
    // Two audits are in the window and the result is 1: the record flagged N drops out, while the
    // one whose critical flag is null still counts.
    QTest::newRow("CNC: non-critical records are left out")
        << QVariantMap{{u"REPEAT_WINDOW_SIZE"_s, 3}, {u"REPEAT_CRITERIA"_s, u"CNC"_s}}
        << QVariantList{record("E1", 10, "1.1", 1, u"N"_s), record("E2", 20, "1.1", 1, QVariant())} << nc
        << QVariant(1.0);
    QTest::newRow("no window") << QVariantMap{} << QVariantList{record("E1", 10, "1.1", 2)} << nc
                               << QVariant();
}

void tst_ScoringMaster::countsRepeats()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QVariantList, records);
    QFETCH(QVariantMap, current);
    QFETCH(QVariant, repeatCount);

    ScoringDatabase db(settings);
    // Offsets in the data rows count back from this moment: 10 lands ten days earlier, and -5 is
    // negated to five days later.
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    db.section(11, 1);
    // Earlier records are matched by this label, so records for 9.9 or 2.2 do not belong to the
    // question.
    db.question(11, 111, 1, {{u"QUES_DSP_ID"_s, u"1.1"_s}}, current);
    for (const QVariant &item : records) {
        const QVariantList r = item.toList();
        const QString audit = r.at(0).toString();
        // A record of the audit under test gets a fixed distance of 10 days, and the offset in its
        // data row is not read.
        if (audit != ScoringDatabase::AUDIT)
            db.scoring().addEarlierAudit(audit, QString(ScoringDatabase::FACILITY),
                QString(ScoringDatabase::AUDIT_TYPE), start.addDays(-r.at(1).toInt()));
        else
            db.scoring().addEarlierAudit(audit, QString(ScoringDatabase::FACILITY),
                QString(ScoringDatabase::AUDIT_TYPE), start.addDays(-10));
        db.scoring().addNcRecord(audit, r.at(2).toString(), r.at(3), r.at(4));
    }
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QCOMPARE(number(db.questionColumn(11, 111, u"REPEAT_COUNT"_s)), repeatCount);
}

void tst_ScoringMaster::givesControlQuestionsTheHighestRepeat_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QVariant>("controlCount");
    // Case does not matter for the rule. Without one, the control question stays null although
    // questions it controls have counts.
    QTest::newRow("JELMAUD2") << u"JELMAUD2"_s << QVariant(3.0);
    QTest::newRow("FELBAUD2 in lower case") << u"felbaud2"_s << QVariant(3.0);
    QTest::newRow("no further rule") << QString() << QVariant();
}

void tst_ScoringMaster::givesControlQuestionsTheHighestRepeat()
{
    QFETCH(QString, rule);
    QFETCH(QVariant, controlCount);
    ScoringDatabase db({{u"REPEAT_WINDOW_SIZE"_s, 1}, {u"ADNL_REPEAT_RULE"_s, rule}});
    const QVariantMap nc{{u"CA_FLG"_s, u"Y"_s}};
    db.section(11, 1);
    // The control question has no answer row and gets no count of its own, so a number in its
    // REPEAT_COUNT can only come from the questions linked to it by CONTROL_ATSQ_SEQ.
    db.question(11, 111, 1, {{u"QUES_DSP_ID"_s, u"C"_s}, {u"CONTROL_QUES_FLG"_s, u"Y"_s}});
    // Window counts of the controlled questions: none, 1 and 3.
    for (int i = 0; i < 3; ++i)
        db.question(
            11, 112 + i, 2 + i, {{u"QUES_DSP_ID"_s, u"C.%1"_s.arg(i)}, {u"CONTROL_ATSQ_SEQ"_s, 111}}, nc);
    db.question(11, 120, 9, {{u"QUES_DSP_ID"_s, u"X"_s}, {u"CONTROL_QUES_FLG"_s, u"Y"_s}}); // controls none
    db.scoring().addEarlierAudit(u"E1"_s, QString(ScoringDatabase::FACILITY),
        QString(ScoringDatabase::AUDIT_TYPE), QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));
    // The stored 0 of C.1 becomes 1 and the 2 of C.2 becomes 3, while C.0 has no record and stays
    // null. The control question takes the highest, 3, so a null among the counts must not get in
    // the way.
    db.scoring().addNcRecord(u"E1"_s, u"C.1"_s, 0).addNcRecord(u"E1"_s, u"C.2"_s, 2);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QCOMPARE(number(db.questionColumn(11, 112, u"REPEAT_COUNT"_s)), QVariant());
    QCOMPARE(number(db.questionColumn(11, 113, u"REPEAT_COUNT"_s)), QVariant(1.0));
    QCOMPARE(number(db.questionColumn(11, 114, u"REPEAT_COUNT"_s)), QVariant(3.0));
    QCOMPARE(number(db.questionColumn(11, 111, u"REPEAT_COUNT"_s)), controlCount);
    QCOMPARE(number(db.questionColumn(11, 120, u"REPEAT_COUNT"_s)), QVariant());
}

void tst_ScoringMaster::writesZeroForASupplementaryScoreWithoutValues()
{
    ScoringDatabase db({{u"AUDIT_SCORE_FORMULA"_s, 40}});
    // The inline tag gives NULL, so formula 50 as a whole has no result. A supplementary formula
    // without a result writes 0 over the 55 of formula 40; it neither keeps the 55 nor counts the
    // NULL as 0 to reach 90.
    db.scoring().addFormula(40, u"55"_s).addFormula(50, u"[SELECT NULL] + 90"_s);
    db.scoring().addSupplementary(ScoringDatabase::TEMPLATE, 50, QVariant());
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QCOMPARE(number(db.auditColumn(u"FINAL_SCORE"_s)), QVariant(0.0));
    QCOMPARE(number(db.auditColumn(u"SCORE"_s)), QVariant()); // the audit formula row has no actual formula
}

void tst_ScoringMaster::roundsTheAuditFinalScoreToAWholeNumber_data()
{
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("supplementary"); // empty: no supplementary row
    QTest::addColumn<QString>("stored");
    QTest::newRow("half up") << u"84.5"_s << QString() << u"85"_s;
    // Halves go up the number line, so -2.5 becomes -2. Rounding away from zero would give -3.
    QTest::newRow("negative half toward positive infinity") << u"-2.5"_s << QString() << u"-2"_s;
    // The first step makes 84.50 of 84.499, the second makes 85 of that. Rounding straight to a
    // whole number would give 84, so the two steps cannot be merged.
    QTest::newRow("cents first, then the whole number") << u"84.499"_s << QString() << u"85"_s;
    QTest::newRow("below the half") << u"72.456"_s << QString() << u"72"_s;
    QTest::newRow("division by zero") << u"0 / 0"_s << QString() << u"0"_s;
    QTest::newRow("tags finding nothing") << u"[SELECT NULL]"_s << QString() << u"0"_s;
    // The audit formula stores NaN for such a text, whereas a supplementary formula giving the
    // same text stores 0, as a later row shows.
    QTest::newRow("a text that is no number") << u"\"Pass\""_s << QString() << u"NaN"_s;
    QTest::newRow("a text reading as a number") << u"\"90.5\""_s << QString() << u"91"_s;
    QTest::newRow("supplementary overrides") << u"10"_s << u"90.5"_s << u"91"_s;
    QTest::newRow("supplementary text is 0") << u"10"_s << u"\"Pass\""_s << u"0"_s;
    QTest::newRow("supplementary division by zero") << u"10"_s << u"5 / 0"_s << u"0"_s;
    QTest::newRow("supplementary negative half") << u"10"_s << u"-2.5"_s << u"-2"_s;
}

void tst_ScoringMaster::roundsTheAuditFinalScoreToAWholeNumber()
{
    QFETCH(QString, final);
    QFETCH(QString, supplementary);
    QFETCH(QString, stored);
    ScoringDatabase db({{u"AUDIT_SCORE_FORMULA"_s, 40}});
    db.scoring().addFormula(40, final);
    // Formula 50 may be registered only if the row asks for it, since its result replaces the
    // audit's own, even when it is 0.
    if (!supplementary.isEmpty())
        db.scoring()
            .addFormula(50, supplementary)
            .addSupplementary(ScoringDatabase::TEMPLATE, 50, QVariant());
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log; // arithmetic that gives no number is logged
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    // Compared as text, so that NaN, 0 and a null column, which reads as an empty string, stay
    // distinct.
    QCOMPARE(db.auditColumn(u"FINAL_SCORE"_s).toString(), stored);
}

void tst_ScoringMaster::reportsAFailingFormulaAfterEarlierPassesCommitted()
{
    ScoringDatabase db;
    db.scoring().addTag(u"GSUM"_s, u"GROUP"_s, u"SELECT 12.5"_s);
    // The plus sign has no right operand, so section scoring throws, after the group formula has
    // already given its result.
    db.scoring().addFormula(10, u"[GSUM]"_s).addFormula(20, u"1 +"_s);
    db.section(11, 1, {{u"SECTION_SCORE_FORMULA"_s, 20}});
    db.question(11, 111, 1, {{u"QUESTION_GROUP"_s, u"G1"_s}, {u"GROUP_SCORE_FORMULA"_s, 10}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    const QStringList events = ScoringDatabase::describe(db.score());
    QCOMPARE(events.mid(0, 3), (QStringList{u"progress 0/7"_s, u"progress 1/7"_s, u"progress 2/7"_s}));
    // Three progress events and the error: after a failure neither further progress nor complete
    // may follow.
    QCOMPARE(events.size(), 4);
    QVERIFY2(events.last().startsWith(u"error Unexpected token"_s), qPrintable(events.last()));
    QVERIFY(log.contains(
        LogLevel::Error, u"Error scoring audit using passer SectionPasser , message=Unexpected token"_s));
    // The group result is in the database although the run failed, so no single transaction spans
    // the run. A caller has to expect partly updated scores after an error.
    QCOMPARE(number(db.questionColumn(11, 111, u"GROUP_FINAL_SCORE"_s)), QVariant(12.5));
    QCOMPARE(number(db.sectionColumn(11, u"SEC_FINAL_SCORE"_s)), QVariant());
}

void tst_ScoringMaster::reportsAStatementFailingInTheQueue()
{
    // A tag that compiles as one read but fails when the column update runs it.
    ScoringDatabase db;
    // The text is parsed as JSON only when the statement runs, so preparing it succeeds and the
    // failure appears during the write.
    db.scoring().addTag(
        u"BROKEN"_s, u"QUESTION"_s, u"SELECT json_extract('not json', '$') WHERE :parameter IS NOT NULL"_s);
    db.scoring().addFormula(1, u"[BROKEN]"_s);
    db.section(11, 1);
    db.question(11, 111, 1, formula(1));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    const QStringList events = ScoringDatabase::describe(db.score());
    QCOMPARE(events.first(), u"progress 0/7"_s);
    QCOMPARE(events.size(), 2);
    QVERIFY2(events.last().startsWith(u"error "_s), qPrintable(events.last()));
    // This message names no passer, unlike the one logged for a formula that fails while it is
    // evaluated.
    QVERIFY(log.contains(LogLevel::Error, u"Error Scoring/Grading audit, message="_s));
    // The failed transaction is rolled back, the ones before it stay.
    QCOMPARE(number(db.questionColumn(11, 111, u"SCORE"_s)), QVariant(0.0));
}

void tst_ScoringMaster::completesAnAuditWithNothingToScore()
{
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // Every pass of an audit without sections still resets or sets its columns,
    // so the run ends through the queue; nobody listening gets nothing but errors.
    ScoringMaster silent(db.db(), db.clock());
    silent.scoreAudit(QString(ScoringDatabase::AUDIT));
    // The work goes on after scoreAudit returns, so QTRY_VERIFY keeps processing events until the
    // seventh pass is counted.
    QTRY_VERIFY(!silent.auditNo().isEmpty() && silent.counter() == 7);
    // Writes still queued by the silent run have to be finished before a second run starts on the
    // same database.
    db.db().waitForWrites();
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
}

void tst_ScoringMaster::checksATagBeforeSplicingIt_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a write") << u"DELETE FROM nv_score_formula"_s << u"refused (not authorized)"_s;
    QTest::newRow("a second statement")
        << u"SELECT 1; DELETE FROM nv_score_formula"_s << u"more than one statement"_s;
    // Placed between the parentheses of a column update, this text would end the value at 5 and go
    // on to assign 99 to SCORE. It does not compile as a statement of its own, so checking the tag
    // alone is enough to refuse it.
    QTest::newRow("text closing the update's parenthesis") << u"SELECT 5) , SCORE = (99"_s << u"refused"_s;
    // SQLite accepts a block comment that is never closed, so this tag compiles by itself. The
    // trouble shows only when it is tried inside the whole update, which is why the message
    // differs.
    QTest::newRow("a comment left open swallows the rest")
        << u"SELECT 5 /* and the rest"_s << u"does not fit the column update"_s;
}

void tst_ScoringMaster::checksATagBeforeSplicingIt()
{
    QFETCH(QString, tag);
    QFETCH(QString, logged);
    ScoringDatabase db;
    db.scoring().addTag(u"T"_s, u"QUESTION"_s, tag).addFormula(1, u"[T]"_s);
    db.section(11, 1);
    db.builder().addAnswerDetail(111, 1, {{u"ANS_SCORE"_s, 4}});
    db.question(11, 111, 1, formula(1), answered(1));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::LogCapture log;
    // A refused tag does not stop the run: it logs a warning and leaves FINAL_SCORE null. SCORE 4
    // shows that raw scoring went ahead and that 99 was not assigned, and the one remaining
    // formula row shows that no DELETE ran.
    QCOMPARE(ScoringDatabase::describe(db.score()), scoringRun);
    QVERIFY2(log.contains(LogLevel::Warn, logged), qPrintable(log.lines().join(u'\n')));
    QCOMPARE(number(db.questionColumn(11, 111, u"FINAL_SCORE"_s)), QVariant());
    QCOMPARE(number(db.questionColumn(11, 111, u"SCORE"_s)), QVariant(4.0));
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nv_score_formula"_s).toInt(), 1);
}

} // namespace qtx

// Queued work needs an event loop but no window system. The moc include comes after the class
// because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(qtx::tst_ScoringMaster)
#include "tst_ScoringMaster.moc"
