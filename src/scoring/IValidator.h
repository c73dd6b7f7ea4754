#pragma once

#include "scoring/ValidationError.h"

#include <QList>

#include <optional>

namespace qtx {

// A rule a visit must satisfy before it can be submitted. Validators only read.
class IValidator
{
public:
    virtual ~IValidator() = default;

    // The findings for the visit, or nothing when there are none (never an empty list).
    [[nodiscard]] virtual std::optional<QList<ValidationError>> validate(const QString &visitNumber) = 0;
};

} // namespace qtx
