#pragma once

#include "shell/widgets/QTXPopOverView.h"

#include <QDate>

namespace qtx {

class CalendarMaster;
class Clock;
class Database;
class QtxViewNavigator;

// The scheduler screen's slide-in calendar: the calendar component in the
// mobile skin (or, for a desktop layout, the bare desktop calendar), with the other visits and the auditor's
// activities around the visit being scheduled; an activity opens in its editor from here.
class QTXScheduleCalendarPopOver : public QTXPopOverView
{
    Q_OBJECT

public:
    enum class Look { Mobile, Desktop };

    QTXScheduleCalendarPopOver(Database &db, const Clock &clock, const QString &userName,
        QtxViewNavigator *navigator, QWidget *parent = nullptr, Look look = Look::Mobile);

    [[nodiscard]] CalendarMaster *cm() const { return m_cm; }
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    // A different number is announced and its blackout overlay built at the next commit.
    void setVisitNumber(const QString &visitNumber);
    // The day and view a desktop calendar control shows; the mobile control is not moved by them.
    void setInitialDate(QDate date);
    void setViewMode(int mode);
    [[nodiscard]] QDate initialDate() const { return m_initialDate; }
    void refreshData();

private:
    void commit();

    CalendarMaster *m_cm = nullptr;
    QString m_visitNumber;
    QDate m_initialDate;
    bool m_visitChanged = false;
};

} // namespace qtx
