#pragma once

#include "platform/events/EventTarget.h"

#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QTest>

#include <initializer_list>

namespace qtx {

// Records a copy of every event of class E and one of the given types that is
// dispatched on the target, in order, for as long as the spy lives.
template <typename E>
class EventSpy : public QList<E>
{
public:
    EventSpy(QObject *target, std::initializer_list<QLatin1StringView> types)
    {
        for (QLatin1StringView type : types)
            EventTarget::listen<E>(
                target, QString(type), &m_context, [this](const E &event) { this->append(event); });
    }
    EventSpy(QObject *target, QLatin1StringView type)
        : EventSpy(target, {type})
    { }

    EventSpy(const EventSpy &) = delete;
    EventSpy &operator=(const EventSpy &) = delete;

    // True when at least one more event arrives within the timeout.
    bool wait(int timeoutMs = 5000)
    {
        const qsizetype before = this->size();
        return QTest::qWaitFor([&] { return this->size() > before; }, timeoutMs);
    }

private:
    QObject m_context;
};

} // namespace qtx
