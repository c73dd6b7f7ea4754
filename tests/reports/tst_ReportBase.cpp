/*
 * Draws small reports with ReportBase and the PDF classes under it, then reads the result back as
 * words with boxes, fonts, images and rendered pixels. SampleReport opens the base's helpers to
 * the tests, and its build() wraps a test's drawing steps between the start and the end of a
 * document. Expected positions are worked out in points from the page margin, the default table
 * width, font sizes and cell padding. A page rendered at 72 dpi has one pixel per point, while
 * checks of thin rules use 288 dpi and multiply by four.
 */
#include "reports/PavoFontUtil.h"
#include "reports/ReportBase.h"
#include "reports/pdf/PdfDocument.h"
#include "reports/pdf/PdfPageContent.h"
#include "support/PdfReadBack.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

using test::PdfReadBack;

namespace {

constexpr qreal TEXT_WIDTH = PdfDocument::textWidth();
// A table takes 80 percent of the text width unless told otherwise, and is centred. With 500
// points of text width it would be 400 wide and start 50 points inside the margin.
constexpr qreal DEFAULT_TABLE_WIDTH = TEXT_WIDTH * 0.8;
constexpr qreal DEFAULT_TABLE_LEFT = PdfDocument::MARGIN + (TEXT_WIDTH - DEFAULT_TABLE_WIDTH) / 2;

// A report variant that builds whatever a test hands it, with the base's helpers.
class SampleReport : public ReportBase
{
public:
    using Content = std::function<void(SampleReport &)>;

    SampleReport()
        : ReportBase(nullptr)
    { }

    // The order is fixed: generateReport() starts the document, the content may use doc only after
    // that, and pdfBytes is read once cleanUp() has finished the file. Calling build() again on
    // the same object starts over with a new document.
    QByteArray build(const Content &content)
    {
        generateReport(u"A-1"_s);
        content(*this);
        cleanUp();
        return pdfBytes;
    }

    using ReportBase::addBlankRowToTable;
    using ReportBase::addImageToDocument;
    using ReportBase::addInfoNameValueCellsToTable;
    using ReportBase::addNameValueCellsNC;
    using ReportBase::addNameValueCellsToTable;
    using ReportBase::addNameValueCellsToTableNC;
    using ReportBase::addTableToDocument;
    using ReportBase::addTextCellToTable;
    using ReportBase::addTextToDocument;
    using ReportBase::bFont;
    using ReportBase::doc;
    using ReportBase::font;
};

// Takes pixel positions, so callers scale points themselves when the page is not rendered at 72
// dpi. For a neutral grey the result equals the channel value: a fill of 0.8 gives 0.8 * 255 =
// 204.
int grey(const QImage &page, qreal x, qreal y)
{
    return qGray(page.pixel(qRound(x), qRound(y)));
}

// Dark pixels in a region of a page drawn at 72 dpi: how much ink text left there.
int ink(const QImage &page, const QRect &region)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // include them.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            count += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    }
    return count;
}

// Grows the smallest rectangle that holds the dark pixels. It starts as a null rectangle, which
// adds nothing to a union and is also what comes back when the region has no ink.
QRect inkBox(const QImage &page, const QRect &region)
{
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Keeps the order and length of the list, so an index found in the texts can be used on the words
// to reach their boxes.
QStringList wordTexts(const QList<PdfReadBack::Word> &words)
{
    QStringList texts;
    for (const auto &w : words)
        texts.append(w.text);
    return texts;
}

} // namespace

class tst_ReportBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern holds for one test function only, which is why it is set here and not once for
    // the whole class.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void emptyGreyBoxedCellIsLightGreyWithoutText();
    void keptPagesPaintTheSameTextAgain();
    void nameValueCellsShareTheGreyFill();
    void blankRowAddsOneSpacerRowOfPadding();
    void tableRunsOntoThreePagesWithItsHeaderOnEach();
    void spannedCellCoversItsColumns();
    void cellsCentreAndParagraphsIndent();
    void nestedTableStretchesToItsCell();
    void rowHigherThanAPageSplitsBetweenLines();
    void rowThatCannotSplitStandsWhole();
    void wordWiderThanItsCellBreaksBetweenCharacters();
    void pageMarkStandsWhereItIsWritten();
    void footerStandsAtTheFootOfEveryPage();
    void onlyTheFacesUsedAreEmbedded();
    void scriptsOutsideAFaceComeFromTheFallback_data();
    void scriptsOutsideAFaceComeFromTheFallback();
    void fallbackDrawnBoldAndItalic();
    void imageKeepsItsPixels();
    void secondGenerateStartsANewDocument();
    void writerThatCannotPaintGivesNoBytes();
    void sampleReportReadsBackWhole();
};

// What the benchmarks paint alone: the pages' drawing steps outlive the painting
// only when asked to, and painted again they give the same text.
void tst_ReportBase::keptPagesPaintTheSameTextAgain()
{
    // Both reports are built from this same content, and 120 lines are enough to need more than
    // one page.
    const auto content = [](SampleReport &r) {
        for (int i = 0; i < 120; ++i)
            r.addTextToDocument(u"Line %1 of the kept document"_s.arg(i));
    };
    SampleReport plain;
    QVERIFY(!plain.build(content).isEmpty());
    // The list of pages keeps its length after painting; what is dropped is the drawing steps
    // inside each page.
    QVERIFY(plain.pages().size() > 1);
    for (const PdfPageContent &page : plain.pages())
        QVERIFY(page.isEmpty());

    SampleReport kept;
    // Must be set before build(), because the steps are discarded as the document is painted.
    kept.setKeepPages(true);
    const PdfReadBack original(kept.build(content));
    QCOMPARE(kept.pages().size(), qsizetype(original.pageCount()));
    QByteArray again;
    QBuffer buffer(&again);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one painter unit is one point, the unit the pages are laid out in. Together with
    // the zero margins below, the kept steps land where they did the first time.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // A new QPdfWriter already stands on its first page, so newPage() is called only between
    // pages; calling it for the first one would leave a blank page in front.
    for (qsizetype i = 0; i < kept.pages().size(); ++i) {
        if (i > 0)
            writer.newPage();
        kept.pages().at(i).paint(painter);
    }
    // Ending the painter completes the PDF in the buffer. Reading the bytes earlier would give an
    // unfinished file.
    painter.end();
    const PdfReadBack repainted(again);
    QVERIFY2(repainted.isValid(), qPrintable(repainted.error()));
    QCOMPARE(repainted.text(), original.text());
}

// Covers a cell with a fill and a box but no text: the fill must have the right shade, the box
// must be drawn on the edges with the right thickness, and no stray text may appear.
void tst_ReportBase::emptyGreyBoxedCellIsLightGreyWithoutText()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(2);
        // The first cell makes the row tall enough to sample the second one.
        r.addTextCellToTable(table, u"one\ntwo\nthree\nfour"_s, PdfCell::Alignment::Left);
        r.addTextCellToTable(table, QString(), PdfCell::Alignment::Centre, PdfCell::Box, 0.8);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.text().simplified(), u"one two three four"_s);
    const QImage page = back.render(1);
    const qreal cellLeft = DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH / 2;
    // Four lines of text plus 2 points of padding above and below.
    const qreal rowHeight = 4 * ReportBase::FONT_SIZE + 4;
    // Inside the cell: the fill, grey 0.8 reading as 204.
    QCOMPARE(grey(page, cellLeft + DEFAULT_TABLE_WIDTH / 4, PdfDocument::MARGIN + rowHeight / 2), 204);
    // Its box: a black rule of half a point on its edges, two pixels at 288 dpi.
    const QImage fine = back.render(1, 288);
    // The left edge of the cell, halfway down the row, in pixels at four to the point.
    QCOMPARE(grey(fine, cellLeft * 4, (PdfDocument::MARGIN + rowHeight / 2) * 4), 0);
    QCOMPARE(grey(fine, (cellLeft + DEFAULT_TABLE_WIDTH / 4) * 4, (PdfDocument::MARGIN + rowHeight) * 4), 0);
    // The rule is centred on the edge and reaches about one pixel to each side, so three pixels
    // further down the paper must be white again.
    QCOMPARE(
        grey(fine, (cellLeft + DEFAULT_TABLE_WIDTH / 4) * 4, (PdfDocument::MARGIN + rowHeight) * 4 + 3), 255);
    // Beside the table, nothing.
    QCOMPARE(grey(page, DEFAULT_TABLE_LEFT - 5, PdfDocument::MARGIN + rowHeight / 2), 255);
}

// One grey value given to the helper must fill both the name cell and the value cell, and must not
// carry over to the next pair.
void tst_ReportBase::nameValueCellsShareTheGreyFill()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(2);
        r.addNameValueCellsToTable(table, u"N"_s, u"V"_s, PdfCell::NoBorder, PdfCell::Alignment::Left, 0.8);
        r.addNameValueCellsToTable(table, u"N2"_s, u"V2"_s);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QImage page = back.render(1);
    const qreal y = PdfDocument::MARGIN + 4; // inside the first row, which is 8 + 4 points high
    const qreal right = DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH;
    // Sampled 5 points short of each cell's right edge, away from the short text at the left, so
    // that a letter is not mistaken for the fill.
    QCOMPARE(grey(page, DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH / 2 - 5, y), 204);
    QCOMPARE(grey(page, right - 5, y), 204);
    // The second pair has no fill.
    QCOMPARE(grey(page, right - 5, y + 12), 255);
    QStringList words = wordTexts(back.words());
    words.sort();
    QCOMPARE(words, (QStringList{u"N"_s, u"N2"_s, u"V"_s, u"V2"_s}));
}

// Compares the height of "D" with and without the blank row. That row holds no line of text, so
// only its padding counts: 2 points above and 2 below make the expected 4.
void tst_ReportBase::blankRowAddsOneSpacerRowOfPadding()
{
    auto secondRowTop = [](bool withBlank) {
        SampleReport report;
        const QByteArray pdf = report.build([withBlank](SampleReport &r) {
            PdfTable table(3);
            r.addTextCellToTable(table, u"A"_s);
            r.addTextCellToTable(table, u"B"_s);
            r.addTextCellToTable(table, u"C"_s);
            if (withBlank)
                r.addBlankRowToTable(table);
            r.addTextCellToTable(table, u"D"_s);
            r.addTableToDocument(table);
            // Three cells, then three blank ones for the three columns, then "D" make 7. A failing
            // QCOMPARE returns from this inner lambda only, so the rest of the test still runs.
            QCOMPARE(table.cells().size(), withBlank ? 7 : 4);
        });
        const PdfReadBack back(pdf);
        return back.firstWord(u"D"_s).box.top();
    };
    const qreal without = secondRowTop(false);
    QVERIFY(without > PdfDocument::MARGIN);
    QCOMPARE(secondRowTop(true) - without, 4.0);
}

// Checks both halves of a page break in a table: the header row is repeated at the same height on
// every page, and the body rows carry on without loss or repetition.
void tst_ReportBase::tableRunsOntoThreePagesWithItsHeaderOnEach()
{
    SampleReport report;
    constexpr int ROWS = 80;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(2);
        // The first two cells added, one for each column, thereby become the header row.
        table.setHeaderRows(1);
        r.addTextCellToTable(table, u"Question"_s, PdfCell::Alignment::Left, PdfCell::Box, 0.8);
        r.addTextCellToTable(table, u"Answer"_s, PdfCell::Alignment::Left, PdfCell::Box, 0.8);
        for (int i = 1; i <= ROWS; ++i) {
            // Two lines each: 24 points, about thirty rows a page.
            r.addTextCellToTable(
                table, u"Row%1\nsecond line"_s.arg(i), PdfCell::Alignment::Left, PdfCell::Box);
            r.addTextCellToTable(table, u"Yes"_s, PdfCell::Alignment::Left, PdfCell::Box);
        }
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const int pages = back.pageCount();
    QCOMPARE(pages, 3);
    QStringList rows;
    for (int p = 1; p <= pages; ++p) {
        const QList<PdfReadBack::Word> words = back.wordsOn(p);
        // Each page starts with the header row, once, at the same height.
        const QStringList texts = wordTexts(words);
        QCOMPARE(texts.count(u"Question"_s), 1);
        QCOMPARE(texts.count(u"Answer"_s), 1);
        // The texts and the words share their indexes. The header is also the first word on page
        // one, so its height there is the reference for the other pages.
        const qreal headerTop = words.at(texts.indexOf(u"Question"_s)).box.top();
        QCOMPARE(headerTop, back.wordsOn(1).at(0).box.top());
        QCOMPARE(words.at(texts.indexOf(u"Answer"_s)).box.top(), headerTop);
        for (const auto &w : words)
            QVERIFY(w.box.top() >= headerTop);
        for (const auto &w : words) {
            if (w.text.startsWith(u"Row"_s))
                rows.append(w.text);
            // The text must stop at the bottom margin, with one point of tolerance for the box's
            // reach below the baseline.
            QVERIFY2(
                w.box.bottom() <= PdfDocument::PAGE_HEIGHT - PdfDocument::MARGIN + 1, qPrintable(w.text));
        }
    }
    QStringList expected;
    for (int i = 1; i <= ROWS; ++i)
        expected.append(u"Row%1"_s.arg(i));
    // Only the "Row" words are collected, page after page, so equality with the full sequence
    // rules out rows lost, doubled or swapped at a break.
    QCOMPARE(rows, expected);
}

// The first cell takes two of three columns, so "Third" must fill the last column and "One" must
// start the next row.
void tst_ReportBase::spannedCellCoversItsColumns()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(3);
        table.setWidthPercentage(100);
        PdfCell wide(PavoFontUtil::processNormalText(u"Wide"_s, 10));
        wide.setColspan(2);
        table.addCell(wide);
        table.addCell(PavoFontUtil::processNormalText(u"Third"_s, 10));
        table.addCell(PavoFontUtil::processNormalText(u"One"_s, 10));
        table.addCell(PavoFontUtil::processNormalText(u"Two"_s, 10));
        table.addCell(PavoFontUtil::processNormalText(u"Three"_s, 10));
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const qreal column = TEXT_WIDTH / 3;
    const qreal left = PdfDocument::MARGIN + PdfCell::PADDING;
    // Positions are compared in tenths of a point, which absorbs small rounding in the read-back.
    // With columns of width c, "Third" starts 2c and "Two" one c to the right of "Wide".
    QCOMPARE(qRound(back.firstWord(u"Wide"_s).box.left() * 10), qRound(left * 10));
    QCOMPARE(qRound(back.firstWord(u"Third"_s).box.left() * 10), qRound((left + 2 * column) * 10));
    QCOMPARE(qRound(back.firstWord(u"Two"_s).box.left() * 10), qRound((left + column) * 10));
    QVERIFY(back.firstWord(u"Two"_s).box.top() > back.firstWord(u"Wide"_s).box.bottom());
}

void tst_ReportBase::cellsCentreAndParagraphsIndent()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(3);
        table.setWidthPercentage(100);
        table.addCell(PavoFontUtil::processNormalText(u"one\ntwo\nthree\nfour\nfive"_s, 10));
        PdfCell middle(PavoFontUtil::processNormalText(u"middle"_s, 10));
        middle.setVerticalAlignment(PdfCell::VerticalAlignment::Middle);
        table.addCell(middle);
        PdfCell padded(PavoFontUtil::processNormalText(u"padded"_s, 10));
        // QMarginsF takes left, top, right and bottom. Only the left side differs from the usual 2
        // points, so this text must still start level with "one".
        padded.setPadding(QMarginsF(20, 2, 2, 2));
        table.addCell(padded);
        r.addTableToDocument(table);
        // The last three values are the space before, the space after and the left indent, so the
        // text starts 10 points below the table and 30 points in from the margin.
        r.doc->add(PdfParagraph{
            PavoFontUtil::processNormalText(u"indented"_s, 10), PdfParagraph::Alignment::Left, 10, 0, 30});
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    // Five lines of 10 points and 2 points of padding each side: the row is 54
    // points high, and one line centred in it starts 20 points below the first.
    const qreal top = back.firstWord(u"one"_s).box.top();
    // The row leaves 54 - 4 = 50 points for content. A 10-point line centred there has 40 points
    // to spare, 20 of them above it.
    QVERIFY(qAbs(back.firstWord(u"middle"_s).box.top() - top - 20) < 0.01);
    QCOMPARE(back.firstWord(u"padded"_s).box.top(), top);
    const qreal third = PdfDocument::MARGIN + 2 * TEXT_WIDTH / 3;
    QCOMPARE(qRound(back.firstWord(u"padded"_s).box.left() * 10), qRound((third + 20) * 10));
    QCOMPARE(qRound(back.firstWord(u"indented"_s).box.left() * 10), qRound((PdfDocument::MARGIN + 30) * 10));
    // The paragraph starts 10 points below the row; "one" stood 2 points of padding into it.
    QVERIFY(qAbs(back.firstWord(u"indented"_s).box.top() - top - (54 + 10 - 2)) < 0.01);
}

// The nested table's two short rows need much less height than the six lines beside them. Its last
// row must be stretched down to the foot of the outer row, or a white gap would show under the
// grey.
void tst_ReportBase::nestedTableStretchesToItsCell()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable nested(1);
        nested.setWidthPercentage(100);
        r.addTextCellToTable(nested, u"top"_s, PdfCell::Alignment::Left, PdfCell::Box);
        r.addTextCellToTable(nested, u"last"_s, PdfCell::Alignment::Left, PdfCell::Box, 0.8);
        PdfTable outer(2);
        r.addTextCellToTable(outer, u"1\n2\n3\n4\n5\n6"_s, PdfCell::Alignment::Left, PdfCell::Box);
        outer.addCell(PdfCell(nested));
        r.addTableToDocument(outer);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QImage page = back.render(1);
    const qreal rowBottom = PdfDocument::MARGIN + 6 * ReportBase::FONT_SIZE + 4;
    // Three quarters across the outer table is the middle of its second column, where the nested
    // table stands.
    const qreal x = DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH * 0.75;
    // The grey last row reaches the foot of the outer row, far below its own text.
    QCOMPARE(grey(page, x, rowBottom - 3), 204);
    // Shows that the grey sampled above comes from the stretched row and not from the text's own
    // line, which ends more than 30 points higher.
    QVERIFY(back.firstWord(u"last"_s).box.bottom() < rowBottom - 30);
    // A cell made from the table has no padding: the nested table starts at the cell's edge.
    QCOMPARE(qRound(back.firstWord(u"top"_s).box.left() * 10),
        qRound((DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH / 2 + PdfCell::PADDING) * 10));
}

// A single row of 100 lines does not fit on one page even when it starts at the top, so it has to
// be cut, and only between lines. The short neighbour stays with the first part.
void tst_ReportBase::rowHigherThanAPageSplitsBetweenLines()
{
    SampleReport report;
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines.append(u"Line%1"_s.arg(i));
    const QByteArray pdf = report.build([&lines](SampleReport &r) {
        PdfTable table(2);
        r.addTextCellToTable(table, lines.join(u'\n'), PdfCell::Alignment::Left, PdfCell::Box);
        r.addTextCellToTable(table, u"beside"_s, PdfCell::Alignment::Left, PdfCell::Box);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"split-row"_s);
    QCOMPARE(back.pageCount(), 2);
    QStringList read;
    for (const auto &w : back.words()) {
        if (w.text.startsWith(u"Line"_s))
            read.append(w.text);
        QVERIFY(w.box.bottom() <= PdfDocument::PAGE_HEIGHT - PdfDocument::MARGIN + 1);
    }
    // Each line is read back once and in order, so none is cut through, dropped or printed on both
    // pages.
    QCOMPARE(read, lines);
    QCOMPARE(back.firstWord(u"beside"_s).page, 1);
}

// An empty cell has no lines to cut between, so its row can only be moved as a whole. Page 1 holds
// "before", page 2 the row and page 3 "after". The exact page count also shows that the move is
// not repeated endlessly.
void tst_ReportBase::rowThatCannotSplitStandsWhole()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        r.addTextToDocument(u"before"_s);
        PdfTable table(1);
        PdfCell tall;
        // The full page height is more than the area between the margins, so this row fits on no
        // page, not even a fresh one.
        tall.setMinimumHeight(PdfDocument::PAGE_HEIGHT);
        table.addCell(tall);
        r.addTableToDocument(table);
        r.addTextToDocument(u"after"_s);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    // Moved once to a fresh page, where it stands past the foot; what follows goes on.
    QCOMPARE(back.firstWord(u"before"_s).page, 1);
    QCOMPARE(back.firstWord(u"after"_s).page, 3);
    QCOMPARE(back.pageCount(), 3);
}

// The first of six narrow columns gets three short words and one that is wider than the cell. The
// long word must be broken without losing a character or crossing the cell's right edge.
void tst_ReportBase::wordWiderThanItsCellBreaksBetweenCharacters()
{
    SampleReport report;
    const QString word = u"Pneumonoultramicroscopicsilicovolcanoconiosis"_s;
    const QByteArray pdf = report.build([&word](SampleReport &r) {
        PdfTable table(6);
        r.addTextCellToTable(table, u"short words here "_s + word, PdfCell::Alignment::Left, PdfCell::Box);
        // Fills the remaining five columns to complete the row; these words are skipped when
        // reading back.
        for (int i = 0; i < 5; ++i)
            r.addTextCellToTable(table, u"x"_s, PdfCell::Alignment::Left, PdfCell::Box);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const qreal cellRight = DEFAULT_TABLE_LEFT + DEFAULT_TABLE_WIDTH / 6;
    QString joined;
    qreal lastTop = 0;
    int lines = 0;
    for (const auto &w : back.words()) {
        if (w.text == u"x"_s)
            continue;
        QVERIFY2(w.box.right() <= cellRight, qPrintable(w.text));
        // Words on the same line share their top, so a greater top means that a new line has
        // begun. Starting from 0 counts the first line as well.
        if (w.box.top() > lastTop)
            ++lines;
        lastTop = w.box.top();
        joined += w.text;
    }
    // Pieces of the broken word come back as separate words. Joining everything without spaces
    // restores it, so the expected text has no spaces either.
    QCOMPARE(joined, u"shortwordshere"_s + word);
    QVERIFY(lines >= 4);
}

// Checks that text drawn by the page-end handler lands where it was put, and that textWidth()
// agrees with the width really drawn, because the total is placed directly after the measured
// prefix.
void tst_ReportBase::pageMarkStandsWhereItIsWritten()
{
    const ReportFont mark{ReportFace::Courier, 10};
    SampleReport report;
    QList<qreal> prefixWidths;
    const QByteArray pdf = report.build([&](SampleReport &r) {
        // The handler is given the final page count already for page 1, as the expected "Page 1 of
        // 3" shows. It captures locals by reference, which is sound here because it runs before
        // build() returns.
        r.doc->setPageEndHandler([&](PdfPageCanvas &canvas, int page, int count) {
            const QString prefix = u"Page %1 of "_s.arg(page);
            const qreal baseline = PdfDocument::PAGE_HEIGHT - 30;
            canvas.drawText(mark, QPointF(20, baseline), prefix);
            const qreal width = canvas.textWidth(mark, prefix);
            prefixWidths.append(width);
            canvas.drawText(mark, QPointF(20 + width, baseline), QString::number(count));
        });
        for (int i = 0; i < 3; ++i) {
            r.addTextToDocument(u"Section %1"_s.arg(i + 1));
            r.doc->newPage();
        }
        // The last newPage ended a page; a fourth, empty page is not made.
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QList<PdfReadBack::Word> words = back.wordsOn(p);
        QStringList texts = wordTexts(words);
        // The mark is the last thing read on each page, so its four words are taken from the end,
        // after the section text.
        QCOMPARE(texts.mid(texts.size() - 4), (QStringList{u"Page"_s, QString::number(p), u"of"_s, u"3"_s}));
        QVERIFY(qAbs(words.at(words.size() - 4).box.left() - 20) <= 0.05);
        // For page 1 the prefix is 60 points wide, so the total must start at 20 + 60 = 80 points
        // from the left edge.
        QVERIFY2(qAbs(words.last().box.left() - (20 + prefixWidths.at(p - 1))) <= 0.05,
            qPrintable(u"%1 against %2"_s.arg(words.last().box.left()).arg(20 + prefixWidths.at(p - 1))));
    }
    // Courier at 10 points: ten characters of 6 points each.
    QCOMPARE(prefixWidths.first(), 60.0);
}

// The table has to leave room for the footer on both pages: no entry may reach into it, and its
// text and top rule must appear each time. The Chinese word makes sure that a footer may mix
// faces.
void tst_ReportBase::footerStandsAtTheFootOfEveryPage()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfCell footer(
            PavoFontUtil::processBoldText(u"Issued on behalf of 北京 Client"_s, 10, QColor(180, 180, 180)));
        footer.setAlignment(PdfCell::Alignment::Centre);
        // Only the top edge is drawn, in its own grey of 100, so it can be told from the text,
        // which is a lighter 180.
        footer.setBorder(PdfCell::Top);
        footer.setBorderColour(QColor(100, 100, 100));
        r.doc->setFooter(footer);
        PdfTable table(1);
        for (int i = 1; i <= 70; ++i)
            r.addTextCellToTable(table, u"Entry%1"_s.arg(i), PdfCell::Alignment::Left, PdfCell::Box);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.pageCount(), 2);
    back.saveSample(1, u"footer"_s);
    // The footer cell: 2 points of padding, a 10-point line, 2 points of padding, ending at the margin.
    const qreal footerTop = PdfDocument::PAGE_HEIGHT - PdfDocument::MARGIN - 14;
    for (int p = 1; p <= 2; ++p) {
        const QList<PdfReadBack::Word> words = back.wordsOn(p);
        const QStringList texts = wordTexts(words);
        QCOMPARE(texts.mid(texts.size() - 6),
            (QStringList{u"Issued"_s, u"on"_s, u"behalf"_s, u"of"_s, u"北京"_s, u"Client"_s}));
        const PdfReadBack::Word &issued = words.at(texts.indexOf(u"Issued"_s));
        QVERIFY(issued.box.top() >= footerTop);
        for (const auto &w : words) {
            if (w.text.startsWith(u"Entry"_s))
                QVERIFY2(w.box.bottom() <= footerTop, qPrintable(w.text));
        }
        // Grey text on a grey rule across the text width.
        const QImage page = back.render(p, 288);
        // Ten points in from the margin is well left of the centred text, so the pixel belongs to
        // the rule alone.
        QCOMPARE(grey(page, (PdfDocument::MARGIN + 10) * 4, footerTop * 4), 100);
    }
}

// The table uses three faces, and the file must contain exactly those three. A further name in the
// list would mean that an unused face had been written as well.
void tst_ReportBase::onlyTheFacesUsedAreEmbedded()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        PdfTable table(2);
        r.addNameValueCellsToTable(table, u"Name"_s, u"Value"_s); // Times-Bold and Times-Roman
        r.addTextCellToTable(table, u"Calibri bold"_s);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QStringList names;
    for (const auto &f : back.fonts()) {
        QVERIFY2(f.embedded, qPrintable(f.name));
        // These are the type and encoding names as the read-back reports them. Identity-H
        // addresses glyphs by two-byte codes, which is what lets one font carry text beyond a
        // single-byte character set.
        QCOMPARE(f.type, u"CID TrueType"_s);
        QCOMPARE(f.encoding, u"Identity-H"_s);
        names.append(f.name);
    }
    names.sort();
    QCOMPARE(names, (QStringList{u"Carlito-Bold"_s, u"LiberationSerif"_s, u"LiberationSerif-Bold"_s}));
}

// Each text has Latin letters on both sides of a foreign word, which gives the three runs expected
// by the test: own face, fallback, own face.
void tst_ReportBase::scriptsOutsideAFaceComeFromTheFallback_data()
{
    QTest::addColumn<ReportFace>("face");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese in Courier") << ReportFace::Courier << u"Store 北京市 open"_s;
    QTest::newRow("Thai in Courier-Bold") << ReportFace::CourierBold << u"Shop ร้านค้า open"_s;
    QTest::newRow("Chinese in Calibri") << ReportFace::Calibri << u"Store 北京市 open"_s;
    QTest::newRow("Thai in Calibri bold") << ReportFace::CalibriBold << u"Shop ร้านค้า open"_s;
    // Hebrew needs the fallback in the Calibri faces, whereas the serif face has Hebrew letters of
    // its own.
    QTest::newRow("Hebrew in Calibri italic") << ReportFace::CalibriItalic << u"Store חנות open"_s;
    QTest::newRow("Hebrew in Calibri") << ReportFace::Calibri << u"Store חנות open"_s;
}

void tst_ReportBase::scriptsOutsideAFaceComeFromTheFallback()
{
    QFETCH(ReportFace, face);
    QFETCH(QString, text);
    SampleReport report;
    // Phrase::of() splits the text by which face can draw it. The phrase is kept outside the
    // lambda so that its runs can be examined after the document has been read back.
    const Phrase phrase = Phrase::of(text, ReportFont{face, 10});
    const QByteArray pdf = report.build([&](SampleReport &r) {
        PdfTable table(1);
        table.addCell(phrase);
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    // Read back as written; pdftotext marks right-to-left text with embedding controls.
    // pdftotext marks right-to-left text with embedding controls and drops the
    // space after it, so the words are compared.
    QString read = back.text();
    read.remove(QRegularExpression(u"[\\x{202A}-\\x{202E}]"_s));
    QCOMPARE(read.simplified().remove(u' '), QString(text).remove(u' '));
    QCOMPARE(phrase.runs().size(), 3);
    QCOMPARE(phrase.runs().at(1).font.face, ReportFace::Unicode);
    QStringList names;
    for (const auto &f : back.fonts())
        names.append(f.name);
    QVERIFY2(names.contains(u"QtxReportUnicode-Regular"_s), qPrintable(names.join(u", "_s)));
    // Exactly two fonts: the requested face for the Latin parts and the fallback for the rest.
    QCOMPARE(names.size(), 2);
}

// The fallback is embedded as a single regular face, so bold and italic are made while drawing.
// The test compares the amount and the spread of ink, since the extracted text is the same for all
// three.
void tst_ReportBase::fallbackDrawnBoldAndItalic()
{
    SampleReport report;
    const QString word = u"中文字"_s;
    const QByteArray pdf = report.build([&](SampleReport &r) {
        PdfTable table(3);
        table.setWidthPercentage(100);
        // Set before the cells are added; border lines would be counted as ink and blur the
        // comparison.
        table.defaultCell().setBorder(PdfCell::NoBorder);
        table.addCell(PavoFontUtil::processNormalText(word, 40));
        table.addCell(PavoFontUtil::processBoldText(word, 40));
        table.addCell(PavoFontUtil::processIcalicText(word, 40));
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.text().simplified(), (QStringList{word, word, word}.join(u' ')));
    back.saveSample(1, u"fallback-bold-italic"_s);
    const QImage page = back.render(1);
    const int column = qRound(TEXT_WIDTH / 3);
    // One column each, starting at the 36-point margin. A height of 50 covers the 40-point line
    // with its padding.
    auto region = [&](int i) { return QRect(36 + i * column, 36, column, 50); };
    const int regular = ink(page, region(0));
    // Makes sure that something was drawn at all. With no ink, the comparisons that follow would
    // say nothing about the glyphs.
    QVERIFY(regular > 200);
    // Bold: the outline stroke adds ink.
    QVERIFY2(ink(page, region(1)) > regular * 1.15,
        qPrintable(u"%1 against %2"_s.arg(ink(page, region(1))).arg(regular)));
    // Italic: the slant widens the ink but adds little.
    const QRect upright = inkBox(page, region(0));
    const QRect slanted = inkBox(page, region(2));
    QVERIFY(slanted.width() > upright.width() + 4);
    // Slanting moves ink sideways without adding a stroke, so the amount has to stay within a
    // tenth of the upright text's.
    QVERIFY(qAbs(ink(page, region(2)) - regular) < regular / 10);
}

// The picture has 75 by 75 pixels but is shown at 150 by 150 points. The file must hold the
// original pixels, with the enlargement left to the placement on the page.
void tst_ReportBase::imageKeepsItsPixels()
{
    QImage picture(75, 75, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const auto image = PdfImage::fromBytes(png, 150, 150);
    QVERIFY(image);
    // Bytes that cannot be decoded as a picture give an empty result, which a caller has to check
    // before using the image.
    QVERIFY(!PdfImage::fromBytes("not a picture", 10, 10));

    SampleReport report;
    const QByteArray pdf = report.build([&](SampleReport &r) { r.addImageToDocument(*image); });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QList<PdfReadBack::Image> images = back.images();
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().width, 75);
    QCOMPARE(images.first().height, 75);
    // Drawn at 150 points from the top left corner of the text area.
    const QImage page = back.render(1);
    // The picture covers 36 to 186 points in both directions. A point at 176 is therefore blue,
    // and one at 191, tested next, is white paper.
    QVERIFY(qBlue(page.pixel(36 + 140, 36 + 140)) > 250 && qRed(page.pixel(36 + 140, 36 + 140)) < 5);
    QCOMPARE(QColor(page.pixel(36 + 155, 36 + 140)), QColor(Qt::white));
}

// Uses one report object twice. The second file may hold nothing of the first, while settings made
// by the caller, here the value font, must survive the restart.
void tst_ReportBase::secondGenerateStartsANewDocument()
{
    SampleReport report;
    report.font = ReportFont{ReportFace::Courier};
    const QByteArray first = report.build([](SampleReport &r) {
        PdfTable table(2);
        r.addNameValueCellsToTable(table, u"First"_s, u"document"_s);
        r.addTableToDocument(table);
    });
    const QByteArray second = report.build([](SampleReport &r) {
        PdfTable table(2);
        r.addNameValueCellsToTable(table, u"Second"_s, u"document"_s);
        r.addTableToDocument(table);
    });
    QCOMPARE(PdfReadBack(first).text().simplified(), u"First document"_s);
    const PdfReadBack back(second);
    QCOMPARE(back.text().simplified(), u"Second document"_s);
    // The value font set before the first document is still Courier at 12
    // points: eight characters of 7.2 points.
    QCOMPARE(report.font.face, ReportFace::Courier);
    QVERIFY(qAbs(back.firstWord(u"document"_s).box.width() - 8 * 7.2) < 0.2);
    QVERIFY(report.errorString().isEmpty());
}

// Opening for writing first creates the empty file; reopening it read-only gives a device that
// exists but refuses the bytes. The failure must come back through close() and errorString(),
// since a qWarning would fail the test by itself.
void tst_ReportBase::writerThatCannotPaintGivesNoBytes()
{
    QTemporaryDir dir;
    QFile readOnly(dir.filePath(u"out.pdf"_s));
    QVERIFY(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    PdfDocument document(&readOnly);
    document.add(PdfParagraph{PavoFontUtil::processNormalText(u"lost"_s, 10)});
    QVERIFY(!document.close());
    QVERIFY(!document.errorString().isEmpty());
    readOnly.close();
    QCOMPARE(QFileInfo(readOnly).size(), 0);
}

// Puts the parts together: mixed scripts, spacing around a table, relative column widths, a
// repeated header and rows of uneven height.
void tst_ReportBase::sampleReportReadsBackWhole()
{
    SampleReport report;
    const QByteArray pdf = report.build([](SampleReport &r) {
        r.addTextToDocument(u"Facility Audit Report"_s);
        PdfTable info(2);
        info.setWidthPercentage(100);
        info.setSpacingBefore(20);
        info.setSpacingAfter(20);
        r.addInfoNameValueCellsToTable(info, u"Facility"_s, u"北京 Store 12 — ร้านค้า"_s);
        r.addInfoNameValueCellsToTable(info, u"Manager"_s, u"דוד כהן"_s);
        r.addInfoNameValueCellsToTable(info, u"Auditor"_s, u"김민수"_s);
        r.addTableToDocument(info);
        PdfTable table(3);
        table.setHeaderRows(1);
        // Relative shares: of five parts, the question column takes three, or 60 percent of the
        // table's width.
        table.setWidths({1, 3, 1});
        for (const QString &h : {u"No."_s, u"Question"_s, u"Answer"_s})
            r.addTextCellToTable(table, h, PdfCell::Alignment::Centre, PdfCell::Box, 0.8);
        for (int i = 1; i <= 40; ++i) {
            // The question is repeated once, twice or three times according to i % 3 + 1, so rows
            // differ in height and the page break does not fall at a regular step.
            r.addNameValueCellsToTable(table, QString::number(i),
                u"Is the floor clean and free of obstacles? "_s.repeated(i % 3 + 1), PdfCell::Box);
            r.addTextCellToTable(table, i % 4 ? u"Yes"_s : u"No"_s, PdfCell::Alignment::Centre, PdfCell::Box);
        }
        r.addTableToDocument(table);
    });
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.pageCount(), 2);
    for (int p = 1; p <= back.pageCount(); ++p)
        QVERIFY(QFileInfo::exists(back.saveSample(p, u"report-base-%1"_s.arg(p))));
    const QString first = back.pageText(1);
    for (const QString &value :
        {u"Facility Audit Report"_s, u"北京 Store 12 — ร้านค้า"_s, u"김민수"_s, u"No."_s})
        QVERIFY2(first.contains(value), qPrintable(value));
    const QStringList second = wordTexts(back.wordsOn(2));
    // The words are read down the number column first, so 37 and 38 directly follow its heading.
    // The first page thus ends after row 36, and the header has been repeated.
    QCOMPARE(second.mid(0, 3), (QStringList{u"No."_s, u"37"_s, u"38"_s}));
    QVERIFY(second.contains(u"Question"_s) && second.contains(u"Answer"_s));
}

} // namespace qtx

// Supplies main() with the application object that fonts and painting need. The .moc include after
// it provides the meta-object code for the test class declared above.
QTEST_MAIN(qtx::tst_ReportBase)
#include "tst_ReportBase.moc"
