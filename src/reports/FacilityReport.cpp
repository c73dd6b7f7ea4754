/*
 * Builds the parts that the facility layouts share, each by running a statement of
 * FacilityReportSql and adding what it returns to the document held by the base class.
 * openReport() has to run first: it hands the audit number to the base, and the later queries bind
 * it as _auditNumber. addDetailTable() then reads the sections, and for each one it prints
 * sectionTable() reads the questions and notesText() the notes, so the reads nest three deep.
 * Missing rows shorten the report and do not stop it.
 */
#include "reports/FacilityReport.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "reports/FacilityReportSql.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportLogos.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr qreal INFO_SIZE = 10;
constexpr qreal TABLE_SPACING = 20;
constexpr qreal LOGO_SIZE = 75;
constexpr qreal SCORE_PADDING_BOTTOM = 5;

// Joins two texts only when both are present, so no stray separator is printed. With "," the pair
// "Unit 4" and "Dock B" gives "Unit 4,Dock B", "Unit 4" and an empty text give "Unit 4", and two
// empty texts give an empty one.
QString joinedPresent(const QString &first, const QString &second, const QString &separator)
{
    if (!first.isEmpty() && !second.isEmpty())
        return first + separator + second;
    return first.isEmpty() ? second : first;
}

} // namespace

FacilityReport::FacilityReport(Database &database)
    : ReportBase(&database)
{
    font = ReportFont{ReportFace::Courier, ReportFont::DEFAULT_SIZE};
    bFont = ReportFont{ReportFace::CourierBold, ReportFont::DEFAULT_SIZE};
}

void FacilityReport::openReport(
    const QString &auditNumber, const QList<qreal> &infoWidths, qreal infoWidthPercent)
{
    ReportBase::generateReport(auditNumber);
    addLogo();
    addTitle();
    addInfoTable(infoWidths, infoWidthPercent);
}

PdfCell FacilityReport::scoreTableCell(Phrase phrase, int border)
{
    PdfCell cell(std::move(phrase));
    cell.setAlignment(PdfCell::Alignment::Centre);
    cell.setBorder(border);
    cell.setPaddingBottom(SCORE_PADDING_BOTTOM);
    return cell;
}

void FacilityReport::addLogo()
{
    addImageToDocument(ReportLogos::makerLogo(LOGO_SIZE, LOGO_SIZE));
}

void FacilityReport::addTitle()
{
    const SqlResult rows
        = db->executeQuery(FacilityReportSql::GET_AUDIT_TYPE_INFO, {u":audit_no"_s}, {_auditNumber});
    // An audit whose type has no master row returns nothing here, and both title lines are then
    // left out.
    if (rows.isEmpty())
        return;
    const SqlRow row = rows.first();
    addTextToDocument(u"QTX INTERNATIONAL AUDIT REPORT"_s);
    addTextToDocument(row.text(u"AUDIT_TYPE"_s) + u" - "_s + row.text(u"DESCR"_s));
}

void FacilityReport::addInfoTable(const QList<qreal> &widths, qreal widthPercent)
{
    const SqlResult rows
        = db->executeQuery(FacilityReportSql::GET_AUDIT_INFORMATION, {u":audit_no"_s}, {_auditNumber});
    // Without a row an empty SqlRow stands in, so the table keeps its headings and fixed labels.
    const SqlRow info = rows.isEmpty() ? SqlRow() : rows.first();
    auto value = [&info](const QString &column) { return info.text(column); };

    PdfTable table(2);
    table.setWidths(widths);
    table.setWidthPercentage(widthPercent);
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
    // These three rows, like Address 2 above, are dropped when empty, while the other labels are
    // printed even with no value.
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

    // Cells fill the outer table from left to right, so company lands under the first heading and
    // audit under the second; the order of this list must match the headings.
    for (const PdfTable *nested : {&company, &audit}) {
        PdfCell cell;
        cell.setTable(*nested);
        cell.setBorder(PdfCell::Box);
        cell.setPadding(PdfCell::PADDING);
        table.addCell(cell);
    }
    addTableToDocument(table);
}

void FacilityReport::addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value)
{
    // The loop takes each phrase by value because the elements of an initializer list are const
    // and could not be moved into the cell.
    for (Phrase phrase :
        {PavoFontUtil::processBoldText(name, INFO_SIZE), PavoFontUtil::processNormalText(value, INFO_SIZE)}) {
        PdfCell cell(std::move(phrase));
        cell.setAlignment(PdfCell::Alignment::Left);
        cell.setBorder(PdfCell::NoBorder);
        table.addCell(cell);
    }
}

void FacilityReport::addDetailTable(qreal spacingBefore)
{
    const SqlResult sections
        = db->executeQuery(FacilityReportSql::GET_REPORTS_SECTIONS, {u":audit_no"_s}, {_auditNumber});
    bool first = true;
    for (const SqlRow &section : sections) {
        // CA_COUNT counts all question rows of the section, not only those with CA_FLG set. A
        // section with none is skipped before first is cleared, so the spacing goes above the
        // first table actually printed: with counts 0, 3 and 5 it is the second section that gets
        // it.
        if (section.real(u"CA_COUNT"_s) <= 0)
            continue;
        PdfTable table = sectionTable(section);
        if (first)
            table.setSpacingBefore(spacingBefore);
        first = false;
        addTableToDocument(table);
    }
}

PdfTable FacilityReport::sectionTable(const SqlRow &section)
{
    PdfTable table(2);
    // Relative widths: 148 of 594 gives the label column about a quarter of the table.
    table.setWidths({148, 446});
    table.setWidthPercentage(PdfTable::DEFAULT_WIDTH_PERCENT);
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
    return table;
}

void FacilityReport::addSectionHeaderCell(PdfTable &table, const QString &name)
{
    PdfCell cell(PavoFontUtil::processBoldText(name, INFO_SIZE));
    cell.setAlignment(PdfCell::Alignment::Centre);
    cell.setBorder(PdfCell::Box);
    cell.setGreyFill(0.5);
    cell.setColspan(2);
    table.addCell(cell);
}

// The question's own note comes first and each predefined note follows on a line of its own. An
// empty own note adds no leading line break, since the break is written only when text already
// stands before it.
QString FacilityReport::notesText(const SqlRow &question)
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
