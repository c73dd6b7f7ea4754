#pragma once

#include <QString>

#include <optional>

namespace qtx {

// The numeric stepper's sums on the text of its field. No bounds: fractions
// stay fractions and the result is the shortest decimal that reads back as
// the same 64-bit value (1.1 - 1 gives 0.10000000000000009).
class StepperArithmetic
{
public:
    StepperArithmetic() = delete;

    // A field text that reads as no number becomes "0" on a step up and "-1"
    // on a step down; blanks around the number are ignored and an empty text
    // counts as 0.
    [[nodiscard]] static QString increment(const QString &fieldText);
    [[nodiscard]] static QString decrement(const QString &fieldText);

    // The value an initial answer gives: an empty or missing text is 0, a
    // text that is no number gives none.
    [[nodiscard]] static std::optional<double> initialValue(const QString &text);
};

} // namespace qtx
