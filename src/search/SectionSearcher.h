#pragma once

#include "search/Searcher.h"

namespace qtx {

// Finds the sections of one audit whose name contains the text: every
// section, nested, repeated copies and those marked N/A, in the template's
// display order.
class SectionSearcher : public Searcher
{
public:
    static const QString QUERY_SEARCH_SECTIONS;

    using Searcher::Searcher;

    qsizetype loadSearch(const QString &searchText, const QString &auditNumber, const QString &statement = {},
        bool bindAudit = true) override;
};

} // namespace qtx
