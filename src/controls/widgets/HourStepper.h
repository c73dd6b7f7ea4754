#pragma once

#include "controls/HourSteps.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace qtx {

// The hour stepper of the time picker's stepper form: the hour between an
// increment and a decrement button, stepping over blocked hours. Its text
// cannot be typed into.
class HourStepper : public QWidget
{
    Q_OBJECT

public:
    explicit HourStepper(QWidget *parent = nullptr);

    [[nodiscard]] int value() const { return m_steps.value(); }
    void setValue(int hour);
    void setMinimum(int hour);
    void setMaximum(int hour);
    [[nodiscard]] int minimum() const { return m_steps.minimum(); }
    [[nodiscard]] int maximum() const { return m_steps.maximum(); }
    [[nodiscard]] std::optional<int> initialVal() const { return m_steps.initialVal(); }
    void setInitialValue(std::optional<int> hour) { m_steps.setInitialVal(hour); }
    void addBlackoutEntry(int firstHour, int endHour) { m_steps.addBlackoutEntry(firstHour, endHour); }
    void clearBlackouts() { m_steps.clearBlackouts(); }
    [[nodiscard]] bool isBlocked(int hour) const { return m_steps.isBlocked(hour); }
    // Moves to the initial hour (see HourSteps::applyInitialVal).
    void setInitialVal();

    [[nodiscard]] QToolButton *incrementButton() const { return m_up; }
    [[nodiscard]] QToolButton *decrementButton() const { return m_down; }
    [[nodiscard]] QString text() const;

Q_SIGNALS:
    // A step or the search for a free initial hour changed the value.
    void changed(int hour);

private:
    void refresh();

    HourSteps m_steps;
    QToolButton *m_up = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace qtx
