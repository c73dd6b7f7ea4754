#pragma once

#include <QWidget>

namespace qtx {

// The translucent grey sheet laid over the application while the soft
// keyboard is up; a tap on it closes the keyboard. It keeps the size it was
// given when it was laid, whatever resizes follow.
class QTXKeyCover : public QWidget
{
    Q_OBJECT

public:
    explicit QTXKeyCover(QWidget *parent = nullptr);

    // 1.2 × the application's scale factor.
    [[nodiscard]] static double outlineWidth();

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace qtx
