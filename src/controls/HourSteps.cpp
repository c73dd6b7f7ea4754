#include "controls/HourSteps.h"

#include <algorithm>

namespace qtx {

int HourSteps::bounded(int hour) const
{
    return std::clamp(hour, m_minimum, std::max(m_minimum, m_maximum));
}

void HourSteps::setValue(int hour)
{
    m_value = bounded(hour);
}

void HourSteps::setMinimum(int hour)
{
    m_minimum = hour;
    m_value = bounded(m_value);
}

void HourSteps::setMaximum(int hour)
{
    m_maximum = hour;
    m_value = bounded(m_value);
}

void HourSteps::addBlackoutEntry(int firstHour, int endHour)
{
    for (int h = firstHour; h < endHour; ++h)
        m_blocked.insert(h);
}

bool HourSteps::moveTo(int hour)
{
    const int before = m_value;
    setValue(hour);
    return m_value != before;
}

bool HourSteps::applyInitialVal()
{
    if (m_initialVal) {
        setValue(*m_initialVal);
        return false;
    }
    for (int h = m_minimum; h < m_maximum; ++h) {
        if (!isBlocked(h)) {
            setValue(h);
            return true;
        }
    }
    return false;
}

bool HourSteps::stepUp()
{
    for (int h = m_value + 1; h <= m_maximum; ++h) {
        if (!isBlocked(h))
            return moveTo(h);
    }
    for (int h = m_minimum; h < m_value; ++h) {
        if (!isBlocked(h))
            return moveTo(h);
    }
    return false;
}

bool HourSteps::stepDown()
{
    for (int h = m_value - 1; h >= m_minimum; --h) {
        if (!isBlocked(h))
            return moveTo(h);
    }
    for (int h = m_maximum; h >= m_minimum; --h) {
        if (!isBlocked(h))
            return moveTo(h);
    }
    return false;
}

} // namespace qtx
