/*
 * Lays a text label over a filled box with individually curved corners. Most setters record a new
 * value, raise a dirty flag and ask the scheduler for a commit. commitProperties then updates the
 * label first, measures it, places it, fixes the box from that measurement and repaints. Painting
 * works from the stored box and radii rather than from the current size, while the fill colour is
 * picked at paint time. The stored box is kept in left-to-right coordinates and mirrored when it
 * is shown.
 */
#include "controls/widgets/QTXCaptionBox.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// A rectangle whose four corners each take their own radius.
QPainterPath cornerPath(const QRectF &r, double tl, double tr, double br, double bl)
{
    // Runs clockwise from the end of the top-left curve. Qt measures arc angles counter-clockwise,
    // so each sweep is -90, and each arc ends where the next line starts. With tr = 8 on a box
    // from (0, 0) to 100 wide, the line stops at (92, 0) and the arc ends at (100, 8).
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        p.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    p.closeSubpath();
    return p;
}
} // namespace

QTXCaptionBox::QTXCaptionBox(QRgb lblColor, double scale, QWidget *parent)
    : QWidget(parent)
    , m_lblColor(lblColor)
    , m_scale(scale)
    , m_text(new QLabel(this))
    , m_commit(this, [this] { commitProperties(); })
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setMinimumHeight(qRound(10 * m_scale));
}

void QTXCaptionBox::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s, m_lblTxtDirty))
        return;
    m_commit.invalidate();
}

void QTXCaptionBox::boxChanged()
{
    // The flag outlives a commit that finds no measurable text, so box properties set before the
    // text still take effect once there is one.
    m_boxDirty = true;
    m_commit.invalidate();
}

void QTXCaptionBox::setBgColor(QRgb colour)
{
    if (!EventTarget::changeProperty(this, m_bgColor, colour, u"bgColor"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setLblColor(QRgb colour)
{
    if (!EventTarget::changeProperty(this, m_lblColor, colour, u"lblColor"_s, m_lblColorDirty))
        return;
    m_commit.invalidate();
}

void QTXCaptionBox::setTfStyleName(const QString &style)
{
    if (style.isEmpty() || style == m_tfStyleName)
        return;
    m_tfStyleName = style;
    m_styleDirty = true;
    EventTarget::announceChange(this, u"tfStyleName"_s);
    m_commit.invalidate();
}

void QTXCaptionBox::setCornerRadius(int radius)
{
    if (!EventTarget::changeProperty(this, m_cornerRadius, radius, u"cornerRadius"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setIsLeftCurved(bool curved)
{
    if (!EventTarget::changeProperty(this, m_leftCurved, curved, u"isLeftCurved"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setIsRightCurved(bool curved)
{
    if (!EventTarget::changeProperty(this, m_rightCurved, curved, u"isRightCurved"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setIsLeftBottomCurved(bool curved)
{
    if (!EventTarget::changeProperty(this, m_leftBottomCurved, curved, u"isLeftBottomCurved"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setIsRightBottomCurved(bool curved)
{
    if (!EventTarget::changeProperty(this, m_rightBottomCurved, curved, u"isRightBottomCurved"_s))
        return;
    boxChanged();
}

void QTXCaptionBox::setIsDisabled(bool disabled)
{
    if (!EventTarget::changeProperty(this, m_disabled, disabled, u"isDisabled"_s))
        return;
    // The colour is chosen in paintEvent, so a repaint is enough and neither the box nor the
    // layout is touched.
    update();
}

void QTXCaptionBox::makeFormTab()
{
    setBgColor(0x3A9CCD);
    setLblColor(0xFFFFFF);
    setCornerRadius(8);
    setIsLeftCurved(true);
    setIsRightCurved(true);
    setIsLeftBottomCurved(false);
    setIsRightBottomCurved(false);
}

void QTXCaptionBox::paintReach(QPainter &painter, double bottom) const
{
    // x() and y() are relative to the parent, so the painter must work in the parent's
    // coordinates. The strip starts at this widget's lower edge, because the widget cannot paint
    // beyond it.
    const double top = y() + height();
    if (m_drawnBox.isEmpty() || !isVisible() || bottom <= top)
        return;
    const QRectF box = shownBox();
    const QRectF reach(x() + box.left(), top, box.width(), bottom - top);
    painter.fillRect(reach, QColor::fromRgb(m_disabled ? 0xFFFFFF : m_bgColor));
}

void QTXCaptionBox::applyTextStyle(const QString &style)
{
    m_text->setFont(StyleRegistry::instance().font(style));
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, StyleRegistry::instance().textColor(style));
    m_text->setPalette(p);
}

QSize QTXCaptionBox::textSize() const
{
    const QSize s = m_text->sizeHint();
    // The second modulo handles negative angles, since the C++ remainder keeps the sign: -90 gives
    // -90, then 90, and 270 gives 90 as well. Width and height swap for exact quarter turns and
    // stay as they are for other angles.
    const int turned = ((textRotation() % 180) + 180) % 180;
    return turned == 90 ? s.transposed() : s;
}

void QTXCaptionBox::validateNow()
{
    m_commit.validateNow();
}

void QTXCaptionBox::commitProperties()
{
    // Text and font go in before placeText and drawBox, because both measure the label through
    // textSize.
    if (std::exchange(m_lblTxtDirty, false))
        m_text->setText(m_lblTxt);
    if (std::exchange(m_styleDirty, false))
        applyTextStyle(m_tfStyleName);
    // Comes after the style, whose own text colour would otherwise overwrite an explicitly set
    // one. A style committed later without a new label colour brings its own colour back.
    if (std::exchange(m_lblColorDirty, false)) {
        QPalette p = m_text->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgb(m_lblColor));
        m_text->setPalette(p);
    }
    placeText();
    updateGeometry();
    drawBox();
    update();
}

void QTXCaptionBox::placeText()
{
    const QSize size = textSize();
    Placement::setGeometry(m_text, qRound(10 * m_scale), qRound(5 * m_scale), size.width(), size.height());
}

QRectF QTXCaptionBox::shownBox() const
{
    if (!isRightToLeft())
        return m_drawnBox;
    // With a width of 100 and a box 60 wide at left 4, the mirrored box starts at 36, which leaves
    // the same 4 pixels on the right.
    QRectF mirror = m_drawnBox;
    mirror.moveLeft(width() - m_drawnBox.left() - m_drawnBox.width());
    return mirror;
}

void QTXCaptionBox::resizeEvent(QResizeEvent *)
{
    // Right to left the text keeps to the right edge, wherever that now is.
    placeText();
}

void QTXCaptionBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeText();
}

void QTXCaptionBox::drawBox()
{
    const QSize text = textSize();
    // Leaving here keeps m_boxDirty set, so the box waits for a text with a size. A clean flag
    // keeps the old box even though the text has changed.
    if (!m_boxDirty || m_text->text().isEmpty() || text.width() <= 0 || text.height() <= 0)
        return;
    m_boxDirty = false;
    const double s = m_scale;
    // At scale 1 a text of 40 by 12 gives a box at x = 4, 62 wide and 52 high. Its right edge, 66,
    // equals the hinted width, while the hinted height is 32, so 20 pixels hang below for
    // paintReach.
    m_drawnBox = QRectF(4 * s, 0, text.width() + 20 * s + 2, sizeHint().height() + 20 * s);
    const double r = m_cornerRadius;
    // A QRectF serves as four numbers here: left, top, width and height hold the top-left,
    // top-right, bottom-right and bottom-left radius. paintEvent must read them in that order, and
    // swaps the pairs for right to left.
    m_radii = QRectF(
        m_leftCurved ? r : 0, m_rightCurved ? r : 0, m_rightBottomCurved ? r : 0, m_leftBottomCurved ? r : 0);
}

QSize QTXCaptionBox::sizeHint() const
{
    const QSize text = textSize();
    const int h = text.height() + qRound(20 * m_scale);
    return {text.width() + qRound(20 * m_scale) + 6, h};
}

void QTXCaptionBox::paintEvent(QPaintEvent *)
{
    if (m_drawnBox.isEmpty())
        return;
    // fromRgb ignores the alpha bits, so colours such as 0x3A9CCD, written without alpha, paint
    // opaque.
    m_drawnColour = QColor::fromRgb(m_disabled ? 0xFFFFFF : m_bgColor);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A right-to-left tab stands at the right edge, its corners turned with it.
    if (isRightToLeft())
        p.fillPath(cornerPath(shownBox(), m_radii.top(), m_radii.left(), m_radii.height(), m_radii.width()),
            m_drawnColour);
    else
        p.fillPath(cornerPath(m_drawnBox, m_radii.left(), m_radii.top(), m_radii.width(), m_radii.height()),
            m_drawnColour);
}

} // namespace qtx

#include "moc_QTXCaptionBox.cpp"
