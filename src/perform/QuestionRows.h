#pragma once

#include "perform/QuestionRow.h"

#include <QList>
#include <QVariantMap>

namespace qtx {

// The question list's work on its rows, which the display order keeps with
// each question's trigger questions directly below it: hiding the trigger
// rows of a conforming question, nesting, finding a row by its key, and
// putting the open question's trigger rows below it while the detail panel
// reports changes.
class QuestionRows
{
public:
    QuestionRows() = delete;

    static constexpr QLatin1StringView NEST_LEVEL{"NEST_LEVEL"};

    // Removes the rows whose parent is the last top-level row above them when
    // that row is neither non-conforming nor critical ("Y" exactly).
    static void hideUntriggeredChildren(QList<QVariantMap> &rows);
    // Sets NEST_LEVEL: 0 for top-level rows, 1 below the current anchor.
    static void nest(QList<QVariantMap> &rows);

    // Position of the row with the key; -1 when no row has it.
    [[nodiscard]] static int indexOfSeq(const QList<SharedQuestionRow> &rows, const QString &seq);

    // Puts the question's trigger rows as they are now directly below it:
    // every row that descends from it (PARENT_AUSQ_SEQ, followed down) goes,
    // the new rows come in one level deeper, and a row that was there before
    // keeps the rows that descend from it below it. An index outside the
    // list changes nothing.
    static void replaceChildren(
        QList<SharedQuestionRow> &rows, int parentIndex, const QList<SharedQuestionRow> &children);
};

} // namespace qtx
