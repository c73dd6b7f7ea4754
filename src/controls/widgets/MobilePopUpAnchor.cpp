/*
 * Puts the content into a layer that covers the anchor's window and places it over the anchor's
 * own position. The layer is made on first need, attached to the window on showing and detached on
 * hiding. Resizing the layer places the content again.
 */
#include "controls/widgets/MobilePopUpAnchor.h"

#include "platform/ui/PopUpLayer.h"

#include <QEvent>

#include <algorithm>

namespace qtx {

MobilePopUpAnchor::MobilePopUpAnchor(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(0);
}

PopUpLayer *MobilePopUpAnchor::layer()
{
    // The layer lives on the screen while it shows; a screen that goes away takes it along.
    if (!m_layer) {
        m_layer = new PopUpLayer;
        m_layer->hide();
        m_layer->installEventFilter(this);
        connect(m_layer, &PopUpLayer::surroundTapped, this, &MobilePopUpAnchor::surroundTapped);
    }
    return m_layer;
}

MobilePopUpAnchor::~MobilePopUpAnchor()
{
    // The layer is created without a parent, so it is deleted here; the guarded pointer is null if
    // the screen has already destroyed it.
    delete m_layer;
}

void MobilePopUpAnchor::setPopUp(QWidget *content)
{
    if (m_content == content)
        return;
    // The former content is destroyed, not handed back; a null content just removes it.
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(layer());
        m_content->setVisible(m_display);
    }
    if (m_display)
        place();
}

void MobilePopUpAnchor::setDisplayPopUp(bool display)
{
    if (m_display == display)
        return;
    m_display = display;
    if (m_display) {
        if (QWidget *screen = window(); screen != this)
            layer()->attach(screen);
        layer()->show();
        if (m_content)
            m_content->show();
        // Placing needs the layer's host, so it comes after the attaching.
        place();
    } else if (m_layer) {
        m_layer->hide();
        m_layer->detach();
    }
}

void MobilePopUpAnchor::place()
{
    if (!m_content || !m_layer || !m_layer->host())
        return;
    m_content->adjustSize();
    const QSize size = m_content->size();
    const QSize area = m_layer->size();
    QPoint at = mapTo(m_layer->host(), QPoint(0, 0));
    // On a screen 320 wide, content of 200 anchored at 180 moves left to 120. Content wider than
    // the screen gets an upper bound of 0, which also keeps the clamp's range valid, and starts at
    // the left edge.
    at.setX(std::clamp(at.x(), 0, std::max(0, area.width() - size.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, area.height() - size.height())));
    m_content->move(at);
    m_content->raise();
}

bool MobilePopUpAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_layer && event->type() == QEvent::Resize && m_display)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_MobilePopUpAnchor.cpp"
