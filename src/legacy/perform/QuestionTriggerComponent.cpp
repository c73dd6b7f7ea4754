/*
 * Shows one wrapped caption line in the "normal" state and asks for no height in any other. State
 * changes go through setCurrentState(), which shows or hides the label, announces the change and
 * has the layout measure again; the size methods answer from that same state.
 */
#include "legacy/perform/QuestionTriggerComponent.h"

#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

QuestionTriggerComponent::QuestionTriggerComponent(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    m_label->setObjectName(u"triggerPanelLabel"_s);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_label, u"txt14Normal"_s);
    m_label->setText(ResourceManager::instance().getString(QString(LABEL_KEY)));
    m_label->hide();
}

void QuestionTriggerComponent::setCurrentState(const QString &state)
{
    // Setting the present state again does nothing, so no second announcement goes out.
    if (state == m_state)
        return;
    m_state = state;
    m_label->setVisible(isShowingContent());
    EventTarget::announceChange(this, u"currentState"_s);
    updateGeometry();
    update();
}

void QuestionTriggerComponent::activateTriggers(bool flag)
{
    setCurrentState(QString(flag ? STATE_NORMAL : STATE_INACTIVE));
    update();
}

void QuestionTriggerComponent::fillTriggerQuestions(
    const QString &questionKey, const std::optional<QString> &secondText)
{
    Q_UNUSED(secondText)
    m_questionKey = questionKey;
    // If the panel is already "normal" this returns early: the new key is kept, but nothing is
    // announced.
    setCurrentState(QString(STATE_NORMAL));
}

int QuestionTriggerComponent::heightForWidth(int width) const
{
    return isShowingContent() ? m_label->heightForWidth(qMax(1, width)) : 0;
}

QSize QuestionTriggerComponent::sizeHint() const
{
    return isShowingContent() ? m_label->sizeHint() : QSize(0, 0);
}

void QuestionTriggerComponent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the label, so it has to be given the panel's area at each resize.
    m_label->setGeometry(rect());
}

} // namespace qtx

#include "moc_QuestionTriggerComponent.cpp"
