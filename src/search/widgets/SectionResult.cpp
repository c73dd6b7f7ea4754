/*
 * Shows a section's name in one label and marks the typed text in it. Both setters store their
 * value and then try the mark, so they may be called in either order.
 */
#include "search/widgets/SectionResult.h"

#include "platform/ui/StyleRegistry.h"
#include "search/widgets/HighlightMatchUtil.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

SectionResult::SectionResult(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(u"lblText"_s);
    HighlightMatchUtil::prepare(m_lblText);
    StyleRegistry::instance().applyTextStyle(m_lblText, u"text14Normal"_s);
    row->addWidget(m_lblText, 1);
}

void SectionResult::setSectionText(const QString &text)
{
    m_sectionText = text;
    HighlightMatchUtil::showText(m_lblText, text);
    markOnce();
}

void SectionResult::setMatchingString(const QString &match)
{
    m_matchingString = match;
    markOnce();
}

void SectionResult::markOnce()
{
    // While either value is empty, m_marked stays false, so the one mark is still to be had when
    // the missing value comes.
    if (m_marked || m_sectionText.isEmpty() || m_matchingString.isEmpty())
        return;
    m_marked = true;
    HighlightMatchUtil::highlightMatchesForControl(m_lblText, m_matchingString, m_sectionText);
}

} // namespace qtx

#include "moc_SectionResult.cpp"
