#include "controls/widgets/QTXFormLabelledROTA.h"

#include "controls/CharacterCounter.h"
#include "controls/widgets/QTXBGLabel.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXFormLabelledROTA::QTXFormLabelledROTA(QWidget *parent)
    : QTXReadOnlyTA(parent)
    , m_caption(new QTXBGLabel(this))
{
    m_caption->makeFormTab();
    placeLabel();
}

void QTXFormLabelledROTA::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s))
        return;
    invalidateProperties();
}

void QTXFormLabelledROTA::setMaxNotesChars(double maximum)
{
    if (!EventTarget::changeProperty(this, m_maxNotesChars, maximum, u"maxNotesChars"_s))
        return;
    invalidateProperties();
}

void QTXFormLabelledROTA::setShowCharCount(bool show)
{
    if (!EventTarget::changeProperty(this, m_showCharCount, show, u"showCharCount"_s))
        return;
    invalidateProperties();
}

void QTXFormLabelledROTA::commitProperties()
{
    QTXReadOnlyTA::commitProperties();
    // The whole text counts, also the part beyond the ten lines shown.
    const QString shown = m_showCharCount && m_maxNotesChars > 0
        ? CharacterCounter::caption(m_lblTxt, qsizetype(m_maxNotesChars), text())
        : m_lblTxt;
    m_caption->setLblTxt(shown);
    m_caption->validateNow();
    // The tab takes its new text's width now: an item sized before its first commit gets no resize.
    Placement::setGeometry(
        m_caption, labelLeft() - 10, 5, m_caption->sizeHint().width(), m_caption->sizeHint().height());
    placeLabel();
    updateGeometry();
}

int QTXFormLabelledROTA::captionRoom() const
{
    // The frame's top edge, ten pixels above the label, meets the tab's bottom.
    return m_caption ? m_caption->sizeHint().height() + 10 : 0;
}

QSize QTXFormLabelledROTA::sizeHint() const
{
    const QSize stackSize = stack()->sizeHint();
    const int extra = m_caption->sizeHint().height() + qRound(10 * AuditConstants::APP_SCALE_FACTOR());
    return {stackSize.width(), stackSize.height() + extra};
}

void QTXFormLabelledROTA::resizeEvent(QResizeEvent *event)
{
    QTXReadOnlyTA::resizeEvent(event);
    // The text is indented by ten against the caption, which starts where the frame does.
    Placement::setGeometry(
        m_caption, labelLeft() - 10, 5, m_caption->sizeHint().width(), m_caption->sizeHint().height());
}

} // namespace qtx

#include "moc_QTXFormLabelledROTA.cpp"
