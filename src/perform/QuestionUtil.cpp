/*
 * Runs question counts through a counter and finds a row's position by its SEQ. The counter leaves
 * its totals in its own fields, so they are copied out after each count, even when no rows came
 * back.
 */
#include "perform/QuestionUtil.h"

using namespace Qt::StringLiterals;

namespace qtx {

QuestionUtil::QuestionUtil(Database &db)
    : m_counter(db, QuestionCounter::DirectQuestions::RowsWithoutParent)
{ }

std::optional<QList<QVariantMap>> QuestionUtil::getQuestionMatrix(
    const QString &auditNumber, const QString &sectionSeq, bool withTotals)
{
    std::optional<QList<QVariantMap>> rows = m_counter.getQuestionMatrix(auditNumber, sectionSeq, withTotals);
    completed = m_counter.completed;
    total = m_counter.total;
    grandCompleted = m_counter.grandCompleted;
    grandTotal = m_counter.grandTotal;
    return rows;
}

bool QuestionUtil::quesIndexBySeq(const QVariantMap &row, const QString &seq)
{
    return row.value(u"SEQ"_s).toString().toLower() == seq.toLower();
}

int QuestionUtil::getQuestionIndexBySEQ(const QList<QVariantMap> &rows, const QString &seq)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The first match wins: a hit at index 2 returns 3, which leaves 0 free for "none".
        if (quesIndexBySeq(rows.at(i), seq))
            return int(i) + 1;
    }
    return 0;
}

} // namespace qtx
