#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

// Evaluation of one substituted formula and the arithmetic the passes apply to
// its result before it is stored.
class ScoreArithmetic
{
public:
    struct Result {
        QVariant value; // a double, or a QString when the value is not a number
        bool textByDesign = false; // the whole formula is a literal (or a block that chose one)
        [[nodiscard]] bool isText() const { return value.typeId() == QMetaType::QString; }
        [[nodiscard]] QString text() const;
    };

    // Scans, parses and executes with no bindings. ExpressionError reaches the caller.
    // Results are reused by text, so a repeated text costs a look-up.
    [[nodiscard]] static Result evaluate(const QString &formula);
    // The same, always scanned, parsed and executed anew.
    [[nodiscard]] static Result evaluateUncached(const QString &formula);

    // Halves go toward positive infinity: 12.345 -> 12.35, -12.345 -> -12.34.
    [[nodiscard]] static double roundToCents(double value);
    [[nodiscard]] static double roundToInteger(double value);

    // The shortest decimal text that reads back as the same value.
    [[nodiscard]] static QString numberText(double value);

    // A text that reads as a finite number; an empty or blank text reads as 0.
    [[nodiscard]] static std::optional<double> readNumber(const QString &text);
};

} // namespace qtx
