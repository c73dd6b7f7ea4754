// A report document of the building blocks, to bytes: the document layer
// (layout and painting) against Qt's PDF writer painting the same drawing
// steps without layout, and the peak memory as the document grows.
//
//   bench_report_pdf            timings for 50 pages, then memory at 10, 50 and 200 pages
//   bench_report_pdf --rss N    one document of N pages; prints its size and the peak memory
#include "reports/PavoFontUtil.h"
#include "reports/pdf/PdfDocument.h"
#include "reports/pdf/PdfFaces.h"
#include "reports/pdf/PdfLayout.h"
#include "reports/pdf/PdfTable.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Counts the header row too and must be a multiple of the four columns: 40 cells are one header
// row and nine question rows.
constexpr int CELLS_PER_PAGE = 40; // 2,000 cells in 50 pages
constexpr int ROUNDS = 5;

QImage logo()
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter p(&image);
    p.fillRect(10, 10, 40, 40, Qt::white);
    return image;
}

// One page a section: the logo, a title, and a table of question rows with a header row.
template <typename Sink>
void buildDocument(Sink &sink, int pages)
{
    // The sink needs only add() for the three kinds of block and newPage(), so PdfDocument and
    // LaidOut receive exactly the same calls. The picture is drawn once and used for every
    // section.
    const QImage picture = logo();
    // Latin text mixed with Chinese and Thai inside single strings, so the layout has to deal with
    // several scripts in one cell.
    const QStringList texts{u"Is the floor clean and free of obstacles?"_s,
        u"Hand wash station stocked 洗手站 with soap"_s, u"ตรวจสอบอุณหภูมิตู้เย็น fridge temperature logged"_s,
        u"Fire exits 紧急出口 unobstructed and signed"_s};
    for (int page = 0; page < pages; ++page) {
        PdfImage image(picture, 120, 60);
        image.setAlignment(PdfImage::Alignment::Centre);
        sink.add(image);
        sink.add(PdfParagraph{PavoFontUtil::processBoldText(u"Section %1 – 第%1节"_s.arg(page + 1), 14),
            PdfParagraph::Alignment::Centre, 4, 8});
        PdfTable table(4);
        table.setWidthPercentage(100);
        table.setWidths({1, 5, 2, 3});
        // The first row of cells is the header, so the four headings have to be added before any
        // question row.
        table.setHeaderRows(1);
        for (const QString &h : {u"No."_s, u"Question"_s, u"Answer"_s, u"Notes"_s}) {
            PdfCell cell(PavoFontUtil::processBoldText(h, 10));
            cell.setGreyFill(0.8);
            table.addCell(cell);
        }
        // Runs nine times, and the four texts repeat in turn.
        for (int row = 0; row < CELLS_PER_PAGE / 4 - 1; ++row) {
            table.addCell(PavoFontUtil::processNormalText(QString::number(row + 1), 10));
            table.addCell(PavoFontUtil::processNormalText(texts.at(row % texts.size()), 10));
            // Rows 0, 3 and 6 answer No and the others Yes, in a face that the other columns do
            // not ask for.
            table.addCell(Phrase::of(row % 3 ? u"Yes"_s : u"No"_s, ReportFont{ReportFace::Courier, 10}));
            // The remainder is taken before the addition, so rows 0 to 8 show the hours 8:00 to
            // 16:00.
            table.addCell(PavoFontUtil::processIcalicText(u"checked at %1:00"_s.arg(8 + row % 9), 10));
        }
        sink.add(table);
        sink.newPage();
    }
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Needs at least one value; main fills each list with one time a round.
double best(std::vector<double> values)
{
    return *std::min_element(values.begin(), values.end());
}

QByteArray throughDocument(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PdfDocument document(&buffer);
    buildDocument(document, pages);
    // The bytes are returned only after close() has finished the document; a failure is reported
    // on stderr and does not stop the caller.
    if (!document.close())
        std::fprintf(stderr, "document failed: %s\n", qPrintable(document.errorString()));
    return bytes;
}

// The drawing steps the layer laid out, painted with Qt's PDF writer alone.
QByteArray paintOnly(const QList<PdfPageContent> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Makes one painter unit one point, 1/72 inch.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    bool first = true;
    for (const PdfPageContent &page : pages) {
        // The writer already has a first page, so only the later ones are asked for.
        if (!first)
            writer.newPage();
        first = false;
        page.paint(painter);
    }
    painter.end();
    return bytes;
}

// Collects the layer's drawing steps without painting them.
struct LaidOut {
    // Must stay above layout, whose initializer takes its address: members are built in this order
    // and destroyed in reverse. The buffer is never opened here, since only the collected steps
    // are wanted.
    QBuffer buffer;
    PdfLayout layout{&buffer};
    void add(const PdfParagraph &p) { layout.add(p); }
    void add(const PdfTable &t) { layout.add(t); }
    void add(const PdfImage &i) { layout.add(i); }
    void newPage() { layout.newPage(); }
};

// The peak of the whole process so far, in KB, or -1 where /proc does not offer it.
long peakRssKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m
        = QRegularExpression(u"VmHWM:\\s+(\\d+)"_s).match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object, which picks its platform plugin when
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    // The faces are loaded ahead of everything else and timed alone, so the first round does not
    // carry their cost. A child started with --rss loads them too, so they are part of its peak.
    QElapsedTimer t;
    t.start();
    for (ReportFace face : {ReportFace::Calibri, ReportFace::CalibriBold, ReportFace::CalibriItalic,
             ReportFace::Courier, ReportFace::Unicode})
        PdfFaces::ensureLoaded(face);
    const double registration = seconds(t);

    if (args.size() == 3 && args.at(1) == u"--rss") {
        const QByteArray pdf = throughDocument(args.at(2).toInt());
        // The parent splits this line by position: size first, then peak.
        std::printf("%lld %ld\n", qlonglong(pdf.size()), peakRssKb());
        return 0;
    }

    constexpr int PAGES = 50;
    std::vector<double> layered;
    std::vector<double> plain;
    QByteArray pdf;
    for (int round = 0; round < ROUNDS; ++round) {
        t.restart();
        pdf = throughDocument(PAGES);
        layered.push_back(seconds(t));

        // Layout for the baseline happens before the clock is restarted, so only the painting is
        // timed.
        LaidOut steps;
        buildDocument(steps, PAGES);
        const QList<PdfPageContent> pages = steps.layout.pages;
        t.restart();
        const QByteArray painted = paintOnly(pages);
        plain.push_back(seconds(t));
        // A baseline that produced nothing would make the ratio meaningless, so the run ends here.
        if (painted.isEmpty())
            return 1;
    }
    const double ours = best(layered);
    const double theirs = best(plain);
    std::printf("font registration (first call): %.1f ms\n", registration * 1000);
    std::printf("%d pages, %d cells, %lld bytes\n", PAGES, PAGES * CELLS_PER_PAGE, qlonglong(pdf.size()));
    std::printf("document layer, layout and painting: %.1f ms (best of %d)\n", ours * 1000, ROUNDS);
    std::printf("QPdfWriter painting the same steps:   %.1f ms\n", theirs * 1000);
    // 180 ms against 150 ms prints 1.20, meaning that the layer adds a fifth to the painting.
    std::printf("ratio: %.2f\n", ours / theirs);

    std::printf("\npages  output KB  peak RSS KB\n");
    qlonglong firstBytes = 0;
    long firstRss = 0;
    for (int pages : {10, 50, 200}) {
        QProcess child;
        // Each size runs in a new process, because a process's peak does not fall again after a
        // larger document.
        child.start(app.applicationFilePath(), {u"--rss"_s, QString::number(pages)});
        child.waitForFinished(120000);
        // value() gives an empty string for a field that is not there, which is then read as 0.
        const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
        const qlonglong bytes = parts.value(0).toLongLong();
        const long rss = parts.value(1).toLong();
        std::printf("%5d  %9lld  %11ld\n", pages, bytes / 1024, rss);
        // The smallest size is the base the other two are compared with, so it has to come first
        // in the list.
        if (pages == 10) {
            firstBytes = bytes;
            firstRss = rss;
        } else {
            // Taking the difference of two peaks removes what every child needs, such as the
            // faces. Memory is in KB and output in bytes, hence the factor 1024: 4000 KB more
            // memory for 2,048,000 more bytes prints 2.00.
            std::printf("       growth from 10 pages: output %lld KB, memory %ld KB (%.2f x)\n",
                (bytes - firstBytes) / 1024, rss - firstRss,
                double(rss - firstRss) * 1024 / double(bytes - firstBytes));
        }
    }
    return 0;
}
