/*
 * Turns stored formulas into scores and grades for the elements of one audit. The [tag] parts of a
 * formula are replaced by values queried from the database, then its {SUMNC(...)} blocks by
 * counts, and the plain expression that remains is evaluated and rounded; a grade condition has
 * its tags replaced and must evaluate to 1. performPass empties the caches, runs the traversal and
 * returns the transactions gathered through queue. The component name and the optional second key
 * steer tag lookup and query parameters throughout.
 */
#include "scoring/ScoringPasser.h"

#include "database/Database.h"
#include "database/StoredSql.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"
#include "platform/log/Logger.h"
#include "scoring/ScoreArithmetic.h"
#include "scoring/ScoringError.h"
#include "scoring/SumNcFunction.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.traversal.ScoringPasser"_s);
    return logger;
}

// A tag value that itself holds brackets would be substituted again and again.
constexpr int MaxSubstitutions = 1000;

// Whether the statement names the parameter itself, not merely a longer one
// that starts with its name (":parameter" in ":parameter1").
bool usesParameter(const QString &sql, const QString &name)
{
    // In "a = :parameter1 AND b = :parameter" the first hit is followed by a digit and passed
    // over; the second ends the text and counts. Letters, digits and underscores continue a name.
    for (qsizetype at = sql.indexOf(name); at >= 0; at = sql.indexOf(name, at + 1)) {
        const qsizetype next = at + name.size();
        if (next >= sql.size())
            return true;
        const QChar c = sql.at(next);
        if (!c.isLetterOrNumber() && c != u'_')
            return true;
    }
    return false;
}
// The query has to alias its column as NAME.
QStringList textColumn(const SqlResult &rows)
{
    QStringList names;
    for (const SqlRow &row : rows)
        names << row.text(u"NAME"_s);
    return names;
}

// No rows give an invalid QVariant, which loadFormulas and formulaRow treat like a null sequence
// number.
QVariant firstPointer(const SqlResult &rows)
{
    return rows.isEmpty() ? QVariant() : rows.first().value(u"POINTER"_s);
}
} // namespace

// Looked up per component, so one tag name can stand for different statements in different
// components.
const QString ScoringPasser::GET_TAG_FROM_NAME
    = u"SELECT TAG_DEFINITION FROM nv_score_tags WHERE TAG_NAME = :tag_name "
      "AND APPLICABLE_COMPONENT = :component"_s;

const QString ScoringPasser::GET_GRADE_POSSIBILITIES
    = u"SELECT GRADE_FORMULA, AUDIT_GRADE FROM nv_auditgrade_dtls WHERE RULE_SEQ = :rule_seq"_s;

const QString ScoringPasser::GET_SCORE_FORMULA
    = u"SELECT SEQ, FINALSCORE_FORMULA, ACTUALSCORE_FORMULA, MAXSCORE_FORMULA, DEDUCTABLE_FORMULA "
      "FROM nv_score_formula WHERE SEQ = :seq"_s;

// Starts at FROM so that a column list using the aliases s and ats can go in front. A section
// linked as a child anywhere in nv_at_sec_xref is left out, whether or not its parent belongs to
// this audit, and so is one whose NA_FLG is null.
const QString ScoringPasser::TOP_SECTIONS_WHERE_VALIDATION
    = u"FROM nv_audit_sections s JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
      "WHERE s.AUDIT_NO = :parameter AND s.NA_FLG = 'N' "
      "AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx WHERE sx.CHILD_ATS_SEQ = s.ATS_SEQ) "
      "ORDER BY ats.DSP_SEQ_NBR"_s;

// NUM_CHILD counts child sections present in the same audit; a link in the template alone adds
// nothing. The trailing space lets a FROM clause follow directly.
const QString ScoringPasser::SCORING_SECTION_COLUMNS
    = u"SELECT s.SEQ, s.ATS_SEQ, s.NA_FLG, ats.SECTION_NAME, ats.SCORE_APPLICABLE_FLG, "
      "ats.SECTION_SCORE_FORMULA, ats.SCORE_FORMULA_TYPE, ats.SECTION_GRADE_RULE, "
      "(SELECT COUNT(*) FROM nv_at_sec_xref cx JOIN nv_audit_sections cs ON cs.ATS_SEQ = cx.CHILD_ATS_SEQ "
      "AND cs.AUDIT_NO = s.AUDIT_NO WHERE cx.PARENT_ATS_SEQ = s.ATS_SEQ) AS NUM_CHILD "_s;

// Carries fewer columns than the list above: a row read with it has no ATS_SEQ, SECTION_NAME or
// SCORE_FORMULA_TYPE.
const QString ScoringPasser::SCORING_CHILD_SECTION_COLUMNS
    = u"SELECT s.SEQ, s.NA_FLG, ats.SCORE_APPLICABLE_FLG, ats.SECTION_SCORE_FORMULA, ats.SECTION_GRADE_RULE, "
      "(SELECT COUNT(*) FROM nv_at_sec_xref cx JOIN nv_audit_sections cs ON cs.ATS_SEQ = cx.CHILD_ATS_SEQ "
      "AND cs.AUDIT_NO = s.AUDIT_NO WHERE cx.PARENT_ATS_SEQ = s.ATS_SEQ) AS NUM_CHILD "_s;

// TOTAL_TRIGGERS counts all links of the question, NUM_TRIGGERS those whose QA_SEQ equals the
// question's own. With three links of which one matches, the values are 3 and 1; a null QA_SEQ
// matches none, giving 0.
const QString ScoringPasser::SCORING_QUESTION_COLUMNS
    = u"SELECT q.SEQ, atsq.QUESTION_SCORE_FORMULA, "
      "(SELECT COUNT(*) FROM nv_atsqd_atsq_xref nx WHERE nx.ATSQ_SEQ = q.ATSQ_SEQ "
      "AND nx.QA_SEQ = q.QA_SEQ) AS NUM_TRIGGERS, "
      "(SELECT COUNT(*) FROM nv_atsqd_atsq_xref nx WHERE nx.ATSQ_SEQ = q.ATSQ_SEQ) AS TOTAL_TRIGGERS "_s;

ScoringPasser::ScoringPasser(Database &db, const Clock &clock)
    : AuditPasser(db)
    , m_clock(clock)
{ }

ScoringPasser::~ScoringPasser() = default;

// The caches hold for one pass only, because the writes of this pass can change what the same
// statements return in the next. They must be emptied before prePass and pass run.
QList<Transaction> ScoringPasser::performPass(const QString &auditNo)
{
    m_auditNo = auditNo;
    m_transactions.clear();
    m_tagDefinitions.clear();
    m_verifiedSql.clear();
    m_formulaRows.clear();
    m_tagValues.clear();
    m_functionCounts.clear();
    prePass(auditNo);
    pass(auditNo);
    return m_transactions;
}

void ScoringPasser::pass(const QString &auditNo)
{
    traverseAudit(auditNo);
}

// A formula passed in replaces the row's own even when it is empty, and then there is no score.
// nullopt means no score at all, which differs from a score of "0". Tags are replaced before
// function blocks, so a block can take its arguments from a tag or arrive as part of a tag's
// value.
std::optional<QString> ScoringPasser::scoreElement(
    const QString &key, const SqlRow &row, const std::optional<QString> &formula)
{
    const std::optional<QString> text = formula ? formula : getFormula(row);
    if (!text || text->isEmpty())
        return std::nullopt;
    const std::optional<QString> substituted = processSQL(key, *text);
    if (!substituted)
        return std::nullopt;
    return storedResult(key, processCustomFunctions(key, *substituted));
}

std::optional<QString> ScoringPasser::storedResult(const QString &key, const QString &formula)
{
    const ScoreArithmetic::Result result = ScoreArithmetic::evaluate(formula);
    if (result.isText()) {
        const QString text = result.text();
        // Division by zero is an expected outcome and scores 0 without a warning.
        if (text == u"DIV 0"_s)
            return u"0"_s;
        if (!result.textByDesign) {
            log().warn(u"{0} formula of element {1} of audit {2} gave no number ({3}); the score is 0"_s,
                applicableComponent(), key, m_auditNo, text);
            return u"0"_s;
        }
        // Text produced on purpose may still spell a number, which is rounded like any other;
        // other text is kept as it stands.
        if (const auto number = ScoreArithmetic::readNumber(text))
            return ScoreArithmetic::numberText(ScoreArithmetic::roundToCents(*number));
        return text;
    }
    const double rounded = ScoreArithmetic::roundToCents(result.value.toDouble());
    // Tested on the rounded value, the one that would be returned; isfinite turns down NaN as well
    // as both infinities.
    if (!std::isfinite(rounded)) {
        log().warn(u"{0} formula of element {1} of audit {2} gave an infinite value; the score is 0"_s,
            applicableComponent(), key, m_auditNo);
        return u"0"_s;
    }
    return ScoreArithmetic::numberText(rounded);
}

// Replaces the leftmost tag in each round and searches again from the start, so a tag's value may
// contain further tags. One tag without rows or with an empty value makes the whole formula return
// nullopt; it is not counted as 0.
std::optional<QString> ScoringPasser::processSQL(const QString &key, const QString &formula)
{
    if (formula.isEmpty())
        return std::nullopt;
    QString text = formula;
    for (int round = 0; text.contains(u'['); ++round) {
        // Rounds count from 0, so 1000 replacements are allowed and the error comes if a bracket
        // is still left after them. Ordinary tags count towards the limit too.
        if (round >= MaxSubstitutions)
            throw ScoringError(u"Error: tags of the formula keep producing tags: "_s + formula);
        const qsizetype open = text.indexOf(u'[');
        const qsizetype close = text.indexOf(u']');
        // The first closing bracket ends the first opening one, so tags do not nest: "[a[b]]"
        // yields the tag text "a[b".
        if (close < 0 || close < open)
            throw ScoringError(u"Error: unbalanced tag brackets in formula: "_s + formula);
        const QString before = text.left(open);
        const QString tagText = text.mid(open + 1, close - open - 1);
        const QString after = text.mid(close + 1);

        QString statement = checkTags(tagText, key);
        if (statement.isEmpty())
            statement = tagText;
        // Fresh for each tag, because executeScoringQuery writes to it only when a query is
        // stopped.
        QString stoppedBy;
        const auto rows = executeScoringQuery(statement, u":parameter"_s, key, &stoppedBy);
        // The limits are the device's, not the data's: a tag they stopped has
        // no value, which is not the same as a tag that found no rows.
        if (!stoppedBy.isEmpty())
            throw ScoringError(u"Error: the tag [%1] was stopped: %2"_s.arg(tagText, stoppedBy));
        if (rows.isEmpty())
            return std::nullopt;
        const QString value = valueText(StoredSql::firstValue(rows.first()));
        if (value.isEmpty())
            return std::nullopt;
        // The spaces keep the value from merging with its neighbours: with a value of 3, "1[Q]"
        // becomes "1 3 " and not 13.
        text = before + u' ' + value + u' ' + after;
    }
    return text;
}

// Replaces each brace block as a whole with the count SUMNC returns. Anything else between the
// braces is dropped, so arithmetic on the count belongs outside them.
QString ScoringPasser::processCustomFunctions(const QString &key, const QString &formula)
{
    QString text = formula;
    while (text.contains(u'{')) {
        const qsizetype open = text.indexOf(u'{');
        const qsizetype close = text.indexOf(u'}');
        if (close < 0 || close < open)
            throw ScoringError(u"Error: unbalanced function braces in formula: "_s + formula);
        const QString block = text.mid(open + 1, close - open - 1);
        const qsizetype call = block.indexOf(u"SUMNC("_s);
        if (call < 0)
            throw ScoringError(u"Error: unknown function in formula block {"_s + block + u'}');
        // Six is the length of "SUMNC(". For the block "SUMNC(A,B)" the arguments start at 6, the
        // closing parenthesis is at 9, and the three characters between give "A,B". The first
        // closing parenthesis ends the call, so arguments cannot contain one.
        const qsizetype argumentsStart = call + 6;
        const qsizetype argumentsEnd = block.indexOf(u')', argumentsStart);
        if (argumentsEnd < 0)
            throw ScoringError(
                u"Error: SUMNC without closing parenthesis in formula block {"_s + block + u'}');
        const QString arguments = block.mid(argumentsStart, argumentsEnd - argumentsStart);
        // The separator keeps the parts apart: without it, 1 and 23 would give the same cache key
        // as 12 and 3.
        const QString countKey = QStringList{key, additionalKey(), arguments}.join(u'\x1f');
        auto count = m_functionCounts.constFind(countKey);
        if (count == m_functionCounts.constEnd()) {
            SumNcFunction function(db());
            count = m_functionCounts.insert(
                countKey, function.performFunction(key, additionalKey(), applicableComponent(), arguments));
        }
        text = text.left(open) + u' ' + count.value() + u' ' + text.mid(close + 1);
    }
    return text;
}

// Returns the statement to run for a tag. A tag with no definition, or with an empty one, is taken
// to be the statement itself; with an empty component name no lookup is made.
QString ScoringPasser::checkTags(const QString &tagText, const QString &key)
{
    const QString component = applicableComponent();
    if (component.isEmpty())
        return tagText;
    auto found = m_tagDefinitions.constFind(tagText);
    if (found == m_tagDefinitions.constEnd()) {
        const auto rows
            = db().executeQuery(GET_TAG_FROM_NAME, {u":tag_name"_s, u":component"_s}, {tagText, component});
        std::optional<QString> definition;
        if (!rows.isEmpty())
            definition = rows.first().text(u"TAG_DEFINITION"_s);
        // A missing definition is stored as nullopt, so an undefined tag costs one lookup per
        // pass, not one per element.
        found = m_tagDefinitions.insert(tagText, definition);
    }
    if (!found.value())
        return tagText;
    // Function blocks count for the element at hand, so they are replaced on every use.
    const QString definition = processCustomFunctions(key, *found.value());
    return definition.isEmpty() ? tagText : definition;
}

// Runs a tag's statement with the element's key bound as parameterName and the additional key
// under the same name followed by 1, here ":parameter" and ":parameter1". Each is bound only if
// the statement names it.
SqlResult ScoringPasser::executeScoringQuery(
    const QString &sql, const QString &parameterName, const QString &key, QString *stoppedBy)
{
    QStringList names;
    QVariantList values;
    if (usesParameter(sql, parameterName)) {
        names << parameterName;
        values << key;
    }
    // Only the group and category passes have a second key; a statement gets it
    // only when it asks for it, so statements that do not are not refused for it.
    const QString secondName = parameterName + u'1';
    if (!m_additionalKey.isEmpty() && usesParameter(sql, secondName)) {
        names << secondName;
        values << m_additionalKey;
    }
    // The same statement for the same element gives the same rows within a pass.
    const QString cacheKey
        = QStringList{sql, values.value(0).toString(), values.value(1).toString()}.join(u'\x1f');
    // Asking a QVariantList for a value past its end gives an invalid QVariant, so unbound
    // parameters leave their part of the key empty. The statement text is in the key as well and
    // settles which value belongs to which name.
    auto found = m_tagValues.constFind(cacheKey);
    if (found != m_tagValues.constEnd())
        return found.value();
    QString stopped;
    const SqlResult rows = runStoredQuery(sql, names, values, &stopped);
    // A stopped read is no result to keep.
    if (!stopped.isEmpty()) {
        // The empty result returned here looks just like a query without rows, so a caller that
        // must tell them apart has to pass stoppedBy and check it.
        if (stoppedBy)
            *stoppedBy = stopped;
        return {};
    }
    m_tagValues.insert(cacheKey, rows);
    return rows;
}

// Tries the conditions of a grade rule in the order the query returns them and takes the grade of
// the first that evaluates to 1. An element without a rule of its own falls back to
// m_topGradeRule; with neither there is no grade.
std::optional<QString> ScoringPasser::gradeElement(const QString &key, const QVariant &ruleSeq)
{
    const QVariant rule = (!ruleSeq.isNull() && !ruleSeq.toString().isEmpty()) ? ruleSeq : m_topGradeRule;
    if (rule.isNull() || rule.toString().isEmpty())
        return std::nullopt;
    const auto rows = db().executeQuery(GET_GRADE_POSSIBILITIES, {u":rule_seq"_s}, {rule});
    for (const SqlRow &row : rows) {
        const QString condition = row.text(u"GRADE_FORMULA"_s);
        if (condition.isEmpty())
            continue;
        const std::optional<QString> substituted = processSQL(key, condition);
        // A condition that lacks a tag value ends the search with no grade, so a later condition
        // cannot award one in its place.
        if (!substituted)
            return std::nullopt;
        // The comparison is on text: any result other than exactly "1" counts as not met.
        if (ScoreArithmetic::evaluate(*substituted).text() == u"1"_s)
            return row.text(u"AUDIT_GRADE"_s);
    }
    return std::nullopt;
}

// Scores are reset along with the formulas they came from, so nothing carries over from one
// element to the next.
void ScoringPasser::clearFormulas()
{
    m_finalFormula.clear();
    m_actualFormula.clear();
    m_maxFormula.clear();
    m_deductableFormula.clear();
    m_actualScore.reset();
    m_maxScore.reset();
    m_deductableScore.reset();
}

void ScoringPasser::loadFormulas(const QVariant &formulaSeq)
{
    // Cleared first, so a null or unknown sequence number leaves all four formulas empty;
    // scoreElement gives no score for an empty formula.
    clearFormulas();
    if (formulaSeq.isNull() || formulaSeq.toString().isEmpty())
        return;
    const auto found = formulaRow(formulaSeq);
    if (!found)
        return;
    const SqlRow &row = *found;
    m_finalFormula = row.text(u"FINALSCORE_FORMULA"_s);
    m_actualFormula = row.text(u"ACTUALSCORE_FORMULA"_s);
    m_maxFormula = row.text(u"MAXSCORE_FORMULA"_s);
    m_deductableFormula = row.text(u"DEDUCTABLE_FORMULA"_s);
}

// Leaves the loaded formula members alone, so it can be called while another element's formulas
// are in use.
QString ScoringPasser::finalFormulaOf(const QVariant &formulaSeq)
{
    const auto row = formulaRow(formulaSeq);
    return row ? row->text(u"FINALSCORE_FORMULA"_s) : QString();
}

std::optional<SqlRow> ScoringPasser::formulaRow(const QVariant &formulaSeq)
{
    if (formulaSeq.isNull() || formulaSeq.toString().isEmpty())
        return std::nullopt;
    // Keyed by text, so the number 7 and the string "7" share one entry.
    const QString key = formulaSeq.toString();
    auto found = m_formulaRows.constFind(key);
    if (found == m_formulaRows.constEnd()) {
        const auto rows = db().executeQuery(GET_SCORE_FORMULA, {u":seq"_s}, {formulaSeq});
        // A sequence number without a row is remembered as well and not queried again in this
        // pass.
        found
            = m_formulaRows.insert(key, rows.isEmpty() ? std::nullopt : std::optional<SqlRow>(rows.first()));
    }
    return found.value();
}

// m_verifiedSql is handed to each run and lasts for one pass, since performPass empties it.
SqlResult ScoringPasser::runStoredQuery(
    const QString &sql, const QStringList &names, const QVariantList &values, QString *stoppedBy)
{
    return StoredSql::run(db(), sql, names, values, &m_verifiedSql, nullptr, stoppedBy);
}

bool ScoringPasser::isReadOnlyStatement(const QString &sql) const
{
    return StoredSql::isReadOnly(db(), sql);
}

// One transaction per statement: ScoringMaster commits a pass's transactions together but gives
// each its own savepoint, so a failing statement is undone without the others.
void ScoringPasser::queue(const SqlStatement &statement)
{
    Transaction transaction;
    transaction.addStatement(statement);
    m_transactions.append(transaction);
}

QDateTime ScoringPasser::now() const
{
    return m_clock.now();
}

// Questions with a null or empty group name are passed over, so a section without groups gives an
// empty list. The order of the names is not fixed.
QStringList ScoringPasser::groupsOfSection(const QVariant &sectionSeq) const
{
    return textColumn(db().executeQuery(u"SELECT DISTINCT GROUP_NAME AS NAME FROM nv_audit_sec_questions "
                                        "WHERE AUS_SEQ = :section_seq AND GROUP_NAME IS NOT NULL "
                                        "AND GROUP_NAME <> ''"_s,
        {u":section_seq"_s}, {sectionSeq}));
}

// One question stands for the whole group, and it must not be the target of a link in
// nv_atsqd_atsq_xref. The column name is spliced into the text because SQL parameters can bind
// values but not identifiers. A group made up of linked questions alone gives an invalid QVariant.
QVariant ScoringPasser::groupPointer(
    const QVariant &sectionSeq, const QString &group, const QString &templateColumn) const
{
    // templateColumn is one of the fixed names the passes use, never data.
    return firstPointer(db().executeQuery(u"SELECT atsq."_s + templateColumn
            + u" AS POINTER FROM nv_audit_sec_questions q "
              "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
              "WHERE q.AUS_SEQ = :section_seq AND q.GROUP_NAME = :group_name "
              "AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref lx "
              "WHERE lx.LINKED_ATSQ_SEQ = q.ATSQ_SEQ) LIMIT 1"_s,
        {u":section_seq"_s, u":group_name"_s}, {sectionSeq, group}));
}

// Takes categories from top-level sections; one that appears on child sections alone is not
// listed.
QStringList ScoringPasser::categoriesOfAudit(const QString &auditNo) const
{
    return textColumn(
        db().executeQuery(u"SELECT DISTINCT s.CATG_NAME AS NAME FROM nv_audit_sections s "
                          "WHERE s.AUDIT_NO = :audit_no AND s.CATG_NAME IS NOT NULL "
                          "AND s.CATG_NAME <> '' AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref sx "
                          "WHERE sx.CHILD_ATS_SEQ = s.ATS_SEQ)"_s,
            {u":audit_no"_s}, {auditNo}));
}

// The section with the lowest template SEQ speaks for the category, so repeated calls on the same
// data pick the same row.
QVariant ScoringPasser::categoryPointer(
    const QString &auditNo, const QString &category, const QString &templateColumn) const
{
    // templateColumn is one of the fixed names the passes use, never data.
    return firstPointer(db().executeQuery(u"SELECT ats."_s + templateColumn
            + u" AS POINTER FROM nv_audit_sections s "
              "JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
              "WHERE s.AUDIT_NO = :audit_no AND s.CATG_NAME = :category "
              "ORDER BY ats.SEQ LIMIT 1"_s,
        {u":audit_no"_s, u":category"_s}, {auditNo, category}));
}

// Reaches the audit's template through nv_audit_perform and returns every pointer set for it
// there. Rows with a null pointer are dropped, so the list may be empty but holds no nulls.
QVariantList ScoringPasser::supplementaryPointers(const QString &auditNo, const QString &column) const
{
    // column is one of the two fixed pointer names, never data.
    const auto rows = db().executeQuery(u"SELECT g."_s + column
            + u" AS POINTER FROM nv_at_supp_score_grade g "
              "JOIN nv_audit_perform p ON g.OBJECT_REF = p.AT_SEQ "
              "WHERE p.AUDIT_NO = :audit_no AND g.OBJECT_TYPE = 'AUDITTEMPLATE' "
              "AND g."_s
            + column + u" IS NOT NULL"_s,
        {u":audit_no"_s}, {auditNo});
    QVariantList pointers;
    for (const SqlRow &row : rows)
        pointers << row.value(u"POINTER"_s);
    return pointers;
}

// Keeps a missing score distinct from "0": nullopt becomes an invalid QVariant, not an empty
// string.
QVariant ScoringPasser::nullable(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Blank text counts as no value, while the number 0 counts as one because its text is "0".
bool ScoringPasser::hasValue(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !value.toString().trimmed().isEmpty();
}

// Null turns into empty text, which processSQL takes as a tag without a value.
QString ScoringPasser::valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // The formula language reads no exponent: a sum that leaves 5.55e-17 behind must splice
    // as plain digits, or the formula fails on the letter e.
    if (value.typeId() == QMetaType::Double)
        return NumberText::toPlainText(value.toDouble());
    return value.toString();
}

QString ScoringPasser::trimmedFormula(const QString &formula)
{
    return formula.trimmed();
}

} // namespace qtx
