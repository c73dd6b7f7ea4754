#include "settings/widgets/VersionLabel.h"

#include <QMouseEvent>

namespace qtx {

VersionLabel::VersionLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void VersionLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void VersionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release inside the line.
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked(event->modifiers());
}

} // namespace qtx

#include "moc_VersionLabel.cpp"
