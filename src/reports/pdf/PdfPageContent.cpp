/*
 * Records a page's drawing as a flat list of small steps and replays it later on a painter. The
 * add methods append steps whose look is an index into a per-page list and whose text is a range
 * of one shared character buffer. Painting walks the steps in the order they were added, so later
 * ones cover earlier ones. Because steps refer to the lists by position, entries must not be
 * removed or reordered while steps exist; clearing empties everything together.
 */
#include "reports/pdf/PdfPageContent.h"

#include "reports/pdf/PdfFaces.h"

#include <QPainter>
#include <QPainterPath>

namespace qtx {

namespace {

// The slant and the outline stroke that stand in for the fallback face's
// missing italic and bold files.
constexpr qreal ITALIC_SHEAR = 0.21256;
constexpr qreal BOLD_STROKE_PER_SIZE = 1.0 / 30.0;

void paintText(QPainter &painter, const ReportFont &font, const QPointF &baseline, const QString &text)
{
    // Font and pen are set before the save, so the restore undoes the transform but leaves them on
    // the painter.
    const QFont face = PdfFaces::font(font.face, font.size);
    painter.setFont(face);
    painter.setPen(font.colour);
    painter.save();
    // With the origin at the start of the baseline, the slant leaves the baseline in place;
    // sheared about the page's corner, the text would shift sideways by its height on the page.
    painter.translate(baseline);
    // The matrix maps x to x - 0.21256 * y. As y grows downwards, a point 10 above the baseline (y
    // = -10) moves about 2.1 to the right. The final true combines the shear with the translation
    // instead of replacing it.
    if (font.drawnItalic)
        painter.setTransform(QTransform(1, 0, -ITALIC_SHEAR, 1, 0, 0), true);
    painter.drawText(QPointF(0, 0), text);
    if (font.drawnBold) {
        QPainterPath outline;
        outline.addText(QPointF(0, 0), face, text);
        painter.strokePath(outline, QPen(font.colour, font.size * BOLD_STROKE_PER_SIZE));
    }
    painter.restore();
}

void paintLine(QPainter &painter, const QLineF &line, qreal width, const QColor &colour)
{
    // Flat caps end the line exactly at its end points; square ones would lengthen it by half the
    // width at both ends.
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
}

} // namespace

void PdfPageContent::addText(const ReportFont &font, const QPointF &baseline, QStringView text)
{
    // The offset is the buffer's size before the text is appended: with 5 characters stored, "abc"
    // gets offset 5 and length 3. Appending first would make it point past the text.
    m_steps.append({Kind::Text, 0, indexIn(m_fonts, font), float(baseline.x()), float(baseline.y()), 0, 0,
        quint32(m_chars.size()), quint32(text.size())});
    m_chars += text;
}

void PdfPageContent::addFill(const QRectF &rect, const QColor &colour)
{
    m_steps.append({Kind::Fill, 0, indexIn(m_colours, colour), float(rect.x()), float(rect.y()),
        float(rect.width()), float(rect.height()), 0, 0});
}

void PdfPageContent::addLine(const QLineF &line, qreal width, const QColor &colour)
{
    // For a line, w and h hold the second end point, not a size; paint reads them back that way.
    m_steps.append({Kind::Line, 0, indexIn(m_pens, Pen{width, colour}), float(line.x1()), float(line.y1()),
        float(line.x2()), float(line.y2()), 0, 0});
}

void PdfPageContent::addBox(const QRectF &rect, int sides, qreal width, const QColor &colour)
{
    // Without sides nothing is recorded, and the pen is not listed either.
    if (sides == 0)
        return;
    m_steps.append({Kind::Box, quint8(sides), indexIn(m_pens, Pen{width, colour}), float(rect.x()),
        float(rect.y()), float(rect.width()), float(rect.height()), 0, 0});
}

void PdfPageContent::addImage(const QRectF &rect, const QImage &image)
{
    // Images are compared by their data: the same logo on every page is one entry.
    quint16 index = quint16(m_images.size());
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        // Copies of one QImage share this key; the same picture decoded twice has two keys and
        // takes two entries.
        if (m_images.at(i).cacheKey() == image.cacheKey()) {
            index = quint16(i);
            break;
        }
    }
    // An index still equal to the size means that no entry matched, and the appended image takes
    // that position.
    if (index == m_images.size())
        m_images.append(image);
    m_steps.append({Kind::Image, 0, index, float(rect.x()), float(rect.y()), float(rect.width()),
        float(rect.height()), 0, 0});
}

void PdfPageContent::paint(QPainter &painter) const
{
    for (const Step &s : m_steps) {
        const QRectF rect(s.x, s.y, s.w, s.h);
        switch (s.kind) {
        case Kind::Text:
            // A text's x and y are the start of its baseline, so the rectangle's corner is that
            // point and its size is zero.
            paintText(painter, m_fonts.at(s.style), rect.topLeft(), m_chars.mid(s.offset, s.length));
            break;
        case Kind::Fill:
            painter.fillRect(rect, m_colours.at(s.style));
            break;
        case Kind::Line:
            paintLine(
                painter, QLineF(s.x, s.y, s.w, s.h), m_pens.at(s.style).width, m_pens.at(s.style).colour);
            break;
        case Kind::Box: {
            // The bits are tested independently: sides 5 (4 + 1) draws the top and the left line.
            const Pen &pen = m_pens.at(s.style);
            // The sides as PdfCell::Side numbers them: left 1, right 2, top 4, bottom 8.
            if (s.sides & 4)
                paintLine(painter, QLineF(rect.topLeft(), rect.topRight()), pen.width, pen.colour);
            if (s.sides & 8)
                paintLine(painter, QLineF(rect.bottomLeft(), rect.bottomRight()), pen.width, pen.colour);
            if (s.sides & 1)
                paintLine(painter, QLineF(rect.topLeft(), rect.bottomLeft()), pen.width, pen.colour);
            if (s.sides & 2)
                paintLine(painter, QLineF(rect.topRight(), rect.bottomRight()), pen.width, pen.colour);
            break;
        }
        case Kind::Image:
            painter.drawImage(rect, m_images.at(s.style));
            break;
        }
    }
}

void PdfPageContent::squeeze()
{
    // Steps and characters grow with the page's content; the short style lists keep their reserve.
    m_steps.squeeze();
    m_chars.squeeze();
}

void PdfPageContent::clear()
{
    m_steps = {};
    m_chars = QString();
    m_fonts = {};
    m_colours = {};
    m_pens = {};
    m_images = {};
}

} // namespace qtx
