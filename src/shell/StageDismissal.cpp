/*
 * Waits for one event of the chosen kinds through a filter on the application object, then runs a
 * callback once. Arming only schedules the filter, and disarming makes a scheduled one void.
 */
#include "shell/StageDismissal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace qtx {

StageDismissal::StageDismissal(QObject *parent)
    : QObject(parent)
{ }

StageDismissal::~StageDismissal()
{
    uninstall();
}

void StageDismissal::arm(Events events, std::function<void()> dismiss)
{
    disarm();
    m_events = events;
    m_dismiss = std::move(dismiss);
    m_armed = true;
    // Two arms in one turn, starting from 0, hold 2 and 4, since disarm() counts as well; the
    // timer holding 2 finds 4 and does nothing.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        // A disarm or a newer arm in between wins.
        if (m_armed && generation == m_generation)
            install();
    });
}

void StageDismissal::disarm()
{
    m_armed = false;
    m_dismiss = nullptr;
    ++m_generation;
    uninstall();
}

void StageDismissal::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void StageDismissal::uninstall()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool StageDismissal::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool hit = (m_events.focusIn && type == QEvent::FocusIn)
        || (m_events.mouseUp && type == QEvent::MouseButtonRelease)
        || (m_events.keyUp && type == QEvent::KeyRelease);
    if (hit && m_armed) {
        // Moved out first because disarm() clears the member; disarming before the call lets the
        // callback arm a new watch.
        std::function<void()> dismiss = std::move(m_dismiss);
        disarm();
        if (dismiss)
            dismiss();
    }
    // The base filter returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_StageDismissal.cpp"
