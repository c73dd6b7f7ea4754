/*
 * Gives result rows a fixed height and turns a completed left click into a selection event. The
 * press is remembered and the release checked against it; the subclass then fills the event, which
 * is dispatched on the enclosing list and not on the row, so one listener per list is enough.
 */
#include "search/widgets/AuditSearchResultRenderer.h"

#include "controls/widgets/QTXVerticalList.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "search/SearchResultSelectedEvent.h"

#include <QMouseEvent>

namespace qtx {

AuditSearchResultRenderer::AuditSearchResultRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const double scale = StyleRegistry::instance().scaleFactor();
    m_scale = scale > 0 ? scale : 1;
}

int AuditSearchResultRenderer::heightForWidth(int) const
{
    return qRound(ROW_HEIGHT * m_scale);
}

QSize AuditSearchResultRenderer::sizeHint() const
{
    return {200, heightForWidth(200)};
}

QTXVerticalList *AuditSearchResultRenderer::dataGroup() const
{
    // The direct parent need not be the list, as a scroll area holds its content in a viewport, so
    // the search climbs until it meets one.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *list = qobject_cast<QTXVerticalList *>(up))
            return list;
    return nullptr;
}

void AuditSearchResultRenderer::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AuditSearchResultRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before any return, so that a later release without its own press cannot count as a
    // tap.
    m_pressed = false;
    if (!tapped || m_seq.isEmpty())
        return;
    QTXVerticalList *list = dataGroup();
    if (!list
        || !EventTarget::hasEventListener(list, QString(SearchResultSelectedEvent::SEARCH_RESULT_SELECTED)))
        return;
    SearchResultSelectedEvent selected;
    fillSelection(selected);
    EventTarget::dispatchEvent(list, selected);
}

} // namespace qtx

#include "moc_AuditSearchResultRenderer.cpp"
