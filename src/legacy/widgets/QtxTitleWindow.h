#pragma once

#include <QFrame>
#include <QLatin1StringView>

class QLabel;
class QScrollArea;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace qtx {

class QTXTitleWindowSkin;

// A pop-up title window: a title bar with the title, a close button and a
// drag area, a content area that scrolls when the content is taller than the
// window may be, and an optional control bar below it. It is a child of the
// window it is shown over and never larger than three quarters of it; the
// close button only removes it. Escape closes it; Enter presses the default
// button the owner names.
//
// It draws with the skin its style's "skinClass" names, QTXTitleWindowSkin
// unless told otherwise, in the state it is in: disabled, inactive while
// another title window over the same window is active, and with a control
// bar while its control bar holds something.
class QtxTitleWindow : public QFrame
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DEFAULT_STYLE{"titleWindow"};

    explicit QtxTitleWindow(QWidget *parent = nullptr, const QString &styleName = QString(DEFAULT_STYLE));
    ~QtxTitleWindow() override;

    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    // Holds the window's content; its layout is the owner's.
    [[nodiscard]] QWidget *contentGroup() const { return m_content; }
    // Made on first use; hidden while empty.
    [[nodiscard]] QWidget *controlBar();
    [[nodiscard]] QToolButton *closeButton() const { return m_close; }
    [[nodiscard]] QTXTitleWindowSkin *skin() const { return m_skin; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] int titleBarHeight() const;

    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

    // The button Enter presses.
    void setDefaultButton(QWidget *button) { m_defaultButton = button; }

    // Shows the window as a raised child of the host's window, sized to its
    // content within three quarters of that window (at least the minimum
    // given) and centred on the host.
    void popUpOver(QWidget *host, QSize minimum = {});
    // Removes the window; it is deleted later.
    void close();

Q_SIGNALS:
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSkinState();
    void layOutSkin();
    [[nodiscard]] bool hasControlBarContent() const;
    [[nodiscard]] QList<QtxTitleWindow *> siblings() const;

    QString m_styleName;
    QTXTitleWindowSkin *m_skin = nullptr;
    QWidget *m_titleBar = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_controlBar = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_defaultButton = nullptr;
    QPoint m_dragFrom;
    bool m_dragging = false;
    bool m_closing = false;
    bool m_active = true;
};

} // namespace qtx
