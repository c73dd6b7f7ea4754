#pragma once

#include "reports/pdf/Phrase.h"

namespace qtx {

// Text added to the flow as one block.
struct PdfParagraph {
    enum class Alignment { Left, Centre, Right };

    Phrase phrase;
    Alignment alignment = Alignment::Left;
    qreal spacingBefore = 0;
    qreal spacingAfter = 0;
    qreal indentLeft = 0;
};

} // namespace qtx
