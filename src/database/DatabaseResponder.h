#pragma once

#include "database/DatabaseEvent.h"

#include <QObject>

namespace qtx {

// An event channel without members of its own: a caller creates one, hands it
// to a database operation and listens on it.
class DatabaseResponder : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseResponder(QObject *parent = nullptr);

    // Emits the signal that matches the event's type.
    void dispatchEvent(const qtx::DatabaseEvent &event);

Q_SIGNALS:
    void resultEvent(const qtx::DatabaseEvent &event);
    void errorEvent(const qtx::DatabaseEvent &event);
};

} // namespace qtx
