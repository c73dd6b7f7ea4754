#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// An audit that records its times automatically needs them set on the visit.
class AutomaticTimesValidator : public IValidator
{
public:
    explicit AutomaticTimesValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
