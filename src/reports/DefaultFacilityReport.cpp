/*
 * Builds the default audit report: a row of column titles, one line for each section's result,
 * then the detail tables. generateReport() makes these calls in page order between openReport()
 * and cleanUp(), and returns pdfBytes last. The titles and the result lines are separate tables,
 * so a change to the five columns or their order must be made in both.
 */
#include "reports/DefaultFacilityReport.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "reports/FacilityReportSql.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportText.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr qreal SCORE_SIZE = 11;
// Used for the maximum scores alone; the titles and the other columns take SCORE_SIZE.
constexpr qreal MAX_SCORE_SIZE = 13;
constexpr qreal TABLE_SPACING = 20;
const QColor SCORE_HEADER_FILL(221, 220, 222);

PdfCell scoreCell(Phrase phrase)
{
    return FacilityReport::scoreTableCell(std::move(phrase), PdfCell::NoBorder);
}

} // namespace

DefaultFacilityReport::DefaultFacilityReport(Database &database)
    : FacilityReport(database)
{ }

QByteArray DefaultFacilityReport::generateReport(const QString &auditNumber)
{
    openReport(auditNumber, {357, 238}, PdfTable::DEFAULT_WIDTH_PERCENT);
    addResultsTableHeader();
    addStandardResultTableHeader();
    addDataTables();
    cleanUp();
    return pdfBytes;
}

void DefaultFacilityReport::addResultsTableHeader()
{
    PdfTable table(5);
    table.setWidthPercentage(100);
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    for (const QString &title :
        {u"Section"_s, u"Score Earned"_s, u"Maximum Score"_s, u"Final Score"_s, u"Result"_s}) {
        PdfCell cell = scoreCell(PavoFontUtil::processBoldText(title, SCORE_SIZE));
        cell.setFill(SCORE_HEADER_FILL);
        table.addCell(cell);
    }
    addTableToDocument(table);
}

void DefaultFacilityReport::addStandardResultTableHeader()
{
    const SqlResult rows = db->executeQuery(FacilityReportSql::GET_BRAND_RESULT_SCORE,
        {u":audit_no"_s, u":locale"_s}, {_auditNumber, db->getUserLocale()});
    PdfTable table(1);
    table.setWidthPercentage(100);
    for (const SqlRow &row : rows) {
        // A section without a score still shows its name and maximum, but its earned score, final
        // score and result stay blank instead of reading as zero.
        const bool scored = ReportText::isScored(row.value(u"sec_score"_s));
        PdfTable line(5);
        line.setWidthPercentage(100);
        line.addCell(scoreCell(PavoFontUtil::processBoldText(row.text(u"summ_section_name"_s), SCORE_SIZE)));
        line.addCell(scoreCell(PavoFontUtil::processNormalText(
            scored ? ReportText::plainDecimal(row.value(u"sec_score"_s)) : QString(), SCORE_SIZE)));
        line.addCell(scoreCell(PavoFontUtil::processNormalText(
            ReportText::plainDecimal(row.value(u"sec_max"_s)), MAX_SCORE_SIZE)));
        line.addCell(scoreCell(PavoFontUtil::processNormalText(
            scored ? ReportText::roundedWhole(row.value(u"SEC_FINAL_SCOREA"_s)) : QString(), SCORE_SIZE)));
        line.addCell(scoreCell(
            PavoFontUtil::processBoldText(scored ? row.text(u"SEC_RESULT"_s) : QString(), SCORE_SIZE)));
        // Each line is a five-column table of its own, held in one borderless cell that fills a
        // row of the one-column outer table.
        PdfCell holder(line);
        holder.setBorder(PdfCell::NoBorder);
        table.addCell(holder);
    }
    // Without results no empty table is added; the titles are already in the document and stay.
    if (!rows.isEmpty())
        addTableToDocument(table);
}

void DefaultFacilityReport::addDataTables()
{
    addDetailTable(TABLE_SPACING);
}

} // namespace qtx
