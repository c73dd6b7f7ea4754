#pragma once

#include "scoring/ScoringPasser.h"

namespace qtx {

// The scoring of an aggregate element (group, section, category, audit): the
// actual, maximum and deduction formulas of its score formula row, then its
// final formula.
class AggregatePasser : public ScoringPasser
{
public:
    using ScoringPasser::ScoringPasser;

protected:
    // Fills m_actualScore, m_maxScore and m_deductableScore; returns the final result.
    [[nodiscard]] std::optional<QString> scoreAggregate(const QString &key, const QVariant &formulaSeq);
    // Whether the element has a formula pointer at all.
    [[nodiscard]] static bool hasPointer(const QVariant &pointer);
};

} // namespace qtx
