#pragma once

#include "support/PdfReadBack.h"

#include <QStringList>

namespace qtx::test {

// The rows of a document as a reader sees them: the words whose tops lie
// within a few points of each other, or whose middles lie within the line's
// height, left to right, one row per line, page after page (0 for every
// page). Cells of one table row side by side make one line.
[[nodiscard]] QStringList reportLines(const PdfReadBack &back, int page = 0);
// The names of the faces the document uses, sorted; a face that does not
// travel with the document is marked " (not embedded)", so comparing the
// list with the faces a report should use catches both faults.
[[nodiscard]] QStringList embeddedFaces(const PdfReadBack &back);
// The first line that starts with `start`; empty when none does.
[[nodiscard]] QString lineStarting(const QStringList &lines, const QString &start);

} // namespace qtx::test
