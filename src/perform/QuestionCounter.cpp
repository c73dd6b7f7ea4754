/*
 * Walks an audit's section tree depth first and builds one result row per starting section, with
 * the questions reached below it and those answered. getQuestionMatrix zeroes the running counts
 * for each starting section, the count methods raise them as they call one another, and sectionRow
 * reads them, so a section's row must be built before the next section starts. A failed read
 * during the walk does not stop it: it yields no rows and raises a flag that marks the section's
 * row. The counts live in members, so calls on one object must not overlap.
 */
#include "perform/QuestionCounter.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseError.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString key(QLatin1StringView name)
{
    return QString(name);
}

// Null and missing values are never above the limit. Text that is no number converts to 0, so with
// the limit 0 used here "3" passes while "0" and "abc" do not.
bool isAbove(const QVariant &value, double limit)
{
    return !value.isNull() && value.isValid() && value.toDouble() > limit;
}

} // namespace

// NUM_TRIGGERS counts the links of the template question for the answer now chosen, so a NULL
// QA_SEQ gives 0. The NOT EXISTS part drops questions that a link targets: countTriggered reaches
// those through their parent, and listing them here too would count them twice.
const QString QuestionCounter::GET_QUESTIONS_FROM_SECTION = uR"(SELECT q.SEQ AS SEQ, q.ANSWER AS ANSWER,
        q.SCORE AS SCORE,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx WHERE tx.ATSQ_SEQ = q.ATSQ_SEQ AND tx.QA_SEQ = q.QA_SEQ)
            AS NUM_TRIGGERS
    FROM nv_audit_sec_questions q
    JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
    JOIN nv_questions nq ON nq.SEQ = q.QUES_SEQ
    WHERE q.AUS_SEQ = :parameter
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref lx WHERE lx.LINKED_ATSQ_SEQ = q.ATSQ_SEQ)
    ORDER BY tq.DSP_SEQ_NBR ASC)"_s;

QuestionCounter::QuestionCounter(Database &db, DirectQuestions direct)
    : m_db(db)
    , m_direct(direct)
{ }

// Turns a DatabaseError into an empty list, which looks the same as a read that found nothing;
// only m_readFailed tells the two apart. The flag is mutable because this method and totalsRow are
// const.
QList<QVariantMap> QuestionCounter::read(const QString &sql, const QString &name, const QString &value) const
{
    try {
        return m_db.executeQuery(sql, {name}, {value}, false).toMaps();
    } catch (const DatabaseError &) {
        m_readFailed = true;
        return {};
    }
}

std::optional<QList<QVariantMap>> QuestionCounter::getQuestionMatrix(
    const QString &auditNumber, const QString &sectionSeq, bool withTotals)
{
    // Cleared before the first read, so a call that returns nothing leaves both grand counts at 0.
    grandCompleted = 0;
    grandTotal = 0;
    // An empty section key selects the audit's top-level sections, any other key the children of
    // that section. If this read fails the list is empty too, and the caller gets nothing, just as
    // when no section exists.
    const QList<QVariantMap> sections = sectionSeq.isEmpty()
        ? read(AuditMasterSql::GET_SECTIONS_FROM_ROOT, u":param"_s, auditNumber)
        : read(AuditMasterSql::GET_SECTIONS_FROM_SECTION, AuditMasterSql::PARAMETER, sectionSeq);
    if (sections.isEmpty())
        return std::nullopt;
    QList<QVariantMap> rows;
    rows.reserve(sections.size() + 1);
    for (const QVariantMap &section : sections) {
        completed = 0;
        total = 0;
        // Cleared for each section, so a failure marks only the row of the section whose walk met
        // it.
        m_readFailed = false;
        QSet<QString> path;
        countSection(section.value(u"SEQ"_s).toString(), path);
        QVariantMap row = sectionRow(section);
        if (m_readFailed)
            row.insert(key(READ_FAILED), true);
        rows.append(row);
        // Sections with 3 of 5 and 2 of 4 answered add up to 5 of 9. A section with a failed read
        // still adds what was counted.
        grandCompleted += completed;
        grandTotal += total;
    }
    if (withTotals)
        rows.append(totalsRow(auditNumber));
    return rows;
}

std::optional<QList<QVariantMap>> QuestionCounter::getSectionMatrix(
    const QString &auditNumber, const QString &sectionSeq, bool withTotals)
{
    if (sectionSeq.isEmpty())
        return std::nullopt;
    // Its grand counts are its own: the top-level ones stay as they were.
    const int keptCompleted = grandCompleted;
    const int keptTotal = grandTotal;
    std::optional<QList<QVariantMap>> rows = getQuestionMatrix(auditNumber, sectionSeq, withTotals);
    grandCompleted = keptCompleted;
    grandTotal = keptTotal;
    return rows;
}

// Runs its query directly instead of through read, so a DatabaseError reaches the caller here.
QList<QVariantMap> QuestionCounter::getCategoryMatrix(const QString &auditNumber, bool)
{
    const QList<QVariantMap> categories = m_db.executeQuery(uR"(SELECT aus.CATG_NAME AS CATG_NAME,
            aus.CATG_FINAL_SCORE AS CATG_FINAL_SCORE, aus.CATG_RESULT AS CATG_RESULT
        FROM nv_audit_sections aus JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
        WHERE aus.AUDIT_NO = :param AND aus.CATG_NAME IS NOT NULL AND aus.CATG_NAME <> ''
            AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx WHERE sx.CHILD_ATS_SEQ = aus.ATS_SEQ)
        ORDER BY ats.DSP_SEQ_NBR, aus.SEQ)"_s,
                                                  {u":param"_s}, {auditNumber})
                                              .toMaps();
    QList<QVariantMap> rows;
    QSet<QString> seen;
    for (const QVariantMap &category : categories) {
        const QString name = category.value(u"CATG_NAME"_s).toString();
        // The first section in display order supplies a category's score and grade; later ones
        // with the same name are skipped, not merged. Rows A 80, B 70, A 60 give A 80 and B 70.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        rows.append({{key(ROOT_SECTION), name}, {key(SECTION_SCORE), category.value(u"CATG_FINAL_SCORE"_s)},
            {key(SECTION_GRADE), category.value(u"CATG_RESULT"_s)}});
    }
    return rows;
}

void QuestionCounter::countSection(const QString &sectionSeq, QSet<QString> &path)
{
    // A section tree that leads back to a section on the way is not followed again.
    if (path.contains(sectionSeq))
        return;
    // The path holds only what is being walked right now, and the key is taken out again at the
    // end. A section reached through two separate branches is therefore counted in both, while a
    // loop stops.
    path.insert(sectionSeq);
    const QList<QVariantMap> questions = m_direct == DirectQuestions::TemplateQuestions
        ? read(GET_QUESTIONS_FROM_SECTION, AuditMasterSql::PARAMETER, sectionSeq)
        : read(AuditMasterSql::QUERY_QUESTIONS_FROM_SECTION, AuditMasterSql::PARAMETER, sectionSeq);
    // The catalogue's list joins translations; a question with several
    // matching translations still counts once.
    QSet<QString> counted;
    for (const QVariantMap &question : questions) {
        const QString seq = question.value(u"SEQ"_s).toString();
        if (counted.contains(seq))
            continue;
        counted.insert(seq);
        countQuestion(question, path);
    }
    // Child sections add to the same running counts, so the starting section's row covers its
    // whole subtree.
    for (const QVariantMap &child :
        read(AuditMasterSql::GET_SECTIONS_FROM_SECTION, AuditMasterSql::PARAMETER, sectionSeq))
        countSection(child.value(u"SEQ"_s).toString(), path);
    path.remove(sectionSeq);
}

// Counts the question itself and, through countTriggered, whatever its answer triggers, to any
// depth. An answered question with two triggered ones, one of them answered, adds 3 to total and 2
// to completed. A row whose NUM_TRIGGERS is missing or 0 costs no further read.
void QuestionCounter::countQuestion(const QVariantMap &row, QSet<QString> &path)
{
    if (isAbove(row.value(u"NUM_TRIGGERS"_s), 0))
        countTriggered(row.value(u"SEQ"_s).toString(), path);
    if (!row.value(u"ANSWER"_s).toString().isEmpty())
        ++completed;
    ++total;
}

void QuestionCounter::countTriggered(const QString &questionSeq, QSet<QString> &path)
{
    // Links that lead back to a question on the way are not followed again.
    if (path.contains(questionSeq))
        return;
    path.insert(questionSeq);
    for (const QVariantMap &child :
        read(AuditMasterSql::GET_TRIGGER_QUESTIONS, AuditMasterSql::PARAMETER, questionSeq))
        countQuestion(child, path);
    path.remove(questionSeq);
}

QVariantMap QuestionCounter::sectionRow(const QVariantMap &section) const
{
    const QString name = section.value(u"SECTION_NAME"_s).toString();
    const QString displayId = section.value(u"SEC_DSP_ID"_s).toString();
    // The heading joins display id and name, as in "2: Kitchen"; without a display id it is the
    // name alone.
    QVariantMap row{
        {key(SECTION_SEQ), section.value(u"SEQ"_s)},
        {key(ROOT_SECTION), displayId.isEmpty() ? name : displayId + u": "_s + name},
        {key(QUESTIONS_COMPLETED), completed},
        {key(QUESTIONS_TOTAL), total},
        {key(SECTION_SCORE_APPLICABLE), section.value(u"SCORE_APPLICABLE_FLG"_s)},
    };
    if (section.value(u"SCORE_APPLICABLE_FLG"_s).toString() == u"Y"_s) {
        // A maximum score that is missing or 0 blanks both the possible and the reached score with
        // null values, while deduction, grade and final score are still passed on.
        const QVariant possible = section.value(u"MAX_SECTION_SCORE"_s);
        const bool hasPossible = isAbove(possible, 0);
        row.insert(key(SECTION_POSSIBLE), hasPossible ? possible : QVariant());
        row.insert(key(SECTION_SCORE), hasPossible ? section.value(u"SCORE"_s) : QVariant());
        row.insert(key(SECTION_DEDUCTION), section.value(u"SEC_DEDUCTION"_s));
        row.insert(key(SECTION_GRADE), section.value(u"SEC_RESULT"_s));
        row.insert(key(SECTION_FINAL_SCORE), section.value(u"SEC_FINAL_SCORE"_s));
    } else {
        // Sections that are not scored get empty strings in these cells, not the null values used
        // above, so a reader of the row can tell the two cases apart.
        for (QLatin1StringView cell :
            {SECTION_POSSIBLE, SECTION_SCORE, SECTION_DEDUCTION, SECTION_GRADE, SECTION_FINAL_SCORE})
            row.insert(key(cell), u""_s);
    }
    return row;
}

// Uses the grand counts, so it must run after the last section has been added.
QVariantMap QuestionCounter::totalsRow(const QString &auditNumber) const
{
    const QList<QVariantMap> scores
        = read(AuditMasterSql::GET_AUDIT_SCORE, AuditMasterSql::PARAMETER, auditNumber);
    // Without a perform row the totals carry the counts and nothing scored.
    const QVariantMap audit = scores.isEmpty() ? QVariantMap() : scores.first();
    // A score that is missing or 0 leaves the possible and reached score null.
    const bool scored = isAbove(audit.value(u"SCORE"_s), 0);
    // Only the audit's final score is divided by 100: a stored 8750 becomes 87.5 and a missing one
    // becomes 0. The section rows pass their final score on as stored.
    return {
        {key(ROOT_SECTION), key(TOTALS)},
        {key(QUESTIONS_COMPLETED), grandCompleted},
        {key(QUESTIONS_TOTAL), grandTotal},
        {key(SECTION_POSSIBLE), scored ? audit.value(u"MAX_AUDIT_SCORE"_s) : QVariant()},
        {key(SECTION_SCORE), scored ? audit.value(u"SCORE"_s) : QVariant()},
        {key(SECTION_DEDUCTION), audit.value(u"AUDIT_DEDUCTION"_s)},
        {key(SECTION_GRADE), audit.value(u"AUDIT_RESULT"_s)},
        {key(SECTION_FINAL_SCORE), audit.value(u"FINAL_SCORE"_s).toDouble() / 100.0},
        {key(AUDIT_NUMBER), auditNumber},
        {key(SUMMARY_ROW), true},
    };
}

} // namespace qtx
