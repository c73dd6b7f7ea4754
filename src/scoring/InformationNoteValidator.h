#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// An information note that still holds a bracketed blank is not filled in.
class InformationNoteValidator : public IValidator
{
public:
    explicit InformationNoteValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
