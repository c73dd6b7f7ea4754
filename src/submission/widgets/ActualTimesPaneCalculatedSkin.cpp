/*
 * Builds the automatic look of the pane, a lone start button in a bare content widget, and hands
 * both out through the parts structure, whose other pointers stay null to mark those controls as
 * missing.
 */
#include "submission/widgets/ActualTimesPaneCalculatedSkin.h"

#include "controls/widgets/QTXActionButton.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

ActualTimesPaneCalculatedSkin::ActualTimesPaneCalculatedSkin(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"actualTimesPaneCalculatedSkin"_s);
    auto *content = new QWidget(this);
    content->setObjectName(u"contentGroup"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);

    m_parts.contentGroup = content;
    auto *start
        = new QTXActionButton(ResourceManager::instance().getString(u"SubmissionStartVisit"_s), content);
    start->setObjectName(u"btnStart"_s);
    m_parts.btnStart = start;
    // Centre alignment keeps the button at its own width, and the stretch below holds it at the
    // top.
    column->addWidget(start, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace qtx

#include "moc_ActualTimesPaneCalculatedSkin.cpp"
