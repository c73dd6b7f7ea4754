/*
 * Wraps a calendar component in a slide-in panel and ties it to the visit being scheduled. A new
 * visit number is announced at once, while its blackout overlay is built later, from the event
 * loop, in commit(). Date, view mode and reload requests go straight to the component.
 */
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"

#include "calendar/BlackoutProcessor.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/MobileCalendar.h"
#include "platform/events/EventTarget.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXScheduleCalendarPopOver::QTXScheduleCalendarPopOver(Database &db, const Clock &clock,
    const QString &userName, QtxViewNavigator *navigator, QWidget *parent, Look look)
    : QTXPopOverView(parent)
{
    setObjectName(u"scheduleCalendarPopOver"_s);
    resize(400, 300);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_cm = new CalendarMaster(db, clock, userName, this);
    m_cm->setNavigator(navigator);
    // The casts give both branches one type, which the conditional operator needs for two
    // unrelated skin pointers.
    CalendarSkin *skin = look == Look::Desktop ? static_cast<CalendarSkin *>(new CalendarRescheduleSkin)
                                               : static_cast<CalendarSkin *>(new CalendarMobileViewSkin);
    skin->setBackgroundColour(QColor(0xF5F5F5));
    m_cm->setSkin(skin);
    column->addWidget(m_cm);
}

void QTXScheduleCalendarPopOver::setVisitNumber(const QString &visitNumber)
{
    if (visitNumber == m_visitNumber)
        return;
    m_visitNumber = visitNumber;
    EventTarget::announceChange(this, u"visitNumber"_s);
    // Several changes before the event loop runs share one commit: setting A, then B, announces
    // twice but builds only B's overlay.
    if (!m_visitChanged) {
        m_visitChanged = true;
        QTimer::singleShot(0, this, &QTXScheduleCalendarPopOver::commit);
    }
}

void QTXScheduleCalendarPopOver::commit()
{
    // Cleared first, so that a number set during the build schedules a commit of its own.
    m_visitChanged = false;
    // Only the desktop control draws the overlay; it is kept ready all the same.
    if (!m_visitNumber.isEmpty())
        m_cm->blackoutProcessor().buildCalendarBlackoutCollection(m_visitNumber);
    // The overlay must be built before the calendar is told of it, and there may be no calendar
    // control to tell.
    if (!m_visitNumber.isEmpty() && m_cm->calendar())
        m_cm->calendar()->blockedTimesChanged();
}

void QTXScheduleCalendarPopOver::setInitialDate(QDate date)
{
    // Kept for the desktop calendar control; the mobile one keeps its own
    // date, as the auditor last left it.
    m_initialDate = date;
    m_cm->setInitialDate(date);
}

void QTXScheduleCalendarPopOver::setViewMode(int mode)
{
    m_cm->setViewMode(mode);
}

void QTXScheduleCalendarPopOver::refreshData()
{
    m_cm->reload(true);
}

} // namespace qtx

#include "moc_QTXScheduleCalendarPopOver.cpp"
