#pragma once

#include "scoring/AuditPasser.h"
#include "scoring/IValidator.h"

namespace qtx {

// Every question of the top-level sections not marked N/A is answered, and
// every non-conformance among them carries notes, a predefined note or
// triggered questions. An audit gives at most one unanswered finding, and
// nothing after it.
class QuestionCompletionValidator : public AuditPasser, public IValidator
{
public:
    explicit QuestionCompletionValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

protected:
    void performQuestionAction(const SqlRow &row) override;
    [[nodiscard]] QString sqlSectionsColumns() const override;
    [[nodiscard]] QString sqlSectionsWhere() const override;
    [[nodiscard]] QString sqlQuestionsColumns() const override;
    [[nodiscard]] QString sqlChildSectionColumns() const override;
    [[nodiscard]] QString sqlTriggerQuestionColumns() const override;

private:
    QList<ValidationError> m_findings;
    QString m_auditNumber;
};

} // namespace qtx
