/*
 * Keeps two stacked text areas in step and swaps them with the focus. The setters only store a
 * value, mark it dirty and invalidate the commit; commitProperties() later passes it to both
 * areas. Typing goes the other way: mainEdited() copies the main area's text to the mirror,
 * updates the error line and sends the change. When the main area loses the focus, the mirror
 * comes back to the front and validate() gives the verdict.
 */
#include "controls/widgets/MobileFormTextAreaItem.h"

#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

MobileFormTextAreaItem::MobileFormTextAreaItem(QWidget *parent)
    : FormTextItem(parent)
    , m_stack(new QVBoxLayout(this))
    , m_areas(new QWidget(this))
    , m_areaStack(new QStackedLayout(m_areas))
    , m_textArea(new QTXTextArea(m_areas))
    , m_textAreaNormal(new QTXTextArea(m_areas))
{
    m_scale = FormFrame::styleScale();
    // Design pixels are scaled and rounded: at a scale of 1.5 the gap is 7.5, so 8 pixels.
    const int gap = qRound(5 * m_scale);
    m_stack->setContentsMargins(FormFrame::margin(m_scale), gap, FormFrame::margin(m_scale), gap);
    m_stack->setSpacing(gap);
    m_stack->addWidget(ensureErrorLine());
    m_stack->addWidget(m_areas, 1);
    m_areaStack->addWidget(m_textArea);
    m_areaStack->addWidget(m_textAreaNormal);
    m_areas->setMinimumHeight(qRound(70 * m_scale));
    for (QTXTextArea *area : {m_textArea, m_textAreaNormal}) {
        area->setInsets(QMargins(qRound(15 * m_scale), 1, 1, 1));
        area->keepInsideFrame(m_scale);
        StyleRegistry::instance().applyTextStyle(area, u"text14Normal"_s);
    }
    // The mirror is only ever shown; typing always happens in the main area.
    m_textAreaNormal->setReadOnly(true);
    // The mirror must accept a click focus, since its focusEntered is what passes a tap on to the
    // main area; the Tab key does not stop at it.
    m_textAreaNormal->setFocusPolicy(Qt::ClickFocus);
    // A stacked layout starts with the first widget added, here the main area, so the mirror has
    // to be brought forward explicitly.
    showArea(m_textAreaNormal);
    connect(m_textArea, &QTXTextArea::userEdited, this, &MobileFormTextAreaItem::mainEdited);
    connect(m_textArea, &QTXTextArea::focusEntered, this, &MobileFormTextAreaItem::mainFocusEntered);
    connect(m_textArea, &QTXTextArea::focusLeft, this, &MobileFormTextAreaItem::mainFocusLeft);
    connect(
        m_textAreaNormal, &QTXTextArea::focusEntered, this, [this] { focusMainArea(Qt::MouseFocusReason); });
}

void MobileFormTextAreaItem::showArea(QTXTextArea *area)
{
    m_areaStack->setCurrentWidget(area);
}

// text() keeps returning the former text until the commit has run.
void MobileFormTextAreaItem::setText(const QString &text)
{
    m_ownerText = text;
    m_textDirty = true;
    m_commit.invalidate();
}

void MobileFormTextAreaItem::setRequired(bool required)
{
    m_required = required;
    m_valid = false;
    m_promptDirty = true;
    m_commit.invalidate();
}

void MobileFormTextAreaItem::setEditable(bool editable)
{
    m_editable = editable;
    m_valid = false;
    m_editableDirty = true;
    m_commit.invalidate();
}

void MobileFormTextAreaItem::commitProperties()
{
    m_scale = FormFrame::styleScale();
    if (m_promptDirty) {
        m_promptDirty = false;
        const QString shown = shownPrompt();
        m_textArea->setPlaceholderText(shown);
        m_textAreaNormal->setPlaceholderText(shown);
    }
    if (m_textDirty) {
        m_textDirty = false;
        // With an empty owner's text m_text stays too, so whatever was typed before survives the
        // commit.
        if (!m_ownerText.isEmpty()) {
            m_textArea->setTextByProgram(m_ownerText);
            m_textAreaNormal->setTextByProgram(m_ownerText);
            m_text = m_ownerText;
        }
    }
    if (m_editableDirty) {
        m_editableDirty = false;
        m_textArea->setReadOnly(!m_editable);
        if (m_editable) {
            // Setting another effect, or none, makes Qt delete the former one, so no pointer to it
            // is kept.
            m_areas->setGraphicsEffect(nullptr);
        } else {
            // The effect sits on the container, so whichever area is in front is dimmed while the
            // error line keeps its full strength.
            auto *dim = new QGraphicsOpacityEffect(m_areas);
            dim->setOpacity(0.5);
            m_areas->setGraphicsEffect(dim);
        }
    }
}

void MobileFormTextAreaItem::setFocusMark(bool focussed)
{
    EventTarget::changeProperty(this, m_focussed, focussed, u"isFocussed"_s);
}

void MobileFormTextAreaItem::mainFocusEntered()
{
    showArea(m_textArea);
    setFocusMark(true);
}

void MobileFormTextAreaItem::mainFocusLeft()
{
    showArea(m_textAreaNormal);
    validate();
}

// Reads the main area, not the mirror. An optional or read-only item is valid at once; otherwise
// an empty text shows errorMsg. Nothing is trimmed here, so a text of one space counts as filled
// in.
void MobileFormTextAreaItem::validate()
{
    setFocusMark(false);
    m_text = m_textArea->text();
    if (!m_required || !m_editable) {
        // A line already shown stays: only the verdict is given.
        m_valid = true;
        return;
    }
    if (m_text.isEmpty())
        showError(errorMsg);
    else
        hideError();
}

void MobileFormTextAreaItem::mainEdited()
{
    // Copied at each edit, so the swap on focus loss shows the same text without a further step.
    m_textAreaNormal->setTextByProgram(m_textArea->text());
    m_text = m_textAreaNormal->text();
    // While typing, an emptied required field shows EDIT_ERROR; errorMsg is used by validate().
    if (m_required && m_text.isEmpty())
        showError(EDIT_ERROR);
    else
        hideError();
    sendInputChange();
}

void MobileFormTextAreaItem::focusMainArea(Qt::FocusReason reason)
{
    // A hidden area cannot take the focus.
    showArea(m_textArea);
    m_textArea->setFocus(reason);
}

// Reached by presses that the child widgets leave unhandled, such as one on the margin around the
// areas.
void MobileFormTextAreaItem::mousePressEvent(QMouseEvent *event)
{
    focusMainArea(Qt::MouseFocusReason);
    event->accept();
}

void MobileFormTextAreaItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame is drawn from the geometry of the areas, so a new size needs a full repaint.
    update();
}

void MobileFormTextAreaItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the areas are framed; the error line above them stays outside.
    FormFrame::paint(painter, m_areas->geometry(), m_scale, isErrorShown());
}

} // namespace qtx

#include "moc_MobileFormTextAreaItem.cpp"
