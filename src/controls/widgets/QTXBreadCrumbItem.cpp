/*
 * Draws one arrow-shaped crumb with a centred label and reports clicks on it as an ITEM_CLICK
 * event. A new text waits for the commit before it reaches the label, while the shape is computed
 * from the current size at each paint. The arrow margin, read once from the style, ties together
 * the size hint, the outline and the label's place.
 */
#include "controls/widgets/QTXBreadCrumbItem.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

QTXBreadCrumbItem::QTXBreadCrumbItem(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_commit(this, [this] { commitProperties(); })
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_arrowMargin = static_cast<int>(16 * styles.number(u"QTXBreadCrumbItem"_s, u"scaleFactor"_s, 1));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    styles.applyTextStyle(
        m_label, styles.text(u"QTXBreadCrumbItem"_s, u"lblStyleName"_s, u"text14BoldWhiteSTF"_s));
    setCursor(Qt::PointingHandCursor);
}

void QTXBreadCrumbItem::setItemLable(const QString &text)
{
    // An empty text is ignored, so a crumb keeps its last label and cannot be cleared this way.
    if (text.isEmpty() || text == m_itemLable)
        return;
    m_itemLable = text;
    EventTarget::announceChange(this, u"itemLable"_s);
    m_commit.invalidate();
}

void QTXBreadCrumbItem::setFirstCrumb(bool first)
{
    if (!EventTarget::changeProperty(this, m_isFirstCrumb, first, u"isFirstCrumb"_s))
        return;
    update();
}

void QTXBreadCrumbItem::commitProperties()
{
    if (!m_itemLable.isEmpty())
        m_label->setText(m_itemLable);
    updateGeometry();
}

QSize QTXBreadCrumbItem::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    // With a margin of 16, a 50 by 16 label asks for 82 by 24.
    return {m_arrowMargin + label.width() + m_arrowMargin, label.height() + 8};
}

// For a 100 by 30 crumb with margin 16, the top edge ends at x 84, the tip is at (100, 15) and the
// bottom edge starts at 84. Later crumbs also get a notch at (8, 15); the first keeps a straight
// left edge.
QPainterPath QTXBreadCrumbItem::outline() const
{
    const double w = width();
    const double h = height();
    const double m = m_arrowMargin;
    QPainterPath path(QPointF(0, 0));
    path.lineTo(w - m, 0);
    path.lineTo(w, h / 2);
    path.lineTo(w - m, h);
    path.lineTo(0, h);
    if (!m_isFirstCrumb)
        path.lineTo(m / 2, h / 2);
    path.closeSubpath();
    return path;
}

void QTXBreadCrumbItem::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(m_arrowMargin, 0, qMax(0, width() - 2 * m_arrowMargin), height());
}

void QTXBreadCrumbItem::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(outline(), styles.color(u"QTXBreadCrumbItem"_s, u"backColor"_s, QColor(0x578DB2)));
}

void QTXBreadCrumbItem::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void QTXBreadCrumbItem::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The exchange stands first so that the press is forgotten even when the release falls
    // outside. A click needs both press and release on this crumb, so dragging off cancels it.
    if (!std::exchange(m_pressed, false) || !rect().contains(event->position().toPoint()))
        return;
    Event click(ITEM_CLICK, true, false);
    EventTarget::dispatchEvent(this, click);
}

} // namespace qtx

#include "moc_QTXBreadCrumbItem.cpp"
