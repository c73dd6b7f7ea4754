/*
 * Shows a minute value between two buttons and keeps it in line with a linked hour stepper. A
 * button click or an hour change goes to m_steps together with the current hour, then the text is
 * refreshed, then the event is announced. Values and limits set by the program announce nothing.
 */
#include "controls/widgets/MinuteStepper.h"

#include "controls/DatePickerEvent.h"
#include "controls/widgets/HourStepper.h"
#include "controls/widgets/PickerLook.h"
#include "platform/ui/StageListener.h"

#include <QLabel>
#include <QToolButton>

namespace qtx {

MinuteStepper::MinuteStepper(QWidget *parent)
    : QWidget(parent)
{
    const PickerLook::Parts parts = PickerLook::buildStepper(this);
    m_up = parts.up;
    m_text = parts.text;
    m_down = parts.down;
    connect(m_up, &QToolButton::clicked, this, [this] { step(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(false); });
    refresh();
}

void MinuteStepper::setValue(int minute)
{
    m_steps.setValue(minute);
    refresh();
}

void MinuteStepper::addBlackoutTimeEntry(int hour, int from, int to, bool fromIncluded, bool toIncluded)
{
    m_steps.addBlackoutTimeEntry(hour, from, to, fromIncluded, toIncluded);
}

void MinuteStepper::setRangeMinimum(int minute, int hour)
{
    m_steps.setRangeMinimum(minute, hour);
}

void MinuteStepper::setRangeMaximum(int minute, int hour)
{
    m_steps.setRangeMaximum(minute, hour);
}

void MinuteStepper::setHourStepper(HourStepper *hours)
{
    // Without this the former hour stepper would go on triggering re-checks here.
    if (m_hours)
        disconnect(m_hours, nullptr, this, nullptr);
    m_hours = hours;
    if (m_hours)
        connect(m_hours, &HourStepper::changed, this, &MinuteStepper::onHourChanged);
}

int MinuteStepper::currentHour() const
{
    // Hour 0 stands in while no hour stepper is linked, and again once the linked one is
    // destroyed, as the guarded pointer then reads null.
    return m_hours ? m_hours->value() : 0;
}

void MinuteStepper::step(bool up)
{
    up ? m_steps.stepUp(currentHour()) : m_steps.stepDown(currentHour());
    refresh();
    // Comes after refresh(), so listeners find the new minute in both value() and text().
    announce();
}

void MinuteStepper::onHourChanged()
{
    m_steps.recheck(currentHour());
    refresh();
    // window() returns the widget itself while it is a top-level window, so an hour change is
    // announced only once it sits inside another window.
    if (window() != this)
        announce();
}

void MinuteStepper::announce()
{
    DatePickerEvent event({}, m_parentDatePicker);
    StageListener::dispatchOnStage(this, event);
}

QString MinuteStepper::text() const
{
    return m_text->text();
}

void MinuteStepper::refresh()
{
    m_text->setText(MinuteSteps::display(value()));
}

} // namespace qtx

#include "moc_MinuteStepper.cpp"
