#pragma once

#include "calendar/QtxCalendarObject.h"
#include "database/Transaction.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace qtx {

class Clock;
class Database;
class ResourceManager;

// The auditor's own activities (rows of nv_emp_calendar): the checks and
// transactions of the activity editor's add, edit and delete, and the times
// a move or resize on the desktop calendar gives an activity. A deletion is
// recorded for the server in the same transaction.
class ActivityWriter
{
public:
    static constexpr QLatin1StringView GET_EMPLOYEE{
        "SELECT EMP_NO FROM employees WHERE UPPER(USERNAME) = :user"};
    static constexpr QLatin1StringView SEQ_TAKEN{"SELECT 1 AS TAKEN FROM nv_emp_calendar WHERE SEQ = :seq"};
    static constexpr QLatin1StringView INSERT_ACTIVITY{
        "INSERT INTO nv_emp_calendar (SEQ, EMP_NO, START_DATE_TIME, END_DATE_TIME, TIME_ZONE, NAME, DESCR, "
        "CREATE_DATE, CREATE_USER, MODIFY_DATE, MODIFY_USER) VALUES (:seq, :emp_no, :start, :end, "
        ":time_zone, "
        ":name, :descr, :now, :user, :now, :user)"};
    static constexpr QLatin1StringView UPDATE_ACTIVITY{
        "UPDATE nv_emp_calendar SET START_DATE_TIME = :start, NAME = :name, DESCR = :descr, END_DATE_TIME = "
        ":end, "
        "MODIFY_DATE = :now, MODIFY_USER = :user WHERE SEQ = :seq"};
    static constexpr QLatin1StringView UPDATE_ACTIVITIES{
        "UPDATE nv_emp_calendar SET START_DATE_TIME = :start, END_DATE_TIME = :end, MODIFY_DATE = :now, "
        "MODIFY_USER = :user WHERE SEQ = :seq"};
    static constexpr QLatin1StringView DELETE_ACTIVITY{"DELETE FROM nv_emp_calendar WHERE SEQ = :seq"};

    static constexpr QLatin1StringView MISSING_NAME_KEY{"CalendarPageActivityWindowMissingNameError"};
    static constexpr QLatin1StringView USER_MISSING_KEY{"CalendarPageActivityWindowUserMissingError"};
    static constexpr QLatin1StringView GENERIC_ERROR_KEY{"CalendarPageActivityWindowGenericError"};
    static constexpr QLatin1StringView MISSING_TITLE_KEY{"CalendarPageActivityWindowErrorMissingTitle"};
    static constexpr QLatin1StringView UNKNOWN_ERROR_KEY{"CalendarPageActivityWindowUnknownError"};
    static constexpr QLatin1StringView END_BEFORE_START_KEY{"CalendarPageActivityWindowEndBeforeStartError"};

    // A change the checks let through, or the message of the first that did not.
    struct Change {
        std::optional<Transaction> transaction;
        QString message;
        // The new item of an add.
        CalendarItem item;
    };

    ActivityWriter(Database &db, const Clock &clock, QString userName, ResourceManager &texts);

    // The times are taken to the minute. An end before the start is refused;
    // an end equal to it passes.
    [[nodiscard]] Change add(
        const QString &name, const QString &description, const QDateTime &start, const QDateTime &end) const;
    // Gives the item its new name, description and times when the checks pass.
    [[nodiscard]] Change update(const CalendarItem &item, const QString &name, const QString &description,
        const QDateTime &start, const QDateTime &end) const;
    // The deletion and its record for the server.
    [[nodiscard]] Transaction remove(const QString &activitySeq) const;
    // New times from a move or resize; no rule applies to activities.
    [[nodiscard]] Transaction updateTimes(
        const QString &activitySeq, const QDateTime &start, const QDateTime &end) const;

    // "GMT-" and the offset west of UTC in hours: GMT-5 in New York's winter,
    // GMT--1 in Berlin's. The server reads this form, two minus signs and all.
    [[nodiscard]] static QString timeZoneText(const QDateTime &moment);

private:
    [[nodiscard]] QString text(QLatin1StringView key) const;
    [[nodiscard]] QString employeeNumber() const;

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    ResourceManager &m_texts;
};

} // namespace qtx
