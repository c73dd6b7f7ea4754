/*
 * Searches and edits a list of shared question rows for the inline-edit screen, keeping no state
 * between calls. A child belongs to a parent when its PARENT_AUSQ_SEQ equals the parent's SEQ, and
 * showing children hides those already listed first, so a repeated call replaces them.
 */
#include "review/QuestionViewRows.h"

#include "perform/QuestionRows.h"

using namespace Qt::StringLiterals;

namespace qtx {

int QuestionViewRows::scrollTarget(
    const QList<SharedQuestionRow> &rows, int questionIndex, const QString &goToSeq)
{
    if (rows.isEmpty())
        return -1;
    // With 5 rows, index 2 gives 1 and index 9 gives 4; goToSeq is then ignored.
    if (questionIndex > 0)
        return int(qMin<qsizetype>(questionIndex, rows.size())) - 1;
    if (goToSeq.isEmpty())
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i) && rows.at(i)->text(u"SEQ"_s).compare(goToSeq, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void QuestionViewRows::hideChildren(QList<SharedQuestionRow> &rows, int parentIndex)
{
    if (parentIndex < 0 || parentIndex >= rows.size() || !rows.at(parentIndex))
        return;
    const QString seq = rows.at(parentIndex)->text(u"SEQ"_s);
    rows.removeIf(
        [&seq](const SharedQuestionRow &row) { return row && row->text(u"PARENT_AUSQ_SEQ"_s) == seq; });
}

void QuestionViewRows::showChildren(
    QList<SharedQuestionRow> &rows, int parentIndex, const QList<SharedQuestionRow> &children)
{
    if (parentIndex < 0 || parentIndex >= rows.size() || !rows.at(parentIndex))
        return;
    const SharedQuestionRow parent = rows.at(parentIndex);
    hideChildren(rows, parentIndex);
    const int level = parent->value(QString(QuestionRows::NEST_LEVEL)).toInt() + 1;
    // Searched anew, because removing rows above the parent shifts its index.
    qsizetype at = rows.indexOf(parent) + 1;
    for (const SharedQuestionRow &child : children) {
        if (!child)
            continue;
        // A missing level reads as 0.
        child->set(QString(QuestionRows::NEST_LEVEL), level);
        rows.insert(at++, child);
    }
}

} // namespace qtx
