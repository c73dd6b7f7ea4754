#pragma once

#include <QString>
#include <QVariant>

namespace qtx::ReportText {

// A stored number as a person writes it: 25 for 25.0, 12.5 for 12.5, and
// nothing for a null; a text that is no number as it stands.
[[nodiscard]] QString plainDecimal(const QVariant &value);
// Rounded to a whole number, halves upward; 0 for a null or empty value.
[[nodiscard]] QString roundedWhole(const QVariant &value);
// Whether a stored score counts as given: a null, an empty text and the
// number 0 do not.
[[nodiscard]] bool isScored(const QVariant &value);

} // namespace qtx::ReportText
