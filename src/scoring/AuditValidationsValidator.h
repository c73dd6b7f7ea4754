#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// The template's own validation queries: every row one returns is a finding.
class AuditValidationsValidator : public IValidator
{
public:
    explicit AuditValidationsValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
