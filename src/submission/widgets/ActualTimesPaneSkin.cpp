/*
 * Builds the manual look of the pane: a captioned stepper picker for the start and another for the
 * end, stacked in one column. Only the two pickers and the content widget are entered in the parts
 * structure, so the date fields, separate steppers, text displays and buttons stay null and count
 * as missing.
 */
#include "submission/widgets/ActualTimesPaneSkin.h"

#include "controls/widgets/TimePicker.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Wider, the steppers' buttons stretch across a tablet for two digits.
constexpr int PICKER_WIDTH = 240;

// Takes a resource key, not finished text. The parent owns the label, and the caller still has to
// put it in a layout.
QLabel *caption(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(ResourceManager::instance().getString(key), parent);
    StyleRegistry::instance().applyTextStyle(label, u"text16HelveticaNormal"_s);
    return label;
}
} // namespace

ActualTimesPaneSkin::ActualTimesPaneSkin(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"actualTimesPaneSkin"_s);
    const double scale = StyleRegistry::instance().scaleFactor();
    auto *content = new QWidget(this);
    content->setObjectName(u"contentGroup"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(8 * scale));

    m_parts.contentGroup = content;
    column->addWidget(caption(u"SubmissionActualStart"_s, content));
    m_parts.timeStart = new TimePicker(TimePicker::Form::Steppers, content);
    m_parts.timeStart->setObjectName(u"timeStart"_s);
    // A limit, not a fixed width: at a scale of 1.5 the picker stops at 360 pixels and can still
    // shrink on a narrow screen.
    m_parts.timeStart->setMaximumWidth(int(PICKER_WIDTH * scale));
    column->addWidget(m_parts.timeStart);
    column->addWidget(caption(u"SubmissionActualEnd"_s, content));
    m_parts.timeEnd = new TimePicker(TimePicker::Form::Steppers, content);
    m_parts.timeEnd->setObjectName(u"timeEnd"_s);
    m_parts.timeEnd->setMaximumWidth(int(PICKER_WIDTH * scale));
    column->addWidget(m_parts.timeEnd);
    column->addStretch(1);
}

} // namespace qtx

#include "moc_ActualTimesPaneSkin.cpp"
