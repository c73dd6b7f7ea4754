/*
 * Collects a table's cells in the order they are added and tracks the column where the next one
 * starts, wrapping at the row's end.
 */
#include "reports/pdf/PdfTable.h"

namespace qtx {

PdfTable::PdfTable(int columns)
    : m_widths(qMax(1, columns), 1.0)
{ }

bool PdfTable::setWidths(const QList<qreal> &relative)
{
    if (relative.size() != m_widths.size())
        return false;
    for (qreal w : relative) {
        // Written as a negation so that NaN is refused along with zero and negative widths.
        if (!(w > 0))
            return false;
    }
    m_widths = relative;
    return true;
}

void PdfTable::addCell(const PdfCell &cell)
{
    m_cells.append(cell);
    // With 3 columns a span of 5 counts as 3; from column 2, a span of 2 leads to (2 + 2) % 3 = 1.
    const int span = qMin(cell.colspan(), columns());
    m_nextColumn = (m_nextColumn + span) % columns();
}

void PdfTable::addCell(const Phrase &phrase)
{
    PdfCell cell = m_defaultCell;
    cell.setPhrase(phrase);
    addCell(cell);
}

void PdfTable::addCell(const PdfTable &table)
{
    PdfCell cell = m_defaultCell;
    cell.setTable(table);
    addCell(cell);
}

} // namespace qtx
