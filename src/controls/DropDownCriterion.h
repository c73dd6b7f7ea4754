#pragma once

#include "controls/SearchCondition.h"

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
    // table.field equal to that text; no condition without a table, a field or a text.
    [[nodiscard]] static SearchCondition condition(
        const QString &table, const QString &field, const QVariant &record);
};

} // namespace qtx
