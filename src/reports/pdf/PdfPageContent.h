#pragma once

#include "reports/pdf/ReportFont.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace qtx {

// The drawing steps of one page, in page coordinates (points from the top
// left corner), kept until the document closes. A long report holds every
// page's steps at once, so a step is a few bytes: fonts, pens, colours and
// images are listed once per page and the texts share one buffer.
class PdfPageContent
{
public:
    void addText(const ReportFont &font, const QPointF &baseline, QStringView text);
    void addFill(const QRectF &rect, const QColor &colour);
    void addLine(const QLineF &line, qreal width, const QColor &colour);
    // The sides (PdfCell::Side) of a rectangle, as lines.
    void addBox(const QRectF &rect, int sides, qreal width, const QColor &colour);
    void addImage(const QRectF &rect, const QImage &image);

    [[nodiscard]] bool isEmpty() const { return m_steps.isEmpty(); }
    void clear();
    // Gives back what the lists reserved beyond their size, once the page is full.
    void squeeze();

    // Paints the steps, in order, on a painter of a 72-dpi device.
    void paint(QPainter &painter) const;

private:
    enum class Kind : quint8 { Text, Fill, Line, Box, Image };
    struct Step {
        Kind kind;
        quint8 sides;
        quint16 style; // font, colour, pen or image: an index into its list
        float x;
        float y;
        float w;
        float h;
        quint32 offset; // text: where it starts in m_chars
        quint32 length;
    };
    struct Pen {
        qreal width;
        QColor colour;
        friend bool operator==(const Pen &a, const Pen &b)
        {
            return a.width == b.width && a.colour == b.colour;
        }
    };
    template <typename T>
    static quint16 indexIn(QList<T> &list, const T &value);

    QList<Step> m_steps;
    QString m_chars;
    QList<ReportFont> m_fonts;
    QList<QColor> m_colours;
    QList<Pen> m_pens;
    QList<QImage> m_images;
};

template <typename T>
quint16 PdfPageContent::indexIn(QList<T> &list, const T &value)
{
    // A page uses a handful of each; the last one is the likeliest.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list.at(i) == value)
            return quint16(i);
    }
    list.append(value);
    return quint16(list.size() - 1);
}

} // namespace qtx
