#pragma once

#include "platform/events/Event.h"

#include <QObject>
#include <QString>

#include <functional>

namespace qtx {

// Listeners for named events on any QObject, and their dispatch. A bubbling
// event is offered to the target and then to each ancestor along the
// QObject::parent() chain, so an object outside the tree under the
// application object is not heard there. Listeners with a higher priority
// run first; equal priorities run in the order they were added.
//
// Every listener is bound to a context object and is dropped when either the
// context or the target is destroyed, so no handler runs into a dead owner.
class EventTarget
{
public:
    using ListenerId = quint64;
    using Handler = std::function<void(Event &)>;

    static ListenerId addEventListener(
        QObject *target, const QString &type, QObject *context, Handler handler, int priority = 0);
    // Typed convenience: the handler receives the event as E; an event of
    // another class with the same type string is passed over.
    template <typename E, typename F>
    static ListenerId listen(
        QObject *target, const QString &type, QObject *context, F &&handler, int priority = 0)
    {
        return addEventListener(
            target, type, context,
            [h = std::forward<F>(handler)](Event &e) {
                if (auto *typed = dynamic_cast<E *>(&e))
                    h(*typed);
            },
            priority);
    }

    static void removeEventListener(QObject *target, ListenerId id);
    // Removes every listener of the type on the target that the context registered.
    static void removeEventListeners(QObject *target, const QString &type, const QObject *context);

    [[nodiscard]] static bool hasEventListener(const QObject *target, const QString &type);
    [[nodiscard]] static bool hasListener(const QObject *target, ListenerId id);

    // Runs the listeners; returns false when a cancelable event had its default prevented.
    static bool dispatchEvent(QObject *target, Event &event);
    // Announces a change of an observable property: the non-bubbling event "<property>Change".
    static void announceChange(QObject *target, const QString &property);
    // A property setter's store-and-announce: false, with nothing stored or
    // announced, while the value equals the field. The dirty flag, where one
    // is given, is raised before the announcement, so a listener that commits
    // the target at once already finds the change marked.
    template <typename T>
    static bool changeProperty(
        QObject *target, T &field, const T &value, const QString &property, bool &dirty)
    {
        if (value == field)
            return false;
        field = value;
        dirty = true;
        announceChange(target, property);
        return true;
    }
    template <typename T>
    static bool changeProperty(QObject *target, T &field, const T &value, const QString &property)
    {
        bool unused = false;
        return changeProperty(target, field, value, property, unused);
    }
};

} // namespace qtx
