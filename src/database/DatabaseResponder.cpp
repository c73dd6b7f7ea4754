#include "database/DatabaseResponder.h"

namespace qtx {

DatabaseResponder::DatabaseResponder(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<qtx::DatabaseEvent>();
}

void DatabaseResponder::dispatchEvent(const DatabaseEvent &event)
{
    if (event.isError())
        Q_EMIT errorEvent(event);
    else
        Q_EMIT resultEvent(event);
}

} // namespace qtx
