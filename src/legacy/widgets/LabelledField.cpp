/*
 * Keeps a field's caption, flags and width, and passes them to a skin that is made late. The first
 * polish event attaches the skin; before that the setters only store, afterwards they also update
 * it. The skin's state is worked out from the three flags each time.
 */
#include "legacy/widgets/LabelledField.h"

#include "legacy/widgets/LabelledFieldSkin.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qtx {

LabelledField::LabelledField(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool LabelledField::event(QEvent *event)
{
    // createSkin() is pure virtual and cannot be called from the base constructor; by the time of
    // polishing the subclass is complete.
    if (event->type() == QEvent::Polish && !m_skin)
        attachSkin();
    return QWidget::event(event);
}

void LabelledField::attachSkin()
{
    m_skin = createSkin();
    layout()->addWidget(m_skin);
    // An empty label leaves the caption the skin came with.
    if (!m_label.isEmpty())
        m_skin->captionLabel()->setText(m_label);
    applyAlignWidth();
    partsAdded();
    updateSkinState();
}

void LabelledField::setLabel(const QString &label)
{
    m_label = label;
    if (m_skin)
        m_skin->captionLabel()->setText(label);
}

void LabelledField::setRequiredField(bool required)
{
    m_required = required;
    updateSkinState();
}

void LabelledField::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    m_enabled = enabled;
    updateSkinState();
}

void LabelledField::setAlignWidth(double width)
{
    m_alignWidth = width;
    applyAlignWidth();
}

void LabelledField::applyAlignWidth()
{
    // A width that is not applied leaves the caption row as it was.
    if (!m_skin || !m_alignWidth || !appliesAlignWidth(*m_alignWidth))
        return;
    const int width = qRound(*m_alignWidth);
    // Equal minimum and maximum fix the width: 120.6 gives 121 pixels.
    m_skin->grpLabel()->setMinimumWidth(width);
    m_skin->grpLabel()->setMaximumWidth(width);
}

QString LabelledField::skinState() const
{
    return LabelledFieldSkin::stateFor(m_enabled, m_colon, m_required);
}

void LabelledField::updateSkinState()
{
    if (m_skin)
        m_skin->setCurrentState(skinState());
}

} // namespace qtx

#include "moc_LabelledField.cpp"
