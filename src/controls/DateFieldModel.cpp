/*
 * Answers whether a day may be picked by testing validity, selectable range, weekdays and disabled
 * ranges in turn.
 */
#include "controls/DateFieldModel.h"

#include <algorithm>

namespace qtx {

bool DateFieldModel::isSelectable(QDate day) const
{
    if (!day.isValid())
        return false;
    if (m_selectable && !m_selectable->contains(day))
        return false;
    if (m_disabledDays.contains(weekdayNumber(day)))
        return false;
    // A range with both ends null contains every day, so a single such entry disables them all.
    return std::none_of(m_disabledRanges.cbegin(), m_disabledRanges.cend(),
        [day](const DateRangeRecord &range) { return range.contains(day); });
}

} // namespace qtx
