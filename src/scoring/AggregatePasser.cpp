#include "scoring/AggregatePasser.h"

namespace qtx {

bool AggregatePasser::hasPointer(const QVariant &pointer)
{
    return pointer.isValid() && !pointer.isNull() && !pointer.toString().trimmed().isEmpty();
}

std::optional<QString> AggregatePasser::scoreAggregate(const QString &key, const QVariant &formulaSeq)
{
    loadFormulas(formulaSeq);
    if (!actualFormula.isEmpty())
        actualScore = scoreElement(key, {}, actualFormula);
    if (!maxFormula.isEmpty())
        maxScore = scoreElement(key, {}, maxFormula);
    if (!deductableFormula.isEmpty())
        deductableScore = scoreElement(key, {}, deductableFormula);
    if (finalFormula.isEmpty())
        return std::nullopt;
    return scoreElement(key, {}, finalFormula);
}

} // namespace qtx
