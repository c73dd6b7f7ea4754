/*
 * Draws a rounded toggle button whose colours and scale come from a named style. readStyles()
 * loads them at construction and at each style change, and currentFill() picks one from the
 * enabled, selected and pressed states at paint time. A press only marks the button; the release
 * inside it flips the selection and sends the notifications.
 */
#include "controls/widgets/QTXStyleableButton.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

QTXStyleableButton::QTXStyleableButton(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(false);
    // The label covers the whole button, so without this it would be the target of the presses.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    readStyles();
}

void QTXStyleableButton::setStyleName(const QString &name)
{
    m_styleName = name;
    readStyles();
}

void QTXStyleableButton::readStyles()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    // Each lookup carries a fallback, so a style lacking an entry still gives a usable button.
    m_scale = styles.number(m_styleName, u"scaleFactor"_s, 1);
    m_normal = styles.color(m_styleName, u"normalColor"_s, QColor(0xA9A9A9));
    m_down = styles.color(m_styleName, u"downColor"_s, QColor(0x174577));
    m_disabled = styles.color(m_styleName, u"disabledColor"_s, QColor(0xCCCCCC));
    m_cornerRadius = static_cast<int>(40 * m_scale);
    styles.applyTextStyle(m_label, u"text16HelveticaNormalWhite"_s);
    // The minimum depends on m_scale, so it is set only after the scale has been read.
    setMinimumSize(minimumSizeHint());
    update();
}

void QTXStyleableButton::setLabel(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_labelText, text, u"label"_s))
        return;
    m_label->setText(text);
}

void QTXStyleableButton::setSelected(bool selected)
{
    if (!EventTarget::changeProperty(this, m_selected, selected, u"isSelected"_s))
        return;
    update();
}

QColor QTXStyleableButton::currentFill() const
{
    // The order is the precedence: disabled wins over selected, and selected over pressed, so a
    // selected button doesn't change colour while held down.
    if (!isEnabled())
        return m_disabled;
    if (m_selected)
        return m_selectedColour;
    return m_pressed ? m_down : m_normal;
}

QSize QTXStyleableButton::sizeHint() const
{
    // At scale 1 a label 70 wide gives 90, while one 20 wide gives the minimum of 50.
    return QSize(
        qMax(qRound(50 * m_scale), m_label->sizeHint().width() + qRound(20 * m_scale)), qRound(40 * m_scale));
}

QSize QTXStyleableButton::minimumSizeHint() const
{
    return {qRound(50 * m_scale), qRound(40 * m_scale)};
}

void QTXStyleableButton::paintEvent(QPaintEvent *)
{
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, isEnabled() ? QColor(0xFFFFFF) : QColor(0x999999));
    m_label->setPalette(pal);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The style's value is a diameter, so it is halved, then limited to half the shorter side. At
    // scale 1 that is 20, but a button 30 high gets 15.
    const double radius = qMin(m_cornerRadius / 2.0, qMin(width(), height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(path, currentFill());
}

void QTXStyleableButton::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(rect());
}

void QTXStyleableButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
    update();
}

void QTXStyleableButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasPressed = m_pressed;
    // Cleared before the test below, so a release outside also ends the pressed look.
    m_pressed = false;
    update();
    // Letting go outside the button cancels the tap.
    if (!wasPressed || !rect().contains(event->position().toPoint()))
        return;
    // Toggled first, so handlers of the event and of tapped() find the new state. Calling
    // setSelected() from code sends neither of the two.
    setSelected(!m_selected);
    Event changed(SELECTED_STATE_CHANGE, true, false);
    EventTarget::dispatchEvent(this, changed);
    Q_EMIT tapped();
}

void QTXStyleableButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace qtx

#include "moc_QTXStyleableButton.cpp"
