/*
 * Puts a caption tab on top of a framed multi-line text item. A new caption text is stored and
 * flagged by setLblTxt(), then reaches the tab in the next commitProperties(), which also renews
 * the geometry. Sizing, painting and resizing each combine the base item's work with the
 * caption's.
 */
#include "controls/widgets/QTXMobileLabeTA.h"

#include "controls/SpellCheckUtil.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/events/EventTarget.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXMobileLabeTA::QTXMobileLabeTA(QWidget *parent)
    : MobileFormTextAreaItem(parent)
    , m_caption(new VerticalStyleableTextField(this))
{
    m_caption->makeFormTab();
    // Index 0 places the caption above whatever the base item has already put in the stack.
    stack()->insertWidget(0, m_caption, 0, Qt::AlignLeft);
}

void QTXMobileLabeTA::setLblTxt(const QString &text)
{
    // An unchanged text returns here, so it costs no commit.
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s, m_lblTxtDirty))
        return;
    invalidateProperties();
}

void QTXMobileLabeTA::setTypeComp(const QString &tag)
{
    EventTarget::changeProperty(this, m_typeComp, tag, u"typeComp"_s);
}

void QTXMobileLabeTA::setIsFocussed(bool focussed)
{
    if (focussed) {
        focusMainArea(Qt::OtherFocusReason);
    } else if (QWidget *holder = QApplication::focusWidget()) {
        holder->clearFocus();
    }
    // Runs on both paths, so the mark is cleared even when no widget held the focus.
    setFocusMark(focussed);
}

QString QTXMobileLabeTA::text() const
{
    return textAreaNormal()->text();
}

void QTXMobileLabeTA::commitProperties()
{
    MobileFormTextAreaItem::commitProperties();
    // Reads and clears the flag in one step, so one change is applied once.
    if (std::exchange(m_lblTxtDirty, false)) {
        m_caption->setLblTxt(m_lblTxt);
        updateGeometry();
    }
}

QSize QTXMobileLabeTA::sizeHint() const
{
    // The caption over the area; never less than the stack needs, so a shown
    // error line never runs into the area.
    const int measured = m_caption->sizeHint().height() + areas()->height();
    const QSize stackSize = stack()->sizeHint();
    return {stackSize.width(), qMax(measured, stackSize.height())};
}

void QTXMobileLabeTA::resizeEvent(QResizeEvent *event)
{
    MobileFormTextAreaItem::resizeEvent(event);
    SpellCheckUtil::turnOnSpellCheck(textArea());
}

void QTXMobileLabeTA::paintEvent(QPaintEvent *event)
{
    // The base item paints first, so the tab's extension lies over it.
    MobileFormTextAreaItem::paintEvent(event);
    // The tab joins the frame unless an error line stands between them.
    if (isErrorShown())
        return;
    QPainter painter(this);
    // With the areas' top at 40, a margin of 6 and a scale of 2, the tab reaches down to 40 - 6 +
    // 2.4 = 36.4.
    m_caption->paintReach(painter, areas()->geometry().top() - FormFrame::margin(scale()) + 1.2 * scale());
}

} // namespace qtx

#include "moc_QTXMobileLabeTA.cpp"
