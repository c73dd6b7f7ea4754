#pragma once

#include "scoring/ValidationError.h"

#include <QList>
#include <QString>

#include <memory>

namespace qtx {

class AuditValidationsValidator;
class AutomaticTimesValidator;
class ControlTriggerValidator;
class Database;
class InformationNoteValidator;
class QuestionCompletionValidator;
class TriggerQuestionNCValidator;
class UploadReportValidator;

// The validators the Sign & Submit tab runs each time it is entered, created
// once: question completion alone first and, only when it finds nothing, the
// other five in their fixed order. The automatic-times validator is created
// with them but not run.
class PreSubmissionValidators
{
public:
    static constexpr QLatin1StringView ALERT_TITLE{"Cannot Submit"};

    explicit PreSubmissionValidators(Database &db);
    ~PreSubmissionValidators();

    // The joined findings, in the order the validators ran.
    [[nodiscard]] QList<ValidationError> run(const QString &visitNumber);

    // The alert's text: each finding's text preceded by a line break. A finding
    // without a text of its own names its audit.
    [[nodiscard]] static QString alertText(const QList<ValidationError> &findings);

    [[nodiscard]] AutomaticTimesValidator &automaticTimes() const { return *m_automaticTimes; }

private:
    std::unique_ptr<QuestionCompletionValidator> m_questionCompletion;
    std::unique_ptr<ControlTriggerValidator> m_controlTrigger;
    std::unique_ptr<InformationNoteValidator> m_informationNote;
    std::unique_ptr<UploadReportValidator> m_uploadReport;
    std::unique_ptr<TriggerQuestionNCValidator> m_triggerQuestionNc;
    std::unique_ptr<AuditValidationsValidator> m_auditValidations;
    std::unique_ptr<AutomaticTimesValidator> m_automaticTimes;
};

} // namespace qtx
