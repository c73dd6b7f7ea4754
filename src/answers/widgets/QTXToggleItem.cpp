/*
 * Draws one answer option and turns a tap into a selection. The first commit creates the label
 * from the row and label field set by then; afterwards the selected state decides the text colour
 * and the background. A tap counts when it is pressed on the tile and released within its bounds,
 * and its event goes out before the state changes, so that a listener can clear the former choice.
 * A resize centres the label and then reports the finished layout.
 */
#include "answers/widgets/QTXToggleItem.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
double appScale()
{
    // A factor of zero or less counts as not set, and the style registry's factor is used instead.
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    return scale > 0 ? scale : StyleRegistry::instance().scaleFactor();
}

// The gradient box keeps the design's turn of 90 (radians, so not a quarter
// turn): the colours run from the top edge, a little from the right, to the bottom.
constexpr double GRADIENT_TURN = 90;
} // namespace

QTXToggleItem::QTXToggleItem(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    // Qt does not erase the background under this attribute, so paintEvent() has to fill the whole
    // tile in both of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_commit.invalidate();
}

void QTXToggleItem::setDataItem(const QVariantMap &row)
{
    m_dataItem = row;
    m_commit.invalidate();
}

void QTXToggleItem::setIsSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyLabelColor();
    update();
}

void QTXToggleItem::setIsFirstBtn(bool first)
{
    if (std::exchange(m_first, first) != first)
        update();
}

void QTXToggleItem::setIsLastBtn(bool last)
{
    if (std::exchange(m_last, last) != last)
        update();
}

void QTXToggleItem::setBgColors(const QList<quint32> &colors)
{
    m_bgColors = colors;
    update();
}

void QTXToggleItem::setBgColor(quint32 color)
{
    if (std::exchange(m_bgColor, color) != color)
        update();
}

int QTXToggleItem::margin() const
{
    // At least one pixel remains: a scale of 0.4 would round to 0.
    return qMax(1, qRound(appScale()));
}

int QTXToggleItem::minimumTileHeight() const
{
    return qRound(AuditConstants::ANSWER_BTN_HEIGHT() * appScale());
}

void QTXToggleItem::commitProperties()
{
    // Later commits change nothing, so the data item and the label field must be set before the
    // first one.
    if (m_label)
        return;
    // The label is made once, with the text of the option it was first given.
    m_label = new QLabel(this);
    m_label->setObjectName(u"itemLabel"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleRegistry::instance().applyTextStyle(m_label, u"text16Normal"_s);
    m_label->setText(m_dataItem ? m_dataItem->value(m_labelField).toString() : QString());
    applyLabelColor();
    m_label->show();
    updateGeometry();
    // Creating the label does not resize the tile, so the layout step is called directly; it
    // ignores its event argument.
    resizeEvent(nullptr);
}

void QTXToggleItem::applyLabelColor()
{
    if (!m_label)
        return;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(m_selected ? 0xFFFFFF : 0x000000));
    m_label->setPalette(palette);
}

int QTXToggleItem::heightForWidth(int width) const
{
    // Before the label exists its height counts as 0 and the minimum tile height wins. At scale 1
    // a label 60 high needs 60 + 10 = 70, which is used if the minimum is lower.
    const int labelHeight = m_label ? m_label->heightForWidth(qMax(1, width - 2 * margin())) : 0;
    const int pad = qRound(5 * appScale());
    return qMax(minimumTileHeight(), labelHeight + 2 * pad);
}

QSize QTXToggleItem::sizeHint() const
{
    const int w = qMax(minimumWidth(), width());
    return {w, heightForWidth(w)};
}

QSize QTXToggleItem::minimumSizeHint() const
{
    return {minimumWidth(), minimumTileHeight()};
}

void QTXToggleItem::resizeEvent(QResizeEvent *)
{
    if (m_label) {
        const int m = margin();
        const QRect inner = rect().adjusted(m, m, -m, -m);
        // The label is never taller than the inner area. With 48 pixels inside and a text 20 high,
        // it starts 14 below the inner top edge.
        const int h = qMin(inner.height(), m_label->heightForWidth(inner.width()));
        m_label->setGeometry(inner.x(), inner.y() + (inner.height() - h) / 2, inner.width(), h);
    }
    Event done(QString(UPDATE_COMP), true, false);
    EventTarget::dispatchEvent(this, done);
}

void QTXToggleItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    // The gradient reads two colours, so a selected tile with fewer stays grey.
    if (!m_selected || m_bgColors.size() < 2) {
        painter.fillRect(box, QColor::fromRgb(UNSELECTED_COLOR));
        painter.setPen(QColor::fromRgb(UNSELECTED_COLOR));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence
        // the reduction by 1.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        return;
    }
    const QPointF centre = box.center();
    // The cosine of 90 radians is about -0.45 and the sine about 0.89. A box of 100 by 40 gives a
    // half of about (-22, 18), so the gradient starts 22 right of and 18 above the centre and ends
    // at the opposite point.
    const QPointF half(std::cos(GRADIENT_TURN) * box.width() / 2, std::sin(GRADIENT_TURN) * box.height() / 2);
    QLinearGradient gradient(centre - half, centre + half);
    gradient.setColorAt(0, QColor::fromRgb(m_bgColors.at(0)));
    gradient.setColorAt(1, QColor::fromRgb(m_bgColors.at(1)));
    painter.fillRect(box, gradient);
}

void QTXToggleItem::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
}

void QTXToggleItem::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The pressed state is cleared on any release, also one outside the tile, so an abandoned
    // press cannot complete a later tap.
    if (!std::exchange(m_pressed, false) || !rect().contains(event->position().toPoint()))
        return;
    // The selected tile stays selected: no tap ever leaves the group without a choice.
    if (m_selected)
        return;
    Event selection(QString(SELECTION_STATE_CHANGE), true, false);
    EventTarget::dispatchEvent(this, selection);
    setIsSelected(true);
}

} // namespace qtx

#include "moc_QTXToggleItem.cpp"
