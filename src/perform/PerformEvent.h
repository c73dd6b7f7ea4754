#pragma once

#include "platform/events/Event.h"

#include <QPointer>

namespace qtx {

// A request of a question's option bar or of a question row of the older
// question screens; bubbles to the screen. Its data is the raising bar or
// row, whose own data is the question row concerned.
class PerformEvent : public Event
{
public:
    static constexpr QLatin1StringView SHOW_PRE_DEFINED_NOTES{"showPreDefinedNotes"};
    static constexpr QLatin1StringView SHOW_POLICY_NOTES{"showPolicyNotes"};
    static constexpr QLatin1StringView SHOW_QUES_ATTACHMENTS{"showQuesAttachments"};
    static constexpr QLatin1StringView LAUNCH_DEVICE_CAMERA{"launchDeviceCamera"};
    static constexpr QLatin1StringView COPY_SAME{"copySame"};
    static constexpr QLatin1StringView ITEM_SELECTED{"itemSelected"};
    static constexpr QLatin1StringView FETCH_ITEM_TRIGGER_QUESTIONS{"fetchItemTriggerQuestions"};
    static constexpr QLatin1StringView HIDE_ITEM_TRIGGER_QUESTIONS{"hideItemTriggerQuestions"};
    static constexpr QLatin1StringView FETCH_ITEM_ATTACHMENTS{"fetchItemAttachments"};
    static constexpr QLatin1StringView ADD_TRIGGER_QUESTIONS{"addTriggerQuestions"};
    static constexpr QLatin1StringView TEXT_CHANGE{"textChange"};

    explicit PerformEvent(const QString &type, int itemIndex = -1, QObject *data = nullptr,
        bool bubbles = true, bool cancelable = false)
        : Event(type, bubbles, cancelable)
        , m_itemIndex(itemIndex)
        , m_data(data)
    { }

    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    [[nodiscard]] QObject *data() const { return m_data; }

private:
    int m_itemIndex = -1;
    QPointer<QObject> m_data;
};

} // namespace qtx
