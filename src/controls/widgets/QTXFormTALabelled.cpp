/*
 * Adds a caption tab, an optional character counter and an optional height to a multi-line form
 * field. The setters whose value shows up in the field announce the change and call
 * invalidateProperties(); commitProperties() lets the base class commit first, then writes the
 * caption and applies the owner's height. The painted link between tab and frame is worked out
 * anew at each paint from the area's current position.
 */
#include "controls/widgets/QTXFormTALabelled.h"

#include "controls/CharacterCounter.h"
#include "controls/SpellCheckUtil.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXFormTALabelled::QTXFormTALabelled(QWidget *parent)
    : QTXTAFormItem(parent)
    , m_caption(new VerticalStyleableTextField(this))
{
    m_caption->makeFormTab();
    // Index 0 puts the tab above what the base constructor has already stacked; the left alignment
    // keeps it from being stretched to the full width.
    stack()->insertWidget(0, m_caption, 0, Qt::AlignLeft);
}

void QTXFormTALabelled::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s))
        return;
    invalidateProperties();
}

void QTXFormTALabelled::setMaxNotesChars(double maximum)
{
    if (maximum == 0 || maximum == m_maxNotesChars)
        return;
    m_maxNotesChars = maximum;
    EventTarget::announceChange(this, u"maxNotesChars"_s);
    // The limit loses its fraction here: 200.7 stays 200.7 in maxNotesChars but becomes 200 as
    // maxChar.
    setMaxChar(int(maximum));
    invalidateProperties();
}

void QTXFormTALabelled::setShowCharCount(bool show)
{
    if (!EventTarget::changeProperty(this, m_showCharCount, show, u"showCharCount"_s))
        return;
    invalidateProperties();
}

void QTXFormTALabelled::setTextHeight(double height)
{
    // Wrapped in an optional to match the field, which starts unset; this setter cannot make it
    // unset again.
    if (!EventTarget::changeProperty(this, m_textHeight, std::optional(height), u"textHeight"_s))
        return;
    invalidateProperties();
}

void QTXFormTALabelled::setTypeComp(const QString &tag)
{
    EventTarget::changeProperty(this, m_typeComp, tag, u"typeComp"_s);
}

void QTXFormTALabelled::setIsFocussed(bool focussed)
{
    if (focussed != m_isFocussed) {
        m_isFocussed = focussed;
        EventTarget::announceChange(this, u"isFocussed"_s);
    }
    // Stands outside the test above because the flag records the last request, not the real focus:
    // a second true fetches the focus back after the user has moved on.
    if (focussed)
        textArea()->setFocus(Qt::OtherFocusReason);
    else if (QWidget *holder = QApplication::focusWidget())
        holder->clearFocus();
}

void QTXFormTALabelled::commitProperties()
{
    QTXTAFormItem::commitProperties();
    // Tests the base's maxChar(), so a limit set there alone also brings up the counter.
    const QString shown = m_showCharCount && maxChar() > 0
        ? CharacterCounter::caption(m_lblTxt, maxChar(), textArea()->text())
        : m_lblTxt;
    m_caption->setLblTxt(shown);
    m_caption->validateNow();
    // The base gives the area its design height at every commit; the owner's height wins over it.
    if (m_textHeight)
        textArea()->setMinimumHeight(qRound(*m_textHeight));
    updateGeometry();
}

QSize QTXFormTALabelled::sizeHint() const
{
    // The caption takes its place in the stack and once more below it, as room under the area.
    const QSize stackSize = stack()->sizeHint();
    // With a stack 120 high, a caption of 20 and a scale of 1, the item asks for 120 + 20 + 10 =
    // 150.
    const int extra = m_caption->sizeHint().height() + qRound(10 * AuditConstants::APP_SCALE_FACTOR());
    return {stackSize.width(), stackSize.height() + extra};
}

void QTXFormTALabelled::resizeEvent(QResizeEvent *event)
{
    QTXTAFormItem::resizeEvent(event);
    SpellCheckUtil::turnOnSpellCheck(textArea());
}

void QTXFormTALabelled::paintEvent(QPaintEvent *event)
{
    QTXTAFormItem::paintEvent(event);
    // The tab joins the frame unless an error line stands between them.
    if (isErrorShown())
        return;
    QPainter painter(this);
    m_caption->paintReach(painter, textArea()->geometry().top() - FormFrame::margin(scale()) + 1.2 * scale());
}

} // namespace qtx

#include "moc_QTXFormTALabelled.cpp"
