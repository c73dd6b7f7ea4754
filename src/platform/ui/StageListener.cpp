/*
 * Keeps a listener registered on whichever stage the owner currently belongs to. Event filters on
 * the owner and all its ancestors notice a change of parent, and rebind() then watches the new
 * chain and moves the listener if the stage differs.
 */
#include "platform/ui/StageListener.h"

#include <QEvent>

namespace qtx {

StageListener::StageListener(QWidget *owner, QString type, EventTarget::Handler handler)
    : QObject(owner)
    , m_owner(owner)
    , m_type(std::move(type))
    , m_handler(std::move(handler))
{
    rebind();
}

StageListener::~StageListener()
{
    if (m_stage)
        EventTarget::removeEventListener(m_stage, m_listener);
}

bool StageListener::dispatchOnStage(QWidget *from, Event &event)
{
    QWidget *stage = stageOf(from);
    // With no stage nothing is dispatched and the result is true.
    return stage ? EventTarget::dispatchEvent(stage, event) : true;
}

void StageListener::rebind()
{
    // The old chain is released first, since its widgets may no longer be above the owner; those
    // already destroyed read as null.
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *w = m_owner; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }

    QWidget *stage = stageOf(m_owner);
    // The filters had to be renewed even so, as the chain can change below the same stage.
    if (stage == m_stage)
        return;
    if (m_stage)
        EventTarget::removeEventListener(m_stage, m_listener);
    m_stage = stage;
    m_listener = EventTarget::addEventListener(stage, m_type, this, [this](Event &e) { m_handler(e); });
}

bool StageListener::eventFilter(QObject *watched, QEvent *event)
{
    // A new parent anywhere in the chain can change the stage, so it counts from each watched
    // widget, but Show only from the owner.
    if (event->type() == QEvent::ParentChange || (watched == m_owner && event->type() == QEvent::Show))
        rebind();
    return QObject::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_StageListener.cpp"
