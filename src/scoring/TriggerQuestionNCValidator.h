#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// A non-conforming triggering question needs a non-conformance among the
// questions its chosen answer triggered.
class TriggerQuestionNCValidator : public IValidator
{
public:
    explicit TriggerQuestionNCValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
