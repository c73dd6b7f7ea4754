#pragma once

#include <QString>
#include <QWidget>

namespace qtx {

class QtxActionBar;
class Tween;

// A slide used for a push or a pop: the direction the departing screen
// leaves to, and its length.
struct SlideTransition {
    QString direction = QStringLiteral("left");
    int durationMs = 300;
};

// Draws the navigator: the background, the title bar and the content area
// that shows the active screen, and moves screens in and out with slides.
class ViewNavigatorSkin : public QWidget
{
    Q_OBJECT

public:
    explicit ViewNavigatorSkin(double navigatorScaleFactor, QWidget *parent = nullptr);

    [[nodiscard]] QtxActionBar *actionBar() const { return m_actionBar; }
    [[nodiscard]] QWidget *contentGroup() const { return m_contentGroup; }

    SlideTransition defaultPushTransition;
    SlideTransition defaultPopTransition;
    double _scalefactor = 1;
    // The room the system status bar takes; Qt's window already leaves it
    // out on the mobile platforms, so the layout keeps it for reference only.
    int actionbarpadding = 0;

    [[nodiscard]] const QString &currentState() const { return m_state; }

    // Slides `incoming` in and `outgoing` (may be null) out; done runs at the end.
    void slide(
        QWidget *incoming, QWidget *outgoing, const SlideTransition &transition, std::function<void()> done);
    // Ends a running slide at once, its completion included.
    void finishSlide();
    [[nodiscard]] bool isSliding() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateState();

    QtxActionBar *m_actionBar = nullptr;
    QWidget *m_contentGroup = nullptr;
    Tween *m_tween = nullptr;
    std::function<void()> m_slideDone;
    QString m_state = QStringLiteral("landscapeAndOverlay");
};

} // namespace qtx
