/*
 * Passes a database event on to EventTarget with the responder itself as target, keeping no state
 * between calls.
 */
#include "database/DatabaseResponder.h"

#include "platform/events/EventTarget.h"

namespace qtx {

DatabaseResponder::DatabaseResponder(QObject *parent)
    : QObject(parent)
{ }

void DatabaseResponder::dispatchEvent(DatabaseEvent event)
{
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_DatabaseResponder.cpp"
