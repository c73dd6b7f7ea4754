#pragma once

#include "database/DatabaseEvent.h"

#include <QObject>

namespace qtx {

// An event channel without members of its own: a caller creates one, hands it
// to a database operation and listens on it through EventTarget for
// "resultEvent" and "errorEvent".
class DatabaseResponder : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseResponder(QObject *parent = nullptr);

    // Dispatches the event on this responder.
    void dispatchEvent(DatabaseEvent event);
};

} // namespace qtx
