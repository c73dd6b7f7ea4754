#pragma once

#include <QLatin1StringView>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

namespace qtx {

// A hit of the in-audit search: a section (its key and name) or a question
// (its key, its text and its section's name). The search panel raises
// "navToQues" or "navToSection" on itself with the hit in its
// "currentSearchResultItem" property.
struct AuditSearchResult {
    static constexpr QLatin1StringView NAV_TO_QUES{"navToQues"};
    static constexpr QLatin1StringView NAV_TO_SECTION{"navToSection"};
    static constexpr const char *PROPERTY = "currentSearchResultItem";

    QString seq;
    QString text;
    QString auxText;

    // The hit a panel holds; an empty hit without one.
    [[nodiscard]] static AuditSearchResult of(const QObject *panel)
    {
        return panel ? panel->property(PROPERTY).value<AuditSearchResult>() : AuditSearchResult{};
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AuditSearchResult)
