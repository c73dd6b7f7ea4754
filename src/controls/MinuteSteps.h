#pragma once

#include <QList>

namespace qtx {

// An excluded minute of one hour.
struct ExcludedMinute {
    int hourReferenced = 0;
    int badMinute = 0;
    friend bool operator==(const ExcludedMinute &, const ExcludedMinute &) = default;
};

// The minute stepper's arithmetic: minutes 0 to 55 in steps of 5 that skip
// the minutes excluded for the current hour. Blocked times are replaced for
// every day; the daily window's exclusions stay and accumulate.
class MinuteSteps
{
public:
    static constexpr int STEP = 5;
    static constexpr int MAXIMUM = 55;

    [[nodiscard]] int value() const { return m_value; }
    // A typed or given value is held to 0 to 60.
    void setValue(int minute);

    void addBlackoutTimeEntry(int hour, int from, int to, bool fromIncluded = true, bool toIncluded = false);
    // Excludes, for the hour, the minutes below the given one brought down to the step.
    void setRangeMinimum(int minute, int hour);
    // Excludes, for the hour, the minutes from the given one brought up to the step.
    void setRangeMaximum(int minute, int hour);
    void clearBlackouts() { m_blackoutPairs.clear(); }

    [[nodiscard]] bool isExcluded(int hour, int minute) const;
    [[nodiscard]] const QList<ExcludedMinute> &blackoutPairs() const { return m_blackoutPairs; }
    [[nodiscard]] const QList<ExcludedMinute> &windowPairs() const { return m_windowPairs; }

    void stepUp(int hour);
    void stepDown(int hour);
    // After the hour changed: an excluded minute gives way to the first free one from 0.
    void recheck(int hour);

    // "05" for 5; out-of-range values show as "00" or "60".
    [[nodiscard]] static QString display(int minute);

private:
    void exclude(QList<ExcludedMinute> &into, int hour, int lower, int upper);

    int m_value = 0;
    QList<ExcludedMinute> m_blackoutPairs;
    QList<ExcludedMinute> m_windowPairs;
};

} // namespace qtx
