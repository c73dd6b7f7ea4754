#pragma once

#include "database/SqlRow.h"
#include "reports/ReportBase.h"

namespace qtx {

// The report of the client's WDRX programme ("PAVOAUD"), in the facility's
// language: its labels come from the label translations, the template's texts
// from their translations. Brand and programme logos, the facility and visit,
// the auditor's feedback, every non-conformance with its photos, triggered
// questions and predefined notes, the issues by section with the graded
// result, the scoring key, and the other audits' non-conformances of the visit.
class PavoWdrxFacilityReport : public ReportBase
{
public:
    static constexpr QLatin1StringView AUDIT_TYPE{"PAVOAUD"};
    static constexpr QLatin1StringView CALIBRI_BOLD{"CALIBRIB.ttf"};
    static constexpr QLatin1StringView CALIBRI{"Calibri.ttf"};
    static constexpr QLatin1StringView CALIBRI_ITALIC{"Calibri Italic.ttf"};

    static const QString GET_MISC_TRANSLATION;
    static const QString GET_AUDIT_HEADER;
    static const QString GET_SERVICE_PROVIDER;
    static const QString GET_REPORT_TITLE;
    static const QString GET_NC_SECTIONS;
    static const QString GET_SEC_QUESTIONS;
    static const QString GET_QUESTION_ATTACHMENTS;
    static const QString GET_NC_TRIGGER_QUESTIONS;
    static const QString GET_NC_PREDEF_NOTES;
    static const QString GET_SECTION_SUMMARY;
    static const QString GET_GRADE_POSSIBILITIES;
    static const QString GET_ADDITIONAL_SECTIONS;
    static const QString GET_ADDITIONAL_QUESTIONS;

    explicit PavoWdrxFacilityReport(Database &database);

    QByteArray generateReport(const QString &auditNumber) override;
    // The label in the report's locale; the label itself without a translation.
    [[nodiscard]] QString getMiscTranslation(const QString &label);

protected:
    // One empty borderless cell, not a row.
    void addBlankRowToTable(PdfTable &table) override;
    void addInfoNameValueCellsToTable(PdfTable &table, const QString &name, const QString &value) override;

private:
    void readHeader();
    void addTitleToDocument();
    void addHeaderTable();
    void addHeaderDocumentRowCell(PdfTable &table, const QString &leftLabel, const QString &leftValue,
        const QString &rightLabel, const QString &rightValue);
    void addFeedback();
    void addNCSections();
    void addNcQuestions(PdfTable &table, const QString &sectionKey);
    void addNCTriggerQuestions(PdfTable &inner, const QString &questionKey);
    void addNCPredefinedNotes(PdfTable &inner, const QString &questionKey);
    void addPhotos(PdfTable &inner, const QString &questionKey, qreal indent);
    void addSectionSummary();
    void addGradeRuleExplanation();
    void addAdditionalSections();
    void addAdditionalNcQuestions(PdfTable &table, const QString &sectionKey);
    void addQuestionRow(PdfTable &table, const PdfTable &inner, const QString &answer);
    [[nodiscard]] PdfTable questionTable(const SqlRow &question);
    [[nodiscard]] QString address() const;
    [[nodiscard]] QString visitDate() const;

    SqlRow m_header;
};

} // namespace qtx
