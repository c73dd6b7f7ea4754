#pragma once

#include "reports/pdf/PdfDocument.h"
#include "reports/pdf/PdfPageContent.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPdfWriter>
#include <QRectF>

#include <functional>
#include <optional>
#include <unordered_map>

class QFontMetricsF;
class QPainter;

namespace qtx {

// The document's engine behind PdfDocument: measures and breaks text, lays
// out tables, paginates, and paints the pages at close.
class PdfLayout
{
public:
    explicit PdfLayout(QIODevice *output);
    ~PdfLayout();

    // One line of a phrase: its pieces in their fonts at their offsets.
    struct Segment {
        ReportFont font;
        QString text;
        qreal x = 0;
    };
    struct TextLine {
        QList<Segment> segments;
        qreal width = 0;
        qreal height = 0;
        qreal ascent = 0;
    };
    // A slice of a cell's content that moves to the next page as a whole.
    struct Band {
        qreal height = 0;
        // Draws the slice with its top left corner at `at` in a space `width`
        // wide, `extra` higher than it needs.
        std::function<void(PdfPageContent &page, QPointF at, qreal width, qreal extra)> paint;
    };
    struct CellBox {
        PdfCell cell;
        qreal x = 0;
        qreal width = 0;
        QList<Band> bands;
        [[nodiscard]] qreal contentHeight() const;
        [[nodiscard]] qreal height() const;
    };
    struct Row {
        QList<CellBox> cells;
        qreal height = 0;
    };
    struct TableBox {
        QList<Row> rows;
        int headerRows = 0;
        [[nodiscard]] qreal height() const;
    };

    [[nodiscard]] QList<TextLine> breakLines(const Phrase &phrase, qreal width, int alignment);
    [[nodiscard]] TableBox layoutTable(const PdfTable &table, qreal availableWidth);
    void paintRow(PdfPageContent &page, const Row &row, QPointF at, qreal height) const;
    void paintTable(PdfPageContent &page, const TableBox &table, QPointF at, qreal extra) const;

    [[nodiscard]] qreal measure(const ReportFont &font, QStringView text);
    [[nodiscard]] const QFontMetricsF &metrics(const ReportFont &font);

    void setFooter(const PdfCell &footer);
    void add(const PdfParagraph &paragraph);
    void add(const PdfTable &table);
    void add(const PdfImage &image);
    void newPage();
    bool close();

    PdfDocument::PageEndHandler pageEndHandler;
    QString error;
    bool open = true;
    // Painted pages keep their drawing steps (to paint them again alone); off, they go as painted.
    bool keepPages = false;
    QList<PdfPageContent> pages;

private:
    [[nodiscard]] qreal flowTop() const { return PdfDocument::MARGIN; }
    [[nodiscard]] qreal flowBottom() const;
    [[nodiscard]] PdfPageContent &page() { return pages.last(); }
    void startPage();
    void placeRows(const TableBox &table, qreal x);
    [[nodiscard]] std::pair<Row, Row> splitRow(const Row &row, qreal budget, bool forceOne) const;
    void fail(const QString &reason);

    QIODevice *m_output;
    QPdfWriter m_writer;
    std::unordered_map<quint64, QFontMetricsF> m_metrics;
    std::optional<CellBox> m_footer;
    qreal m_y = PdfDocument::MARGIN;
    bool m_pageHasContent = false;
};

} // namespace qtx
