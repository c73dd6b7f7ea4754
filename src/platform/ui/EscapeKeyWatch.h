#pragma once

#include <QObject>

#include <functional>

namespace qtx {

// While it watches, Escape pressed anywhere in the application, wherever the
// keyboard focus is, calls its handler and goes no further: an open menu or
// pop-up closes on Escape as a desktop user expects, without taking the focus.
class EscapeKeyWatch : public QObject
{
    Q_OBJECT

public:
    explicit EscapeKeyWatch(std::function<void()> onEscape, QObject *parent = nullptr);
    ~EscapeKeyWatch() override;

    void start();
    void stop();
    [[nodiscard]] bool isWatching() const { return m_watching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onEscape;
    bool m_watching = false;
};

} // namespace qtx
