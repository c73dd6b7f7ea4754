#pragma once

#include "scoring/IValidator.h"

namespace qtx {

class Database;

// A template that asks for a report document needs one attached to the audit.
class UploadReportValidator : public IValidator
{
public:
    explicit UploadReportValidator(Database &db);

    [[nodiscard]] std::optional<QList<ValidationError>> validate(const QString &visitNumber) override;

private:
    Database &m_db;
};

} // namespace qtx
