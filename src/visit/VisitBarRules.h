#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace qtx {

class Database;

// Which of the visit view's bar buttons show and which may be tapped, from
// the visit's first audit row. Flags are compared exactly and
// case-sensitively; a missing value fails every comparison.
struct VisitBarState {
    bool hasPerformNow = false;
    bool performEnabled = false;
    bool scheduleEnabled = false;
    bool lockVisible = false;
    bool jobAttachmentsVisible = false;
};

class VisitBarRules
{
public:
    static constexpr QLatin1StringView CREATED_TXT{"CREATED"};
    static constexpr QLatin1StringView PERFORM_NOW_UI_CODE{"ViewVisitPerformNowButton.SHOW"};

    VisitBarRules() = delete;

    // Perform Now takes Perform's place for a visit without a start when the
    // profile grants it.
    [[nodiscard]] static bool needsPerformNow(const QVariantMap &master, bool profileGrantsPerformNow);
    [[nodiscard]] static VisitBarState decide(
        Database &db, const QVariantMap &master, bool hasPerformNow, const QDateTime &now);
};

} // namespace qtx
