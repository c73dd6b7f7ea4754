#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace qtx {

// A named event: a type string, whether it travels up the parent chain, and
// the toolkit's propagation controls. Subclasses carry their own fields and
// type constants.
class Event
{
public:
    explicit Event(QString type, bool bubbles = false, bool cancelable = false);
    virtual ~Event();

    Event(const Event &) = default;
    Event &operator=(const Event &) = default;

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] bool bubbles() const { return m_bubbles; }
    [[nodiscard]] bool cancelable() const { return m_cancelable; }

    // The object the event was dispatched on, and the one whose listeners run now.
    [[nodiscard]] QObject *target() const { return m_target; }
    [[nodiscard]] QObject *currentTarget() const { return m_currentTarget; }

    // Ends the travel after the listeners of the current object.
    void stopPropagation() { m_propagationStopped = true; }
    // Ends the travel at once, the remaining listeners of this object included.
    void stopImmediatePropagation()
    {
        m_propagationStopped = true;
        m_immediateStopped = true;
    }
    [[nodiscard]] bool isPropagationStopped() const { return m_propagationStopped; }
    [[nodiscard]] bool isImmediatePropagationStopped() const { return m_immediateStopped; }

    // Only a cancelable event can have its default action prevented.
    void preventDefault();
    [[nodiscard]] bool isDefaultPrevented() const { return m_defaultPrevented; }

private:
    friend class EventTarget;

    QString m_type;
    bool m_bubbles = false;
    bool m_cancelable = false;
    bool m_propagationStopped = false;
    bool m_immediateStopped = false;
    bool m_defaultPrevented = false;
    QPointer<QObject> m_target;
    QPointer<QObject> m_currentTarget;
};

} // namespace qtx
