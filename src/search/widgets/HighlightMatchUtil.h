#pragma once

#include <QString>

class QLabel;

namespace qtx {

// Marks where a typed search text stands in a row's text. The label keeps
// showing its text as plain text; the mark is a selection of the label's
// characters, so markup in the data never changes what is drawn.
class HighlightMatchUtil
{
public:
    HighlightMatchUtil() = delete;

    // Selects the first occurrence of `match` in `text`, without regard to
    // case, as long as `match`; with any of the three missing or no
    // occurrence, the control is left as it is.
    static void highlightMatchesForControl(QLabel *control, const QString &match, const QString &text);

    // Shows a new text without a mark: a row handed another hit keeps no mark of the last.
    static void showText(QLabel *control, const QString &text);

    // Readies a label to show a mark: plain text, the mark's colours in every
    // state of the window, and taps passed to the row beneath.
    static void prepare(QLabel *control);
};

} // namespace qtx
