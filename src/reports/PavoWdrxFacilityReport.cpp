/*
 * Writes the non-conformance report of one audit from top to bottom into the document of the base
 * class. generateReport() reads the header first, because m_header and locale feed most later
 * steps: the address, the totals, the result and the language of the texts. Title, header table,
 * feedback, sections with findings, summary, scoring key and the findings of other audits in the
 * same visit follow in that order. Findings are question rows with CA_FLG 'Y'; each becomes an
 * inner table that collects its text and comments before it is placed in the section's table.
 */
#include "reports/PavoWdrxFacilityReport.h"

#include "database/Database.h"
#include "database/SqlResult.h"
#include "platform/log/Logger.h"
#include "reports/PavoFontUtil.h"
#include "reports/ReportLogos.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// A function-local static builds the logger on first use and not while the program's static
// objects are initialised.
const Logger &log()
{
    static const Logger logger(u"org.qtx.reports.PavoWdrxFacilityReport"_s);
    return logger;
}

const QColor RED(255, 0, 0);
const QColor GREEN(0, 255, 0);
const QColor HEADING_GREY(221, 220, 222);
constexpr qreal SMALL = 8;
constexpr qreal PHOTO_SIZE = 75;

PdfTable tableOf(int columns, qreal widthPercent = PdfTable::DEFAULT_WIDTH_PERCENT)
{
    PdfTable table(columns);
    table.setWidthPercentage(widthPercent);
    return table;
}

PdfCell borderless(Phrase phrase, int colspan = 1)
{
    PdfCell cell(std::move(phrase));
    cell.setBorder(PdfCell::NoBorder);
    cell.setColspan(colspan);
    return cell;
}

PdfCell boxed(Phrase phrase, int colspan = 1, PdfCell::Alignment alignment = PdfCell::Alignment::Left)
{
    PdfCell cell(std::move(phrase));
    cell.setColspan(colspan);
    cell.setAlignment(alignment);
    return cell;
}

// A borderless cell holding a table, its left padding the indent.
PdfCell indented(const PdfTable &table, qreal indent)
{
    PdfCell cell(table);
    cell.setBorder(PdfCell::NoBorder);
    cell.setPaddingLeft(indent);
    return cell;
}

Phrase bold(const QString &text, qreal size = SMALL, const QColor &colour = Qt::black)
{
    return PavoFontUtil::processBoldText(text, size, colour);
}

Phrase normal(const QString &text, qreal size = SMALL, const QColor &colour = Qt::black)
{
    return PavoFontUtil::processNormalText(text, size, colour);
}

// The section's rows that are non-conformances, as the questions read them.
const QString NC_QUESTION_JOINS = uR"(
FROM nv_audit_sec_questions q
JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
JOIN nv_at_sections ts ON ts.SEQ = tq.ATS_SEQ
JOIN nv_questions m ON m.SEQ = q.QUES_SEQ
LEFT JOIN nv_questions_tl mt ON mt.SEQ = m.SEQ AND mt.LOCALE = :locale)"_s;

// A fragment to be placed after a FROM clause that names nv_audit_sections s. It adds the aliases
// t and tl and needs :locale bound. Despite its name it does not test for findings; it keeps only
// score-applicable sections, and HAS_NC adds the other test.
const QString SCORED_NC_SECTIONS = uR"(
JOIN nv_at_sections t ON t.SEQ = s.ATS_SEQ AND t.SCORE_APPLICABLE_FLG = 'Y'
LEFT JOIN nv_at_sections_tl tl ON tl.SEQ = t.SEQ AND tl.LOCALE = :locale)"_s;

// Starts with AND, so it must follow an existing WHERE. EXISTS keeps a section once however many
// findings it has, where a join would repeat it: three findings still give one heading.
const QString HAS_NC = uR"(
  AND EXISTS (SELECT 1 FROM nv_audit_sec_questions nc WHERE nc.AUS_SEQ = s.SEQ AND nc.CA_FLG = 'Y'))"_s;

QString fixedQuestion(const QString &column, const QString &section, const QString &question)
{
    return uR"((SELECT fq.%1 FROM nv_audit_sec_questions fq
        JOIN nv_audit_sections fs ON fs.SEQ = fq.AUS_SEQ
        JOIN nv_at_sections fts ON fts.SEQ = fs.ATS_SEQ
        JOIN nv_at_sec_questions ftq ON ftq.SEQ = fq.ATSQ_SEQ
        WHERE fq.AUDIT_NO = a.AUDIT_NO AND fts.SEC_DSP_ID = '%2' AND ftq.QUES_DSP_ID = '%3'
        ORDER BY fq.SEQ LIMIT 1))"_s.arg(column, section, question);
}

// Counts findings of one level over the whole audit, with no regard to whether their section is
// score-applicable. Like the subquery above it depends on the outer alias a and takes its argument
// as SQL text.
QString ncCount(const QString &level)
{
    return uR"((SELECT COUNT(*) FROM nv_audit_sec_questions c
        WHERE c.AUDIT_NO = a.AUDIT_NO AND c.CA_FLG = 'Y' AND c.AUSQ_ATTRIBUTE2 = '%1'))"_s.arg(level);
}

} // namespace

// The label is looked up twice: m shows that it is known, t supplies the translation for the
// locale. When t has none the label text itself is returned.
const QString PavoWdrxFacilityReport::GET_MISC_TRANSLATION = uR"(
SELECT COALESCE(t.TRANSLATION, m.LABEL_VALUE) AS translation
FROM nv_misc_translation m
LEFT JOIN nv_misc_translation t ON t.LABEL_VALUE = m.LABEL_VALUE AND t.LOCALE = :locale
WHERE m.LABEL_VALUE = :label
LIMIT 1)"_s;

// Every partner is outer-joined: a client without a contact, a language
// without a reference code or an auditor not among the employees empties
// only what they supply.
const QString PavoWdrxFacilityReport::GET_AUDIT_HEADER = uR"(
SELECT rc.RV_ABBREVIATION AS LOCALE,
       t.AUDIT_REPORT_FOOTER AS BRAND,
       fc.NAME AS FAC_NAME,
       fc.STORE_NO AS STORE_NO,
       fc.ADDRESS_LINE1 AS ADDRESS_LINE1,
       fc.ADDRESS_LINE2 AS ADDRESS_LINE2,
       fc.ADDRESS_LINE3 AS ADDRESS_LINE3,
       fc.CITY AS CITY,
       fc.STATE_CODE AS STATE_CODE,
       st.NAME AS STATE_NAME,
       fc.COU_CODE AS COU_CODE,
       cn.NAME AS COUNTRY_NAME,
       fc.POSTAL_CODE AS POSTAL_CODE,
       e.NAME AS AUDITOR,
       )"_s
    + fixedQuestion(u"ANSWER"_s, u"I"_s, u"I1"_s) + uR"( AS MANAGER_IN_CHARGE,
       )"_s
    + fixedQuestion(u"ANSWER"_s, u"I"_s, u"I2"_s) + uR"( AS GENERAL_MANAGER,
       )"_s
    + fixedQuestion(u"NOTES"_s, u"FEED"_s, u"FEEDBACK"_s) + uR"( AS FEEDBACK,
       strftime('%m/%d/%Y %H:%M:%S', p.SCHDL_START_DATETIME) AS START_DATE,
       strftime('%m/%d/%Y %H:%M:%S', p.SCHDL_END_DATETIME) AS END_DATE,
       )"_s
    + ncCount(u"1"_s) + uR"( AS TOT_SIGNIFICANT_CT,
       )"_s
    + ncCount(u"2"_s) + uR"( AS TOT_SECONDARY_CT,
       p.AUDIT_RESULT AS AUDIT_RESULT,
       COALESCE((SELECT gt.AUDIT_GRADE FROM nv_auditgrade_dtls g
                 JOIN nv_auditgrade_dtls_tl gt ON gt.SEQ = g.SEQ AND gt.LOCALE = COALESCE(rc.RV_ABBREVIATION, 'en')
                 WHERE g.RULE_SEQ = t.RULE_SEQ AND g.AUDIT_GRADE = p.AUDIT_RESULT
                 ORDER BY g.SEQ LIMIT 1), p.AUDIT_RESULT) AS TRANS_RULE,
       t.RULE_SEQ AS RULE_SEQ
FROM nv_audits a
LEFT JOIN customers fc ON fc.CODE = a.FACILITY_CODE
LEFT JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO
LEFT JOIN nv_audit_templates t ON t.SEQ = p.AT_SEQ
LEFT JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO
LEFT JOIN employees e ON e.EMP_NO = v.AUDITOR_EMP_NO
LEFT JOIN states st ON st.CODE = fc.STATE_CODE
LEFT JOIN countries cn ON cn.CODE = fc.COU_CODE
LEFT JOIN norvan_ref_codes rc ON rc.RV_DOMAIN = 'LANGUAGE TYPE' AND rc.RV_LOW_VALUE = fc.LANGUAGE_TYPE
WHERE a.AUDIT_NO = :audit_no
LIMIT 1)"_s;

// Apart from the header: the users table is the application's own, and a
// device without it still gets its report.
const QString PavoWdrxFacilityReport::GET_SERVICE_PROVIDER = uR"(
SELECT DISTINCT sp.SERVICE_PROVIDER AS SERVICE_PROVIDER
FROM users u
JOIN zp_user_fac_Access ua ON UPPER(ua.USERNAME) = UPPER(u.USERNAME)
JOIN zp_service_providers sp ON sp.SEQ = ua.CSP_SEQ
WHERE sp.SERVICE_PROVIDER IS NOT NULL
LIMIT 1)"_s;

const QString PavoWdrxFacilityReport::GET_REPORT_TITLE = uR"(
SELECT COALESCE(tl.DESCR, t.DESCR) AS ATNAME
FROM nv_audit_perform p
JOIN nv_audit_templates t ON t.SEQ = p.AT_SEQ
LEFT JOIN nv_audit_templates_tl tl ON tl.SEQ = t.SEQ AND tl.LOCALE = :locale
WHERE p.AUDIT_NO = :audit_no
LIMIT 1)"_s;

// Built from the fragments above, which must stay above it: objects in one file are initialised in
// order of definition. The clauses are ordered too, joins before WHERE and HAS_NC after it.
const QString PavoWdrxFacilityReport::GET_NC_SECTIONS = uR"(
SELECT s.SEQ AS SEQ, COALESCE(tl.SECTION_NAME, s.SECTION_NAME) AS ADD_SECTION_NAME
FROM nv_audit_sections s)"_s
    + SCORED_NC_SECTIONS + uR"(
WHERE s.AUDIT_NO = :audit_no)"_s
    + HAS_NC + uR"(
ORDER BY t.DSP_SEQ_NBR, s.SEQ)"_s;

// NC_QUESTION_JOINS brings its own FROM clause but no filter, so CA_FLG is tested here. The test
// on PARENT_AUSQ_SEQ leaves out questions that have a parent; addNCTriggerQuestions() prints those
// under it.
const QString PavoWdrxFacilityReport::GET_SEC_QUESTIONS = uR"(
SELECT q.SEQ AS SEQ, tq.QUES_DSP_ID AS QUES_DSP_ID, COALESCE(mt.QUES_TEXT, m.QUES_TEXT) AS QUES_TEXT,
       q.NOTES AS NOTES, COALESCE(at.ANSWER, qa.ANSWER) AS ANSWER)"_s
    + NC_QUESTION_JOINS + uR"(
JOIN nv_ques_answers qa ON qa.SEQ = q.QA_SEQ
LEFT JOIN nv_ques_answers_tl at ON at.SEQ = qa.SEQ AND at.LOCALE = :locale
WHERE q.AUS_SEQ = :seq AND q.CA_FLG = 'Y' AND q.PARENT_AUSQ_SEQ IS NULL
ORDER BY ts.DSP_SEQ_NBR, tq.DSP_SEQ_NBR, q.SEQ)"_s;

const QString PavoWdrxFacilityReport::GET_QUESTION_ATTACHMENTS = uR"(
SELECT ATTACHMENT AS ATTACHMENT, ID AS ID
FROM nv_attachments
WHERE NVAT_ATTRIBUTE3 = :seq AND ATTACHMENT_TYPE = 'PHOTO' AND NVAT_ATTRIBUTE2 = 'QUESTION')"_s;

// The counterpart of GET_SEC_QUESTIONS: here :seq is the parent's SEQ, and the rows are the
// findings it triggered. TRIGG_AUSQ then serves as the key for their notes and photos.
const QString PavoWdrxFacilityReport::GET_NC_TRIGGER_QUESTIONS = uR"(
SELECT COALESCE(mt.QUES_TEXT, m.QUES_TEXT) AS TRIGG_QUES_TEXT, q.NOTES AS TRIGG_NOTES, q.SEQ AS TRIGG_AUSQ)"_s
    + NC_QUESTION_JOINS + uR"(
WHERE q.PARENT_AUSQ_SEQ = :seq AND q.CA_FLG = 'Y'
ORDER BY tq.DSP_SEQ_NBR, q.SEQ)"_s;

// The business unit is part of each join on notes, with a null unit in nv_ques_notes matching any.
// That table supplies only the sort order and is outer-joined, so a note not listed for the
// question is still printed.
const QString PavoWdrxFacilityReport::GET_NC_PREDEF_NOTES = uR"(
SELECT COALESCE(pt.NOTE_TEXT, pm.NOTE_TEXT) AS NOTE_TEXT, n.ADDL_NOTES AS ADDL_NOTES
FROM nv_audit_qdtl_adnl_note n
JOIN nv_predef_note_master pm ON pm.CODE = n.PN_CODE AND pm.BU_CODE = n.PN_BU_CODE
JOIN nv_audit_sec_questions q ON q.SEQ = n.AUSQ_SEQ
LEFT JOIN nv_ques_notes qn ON qn.QUES_SEQ = q.QUES_SEQ AND qn.PN_CODE = n.PN_CODE
    AND (qn.PN_BU_CODE IS NULL OR qn.PN_BU_CODE = n.PN_BU_CODE)
LEFT JOIN nv_predef_note_master_tl pt ON pt.BU_CODE = pm.BU_CODE AND pt.CODE = pm.CODE AND pt.LOCALE = :locale
WHERE n.AUSQ_SEQ = :seq
ORDER BY qn.DSP_SEQ_NBR, NOTE_TEXT)"_s;

// HAS_NC is not added here, so a score-applicable section without findings still gets its row,
// with 0 in both columns.
const QString PavoWdrxFacilityReport::GET_SECTION_SUMMARY = uR"(
SELECT COALESCE(tl.SECTION_NAME, s.SECTION_NAME) AS summ_section_name,
       (SELECT COUNT(*) FROM nv_audit_sec_questions c
        WHERE c.AUS_SEQ = s.SEQ AND c.CA_FLG = 'Y' AND c.AUSQ_ATTRIBUTE2 = '1') AS SIGNIFICANT_CT,
       (SELECT COUNT(*) FROM nv_audit_sec_questions c
        WHERE c.AUS_SEQ = s.SEQ AND c.CA_FLG = 'Y' AND c.AUSQ_ATTRIBUTE2 = '2') AS SECONDARY_CT
FROM nv_audit_sections s)"_s
    + SCORED_NC_SECTIONS + uR"(
WHERE s.AUDIT_NO = :audit_no
ORDER BY t.DSP_SEQ_NBR, s.SEQ)"_s;

const QString PavoWdrxFacilityReport::GET_GRADE_POSSIBILITIES = uR"(
SELECT COALESCE(gt.AUDIT_GRADE, g.AUDIT_GRADE) AS AUDIT_GRADE,
       COALESCE(gt.GRADE_COMMENTS, g.GRADE_COMMENTS) AS GRADE_COMMENTS
FROM nv_auditgrade_dtls g
LEFT JOIN nv_auditgrade_dtls_tl gt ON gt.SEQ = g.SEQ AND gt.LOCALE = :locale
WHERE g.RULE_SEQ = :rule_seq
ORDER BY g.SEQ)"_s;

// own is the audit being reported and other each different audit with the same VISIT_NO. An audit
// without a visit number finds no others, since null equals nothing in SQL. Sections are sorted by
// display position first and then by audit, so those of two audits can alternate.
const QString PavoWdrxFacilityReport::GET_ADDITIONAL_SECTIONS = uR"(
SELECT s.SEQ AS add_AUS_SEQ, COALESCE(tl.SECTION_NAME, s.SECTION_NAME) AS ADD_SECTION_NAME
FROM nv_audits own
JOIN nv_audits other ON other.VISIT_NO = own.VISIT_NO AND other.AUDIT_NO <> own.AUDIT_NO
JOIN nv_audit_sections s ON s.AUDIT_NO = other.AUDIT_NO)"_s
    + SCORED_NC_SECTIONS + uR"(
WHERE own.AUDIT_NO = :audit_no)"_s
    + HAS_NC + uR"(
ORDER BY t.DSP_SEQ_NBR, s.AUDIT_NO, s.SEQ)"_s;

// A trigger target of the other audit's template stands under its parent
// there; here it would be a finding without its reason.
const QString PavoWdrxFacilityReport::GET_ADDITIONAL_QUESTIONS = uR"(
SELECT tq.QUES_DSP_ID AS QUES_DSP_ID, COALESCE(mt.QUES_TEXT, m.QUES_TEXT) AS QUES_TEXT, q.NOTES AS NOTES,
       COALESCE((SELECT at.ANSWER FROM nv_ques_answers_tl at
                 WHERE at.SEQ = q.QA_SEQ AND at.LOCALE = COALESCE(:locale, 'en')), q.ANSWER) AS ANSWER)"_s
    + NC_QUESTION_JOINS + uR"(
WHERE q.AUS_SEQ = :seq AND q.CA_FLG = 'Y'
  AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref x WHERE x.LINKED_ATSQ_SEQ = tq.SEQ AND x.AT_SEQ = ts.AT_SEQ)
ORDER BY ts.DSP_SEQ_NBR, tq.DSP_SEQ_NBR, q.SEQ)"_s;

PavoWdrxFacilityReport::PavoWdrxFacilityReport(Database &database)
    : ReportBase(&database)
{ }

QByteArray PavoWdrxFacilityReport::generateReport(const QString &auditNumber)
{
    ReportBase::generateReport(auditNumber);
    // The locale is set back to the default for each report, so a second call on the same object
    // does not keep the previous audit's language; readHeader() replaces it when the header names
    // one.
    locale = u"en_US"_s;
    readHeader();
    addTitleToDocument();
    addHeaderTable();
    addFeedback();
    addNCSections();
    addSectionSummary();
    addGradeRuleExplanation();
    addAdditionalSections();
    cleanUp();
    return pdfBytes;
}

// Runs one query per call and does not keep the result, so a label inside a loop is read again for
// each row. A label without a row is printed as given, which makes the English text both key and
// fallback.
QString PavoWdrxFacilityReport::getMiscTranslation(const QString &label)
{
    const SqlResult rows
        = db->executeQuery(GET_MISC_TRANSLATION, {u":label"_s, u":locale"_s}, {label, locale});
    return rows.isEmpty() ? label : rows.first().text(u"translation"_s);
}

// Despite its name this adds one borderless cell and not a whole row. The title table calls it
// four times to fill its middle columns, and addHeaderDocumentRowCell() once for half a row.
void PavoWdrxFacilityReport::addBlankRowToTable(PdfTable &table)
{
    PdfCell cell;
    cell.setBorder(PdfCell::NoBorder);
    table.addCell(cell);
}

void PavoWdrxFacilityReport::addInfoNameValueCellsToTable(
    PdfTable &table, const QString &name, const QString &value)
{
    table.addCell(borderless(Phrase::of(name, bFont)));
    table.addCell(borderless(Phrase::of(value, font)));
}

void PavoWdrxFacilityReport::readHeader()
{
    const SqlResult rows = db->executeQuery(GET_AUDIT_HEADER, {u":audit_no"_s}, {_auditNumber});
    // An audit without a header row leaves m_header empty; the later parts then have no values to
    // print, but the report goes on.
    m_header = rows.isEmpty() ? SqlRow() : rows.first();
    const QString headerLocale = m_header.text(u"LOCALE"_s);
    if (!headerLocale.isEmpty())
        locale = headerLocale;
}

// Street lines and city are joined by spaces, then state, country and postal code are added with
// commas. Parts are trimmed first, so a column holding only blanks counts as empty. For example
// "Line A", empty second and third lines, city "Town", no state, country "Land" and code "123"
// give "Line A Town, Land, 123".
QString PavoWdrxFacilityReport::address() const
{
    auto part = [this](const QString &column) { return m_header.text(column).trimmed(); };
    QStringList lines;
    for (const QString &column : {u"ADDRESS_LINE1"_s, u"ADDRESS_LINE2"_s, u"ADDRESS_LINE3"_s, u"CITY"_s}) {
        if (!part(column).isEmpty())
            lines.append(part(column));
    }
    QString text = lines.join(u' ');
    // A code without its row leaves its part out rather than the whole address.
    for (const QString &column : {u"STATE_NAME"_s, u"COUNTRY_NAME"_s, u"POSTAL_CODE"_s}) {
        if (part(column).isEmpty())
            continue;
        text += text.isEmpty() ? part(column) : u", "_s + part(column);
    }
    return text;
}

QString PavoWdrxFacilityReport::visitDate() const
{
    const QString start = m_header.text(u"START_DATE"_s);
    const QString end = m_header.text(u"END_DATE"_s);
    if (!start.isEmpty() && !end.isEmpty())
        return start + u" - "_s + end;
    return start.isEmpty() ? end : start;
}

void PavoWdrxFacilityReport::addTitleToDocument()
{
    const QString brand = m_header.text(u"BRAND"_s);
    // The brand is matched exactly, case included, and any other or empty value keeps the default
    // logo.
    QString brandLogo = u":/reportlogos/brand-default.png"_s;
    if (brand == u"Zentro"_s)
        brandLogo = u":/reportlogos/brand-zentro.png"_s;
    else if (brand == u"Orvella"_s)
        brandLogo = u":/reportlogos/brand-orvella.png"_s;

    PdfTable table = tableOf(6, 100);
    PdfCell brandCell(ReportLogos::logo(brandLogo, 75, 50));
    brandCell.setBorder(PdfCell::NoBorder);
    brandCell.setPadding(0);
    table.addCell(brandCell);
    // One logo, four blank cells and one logo fill the six columns, so the second logo stands in
    // the last one.
    for (int i = 0; i < 4; ++i)
        addBlankRowToTable(table);
    PdfCell programmeCell(ReportLogos::logo(u":/reportlogos/wdrx.png"_s, 50, 50));
    programmeCell.setBorder(PdfCell::NoBorder);
    programmeCell.setPadding(0);
    programmeCell.setAlignment(PdfCell::Alignment::Right);
    table.addCell(programmeCell);
    addTableToDocument(table);

    // The title below takes its font from bold(); this field is what
    // addInfoNameValueCellsToTable() prints values in, and no later step of this class sets it
    // back.
    font = ReportFont{ReportFace::CalibriBold, 14};
    const SqlResult rows
        = db->executeQuery(GET_REPORT_TITLE, {u":audit_no"_s, u":locale"_s}, {_auditNumber, locale});
    PdfParagraph title{bold(rows.isEmpty() ? QString() : rows.first().text(u"ATNAME"_s), 14),
        PdfParagraph::Alignment::Centre};
    title.spacingAfter = 5;
    doc->add(title);
}

void PavoWdrxFacilityReport::addHeaderTable()
{
    PdfTable table = tableOf(2, 100);
    for (const QString &heading : {u"Company/Contact Information"_s, u"Visit Information"_s}) {
        PdfCell cell = borderless(bold(getMiscTranslation(heading), 14));
        cell.setAlignment(PdfCell::Alignment::Centre);
        cell.setPaddingBottom(5);
        cell.setFill(HEADING_GREY);
        table.addCell(cell);
    }
    const SqlResult providers = db->executeQuery(GET_SERVICE_PROVIDER);
    const QString provider
        = providers.isEmpty() ? u"QTX International"_s : providers.first().text(u"SERVICE_PROVIDER"_s);
    addHeaderDocumentRowCell(
        table, u"Restaurant Name"_s, m_header.text(u"FAC_NAME"_s), u"Service Provider"_s, provider);
    addHeaderDocumentRowCell(
        table, u"Restaurant #"_s, m_header.text(u"STORE_NO"_s), u"Brand"_s, m_header.text(u"BRAND"_s));
    addHeaderDocumentRowCell(table, u"Address"_s, address(), u"Specialist"_s, m_header.text(u"AUDITOR"_s));
    addHeaderDocumentRowCell(
        table, u"Manager in Charge"_s, m_header.text(u"MANAGER_IN_CHARGE"_s), QString(), QString());
    addHeaderDocumentRowCell(
        table, u"Restaurant General Manager"_s, m_header.text(u"GENERAL_MANAGER"_s), u"Date"_s, visitDate());
    addTableToDocument(table);
}

void PavoWdrxFacilityReport::addHeaderDocumentRowCell(PdfTable &table, const QString &leftLabel,
    const QString &leftValue, const QString &rightLabel, const QString &rightValue)
{
    for (const auto &[label, value] : {std::pair{leftLabel, leftValue}, std::pair{rightLabel, rightValue}}) {
        // An empty label still uses up its half of the row. Without the blank cell the next pair
        // would start in the right column and every later row would be shifted.
        if (label.isEmpty()) {
            addBlankRowToTable(table);
            continue;
        }
        PdfTable half = tableOf(2, 100);
        PdfCell name = borderless(bold(getMiscTranslation(label)));
        name.setAlignment(PdfCell::Alignment::Right);
        name.setPaddingBottom(5);
        half.addCell(name);
        PdfCell text = borderless(normal(value));
        text.setPaddingBottom(5);
        half.addCell(text);
        PdfCell cell(half);
        cell.setBorder(PdfCell::NoBorder);
        table.addCell(cell);
    }
}

void PavoWdrxFacilityReport::addFeedback()
{
    doc->add(PdfParagraph{bold(getMiscTranslation(u"WDRX Summary and Recognition"_s), 14)});
    // An empty FEEDBACK still adds its paragraph, as an empty phrase below the heading.
    doc->add(PdfParagraph{PavoFontUtil::processIcalicText(m_header.text(u"FEEDBACK"_s), SMALL)});
}

void PavoWdrxFacilityReport::addNCSections()
{
    const SqlResult sections
        = db->executeQuery(GET_NC_SECTIONS, {u":audit_no"_s, u":locale"_s}, {_auditNumber, locale});
    for (const SqlRow &section : sections) {
        PdfParagraph name{bold(section.text(u"ADD_SECTION_NAME"_s), 12)};
        name.spacingAfter = 10;
        doc->add(name);
        PdfTable table = tableOf(4, 100);
        addNcQuestions(table, section.text(u"SEQ"_s));
        addTableToDocument(table);
    }
}

// Starts the inner table with one line, such as "I1:" followed directly by the question text. The
// callers add the rest below it and then pass it to addQuestionRow().
PdfTable PavoWdrxFacilityReport::questionTable(const SqlRow &question)
{
    PdfTable inner = tableOf(1, 90);
    inner.addCell(borderless(bold(question.text(u"QUES_DSP_ID"_s) + u":"_s + question.text(u"QUES_TEXT"_s))));
    return inner;
}

// Must be called last for a question, once inner is complete, and table must have four columns:
// the question spans three and the answer takes the fourth.
void PavoWdrxFacilityReport::addQuestionRow(PdfTable &table, const PdfTable &inner, const QString &answer)
{
    PdfCell question;
    question.setTable(inner);
    question.setColspan(3);
    table.addCell(question);
    PdfCell answerCell(bold(answer));
    answerCell.setAlignment(PdfCell::Alignment::Centre);
    answerCell.setVerticalAlignment(PdfCell::VerticalAlignment::Middle);
    table.addCell(answerCell);
}

// The order within a question is text, photos, comment, then triggered questions, since each step
// appends to the same one-column inner table. SEQ is the key for both the photos and the triggered
// questions.
void PavoWdrxFacilityReport::addNcQuestions(PdfTable &table, const QString &sectionKey)
{
    const SqlResult questions
        = db->executeQuery(GET_SEC_QUESTIONS, {u":seq"_s, u":locale"_s}, {sectionKey, locale});
    for (const SqlRow &question : questions) {
        const QString key = question.text(u"SEQ"_s);
        PdfTable inner = questionTable(question);
        addPhotos(inner, key, 0);
        const QString notes = question.text(u"NOTES"_s);
        if (!notes.isEmpty()) {
            PdfTable comment = tableOf(2, 100);
            addNameValueCellsToTable(comment, getMiscTranslation(u"Comment"_s), notes);
            PdfCell cell;
            cell.setTable(comment);
            inner.addCell(cell);
        }
        addNCTriggerQuestions(inner, key);
        addQuestionRow(table, inner, question.text(u"ANSWER"_s));
    }
}

// Each triggered question adds up to four kinds of content to the parent's inner table: its text,
// its comment, its predefined notes and its photos, indented by 15, 20, 25 and 15 points. Only one
// level of triggering is read here.
void PavoWdrxFacilityReport::addNCTriggerQuestions(PdfTable &inner, const QString &questionKey)
{
    const SqlResult triggered
        = db->executeQuery(GET_NC_TRIGGER_QUESTIONS, {u":locale"_s, u":seq"_s}, {locale, questionKey});
    for (const SqlRow &trigger : triggered) {
        PdfTable line = tableOf(4, 100);
        line.addCell(borderless(bold(getMiscTranslation(u"SMB"_s))));
        line.addCell(borderless(normal(trigger.text(u"TRIGG_QUES_TEXT"_s)), 3));
        inner.addCell(indented(line, 15));
        const QString notes = trigger.text(u"TRIGG_NOTES"_s);
        if (!notes.isEmpty()) {
            PdfTable comment = tableOf(4, 100);
            comment.addCell(borderless(bold(getMiscTranslation(u"Comment"_s))));
            comment.addCell(borderless(normal(notes, SMALL, RED), 3));
            inner.addCell(indented(comment, 20));
        }
        const QString key = trigger.text(u"TRIGG_AUSQ"_s);
        addNCPredefinedNotes(inner, key);
        addPhotos(inner, key, 15);
    }
}

// All notes of a question go into one four-column block that is added once at the end. The early
// return avoids an empty indented cell when there are none.
void PavoWdrxFacilityReport::addNCPredefinedNotes(PdfTable &inner, const QString &questionKey)
{
    const SqlResult notes
        = db->executeQuery(GET_NC_PREDEF_NOTES, {u":locale"_s, u":seq"_s}, {locale, questionKey});
    if (notes.isEmpty())
        return;
    PdfTable block = tableOf(4, 100);
    for (const SqlRow &note : notes) {
        block.addCell(borderless(bold(getMiscTranslation(u"PL"_s))));
        block.addCell(borderless(normal(note.text(u"NOTE_TEXT"_s)), 3));
        const QString additional = note.text(u"ADDL_NOTES"_s);
        if (!additional.isEmpty()) {
            PdfCell label = borderless(bold(getMiscTranslation(u"Comment"_s)));
            label.setPaddingLeft(5);
            block.addCell(label);
            block.addCell(borderless(normal(additional, SMALL, RED), 3));
        }
    }
    inner.addCell(indented(block, 25));
}

// A photo that cannot be turned into an image is logged with its id and the reason and then
// skipped, so one damaged attachment costs neither the other photos nor the report. The caller
// chooses the indent: 0 for a question's own photos, 15 for those of a triggered one.
void PavoWdrxFacilityReport::addPhotos(PdfTable &inner, const QString &questionKey, qreal indent)
{
    const SqlResult photos = db->executeQuery(GET_QUESTION_ATTACHMENTS, {u":seq"_s}, {questionKey});
    for (const SqlRow &photo : photos) {
        QString reason;
        const auto image = PdfImage::fromBytes(
            photo.value(u"ATTACHMENT"_s).toByteArray(), PHOTO_SIZE, PHOTO_SIZE, &reason);
        if (!image) {
            log().warn(u"Photo {0} of question {1} is left out of the report of audit {2}: {3}"_s,
                photo.text(u"ID"_s), questionKey, _auditNumber, reason);
            continue;
        }
        PdfCell cell(*image);
        cell.setBorder(PdfCell::NoBorder);
        cell.setPadding(0);
        cell.setPaddingLeft(indent);
        inner.addCell(cell);
    }
}

void PavoWdrxFacilityReport::addSectionSummary()
{
    PdfParagraph heading{
        bold(getMiscTranslation(u"Summary by Section"_s), 12), PdfParagraph::Alignment::Centre};
    heading.spacingAfter = 10;
    doc->add(heading);
    PdfTable table = tableOf(5);
    table.addCell(boxed(bold(getMiscTranslation(u"Section"_s)), 3));
    table.addCell(boxed(bold(getMiscTranslation(u"Significant Issues"_s)), 1, PdfCell::Alignment::Centre));
    table.addCell(boxed(bold(getMiscTranslation(u"Secondary Issues"_s)), 1, PdfCell::Alignment::Centre));
    const SqlResult sections
        = db->executeQuery(GET_SECTION_SUMMARY, {u":audit_no"_s, u":locale"_s}, {_auditNumber, locale});
    for (const SqlRow &section : sections) {
        table.addCell(boxed(normal(section.text(u"summ_section_name"_s)), 3));
        table.addCell(boxed(
            normal(QString::number(section.integer(u"SIGNIFICANT_CT"_s))), 1, PdfCell::Alignment::Centre));
        table.addCell(boxed(
            normal(QString::number(section.integer(u"SECONDARY_CT"_s))), 1, PdfCell::Alignment::Centre));
    }
    // The totals come from the header query, which counts the whole audit, and are not the sum of
    // the rows above. With listed sections at 2 and 1 and one more finding of that level in a
    // section that is not score-applicable, the row shows 4.
    table.addCell(boxed(bold(getMiscTranslation(u"Overall"_s)), 3));
    table.addCell(boxed(
        bold(QString::number(m_header.integer(u"TOT_SIGNIFICANT_CT"_s))), 1, PdfCell::Alignment::Centre));
    table.addCell(
        boxed(bold(QString::number(m_header.integer(u"TOT_SECONDARY_CT"_s))), 1, PdfCell::Alignment::Centre));
    addTableToDocument(table);

    doc->add(PdfParagraph{bold(getMiscTranslation(u"WDRX Result"_s), 10), PdfParagraph::Alignment::Centre});
    // The colour is decided from the raw AUDIT_RESULT and not from the translated text printed
    // below, so it does not depend on the language. Anything but this exact value, an empty result
    // included, is set in green.
    const bool under = m_header.text(u"AUDIT_RESULT"_s) == u"Underperforming"_s;
    doc->add(PdfParagraph{
        bold(m_header.text(u"TRANS_RULE"_s), 10, under ? RED : GREEN), PdfParagraph::Alignment::Centre});
}

void PavoWdrxFacilityReport::addGradeRuleExplanation()
{
    PdfParagraph heading{bold(getMiscTranslation(u"Scoring Key"_s), 12), PdfParagraph::Alignment::Centre};
    heading.spacingAfter = 10;
    doc->add(heading);
    PdfTable table = tableOf(3);
    const SqlResult grades = db->executeQuery(
        GET_GRADE_POSSIBILITIES, {u":rule_seq"_s, u":locale"_s}, {m_header.value(u"RULE_SEQ"_s), locale});
    for (const SqlRow &grade : grades) {
        table.addCell(boxed(normal(grade.text(u"AUDIT_GRADE"_s))));
        table.addCell(boxed(normal(grade.text(u"GRADE_COMMENTS"_s)), 2));
    }
    // A rule without grades leaves the table out, while the heading above it has already been
    // printed.
    if (!table.cells().isEmpty())
        addTableToDocument(table);
}

void PavoWdrxFacilityReport::addAdditionalSections()
{
    const SqlResult sections
        = db->executeQuery(GET_ADDITIONAL_SECTIONS, {u":audit_no"_s, u":locale"_s}, {_auditNumber, locale});
    for (const SqlRow &section : sections) {
        doc->add(PdfParagraph{bold(section.text(u"ADD_SECTION_NAME"_s), 12)});
        PdfTable table = tableOf(4, 100);
        addAdditionalNcQuestions(table, section.text(u"add_AUS_SEQ"_s));
        addTableToDocument(table);
    }
}

// A shorter form of addNcQuestions() that prints text, comment and answer. It reads no photos or
// triggered questions, and GET_ADDITIONAL_QUESTIONS itself leaves out questions that are trigger
// targets in that audit's template.
void PavoWdrxFacilityReport::addAdditionalNcQuestions(PdfTable &table, const QString &sectionKey)
{
    const SqlResult questions
        = db->executeQuery(GET_ADDITIONAL_QUESTIONS, {u":seq"_s, u":locale"_s}, {sectionKey, locale});
    for (const SqlRow &question : questions) {
        PdfTable inner = questionTable(question);
        const QString notes = question.text(u"NOTES"_s);
        if (!notes.isEmpty()) {
            PdfTable comment = tableOf(2, 100);
            addNameValueCellsToTable(comment, getMiscTranslation(u"Comment"_s), notes);
            PdfCell cell;
            cell.setTable(comment);
            inner.addCell(cell);
        }
        addQuestionRow(table, inner, question.text(u"ANSWER"_s));
    }
}

} // namespace qtx
