/*
 * Makes, opens and closes the three panels a question screen slides over itself. Each open call
 * sizes the panel through prepare() and opens it on the host; each close call lets go of the
 * pointer and passes the panel to dismiss(), which deletes it after its slide. Choices made in a
 * panel reach the screen as the callbacks in Options.
 */
#include "perform/panels/SectionPanels.h"

#include "perform/AuditSearchResult.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QTXMobileView.h"

#include <utility>

namespace qtx {

SectionPanels::SectionPanels(QTXMobileView &host, Database &db, Options options)
    : m_host(host)
    , m_db(db)
    , m_options(std::move(options))
{ }

QTXNavPopOverView *SectionPanels::navigator() const
{
    return m_nav;
}

QTXPopOverView *SectionPanels::search() const
{
    return m_search;
}

QTXRelatedDocsPopOverView *SectionPanels::docs() const
{
    return m_docs;
}

bool SectionPanels::isAnyOpen() const
{
    return m_nav || m_search || m_docs;
}

QSize SectionPanels::appSize() const
{
    // Width and height fall back separately: with an application width of 1024, a height of 0 and
    // a host 768 high, the result is 1024 by 768.
    const int w = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : m_host.width();
    const int h = AuditConstants::APP_HEIGHT() > 0 ? AuditConstants::APP_HEIGHT() : m_host.height();
    return {w, h};
}

void SectionPanels::prepare(QTXPopOverView *panel) const
{
    // Zero is a valid duration and is passed on; only a negative value leaves the panel's own.
    if (m_options.panelSlideMs >= 0)
        panel->setSlideDuration(m_options.panelSlideMs);
    panel->resize(appSize());
}

void SectionPanels::dismiss(QTXPopOverView *panel)
{
    // The listener is in place before close(), so the end of the slide is heard however soon it
    // comes. The panel is its own context here, because the screen no longer holds a pointer to
    // it.
    EventTarget::addEventListener(panel, QString(QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED), panel,
        [panel](Event &) { panel->deleteLater(); });
    panel->close();
    panel->destroy();
}

void SectionPanels::openNavigator(int sectionIndex, const QString &auditNumber, int topInset)
{
    // A navigator that is still open is used again and keeps its listeners; only the values below
    // are renewed.
    if (!m_nav) {
        m_nav = new QTXNavPopOverView(m_db);
        EventTarget::addEventListener(m_nav, QString(QTXNavPopOverView::DATA_LOADED), &m_host,
            [](Event &) { BusyIndicatorManager::hideBusyIndic(); });
        EventTarget::addEventListener(m_nav, QString(QTXNavPopOverView::CHANGE_SECTION_FROM_NAV), &m_host,
            [this](Event &) { m_options.navigatorSectionChosen(); });
        EventTarget::addEventListener(m_nav, QString(QTXNavPopOverView::CHANGE_QUES_FROM_NAV), &m_host,
            [this](Event &) { m_options.navigatorQuestionChosen(); });
    }
    m_nav->sectionIndex = sectionIndex;
    m_nav->auditNumber = auditNumber;
    prepare(m_nav);
    m_nav->setTopInset(topInset);
    m_nav->open(QString(QTXPopOverView::DIRECTION_UP), {}, &m_host);
}

void SectionPanels::closeNavigator()
{
    // The pointer is emptied before the panel slides out, so isAnyOpen() no longer counts it and
    // an open during the slide makes a new panel.
    if (QTXNavPopOverView *nav = std::exchange(m_nav, nullptr))
        dismiss(nav);
}

void SectionPanels::openSearch(const QString &auditNumber)
{
    if (!m_options.searchPanel)
        return;
    if (!m_search) {
        m_search = m_options.searchPanel();
        if (!m_search)
            return;
        EventTarget::addEventListener(m_search, QString(AuditSearchResult::NAV_TO_QUES), &m_host,
            [this](Event &) { m_options.searchQuestionHit(); });
        EventTarget::addEventListener(m_search, QString(AuditSearchResult::NAV_TO_SECTION), &m_host,
            [this](Event &) { m_options.searchSectionHit(); });
    }
    // The panel is known here only as a QTXPopOverView, so the number goes in by property name.
    m_search->setProperty("auditNumber", auditNumber);
    prepare(m_search);
    m_search->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, &m_host);
}

void SectionPanels::closeSearch()
{
    if (QTXPopOverView *search = std::exchange(m_search, nullptr))
        dismiss(search);
}

void SectionPanels::openDocs(const QString &auditNumber)
{
    // Unlike the other two, this panel is made anew each time, since it serves one audit.
    closeDocs();
    m_docs = new QTXRelatedDocsPopOverView(m_db);
    prepare(m_docs);
    m_docs->setAuditNumber(auditNumber);
    m_docs->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, &m_host);
}

void SectionPanels::closeDocs()
{
    if (QTXRelatedDocsPopOverView *docs = std::exchange(m_docs, nullptr))
        dismiss(docs);
}

} // namespace qtx
