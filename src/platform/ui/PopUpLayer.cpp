/*
 * Covers a host widget with a layer that follows its size through an event filter and swallows
 * mouse presses. attach() and detach() keep the filter, the parent and m_host in step; a tap on
 * the bare surround ends in surroundTapped.
 */
#include "platform/ui/PopUpLayer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qtx {

PopUpLayer::PopUpLayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    // A subclass is not yet constructed here, so attach() reaches the empty hostResized of this
    // class, not the override.
    if (parent)
        attach(parent);
}

PopUpLayer::~PopUpLayer()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

void PopUpLayer::attach(QWidget *host)
{
    if (!host)
        return;
    // Attaching again to the same host skips this block, but still refreshes the size and raises
    // the layer.
    if (m_host != host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        setParent(host);
        host->installEventFilter(this);
    }
    setGeometry(host->rect());
    hostResized();
    raise();
    // Needed after setParent, which hides a widget.
    show();
}

void PopUpLayer::detach()
{
    if (m_host)
        m_host->removeEventFilter(this);
    // With no parent left, the layer belongs to the caller until it is attached again.
    m_host = nullptr;
    hide();
    setParent(nullptr);
}

bool PopUpLayer::isAttachedTo(const QWidget *host) const
{
    return host && m_host == host && parentWidget() == host;
}

void PopUpLayer::setSurround(const QColor &colour, double alpha)
{
    m_colour = colour;
    m_alpha = qBound(0.0, alpha, 1.0);
    update();
}

bool PopUpLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        hostResized();
    }
    return QWidget::eventFilter(watched, event);
}

void PopUpLayer::paintEvent(QPaintEvent *)
{
    if (m_alpha <= 0)
        return;
    QPainter p(this);
    QColor c = m_colour;
    c.setAlphaF(static_cast<float>(m_alpha));
    p.fillRect(rect(), c);
}

void PopUpLayer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    event->accept();
}

void PopUpLayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    const QPoint pos = event->position().toPoint();
    // A tap counts only if it was also pressed on the layer and let go over no child. The signal
    // comes last, so a handler may detach the layer.
    if (wasPressed && rect().contains(pos) && !childAt(pos))
        Q_EMIT surroundTapped();
}

} // namespace qtx

#include "moc_PopUpLayer.cpp"
