#pragma once

#include "reports/pdf/PdfCell.h"
#include "reports/pdf/PdfImage.h"
#include "reports/pdf/PdfParagraph.h"
#include "reports/pdf/ReportFont.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace qtx {

class PdfTable;
struct PdfPageContent;
class PdfLayout;

// What a page-end handler draws with: text at an absolute position and
// rules, on the page being ended, in page coordinates (points from the top
// left corner).
class PdfPageCanvas
{
public:
    PdfPageCanvas(PdfPageContent &page, PdfLayout &layout);

    void drawText(const ReportFont &font, const QPointF &baseline, const QString &text);
    void drawLine(const QLineF &line, qreal width, const QColor &colour);
    [[nodiscard]] qreal textWidth(const ReportFont &font, const QString &text) const;

private:
    PdfPageContent &m_page;
    PdfLayout &m_layout;
};

// An A4 document built in memory: paragraphs, tables and images flow from
// the top of the text area between 36-point margins onto as many pages as
// they need. Everything is laid out when it is added, into one list of
// drawing steps per page; the pages are painted when the document closes, so
// a page-end handler already knows how many pages there are.
class PdfDocument
{
public:
    static constexpr qreal PAGE_WIDTH = 595;
    static constexpr qreal PAGE_HEIGHT = 842;
    static constexpr qreal MARGIN = 36;

    using PageEndHandler = std::function<void(PdfPageCanvas &canvas, int pageNumber, int pageCount)>;

    // Writes the PDF file into `output` when closed; `output` must outlive the document.
    explicit PdfDocument(QIODevice *output);
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    [[nodiscard]] bool isOpen() const;
    // Text at the foot of every page's text area; the flow ends above it.
    // Set it before any content.
    void setFooter(const PdfCell &footer);
    // Called for every page as it is painted, the last one included.
    void setPageEndHandler(PageEndHandler handler);

    void add(const PdfParagraph &paragraph);
    void add(const PdfTable &table);
    void add(const PdfImage &image);
    // Ends the page; a page that holds nothing yet is not ended twice.
    void newPage();

    // Paints every page into the output. False, with the reason, when a face
    // did not load or the writer could not paint: the output then holds no
    // document. Closing a closed document does nothing.
    bool close();
    [[nodiscard]] QString errorString() const;

    [[nodiscard]] int pageCount() const;
    // Keeps every page's drawing steps after they are painted at close, so
    // they can be painted again without layout (to measure the painting
    // alone); by default a painted page lets them go.
    void setKeepPages(bool keep);
    [[nodiscard]] const QList<PdfPageContent> &pages() const;
    [[nodiscard]] static constexpr qreal textWidth() { return PAGE_WIDTH - 2 * MARGIN; }
    // The width of the text in the font, as the document measures it.
    [[nodiscard]] qreal measure(const ReportFont &font, const QString &text) const;

private:
    std::unique_ptr<PdfLayout> m_layout;
};

} // namespace qtx
