/*
 * Stores an event's type and traits, and marks its default prevented only when it is cancelable.
 */
#include "platform/events/Event.h"

namespace qtx {

Event::Event(QString type, bool bubbles, bool cancelable)
    : m_type(std::move(type))
    , m_bubbles(bubbles)
    , m_cancelable(cancelable)
{ }

Event::~Event() = default;

void Event::preventDefault()
{
    if (m_cancelable)
        m_defaultPrevented = true;
}

} // namespace qtx
