/*
 * Paints a single-line input in three layers: a white rounded frame, then QLineEdit's own text and
 * cursor, then the prompt. The palette's base stays transparent so that the second layer does not
 * cover the first. Focus changes ask for a repaint, since the prompt depends on them, and are
 * passed on as signals.
 */
#include "controls/widgets/QTXFramedTextInput.h"

#include "controls/widgets/QTXMobileTextInputSkin.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"

#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

QTXFramedTextInput::QTXFramedTextInput(QWidget *parent)
    : QLineEdit(parent)
    , m_scale(AuditConstants::APP_SCALE_FACTOR())
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Keeps the present text colour; the call is made for the transparent base that comes with it.
    setTextColour(palette().color(QPalette::Text));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextMargins(qRound(15 * m_scale), 0, qRound(4 * m_scale), 0);
}

void QTXFramedTextInput::setTextColour(const QColor &colour)
{
    // The frame is drawn under the text; the toolkit's own base would hide it.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void QTXFramedTextInput::setShowBorder(bool show)
{
    if (!EventTarget::changeProperty(this, m_showBorder, show, u"showBorder"_s))
        return;
    update();
}

void QTXFramedTextInput::setPrompt(const QString &prompt)
{
    if (prompt == m_prompt)
        return;
    m_prompt = prompt;
    update();
}

void QTXFramedTextInput::setEditable(bool editable)
{
    setReadOnly(!editable);
    if (editable) {
        // Removing the effect also deletes it, which brings back full opacity.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *dim = new QGraphicsOpacityEffect(this);
    dim->setOpacity(0.5);
    // The widget takes ownership and deletes the effect it had, so repeated calls do not add up to
    // a darker field.
    setGraphicsEffect(dim);
}

double QTXFramedTextInput::opacity() const
{
    const auto *dim = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    return dim ? dim->opacity() : 1.0;
}

bool QTXFramedTextInput::isPromptShown() const
{
    return text().isEmpty() && !hasFocus() && !m_prompt.isEmpty();
}

QColor QTXFramedTextInput::frameColour() const
{
    return QColor(m_showBorder ? BORDER_RED : BORDER_GREY);
}

void QTXFramedTextInput::paintEvent(QPaintEvent *event)
{
    {
        // This painter has to end before QLineEdit paints, since a widget takes one active painter
        // at a time; the inner block sees to that.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double line = 1.2 * m_scale;
        QColor outline = frameColour();
        // Below a scale of 1 the line fades as well as thins: at 0.5 it is 0.6 wide and half
        // transparent. From 1 upwards it is opaque.
        outline.setAlphaF(static_cast<float>(qMin(1.0, m_scale)));
        QPen pen(outline, line);
        pen.setCosmetic(false);
        p.setPen(pen);
        p.setBrush(QColor(0xFFFFFF));
        // A corner ellipse of 9 × scale factor.
        const double r = 4.5 * m_scale;
        // A stroke is centred on its path, so the path moves in by half the line, 0.6 at scale 1;
        // otherwise the widget's edge would clip the outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), r, r);
    }
    QLineEdit::paintEvent(event);
    if (isPromptShown()) {
        QPainter p(this);
        p.setFont(font());
        const QMargins m = textMargins();
        // The prompt starts from the text margins so that it lines up with typed text.
        QColor grey = palette().color(QPalette::Text);
        grey.setAlphaF(0.45f);
        QTXMobileTextInputSkin::drawPrompt(
            p, QRectF(rect()).adjusted(m.left() + 2, 0, -m.right(), 0), m_prompt, grey);
    }
}

void QTXFramedTextInput::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    update();
    Q_EMIT focusEntered();
}

void QTXFramedTextInput::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
    // A context menu taking the focus for a moment is no leaving of the field.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT focusLeft();
}

} // namespace qtx

#include "moc_QTXFramedTextInput.cpp"
