/*
 * Builds a placeholder screen with a translated title and a word-wrapped note, keeping the
 * requested screen's name out of the displayed text.
 */
#include "shell/widgets/UnavailableView.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/BusyIndicatorManager.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

UnavailableView::UnavailableView(const QString &screenName, QWidget *parent)
    : QTXMobileView(parent)
    , m_screenName(screenName)
{ }

void UnavailableView::createChildren()
{
    // The name is the code's, not the auditor's; it stays in the log.
    setTitle(ResourceManager::instance().getString(u"ShellScreenUnavailableTitle"_s));
    auto *column = new QVBoxLayout(this);
    const int margin = qRound(20 * scaleFactor());
    column->setContentsMargins(margin, margin, margin, margin);
    // Equal stretches above and below hold the note at mid-height.
    column->addStretch(1);
    m_note = new QLabel(ResourceManager::instance().getString(u"ShellScreenUnavailable"_s), this);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_note, u"text16HelveticaNormal"_s);
    column->addWidget(m_note);
    column->addStretch(1);
    // A busy indicator still up from the attempt to open the screen would otherwise stay on,
    // although nothing more is loading here.
    BusyIndicatorManager::hideBusyIndic();
}

} // namespace qtx

#include "moc_UnavailableView.cpp"
