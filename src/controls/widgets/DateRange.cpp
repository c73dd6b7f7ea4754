/*
 * Keeps the end of a visit a set number of hours after its start, using two date pickers. A date
 * event from the start picker, or focus leaving it, leads to applyDuration, which reads the start,
 * computes the end and writes it to the end picker. Limits are collected here and passed down to
 * the pickers' date fields, while blocked times and the daily window go straight to the start
 * picker. Writing the end announces nothing, so an update does not set off another.
 */
#include "controls/widgets/DateRange.h"

#include "controls/DatePickerEvent.h"
#include "controls/DurationEnd.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/DatePicker.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/StageListener.h"
#include "platform/ui/StyleRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.components.DateRange"_s);
    return logger;
}

// Inside, across the pop-up windows a picker opens too.
bool isWithin(const QWidget *outer, const QWidget *widget)
{
    // parentWidget() also leads from a window to its parent, which isAncestorOf() would not
    // follow. The outer widget counts as inside itself, and a null widget is inside nothing.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == outer)
            return true;
    }
    return false;
}

} // namespace

DateRange::DateRange(QWidget *parent, const Clock &clock)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(8 * StyleRegistry::instance().scaleFactor()));
    m_low = new DatePicker(this, clock);
    m_high = new DatePicker(this, clock);
    column->addWidget(m_low);
    column->addWidget(m_high);
    m_high->setEnabled(false);

    const QString type(DatePickerEvent::DATE_SET);
    const auto handler = [this](const DatePickerEvent &event) { onPickerDateSet(event); };
    EventTarget::listen<DatePickerEvent>(m_low, type, this, handler);
    EventTarget::listen<DatePickerEvent>(m_high, type, this, handler);
    // The time parts announce on the stage.
    new StageListener(this, type, [this](Event &event) {
        // Events of another class that share the type name are ignored.
        if (auto *picked = dynamic_cast<DatePickerEvent *>(&event))
            onPickerDateSet(*picked);
    });
    // The signal reports focus moves in the whole application, so the slot has to sort out those
    // that concern the start picker.
    connect(qApp, &QApplication::focusChanged, this, &DateRange::onFocusChanged);
}

void DateRange::setStartInitialDate(const QDateTime &date)
{
    m_low->setInitialDate(date);
}

void DateRange::setEndInitialDate(const QDateTime &date)
{
    m_high->setEnabled(true);
    m_high->setInitialDate(date);
}

void DateRange::setFloorDate(QDate day)
{
    // Floor and ceiling share one record, so they can be set in either order and setting one keeps
    // the other.
    if (!m_validRange)
        m_validRange = DateRangeRecord{};
    m_validRange->rangeStart = day;
    m_low->dateChooser()->setSelectableRange(m_validRange);
    m_high->dateChooser()->setSelectableRange(m_validRange);
}

void DateRange::setCeilingDate(QDate day)
{
    if (!m_validRange)
        m_validRange = DateRangeRecord{};
    m_validRange->rangeEnd = day;
    m_low->dateChooser()->setSelectableRange(m_validRange);
    m_high->dateChooser()->setSelectableRange(m_validRange);
}

void DateRange::addBlackoutDayOfWeek(std::optional<int> weekday)
{
    if (!weekday) {
        log().error(u"addBlackoutDayOfWeek:Submitted blackout day of week not a number, function end"_s);
        return;
    }
    // 7 is let through as the older rows have it; the date fields know no day 7.
    if (*weekday < 0 || *weekday > 7) {
        log().warn(
            u"addBlackoutDayOfWeek:Submitted blackout day not valid, function end, number={0}"_s, *weekday);
        return;
    }
    // The date fields are given the whole list each time, so weekdays add up over the calls; a
    // repeated weekday is simply appended again.
    m_blockedWeekdays.append(*weekday);
    m_low->dateChooser()->setDisabledDays(m_blockedWeekdays);
    m_high->dateChooser()->setDisabledDays(m_blockedWeekdays);
}

void DateRange::addBlackoutDate(QDate day)
{
    if (!day.isValid()) {
        log().error(u"addBlackoutDate:Submitted blackout date is null, function end"_s);
        return;
    }
    // A single blocked day is stored as a range that starts and ends on it.
    m_blockedDays.append({day, day});
    m_low->dateChooser()->setDisabledRanges(m_blockedDays);
}

void DateRange::addBlackoutTime(QDate day, int startHour, int startMinute, int endHour, int endMinute)
{
    m_low->addBlackoutTimeEntry(day, startHour, startMinute, endHour, endMinute);
}

void DateRange::addBlackoutTimeForDayOfWeek(
    int weekday, int startHour, int startMinute, int endHour, int endMinute)
{
    m_low->addBlackoutTimeForDayOfWeek(weekday, startHour, startMinute, endHour, endMinute);
}

void DateRange::setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute)
{
    m_low->setScheduleTimeWindow(startHour, startMinute, endHour, endMinute);
}

void DateRange::clear()
{
    // The null date takes the clearing branch of DatePicker::setDate. Limits and duration stay,
    // and applyDuration does nothing until a start is chosen again.
    m_low->setDate({});
    m_high->setDate({});
}

void DateRange::onPickerDateSet(const DatePickerEvent &event)
{
    // Events from the end picker stop here; otherwise a hand-picked end would be overwritten at
    // once by the computed one.
    if (event.hostInstance() != m_low)
        return;
    const QDate startDay = m_low->date().date();
    // The end may not lie before the start day. A start on 10 March with a ceiling of 31 March
    // leaves 10 to 31 March for the end; without a ceiling the range gets a null end date.
    m_high->dateChooser()->setSelectableRange(
        DateRangeRecord{startDay, m_validRange ? m_validRange->rangeEnd : QDate()});
    applyDuration();
}

void DateRange::showEvent(QShowEvent *event)
{
    // The two captions take the width of the wider, so the fields line up.
    QLabel *low = m_low->lblDisplay();
    QLabel *high = m_high->lblDisplay();
    // Measured at each show because captions can be set after construction: hints of 40 and 64
    // pixels give both captions 64.
    const int width = std::max(low->sizeHint().width(), high->sizeHint().width());
    low->setMinimumWidth(width);
    high->setMinimumWidth(width);
    QWidget::showEvent(event);
}

void DateRange::onFocusChanged(QWidget *old, QWidget *now)
{
    // Focus also moves while a window closes and its widgets go away: the end
    // is built on the next turn of the loop, and only if the range still exists.
    if (isWithin(m_low, old) && !isWithin(m_low, now))
        QMetaObject::invokeMethod(this, &DateRange::applyDuration, Qt::QueuedConnection);
}

void DateRange::applyDuration()
{
    log().debug(u"applyDuration:Function start"_s);
    const QDateTime start = m_low->date();
    if (!start.isValid()) {
        log().info(u"applyDuration:Start picker date not set, function end"_s);
        return;
    }
    m_high->setEnabled(true);
    // With the default duration of 2, a start at 10:30 gives an end at 12:30.
    const QDateTime end = DurationEnd::after(start, duration);
    // The order covers an invalid end too: setDate clears the picker, and setInitialDate then
    // ignores the date. For a valid end, setInitialDate also moves the field and sets the time.
    m_high->setDate(end);
    m_high->setInitialDate(end);
    // At once, so the end's time shows and reads before the next turn of the loop.
    m_low->validateNow();
    m_high->validateNow();
    update();
    log().debug(u"applyDuration:Function end"_s);
}

} // namespace qtx

#include "moc_DateRange.cpp"
