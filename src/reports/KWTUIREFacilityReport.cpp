/*
 * Lays out one audit as a score summary followed by the section details. Heading, column titles
 * and body are three separate full-width tables added in turn; every body row is itself a
 * five-column table nested in the one-column body. generateReport() fixes the order: openReport()
 * first, then the summary, whose overall row depends on category rows having been written, then
 * the details, and cleanUp() before pdfBytes is returned.
 */
#include "reports/KWTUIREFacilityReport.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "reports/FacilityReportSql.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportText.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr qreal HEADING_SIZE = 12;
constexpr qreal ROW_SIZE = 11;
constexpr qreal POSSIBLE_SIZE = 13;
constexpr qreal TABLE_SPACING = 20;
const QColor BANNER_GREY(221, 220, 222);

// Calls a public static member, since a free function has no access to the protected ones.
PdfCell boxedCell(Phrase phrase)
{
    return FacilityReport::scoreTableCell(std::move(phrase), PdfCell::Box);
}

PdfTable fullWidthTable(int columns)
{
    PdfTable table(columns);
    table.setWidthPercentage(100);
    return table;
}

// A row of the body table: a boxed cell without padding holding the row's own table.
PdfCell bodyRow(const PdfTable &line)
{
    PdfCell cell(line);
    cell.setBorder(PdfCell::Box);
    cell.setAlignment(PdfCell::Alignment::Left);
    return cell;
}

// A value that isScored() rejects becomes a dash. The text is built by the caller either way, so a
// missing final score is formatted first and then discarded together with its percent sign.
QString orDash(const QString &text, const QVariant &value)
{
    return ReportText::isScored(value) ? text : u"-"_s;
}

} // namespace

KWTUIREFacilityReport::KWTUIREFacilityReport(Database &database)
    : FacilityReport(database)
{ }

QByteArray KWTUIREFacilityReport::generateReport(const QString &auditNumber)
{
    openReport(auditNumber, {1, 1}, 100);
    addSummaryHeader();
    addResultsTableHeader();
    // One body table is passed to both steps so that the overall row closes the same table as the
    // category rows. With no category rows the overall row is skipped, the body stays empty and is
    // not added at all.
    PdfTable body = fullWidthTable(1);
    if (addStandardResultTableHeader(body))
        addOverallScore(body);
    if (!body.cells().isEmpty())
        addTableToDocument(body);
    addDataTables();
    cleanUp();
    return pdfBytes;
}

void KWTUIREFacilityReport::addSummaryHeader()
{
    PdfTable table = fullWidthTable(1);
    PdfCell cell = boxedCell(PavoFontUtil::processBoldText(u"Summary By Category"_s, HEADING_SIZE));
    cell.setFill(BANNER_GREY);
    table.addCell(cell);
    addTableToDocument(table);
}

void KWTUIREFacilityReport::addResultsTableHeader()
{
    PdfTable table = fullWidthTable(5);
    for (const QString &title :
        {u"Section Category"_s, u"Earned Points"_s, u"Possible Points"_s, u"Category Score"_s, u"Result"_s}) {
        PdfCell cell = boxedCell(PavoFontUtil::processBoldText(title, ROW_SIZE));
        cell.setFill(Qt::white);
        table.addCell(cell);
    }
    addTableToDocument(table);
}

bool KWTUIREFacilityReport::addStandardResultTableHeader(PdfTable &body)
{
    const SqlResult rows = db->executeQuery(FacilityReportSql::GET_SECTION_CATEGORY_RESULT_SCORE,
        {u":audit_no"_s, u":locale"_s}, {_auditNumber, db->getUserLocale()});
    for (const SqlRow &row : rows) {
        // An unscored section leaves earned points, score and result blank but still shows its
        // possible points; a blank is used here where the overall row prints a dash.
        const bool scored = ReportText::isScored(row.value(u"sec_score"_s));
        PdfTable line = fullWidthTable(5);
        line.addCell(boxedCell(PavoFontUtil::processNormalText(row.text(u"summ_section_name"_s), ROW_SIZE)));
        line.addCell(boxedCell(PavoFontUtil::processNormalText(
            scored ? ReportText::plainDecimal(row.value(u"sec_score"_s)) : QString(), ROW_SIZE)));
        line.addCell(boxedCell(PavoFontUtil::processNormalText(
            ReportText::plainDecimal(row.value(u"sec_max"_s)), POSSIBLE_SIZE)));
        line.addCell(boxedCell(PavoFontUtil::processNormalText(
            scored ? ReportText::roundedWhole(row.value(u"SEC_FINAL_SCOREA"_s)) + u"%"_s : QString(),
            ROW_SIZE)));
        line.addCell(boxedCell(
            PavoFontUtil::processBoldText(scored ? row.text(u"SEC_RESULT"_s) : QString(), ROW_SIZE)));
        body.addCell(bodyRow(line));
    }
    return !rows.isEmpty();
}

void KWTUIREFacilityReport::addOverallScore(PdfTable &body)
{
    const SqlResult rows
        = db->executeQuery(FacilityReportSql::GET_AUDIT_OVERALL_SCORE, {u":audit_no"_s}, {_auditNumber});
    if (rows.isEmpty())
        return;
    const SqlRow row = rows.first();
    const QVariant score = row.value(u"SCORE"_s);
    const QVariant maximum = row.value(u"MAX_AUDIT_SCORE"_s);
    const QVariant finalScore = row.value(u"FINAL_SCORE"_s);
    const QVariant result = row.value(u"AUDIT_RESULT"_s);
    // The order follows the column titles in addResultsTableHeader(): label, earned, possible,
    // score, result. Each figure passes its raw value along with its text, because the dash is
    // decided from the value.
    const std::array<std::pair<QString, qreal>, 5> cells{{
        {u"Overall Score"_s, HEADING_SIZE},
        {orDash(ReportText::plainDecimal(score), score), ROW_SIZE},
        {orDash(ReportText::plainDecimal(maximum), maximum), ROW_SIZE},
        {orDash(ReportText::roundedWhole(finalScore) + u"%"_s, finalScore), ROW_SIZE},
        {orDash(result.toString(), result), ROW_SIZE},
    }};
    PdfTable line = fullWidthTable(5);
    for (const auto &[text, size] : cells) {
        PdfCell cell = boxedCell(PavoFontUtil::processBoldText(text, size));
        cell.setFill(BANNER_GREY);
        line.addCell(cell);
    }
    body.addCell(bodyRow(line));
}

void KWTUIREFacilityReport::addDataTables()
{
    doc->newPage();
    PdfTable banner = fullWidthTable(1);
    banner.setSpacingBefore(TABLE_SPACING);
    banner.setSpacingAfter(TABLE_SPACING);
    PdfCell cell(PavoFontUtil::processBoldText(u"Sections"_s, HEADING_SIZE));
    cell.setAlignment(PdfCell::Alignment::Centre);
    cell.setVerticalAlignment(PdfCell::VerticalAlignment::Middle);
    cell.setBorder(PdfCell::NoBorder);
    cell.setFill(BANNER_GREY);
    banner.addCell(cell);
    addTableToDocument(banner);
    // The banner already leaves 20 points below itself, so the first detail table needs no space
    // of its own.
    addDetailTable(0);
}

} // namespace qtx
