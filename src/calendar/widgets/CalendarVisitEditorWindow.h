/*
 * Declares the window that shows one calendar item and offers its rescheduling, unscheduling,
 * viewing and performing. init() takes the item together with the calendar's display mode and
 * date, while the navigator, the calendar and the master come through setters of their own.
 * Scheduling is left to a CalendarVisitScheduler, and both kinds of answer go to answered(), where
 * a flag tells an unschedule from a save.
 */
#pragma once

#include "calendar/QtxCalendarObject.h"
#include "calendar/widgets/MobileCalendar.h"
#include "legacy/widgets/QtxTitleWindow.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QDate>
#include <QPointer>

class QLabel;

namespace qtx {

class CalendarMaster;
class CalendarVisitScheduler;
class Clock;
class Database;
class MobileCalendar;
class QTXActionButton;
class QtxViewNavigator;
class ScheduleProcessorEvent;

// The window a visit of the calendar opens in: what the calendar knows of
// the visit, its bounds, a scheduler to move it, and Save, Unschedule, View
// and Perform. Save and Unschedule wait for their answer, disabled, so a
// second request never reads times the first has not stored yet.
class CalendarVisitEditorWindow : public QtxTitleWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SAVE_SUCCESS_KEY{"CalendarPageVisitWindowSaveSuccessful"};
    // Reads the audits of one visit in audit number order. The LEFT JOIN keeps an audit that has
    // no nv_audit_perform row, with a null AUDIT_STATUS, so readers must expect null there. The
    // other joins are strict: an audit whose customer has no cus_prog_xref row for its primary
    // programme drops out. EXISTS tests for a facility without multiplying rows when several
    // match.
    static constexpr QLatin1StringView QUERY_SCHEDULE_ROWS{
        "SELECT v.SCHDL_START_DATETIME, prg.BU_CODE, p.AUDIT_STATUS, a.SPL_INSTRUCTIONS FROM nv_audits a "
        "LEFT JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO "
        "JOIN customers c ON c.CODE = a.FACILITY_CODE "
        "JOIN cus_prog_xref x ON x.CUS_SEQ = c.SEQ AND x.PROG_CODE = c.PRIM_PROG_CODE "
        "JOIN programs prg ON prg.CODE = c.PRIM_PROG_CODE JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO "
        "WHERE a.VISIT_NO = :visit_no AND EXISTS (SELECT 1 FROM nv_facility f WHERE f.CUS_CODE = c.CODE) "
        "ORDER BY a.AUDIT_NO"};

    CalendarVisitEditorWindow(
        Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    // These three setters only store the pointer. The window does not own the object, null is
    // accepted, and a later call replaces the earlier one.
    void setNavigator(QtxViewNavigator *navigator) { m_navigator = navigator; }
    void setMobileCalendar(MobileCalendar *calendar) { m_mobileCalendar = calendar; }
    void setParentRef(CalendarMaster *master) { m_parentRef = master; }
    // The item and the calendar's mode and date as they were at the opening.
    void init(const CalendarItem &item, int displayMode, QDate date);

    [[nodiscard]] const CalendarItem &item() const { return m_item; }
    [[nodiscard]] bool performAllowed() const { return m_performAllowed; }
    [[nodiscard]] CalendarVisitScheduler *scheduler() const { return m_scheduler; }
    [[nodiscard]] QLabel *txtDescription() const { return m_description; }
    [[nodiscard]] QLabel *lblSplInstructions() const { return m_instructions; }
    [[nodiscard]] QLabel *lblMinMax() const { return m_bounds; }
    [[nodiscard]] QLabel *lblMessage() const { return m_message; }
    [[nodiscard]] QTXActionButton *btnSave() const { return m_save; }
    [[nodiscard]] QTXActionButton *btnUnschedule() const { return m_unschedule; }
    [[nodiscard]] QTXActionButton *btnView() const { return m_view; }
    [[nodiscard]] QTXActionButton *btnPerform() const { return m_perform; }

private:
    void readScheduleRows();
    void display();
    void onSave();
    void onUnschedule();
    void onView();
    void onPerform();
    void answered(const ScheduleProcessorEvent &event, bool unschedule);
    void setBusy(bool busy);

    // Held by reference, so the database and the clock must outlive the window.
    Database &m_db;
    const Clock &m_clock;
    CalendarItem m_item;
    int m_displayMode = -1;
    QDate m_date;
    // QPointers turn null when their object is destroyed, so each needs a null check before use,
    // even after its setter was called.
    QPointer<QtxViewNavigator> m_navigator;
    QPointer<MobileCalendar> m_mobileCalendar;
    QPointer<CalendarMaster> m_parentRef;
    QString m_instructionsText;
    bool m_performAllowed = false;
    bool m_busy = false;

    QLabel *m_description = nullptr;
    QLabel *m_instructions = nullptr;
    QLabel *m_bounds = nullptr;
    CalendarVisitScheduler *m_scheduler = nullptr;
    QLabel *m_message = nullptr;
    QTXActionButton *m_save = nullptr;
    QTXActionButton *m_unschedule = nullptr;
    QTXActionButton *m_view = nullptr;
    QTXActionButton *m_perform = nullptr;
};

} // namespace qtx
