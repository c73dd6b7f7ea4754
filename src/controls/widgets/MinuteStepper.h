#pragma once

#include "controls/MinuteSteps.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace qtx {

class HourStepper;

// The minute stepper of the time picker's stepper form: minutes in steps of
// 5 that skip those excluded for the linked hour stepper's hour. Every step,
// and every re-check after an hour change, announces "pickerDateSet" on the
// stage for the parent date picker.
class MinuteStepper : public QWidget
{
    Q_OBJECT

public:
    explicit MinuteStepper(QWidget *parent = nullptr);

    [[nodiscard]] int value() const { return m_steps.value(); }
    void setValue(int minute);
    void addBlackoutTimeEntry(int hour, int from, int to, bool fromIncluded = true, bool toIncluded = false);
    void setRangeMinimum(int minute, int hour);
    void setRangeMaximum(int minute, int hour);
    void clearBlackouts() { m_steps.clearBlackouts(); }
    [[nodiscard]] bool isExcluded(int hour, int minute) const { return m_steps.isExcluded(hour, minute); }

    void setHourStepper(HourStepper *hours);
    [[nodiscard]] HourStepper *hourStepper() const { return m_hours; }
    void setParentDatePicker(QObject *picker) { m_parentDatePicker = picker; }

    [[nodiscard]] QToolButton *incrementButton() const { return m_up; }
    [[nodiscard]] QToolButton *decrementButton() const { return m_down; }
    [[nodiscard]] QString text() const;

private:
    [[nodiscard]] int currentHour() const;
    void step(bool up);
    void onHourChanged();
    void announce();
    void refresh();

    MinuteSteps m_steps;
    QPointer<HourStepper> m_hours;
    QPointer<QObject> m_parentDatePicker;
    QToolButton *m_up = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace qtx
