#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace qtx {

// One hit of the in-audit search, section or question; every field may be
// empty. The screen that opened the search moves to the hit from `seq`, a
// section hit's name in `text` or a question hit's section name in `auxText`.
struct AuditSearchResult {
    QString seq;
    QString text;
    QString auxText;
    QString matchText;
    // Kept for the highlighting of the older box; the searchers leave them unset.
    std::optional<double> anchorPosition;
    std::optional<double> activePositions;
    // A section hit's display id.
    QString resultNumber;
    QString groupName;
    // A question hit's display id, carried as a hit of its own whose only
    // field is `text`; none when the question has no display id.
    std::shared_ptr<const AuditSearchResult> relatedResult;
};

} // namespace qtx
