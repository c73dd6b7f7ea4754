/*
 * Creates the validators once with a shared database, runs them for a visit and joins their
 * findings. Unanswered or incomplete questions end the run early, so the later checks work on a
 * visit that passed question completion. alertText then turns the list into one string.
 */
#include "scoring/PreSubmissionValidators.h"

#include "scoring/AuditValidationsValidator.h"
#include "scoring/AutomaticTimesValidator.h"
#include "scoring/ControlTriggerValidator.h"
#include "scoring/InformationNoteValidator.h"
#include "scoring/QuestionCompletionValidator.h"
#include "scoring/TriggerQuestionNCValidator.h"
#include "scoring/UploadReportValidator.h"
#include "scoring/ValidatorSupport.h"

using namespace Qt::StringLiterals;

namespace qtx {

PreSubmissionValidators::PreSubmissionValidators(Database &db)
    : m_questionCompletion(std::make_unique<QuestionCompletionValidator>(db))
    , m_controlTrigger(std::make_unique<ControlTriggerValidator>(db))
    , m_informationNote(std::make_unique<InformationNoteValidator>(db))
    , m_uploadReport(std::make_unique<UploadReportValidator>(db))
    , m_triggerQuestionNc(std::make_unique<TriggerQuestionNCValidator>(db))
    , m_auditValidations(std::make_unique<AuditValidationsValidator>(db))
    , m_automaticTimes(std::make_unique<AutomaticTimesValidator>(db))
{ }

// Defined here, where the validator types are complete; the header has just forward declarations,
// which unique_ptr cannot delete through.
PreSubmissionValidators::~PreSubmissionValidators() = default;

QList<ValidationError> PreSubmissionValidators::run(const QString &visitNumber)
{
    // The optional holds a value exactly when there are findings, so testing it is enough.
    if (auto unanswered = m_questionCompletion->validate(visitNumber))
        return *unanswered;
    QList<ValidationError> findings;
    // The order of this list is the order in which findings appear in the alert.
    for (IValidator *validator :
        std::initializer_list<IValidator *>{m_controlTrigger.get(), m_informationNote.get(),
            m_uploadReport.get(), m_triggerQuestionNc.get(), m_auditValidations.get()}) {
        if (auto found = validator->validate(visitNumber))
            findings.append(*found);
    }
    return findings;
}

QString PreSubmissionValidators::alertText(const QList<ValidationError> &findings)
{
    QString text;
    for (const ValidationError &finding : findings) {
        text += u'\n';
        // Falls back to a general text naming the audit, and to the bare audit number if that text
        // cannot be produced either.
        if (finding.message())
            text += *finding.message();
        else
            text += ValidatorSupport::fill(ValidatorSupport::bundleText(u"ValidationFindingWithoutText"_s),
                {{u"%AUDIT%"_s, finding.auditNumber()}})
                        .value_or(finding.auditNumber());
    }
    return text;
}

} // namespace qtx
