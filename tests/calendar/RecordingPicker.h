/*
 * Stands in for a schedule picker and turns what it is told into plain text, so a test can compare
 * a whole conversation with a list of strings. Each override appends one line that opens with a
 * word for the kind of call, followed by its values in a fixed format. The lines keep the order of
 * the calls, so a comparison checks sequence as well as content.
 */
#pragma once

#include "calendar/SchedulePicker.h"

#include <QStringList>

namespace qtx::test {

// Writes down each call a schedule processor makes on its picker, one line per call.
class RecordingPicker : public SchedulePicker
{
public:
    // Grows until the test clears it; nothing here empties it between two runs of a processor.
    QStringList calls;

    void setStartInitialDate(const QDateTime &date) override { record(QStringLiteral("start"), date); }
    void setEndInitialDate(const QDateTime &date) override { record(QStringLiteral("end"), date); }
    void setFloorDate(QDate day) override
    {
        calls.append(QStringLiteral("floor ") + day.toString(Qt::ISODate));
    }
    void setCeilingDate(QDate day) override
    {
        calls.append(QStringLiteral("ceiling ") + day.toString(Qt::ISODate));
    }
    void setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute) override
    {
        calls.append(QStringLiteral("window ") + times(startHour, startMinute, endHour, endMinute));
    }
    void addBlackoutDate(QDate day) override
    {
        calls.append(QStringLiteral("date ") + day.toString(Qt::ISODate));
    }
    void addBlackoutDayOfWeek(std::optional<int> weekday) override
    {
        // A missing weekday is written as "none", which keeps it apart from weekday 0.
        calls.append(
            QStringLiteral("weekday ") + (weekday ? QString::number(*weekday) : QStringLiteral("none")));
    }
    void addBlackoutTime(QDate day, int startHour, int startMinute, int endHour, int endMinute) override
    {
        calls.append(QStringLiteral("time ") + day.toString(Qt::ISODate) + u' '
            + times(startHour, startMinute, endHour, endMinute));
    }
    void addBlackoutTimeForDayOfWeek(
        int weekday, int startHour, int startMinute, int endHour, int endMinute) override
    {
        calls.append(QStringLiteral("weekday time ") + QString::number(weekday) + u' '
            + times(startHour, startMinute, endHour, endMinute));
    }

private:
    void record(const QString &what, const QDateTime &date)
    {
        // Converted to local time first, so the text depends on the zone in force: 08:00 UTC on 10
        // March 2026 gives "start 2026-03-10 09:00" in Berlin. Seconds are left out.
        calls.append(what + u' ' + date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    static QString times(int startHour, int startMinute, int endHour, int endMinute)
    {
        // Pads hours and minutes to two digits, so 9, 0, 17, 5 reads "09:00-17:05".
        return QStringLiteral("%1:%2-%3:%4")
            .arg(startHour, 2, 10, QChar(u'0'))
            .arg(startMinute, 2, 10, QChar(u'0'))
            .arg(endHour, 2, 10, QChar(u'0'))
            .arg(endMinute, 2, 10, QChar(u'0'));
    }
};

} // namespace qtx::test
