/*
 * Decides whether an edit counts by comparing it with the values handed to setLoaded(), for as
 * long as m_isInitialLoad holds.
 */
#include "submission/VisitInfoChangeRules.h"

namespace qtx {

void VisitInfoChangeRules::setLoaded(const QString &contact, const QString &hours, const QString &directions,
    const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    m_contact.loaded = contact;
    m_hours.loaded = hours;
    m_directions.loaded = directions;
    m_start = start;
    m_end = end;
}

VisitInfoChangeRules::Text &VisitInfoChangeRules::text(Field field)
{
    switch (field) {
    case Field::Contact:
        return m_contact;
    case Field::Hours:
        return m_hours;
    case Field::Directions:
        break;
    }
    return m_directions;
}

bool VisitInfoChangeRules::textEdited(Field field, const QString &edited)
{
    Text &seen = text(field);
    const bool counts = !m_isInitialLoad
        || (!edited.isEmpty() && edited != seen.loaded && (!seen.lastSeen || edited != *seen.lastSeen));
    // Updated after the comparison above; done earlier, each text would equal the last one seen
    // and none could count while settling.
    seen.lastSeen = edited;
    if (counts)
        m_isInitialLoad = false;
    return counts;
}

bool VisitInfoChangeRules::dateChanged(bool start, const QDateTime &date)
{
    const std::optional<QDateTime> &loaded = start ? m_start : m_end;
    // With 09:00 loaded, a settling edit to 09:00 is ignored and one to 09:05 counts. Without a
    // loaded date, the first date counts.
    const bool counts = !m_isInitialLoad || !loaded || *loaded != date;
    if (counts)
        m_isInitialLoad = false;
    return counts;
}

} // namespace qtx
