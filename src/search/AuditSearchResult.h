#pragma once

#include <QLatin1StringView>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace qtx {

// One hit of the in-audit search, section or question; every field may be
// empty. The search panel raises "navToSection" or "navToQues" on itself with
// the chosen hit in its "currentSearchResultItem" property; the screen that
// opened it moves to the hit from `seq`, a section hit's name in `text` or a
// question hit's section name in `auxText`.
// Every field has its own initialiser, so a hit can be written naming only the
// fields it carries.
struct AuditSearchResult {
    static constexpr QLatin1StringView NAV_TO_QUES{"navToQues"};
    static constexpr QLatin1StringView NAV_TO_SECTION{"navToSection"};
    static constexpr const char *PROPERTY = "currentSearchResultItem";

    QString seq{};
    QString text{};
    QString auxText{};
    QString matchText{};
    // Kept for the highlighting of the older box; the searchers leave them unset.
    std::optional<double> anchorPosition{};
    std::optional<double> activePositions{};
    // A section hit's display id.
    QString resultNumber{};
    QString groupName{};
    // A question hit's display id, carried as a hit of its own whose only
    // field is `text`; none when the question has no display id.
    std::shared_ptr<const AuditSearchResult> relatedResult{};

    // A list row is handed the same hit again as it scrolls: equal hits leave it as it is.
    bool operator==(const AuditSearchResult &) const = default;

    // The hit a panel holds; an empty hit without one.
    [[nodiscard]] static AuditSearchResult of(const QObject *panel)
    {
        return panel ? panel->property(PROPERTY).value<AuditSearchResult>() : AuditSearchResult{};
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AuditSearchResult)
