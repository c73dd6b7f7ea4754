#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// A non-conforming control question needs a non-conforming question among
// those it controls, and a controlled question may be a non-conformance only
// when its control question is one.
class ControlTriggerValidator : public IValidator
{
public:
    explicit ControlTriggerValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
