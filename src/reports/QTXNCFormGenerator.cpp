/*
 * Builds a PDF from one audit's stored rows: generateNCReport() loads the audit row, runs the base
 * class's version, then adds footer, title, banner, details and notes in print order. The notes
 * come from a walk over the sections, their flagged questions and, recursively, the flagged
 * questions those triggered. m_info and m_clientName have to be filled before the later steps read
 * them, and notesSerialCount carries the numbering through the whole walk. Page marks are drawn by
 * a handler registered together with the footer.
 */
#include "reports/QTXNCFormGenerator.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/SqlResult.h"
#include "platform/log/Logger.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportLogos.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    // Built on the first call, so it does not depend on the order in which other statics are
    // initialised.
    static const Logger logger(u"org.qtx.reports.QTXNCFormGenerator"_s);
    return logger;
}

const QColor BANNER_GREY(221, 220, 222);
const QColor FOOTER_TEXT(180, 180, 180);
const QColor FOOTER_RULE(100, 100, 100);
constexpr qreal TABLE_SPACING = 20;
constexpr qreal PAGE_MARK_LEFT = 20;
constexpr qreal PAGE_MARK_ABOVE_BOTTOM = 30;

// Why a depth limit besides the path: a chain of triggers longer than any
// template holds is a broken file, and the form must still come out.
constexpr int MAX_TRIGGER_DEPTH = 64;

// Null and empty both count as absent; a text of blanks alone counts as present.
bool present(const QString &value)
{
    return !value.isEmpty();
}

PdfTable fullWidthTable(int columns)
{
    PdfTable table(columns);
    table.setWidthPercentage(100);
    return table;
}

} // namespace

// The left joins keep the row when there is no primary contact or auditor, while a missing
// facility record yields no row. COALESCE is needed because || with a NULL gives NULL: a contact
// with only the last name Smith becomes " Smith", and no contact at all a single space. LIMIT 1
// covers several primary contacts, which would repeat the row.
const QString QTXNCFormGenerator::GET_AUDIT_INFORMATION = uR"(
SELECT co.NAME AS NAME,
       COALESCE(ca.FIRST_NAME, '') || ' ' || COALESCE(ca.LAST_NAME, '') AS PRIMARY_CONTACT,
       fc.NAME AS FAC_NAME,
       f.ADDRESS_LINE1 AS ADDRESS_LINE1,
       f.ADDRESS_LINE2 AS ADDRESS_LINE2,
       f.ADDRESS_LINE3 AS ADDRESS_LINE3,
       e.NAME AS AUDITOR
FROM nv_audits a
JOIN customers co ON co.CODE = a.CO_CODE
JOIN customers fc ON fc.CODE = a.FACILITY_CODE
JOIN nv_facility f ON f.CUS_CODE = a.FACILITY_CODE
LEFT JOIN nv_contact_address ca ON ca.CUSPX_SEQ = co.SEQ AND ca.PRIMARY_FLG = 'Y'
LEFT JOIN employees e ON e.EMP_NO = a.AUDITOR_EMP_NO
WHERE a.AUDIT_NO = :audit_no
LIMIT 1)"_s;

// EXISTS returns a section once however many flagged questions it holds; a plain join would return
// it three times for three, and its notes would be listed three times.
const QString QTXNCFormGenerator::GET_NC_SECTIONS = uR"(
SELECT s.SEQ AS SEQ
FROM nv_audit_sections s
JOIN nv_at_sections t ON t.SEQ = s.ATS_SEQ AND t.SCORE_APPLICABLE_FLG = 'Y'
WHERE s.AUDIT_NO = :auditno
  AND EXISTS (SELECT 1 FROM nv_audit_sec_questions q WHERE q.AUS_SEQ = s.SEQ AND q.CA_FLG = 'Y')
ORDER BY t.DSP_SEQ_NBR, s.SEQ)"_s;

// Only non-conformances chosen among the answer options are listed; a
// triggered one is listed under the question that triggered it.
const QString QTXNCFormGenerator::GET_SEC_QUESTIONS = uR"(
SELECT q.SEQ AS SEQ, q.NOTES AS NOTES
FROM nv_audit_sec_questions q
JOIN nv_ques_answers qa ON qa.SEQ = q.QA_SEQ
JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
JOIN nv_at_sections t ON t.SEQ = tq.ATS_SEQ
JOIN nv_questions m ON m.SEQ = q.QUES_SEQ
WHERE q.AUS_SEQ = :seq AND q.CA_FLG = 'Y' AND IFNULL(q.PARENT_AUSQ_SEQ, '') = ''
ORDER BY t.DSP_SEQ_NBR, tq.DSP_SEQ_NBR, q.SEQ)"_s;

// Takes the direct children of one question, and processQuestion() repeats it for each level. A
// child that is not flagged or has no chosen answer is dropped, and with it everything below it.
const QString QTXNCFormGenerator::GET_QUESTION_TRIGGER_QUESTION = uR"(
SELECT q.SEQ AS SEQ, q.NOTES AS NOTES
FROM nv_audit_sec_questions q
JOIN nv_ques_answers qa ON qa.SEQ = q.QA_SEQ
JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
JOIN nv_questions m ON m.SEQ = q.QUES_SEQ
WHERE q.PARENT_AUSQ_SEQ = :seq AND q.CA_FLG = 'Y'
ORDER BY tq.DSP_SEQ_NBR, q.SEQ)"_s;

QTXNCFormGenerator::QTXNCFormGenerator(Database &database)
    : ReportBase(&database)
{
    // Both fonts are inherited members, so they are assigned in the body; an initialiser list can
    // name only the class's own members.
    font = ReportFont{ReportFace::Courier, ReportFont::DEFAULT_SIZE};
    bFont = ReportFont{ReportFace::CourierBold, ReportFont::DEFAULT_SIZE};
}

QByteArray QTXNCFormGenerator::generateNCReport(
    const QString &auditNumber, const std::optional<QString> &visitNumber)
{
    // An audit number that finds nothing leaves an empty row, and the form is still produced.
    const SqlResult info = db->executeQuery(GET_AUDIT_INFORMATION, {u":audit_no"_s}, {auditNumber});
    m_info = info.isEmpty() ? SqlRow() : info.first();
    m_clientName = m_info.text(u"NAME"_s);
    notesSerialCount = 1;

    // The qualified name is required: an unqualified call would be virtual and recurse into this
    // method.
    ReportBase::generateNCReport(auditNumber, visitNumber);
    addFooter();
    addTitleToDocument();
    addHeaderTable();
    addHeaderBodyCells();
    addNCNotes();
    cleanUp();
    return pdfBytes;
}

void QTXNCFormGenerator::addFooter()
{
    PdfCell footer(PavoFontUtil::processBoldText(
        u"QTX Non Conformity form on behalf of "_s + m_clientName, FONT_SIZE, FOOTER_TEXT));
    footer.setAlignment(PdfCell::Alignment::Centre);
    footer.setBorder(PdfCell::Top);
    footer.setBorderColour(FOOTER_RULE);
    doc->setFooter(footer);
    // The lambda holds this, so the document must not paint pages after the generator is
    // destroyed.
    doc->setPageEndHandler([this](PdfPageCanvas &canvas, int pageNumber, int pageCount) {
        onPageEnd(canvas, pageNumber, pageCount);
    });
}

void QTXNCFormGenerator::onPageEnd(PdfPageCanvas &canvas, int pageNumber, int pageCount)
{
    // The mark is drawn in two pieces: for page 2 of 5, "Page 2 of " starts at x 20 and "5" at 20
    // plus the measured width of the first piece. Measuring and drawing must use the same font, or
    // the total would overlap or drift away.
    const QString mark = u"Page "_s + QString::number(pageNumber) + u" of "_s;
    const qreal baseline = PdfDocument::PAGE_HEIGHT - PAGE_MARK_ABOVE_BOTTOM;
    canvas.drawText(footerBaseFont, QPointF(PAGE_MARK_LEFT, baseline), mark);
    canvas.drawText(footerBaseFont,
        QPointF(PAGE_MARK_LEFT + canvas.textWidth(footerBaseFont, mark), baseline),
        QString::number(pageCount));
}

void QTXNCFormGenerator::addTitleToDocument()
{
    PdfTable table = fullWidthTable(6);
    PdfCell logo(ReportLogos::makerLogo(75, 75));
    logo.setBorder(PdfCell::NoBorder);
    table.addCell(logo);
    // The logo and 29 blanks make 30 cells, five full rows of six; the bound has to follow the
    // column count.
    for (int i = 1; i < 6 * 5; ++i) {
        PdfCell blank;
        blank.setBorder(PdfCell::NoBorder);
        table.addCell(blank);
    }
    addTableToDocument(table);
    PdfParagraph title{
        PavoFontUtil::processBoldText(u"Non Conformity Form"_s, 14), PdfParagraph::Alignment::Centre};
    title.spacingAfter = 5;
    doc->add(title);
}

void QTXNCFormGenerator::addHeaderTable()
{
    PdfTable table = fullWidthTable(1);
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    PdfCell banner(PavoFontUtil::processBoldText(u"Audit Information"_s, 14));
    banner.setAlignment(PdfCell::Alignment::Centre);
    banner.setBorder(PdfCell::NoBorder);
    banner.setPaddingBottom(5);
    banner.setFill(BANNER_GREY);
    table.addCell(banner);
    addTableToDocument(table);
}

// Gives an empty row when there is no visit number or the visit has no rows; the caller tests for
// that.
SqlRow QTXNCFormGenerator::visitRow() const
{
    if (!_visitNumber)
        return {};
    const SqlResult rows
        = db->executeQuery(AuditMasterSql::GET_FACILITY_INFO, {u":visit_number"_s}, {*_visitNumber});
    // The visit's other audits share its times; the store manager is this
    // audit's own, else the same audit's every time (the lowest number).
    SqlRow chosen;
    for (const SqlRow &row : rows) {
        const QString audit = row.text(u"AUDIT_NO"_s);
        if (audit == _auditNumber)
            return row;
        if (chosen.isEmpty() || audit < chosen.text(u"AUDIT_NO"_s))
            chosen = row;
    }
    return chosen;
}

void QTXNCFormGenerator::addHeaderBodyCells()
{
    const SqlRow visit = visitRow();
    const bool hasVisit = !visit.isEmpty();
    QString auditDate;
    const QDateTime end = hasVisit ? visit.value(u"SCHDL_END_DATETIME"_s).toDateTime() : QDateTime();
    // Converting to local time first decides the day: an end at 23:30 UTC prints as the next day
    // at UTC+2. The English locale keeps day and month names the same on every machine, as in "Mon
    // Mar 4 2024".
    if (end.isValid())
        auditDate = QLocale(QLocale::English).toString(end.toLocalTime().date(), u"ddd MMM d yyyy"_s);
    // The customer's primary contact stands in only when no visit row was found; an empty contact
    // name on a visit row stays empty.
    const QString manager
        = hasVisit ? visit.text(u"FAC_AUDIT_CONTACT_NAME"_s) : m_info.text(u"PRIMARY_CONTACT"_s);

    PdfTable table = fullWidthTable(2);
    table.setWidths({148, 446});
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    addNameValueCellsNC(table, u"Audit Date: "_s, auditDate);
    addNameValueCellsNC(table, u"Auditor Name: "_s, m_info.text(u"AUDITOR"_s));
    addNameValueCellsNC(table, u"Store Manager: "_s, manager);
    addNameValueCellsNC(table, u"Store Name"_s, m_info.text(u"FAC_NAME"_s));
    const QString line1 = m_info.text(u"ADDRESS_LINE1"_s);
    const QString line2 = m_info.text(u"ADDRESS_LINE2"_s);
    const QString line3 = m_info.text(u"ADDRESS_LINE3"_s);
    if (present(line1))
        addNameValueCellsNC(table, u"Store Address"_s, line1);
    if (present(line2) || present(line3)) {
        // With one line missing, plain concatenation yields the other unchanged; the comma appears
        // only between two present lines.
        const QString more = present(line2) && present(line3) ? line2 + u","_s + line3 : line2 + line3;
        addNameValueCellsNC(table, QString(), more);
    }
    addTableToDocument(table);
}

void QTXNCFormGenerator::addNCNotes()
{
    const SqlResult sections = db->executeQuery(GET_NC_SECTIONS, {u":auditno"_s}, {_auditNumber});
    // Leaving here also omits the signature table, which is added at the end of this method.
    if (sections.isEmpty())
        return;
    PdfTable table = fullWidthTable(2);
    table.setWidths({59, 535});
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    PdfCell heading(PavoFontUtil::processBoldText(u"List of Non Conformance"_s, 12));
    heading.setAlignment(PdfCell::Alignment::Centre);
    heading.setBorder(PdfCell::Box);
    heading.setFill(BANNER_GREY);
    heading.setColspan(2);
    table.addCell(heading);
    for (const SqlRow &section : sections) {
        const SqlResult questions
            = db->executeQuery(GET_SEC_QUESTIONS, {u":seq"_s}, {section.value(u"SEQ"_s)});
        for (const SqlRow &question : questions) {
            // Each top-level question starts with an empty path, as the path describes one chain
            // of triggers only.
            QSet<QString> path;
            processQuestion(table, question, path);
        }
    }
    addBlankRowToTable(table);
    addBlankRowToTable(table);
    addTableToDocument(table);
    addSignatureTable();
}

// Lists the question's own notes, then its predefined notes, then descends depth first, so the
// notes of a triggered question follow directly on those of the question that triggered it.
void QTXNCFormGenerator::processQuestion(PdfTable &table, const SqlRow &question, QSet<QString> &path)
{
    const QString key = question.text(u"SEQ"_s);
    const QString notes = question.text(u"NOTES"_s);
    if (present(notes))
        addListRow(table, notes);
    const SqlResult predefined
        = db->executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES, {u":parameter"_s}, {key});
    for (const SqlRow &note : predefined) {
        // The test is on the key, not the text: rows without AUSQ_SEQ are skipped and use up no
        // number.
        if (present(note.text(u"AUSQ_SEQ"_s)))
            addListRow(table, note.text(u"ADDL_NOTES"_s));
    }
    path.insert(key);
    const SqlResult triggered = db->executeQuery(GET_QUESTION_TRIGGER_QUESTION, {u":seq"_s}, {key});
    for (const SqlRow &child : triggered) {
        const QString childKey = child.text(u"SEQ"_s);
        // The path already includes the current question, so its size is the current depth. The
        // 64th question of a chain is still listed, and its children are skipped.
        if (path.contains(childKey) || path.size() >= MAX_TRIGGER_DEPTH) {
            log().warn(u"The trigger links of audit {0} lead back to question \"{1}\"; not descending"_s,
                _auditNumber, childKey);
            continue;
        }
        processQuestion(table, child, path);
    }
    // Undoes the insert above, so that the path holds only the ancestors when the caller goes on
    // to the next sibling.
    path.remove(key);
}

// The counter moves only when a row is written, so numbers run without gaps across sections and
// trigger levels.
void QTXNCFormGenerator::addListRow(PdfTable &table, const QString &text)
{
    addNameValueCellsToTableNC(
        table, QString::number(notesSerialCount), text, PdfCell::Box, PdfCell::Alignment::Left);
    ++notesSerialCount;
}

void QTXNCFormGenerator::addSignatureTable()
{
    // The top borders of the outer cells are the lines to sign on; the borderless middle cell
    // keeps them apart.
    PdfTable table = fullWidthTable(3);
    table.setWidths({267, 59, 267});
    table.setSpacingBefore(TABLE_SPACING);
    table.setSpacingAfter(TABLE_SPACING);
    addTextCellToTable(table, u"Name & Signature of Auditor"_s, PdfCell::Alignment::Centre, PdfCell::Top);
    addTextCellToTable(table, QString(), PdfCell::Alignment::Centre, PdfCell::NoBorder);
    addTextCellToTable(
        table, u"Name & Signature of Person In Charge"_s, PdfCell::Alignment::Centre, PdfCell::Top);
    addTableToDocument(table);
}

} // namespace qtx
