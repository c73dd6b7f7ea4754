/*
 * Fills a list row from its hit and reports that hit when it is selected. dataChanged() stores the
 * key and puts the name in the label; fillSelection() reads both back, so the event carries what
 * the row was last given.
 */
#include "search/widgets/SectionResultRenderer.h"

#include "platform/ui/StyleRegistry.h"
#include "search/SearchResultSelectedEvent.h"
#include "search/widgets/HighlightMatchUtil.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

SectionResultRenderer::SectionResultRenderer(QWidget *parent)
    : AuditSearchResultRenderer(parent)
{
    auto *row = new QHBoxLayout(this);
    // The side margins grow with the scale and are rounded to whole pixels: at a scale of 1.5 they
    // are 15.
    row->setContentsMargins(qRound(10 * scale()), 0, qRound(10 * scale()), 0);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(u"lblText"_s);
    HighlightMatchUtil::prepare(m_lblText);
    StyleRegistry::instance().applyTextStyle(m_lblText, u"text14Normal"_s);
    row->addWidget(m_lblText, 1, Qt::AlignVCenter);
}

void SectionResultRenderer::dataChanged()
{
    const AuditSearchResult shown = hit();
    setSeq(shown.seq);
    HighlightMatchUtil::showText(m_lblText, shown.text);
    m_lblText->setToolTip(shown.text);
    if (!shown.matchText.isEmpty())
        HighlightMatchUtil::highlightMatchesForControl(m_lblText, shown.matchText, shown.text);
}

void SectionResultRenderer::fillSelection(SearchResultSelectedEvent &event) const
{
    event.sectionSeq = seq();
    event.sectionText = m_lblText->text();
}

} // namespace qtx

#include "moc_SectionResultRenderer.cpp"
