#pragma once

#include <QString>

#include <optional>

namespace qtx {

// The one conversion between 64-bit reals and their decimal text used across the application,
// so that a value written into a formula, a report or a score column reads back unchanged.
class NumberText
{
public:
    // The shortest decimal text that reads back as the same value: plain notation for magnitudes
    // from 1e-6 up to below 1e21 ("5", "0.5", "123456789012345680000"), exponent notation
    // outside that range ("1e+21", "1.5e-7"). Zero of either sign is "0"; the non-finite values
    // are "NaN", "Infinity" and "-Infinity".
    [[nodiscard]] static QString toText(double value);

    // The same digits in plain notation at every magnitude ("0.0000000555", "1000000000000000000000"),
    // for values spliced into text that reads numbers without an exponent, such as formulas.
    [[nodiscard]] static QString toPlainText(double value);

    // The value a text reads as: surrounding white space is ignored, an empty or blank text reads
    // as 0, otherwise an optional sign, digits with an optional point and an optional exponent,
    // or "Infinity". Anything else reads as no number.
    [[nodiscard]] static std::optional<double> toNumber(const QString &text);

private:
    [[nodiscard]] static QString format(double value, bool plainOnly);
};

} // namespace qtx
