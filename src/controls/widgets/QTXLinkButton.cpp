/*
 * Shows a text, optionally followed by an arrow, that acts as a button. The parts are made late,
 * at the first show, commit or validateNow(), from the text and icon type set by then. Style and
 * width changes wait for commitProperties(), while a new text goes straight to an existing label.
 * A press recolours the text, and a release inside the rectangle emits clicked() unless leaving
 * the button has already ended the press.
 */
#include "controls/widgets/QTXLinkButton.h"

#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const QColor PRESSED_TEXT(0x999999);

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}
} // namespace

QTXLinkButton::QTXLinkButton(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    setCursor(Qt::PointingHandCursor);
}

void QTXLinkButton::createChildren()
{
    // m_row doubles as the sign that the parts exist; the test is needed because showEvent() and
    // each commit come through here again.
    if (m_row)
        return;
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_labelPart = new QLabel(m_label, this);
    m_labelPart->setTextFormat(Qt::PlainText);
    m_labelPart->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleRegistry::instance().applyTextStyle(m_labelPart, u"text13NormalBlack"_s);
    setTextColour(m_labelPart, Qt::black);
    // The stretch of 1 gives the label the spare width, so its text alignment has an effect and
    // the arrow sits at the far end.
    m_row->addWidget(m_labelPart, 1, Qt::AlignVCenter);
    if (!m_iconType.isEmpty()) {
        // Both arrow kinds show the next arrow, as they always have.
        m_icon = new QLabel(this);
        showArrow();
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
}

void QTXLinkButton::showArrow()
{
    const QString name = StyleRegistry::instance().text({}, u"nextblueIcon"_s);
    m_icon->setPixmap(EmbeddedIcons::forDirection(EmbeddedIcons::pixmap(name), name, layoutDirection()));
}

void QTXLinkButton::changeEvent(QEvent *event)
{
    // The arrow's pixmap is picked for one layout direction, so a switch needs a new one; without
    // an arrow there is nothing to redo.
    if (event->type() == QEvent::LayoutDirectionChange && m_icon)
        showArrow();
    QWidget::changeEvent(event);
}

void QTXLinkButton::setLabel(const QString &text)
{
    m_label = text;
    if (m_labelPart)
        m_labelPart->setText(text);
}

void QTXLinkButton::setTxtAlign(const QString &align)
{
    m_txtAlign = align;
    update();
}

void QTXLinkButton::setLabelStyleName(const QString &textStyle)
{
    m_labelStyleName = textStyle;
    m_labelStyleDirty = true;
    m_commit.invalidate();
}

void QTXLinkButton::setLabelWidth(int width)
{
    m_labelWidth = width;
    m_labelWidthDirty = true;
    m_commit.invalidate();
}

void QTXLinkButton::validateNow()
{
    createChildren();
    m_commit.validateNow();
}

void QTXLinkButton::commitProperties()
{
    createChildren();
    if (m_labelStyleDirty) {
        m_labelStyleDirty = false;
        StyleRegistry::instance().applyTextStyle(m_labelPart, m_labelStyleName);
        // A text style may bring its own colour, so the one for the current press state is put
        // back.
        setTextColour(m_labelPart, m_pressed && m_rollOver ? PRESSED_TEXT : QColor(Qt::black));
    }
    if (m_labelWidthDirty) {
        m_labelWidthDirty = false;
        m_labelPart->setFixedWidth(m_labelWidth);
    }
}

void QTXLinkButton::showEvent(QShowEvent *)
{
    createChildren();
}

void QTXLinkButton::paintEvent(QPaintEvent *)
{
    if (!m_labelPart)
        return;
    Qt::Alignment h = Qt::AlignHCenter;
    if (m_txtAlign == TXT_ALIGN_LEFT)
        h = Qt::AlignLeft;
    else if (m_txtAlign == TXT_ALIGN_RIGHT)
        h = Qt::AlignRight;
    // Changing the label during a paint causes another paint, so it is touched only when the
    // horizontal alignment differs.
    if ((m_labelPart->alignment() & Qt::AlignHorizontal_Mask) != h)
        m_labelPart->setAlignment(h | Qt::AlignVCenter);
}

void QTXLinkButton::setPressedLook(bool pressed)
{
    // Recorded even when no colour changes, because mouseReleaseEvent() relies on it to recognise
    // a click.
    m_pressed = pressed;
    if (!m_rollOver || !m_labelPart)
        return;
    setTextColour(m_labelPart, pressed ? PRESSED_TEXT : QColor(Qt::black));
}

void QTXLinkButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setPressedLook(true);
}

void QTXLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Read before setPressedLook(false) clears it.
    const bool wasPressed = m_pressed;
    setPressedLook(false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void QTXLinkButton::leaveEvent(QEvent *)
{
    // Ends the press, so a release that follows emits nothing.
    if (m_pressed)
        setPressedLook(false);
}

} // namespace qtx

#include "moc_QTXLinkButton.cpp"
