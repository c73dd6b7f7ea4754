/*
 * Inserts the rows that scoring reads, such as formulas, tags, grade rules and earlier audits, and
 * opens the finished file as the live Database. The small adders each write one row through the
 * shared builder and return the fixture for chaining. The generated audit uses them to lay down a
 * complete template with its scoring rules and an answered audit of a chosen size. Opening comes
 * last, after the builder has finished the file.
 */
#include "support/ScoringFixture.h"

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace qtx::test {

ScoringFixture &ScoringFixture::addFormula(int seq, const QString &finalFormula, const QVariant &actual,
    const QVariant &max, const QVariant &deduction)
{
    m_builder.insert(u"nv_score_formula"_s,
        {{u"SEQ"_s, seq}, {u"FINALSCORE_FORMULA"_s, finalFormula}, {u"ACTUALSCORE_FORMULA"_s, actual},
            {u"MAXSCORE_FORMULA"_s, max}, {u"DEDUCTABLE_FORMULA"_s, deduction}});
    return *this;
}

ScoringFixture &ScoringFixture::addTag(
    const QString &name, const QString &component, const QString &definition)
{
    m_builder.insert(u"nv_score_tags"_s,
        {{u"TAG_NAME"_s, name}, {u"APPLICABLE_COMPONENT"_s, component}, {u"TAG_DEFINITION"_s, definition}});
    return *this;
}

// Several rows may share one ruleSeq; together they make up one rule, a condition and a grade per
// row.
ScoringFixture &ScoringFixture::addGradeRule(int ruleSeq, const QString &condition, const QString &grade)
{
    m_builder.insert(u"nv_auditgrade_dtls"_s,
        {{u"RULE_SEQ"_s, ruleSeq}, {u"GRADE_FORMULA"_s, condition}, {u"AUDIT_GRADE"_s, grade}});
    return *this;
}

ScoringFixture &ScoringFixture::addSupplementary(
    int templateSeq, const QVariant &scoreFormulaSeq, const QVariant &gradeRuleSeq)
{
    // The template number is stored as text in OBJECT_REF, and OBJECT_TYPE says what it refers to.
    m_builder.insert(u"nv_at_supp_score_grade"_s,
        {{u"OBJECT_REF"_s, QString::number(templateSeq)}, {u"OBJECT_TYPE"_s, u"AUDITTEMPLATE"_s},
            {u"SCORE_FORMULA_SEQ"_s, scoreFormulaSeq}, {u"GRADE_RULE_SEQ"_s, gradeRuleSeq}});
    return *this;
}

ScoringFixture &ScoringFixture::addValidation(int templateSeq, const QString &query, const QString &labelKey)
{
    m_builder.insert(u"nv_audit_validations"_s,
        {{u"NV_AT_SEQ"_s, templateSeq}, {u"BNF_VALIDATION"_s, query}, {u"ERROR_LABEL_REF"_s, labelKey}});
    return *this;
}

ScoringFixture &ScoringFixture::addEarlierAudit(
    const QString &auditNo, const QString &facility, const QString &auditType, const QDateTime &date)
{
    m_builder.insert(u"nv_vexmoor_pre_audits"_s,
        {{u"AUDIT_NO"_s, auditNo}, {u"FAC_CODE"_s, facility}, {u"AUDIT_TYPE"_s, auditType},
            {u"AUDIT_DATE"_s, date}});
    return *this;
}

ScoringFixture &ScoringFixture::addNcRecord(const QString &auditNo, const QString &questionLabel,
    const QVariant &repeatCount, const QVariant &critical)
{
    // AUSQ_SEQ is made from the audit and the label, so audit "A-0" with label "Q1" gets "A-0-Q1".
    // A second record with the same pair would get the same key.
    m_builder.insert(u"nv_vexmoor_nc_questions"_s,
        {{u"AUDIT_NO"_s, auditNo}, {u"AUSQ_SEQ"_s, auditNo + u'-' + questionLabel},
            {u"QUESTION_LABEL"_s, questionLabel}, {u"REPEAT_COUNT"_s, repeatCount},
            {u"CRITICAL_FLG"_s, critical}});
    return *this;
}

ScoringFixture &ScoringFixture::addGeneratedAudit(
    int templateSeq, const QString &visitNo, const QString &auditNo, int sections, int questions)
{
    // Numbers are derived from templateSeq to keep templates apart. Template 2 gets question 20,
    // options 21 and 22, formulas 201 to 204, grade rules 205 and 206, and sections from 2000.
    const int yesOption = templateSeq * 10 + 1;
    const int noOption = templateSeq * 10 + 2;
    const int question = templateSeq * 10;
    // Question scores come from one tag over the whole column; groups,
    // sections and the audit add up what the level below them stored.
    addTag(u"ANS"_s, u"QUESTION"_s,
        u"SELECT q.SCORE * 10 FROM nv_audit_sec_questions q WHERE q.SEQ = :parameter"_s);
    // Group names start again at G0 in every section, so a group is found by its name and its
    // section together.
    addTag(u"GRP_SCORE"_s, u"GROUP"_s,
        u"SELECT SUM(FINAL_SCORE) FROM nv_audit_sec_questions WHERE GROUP_NAME = :parameter "
        "AND AUS_SEQ = :parameter1"_s);
    addTag(u"GRP_MAX"_s, u"GROUP"_s,
        u"SELECT SUM(MAX_QUESTION_SCORE) / 10 FROM nv_audit_sec_questions WHERE GROUP_NAME = :parameter "
        "AND AUS_SEQ = :parameter1"_s);
    addTag(u"SEC_SCORE"_s, u"SECTION"_s,
        u"SELECT SUM(FINAL_SCORE) FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter"_s);
    addTag(u"SEC_MAX"_s, u"SECTION"_s,
        u"SELECT SUM(MAX_QUESTION_SCORE) / 10 FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter"_s);
    addTag(u"AUD_SCORE"_s, u"AUDIT"_s,
        u"SELECT SUM(SEC_FINAL_SCORE) FROM nv_audit_sections WHERE AUDIT_NO = :parameter"_s);
    addTag(u"AUD_MAX"_s, u"AUDIT"_s,
        u"SELECT SUM(MAX_SECTION_SCORE) FROM nv_audit_sections WHERE AUDIT_NO = :parameter"_s);
    // The 100.0 keeps the fraction where whole numbers would be divided as integers: 7 of 8 gives
    // 87.5 and not 87.
    addTag(u"SEC_PCT"_s, u"SECTION"_s,
        u"SELECT SEC_FINAL_SCORE * 100.0 / MAX_SECTION_SCORE FROM nv_audit_sections WHERE SEQ = :parameter"_s);
    // The audit's final formula below is already a percentage, so this tag reads FINAL_SCORE
    // without dividing by a maximum.
    addTag(
        u"AUD_PCT"_s, u"AUDIT"_s, u"SELECT FINAL_SCORE FROM nv_audit_perform WHERE AUDIT_NO = :parameter"_s);
    const int base = templateSeq * 100;
    addFormula(base + 1, u"[ANS]"_s);
    // The deduction is what the group lacks to its maximum: a score of 8 out of 10 deducts 2.
    addFormula(base + 2, u"[GRP_SCORE]"_s, u"[GRP_SCORE]"_s, u"[GRP_MAX]"_s, u"[GRP_MAX] - [GRP_SCORE]"_s);
    addFormula(base + 3, u"[SEC_SCORE] - {SUMNC()} * 0"_s, u"[SEC_SCORE]"_s, u"[SEC_MAX]"_s,
        u"{SUMNC(NULL,NULL,NULL,NULL)}"_s);
    addFormula(base + 4, u"[AUD_SCORE] * 100 / [AUD_MAX]"_s, u"[AUD_SCORE]"_s, u"[AUD_MAX]"_s, u"0"_s);
    const int rule = base + 5;
    // The conditions overlap: a section at 80 percent meets those of B and C but not that of A,
    // and 1 = 1 holds for any section.
    addGradeRule(rule, u"[SEC_PCT] >= 90"_s, u"A"_s);
    addGradeRule(rule, u"[SEC_PCT] >= 75"_s, u"B"_s);
    addGradeRule(rule, u"1 = 1"_s, u"C"_s);
    const int auditRule = base + 6;
    addGradeRule(auditRule, u"[AUD_PCT] >= 80"_s, u"PASS"_s);
    addGradeRule(auditRule, u"1 = 1"_s, u"FAIL"_s);

    // The template carries the audit's formula and grade rule, while each section and template
    // question below names its own.
    m_builder.addTemplate(
        templateSeq, u"GEN"_s, {{u"AUDIT_SCORE_FORMULA"_s, base + 4}, {u"RULE_SEQ"_s, auditRule}});
    m_builder.addQuestion(question, u"Generated question"_s, u"RADIO"_s);
    m_builder.addOption(yesOption, question, u"Yes"_s, 1);
    m_builder.addOption(noOption, question, u"No"_s, 2);
    m_builder.addVisit(visitNo);
    m_builder.addAudit(auditNo, visitNo, u"FAC-GEN"_s, u"GEN"_s);
    m_builder.addPerform(auditNo, visitNo, templateSeq);
    for (int s = 0; s < sections; ++s) {
        const int sectionSeq = templateSeq * 1000 + s;
        m_builder.addSection(sectionSeq, templateSeq, u"Section %1"_s.arg(s + 1), s + 1,
            {{u"SECTION_SCORE_FORMULA"_s, base + 3}, {u"SECTION_GRADE_RULE"_s, rule}});
        m_builder.addAuditSection(auditNo, sectionSeq);
        for (int q = 0; q < questions; ++q) {
            // Each section has room for 1000 question numbers and each template for 100 sections.
            // In template 2, the fourth question of the second section is 201003; larger counts
            // would run into the next section's or template's numbers.
            const int tq = templateSeq * 100000 + s * 1000 + q;
            // Every fifth question is answered No, so ten questions give eight Yes and two No, at
            // q = 4 and q = 9.
            const bool nonConforming = q % 5 == 4;
            m_builder.addTemplateQuestion(tq, sectionSeq, question, q + 1,
                {{u"QUES_DSP_ID"_s, u"%1.%2"_s.arg(s + 1).arg(q + 1)},
                    {u"QUESTION_SCORE_FORMULA"_s, base + 1}, {u"GROUP_SCORE_FORMULA"_s, base + 2},
                    {u"QUESTION_GROUP"_s, u"G%1"_s.arg(q / 10)}});
            m_builder.addAnswerDetail(
                tq, yesOption, {{u"ANS_SCORE"_s, 1}, {u"EXCL_QUES_FRM_CALC_FLG"_s, u"N"_s}});
            m_builder.addAnswerDetail(tq, noOption,
                {{u"ANS_SCORE"_s, 0}, {u"EXCL_QUES_FRM_CALC_FLG"_s, u"N"_s},
                    {u"CA_APPLICABLE_FLG"_s, u"Y"_s}});
            // The instance repeats its choice in several columns that must agree: the option's
            // key, its text and the corrective action flag. A No also carries a note; a Yes has a
            // null one.
            m_builder.addAuditQuestion(auditNo, sectionSeq, tq, 1,
                {{u"QA_SEQ"_s, nonConforming ? noOption : yesOption},
                    {u"ANSWER"_s, nonConforming ? u"No"_s : u"Yes"_s},
                    {u"CA_FLG"_s, nonConforming ? u"Y"_s : u"N"_s},
                    {u"NOTES"_s, nonConforming ? u"Seen on the day."_s : QString()}});
        }
    }
    return *this;
}

std::unique_ptr<Database> ScoringFixture::openDatabase(const QString &directory, QString *error)
{
    auto db = std::make_unique<Database>(directory);
    NorvanHolder::follow(*db);
    DatabaseResponder responder;
    // Both spies are attached before init(), so an answer that comes at once is not missed.
    EventSpy<DatabaseEvent> done(&responder, DatabaseEvent::RESULT_EVENT);
    EventSpy<DatabaseEvent> failed(&responder, DatabaseEvent::ERROR_EVENT);
    db->init(&responder);
    // Waits at most 200 times 50 ms, about ten seconds. Only the success spy is waited on, so a
    // failure is noticed when the current 50 ms are over.
    for (int i = 0; i < 200 && done.isEmpty() && failed.isEmpty(); ++i)
        done.wait(50);
    // This covers a reported failure and a timeout alike. The new Database is destroyed on return
    // and was never set as the holder's database.
    if (done.isEmpty()) {
        if (error)
            *error = u"the database did not open in %1"_s.arg(directory);
        return {};
    }
    // The holder gets a bare pointer while the caller gets the ownership, so the caller must clear
    // the holder before letting the Database go, as ScoringDatabase does in its destructor.
    NorvanHolder::setDatabase(db.get());
    return db;
}

} // namespace qtx::test
