#pragma once

#include "platform/events/EventTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qtx {

// The stage of a control is its top-level window: the one place where parts
// that do not know each other (a time picker deep inside a date picker and the
// date range around it) announce and hear named events. The listener follows
// its owner: when the owner or one of its ancestors moves to another window,
// or the owner is shown, it listens on the new stage. It dies with its owner
// and never keeps the owner alive.
class StageListener : public QObject
{
    Q_OBJECT

public:
    StageListener(QWidget *owner, QString type, EventTarget::Handler handler);
    ~StageListener() override;

    [[nodiscard]] QWidget *stage() const { return m_stage; }

    [[nodiscard]] static QWidget *stageOf(QWidget *widget) { return widget ? widget->window() : nullptr; }
    // Sends the event on the widget's stage.
    static bool dispatchOnStage(QWidget *from, Event &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebind();

    QWidget *m_owner;
    QString m_type;
    EventTarget::Handler m_handler;
    QPointer<QWidget> m_stage;
    EventTarget::ListenerId m_listener = 0;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace qtx
