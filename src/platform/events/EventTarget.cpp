/*
 * Keeps the listeners of each object in one process-wide registry and runs them when an event is
 * dispatched. Adding a listener also puts a watch on the target, whose destruction clears its
 * registry entries. Dispatch fixes the path of objects first, then works through a copy of each
 * object's list and checks every listener against the live registry just before calling it.
 * Handlers may therefore add or remove listeners, or delete objects, while an event travels.
 */
#include "platform/events/EventTarget.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace qtx {

namespace {

struct Listener {
    EventTarget::ListenerId id = 0;
    QString type;
    int priority = 0;
    QPointer<QObject> context;
    EventTarget::Handler handler;
};

// Everything runs on the UI thread, so one registry serves the process.
struct Registry {
    // Keyed by address alone, so an entry must go when its object dies; otherwise a new object at
    // the same address would inherit its listeners.
    QHash<const QObject *, QList<Listener>> byTarget;
    QHash<const QObject *, QMetaObject::Connection> watches;
    // Starts at 1 because addEventListener() returns 0 for a refused registration.
    EventTarget::ListenerId nextId = 1;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void forget(const QObject *target)
{
    auto &r = registry();
    r.byTarget.remove(target);
    r.watches.remove(target);
}

void watch(QObject *object)
{
    auto &r = registry();
    // One connection per target is enough, however many listeners it gets.
    if (r.watches.contains(object))
        return;
    r.watches.insert(
        object, QObject::connect(object, &QObject::destroyed, object, [object] { forget(object); }));
}

} // namespace

EventTarget::ListenerId EventTarget::addEventListener(
    QObject *target, const QString &type, QObject *context, Handler handler, int priority)
{
    if (!target || !context || !handler)
        return 0;
    auto &r = registry();
    watch(target);
    auto &list = r.byTarget[target];
    const ListenerId id = r.nextId++;
    // Keep the list ordered by priority, later additions after earlier ones.
    const auto pos = std::find_if(
        list.begin(), list.end(), [priority](const Listener &l) { return l.priority < priority; });
    // With priorities 10, 5 and 0 in the list, a new 5 goes in just before the 0.
    list.insert(pos, Listener{id, type, priority, context, std::move(handler)});
    return id;
}

void EventTarget::removeEventListener(QObject *target, ListenerId id)
{
    auto it = registry().byTarget.find(target);
    if (it == registry().byTarget.end())
        return;
    it->removeIf([id](const Listener &l) { return l.id == id; });
}

void EventTarget::removeEventListeners(QObject *target, const QString &type, const QObject *context)
{
    auto it = registry().byTarget.find(target);
    if (it == registry().byTarget.end())
        return;
    // Compares the live pointer, so a listener whose context is already destroyed no longer
    // matches that context's address.
    it->removeIf([&](const Listener &l) { return l.type == type && l.context == context; });
}

bool EventTarget::hasEventListener(const QObject *target, const QString &type)
{
    const auto it = registry().byTarget.constFind(target);
    if (it == registry().byTarget.cend())
        return false;
    return std::any_of(
        it->cbegin(), it->cend(), [&](const Listener &l) { return l.type == type && !l.context.isNull(); });
}

bool EventTarget::hasListener(const QObject *target, ListenerId id)
{
    const auto it = registry().byTarget.constFind(target);
    if (it == registry().byTarget.cend())
        return false;
    return std::any_of(it->cbegin(), it->cend(), [id](const Listener &l) { return l.id == id; });
}

bool EventTarget::dispatchEvent(QObject *target, Event &event)
{
    if (!target)
        return true;
    event.m_target = target;
    // Clearing both stop marks lets one event object be dispatched again; a prevented default is
    // kept.
    event.m_propagationStopped = false;
    event.m_immediateStopped = false;

    // The path is fixed before any listener runs, as the toolkit does: a
    // listener that re-parents an object does not change this event's travel.
    QList<QPointer<QObject>> path{target};
    if (event.bubbles()) {
        for (QObject *p = target->parent(); p; p = p->parent())
            path.append(p);
    }

    for (const auto &current : path) {
        if (!current)
            continue;
        const auto it = registry().byTarget.constFind(current.data());
        if (it != registry().byTarget.cend()) {
            const QList<Listener> snapshot = *it; // listeners may add or remove listeners
            event.m_currentTarget = current;
            for (const Listener &l : snapshot) {
                // The copy may still hold a listener that an earlier handler removed, or whose
                // context has since been destroyed; both are skipped.
                if (l.type != event.type() || !l.context || !hasListener(current.data(), l.id))
                    continue;
                l.handler(event);
                // A handler may have deleted the current object. Its remaining listeners are then
                // skipped, but the ancestors on the path still get their turn.
                if (event.isImmediatePropagationStopped() || !current)
                    break;
            }
        }
        if (event.isPropagationStopped())
            break;
    }
    event.m_currentTarget = nullptr;
    return !event.isDefaultPrevented();
}

void EventTarget::announceChange(QObject *target, const QString &property)
{
    // For the property "name" the type is "nameChange". The event does not bubble, so ancestors of
    // the target do not hear it.
    Event event(property + QStringLiteral("Change"));
    dispatchEvent(target, event);
}

} // namespace qtx
