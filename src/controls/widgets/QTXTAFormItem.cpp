/*
 * Stacks an error line over a text area and keeps the item's text, required flag and limit in step
 * with it. Setters record a value and invalidate the commit, and commitProperties() then pushes
 * what is pending into the area. In the other direction the area's edit and focus signals copy its
 * text into m_text, announce it and decide whether the error line shows. Program text therefore
 * waits for the commit, while user text is taken over at once.
 */
#include "controls/widgets/QTXTAFormItem.h"

#include "controls/SpellCheckUtil.h"
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXTAFormItem::QTXTAFormItem(QWidget *parent)
    : FormTextItem(parent)
    , m_stack(new QVBoxLayout(this))
    , m_textArea(new QTXTextArea(this))
{
    m_scale = FormFrame::styleScale();
    m_stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stack->addWidget(ensureErrorLine());
    m_stack->addWidget(m_textArea);
    m_textArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_textArea->setFocusPolicy(Qt::StrongFocus);
    applyScale();
    SpellCheckUtil::turnOnSpellCheck(m_textArea);
    connect(m_textArea, &QTXTextArea::userEdited, this, &QTXTAFormItem::userEdited);
    connect(m_textArea, &QTXTextArea::focusEntered, this, &QTXTAFormItem::focusEntered);
    connect(m_textArea, &QTXTextArea::focusLeft, this, &QTXTAFormItem::focusLeft);
}

void QTXTAFormItem::applyScale()
{
    // At scale 2 the gap is 10, the area is at least 300 high and its text starts 30 from the
    // left.
    const int gap = qRound(5 * m_scale);
    m_stack->setSpacing(gap);
    m_stack->setContentsMargins(FormFrame::margin(m_scale), gap, FormFrame::margin(m_scale), gap);
    m_textArea->setMinimumHeight(qRound(150 * m_scale));
    m_textArea->setInsets(QMargins(qRound(15 * m_scale), 1, 1, 1));
    m_textArea->keepInsideFrame(m_scale);
    StyleRegistry::instance().applyTextStyle(m_textArea, u"text14Normal"_s);
}

void QTXTAFormItem::setText(const QString &text)
{
    storeText(text);
}

void QTXTAFormItem::setRequired(bool required)
{
    if (required == m_required)
        return;
    m_required = required;
    // Only the verdict changes now; an error line already shown stays until the next check.
    if (!required)
        m_valid = true;
    m_promptDirty = true;
    EventTarget::announceChange(this, u"required"_s);
    m_commit.invalidate();
}

void QTXTAFormItem::setMaxChar(int maxChar)
{
    if (!EventTarget::changeProperty(this, m_maxChar, maxChar, u"maxChar"_s))
        return;
    m_commit.invalidate();
}

void QTXTAFormItem::setTurnOnSpellCheck(bool on)
{
    if (!EventTarget::changeProperty(this, m_turnOnSpellCheck, on, u"turnOnSpellCheck"_s))
        return;
    m_commit.invalidate();
}

void QTXTAFormItem::commitProperties()
{
    m_scale = FormFrame::styleScale();
    applyScale();
    if (m_maxChar > 0 && m_maxChar != m_textArea->maxChars())
        m_textArea->setMaxChars(m_maxChar);
    if (m_turnOnSpellCheck)
        SpellCheckUtil::turnOnSpellCheck(m_textArea);
    if (m_promptDirty) {
        m_promptDirty = false;
        m_textArea->setPlaceholderText(shownPrompt());
    }
    if (m_textDirty) {
        m_textDirty = false;
        // setTextByProgram() keeps this write from coming back through userEdited(), which would
        // check it and send an input change as if the user had typed it.
        m_textArea->setTextByProgram(m_text);
    }
}

void QTXTAFormItem::userEdited()
{
    // Taken without a commit: the area already shows this text, and writing it back would reset
    // its cursor and undo history.
    m_text = m_textArea->text();
    EventTarget::announceChange(this, u"text"_s);
    // An emptied required field gets EDIT_ERROR while typing; validate() uses REQUIRED_ERROR for
    // the same state on focus loss.
    if (m_required && m_text.isEmpty())
        showError(EDIT_ERROR);
    else
        hideError();
    sendInputChange();
}

void QTXTAFormItem::focusEntered()
{
    m_textArea->moveCursor(QTextCursor::End);
    sendKeyboardRaised();
}

void QTXTAFormItem::focusLeft()
{
    validate();
}

void QTXTAFormItem::validate()
{
    m_text = m_textArea->text();
    EventTarget::announceChange(this, u"text"_s);
    sendKeyboardClosed();
    if (m_required && m_text.isEmpty())
        showError(REQUIRED_ERROR);
    else
        hideError();
}

void QTXTAFormItem::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the item itself, for example in its margins, still starts editing.
    m_textArea->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void QTXTAFormItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The frame follows the area's geometry, so it is drawn here, behind the transparent editor.
    FormFrame::paint(painter, m_textArea->geometry(), m_scale, isErrorShown());
}

} // namespace qtx

#include "moc_QTXTAFormItem.cpp"
