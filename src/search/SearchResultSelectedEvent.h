#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// A row of the older search box's results telling its list which hit was
// tapped: a section row gives its key and the name it shows, a question row
// its key. It does not bubble; the results pane listens on each list.
class SearchResultSelectedEvent : public Event
{
public:
    static constexpr QLatin1StringView SEARCH_RESULT_SELECTED{"AuditSearchResultSelected"};

    SearchResultSelectedEvent()
        : Event(QString(SEARCH_RESULT_SELECTED), false, false)
    { }

    QString questionSeq;
    QString sectionSeq;
    QString sectionText;
};

} // namespace qtx
