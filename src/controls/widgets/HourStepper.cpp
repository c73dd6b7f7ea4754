/*
 * Lets the user step an hour up or down with two buttons around a text. m_steps decides whether a
 * step happens and holds the value; refresh copies that value into the label, so it must follow
 * each change.
 */
#include "controls/widgets/HourStepper.h"

#include "controls/widgets/PickerLook.h"

#include <QLabel>
#include <QToolButton>

namespace qtx {

HourStepper::HourStepper(QWidget *parent)
    : QWidget(parent)
{
    const PickerLook::Parts parts = PickerLook::buildStepper(this);
    m_up = parts.up;
    m_text = parts.text;
    m_down = parts.down;
    connect(m_up, &QToolButton::clicked, this, [this] {
        // A refused step neither redraws nor announces. The text is refreshed before the signal,
        // so listeners reading text() get the new hour.
        if (m_steps.stepUp()) {
            refresh();
            Q_EMIT changed(value());
        }
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (m_steps.stepDown()) {
            refresh();
            Q_EMIT changed(value());
        }
    });
    refresh();
}

// Sets the hour silently; changed is left to button steps and setInitialVal.
void HourStepper::setValue(int hour)
{
    m_steps.setValue(hour);
    refresh();
}

void HourStepper::setMinimum(int hour)
{
    m_steps.setMinimum(hour);
    refresh();
}

void HourStepper::setMaximum(int hour)
{
    m_steps.setMaximum(hour);
    refresh();
}

void HourStepper::setInitialVal()
{
    const bool announce = m_steps.applyInitialVal();
    refresh();
    if (announce)
        Q_EMIT changed(value());
}

QString HourStepper::text() const
{
    return m_text->text();
}

void HourStepper::refresh()
{
    m_text->setText(QString::number(value()));
}

} // namespace qtx

#include "moc_HourStepper.cpp"
