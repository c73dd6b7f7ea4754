#pragma once

#include "search/AuditSearchResult.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace qtx {

class QuestionSearcher;
class SectionSearcher;

// What the in-audit search panel and the older search box share: both
// searchers run for one text, and the two counts together decide whether
// the hits are listed, too broad to list, or none at all.
class InAuditSearch
{
public:
    // More hits than this together are too broad to list.
    static constexpr qsizetype MAX_HITS = 50;

    enum class Verdict { NoHits, Listed, TooBroad };

    struct Outcome {
        qsizetype sections = 0;
        qsizetype questions = 0;
        Verdict verdict = Verdict::NoHits;
    };

    InAuditSearch() = delete;

    // Too broad a search drops both searchers' rows, as nothing of them is shown.
    static Outcome run(SectionSearcher &sections, QuestionSearcher &questions, const QString &text,
        const QString &auditNumber);

    // Hits as list items, one each; none for nothing.
    [[nodiscard]] static QVariantList items(const std::optional<QList<AuditSearchResult>> &hits);

    // The list captions, with the number of rows found.
    [[nodiscard]] static QString sectionsCaption(qsizetype count);
    [[nodiscard]] static QString questionsCaption(qsizetype count);
};

} // namespace qtx
