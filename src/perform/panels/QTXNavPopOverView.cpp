/*
 * Hosts the two-column navigator and turns taps inside it into fields and events for the host. The
 * first show builds the container; when that reports its expanded state, loadSections queries the
 * audit, keeps the sections in m_sections, which owns them, and lends plain pointers to the
 * container. Taps bubble up from the rows to the two chosen handlers, which fill the public fields
 * before they dispatch, so a listener finds them set.
 */
#include "perform/panels/QTXNavPopOverView.h"

#include "controls/widgets/QTXListItemRenderer.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/Section.h"
#include "perform/SectionUtil.h"
#include "perform/panels/NavigationContainer.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "perform/panels/QTXNavQuesRenderer.h"
#include "platform/events/EventTarget.h"

#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXNavPopOverView::QTXNavPopOverView(Database &db, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// Defined here because deleting the owned sections needs the whole Section type, which the header
// only declares.
QTXNavPopOverView::~QTXNavPopOverView() = default;

void QTXNavPopOverView::setTopInset(int inset)
{
    // A negative inset counts as 0, which removes the mask.
    m_topInset = qMax(0, inset);
    applyInset();
}

void QTXNavPopOverView::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    // The mask is cut from the current size, so it has to be made again after a resize: at 400 by
    // 600 with an inset of 50, the rows of pixels from 50 to 599 remain.
    applyInset();
}

void QTXNavPopOverView::applyInset()
{
    // There may be no layout before the first show; createChildren then applies m_topInset itself.
    if (layout())
        layout()->setContentsMargins(0, m_topInset, 0, 0);
    // Masked out, the strip is neither painted nor hit: what lies beneath shows and is tapped.
    if (m_topInset > 0)
        setMask(QRegion(rect()).subtracted(QRegion(0, 0, width(), m_topInset)));
    else
        clearMask();
}

void QTXNavPopOverView::showEvent(QShowEvent *event)
{
    QTXPopOverView::showEvent(event);
    // Built once: a later show keeps the container and the sections it has, so auditNumber has to
    // be set before the first.
    if (!m_container)
        createChildren();
}

void QTXNavPopOverView::createChildren()
{
    m_container = new NavigationContainer(m_db, this);
    m_container->setSelectedSectionIndex(sectionIndex);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, m_topInset, 0, 0);
    fill->addWidget(m_container);
    // Has to be in place before the container's first commit, because the state is announced once
    // and the sections are loaded from here.
    m_container->onStateChanged = [this](const QString &state) {
        if (state == NavigationContainer::EXPANDED)
            loadSections();
    };
    EventTarget::addEventListener(m_container, QString(NavigationSectionRenderer::ITEM_SELECT), this,
        [this](Event &event) { sectionChosen(event.target()); });
    EventTarget::addEventListener(m_container, QString(QTXNavQuesRenderer::QUES_ITEM_SELECT), this,
        [this](Event &event) { questionChosen(event.target()); });
    m_container->show();
    Event loaded(QString(DATA_LOADED), true);
    EventTarget::dispatchEvent(this, loaded);
}

void QTXNavPopOverView::loadSections()
{
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_INITIALIZE, {AuditMasterSql::PARAMETER}, {auditNumber})
              .toMaps();
    // Without counts a section is N/A or white, whatever its answers.
    m_sections = SectionUtil(m_db).processAuditElements(rows, auditNumber);
    QList<Section *> navData;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        Section *section = m_sections.at(i).get();
        // Rows and sections are matched by position, so this relies on processAuditElements
        // returning the sections in row order, with no more sections than rows.
        section->useTablePresentation
            = rows.at(qsizetype(i)).value(u"ATS_ATTRIBTE3"_s).toString() == u"TABLE"_s;
        navData.append(section);
    }
    m_container->setNavData(navData);
    // A section the host has already chosen is left alone, and an audit without sections selects
    // nothing.
    if (!selectedSection && !navData.isEmpty()) {
        selectedSection = navData.first();
        m_container->setSelectedSection(selectedSection);
        m_container->setSelectedSectionIndex(0);
        // Comes after setNavData, which has built the rows, so they are already listening for the
        // section's change.
        selectedSection->setIsSelected(true);
    }
}

void QTXNavPopOverView::sectionChosen(QObject *target)
{
    auto *row = qobject_cast<NavigationSectionRenderer *>(target);
    // A row holds its section weakly, so the section can be gone while the row is still there.
    if (!row || !row->section())
        return;
    m_container->setSelectedSection(row->section());
    m_container->setSelectedSectionIndex(row->itemIndex());
    tempSectionIndex = row->itemIndex();
    currentSectionData = row->section();
    Event chosen(QString(CHANGE_SECTION_FROM_NAV), true);
    EventTarget::dispatchEvent(this, chosen);
}

void QTXNavPopOverView::questionChosen(QObject *target)
{
    // The base type is enough, as the row is asked just for its data and its index.
    auto *row = qobject_cast<QTXListItemRenderer *>(target);
    const QList<Section *> &navData = m_container->navData();
    const int column = m_container->sectionNxtCol();
    // With no sections loaded, or an index of -1, the call ends here before a field is changed.
    if (!row || column < 0 || column >= navData.size())
        return;
    tempSectionIndex = column;
    currentSectionData = navData.at(column);
    currentQuestionData = row->data().toMap();
    tempQuesIndex = row->itemIndex();
    Event chosen(QString(CHANGE_QUES_FROM_NAV), true);
    EventTarget::dispatchEvent(this, chosen);
}

} // namespace qtx

#include "moc_QTXNavPopOverView.cpp"
