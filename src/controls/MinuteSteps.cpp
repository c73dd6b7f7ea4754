#include "controls/MinuteSteps.h"

#include <QString>

#include <algorithm>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

int downToStep(int minute)
{
    return minute - (minute % MinuteSteps::STEP + MinuteSteps::STEP) % MinuteSteps::STEP;
}

int upToStep(int minute)
{
    const int down = downToStep(minute);
    return down == minute ? minute : down + MinuteSteps::STEP;
}

} // namespace

void MinuteSteps::setValue(int minute)
{
    m_value = std::clamp(minute, 0, 60);
}

void MinuteSteps::exclude(QList<ExcludedMinute> &into, int hour, int lower, int upper)
{
    for (int m = upToStep(lower); m <= upper; m += STEP)
        into.append({hour, m});
}

void MinuteSteps::addBlackoutTimeEntry(int hour, int from, int to, bool fromIncluded, bool toIncluded)
{
    const int lower = fromIncluded ? downToStep(from) : upToStep(from) + STEP;
    const int upper = toIncluded ? downToStep(to) : upToStep(to) - STEP;
    exclude(m_blackoutPairs, hour, lower, upper);
}

void MinuteSteps::setRangeMinimum(int minute, int hour)
{
    exclude(m_windowPairs, hour, 0, downToStep(minute) - STEP);
}

void MinuteSteps::setRangeMaximum(int minute, int hour)
{
    exclude(m_windowPairs, hour, upToStep(minute), MAXIMUM);
}

bool MinuteSteps::isExcluded(int hour, int minute) const
{
    const ExcludedMinute pair{hour, minute};
    return m_blackoutPairs.contains(pair) || m_windowPairs.contains(pair);
}

void MinuteSteps::stepUp(int hour)
{
    for (int m = m_value + STEP; m <= MAXIMUM; m += STEP) {
        if (!isExcluded(hour, m)) {
            m_value = m;
            return;
        }
    }
    for (int m = 0; m < m_value; m += STEP) {
        if (!isExcluded(hour, m)) {
            m_value = m;
            return;
        }
    }
}

void MinuteSteps::stepDown(int hour)
{
    for (int m = m_value - STEP; m >= 0; m -= STEP) {
        if (!isExcluded(hour, m)) {
            m_value = m;
            return;
        }
    }
    for (int m = MAXIMUM; m >= 0; m -= STEP) {
        if (!isExcluded(hour, m)) {
            m_value = m;
            return;
        }
    }
}

void MinuteSteps::recheck(int hour)
{
    if (!isExcluded(hour, m_value))
        return;
    for (int m = 0; m <= MAXIMUM; m += STEP) {
        if (!isExcluded(hour, m)) {
            m_value = m;
            return;
        }
    }
}

QString MinuteSteps::display(int minute)
{
    if (minute > 60)
        return u"60"_s;
    if (minute < 0)
        return u"00"_s;
    return QString::number(minute).rightJustified(2, u'0');
}

} // namespace qtx
