#pragma once

#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace qtx {

class Database;

// The red line of an unscheduled visit's details panel: the first audit's
// don't-schedule-before date and deadline, written MM/DD/YYYY.
class UnscheduledPanelBounds
{
public:
    static constexpr QLatin1StringView QUERY_BOUNDS{"SELECT DONT_SCHDL_BEFORE_DATE, DEADLINE_DATE FROM "
                                                    "nv_audits WHERE VISIT_NO = :param ORDER BY AUDIT_NO"};

    struct Bounds {
        QString floorDate;
        QString deadlineDate;
        // Empty when neither date is there.
        [[nodiscard]] QString line() const;
    };

    UnscheduledPanelBounds() = delete;

    // Nothing when the visit has no audit: the panel then shows no line at all.
    [[nodiscard]] static std::optional<Bounds> read(Database &db, const QString &visitNumber);
};

} // namespace qtx
