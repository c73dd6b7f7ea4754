/*
 * Runs a search for each text it is given and passes the outcome to a skin that may not exist yet.
 * State, counts and hits are kept in members until the first polish event builds the skin, and
 * attachSkin() then replays them; after that, hits go straight to the lists. Selection events from
 * the two lists travel the other way, to the owner. The audit number has to be set before the
 * text, since setting it starts no search.
 */
#include "search/widgets/AuditSearchResults.h"

#include "controls/widgets/QTXVerticalList.h"
#include "platform/events/EventTarget.h"
#include "search/InAuditSearch.h"
#include "search/SearchResultSelectedEvent.h"
#include "search/widgets/AuditSearchResultsSkin.h"
#include "search/widgets/AuditSearcher.h"

#include <QEvent>
#include <QResizeEvent>

namespace qtx {

AuditSearchResults::AuditSearchResults(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_sectionSearcher(db)
    , m_questionSearcher(db)
{
    setObjectName(QStringLiteral("auditSearchResults"));
}

bool AuditSearchResults::event(QEvent *event)
{
    // Qt sends Polish before a widget is first shown; the null check keeps a repeated one from
    // building a second skin.
    if (event->type() == QEvent::Polish && !m_skin)
        attachSkin();
    return QWidget::event(event);
}

void AuditSearchResults::attachSkin()
{
    // Placed by hand, not by a layout: the pane's size is its own rule, never its content's.
    m_skin = new AuditSearchResultsSkin(this);
    m_skin->setGeometry(rect());
    m_skin->show();
    // A search may already have run, so the new skin takes over its state and counts.
    m_skin->setCurrentState(m_state);
    m_skin->setCounts(m_sectionCount, m_questionCount);

    const QString selected(SearchResultSelectedEvent::SEARCH_RESULT_SELECTED);
    EventTarget::listen<SearchResultSelectedEvent>(
        m_skin->dgSectionResults(), selected, this, [this](SearchResultSelectedEvent &e) {
            // The owner is a guarded pointer that turns null when the box is destroyed; a hit
            // without a key is dropped.
            if (m_owner && !e.sectionSeq.isEmpty())
                m_owner->reactToSelectedSection(e.sectionSeq, e.sectionText);
        });
    EventTarget::listen<SearchResultSelectedEvent>(
        m_skin->dgQuestionResults(), selected, this, [this](SearchResultSelectedEvent &e) {
            if (m_owner && !e.questionSeq.isEmpty())
                m_owner->reactToSelectedQuestion(e.questionSeq);
        });
    // The skin is set by now, so giveSections() fills the list itself; the exchange empties the
    // pending slot in the same step.
    if (m_pendingSections)
        giveSections(*std::exchange(m_pendingSections, std::nullopt));
    if (m_pendingQuestions)
        giveQuestions(*std::exchange(m_pendingQuestions, std::nullopt));
}

QTXVerticalList *AuditSearchResults::dgSectionResults() const
{
    return m_skin ? m_skin->dgSectionResults() : nullptr;
}

QTXVerticalList *AuditSearchResults::dgQuestionResults() const
{
    return m_skin ? m_skin->dgQuestionResults() : nullptr;
}

void AuditSearchResults::setSearchText(const QString &text)
{
    const InAuditSearch::Outcome found
        = InAuditSearch::run(m_sectionSearcher, m_questionSearcher, text, m_auditNumber);
    // Two of the verdicts return early: rows and counts of the last listed search stay in place,
    // and the new state hides them.
    switch (found.verdict) {
    case InAuditSearch::Verdict::TooBroad:
        setState(QString(BROAD_SEARCH));
        return;
    case InAuditSearch::Verdict::NoHits:
        setState(QString(EMPTY_SEARCH));
        return;
    case InAuditSearch::Verdict::Listed:
        break;
    }
    m_sectionCount = found.sections;
    m_questionCount = found.questions;
    // A kind without hits gets an empty list, which replaces the rows of the search before.
    giveSections(found.sections > 0 ? InAuditSearch::items(m_sectionSearcher.processSearchResults(text))
                                    : QVariantList());
    giveQuestions(found.questions > 0 ? InAuditSearch::items(m_questionSearcher.processSearchResults(text))
                                      : QVariantList());
    // The counts follow the rows because setCounts() also fits the list heights, which depend on
    // the number of rows given.
    if (m_skin)
        m_skin->setCounts(m_sectionCount, m_questionCount);
    setState(QString(NORMAL));
}

void AuditSearchResults::giveSections(const QVariantList &hits)
{
    if (!m_skin) {
        m_pendingSections = hits;
        return;
    }
    m_skin->dgSectionResults()->setDataProvider(hits);
}

void AuditSearchResults::giveQuestions(const QVariantList &hits)
{
    if (!m_skin) {
        m_pendingQuestions = hits;
        return;
    }
    m_skin->dgQuestionResults()->setDataProvider(hits);
}

void AuditSearchResults::setState(const QString &state)
{
    m_state = state;
    if (m_skin)
        m_skin->setCurrentState(state);
}

void AuditSearchResults::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_skin)
        m_skin->setGeometry(rect());
}

QSize AuditSearchResults::sizeHint() const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return {MIN_SIDE, MIN_SIDE};
    // A phone narrower than the least size keeps the pane on its screen.
    const QSize room = parent->size();
    // A parent of 1000 by 450 gives 800 by 400, as four fifths of 450 is only 360; a parent 360
    // wide gives the full 360.
    const int width = qMin(room.width(), qMax(MIN_SIDE, qRound(room.width() * 0.8)));
    const int height = qMin(room.height(), qMax(MIN_SIDE, qRound(room.height() * 0.8)));
    return {width, height};
}

} // namespace qtx

#include "moc_AuditSearchResults.cpp"
