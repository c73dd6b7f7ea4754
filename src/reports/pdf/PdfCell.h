#pragma once

#include "reports/pdf/PdfImage.h"
#include "reports/pdf/Phrase.h"

#include <QColor>
#include <QMarginsF>

#include <memory>
#include <optional>

namespace qtx {

class PdfTable;

// One cell of a table: a phrase, a nested table or an image, with its
// borders, padding, fill and alignment. Copies share a nested table.
class PdfCell
{
public:
    enum Side { NoBorder = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, Box = Left | Right | Top | Bottom };
    enum class Alignment { Left, Centre, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };

    static constexpr qreal BORDER_WIDTH = 0.5;
    static constexpr qreal PADDING = 2;

    PdfCell() = default;
    explicit PdfCell(Phrase phrase);
    // A cell made directly from a table has no padding.
    explicit PdfCell(const PdfTable &table);
    explicit PdfCell(PdfImage image);

    [[nodiscard]] const Phrase &phrase() const { return m_phrase; }
    [[nodiscard]] const PdfTable *table() const { return m_table.get(); }
    [[nodiscard]] const std::optional<PdfImage> &image() const { return m_image; }
    void setPhrase(Phrase phrase) { m_phrase = std::move(phrase); }
    // Replaces the content by a copy of the table; the padding stays.
    void setTable(const PdfTable &table);

    [[nodiscard]] int border() const { return m_border; }
    void setBorder(int sides) { m_border = sides; }
    [[nodiscard]] QColor borderColour() const { return m_borderColour; }
    void setBorderColour(const QColor &colour) { m_borderColour = colour; }
    [[nodiscard]] qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width) { m_borderWidth = width; }

    [[nodiscard]] QMarginsF padding() const { return m_padding; }
    void setPadding(qreal all) { m_padding = QMarginsF(all, all, all, all); }
    void setPadding(const QMarginsF &sides) { m_padding = sides; }
    void setPaddingBottom(qreal points) { m_padding.setBottom(points); }
    void setPaddingLeft(qreal points) { m_padding.setLeft(points); }

    // A grey level from 0 (black) to 1 (white).
    void setGreyFill(qreal level) { m_fill = QColor::fromRgbF(level, level, level); }
    void setFill(const QColor &colour) { m_fill = colour; }
    [[nodiscard]] std::optional<QColor> fill() const { return m_fill; }

    [[nodiscard]] Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }
    [[nodiscard]] VerticalAlignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(VerticalAlignment alignment) { m_verticalAlignment = alignment; }

    [[nodiscard]] int colspan() const { return m_colspan; }
    void setColspan(int columns) { m_colspan = qMax(1, columns); }
    // The least height of the cell, borders and padding included.
    [[nodiscard]] qreal minimumHeight() const { return m_minimumHeight; }
    void setMinimumHeight(qreal points) { m_minimumHeight = points; }

private:
    Phrase m_phrase;
    std::shared_ptr<const PdfTable> m_table;
    std::optional<PdfImage> m_image;
    int m_border = Box;
    QColor m_borderColour = Qt::black;
    qreal m_borderWidth = BORDER_WIDTH;
    QMarginsF m_padding{PADDING, PADDING, PADDING, PADDING};
    std::optional<QColor> m_fill;
    Alignment m_alignment = Alignment::Left;
    VerticalAlignment m_verticalAlignment = VerticalAlignment::Top;
    int m_colspan = 1;
    qreal m_minimumHeight = 0;
};

} // namespace qtx
