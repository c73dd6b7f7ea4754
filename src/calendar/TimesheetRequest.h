#pragma once

#include <QDate>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

class Database;

// What the control bar's timesheet request hands the report generator: the
// auditor's employee number and the Monday that starts the shown week.
class TimesheetRequest
{
public:
    static constexpr QLatin1StringView REPORT_NAME{"RVL_TIMESHEET"};

    struct Pair {
        QString name;
        QString value;
        friend bool operator==(const Pair &, const Pair &) = default;
    };

    TimesheetRequest() = delete;

    // The Monday on or before the day.
    [[nodiscard]] static QDate weekStart(QDate reference);
    // MM/DD/YYYY.
    [[nodiscard]] static QString weekStartText(QDate reference);
    // "auditor" and "weekstartdate", in that order; nothing when the user has
    // no employee row, whatever the letter case of the names.
    [[nodiscard]] static std::optional<QList<Pair>> parameters(
        Database &db, const QString &userName, QDate reference);
};

} // namespace qtx
