#pragma once

#include "perform/QuestionRow.h"

#include <QList>
#include <QString>

namespace qtx {

// The inline-edit question screen's work on its displayed rows: which row
// to bring into view, and the trigger rows a question's answer shows or
// hides directly below it.
class QuestionViewRows
{
public:
    QuestionViewRows() = delete;

    // 0-based row to bring into view, or -1 for none: the 1-based
    // `questionIndex` when above 0 (past the end meaning the last row), else
    // the row whose key is `goToSeq` in any letter case.
    [[nodiscard]] static int scrollTarget(
        const QList<SharedQuestionRow> &rows, int questionIndex, const QString &goToSeq);

    // Removes the rows whose parent is the row at `parentIndex` (its direct
    // children; their own children stay). An index outside the list changes
    // nothing.
    static void hideChildren(QList<SharedQuestionRow> &rows, int parentIndex);

    // Shows the question's trigger rows as stored: the children shown for it
    // go, then `children` come in directly after it, in their order, one
    // level deeper (level 1 below a row without one).
    static void showChildren(
        QList<SharedQuestionRow> &rows, int parentIndex, const QList<SharedQuestionRow> &children);
};

} // namespace qtx
