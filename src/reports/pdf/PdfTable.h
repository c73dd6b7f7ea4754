#pragma once

#include "reports/pdf/PdfCell.h"

#include <QList>

namespace qtx {

// A table of a fixed number of columns, filled by cells from left to right.
// It is laid out, and its texts measured, when it is added to a document.
class PdfTable
{
public:
    enum class Alignment { Left, Centre, Right };

    static constexpr qreal DEFAULT_WIDTH_PERCENT = 80;

    explicit PdfTable(int columns);

    [[nodiscard]] int columns() const { return m_widths.size(); }
    // Relative widths, one for each column; equal unless set. A list of
    // another length is refused.
    bool setWidths(const QList<qreal> &relative);
    [[nodiscard]] const QList<qreal> &widths() const { return m_widths; }

    // Percent of the width it is placed in (the text width between the
    // margins, or a cell's inside).
    void setWidthPercentage(qreal percent) { m_widthPercent = percent; }
    [[nodiscard]] qreal widthPercentage() const { return m_widthPercent; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }
    [[nodiscard]] Alignment alignment() const { return m_alignment; }
    void setSpacingBefore(qreal points) { m_spacingBefore = points; }
    void setSpacingAfter(qreal points) { m_spacingAfter = points; }
    [[nodiscard]] qreal spacingBefore() const { return m_spacingBefore; }
    [[nodiscard]] qreal spacingAfter() const { return m_spacingAfter; }
    // The first rows, drawn again at the top of each further page.
    void setHeaderRows(int rows) { m_headerRows = qMax(0, rows); }
    [[nodiscard]] int headerRows() const { return m_headerRows; }

    // What addCell(phrase) and addCell(table) take their borders, padding,
    // fill and alignment from.
    [[nodiscard]] PdfCell &defaultCell() { return m_defaultCell; }

    void addCell(const PdfCell &cell);
    // The default cell's look with the phrase in it.
    void addCell(const Phrase &phrase);
    // The default cell's look, its padding included, with the table in it.
    void addCell(const PdfTable &table);

    [[nodiscard]] const QList<PdfCell> &cells() const { return m_cells; }
    // The column where the next cell starts.
    [[nodiscard]] int nextColumn() const { return m_nextColumn; }

private:
    QList<qreal> m_widths;
    qreal m_widthPercent = DEFAULT_WIDTH_PERCENT;
    Alignment m_alignment = Alignment::Centre;
    qreal m_spacingBefore = 0;
    qreal m_spacingAfter = 0;
    int m_headerRows = 0;
    PdfCell m_defaultCell;
    QList<PdfCell> m_cells;
    int m_nextColumn = 0;
};

} // namespace qtx
