/*
 * Grades audits in a small database and checks the results written to section, question and audit
 * rows. addGradeTags sets up what the tests share: a tag is a query that fetches a stored score,
 * and a grade rule is a list of conditions, each with its grade, tried in order. A test stores
 * scores and rule numbers, opens the database, grades, compares the events of the run and reads
 * the result columns back. The scores are put in by hand, so no scoring run is needed first.
 */
#include "database/Database.h"
#include "platform/events/EventTarget.h"
#include "scoring/GradingMaster.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {
// Progress counts the steps already done, so five steps run from 0/5 to 4/5 and the end shows as
// complete, not as 5/5. An audit without sections gives the same list, since steps with nothing to
// grade are still reported.
const QStringList gradingRun{u"progress 0/5"_s, u"progress 1/5"_s, u"progress 2/5"_s, u"progress 3/5"_s,
    u"progress 4/5"_s, u"complete"_s};
const QVariantMap na{{u"NA_FLG"_s, u"Y"_s}};

void addGradeTags(ScoringDatabase &db)
{
    auto &s = db.scoring();
    s.addTag(
        u"SEC"_s, u"SECTION"_s, u"SELECT SEC_FINAL_SCORE FROM nv_audit_sections WHERE SEQ = :parameter"_s);
    // :parameter1 narrows the name to one section for a group and to one audit for a category, as
    // the same name can occur elsewhere. MAX turns the rows that share a name into one value and
    // passes over NULL: a group with 70 and NULL gives 70.
    s.addTag(u"GRP"_s, u"GROUP"_s,
        u"SELECT MAX(GROUP_FINAL_SCORE) FROM nv_audit_sec_questions WHERE GROUP_NAME = :parameter "
        "AND AUS_SEQ = :parameter1"_s);
    s.addTag(u"CAT"_s, u"CATEGORY"_s,
        u"SELECT MAX(CATG_FINAL_SCORE) FROM nv_audit_sections WHERE CATG_NAME = :parameter "
        "AND AUDIT_NO = :parameter1"_s);
    s.addTag(u"AUD"_s, u"AUDIT"_s, u"SELECT FINAL_SCORE FROM nv_audit_perform WHERE AUDIT_NO = :parameter"_s);
    // 5: A before B; 6: B before A; 7: nothing matches; 8: the audit's.
    s.addGradeRule(5, u"[SEC] >= 90"_s, u"A"_s).addGradeRule(5, u"[SEC] >= 80"_s, u"B"_s);
    // At a score of 95 both conditions hold, so rule 5 gives A and this one gives B. The order of
    // the addGradeRule calls decides.
    s.addGradeRule(6, u"[SEC] >= 80"_s, u"B"_s).addGradeRule(6, u"[SEC] >= 90"_s, u"A"_s);
    // No score in these tests goes above 100, so this condition, like that of rule 10, cannot
    // hold.
    s.addGradeRule(7, u"[SEC] > 1000"_s, u"X"_s);
    // 1 = 1 holds for any score and so has to come last: 85 gives PASS, while 10 falls through to
    // FAIL.
    s.addGradeRule(8, u"[AUD] >= 80"_s, u"PASS"_s).addGradeRule(8, u"1 = 1"_s, u"FAIL"_s);
    s.addGradeRule(9, u"[GRP] >= 50"_s, u"GOOD"_s);
    s.addGradeRule(10, u"[GRP] > 1000"_s, u"X"_s);
    s.addGradeRule(11, u"[CAT] >= 50"_s, u"CAT-OK"_s);
}
} // namespace

class tst_GradingMaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void gradesByTheFirstMatchingRow();
    void keepsOrClearsUnmatchedGrades();
    void gradesTheAuditWithoutTemplateRuleBySupplementary();
    void supplementaryGrade_data();
    void supplementaryGrade();
    void completesAtOnceWhenNothingIsQueued();
};

void tst_GradingMaster::gradesByTheFirstMatchingRow()
{
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}}, {{u"FINAL_SCORE"_s, 85}});
    addGradeTags(db);
    const QVariantMap scored{{u"SEC_FINAL_SCORE"_s, 95}};
    // Only section 11 carries the category rule and score, yet all sections of C1 share the
    // outcome: MAX is 60, 60 >= 50 holds, and CAT-OK is written to 11, 12 and the child 13.
    db.section(11, 1,
        {{u"SECTION_GRADE_RULE"_s, 5}, {u"SECTION_CATEGORY"_s, u"C1"_s}, {u"CATG_GRADE_RULE"_s, 11}},
        test::FixtureBuilder::merged(scored, {{u"CATG_FINAL_SCORE"_s, 60}}));
    db.section(12, 2, {{u"SECTION_GRADE_RULE"_s, 6}, {u"SECTION_CATEGORY"_s, u"C1"_s}}, scored);
    db.section(13, 3, {{u"SECTION_GRADE_RULE"_s, 5}, {u"SECTION_CATEGORY"_s, u"C1"_s}}, scored, 11);
    db.question(11, 111, 1, {{u"QUESTION_GROUP"_s, u"G1"_s}, {u"GROUP_GRADE_RULE"_s, 9}},
        {{u"GROUP_FINAL_SCORE"_s, 70}});
    // Has neither a rule nor a score of its own. It gets its grade through 111, the question of G1
    // that names the rule.
    db.question(11, 112, 2, {{u"QUESTION_GROUP"_s, u"G1"_s}});
    // 70 would pass rule 9 just as it does in G1, so the empty result checked below comes from 13
    // being a child section.
    db.question(13, 131, 1, {{u"QUESTION_GROUP"_s, u"G3"_s}, {u"GROUP_GRADE_RULE"_s, 9}},
        {{u"GROUP_FINAL_SCORE"_s, 70}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.grade()), gradingRun);

    QCOMPARE(db.sectionColumn(11, u"SEC_RESULT"_s), QVariant(u"A"_s));
    QCOMPARE(db.sectionColumn(12, u"SEC_RESULT"_s), QVariant(u"B"_s));
    QCOMPARE(db.sectionColumn(13, u"SEC_RESULT"_s), QVariant(u"A"_s)); // a child section is graded
    QCOMPARE(db.questionColumn(11, 111, u"GROUP_RESULT"_s), QVariant(u"GOOD"_s));
    QCOMPARE(db.questionColumn(11, 112, u"GROUP_RESULT"_s), QVariant(u"GOOD"_s));
    QCOMPARE(db.questionColumn(13, 131, u"GROUP_RESULT"_s), QVariant()); // groups of child sections are not
    for (int ats : {11, 12, 13})
        QCOMPARE(db.sectionColumn(ats, u"CATG_RESULT"_s), QVariant(u"CAT-OK"_s));
    QCOMPARE(db.auditColumn(u"AUDIT_RESULT"_s), QVariant(u"PASS"_s));
}

void tst_GradingMaster::keepsOrClearsUnmatchedGrades()
{
    // The OLD grades make a cleared column differ from one left alone: the section ends as NULL,
    // the group still says OLD, and the audit gets a new grade.
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}}, {{u"FINAL_SCORE"_s, 10}, {u"AUDIT_RESULT"_s, u"OLD"_s}});
    addGradeTags(db);
    db.section(
        11, 1, {{u"SECTION_GRADE_RULE"_s, 7}}, {{u"SEC_FINAL_SCORE"_s, 95}, {u"SEC_RESULT"_s, u"OLD"_s}});
    // 95 would earn an A under rule 5, and 70 would earn GOOD for the group in this section. The
    // empty results below therefore come from N/A, not from a condition that fails.
    db.section(12, 2, {{u"SECTION_GRADE_RULE"_s, 5}},
        test::FixtureBuilder::merged(na, {{u"SEC_FINAL_SCORE"_s, 95}}));
    db.question(11, 111, 1, {{u"QUESTION_GROUP"_s, u"G1"_s}, {u"GROUP_GRADE_RULE"_s, 10}},
        {{u"GROUP_FINAL_SCORE"_s, 70}, {u"GROUP_RESULT"_s, u"OLD"_s}});
    db.question(12, 121, 1, {{u"QUESTION_GROUP"_s, u"G2"_s}, {u"GROUP_GRADE_RULE"_s, 9}},
        {{u"GROUP_FINAL_SCORE"_s, 70}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.grade()), gradingRun);
    QCOMPARE(db.sectionColumn(11, u"SEC_RESULT"_s),
        QVariant()); // a section's rule set that matches nothing clears
    QCOMPARE(db.questionColumn(11, 111, u"GROUP_RESULT"_s), QVariant(u"OLD"_s)); // a group keeps its grade
    QCOMPARE(db.sectionColumn(12, u"SEC_RESULT"_s), QVariant()); // N/A: not graded at all
    QCOMPARE(db.questionColumn(12, 121, u"GROUP_RESULT"_s), QVariant());
    QCOMPARE(db.auditColumn(u"AUDIT_RESULT"_s), QVariant(u"FAIL"_s));
}

void tst_GradingMaster::gradesTheAuditWithoutTemplateRuleBySupplementary()
{
    {
        // With neither a template rule nor a supplementary formula the run still goes through its
        // five steps, but the stored grade stays.
        ScoringDatabase db({}, {{u"AUDIT_RESULT"_s, u"KEEP"_s}});
        addGradeTags(db);
        QVERIFY2(db.open(), qPrintable(db.errorText()));
        QCOMPARE(ScoringDatabase::describe(db.grade()), gradingRun);
        QCOMPARE(db.auditColumn(u"AUDIT_RESULT"_s), QVariant(u"KEEP"_s));
    }
    ScoringDatabase db({}, {{u"AUDIT_RESULT"_s, u"KEEP"_s}, {u"FINAL_SCORE"_s, 91}});
    addGradeTags(db);
    // 91 >= 90 picks GOLD, which replaces the stored KEEP.
    db.scoring().addFormula(60, u"if [AUD] >= 90 then \"GOLD\" else \"SILVER\" end if"_s);
    db.scoring().addSupplementary(ScoringDatabase::TEMPLATE, QVariant(), 60);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.grade()), gradingRun);
    QCOMPARE(db.auditColumn(u"AUDIT_RESULT"_s), QVariant(u"GOLD"_s));
}

void tst_GradingMaster::supplementaryGrade_data()
{
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<QString>("grade");
    QTest::newRow("literal with blanks around it") << QStringList{u"\" PASS \""_s} << u"PASS"_s;
    // A plain number gives the empty grade, whereas the tag in the next row, whose query yields
    // NULL, gives the text 0.
    QTest::newRow("a number is no grade") << QStringList{u"1"_s} << QString();
    QTest::newRow("tags finding nothing") << QStringList{u"[SELECT NULL]"_s} << u"0"_s;
    QTest::newRow("failed arithmetic is no grade") << QStringList{u"0 / 0 * 1"_s} << QString();
    // 1 = 1 picks the branch that fails. The next block has the same arithmetic in the branch not
    // taken, where it does not spoil the grade.
    QTest::newRow("a block choosing failed arithmetic is no grade")
        << QStringList{u"if 1 = 1 then 0 / 0 * 1 else \"PASS\" end if"_s} << QString();
    QTest::newRow("a block choosing a literal")
        << QStringList{u"if 0 = 1 then 0 / 0 * 1 else \" PASS \" end if"_s} << u"PASS"_s;
    // The two entries become formulas 60 and 61. Both apply to the audit, and the later one is
    // what remains.
    QTest::newRow("the last row written stands")
        << QStringList{u"\"FIRST\""_s, u"\"SECOND\""_s} << u"SECOND"_s;
    // The null string stands for a formula that is not stored, while its number 60 is still linked
    // to the template.
    QTest::newRow("no formula row is no grade") << QStringList{QString()} << QString();
}

void tst_GradingMaster::supplementaryGrade()
{
    QFETCH(QStringList, formulas);
    QFETCH(QString, grade);
    // Rule 8 alone would grade a score of 10 as FAIL. No data row expects FAIL, so the
    // supplementary formula decides even when it yields the empty text.
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}}, {{u"FINAL_SCORE"_s, 10}});
    addGradeTags(db);
    for (int i = 0; i < formulas.size(); ++i) {
        if (!formulas.at(i).isNull())
            db.scoring().addFormula(60 + i, formulas.at(i));
        db.scoring().addSupplementary(ScoringDatabase::TEMPLATE, QVariant(), 60 + i);
    }
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QCOMPARE(ScoringDatabase::describe(db.grade()), gradingRun);
    // No grade is the empty text, not NULL.
    const QVariant written = db.auditColumn(u"AUDIT_RESULT"_s);
    // toString() returns an empty text for NULL as well, so the type is checked first to tell the
    // two apart.
    QCOMPARE(written.typeId(), QMetaType::QString);
    QCOMPARE(written.toString(), grade);
}

void tst_GradingMaster::completesAtOnceWhenNothingIsQueued()
{
    ScoringDatabase db;
    // Neither the template, the section nor a question names a grade rule, so there is no grade to
    // write.
    db.section(11, 1);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    GradingMaster master(db.db(), db.clock());
    QStringList events;
    // The listeners have to be in place before gradeAudit, because the events are sent during that
    // call. Each type needs its own listener; together they should see five progress events and
    // one completion.
    for (QLatin1StringView type : ScoringEvent::TYPES)
        EventTarget::listen<ScoringEvent>(
            &master, type, this, [&](const ScoringEvent &event) { events << event.type(); });
    master.gradeAudit(QString(ScoringDatabase::AUDIT));
    QCOMPARE(events.size(), 6); // already over when gradeAudit returns
    QCOMPARE(events.last(), QString(ScoringEvent::SCORING_COMPLETE));
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_GradingMaster)
#include "tst_GradingMaster.moc"
