/*
 * Scores the questions of an audit. prePass clears old results; pass then queues raw scores,
 * maximum scores and repeat counts as one transaction, and afterwards handles the questions
 * grouped by score formula. A formula that is one single tag becomes one update over all its
 * questions, while other formulas are evaluated question by question. Most of the work is done in
 * SQL, so the rules about missing answers and NULL values sit in the statements at the top.
 */
#include "scoring/QuestionPasser.h"

#include "database/Database.h"
#include "database/StoredSql.h"
#include "platform/log/Logger.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    // Built on the first call, so it does not depend on the order in which statics are
    // initialised.
    static const Logger logger(u"org.qtx.scoring.traversal.QuestionPasser"_s);
    return logger;
}

const QString RESET = u"UPDATE nv_audit_sec_questions SET REPEAT_COUNT = NULL, FINAL_SCORE = NULL "
                      "WHERE AUDIT_NO = :audit_no"_s;

// Takes the score of the chosen answer; a question without a matching answer row gets 0, not NULL.
const QString RAW_SCORES = u"UPDATE nv_audit_sec_questions SET SCORE = IFNULL((SELECT d.ANS_SCORE "
                           "FROM nv_at_sec_ques_dtls d WHERE d.ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ "
                           "AND d.QA_SEQ = nv_audit_sec_questions.QA_SEQ), 0) WHERE AUDIT_NO = :audit_no"_s;

// Gives 100 times the best answer score of the question, so answers scoring 0, 3 and 5 give 500.
// If the chosen answer's flag is 'Y', empty or NULL, or no answer row matches, the result is 0:
// NULL NOT IN (...) is NULL, which falls to ELSE.
const QString MAX_SCORES = u"UPDATE nv_audit_sec_questions SET MAX_QUESTION_SCORE = CASE WHEN "
                           "(SELECT d.EXCL_QUES_FRM_CALC_FLG FROM nv_at_sec_ques_dtls d "
                           "WHERE d.ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ "
                           "AND d.QA_SEQ = nv_audit_sec_questions.QA_SEQ) NOT IN ('Y', '') "
                           "THEN 100 * IFNULL((SELECT MAX(m.ANS_SCORE) FROM nv_at_sec_ques_dtls m "
                           "WHERE m.ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ), 0) ELSE 0 END "
                           "WHERE AUDIT_NO = :audit_no"_s;

const QString REPEAT_SETTINGS
    = u"SELECT t.repeat_window_size AS REPEAT_WINDOW_SIZE, "
      "t.REPEAT_CRITERIA AS REPEAT_CRITERIA, t.adnl_repeat_rule AS ADNL_REPEAT_RULE "
      "FROM nv_audit_perform p JOIN nv_audit_templates t ON t.SEQ = p.AT_SEQ "
      "WHERE p.AUDIT_NO = :audit_no"_s;

// Finds audits of the same facility and type dated before this one's scheduled start, newest
// first. With a window of 3 and five such audits, the latest three are returned. The outer join
// keeps an audit that has no nv_audit_perform row.
const QString EARLIER_AUDITS = u"SELECT pa.AUDIT_NO FROM nv_audits a "
                               "LEFT OUTER JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO "
                               "JOIN nv_vexmoor_pre_audits pa ON pa.FAC_CODE = a.FACILITY_CODE "
                               "AND pa.AUDIT_TYPE = a.AUDIT_TYPE "
                               "WHERE a.AUDIT_NO = :audit_no AND pa.AUDIT_NO <> a.AUDIT_NO "
                               "AND pa.AUDIT_DATE < IFNULL(p.SCHDL_START_DATETIME, :no_start) "
                               "ORDER BY pa.AUDIT_DATE DESC LIMIT :window"_s;

// A control question takes the highest repeat count among the questions it controls in the same
// audit, with NULL and blank as 0: counts of blank, 2 and 3 give 3. If it controls none, MAX has
// no rows and the count becomes NULL.
const QString CONTROL_REPEATS
    = u"UPDATE nv_audit_sec_questions SET REPEAT_COUNT = (SELECT "
      "MAX(IFNULL(NULLIF(c.REPEAT_COUNT, ''), 0)) FROM nv_audit_sec_questions c "
      "JOIN nv_at_sec_questions cq ON cq.SEQ = c.ATSQ_SEQ "
      "WHERE c.AUDIT_NO = nv_audit_sec_questions.AUDIT_NO AND cq.CONTROL_QUES_FLG = 'N' "
      "AND cq.CONTROL_ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ) "
      "WHERE AUDIT_NO = :audit_no AND ATSQ_SEQ IN "
      "(SELECT SEQ FROM nv_at_sec_questions WHERE CONTROL_QUES_FLG = 'Y')"_s;

// Leaves out questions that have trigger links. The count is used for ordering, so the formula
// with the most questions comes first.
const QString FORMULA_GROUPS
    = u"SELECT atsq.QUESTION_SCORE_FORMULA AS QUESTION_SCORE_FORMULA, "
      "COUNT(*) AS QUESTION_COUNT FROM nv_audit_sec_questions q "
      "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
      "WHERE q.AUDIT_NO = :audit_no AND atsq.QUESTION_SCORE_FORMULA IS NOT NULL "
      "AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx WHERE tx.ATSQ_SEQ = q.ATSQ_SEQ) "
      "GROUP BY atsq.QUESTION_SCORE_FORMULA ORDER BY COUNT(*) DESC"_s;

const QString QUESTIONS_OF_FORMULA
    = u"SELECT q.SEQ FROM nv_audit_sec_questions q "
      "JOIN nv_at_sec_questions atsq ON atsq.SEQ = q.ATSQ_SEQ "
      "WHERE q.AUDIT_NO = :audit_no AND atsq.QUESTION_SCORE_FORMULA = :formula "
      "AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref tx "
      "WHERE tx.ATSQ_SEQ = q.ATSQ_SEQ)"_s;

const QString SET_FINAL_SCORE
    = u"UPDATE nv_audit_sec_questions SET FINAL_SCORE = :final_score WHERE SEQ = :seq"_s;

// Start of the century the device never audits in: "no scheduled start" means every earlier audit counts.
const QDateTime NO_START(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
} // namespace

QuestionPasser::QuestionPasser(Database &db, const Clock &clock)
    : ScoringPasser(db, clock)
{ }

void QuestionPasser::prePass(const QString &auditNo)
{
    // Later steps may pass over a question, for instance when its formula is empty or refused;
    // clearing first leaves it NULL and not with an old result.
    queue(SqlStatement(RESET, {u":audit_no"_s}, {auditNo}));
}

void QuestionPasser::pass(const QString &auditNo)
{
    Transaction scores;
    scores.addStatement(RAW_SCORES, {u":audit_no"_s}, {auditNo});
    scores.addStatement(MAX_SCORES, {u":audit_no"_s}, {auditNo});
    // Added last to the same transaction as the raw and maximum scores.
    queueRepeatCounts(scores, auditNo);
    queue(scores);

    const auto groups = db().executeQuery(FORMULA_GROUPS, {u":audit_no"_s}, {auditNo});
    for (const SqlRow &group : groups)
        scoreFormulaGroup(group.value(u"QUESTION_SCORE_FORMULA"_s), auditNo);
}

// Adds up to two statements: a count of earlier non-conformances when a window is set, and the
// roll-up to control questions when the additional rule asks for it. Without template settings it
// adds nothing, and the counts stay cleared.
void QuestionPasser::queueRepeatCounts(Transaction &transaction, const QString &auditNo)
{
    const auto settings = db().executeQuery(REPEAT_SETTINGS, {u":audit_no"_s}, {auditNo});
    if (settings.isEmpty())
        return;
    const SqlRow row = settings.first();
    // Blank or non-numeric text converts to 0, which switches the counting off.
    const int window = row.text(u"REPEAT_WINDOW_SIZE"_s).trimmed().toInt();
    const bool criticalOnly = row.text(u"REPEAT_CRITERIA"_s).toUpper() == u"CNC"_s;
    const QString additionalRule = row.text(u"ADNL_REPEAT_RULE"_s).toUpper();

    if (window > 0) {
        const auto earlier = db().executeQuery(
            EARLIER_AUDITS, {u":audit_no"_s, u":no_start"_s, u":window"_s}, {auditNo, NO_START, window});
        // With no earlier audit the statement is left out, which also avoids an empty IN list.
        if (!earlier.isEmpty()) {
            QStringList names{u":audit_no"_s};
            QVariantList values{auditNo};
            QStringList placeholders;
            // Binds one name per audit found: two audits give ":earlier_0, :earlier_1", even when
            // the window is larger.
            for (qsizetype i = 0; i < earlier.size(); ++i) {
                const QString name = u":earlier_"_s + QString::number(i);
                placeholders << name;
                names << name;
                values << earlier.at(i).value(u"AUDIT_NO"_s);
            }
            // Correlated with the question row being updated. Earlier records are matched by
            // display label, not by SEQ. When just critical ones count, a blank or NULL flag on an
            // earlier record is accepted as critical too.
            const QString records = u"FROM nv_vexmoor_nc_questions nc JOIN nv_at_sec_questions atsq "
                                    "ON atsq.SEQ = nv_audit_sec_questions.ATSQ_SEQ "
                                    "WHERE nc.QUESTION_LABEL = atsq.QUES_DSP_ID AND nc.AUDIT_NO IN ("_s
                + placeholders.join(u", "_s) + u")"_s
                + (criticalOnly ? u" AND IFNULL(nc.CRITICAL_FLG, '') IN ('Y', '')"_s : QString());
            // A window of 1 continues the stored count: an earlier record with 2 gives 3, a blank
            // one gives 1, and no record gives NULL since NULL + 1 is NULL. A larger window counts
            // records instead: two matches in the last three audits give 2, none gives 0.
            const QString count = window == 1
                ? u"(SELECT MAX(IFNULL(NULLIF(nc.REPEAT_COUNT, ''), 0)) + 1 "_s + records + u")"_s
                : u"(SELECT COUNT(nc.AUSQ_SEQ) "_s + records + u")"_s;
            // Limited to questions that are non-conforming now; the others keep the NULL from
            // prePass.
            transaction.addStatement(u"UPDATE nv_audit_sec_questions SET REPEAT_COUNT = "_s + count
                    + u" WHERE AUDIT_NO = :audit_no AND CA_FLG = 'Y'"_s
                    + (criticalOnly ? u" AND CRITICAL_FLG = 'Y'"_s : QString()),
                names, values);
        }
    }
    // Must follow the count above, because it reads the REPEAT_COUNT values that statement writes
    // and replaces those of the control questions.
    if (additionalRule == u"JELMAUD2"_s || additionalRule == u"FELBAUD2"_s)
        transaction.addStatement(CONTROL_REPEATS, {u":audit_no"_s}, {auditNo});
}

// Chooses between one update for the whole formula and one update per question. A missing formula
// row or an empty formula leaves the questions without a final score.
void QuestionPasser::scoreFormulaGroup(const QVariant &formulaSeq, const QString &auditNo)
{
    const auto row = formulaRow(formulaSeq);
    if (!row)
        return;
    const QString formula = trimmedFormula(row->text(u"FINALSCORE_FORMULA"_s));
    if (formula.isEmpty())
        return;

    // The formula is a single tag when it starts with '[' and its first ']' is the last character.
    // "[a]" qualifies; in "[a]+[b]" the first ']' is at index 2 of 6, so it is evaluated per
    // question.
    const qsizetype open = formula.indexOf(u'[');
    const qsizetype close = formula.indexOf(u']');
    if (open == 0 && close == formula.size() - 1) {
        queueSingleTagScores(formulaSeq, formula.mid(1, close - 1), auditNo);
        return;
    }

    const auto questions
        = db().executeQuery(QUESTIONS_OF_FORMULA, {u":audit_no"_s, u":formula"_s}, {auditNo, formulaSeq});
    for (const SqlRow &question : questions) {
        const QVariant seq = question.value(u"SEQ"_s);
        // The question row is passed along with its SEQ, so the formula is worked out for this
        // question alone.
        const std::optional<QString> score = scoreElement(seq.toString(), question, formula);
        queue(SqlStatement(SET_FINAL_SCORE, {u":final_score"_s, u":seq"_s}, {nullable(score), seq}));
    }
}

// Turns the tag's query into a correlated subquery inside one update, so the database works out
// the score per row. Both checks must pass before anything is queued; a refusal is logged and
// leaves FINAL_SCORE as prePass cleared it.
void QuestionPasser::queueSingleTagScores(
    const QVariant &formulaSeq, const QString &tagText, const QString &auditNo)
{
    // The whole column is one statement, so the tag's own text is checked first:
    // it is spliced into the update, where it must not be able to write.
    const QString tagStatement = checkTags(tagText, QString());
    QString reason;
    if (!StoredSql::isReadOnly(db(), tagStatement, &reason)) {
        log().warn(u"Tag statement of score formula {0} refused ({1}); its questions keep no final score"_s,
            formulaSeq, reason);
        return;
    }
    QString body = tagStatement.trimmed();
    // A semicolon inside the parentheses would break the update, so trailing ones go, along with
    // the spaces between them: "SELECT 1 ; ;" becomes "SELECT 1".
    while (body.endsWith(u';'))
        body = body.chopped(1).trimmed();
    // The lookahead keeps longer names whole, so ":parameter2" is not touched.
    static const QRegularExpression parameter(u":parameter(?![A-Za-z0-9_])"_s);
    // Points the tag at the row being updated. The alias keeps this reference distinct when the
    // tag itself selects from nv_audit_sec_questions.
    body.replace(parameter, u"qtx_target.SEQ"_s);
    // A line break before the closing parenthesis keeps a trailing comment of the tag inside it.
    const QString update = u"UPDATE nv_audit_sec_questions AS qtx_target SET FINAL_SCORE = IFNULL(("_s + body
        + u"\n), 0) WHERE qtx_target.AUDIT_NO = :audit_no AND qtx_target.ATSQ_SEQ IN "
          "(SELECT SEQ FROM nv_at_sec_questions WHERE QUESTION_SCORE_FORMULA = :formula)"_s;
    // The first check saw the tag alone; this one judges the assembled statement, which must be an
    // update of FINAL_SCORE in this table.
    if (!StoredSql::isColumnUpdate(db(), update, u"nv_audit_sec_questions"_s, u"FINAL_SCORE"_s, &reason)) {
        log().warn(
            u"Tag statement of score formula {0} does not fit the column update ({1}); its questions keep "
            "no final score"_s,
            formulaSeq, reason);
        return;
    }
    // It runs on the write connection: an endless tag there would hold every
    // later write of the application.
    SqlStatement statement(update, {u":audit_no"_s, u":formula"_s}, {auditNo, formulaSeq});
    // Set before queueing, so that the limits travel with the statement.
    statement.limits = db().storedSqlLimits();
    queue(statement);
}

} // namespace qtx
