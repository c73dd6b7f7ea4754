/*
 * Makes the name and value pairs for a timesheet report from a user name and a day; the
 * upper-cased name finds the employee row, the day its week.
 */
#include "calendar/TimesheetRequest.h"

#include "calendar/ActivityWriter.h"
#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace qtx {

QDate TimesheetRequest::weekStart(QDate reference)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday moves by 1 - 3 = -2 days.
    return reference.addDays(1 - reference.dayOfWeek());
}

QString TimesheetRequest::weekStartText(QDate reference)
{
    return weekStart(reference).toString(u"MM/dd/yyyy"_s);
}

std::optional<QList<TimesheetRequest::Pair>> TimesheetRequest::parameters(
    Database &db, const QString &userName, QDate reference)
{
    const SqlResult rows
        = db.executeQuery(QString(ActivityWriter::GET_EMPLOYEE), {u":user"_s}, {userName.toUpper()});
    if (rows.isEmpty())
        return std::nullopt;
    return QList<Pair>{
        {u"auditor"_s, rows.first().text(u"EMP_NO"_s)}, {u"weekstartdate"_s, weekStartText(reference)}};
}

} // namespace qtx
