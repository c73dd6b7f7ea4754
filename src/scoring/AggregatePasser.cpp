/*
 * Runs the formulas of one score formula row for an element, keeping the three partial scores in
 * members for the subclass to store and returning the final one.
 */
#include "scoring/AggregatePasser.h"

namespace qtx {

bool AggregatePasser::hasPointer(const QVariant &pointer)
{
    return pointer.isValid() && !pointer.isNull() && !pointer.toString().trimmed().isEmpty();
}

std::optional<QString> AggregatePasser::scoreAggregate(const QString &key, const QVariant &formulaSeq)
{
    loadFormulas(formulaSeq);
    if (!m_actualFormula.isEmpty())
        m_actualScore = scoreElement(key, {}, m_actualFormula);
    if (!m_maxFormula.isEmpty())
        m_maxScore = scoreElement(key, {}, m_maxFormula);
    if (!m_deductableFormula.isEmpty())
        m_deductableScore = scoreElement(key, {}, m_deductableFormula);
    // Without a final formula the partial scores are still filled.
    if (m_finalFormula.isEmpty())
        return std::nullopt;
    return scoreElement(key, {}, m_finalFormula);
}

} // namespace qtx
