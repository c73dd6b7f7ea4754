/*
 * Sets a cell's content; a table is copied behind a shared const pointer, so later changes to the
 * caller's table do not show.
 */
#include "reports/pdf/PdfCell.h"

#include "reports/pdf/PdfTable.h"

namespace qtx {

PdfCell::PdfCell(Phrase phrase)
    : m_phrase(std::move(phrase))
{ }

PdfCell::PdfCell(const PdfTable &table)
    : m_table(std::make_shared<const PdfTable>(table))
    , m_padding(0, 0, 0, 0)
{ }

PdfCell::PdfCell(PdfImage image)
    : m_image(std::move(image))
{ }

void PdfCell::setTable(const PdfTable &table)
{
    // Clears the other kinds of content, so the cell holds the table alone.
    m_phrase = {};
    m_image.reset();
    m_table = std::make_shared<const PdfTable>(table);
}

} // namespace qtx
