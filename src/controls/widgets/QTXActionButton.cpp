/*
 * Paints a push button from its style and keeps a label in a child skin above that shape. Press,
 * release, hover and enabling each pass state() to the skin and ask for a redraw, and paintEvent
 * then looks the shape's colours up afresh. The label is different: its font and colour are put on
 * it by applyLabelColour, so that must run again whenever the style name or the enabled flag
 * changes. Sizes also come from the style, through its scaleFactor.
 */
#include "controls/widgets/QTXActionButton.h"

#include "controls/widgets/QTXActionButtonSkin.h"
#include "platform/core/AuditConstants.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const QColor FILL(0x3A9CCD);
const QColor DISABLED_FILL(0xCCCCCC);
const QColor DISABLED_TEXT(0x999999);
} // namespace

QTXActionButton::QTXActionButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_skin(new QTXActionButtonSkin(this))
{
    setMinimumHeight(qRound(45 * AuditConstants::APP_SCALE_FACTOR()));
    setCursor(Qt::PointingHandCursor);
    // Tab can give the button focus but a click does not, so pressing it leaves the focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    // May be narrowed down to its widest word, where a row has no more room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyLabelColour();
    // Every press and release redraws, so the pressed look follows the finger.
    connect(this, &QAbstractButton::pressed, this, [this] {
        updateSkinState();
        update();
    });
    connect(this, &QAbstractButton::released, this, [this] {
        updateSkinState();
        update();
    });
}

QTXActionButton::QTXActionButton(const QString &label, QWidget *parent)
    : QTXActionButton(parent)
{
    setLabel(label);
}

void QTXActionButton::setStyleName(const QString &name)
{
    m_styleName = name;
    applyLabelColour();
    // The new style may bring another font or scaleFactor, and both feed the size hints.
    updateGeometry();
    update();
}

void QTXActionButton::setLabel(const QString &text)
{
    // The text is held twice: the base class copy serves label() and minimumSizeHint(), while the
    // skin's label is what is drawn and what sizeHint() measures. Calling setText() alone would
    // leave the old words on screen.
    setText(text);
    labelPart()->setText(text);
    updateGeometry();
}

QLabel *QTXActionButton::labelPart() const
{
    return m_skin->labelDisplay();
}

void QTXActionButton::updateSkinState()
{
    m_skin->setCurrentState(state());
}

QString QTXActionButton::labelStyle() const
{
    return StyleRegistry::instance().text(m_styleName, u"lblStyleName"_s, u"text14BoldWhiteSTF"_s);
}

// The order of the tests is the priority: disabled beats down, and down beats hover. m_hovered
// stays set during a press, so a release inside the button goes back to "over", not "up".
QString QTXActionButton::state() const
{
    if (!isEnabled())
        return u"disabled"_s;
    if (isDown())
        return u"down"_s;
    return m_hovered ? u"over"_s : u"up"_s;
}

// With zeroIsUnset, a stored 0x000000 yields the fallback, so plain black cannot be chosen for
// those properties. The mask drops the alpha byte, so only red, green and blue count.
QColor QTXActionButton::styleColour(const QString &property, const QColor &fallback, bool zeroIsUnset) const
{
    const QVariant v = StyleRegistry::instance().ownValue(m_styleName, property);
    const QColor c = StyleRegistry::parseColor(v, fallback);
    // The disabled colours and the fill take 0 for "not set".
    if (zeroIsUnset && v.isValid() && (c.rgb() & 0xFFFFFF) == 0)
        return fallback;
    return c;
}

QColor QTXActionButton::currentFill() const
{
    if (!isEnabled())
        return styleColour(u"disabledBGColor"_s, DISABLED_FILL, true);
    const QColor fill = styleColour(u"backColor"_s, FILL, true);
    // The normal fill is the fallback here, so a style that sets backColor but no downBGColor
    // keeps its own colour while pressed.
    return isDown() ? styleColour(u"downBGColor"_s, fill, false) : fill;
}

QColor QTXActionButton::currentBorder() const
{
    if (!isEnabled())
        return styleColour(u"disabledBGColor"_s, DISABLED_FILL, true);
    // Outside a press the border is the fixed FILL, even where backColor changes the inside.
    return isDown() ? styleColour(u"downStrokeColor"_s, FILL, false) : FILL;
}

void QTXActionButton::applyLabelColour()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    QLabel *label = labelPart();
    // The text style goes on first and the disabled colour over it. On enabling again only the
    // style is applied, so the normal colour has to come from there.
    styles.applyTextStyle(label, labelStyle());
    if (!isEnabled()) {
        // Drawn at the skin's half opacity on top of that.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, styleColour(u"disabledFontColor"_s, DISABLED_TEXT, true));
        label->setPalette(p);
    }
}

QSize QTXActionButton::sizeHint() const
{
    const double s = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    const QSize label = labelPart()->sizeHint();
    // At scale 1 a 60 by 20 label gives 90 wide and 36 high, and the minimum height wins if it is
    // larger.
    return QSize(
        label.width() + qRound(2 * 15 * s), qMax(minimumHeight(), label.height() + qRound(2 * 8 * s)));
}

QSize QTXActionButton::minimumSizeHint() const
{
    // The widest word on a line of its own.
    const double s = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    const QFontMetrics fm = labelPart()->fontMetrics();
    int widest = 0;
    for (const QString &word : text().split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, fm.horizontalAdvance(word));
    // At scale 1 this adds 16 pixels, of which the skin's inset takes 8. Without text, that margin
    // is the whole width.
    return {widest + qRound(2 * 8 * s), minimumHeight()};
}

void QTXActionButton::resizeEvent(QResizeEvent *)
{
    const double s = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    const int inset = qRound(4 * s);
    m_skin->setGeometry(rect().adjusted(inset, 0, -inset, 0));
}

void QTXActionButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Qt also sends this when a parent widget is enabled or disabled, so the look follows without
    // a call on the button itself.
    if (event->type() == QEvent::EnabledChange) {
        applyLabelColour();
        updateSkinState();
        update();
    }
}

void QTXActionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    QAbstractButton::enterEvent(event);
    updateSkinState();
    update();
}

void QTXActionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    QAbstractButton::leaveEvent(event);
    updateSkinState();
    update();
}

void QTXActionButton::paintEvent(QPaintEvent *)
{
    const double alpha = StyleRegistry::instance().number(m_styleName, u"bgAlpha"_s, 1);
    QColor border = currentBorder();
    QColor fill = currentFill();
    border.setAlphaF(static_cast<float>(border.alphaF() * alpha));
    fill.setAlphaF(static_cast<float>(fill.alphaF() * alpha));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A corner ellipse of 8 pixels is a radius of 4.
    QPainterPath outer;
    outer.addRoundedRect(outerShape(), 4, 4);
    // The border is a whole filled shape, not a stroke. The fill must come second, shifted by one
    // pixel, so that the border remains visible at the top and left.
    p.fillPath(outer, border);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(1, 1, width(), height()), 4, 4);
    p.fillPath(inner, fill);
}

} // namespace qtx

#include "moc_QTXActionButton.cpp"
