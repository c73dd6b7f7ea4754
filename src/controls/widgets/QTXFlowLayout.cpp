/*
 * Places child items where the subclass's pass() puts them and publishes the height they take.
 * setGeometry() and direct callers both go through runPass(), which measures the children, asks
 * pass() for positions, mirrors them for right-to-left reading and announces a changed total.
 * heightForWidth() uses the same measurement and pass but moves nothing.
 */
#include "controls/widgets/QTXFlowLayout.h"

#include "platform/events/EventTarget.h"

#include <QGuiApplication>
#include <QStyle>
#include <QWidget>
#include <QtMath>

namespace qtx {

using namespace Qt::StringLiterals;

QTXFlowLayout::QTXFlowLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

QTXFlowLayout::~QTXFlowLayout()
{
    // Deletes the layout items only; the widgets they wrap belong to their parent widget.
    qDeleteAll(m_items);
}

void QTXFlowLayout::setPaddingContainer(double padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    Event change(u"paddingChange"_s);
    EventTarget::dispatchEvent(this, change);
    if (paddingRelayouts())
        invalidate();
}

void QTXFlowLayout::setScaleFactor(double scale)
{
    if (scale == m_scale)
        return;
    // Unlike a new padding, a new scale does not invalidate the layout: it counts from the next
    // pass on.
    m_scale = scale;
    Event change(u"scaleFactorChange"_s);
    EventTarget::dispatchEvent(this, change);
}

void QTXFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *QTXFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The caller owns the item from here on.
    return m_items.takeAt(index);
}

QList<QSizeF> QTXFlowLayout::childSizes() const
{
    // Every child counts, also one that is hidden or left out of the layout.
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    for (QLayoutItem *item : m_items) {
        QSize hint = item->sizeHint();
        // Asked of the widget itself, because a QWidgetItem reports an empty size while its widget
        // is hidden. The maximum is applied last: a hint of 30 with a minimum of 44 gives 44,
        // unless the maximum is smaller.
        if (QWidget *w = item->widget())
            hint = w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        sizes.append(QSizeF(hint));
    }
    return sizes;
}

Qt::LayoutDirection QTXFlowLayout::direction() const
{
    const QWidget *owner = parentWidget();
    return owner ? owner->layoutDirection() : QGuiApplication::layoutDirection();
}

void QTXFlowLayout::runPass(const QRect &area)
{
    const QList<QSizeF> sizes = childSizes();
    const FlowPass::Result result = pass(sizes, area.width());
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QSize size = sizes.at(i).toSize();
        // Read right to left, the flow starts at the area's right edge.
        const QRect placed = QStyle::visualRect(
            direction(), area, QRect(area.topLeft() + result.positions.at(i).toPoint(), size));
        m_items.at(i)->setGeometry(placed);
        // QWidgetItem ignores a geometry for a hidden widget, so the widget is also placed
        // directly.
        if (QWidget *w = m_items.at(i)->widget())
            w->setGeometry(placed);
    }
    if (result.totalHeight != m_totalHeight) {
        // Stored before the event goes out: a listener that resizes the container can start
        // another pass, which then compares with the new total and stays silent if it is
        // unchanged.
        m_totalHeight = result.totalHeight;
        Event change(u"totalHeightChange"_s);
        EventTarget::dispatchEvent(this, change);
    }
}

void QTXFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    runPass(contentsRect());
}

int QTXFlowLayout::heightForWidth(int width) const
{
    return qCeil(pass(childSizes(), width).totalHeight);
}

QSize QTXFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize QTXFlowLayout::minimumSize() const
{
    int widest = 0;
    for (const QSizeF &s : childSizes())
        widest = qMax(widest, qCeil(s.width()));
    // Children 60 and 90 wide give 90 by 0; the height depends on the width and is left to
    // heightForWidth().
    return {widest, 0};
}

} // namespace qtx

#include "moc_QTXFlowLayout.cpp"
