#pragma once

#include "perform/QuestionCounter.h"

namespace qtx {

// The section list's footer count and the lookup of a question's position in
// a list of question rows. Its count takes as direct questions the rows
// without a parent row; for the rows the device creates that is the same set
// the counter takes, so both give the same counts.
class QuestionUtil
{
public:
    explicit QuestionUtil(Database &db);

    [[nodiscard]] std::optional<QList<QVariantMap>> getQuestionMatrix(
        const QString &auditNumber, const QString &sectionSeq = {}, bool withTotals = false);

    // The 1-based position of the row whose SEQ is `seq` ignoring case; 0 when none.
    [[nodiscard]] static int getQuestionIndexBySEQ(const QList<QVariantMap> &rows, const QString &seq);
    [[nodiscard]] static bool quesIndexBySeq(const QVariantMap &row, const QString &seq);

    int completed = 0;
    int total = 0;
    int grandCompleted = 0;
    int grandTotal = 0;

private:
    QuestionCounter m_counter;
};

} // namespace qtx
