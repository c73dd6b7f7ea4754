#pragma once

#include <QSet>

#include <optional>

namespace qtx {

// The hour stepper's arithmetic: a value from the minimum to the maximum that
// steps over blocked hours and wraps around.
class HourSteps
{
public:
    static constexpr int DEFAULT_INITIAL_HOUR = 8;

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int hour);
    [[nodiscard]] int minimum() const { return m_minimum; }
    void setMinimum(int hour);
    [[nodiscard]] int maximum() const { return m_maximum; }
    void setMaximum(int hour);

    // No value stands for an initial hour that is not a number.
    [[nodiscard]] std::optional<int> initialVal() const { return m_initialVal; }
    void setInitialVal(std::optional<int> hour) { m_initialVal = hour; }

    // Blocks every hour h with firstHour <= h < endHour.
    void addBlackoutEntry(int firstHour, int endHour);
    void clearBlackouts() { m_blocked.clear(); }
    [[nodiscard]] bool isBlocked(int hour) const { return m_blocked.contains(hour); }

    // Moves to the initial hour, blocked or not. Only without an initial hour
    // does it look for the first free one; true when that is announced as a change.
    bool applyInitialVal();
    // True when the step changed the value.
    bool stepUp();
    bool stepDown();

private:
    [[nodiscard]] int bounded(int hour) const;
    bool moveTo(int hour);

    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 23;
    std::optional<int> m_initialVal = DEFAULT_INITIAL_HOUR;
    QSet<int> m_blocked;
};

} // namespace qtx
