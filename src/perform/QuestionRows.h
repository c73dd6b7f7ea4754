#pragma once

#include <QList>
#include <QVariantMap>

namespace qtx {

// The question list's work on its rows, which the display order keeps with
// each question's trigger questions directly below it: hiding the trigger
// rows of a conforming question, nesting, and splicing the trigger rows of
// the open question in and out while the detail panel reports changes.
class QuestionRows
{
public:
    QuestionRows() = delete;

    static constexpr QLatin1StringView NEST_LEVEL{"NEST_LEVEL"};

    // The list's position and the detail panel's, as the splices move them.
    struct Positions {
        // The row below which trigger rows go (the screen's current row).
        int current = -1;
        // The row the panel shows (a trigger row opened from its list, or current).
        int panel = -1;
        // Trigger rows of the current question were taken out during the panel's stay.
        bool isTriggerRemoved = false;
        int scrollTarget = -1;
    };

    // What a refresh of the trigger rows does; Redraw only shows the rows again.
    enum class Refresh { SpliceIn, SpliceOut, Redraw };

    // Removes the rows whose parent is the last top-level row above them when
    // that row is neither non-conforming nor critical ("Y" exactly).
    static void hideUntriggeredChildren(QList<QVariantMap> &rows);
    // Sets NEST_LEVEL: 0 for top-level rows, 1 below the current anchor.
    static void nest(QList<QVariantMap> &rows);

    // From the open question's saved and current non-conformance.
    [[nodiscard]] static Refresh refreshAction(bool isInitialNC, bool isNonNC, bool isTriggerRemoved);

    // Inserts the panel's trigger rows below the current row (or below the
    // trigger row the panel shows, which then becomes current), one level deeper.
    static void spliceIn(
        QList<QVariantMap> &rows, Positions &positions, const QList<QVariantMap> &triggerRows);
    // Takes as many rows as the panel has trigger rows from below the current
    // row; true when it did.
    static bool spliceOut(
        QList<QVariantMap> &rows, Positions &positions, qsizetype triggerCount, bool triggersPossible);
};

} // namespace qtx
