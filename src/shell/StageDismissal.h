#pragma once

#include <QObject>

#include <functional>

namespace qtx {

// Hides a status line on the first sign of the person using the screen again:
// a focus change, a pointer release or a key release anywhere in the
// application. One watch at a time; a new arm() replaces the one before.
class StageDismissal : public QObject
{
    Q_OBJECT

public:
    struct Events {
        bool focusIn = true;
        bool mouseUp = true;
        bool keyUp = true;
    };

    explicit StageDismissal(QObject *parent = nullptr);
    ~StageDismissal() override;

    // Starts watching with the next turn of the event loop, so the release
    // that led to the message (still travelling up the widgets) does not take
    // it away at once. `dismiss` runs once, then the watch ends.
    void arm(Events events, std::function<void()> dismiss);
    void disarm();
    [[nodiscard]] bool isArmed() const { return m_armed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void install();
    void uninstall();

    Events m_events;
    std::function<void()> m_dismiss;
    bool m_armed = false;
    bool m_installed = false;
    quint64 m_generation = 0;
};

} // namespace qtx
