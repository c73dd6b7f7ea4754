#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cmath>
#include <memory>

namespace qtx {

// The one item of every calendar: a visit (scheduled or waiting in the
// unscheduled list) or an activity of the auditor. Items are shared: the
// calendar's list, an editor window and the drop that waits for its editor
// hold the same object and see each other's changes.
class QtxCalendarObject
{
public:
    // Fields of the calendar control's own item.
    QString title;
    QString label;
    QDateTime startTime;
    QDateTime endTime;
    bool readOnly = false;
    qint32 status = 0;

    QDateTime minSchedule;
    QDateTime maxSchedule;
    QString visitNumber;
    QString facilityName;
    bool auditIsLive = true;
    bool isActivity = false;
    QString activitySeq;
    // Days of notice the agreement asks for; NaN when there is no such rule.
    double advanceSchedule = std::nan("");

    [[nodiscard]] bool hasAdvanceSchedule() const { return !std::isnan(advanceSchedule); }
};

using CalendarItem = std::shared_ptr<QtxCalendarObject>;
using CalendarItems = QList<CalendarItem>;

} // namespace qtx
