/*
 * Calls a function when Escape is pressed anywhere in the application, between start() and stop().
 * Both may be repeated, and destruction stops the watch.
 */
#include "platform/ui/EscapeKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qtx {

EscapeKeyWatch::EscapeKeyWatch(std::function<void()> onEscape, QObject *parent)
    : QObject(parent)
    , m_onEscape(std::move(onEscape))
{ }

EscapeKeyWatch::~EscapeKeyWatch()
{
    stop();
}

void EscapeKeyWatch::start()
{
    if (m_watching || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
}

void EscapeKeyWatch::stop()
{
    if (!m_watching)
        return;
    // The application object may already be gone at exit.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_watching = false;
}

bool EscapeKeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (m_onEscape)
            m_onEscape();
        // Consumes the key even without a callback, so the focused widget does not receive this
        // press.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_EscapeKeyWatch.cpp"
