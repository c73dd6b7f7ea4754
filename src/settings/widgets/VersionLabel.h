#pragma once

#include <QLabel>

namespace qtx {

// The settings screen's version line: a label that tells its screen of a
// click inside it, with the keyboard modifiers held at the time.
class VersionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VersionLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace qtx
