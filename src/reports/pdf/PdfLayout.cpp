/*
 * Turns paragraphs, tables and images into recorded page contents, then writes these to a PDF when
 * the document is closed. Each add() measures its content, places it at the running height m_y and
 * starts a page when it would cross flowBottom(). Tables are first laid out into rows of cells
 * whose content is cut into bands, and those bands are the units that page breaks can separate.
 * Nothing reaches the output before close(), which is why page handlers can be told the total page
 * count. Errors met on the way are kept and make close() return false.
 */
#include "reports/pdf/PdfLayout.h"

#include "reports/pdf/PdfFaces.h"
#include "reports/pdf/PdfTable.h"

#include <QFileDevice>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <numeric>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

// Packs the face into the upper half and the rounded size into the lower half. The rounding
// matches PdfFaces::font, so sizes that give the same font, such as 9.8 and 10.2, share one entry.
quint64 metricsKey(const ReportFont &font)
{
    return (quint64(font.face) << 32) | quint64(qMax(1, qRound(font.size)));
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Where each run's text starts in the phrase's whole text.
struct FlatText {
    QString text;
    QList<qsizetype> starts;
    const Phrase *phrase;

    explicit FlatText(const Phrase &p)
        : phrase(&p)
    {
        for (const TextRun &run : p.runs()) {
            starts.append(text.size());
            text += run.text;
        }
    }
    // Finds the last run starting at or before the position. With starts {0, 5, 5}, position 5
    // gives run 2, so an empty run is passed over in favour of the one that holds the character.
    [[nodiscard]] int runAt(qsizetype position) const
    {
        const auto it = std::upper_bound(starts.begin(), starts.end(), position);
        return int(it - starts.begin()) - 1;
    }
};

} // namespace

qreal PdfLayout::CellBox::contentHeight() const
{
    return std::accumulate(
        bands.begin(), bands.end(), qreal(0), [](qreal sum, const Band &b) { return sum + b.height; });
}

// The least height covers the padding too: a minimum of 20 with padding 2 + 2 and content 24 gives
// 28, while content 10 gives 20.
qreal PdfLayout::CellBox::height() const
{
    const QMarginsF pad = cell.padding();
    return qMax(cell.minimumHeight(), pad.top() + contentHeight() + pad.bottom());
}

qreal PdfLayout::TableBox::height() const
{
    return std::accumulate(
        rows.begin(), rows.end(), qreal(0), [](qreal sum, const Row &r) { return sum + r.height; });
}

PdfLayout::PdfLayout(QIODevice *output)
    : m_output(output)
    , m_writer(output)
{
    // At 72 dpi without margins, one device unit is one point and the origin is the page corner,
    // so layout coordinates need no conversion.
    m_writer.setResolution(72);
    m_writer.setPageSize(QPageSize(QPageSize::A4));
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    m_writer.setCreator(u"Zorvik"_s);
    // There is at least one page from here on; page() takes the last one without checking.
    pages.append(PdfPageContent{});
}

// Defined here because the metrics map needs the complete QFontMetricsF, which the header only
// forward-declares.
PdfLayout::~PdfLayout() = default;

// Only the first reason is kept, since later failures often follow from it.
void PdfLayout::fail(const QString &reason)
{
    if (error.isEmpty())
        error = reason;
}

// Metrics are made against the writer, so measured widths are in the same units as the drawing. A
// face that does not load records the failure but still gets an entry, letting layout go on until
// close() reports it. References into the map stay valid when more entries are added.
const QFontMetricsF &PdfLayout::metrics(const ReportFont &font)
{
    const quint64 key = metricsKey(font);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        QString reason;
        if (!PdfFaces::ensureLoaded(font.face, &reason))
            fail(reason);
        it = m_metrics.emplace(key, QFontMetricsF(PdfFaces::font(font.face, font.size), &m_writer)).first;
    }
    return it->second;
}

qreal PdfLayout::measure(const ReportFont &font, QStringView text)
{
    return metrics(font).horizontalAdvance(text.toString());
}

// Works on the joined text of all runs, so a word may cross a change of font without becoming
// breakable there. The result has no lines for an empty phrase. Alignment 1 centres, 2 sets to the
// right and any other value leaves the line at the left; callers cast their enums to these
// numbers, so the enumerators must keep that order.
QList<PdfLayout::TextLine> PdfLayout::breakLines(const Phrase &phrase, qreal width, int alignment)
{
    QList<TextLine> lines;
    if (phrase.isEmpty())
        return lines;
    const FlatText flat(phrase);
    const QString &text = flat.text;

    // The width of text[from, to) set in its runs' fonts.
    auto widthOf = [&](qsizetype from, qsizetype to) {
        qreal w = 0;
        while (from < to) {
            const int run = flat.runAt(from);
            const qsizetype runEnd = run + 1 < flat.starts.size() ? flat.starts[run + 1] : text.size();
            const qsizetype end = qMin(to, runEnd);
            w += measure(phrase.runs()[run].font, QStringView(text).mid(from, end - from));
            from = end;
        }
        return w;
    };
    auto trimmedEnd = [&](qsizetype from, qsizetype to) {
        while (to > from && (text.at(to - 1).isSpace()))
            --to;
        return to;
    };
    // Builds one line from text[from, to) without its trailing spaces, one segment per run. An
    // empty range still gives a line with height, which keeps blank lines visible.
    auto emitLine = [&](qsizetype from, qsizetype to) {
        TextLine line;
        const qsizetype end = trimmedEnd(from, to);
        qreal x = 0;
        qsizetype pos = from;
        while (pos < end) {
            const int run = flat.runAt(pos);
            const qsizetype runEnd = run + 1 < flat.starts.size() ? flat.starts[run + 1] : text.size();
            const qsizetype segEnd = qMin(end, runEnd);
            QString piece = text.mid(pos, segEnd - pos);
            piece.removeIf(isLineBreak);
            const ReportFont &font = phrase.runs()[run].font;
            if (!piece.isEmpty()) {
                line.segments.append({font, piece, x});
                x += measure(font, piece);
            }
            pos = segEnd;
        }
        line.width = x;
        // The position is clamped because an empty line may start at the end of the text; its run
        // then lends the line its font.
        const int firstRun = flat.runAt(qMin(from, text.size() - 1));
        QList<ReportFont> fonts;
        for (const Segment &s : line.segments)
            fonts.append(s.font);
        if (fonts.isEmpty())
            fonts.append(phrase.runs()[firstRun].font);
        for (const ReportFont &f : fonts) {
            const QFontMetricsF &m = metrics(f);
            const qreal total = m.ascent() + m.descent();
            line.height = qMax(line.height, f.size);
            // Line height is the font size, not the taller ascent plus descent, so the baseline is
            // scaled to fit. Size 10 with ascent 9 and descent 3 puts it at 10 * 9 / 12 = 7.5.
            // With mixed fonts the largest height and ascent win.
            line.ascent = qMax(line.ascent, total > 0 ? f.size * m.ascent() / total : f.size);
        }
        // With width 200 and a line of 150, centring shifts by 25 and right alignment by 50. A
        // line wider than the space is not shifted to the left.
        const qreal slack = width - line.width;
        const qreal shift = alignment == 1 ? slack / 2 : alignment == 2 ? slack : 0;
        for (Segment &s : line.segments)
            s.x += qMax(qreal(0), shift);
        lines.append(line);
    };

    // Breaks text[from, to), which holds no line break, into lines.
    auto breakStretch = [&](qsizetype from, qsizetype to) {
        const QString stretch = text.mid(from, to - from);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, stretch);
        qsizetype lineStart = from;
        qreal lineWidth = 0; // up to the end of the last piece, its trailing spaces included
        qsizetype pieceStart = from;
        while (pieceStart < to) {
            qsizetype pieceEnd = breaks.toNextBoundary();
            // The finder counts from the start of the stretch and returns a negative value when it
            // is done; the rest then forms the last piece.
            pieceEnd = pieceEnd < 0 ? to : from + pieceEnd;
            if (pieceEnd <= pieceStart)
                continue;
            // Trailing spaces do not count when testing the fit, though they do count in lineWidth
            // once another piece follows. At width 100, a line of 40 takes a word of 58 even if
            // its trailing space would reach 101.
            const qreal fitWidth = widthOf(pieceStart, trimmedEnd(pieceStart, pieceEnd));
            // The first condition avoids emitting an empty line ahead of the first piece.
            if (lineStart < pieceStart && lineWidth + fitWidth > width) {
                emitLine(lineStart, pieceStart);
                lineStart = pieceStart;
                lineWidth = 0;
            }
            if (lineStart == pieceStart && fitWidth > width) {
                // A word wider than the space breaks between its characters.
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stretch);
                graphemes.setPosition(pieceStart - from);
                qsizetype last = pieceStart;
                for (qsizetype next = graphemes.toNextBoundary(); next > 0 && from + next <= pieceEnd;
                     next = graphemes.toNextBoundary()) {
                    // Breaks before the character that would overflow. At width 50 with characters
                    // 20 wide, the third reaches 60, so two are emitted and the third opens the
                    // next line. Requiring last > lineStart leaves at least one character on a
                    // line, however narrow the space.
                    if (last > lineStart && widthOf(lineStart, trimmedEnd(lineStart, from + next)) > width) {
                        emitLine(lineStart, last);
                        lineStart = last;
                    }
                    last = from + next;
                    if (last == pieceEnd)
                        break;
                }
                // Only the unfinished rest of the word remains on the current line, and following
                // pieces may join it.
                lineWidth = widthOf(lineStart, pieceEnd);
            } else {
                lineWidth += widthOf(pieceStart, pieceEnd);
            }
            pieceStart = pieceEnd;
        }
        if (lineStart < to)
            emitLine(lineStart, to);
    };

    // Each stretch between line breaks is broken on its own: Qt's line
    // breaker misses a line feed after a digit.
    qsizetype stretchStart = 0;
    while (stretchStart <= text.size()) {
        qsizetype stretchEnd = stretchStart;
        while (stretchEnd < text.size() && !isLineBreak(text.at(stretchEnd)))
            ++stretchEnd;
        // Two breaks in a row enclose an empty stretch, which becomes a blank line: "a\n\nb" gives
        // three lines.
        if (stretchEnd == stretchStart) {
            if (stretchEnd < text.size())
                emitLine(stretchStart, stretchEnd);
        } else {
            breakStretch(stretchStart, stretchEnd);
        }
        if (stretchEnd >= text.size())
            break;
        // "\r\n" is one break.
        stretchStart = stretchEnd + 1;
        if (text.at(stretchEnd) == u'\r' && stretchStart < text.size() && text.at(stretchStart) == u'\n')
            ++stretchStart;
        // A break that ends the text adds no blank line after it, so "a\n" gives one line.
        if (stretchStart == text.size())
            break;
    }
    return lines;
}

// Fills rows from left to right with the table's cells and gives each row the height of its
// tallest cell. Positions are relative to the table's left edge. Nested tables are laid out by
// recursion within the inner width of their cell.
PdfLayout::TableBox PdfLayout::layoutTable(const PdfTable &table, qreal availableWidth)
{
    TableBox box;
    const qreal tableWidth = availableWidth * table.widthPercentage() / 100;
    const QList<qreal> &relative = table.widths();
    const qreal total = std::accumulate(relative.begin(), relative.end(), qreal(0));
    // Holds the column edges, one more than there are columns, so that columnX[column + span] is
    // valid for the last column. Width 400 with relative widths 1 and 3 gives 0, 100, 400.
    QList<qreal> columnX{0};
    for (qreal w : relative)
        columnX.append(columnX.last() + tableWidth * w / total);
    const int columns = table.columns();

    Row row;
    int column = 0;
    // Called when the columns are full and once more after the last cell, so a partly filled last
    // row is kept; with nothing pending it does nothing.
    auto finishRow = [&] {
        if (row.cells.isEmpty())
            return;
        for (const CellBox &c : row.cells)
            row.height = qMax(row.height, c.height());
        box.rows.append(row);
        row = {};
        column = 0;
    };
    for (const PdfCell &cell : table.cells()) {
        // A span is cut at the table's right edge: in a table of three columns, a colspan of 2
        // starting in the last one becomes 1.
        const int span = qMin(cell.colspan(), columns - column);
        CellBox c{cell, columnX[column], columnX[column + span] - columnX[column], {}};
        const QMarginsF pad = cell.padding();
        const qreal inner = qMax(qreal(0), c.width - pad.left() - pad.right());
        if (const PdfTable *nested = cell.table()) {
            // Shared because the band's paint function outlives this call and is copied along with
            // its cell, for instance by splitRow.
            auto nestedBox = std::make_shared<TableBox>(layoutTable(*nested, inner));
            const qreal nestedWidth = inner * nested->widthPercentage() / 100;
            const qreal offset = nested->alignment() == PdfTable::Alignment::Centre
                ? (inner - nestedWidth) / 2
                : nested->alignment() == PdfTable::Alignment::Right ? inner - nestedWidth
                                                                    : 0;
            // The whole nested table is one band, so a page break does not divide it.
            c.bands.append({nestedBox->height(),
                [this, nestedBox, offset](PdfPageContent &page, QPointF at, qreal, qreal extra) {
                    paintTable(page, *nestedBox, at + QPointF(offset, 0), extra);
                }});
        } else if (const auto &image = cell.image()) {
            const PdfImage picture = *image;
            c.bands.append({picture.height(),
                [picture, align = cell.alignment()](PdfPageContent &page, QPointF at, qreal width, qreal) {
                    const qreal slack = width - picture.width();
                    const qreal dx = align == PdfCell::Alignment::Centre ? slack / 2
                        : align == PdfCell::Alignment::Right             ? slack
                                                                         : 0;
                    page.addImage(
                        QRectF(at.x() + qMax(qreal(0), dx), at.y(), picture.width(), picture.height()),
                        picture.image());
                }});
        } else {
            const int align = int(cell.alignment());
            for (const TextLine &line : breakLines(cell.phrase(), inner, align)) {
                // Each text line is its own band, which lets a long cell continue on the next page
                // between lines.
                c.bands.append({line.height, [line](PdfPageContent &page, QPointF at, qreal, qreal) {
                                    for (const Segment &s : line.segments)
                                        page.addText(
                                            s.font, QPointF(at.x() + s.x, at.y() + line.ascent), s.text);
                                }});
            }
        }
        row.cells.append(c);
        column += span;
        if (column >= columns)
            finishRow();
    }
    finishRow();
    // Header rows are limited to those that exist, because placeRows indexes rows by this count.
    box.headerRows = qMin(table.headerRows(), int(box.rows.size()));
    return box;
}

// Records the fill before the content and the border after it. The height may exceed what the
// cells need: a nested table takes the surplus as extra, other content is moved by vertical
// alignment. With height 60, padding 5 + 5 and content 30, the surplus is 20, so Middle moves down
// 10 and Bottom 20.
void PdfLayout::paintRow(PdfPageContent &page, const Row &row, QPointF at, qreal height) const
{
    for (const CellBox &c : row.cells) {
        const QRectF rect(at.x() + c.x, at.y(), c.width, height);
        if (const auto fill = c.cell.fill())
            page.addFill(rect, *fill);
        const QMarginsF pad = c.cell.padding();
        const qreal content = c.contentHeight();
        const qreal room = height - pad.top() - pad.bottom();
        qreal top = rect.top() + pad.top();
        qreal extra = 0;
        if (c.cell.table()) {
            extra = qMax(qreal(0), room - content);
        } else if (c.cell.verticalAlignment() == PdfCell::VerticalAlignment::Middle) {
            top += qMax(qreal(0), (room - content) / 2);
        } else if (c.cell.verticalAlignment() == PdfCell::VerticalAlignment::Bottom) {
            top += qMax(qreal(0), room - content);
        }
        const qreal innerWidth = c.width - pad.left() - pad.right();
        for (const Band &band : c.bands) {
            band.paint(page, QPointF(rect.left() + pad.left(), top), innerWidth, extra);
            top += band.height;
        }
        page.addBox(rect, c.cell.border(), c.cell.borderWidth(), c.cell.borderColour());
    }
}

void PdfLayout::paintTable(PdfPageContent &page, const TableBox &table, QPointF at, qreal extra) const
{
    qreal y = at.y();
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        // A nested table's last row stretches to its cell's height.
        const qreal h = table.rows[i].height + (i + 1 == table.rows.size() ? extra : 0);
        paintRow(page, table.rows[i], QPointF(at.x(), y), h);
        y += h;
    }
}

// The footer's height is read at each call, so a footer takes room only from content added after
// it was set.
qreal PdfLayout::flowBottom() const
{
    return PdfDocument::PAGE_HEIGHT - PdfDocument::MARGIN - (m_footer ? m_footer->height() : 0);
}

void PdfLayout::startPage()
{
    // The finished page must be squeezed before the append, while it is still the last. Appending
    // may also move the pages, so a reference from page() must not be held across this call.
    pages.last().squeeze();
    pages.append(PdfPageContent{});
    m_y = flowTop();
    m_pageHasContent = false;
}

// Does nothing on a page without content, so repeated calls do not leave blank pages.
void PdfLayout::newPage()
{
    if (m_pageHasContent)
        startPage();
}

// Lays the cell out as a full-width table of one column to get its wrapped bands and width. The
// resulting box is kept and painted on each page at close.
void PdfLayout::setFooter(const PdfCell &footer)
{
    PdfTable holder(1);
    holder.setWidthPercentage(100);
    holder.addCell(footer);
    const TableBox box = layoutTable(holder, PdfDocument::textWidth());
    if (!box.rows.isEmpty() && !box.rows.first().cells.isEmpty())
        m_footer = box.rows.first().cells.first();
}

void PdfLayout::add(const PdfParagraph &paragraph)
{
    m_y += paragraph.spacingBefore;
    const qreal width = PdfDocument::textWidth() - paragraph.indentLeft;
    const qreal x = PdfDocument::MARGIN + paragraph.indentLeft;
    for (const TextLine &line : breakLines(paragraph.phrase, width, int(paragraph.alignment))) {
        // A page is left only if it has content; a line higher than the whole page is therefore
        // placed anyway. After a page change m_y is back at the top, so the spacing before the
        // paragraph is not repeated.
        if (m_y + line.height > flowBottom() && m_pageHasContent)
            startPage();
        for (const Segment &s : line.segments)
            page().addText(s.font, QPointF(x + s.x, m_y + line.ascent), s.text);
        m_y += line.height;
        m_pageHasContent = true;
    }
    m_y += paragraph.spacingAfter;
}

void PdfLayout::add(const PdfImage &image)
{
    if (m_y + image.height() > flowBottom() && m_pageHasContent)
        startPage();
    const qreal slack = PdfDocument::textWidth() - image.width();
    const qreal dx = image.alignment() == PdfImage::Alignment::Centre ? slack / 2
        : image.alignment() == PdfImage::Alignment::Right             ? slack
                                                                      : 0;
    page().addImage(QRectF(PdfDocument::MARGIN + dx, m_y, image.width(), image.height()), image.image());
    m_y += image.height();
    m_pageHasContent = true;
}

// layoutTable applies the width percentage itself, so it gets the full text width; here the
// percentage only serves to find the left edge.
void PdfLayout::add(const PdfTable &table)
{
    const TableBox box = layoutTable(table, PdfDocument::textWidth());
    const qreal width = PdfDocument::textWidth() * table.widthPercentage() / 100;
    const qreal slack = PdfDocument::textWidth() - width;
    const qreal x = PdfDocument::MARGIN
        + (table.alignment() == PdfTable::Alignment::Centre       ? slack / 2
                : table.alignment() == PdfTable::Alignment::Right ? slack
                                                                  : 0);
    m_y += table.spacingBefore();
    placeRows(box, x);
    m_y += table.spacingAfter();
}

// Divides a row into what fits in the budget and what is left, cell by cell. With budget 50,
// padding 5 + 5 and bands of 12, three bands reach 46 and stay, the fourth would reach 58 and
// moves on. Both parts keep all cells, even those without bands, so fills and borders continue
// across the break.
std::pair<PdfLayout::Row, PdfLayout::Row> PdfLayout::splitRow(
    const Row &row, qreal budget, bool forceOne) const
{
    Row first;
    Row rest;
    for (const CellBox &c : row.cells) {
        CellBox head = c;
        CellBox tail = c;
        head.bands.clear();
        tail.bands.clear();
        const QMarginsF pad = c.cell.padding();
        qreal used = pad.top() + pad.bottom();
        for (const Band &band : c.bands) {
            // Once a band has moved on, all later ones follow it, even smaller ones, to keep their
            // order. forceOne lets each cell keep its first band whatever its height, so that
            // splitting makes progress.
            const bool fits = tail.bands.isEmpty()
                && (used + band.height <= budget || (forceOne && head.bands.isEmpty()));
            if (fits) {
                head.bands.append(band);
                used += band.height;
            } else {
                tail.bands.append(band);
            }
        }
        // The least height would otherwise push the head past the budget it was cut for.
        head.cell.setMinimumHeight(0);
        first.cells.append(head);
        rest.cells.append(tail);
    }
    for (const CellBox &c : first.cells)
        first.height = qMax(first.height, c.height());
    for (const CellBox &c : rest.cells)
        rest.height = qMax(rest.height, c.height());
    return {first, rest};
}

// Places rows one after another, keeping a row whole if a page can hold it and splitting it
// otherwise. Header rows are repeated on pages that a body row opens.
void PdfLayout::placeRows(const TableBox &table, qreal x)
{
    qreal headerHeight = 0;
    for (int i = 0; i < table.headerRows; ++i)
        headerHeight += table.rows[i].height;
    // Leaves m_pageHasContent untouched, so a page with only repeated headers still counts as
    // fresh and is not left again for the same row.
    auto repeatHeaders = [&] {
        for (int i = 0; i < table.headerRows; ++i) {
            paintRow(page(), table.rows[i], QPointF(x, m_y), table.rows[i].height);
            m_y += table.rows[i].height;
        }
    };
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        Row row = table.rows[r];
        const bool isHeader = r < table.headerRows;
        while (true) {
            const qreal room = flowBottom() - m_y;
            if (row.height <= room) {
                paintRow(page(), row, QPointF(x, m_y), row.height);
                m_y += row.height;
                m_pageHasContent = true;
                break;
            }
            // The height a fresh page offers to this row: repeated headers take their share from
            // body rows but not from the header rows themselves.
            const qreal fullPage = flowBottom() - flowTop() - (isHeader ? 0 : headerHeight);
            if (row.height <= fullPage || isHeader) {
                if (m_pageHasContent) {
                    startPage();
                    if (!isHeader)
                        repeatHeaders();
                    if (row.height <= flowBottom() - m_y)
                        continue;
                }
            }
            // Higher than a page: the part that fits here, the rest on the next.
            const bool atTop = !m_pageHasContent || m_y <= flowTop() + headerHeight;
            // On a fresh page one band per cell is forced, because another page would offer no
            // more room.
            auto [head, tail] = splitRow(row, flowBottom() - m_y, atTop);
            if (head.cells.isEmpty()
                || std::all_of(head.cells.begin(), head.cells.end(),
                    [](const CellBox &c) { return c.bands.isEmpty(); })) {
                if (atTop) {
                    // Nothing in it breaks (empty cells of a great least height): it
                    // stands whole, past the foot, rather than push onto page after page.
                    paintRow(page(), row, QPointF(x, m_y), row.height);
                    m_y += row.height;
                    m_pageHasContent = true;
                    break;
                }
                startPage();
                repeatHeaders();
                continue;
            }
            paintRow(page(), head, QPointF(x, m_y), head.height);
            m_y += head.height;
            m_pageHasContent = true;
            row = tail;
            // With no bands left the row is finished; any least height still held by the tail does
            // not open another page.
            if (std::all_of(
                    row.cells.begin(), row.cells.end(), [](const CellBox &c) { return c.bands.isEmpty(); }))
                break;
            startPage();
            if (!isHeader)
                repeatHeaders();
        }
    }
}

// Finishes the document in a fixed order: drop an unused last page, run the page handlers, then
// paint. The handlers come after the removal so that they get the final count, and before the
// error check because their text may still load a face that fails. A second call writes nothing
// and only reports whether an error was recorded.
bool PdfLayout::close()
{
    if (!open)
        return error.isEmpty();
    open = false;
    // A page that was started and never written to is not a page of the document.
    if (pages.size() > 1 && !m_pageHasContent && pages.last().isEmpty())
        pages.removeLast();
    for (qsizetype i = 0; i < pages.size() && pageEndHandler; ++i) {
        PdfPageCanvas canvas(pages[i], *this);
        pageEndHandler(canvas, int(i + 1), int(pages.size()));
    }
    if (!error.isEmpty())
        return false;
    if (!m_output || !m_output->isWritable()) {
        fail(u"the PDF cannot be written: %1"_s.arg(m_output ? m_output->errorString() : QString()));
        return false;
    }
    QPainter painter;
    if (!painter.begin(&m_writer)) {
        fail(u"the PDF writer could not start a page: %1"_s.arg(
            m_output ? m_output->errorString() : QString()));
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Beginning the painter already opens the first page, so a new one is requested only from
        // the second on.
        if (i > 0 && !m_writer.newPage()) {
            fail(u"the PDF writer could not start page %1"_s.arg(i + 1));
            painter.end();
            return false;
        }
        // The footer is recorded after the handler's drawing and ends at the bottom margin, in the
        // room flowBottom() kept free.
        if (m_footer) {
            const qreal top = PdfDocument::PAGE_HEIGHT - PdfDocument::MARGIN - m_footer->height();
            Row footerRow{{*m_footer}, m_footer->height()};
            footerRow.cells.first().x = 0;
            paintRow(pages[i], footerRow, QPointF(PdfDocument::MARGIN, top), footerRow.height);
        }
        pages[i].paint(painter);
        // What is painted is no longer needed.
        if (!keepPages)
            pages[i].clear();
    }
    if (!painter.end()) {
        fail(u"the PDF writer could not finish the document"_s);
        return false;
    }
    // Checked after end(), since that is when the last of the document is written and a full disk
    // may first show.
    if (const auto *file = qobject_cast<QFileDevice *>(m_output);
        file && file->error() != QFileDevice::NoError) {
        fail(u"the PDF could not be written: %1"_s.arg(file->errorString()));
        return false;
    }
    return true;
}

PdfPageCanvas::PdfPageCanvas(PdfPageContent &page, PdfLayout &layout)
    : m_page(page)
    , m_layout(layout)
{ }

// The phrase may divide the text into runs with different fonts, so each run starts where the
// measured width of the previous one ends.
void PdfPageCanvas::drawText(const ReportFont &font, const QPointF &baseline, const QString &text)
{
    QPointF at = baseline;
    const Phrase phrase = Phrase::of(text, font);
    for (const TextRun &run : phrase.runs()) {
        m_page.addText(run.font, at, run.text);
        at.rx() += m_layout.measure(run.font, run.text);
    }
}

void PdfPageCanvas::drawLine(const QLineF &line, qreal width, const QColor &colour)
{
    m_page.addLine(line, width, colour);
}

// Divides the text just as drawText does, so the result matches the width actually drawn and can
// be used to align it.
qreal PdfPageCanvas::textWidth(const ReportFont &font, const QString &text) const
{
    qreal w = 0;
    const Phrase phrase = Phrase::of(text, font);
    for (const TextRun &run : phrase.runs())
        w += m_layout.measure(run.font, run.text);
    return w;
}

} // namespace qtx
