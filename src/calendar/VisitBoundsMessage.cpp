/*
 * Turns an item's earliest and latest schedule times into one translated sentence, chosen by which
 * of them are valid and whether they are in order.
 */
#include "calendar/VisitBoundsMessage.h"

#include "calendar/BlackoutProcessor.h"
#include "calendar/QtxCalendarObject.h"
#include "platform/i18n/ResourceManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString VisitBoundsMessage::text(const QtxCalendarObject &item, ResourceManager &texts)
{
    const bool hasMin = item.minSchedule.isValid();
    const bool hasMax = item.maxSchedule.isValid();
    if (!hasMin && !hasMax)
        return {};
    // The date and time patterns are resource texts too, so the written form follows the
    // translation.
    const QString pattern = texts.getString(QString(BlackoutProcessor::FORMAT_DATE_KEY)) + u' '
        + texts.getString(QString(BlackoutProcessor::FORMAT_TIME_KEY));
    const auto date = [&pattern](const QDateTime &value) { return value.toLocalTime().toString(pattern); };
    if (hasMin && hasMax) {
        // Equal bounds pass and are told as a range.
        if (item.maxSchedule < item.minSchedule)
            return texts.getString(QString(BAD_WINDOW_KEY));
        // The result of the first replacement is searched for the second mark, so a translation
        // may put the two dates in either order.
        const QString both = ResourceManager::replaceFirst(
            texts.getString(QString(BOTH_KEY)), u"%MIN_DATE%"_s, date(item.minSchedule));
        return ResourceManager::replaceFirst(both, u"%MAX_DATE%"_s, date(item.maxSchedule));
    }
    if (hasMax)
        return ResourceManager::replaceFirst(
            texts.getString(QString(OVER_KEY)), u"%DATE%"_s, date(item.maxSchedule));
    return ResourceManager::replaceFirst(
        texts.getString(QString(UNDER_KEY)), u"%DATE%"_s, date(item.minSchedule));
}

} // namespace qtx
