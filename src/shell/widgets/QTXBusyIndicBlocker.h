#pragma once

#include "platform/ui/CommitScheduler.h"
#include "platform/ui/PopUpLayer.h"

#include <QString>

class QLabel;
class QTimer;

namespace qtx {

// The busy overlay: black at 0.75 over its whole host, a spinning activity
// indicator above a message of at most three lines. It takes every tap and
// reacts to none.
class QTXBusyIndicBlocker : public PopUpLayer
{
    Q_OBJECT

public:
    static constexpr int MAX_LINES = 3;

    explicit QTXBusyIndicBlocker(QWidget *parent = nullptr);

    [[nodiscard]] const QString &msgTxt() const { return m_msgTxt; }
    // An empty text leaves the label's earlier text in place.
    void setMsgTxt(const QString &text);
    [[nodiscard]] bool isOn() const { return m_isOn; }
    void setIsOn(bool on);

    void turnOn();
    void turnOff();

    [[nodiscard]] QLabel *messageLabel() const { return m_label; }
    [[nodiscard]] QWidget *indicator() const { return m_indicator; }
    void validateNow() { m_commit.validateNow(); }

    // The first three lines of a message.
    [[nodiscard]] static QString firstLines(const QString &text, int lines = MAX_LINES);

private:
    void commitProperties();

    QString m_msgTxt;
    bool m_isOn = false;
    QWidget *m_indicator = nullptr;
    QLabel *m_label = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
