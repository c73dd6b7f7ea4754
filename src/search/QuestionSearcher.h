#pragma once

#include "search/Searcher.h"

namespace qtx {

// Finds the questions of one audit whose own text or display id contains
// the text, leaving out trigger questions, in the order the auditor meets
// them: by section, then by question.
class QuestionSearcher : public Searcher
{
public:
    static const QString QUERY_SEARCH_QUESTIONS;

    using Searcher::Searcher;

    qsizetype loadSearch(const QString &searchText, const QString &auditNumber, const QString &statement = {},
        bool bindAudit = true) override;
};

} // namespace qtx
