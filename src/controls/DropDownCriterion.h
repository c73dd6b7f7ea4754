#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

// What a list criterion searches for: the chosen record's "value" when it
// has one worth searching (a non-empty text, a number other than 0), else its
// "label" by the same test, as text; nothing when the record has neither.
class DropDownCriterion
{
public:
    [[nodiscard]] static std::optional<QString> valueText(const QVariant &record);
    [[nodiscard]] static bool isTruthy(const QVariant &value);
};

} // namespace qtx
