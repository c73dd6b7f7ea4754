// The documents of a large audit from the benchmark generator: the default
// facility report of 800 questions in 20 sections and the non-conformity form
// of 300 listed rows, each beside its reads through raw sqlite3 and beside
// painting its display lists with Qt's PDF writer and no layout; then the
// peak memory of the report as it grows.
//
//   bench_facility_report                   timings, then memory at about 10, 50 and 200 pages
//   bench_facility_report --rss DIR AUDIT   one report of the device file in DIR; prints its size and peak
//   memory
#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "platform/events/EventTarget.h"
#include "reports/DefaultFacilityReport.h"
#include "reports/FacilityReportSql.h"
#include "reports/QTXNCFormGenerator.h"
#include "reports/pdf/PdfFaces.h"
#include "reports/pdf/PdfPageContent.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Each measurement is repeated this often and best() keeps the smallest time, so a round slowed by
// other work on the machine does not set the figure.
constexpr int ROUNDS = 5;
// With the 40 questions a section that main asks for, this gives the 800 questions of the printed
// heading.
constexpr int SECTIONS = 20;
constexpr int NC_ROWS = 300;
// The UPDATE statements in makeDevice select by this number, so it has to be the one the generated
// audit carries. An UPDATE that matches no row still succeeds in SQLite, so a mismatch would raise
// no error there.
const QString AUDIT = u"GA000001"_s;

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// The list must hold at least one value, since the iterator is dereferenced unchecked; measure()
// adds one for each round.
double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// "VmHWM" (the peak) or "VmRSS" (now) of this process, in KB.
long memoryKb(const QString &field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel writes lines such as "VmHWM:    51234 kB"; the group takes the digits, here
    // 51234. A missing field gives -1, as does a system without /proc.
    const QRegularExpressionMatch m
        = QRegularExpression(field + u":\\s+(\\d+)"_s).match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

bool exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first that fails; those before it
    // stay in effect.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n", message);
    // SQLite allocated the message, so it has to be released with SQLite's own function.
    sqlite3_free(message);
    return false;
}

// A device file with one started audit of `questionsPerSection` questions in
// each of the sections, its company and auditor, and the first NC_ROWS
// questions non-conforming with notes.
bool makeDevice(const QString &folder, int questionsPerSection)
{
    BenchmarkDataGenerator::Options options;
    // Apart from questionsPerSection these settings are the same on every call, so the devices of
    // the memory table are generated with only that number changed.
    options.visits = 4;
    options.sectionsPerTemplate = SECTIONS;
    options.questionsPerSection = questionsPerSection;
    options.startedAudits = 1;
    options.targetBytes = 0;
    options.alerts = 0;
    options.blackouts = 0;
    options.genericBlackouts = 0;
    // The file is named after Database::LIVE_FILE because main opens the Database with the folder
    // alone.
    const QString file = QDir(folder).filePath(QString(Database::LIVE_FILE));
    if (!bench::generateDevice(folder + u"/server"_s, file, options))
        return false;
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // Both places of %1 take the audit number and %2 takes NC_ROWS. An audit of 180 questions lies
    // wholly under the limit of 300, so all of them become non-conforming; one of 800 gets 300.
    // QA_SEQ is derived from QUES_SEQ, so question 7 gets 71.
    const QByteArray nc = QStringLiteral(
        "UPDATE nv_audits SET CO_CODE = 'CO-330', AUDITOR_EMP_NO = 'E100' WHERE AUDIT_NO = '%1';"
        "UPDATE nv_audit_sec_questions SET CA_FLG = 'Y', ANSWER = 'No', QA_SEQ = QUES_SEQ * 10 + 1, "
        "NOTES = 'Found out of its limits and put right while the auditor waited; the log was signed.' "
        "WHERE SEQ IN (SELECT SEQ FROM nv_audit_sec_questions WHERE AUDIT_NO = '%1' ORDER BY SEQ LIMIT %2);")
                              .arg(AUDIT)
                              .arg(NC_ROWS)
                              .toUtf8();
    const bool ok = exec(db, nc.constData());
    sqlite3_close(db);
    return ok;
}

// Steps every row of a statement with named parameters, reading each column as text.
class RawReader
{
public:
    explicit RawReader(const QString &file)
    {
        // One read-only connection serves all rounds, so opening the file is not part of the timed
        // reads.
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawReader() { sqlite3_close(m_db); }

    // The first column of every row.
    QStringList run(const QString &sql, const QList<std::pair<const char *, QString>> &parameters)
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        // The statement is compiled anew on each call, so the raw figure holds the cost of
        // preparing as well as that of stepping.
        sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
        for (const auto &[name, value] : parameters) {
            const int index = sqlite3_bind_parameter_index(stmt, name);
            // A name the statement does not use has index 0 and is skipped. That lets reportReads
            // pass one list, with :audit_no and :locale, to several statements. A misspelt name is
            // skipped just as silently, and its parameter then reads as NULL.
            if (index > 0) {
                const QByteArray bytes = value.toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because bytes
                // is gone at the end of this block, before the first step.
                sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList first;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Every column is fetched, not only the returned one, so that the cost of reading
                // the whole row counts. The pointer holds only until the next step, so the first
                // column is copied at once; an SQL NULL comes as a null pointer and turns into an
                // empty string.
                const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                if (c == 0)
                    first.append(QString::fromUtf8(value));
            }
        }
        // sqlite3_close refuses a connection that still has open statements, so each one is
        // finalized before run() returns.
        sqlite3_finalize(stmt);
        return first;
    }

private:
    sqlite3 *m_db = nullptr;
};

// The default report's reads: the opening, the score rows, every section's
// questions and every question's predefined notes.
void reportReads(RawReader &raw)
{
    const QList<std::pair<const char *, QString>> audit{{":audit_no", AUDIT}, {":locale", u"en_US"_s}};
    raw.run(FacilityReportSql::GET_AUDIT_TYPE_INFO, audit);
    raw.run(FacilityReportSql::GET_AUDIT_INFORMATION, audit);
    raw.run(FacilityReportSql::GET_BRAND_RESULT_SCORE, audit);
    // The first column of each result is the key bound in the next statement, so the selected
    // columns must keep their order. With 20 sections of 40 questions the loops run 1 + 20 + 800
    // statements.
    for (const QString &section : raw.run(FacilityReportSql::GET_REPORTS_SECTIONS, audit)) {
        for (const QString &question : raw.run(FacilityReportSql::GET_QUESTIONS, {{":aus_seq", section}}))
            raw.run(FacilityReportSql::GET_PREDEF_NOTES, {{":ausq_seq", question}});
    }
}

// The form's reads: the information, the sections with findings, their
// listed questions with their notes and triggered questions.
void formReads(RawReader &raw)
{
    raw.run(QTXNCFormGenerator::GET_AUDIT_INFORMATION, {{":audit_no", AUDIT}});
    // This parameter is spelt :auditno, while the statement above takes :audit_no; each must match
    // its own SQL text.
    for (const QString &section : raw.run(QTXNCFormGenerator::GET_NC_SECTIONS, {{":auditno", AUDIT}})) {
        for (const QString &question :
            raw.run(QTXNCFormGenerator::GET_SEC_QUESTIONS, {{":seq", section}, {":locale", u"en_US"_s}})) {
            // Here :seq carries the question; in the enclosing statement the same name carries the
            // section.
            raw.run(QTXNCFormGenerator::GET_QUESTION_TRIGGER_QUESTION, {{":seq", question}});
        }
    }
}

// Paints pages that are already laid out, so its time holds neither database reads nor layout.
// This is the painting share of the comparison in print().
QByteArray paintOnly(const QList<PdfPageContent> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one PDF point, and with no margins the origin is the
    // corner of the sheet.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    bool first = true;
    for (const PdfPageContent &page : pages) {
        // The writer starts on its first page by itself, so newPage() is called only between
        // pages; calling it for the first too would put a blank page in front.
        if (!first)
            writer.newPage();
        first = false;
        page.paint(painter);
    }
    // Ending the painter makes the writer complete the file in the buffer; before that the bytes
    // are not a whole PDF.
    painter.end();
    return bytes;
}

// The three times are in seconds and each is the least of its rounds. The size and the page count
// are those of the last round.
struct Figures {
    double document = 0;
    double reads = 0;
    double painting = 0;
    qsizetype bytes = 0;
    int pages = 0;
};

// Each round times three things in turn: the whole document, its reads through raw, and the
// painting of its pages. The callbacks keep it independent of the kind of report. The make
// callback gives a new object every time, so no state inside a report passes from one generation
// to the next.
Figures measure(const std::function<std::unique_ptr<ReportBase>()> &make,
    const std::function<QByteArray(ReportBase &)> &generate, const std::function<void(RawReader &)> &reads,
    RawReader &raw)
{
    std::vector<double> documents;
    std::vector<double> readTimes;
    std::vector<double> paintings;
    Figures figures;
    QElapsedTimer t;
    for (int round = 0; round < ROUNDS; ++round) {
        const std::unique_ptr<ReportBase> report = make();
        t.start();
        const QByteArray pdf = generate(*report);
        documents.push_back(seconds(t));
        figures.bytes = pdf.size();
        if (pdf.isEmpty())
            std::fprintf(stderr, "no document: %s\n", qPrintable(report->errorString()));

        t.restart();
        reads(raw);
        readTimes.push_back(seconds(t));

        // A second report supplies the pages for painting, outside the timed parts, so the
        // document time above does not include keeping them. Keeping has to be switched on before
        // generating.
        const std::unique_ptr<ReportBase> kept = make();
        kept->setKeepPages(true);
        generate(*kept);
        figures.pages = int(kept->pages().size());
        t.restart();
        paintOnly(kept->pages());
        paintings.push_back(seconds(t));
    }
    // The minima are taken separately, so the three figures may come from different rounds.
    figures.document = best(documents);
    figures.reads = best(readTimes);
    figures.painting = best(paintings);
    return figures;
}

void print(const char *name, const Figures &f)
{
    std::printf("%s: %d pages, %lld bytes\n", name, f.pages, qlonglong(f.bytes));
    std::printf("  document (reads, layout, painting): %7.1f ms (best of %d)\n", f.document * 1000, ROUNDS);
    std::printf("  its reads through raw sqlite3:       %7.1f ms\n", f.reads * 1000);
    std::printf("  QPdfWriter painting its pages alone: %7.1f ms\n", f.painting * 1000);
    // For example, a document of 0.300 s beside reads of 0.050 s and painting of 0.200 s prints
    // 1.20: the remaining fifth is what layout and the report's own work add.
    std::printf("  ratio to the two together: %.2f\n", f.document / (f.reads + f.painting));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    // This is the child's side of the memory table: main starts this same program with these
    // arguments once for each size.
    if (args.size() == 4 && args.at(1) == u"--rss") {
        Database database(args.at(2));
        if (!bench::openDatabase(database))
            return 1;
        // What the open database and the faces take before the report is the same at every size.
        PdfFaces::ensureLoaded(ReportFace::Courier);
        const long before = memoryKb(u"VmRSS"_s);
        DefaultFacilityReport report(database);
        const QByteArray pdf = report.generateReport(args.at(3));
        // The character after "Page" must not be an s, so page objects are counted and the "/Type
        // /Pages" tree nodes are not.
        const qsizetype pages = QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s));
        const long peak = memoryKb(u"VmHWM"_s);
        // Once more with the database's page cache filled: the peak is set
        // back to the present (Linux's clear_refs), so it is this report's alone.
        QFile clear(u"/proc/self/clear_refs"_s);
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        // QFile buffers the write, so closing is what hands the 5 to the kernel; it has to happen
        // before the warm value is read.
        clear.close();
        const long warm = memoryKb(u"VmRSS"_s);
        DefaultFacilityReport again(database);
        again.generateReport(args.at(3));
        // A peak of 96000 KB over a warm 90000 KB gives 6000. Where the peak could not be reset,
        // -1 is printed in its place.
        const long againGrowth = reset ? memoryKb(u"VmHWM"_s) - warm : -1;
        // The parent reads these five fields by position, so their order and the spaces between
        // them must match the parsing at the end of main.
        std::printf(
            "%lld %ld %ld %lld %ld\n", qlonglong(pdf.size()), before, peak, qlonglong(pages), againGrowth);
        return pdf.isEmpty() ? 1 : 0;
    }

    // Declared before the database and the raw reader, so it is destroyed after them and the
    // directory outlives both connections.
    QTemporaryDir folder;
    if (!makeDevice(folder.path(), 40))
        return 1;
    Database database(folder.path());
    if (!bench::openDatabase(database))
        return 1;
    RawReader raw(database.liveFilePath());

    const Figures report = measure([&] { return std::make_unique<DefaultFacilityReport>(database); },
        [](ReportBase &r) { return r.generateReport(AUDIT); }, reportReads, raw);
    print("default report, 800 questions in 20 sections", report);
    const Figures form = measure([&] { return std::make_unique<QTXNCFormGenerator>(database); },
        [](ReportBase &r) { return r.generateNCReport(AUDIT, QString()); }, formReads, raw);
    print("non-conformity form, 300 listed rows", form);

    std::printf("\nquestions  pages  output KB  RSS before KB  peak RSS KB  a second report's growth KB\n");
    qlonglong firstBytes = 0;
    long firstGrowth = 0;
    // Times the 20 sections these make 180, 800 and 3600 questions.
    for (int perSection : {9, 40, 180}) {
        QTemporaryDir device;
        if (!makeDevice(device.path(), perSection))
            return 1;
        QProcess child;
        // A process of its own for each size, because VmHWM is the peak of a whole process and
        // would carry over from one size to the next.
        child.start(app.applicationFilePath(), {u"--rss"_s, device.path(), AUDIT});
        child.waitForFinished(300000);
        // simplified() drops the final newline and extra blanks, so the split gives the fields
        // alone. value() returns an empty string for a missing field, which then counts as 0.
        const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
        const qlonglong bytes = parts.value(0).toLongLong();
        const long before = parts.value(1).toLong();
        const long peak = parts.value(2).toLong();
        std::printf("%9d  %5d  %9lld  %13ld  %11ld  %26ld\n", SECTIONS * perSection, parts.value(3).toInt(),
            bytes / 1024, before, peak, parts.value(4).toLong());
        if (firstBytes == 0) {
            firstBytes = bytes;
            firstGrowth = peak - before;
        } else {
            // Compares growth with growth, so what was resident before the report drops out. If
            // the first size grew by 10000 KB and this one by 14000, the result is 4000 KB; with
            // 1,024,000 more bytes of output the factor is 4000 * 1024 / 1,024,000 = 4.00.
            const long growth = peak - before - firstGrowth;
            std::printf("       growth from the first: output %lld KB, memory %ld KB (%.2f x)\n",
                (bytes - firstBytes) / 1024, growth, double(growth) * 1024 / double(bytes - firstBytes));
        }
    }
    return 0;
}
