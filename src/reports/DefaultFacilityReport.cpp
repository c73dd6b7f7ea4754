#include "reports/DefaultFacilityReport.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "reports/FacilityReportSql.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportLogos.h"
#include "reports/ReportText.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr qreal INFO_SIZE = 10;
constexpr qreal SCORE_SIZE = 11;
constexpr qreal MAX_SCORE_SIZE = 13;
constexpr qreal SCORE_PADDING_BOTTOM = 5;
constexpr qreal TABLE_SPACING = 20;
const QColor SCORE_HEADER_FILL(221, 220, 222);

PdfCell scoreCell(Phrase phrase)
{
    PdfCell cell(std::move(phrase));
    cell.setAlignment(PdfCell::Alignment::Centre);
    cell.setBorder(PdfCell::NoBorder);
    cell.setPaddingBottom(SCORE_PADDING_BOTTOM);
    return cell;
}

QString joinedPresent(const QString &first, const QString &second, const QString &separator)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first + separator + second;
    return first.isEmpty() ? second : first;
}

} // namespace

DefaultFacilityReport::DefaultFacilityReport(Database &database)
    : ReportBase(&database)
{
    font = ReportFont{ReportFace::Courier, ReportFont::DEFAULT_SIZE};
    bFont = ReportFont{ReportFace::CourierBold, ReportFont::DEFAULT_SIZE};
}

QByteArray DefaultFacilityReport::generateReport(const QString &auditNumber)
{
    ReportBase::generateReport(auditNumber);
    addLogo();
    addTitle();
    addInfoTable();
    addResultsTableHeader();
    addStandardResultTableHeader();
    addDataTables();
    cleanUp();
    return pdfBytes;
}

void DefaultFacilityReport::addLogo()
{
    addImageToDocument(ReportLogos::makerLogo(75, 75));
}

void DefaultFacilityReport::addTitle()
{
    const SqlResult rows
        = db->executeQuery(FacilityReportSql::GET_AUDIT_TYPE_INFO, {u":audit_no"_s}, {_auditNumber});
    if (rows.isEmpty())
        return;
    const SqlRow row = rows.first();
    addTextToDocument(u"QTX INTERNATIONAL AUDIT REPORT"_s);
    addTextToDocument(row.text(u"AUDIT_TYPE"_s) + u" - "_s + row.text(u"DESCR"_s));
}

void DefaultFacilityReport::addInfoTable()
{
    const SqlResult rows
        = db->executeQuery(FacilityReportSql::GET_AUDIT_INFORMATION, {u":audit_no"_s}, {_auditNumber});
    const SqlRow info = rows.isEmpty() ? SqlRow() : rows.first();
    auto value = [&info](const QString &column) { return info.text(column); };

    PdfTable table(2);
    table.setWidths({357, 238});
    table.setWidthPercentage(PdfTable::DEFAULT_WIDTH_PERCENT);
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    table.setHeaderRows(1);
    addTextCellToTable(table, u"Company Information"_s, PdfCell::Alignment::Centre, PdfCell::Box);
    addTextCellToTable(table, u"Audit Information"_s, PdfCell::Alignment::Centre, PdfCell::Box);

    PdfTable company(2);
    company.setWidths({50, 100});
    company.setWidthPercentage(100);
    addInfoNameValueCellsToTable(company, u"Facility Name"_s, value(u"FAC_NAME"_s));
    addInfoNameValueCellsToTable(company, u"Facility#"_s, value(u"FACILITY_CODE"_s));
    addInfoNameValueCellsToTable(company, u"Facility Address"_s, value(u"ADDRESS_LINE1"_s));
    const QString address2 = joinedPresent(value(u"ADDRESS_LINE2"_s), value(u"ADDRESS_LINE3"_s), u","_s);
    if (!address2.isEmpty())
        addInfoNameValueCellsToTable(company, u"Address 2"_s, address2);
    for (const auto &[name, column] : {std::pair{u"City"_s, u"FACILITY_CITY"_s},
             std::pair{u"State"_s, u"FACILITY_STATE"_s}, std::pair{u"Postal Code"_s, u"FACILITY_ZIP"_s}}) {
        if (!value(column).isEmpty())
            addInfoNameValueCellsToTable(company, name, value(column));
    }
    addInfoNameValueCellsToTable(company, u"Phone"_s, value(u"FACILITY_PHONE"_s));
    addInfoNameValueCellsToTable(company, u"Fax"_s, value(u"FACILITY_FAX"_s));
    addInfoNameValueCellsToTable(company, u"Email"_s, value(u"FACILITY_EMAIL"_s));
    addBlankRowToTable(company);
    addInfoNameValueCellsToTable(company, u"Corporate Name"_s, value(u"NAME"_s));
    addInfoNameValueCellsToTable(company, u"Corporate Contact"_s, value(u"PRIMARY_CONTACT"_s));

    PdfTable audit(2);
    audit.setWidthPercentage(100);
    addInfoNameValueCellsToTable(audit, u"Audit#"_s, value(u"AUDIT_NUMBER"_s));
    addInfoNameValueCellsToTable(audit, u"Auditor Name"_s, value(u"AUDITOR"_s));
    addBlankRowToTable(audit);

    for (const PdfTable *nested : {&company, &audit}) {
        PdfCell cell;
        cell.setTable(*nested);
        cell.setBorder(PdfCell::Box);
        cell.setPadding(PdfCell::PADDING);
        table.addCell(cell);
    }
    addTableToDocument(table);
}

void DefaultFacilityReport::addInfoNameValueCellsToTable(
    PdfTable &table, const QString &name, const QString &value)
{
    for (Phrase phrase :
        {PavoFontUtil::processBoldText(name, INFO_SIZE), PavoFontUtil::processNormalText(value, INFO_SIZE)}) {
        PdfCell cell(std::move(phrase));
        cell.setAlignment(PdfCell::Alignment::Left);
        cell.setBorder(PdfCell::NoBorder);
        table.addCell(cell);
    }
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
        PdfCell holder(line);
        holder.setBorder(PdfCell::NoBorder);
        table.addCell(holder);
    }
    if (!rows.isEmpty())
        addTableToDocument(table);
}

void DefaultFacilityReport::addDataTables()
{
    const SqlResult sections
        = db->executeQuery(FacilityReportSql::GET_REPORTS_SECTIONS, {u":audit_no"_s}, {_auditNumber});
    PdfTable table(2);
    table.setWidths({148, 446});
    table.setWidthPercentage(PdfTable::DEFAULT_WIDTH_PERCENT);
    table.setSpacingBefore(TABLE_SPACING);
    for (const SqlRow &section : sections) {
        if (section.real(u"CA_COUNT"_s) > 0)
            addSection(table, section);
    }
    if (!table.cells().isEmpty())
        addTableToDocument(table);
}

void DefaultFacilityReport::addSection(PdfTable &table, const SqlRow &section)
{
    addSectionHeaderCell(table, section.text(u"SECTION_NAME"_s));
    const SqlResult questions
        = db->executeQuery(FacilityReportSql::GET_QUESTIONS, {u":aus_seq"_s}, {section.value(u"SEQ"_s)});
    for (const SqlRow &question : questions) {
        addTextCellToTable(table, u"Question "_s + question.text(u"QUES_NUMBER"_s), PdfCell::Alignment::Left,
            PdfCell::Box, 0.8);
        addTextCellToTable(table, question.text(u"QUES_TEXT"_s), PdfCell::Alignment::Left, PdfCell::Box, 0.8);
        addNameValueCellsToTable(table, u"Answer"_s, question.text(u"QUES_ANSWER"_s), PdfCell::Box);
        addNameValueCellsToTable(table, u"Notes"_s, notesText(question), PdfCell::Box);
    }
}

void DefaultFacilityReport::addSectionHeaderCell(PdfTable &table, const QString &name)
{
    PdfCell cell(PavoFontUtil::processBoldText(name, INFO_SIZE));
    cell.setAlignment(PdfCell::Alignment::Centre);
    cell.setBorder(PdfCell::Box);
    cell.setGreyFill(0.5);
    cell.setColspan(2);
    table.addCell(cell);
}

QString DefaultFacilityReport::notesText(const SqlRow &question)
{
    QString notes = question.text(u"QUES_NOTES"_s);
    const SqlResult predefined
        = db->executeQuery(FacilityReportSql::GET_PREDEF_NOTES, {u":ausq_seq"_s}, {question.value(u"SEQ"_s)});
    for (const SqlRow &row : predefined) {
        if (!notes.isEmpty())
            notes += u'\n';
        notes += row.text(u"PREDEF"_s);
    }
    return notes;
}

} // namespace qtx
