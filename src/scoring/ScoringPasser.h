#pragma once

#include "database/SqlResult.h"
#include "database/Transaction.h"
#include "scoring/AuditPasser.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace qtx {

class Clock;

// The base of every scoring and grading pass. A pass reads the committed
// database synchronously and never writes: its writes are queued as
// Transactions that the sequencer commits before the next pass runs. It also
// evaluates one element's score formula (tags, then function blocks, then the
// formula language) and one element's grade rule set.
class ScoringPasser : public AuditPasser
{
public:
    ScoringPasser(Database &db, const Clock &clock);
    ~ScoringPasser() override;

    // Runs one pass over the audit and hands back its writes in commit order.
    [[nodiscard]] QList<Transaction> performPass(const QString &auditNo);

    // The audit template's grade rule set; the fallback of gradeElement.
    void setGradeRule(const QVariant &ruleSeq) { m_topGradeRule = ruleSeq; }

    // Named after the pass's class, for the sequencer's log lines.
    [[nodiscard]] virtual QString passName() const { return QStringLiteral("ScoringPasser"); }

    static const QString GET_TAG_FROM_NAME;
    static const QString GET_GRADE_POSSIBILITIES;
    static const QString GET_SCORE_FORMULA;
    static const QString TOP_SECTIONS_WHERE_VALIDATION;
    static const QString SCORING_SECTION_COLUMNS;
    static const QString SCORING_CHILD_SECTION_COLUMNS;
    static const QString SCORING_QUESTION_COLUMNS;

    // Public so the formula evaluation can be exercised element by element.
    [[nodiscard]] std::optional<QString> scoreElement(
        const QString &key, const SqlRow &row = {}, const std::optional<QString> &formula = std::nullopt);
    [[nodiscard]] std::optional<QString> gradeElement(const QString &key, const QVariant &ruleSeq = {});
    [[nodiscard]] std::optional<QString> processSQL(const QString &key, const QString &formula);
    [[nodiscard]] QString processCustomFunctions(const QString &key, const QString &formula);
    [[nodiscard]] QString checkTags(const QString &tagText, const QString &key);
    // `stoppedBy` receives the reason when the stored-SQL limits stopped the read.
    [[nodiscard]] SqlResult executeScoringQuery(
        const QString &sql, const QString &parameterName, const QString &key, QString *stoppedBy = nullptr);

    [[nodiscard]] virtual QString applicableComponent() const { return {}; }
    // The element's second key (":parameter1", SUMNC's additional key); groups and categories set it.
    [[nodiscard]] const QString &additionalKey() const { return m_additionalKey; }

protected:
    virtual void prePass(const QString &auditNo) { Q_UNUSED(auditNo) }
    virtual void pass(const QString &auditNo);
    [[nodiscard]] virtual std::optional<QString> getFormula(const SqlRow &row)
    {
        Q_UNUSED(row)
        return std::nullopt;
    }
    void setAdditionalKey(const QString &key) { m_additionalKey = key; }

    // Stores the text as its own result; arithmetic junk (a not-a-number tree
    // text, an infinity) becomes 0, since a score column must hold a score.
    [[nodiscard]] std::optional<QString> storedResult(const QString &key, const QString &formula);
    // Loads the four formulas of one nv_score_formula row; a missing row leaves them empty.
    void loadFormulas(const QVariant &formulaSeq);
    void clearFormulas();
    [[nodiscard]] QString finalFormulaOf(const QVariant &formulaSeq);
    // The nv_score_formula row; formula rows are template data, read once per pass.
    [[nodiscard]] std::optional<SqlRow> formulaRow(const QVariant &formulaSeq);

    // Runs SQL that the template data holds: one read-only statement only.
    [[nodiscard]] SqlResult runStoredQuery(const QString &sql, const QStringList &names,
        const QVariantList &values, QString *stoppedBy = nullptr);
    [[nodiscard]] bool isReadOnlyStatement(const QString &sql) const;

    void queue(const Transaction &transaction) { m_transactions.append(transaction); }
    void queue(const SqlStatement &statement);
    [[nodiscard]] QDateTime now() const;

    // The scoring walk: only top-level sections not marked N/A, and questions only lead
    // to their triggered questions and the trigger hook.
    [[nodiscard]] bool callsQuestionHook() const override { return false; }
    [[nodiscard]] QString sqlSectionsColumns() const override { return SCORING_SECTION_COLUMNS; }
    [[nodiscard]] QString sqlSectionsWhere() const override { return TOP_SECTIONS_WHERE_VALIDATION; }
    [[nodiscard]] QString sqlChildSectionColumns() const override { return SCORING_CHILD_SECTION_COLUMNS; }
    [[nodiscard]] QString sqlQuestionsColumns() const override { return SCORING_QUESTION_COLUMNS; }
    [[nodiscard]] QString sqlTriggerQuestionColumns() const override { return SCORING_QUESTION_COLUMNS; }

    // The groups of a section and the categories of an audit, with the template
    // pointer (a formula or a rule set) that each is scored or graded by.
    [[nodiscard]] QStringList groupsOfSection(const QVariant &sectionSeq) const;
    [[nodiscard]] QVariant groupPointer(
        const QVariant &sectionSeq, const QString &group, const QString &templateColumn) const;
    [[nodiscard]] QStringList categoriesOfAudit(const QString &auditNo) const;
    [[nodiscard]] QVariant categoryPointer(
        const QString &auditNo, const QString &category, const QString &templateColumn) const;
    // The supplementary rows of the audit's template that carry the given pointer column.
    [[nodiscard]] QVariantList supplementaryPointers(const QString &auditNo, const QString &column) const;

    [[nodiscard]] static QVariant nullable(const std::optional<QString> &value);
    [[nodiscard]] static bool hasValue(const QVariant &value);
    [[nodiscard]] static QString valueText(const QVariant &value);
    [[nodiscard]] static QString trimmedFormula(const QString &formula);

    QList<Transaction> m_transactions;
    QString m_finalFormula;
    QString m_actualFormula;
    QString m_maxFormula;
    QString m_deductableFormula;
    std::optional<QString> m_actualScore;
    std::optional<QString> m_maxScore;
    std::optional<QString> m_deductableScore;
    QVariant m_topGradeRule;

private:
    const Clock &m_clock;
    QString m_additionalKey;
    // A pass reads one committed state of the database, so within a pass a
    // tag's definition and a statement's read-only verdict stay what they were.
    // Tag values and counts are kept per statement and element keys, never across elements.
    QHash<QString, std::optional<SqlRow>> m_formulaRows;
    QHash<QString, SqlResult> m_tagValues;
    QHash<QString, QString> m_functionCounts;
    QHash<QString, std::optional<QString>> m_tagDefinitions;
    QSet<QString> m_verifiedSql;
};

} // namespace qtx
