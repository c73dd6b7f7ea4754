#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

class Database;

// Counts, for each top-level section of an audit, the questions it asks and
// how many are answered, through its child sections and the trigger
// questions that the current answers link, and carries the section's stored
// scores beside the counts. It only reads.
class QuestionCounter
{
public:
    // Which rows of a section are its direct questions: those whose template
    // question no trigger link targets, or those without a parent row.
    enum class DirectQuestions { TemplateQuestions, RowsWithoutParent };

    static constexpr QLatin1StringView SECTION_SEQ{"RootSeq"};
    static constexpr QLatin1StringView ROOT_SECTION{"RootSection"};
    static constexpr QLatin1StringView QUESTIONS_COMPLETED{"QuestionsCompleted"};
    static constexpr QLatin1StringView QUESTIONS_TOTAL{"QuestionsTotal"};
    static constexpr QLatin1StringView SECTION_POSSIBLE{"SectionPossible"};
    static constexpr QLatin1StringView SECTION_SCORE{"SectionScore"};
    static constexpr QLatin1StringView SECTION_DEDUCTION{"SectionDeduction"};
    static constexpr QLatin1StringView SECTION_GRADE{"SectionGrade"};
    static constexpr QLatin1StringView SECTION_FINAL_SCORE{"SectionFinalScore"};
    static constexpr QLatin1StringView SECTION_SCORE_APPLICABLE{"SectionScoreApplicable"};
    static constexpr QLatin1StringView AUDIT_FINAL_SCORE{"AuditFinalScore"};
    static constexpr QLatin1StringView AUDIT_NUMBER{"AuditNumber"};
    static constexpr QLatin1StringView SUMMARY_ROW{"SUMMARY_ROW"};
    static constexpr QLatin1StringView TOTALS{"Totals"};
    // Set (true) on a section row whose counting met a failed read: its
    // counts may be short, so it never counts as complete.
    static constexpr QLatin1StringView READ_FAILED{"ReadFailed"};

    static const QString GET_QUESTIONS_FROM_SECTION;

    explicit QuestionCounter(Database &db, DirectQuestions direct = DirectQuestions::TemplateQuestions);

    // One row per top-level section (or per child section of `sectionSeq`),
    // then the "Totals" row when asked for; nothing when no section is found.
    [[nodiscard]] std::optional<QList<QVariantMap>> getQuestionMatrix(
        const QString &auditNumber, const QString &sectionSeq = {}, bool withTotals = false);
    // The same for the child sections of the given section; nothing without a key.
    [[nodiscard]] std::optional<QList<QVariantMap>> getSectionMatrix(
        const QString &auditNumber, const QString &sectionSeq, bool withTotals = false);
    // The distinct category names of the audit's top-level sections.
    [[nodiscard]] QList<QVariantMap> getCategoryMatrix(const QString &auditNumber, bool unused = false);

    // The running counts of the last call.
    int completed = 0;
    int total = 0;
    int grandCompleted = 0;
    int grandTotal = 0;

private:
    [[nodiscard]] QList<QVariantMap> read(
        const QString &sql, const QString &name, const QString &value) const;
    void countSection(const QString &sectionSeq, QSet<QString> &path);
    void countTriggered(const QString &questionSeq, QSet<QString> &path);
    void countQuestion(const QVariantMap &row, QSet<QString> &path);
    [[nodiscard]] QVariantMap sectionRow(const QVariantMap &section) const;
    [[nodiscard]] QVariantMap totalsRow(const QString &auditNumber) const;

    Database &m_db;
    DirectQuestions m_direct;
    mutable bool m_readFailed = false;
};

} // namespace qtx
