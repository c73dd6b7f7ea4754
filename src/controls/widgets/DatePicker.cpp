/*
 * Joins a day picked in the date field, or set by the owner, with a time from a time picker that
 * appears once a day arrives while times are allowed. setInitialDate and trackDateChange only
 * request the time state through enterState; commitProperties builds the time picker at the
 * deferred commit, or at once through validateNow. Until then the initial time, the window and the
 * blocked times wait in members, and createTimePicker hands them over.
 */
#include "controls/widgets/DatePicker.h"

#include "controls/DatePickerEvent.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/PickerLook.h"
#include "controls/widgets/TimePicker.h"
#include "platform/core/WallClock.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.components.DatePicker"_s);
    return logger;
}

} // namespace

DatePicker::DatePicker(QWidget *parent, const Clock &clock)
    : QWidget(parent)
    , m_clock(clock)
    , m_commit(this, [this] { commitProperties(); })
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(8 * StyleRegistry::instance().scaleFactor()));
    setFont(PickerLook::font());
    m_caption = new QLabel(this);
    StyleRegistry::instance().applyTextStyle(m_caption, QString(PickerLook::TEXT_STYLE));
    m_caption->hide();
    row->addWidget(m_caption);
    m_dateChooser = new DateField(this, m_clock);
    row->addWidget(m_dateChooser);
    row->addStretch(1);
    connect(m_dateChooser, &DateField::changed, this, &DatePicker::trackDateChange);
}

// Moves the field along with the chosen day, unlike setDate, and announces nothing. An invalid
// date leaves everything as it was.
void DatePicker::setInitialDate(const QDateTime &date)
{
    log().debug(u"setInitialDate:Function start"_s);
    if (!date.isValid()) {
        log().debug(u"setInitialDate:Function end"_s);
        return;
    }
    m_dateChooser->setSelectedDate(date.date());
    m_chosen = date.date();
    // Seconds are dropped: 14:37:25 is kept as 14:37. The value waits here for createTimePicker
    // when there is no time picker yet.
    m_initialTime = QTime(date.time().hour(), date.time().minute());
    log().info(u"setInitialDate:Initial date set, date={0}"_s, date.toString(Qt::ISODate));
    if (m_timeAllowed)
        enterState(ViewState::Time);
    if (m_timePicker) {
        log().info(u"setInitialDate:Initial time set, hours={0}, minutes={1}"_s, m_initialTime->hour(),
            m_initialTime->minute());
        m_timePicker->setInitialTime(m_initialTime->hour(), m_initialTime->minute());
    }
    log().debug(u"setInitialDate:Function end"_s);
}

QDateTime DatePicker::date() const
{
    if (!m_chosen.isValid())
        return {};
    // Only the existence of the time picker counts, so a hidden one still supplies its time.
    if (m_timePicker)
        return WallClock::at(m_chosen, QTime(m_timePicker->hours(), m_timePicker->minutes()));
    return WallClock::at(m_chosen, QTime(0, 0));
}

void DatePicker::setDate(const QDateTime &date)
{
    if (!date.isValid()) {
        m_chosen = {};
        if (!m_dateChooser->text().isEmpty())
            m_dateChooser->clearText();
        enterState(ViewState::NoTime);
        return;
    }
    m_chosen = date.date();
}

void DatePicker::setLabel(const QString &label)
{
    m_label = label;
    m_caption->setText(m_label);
    m_caption->setVisible(!m_label.isEmpty());
}

void DatePicker::setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute)
{
    // An existing time picker gets the window directly and nothing is kept here; otherwise the
    // last window set waits for createTimePicker.
    if (m_timePicker)
        m_timePicker->setScheduleWindow(startHour, startMinute, endHour, endMinute);
    else
        m_window = Window{startHour, startMinute, endHour, endMinute};
}

void DatePicker::addBlackoutTimeEntry(QDate day, int startHour, int startMinute, int endHour, int endMinute)
{
    // The list sits behind a shared pointer that createTimePicker passes on, so entries can be
    // added before there is a time picker.
    m_timeEntries->append({day, startHour, startMinute, endHour, endMinute});
}

void DatePicker::addBlackoutTimeForDayOfWeek(
    int weekday, int startHour, int startMinute, int endHour, int endMinute)
{
    m_dayEntries->append({weekday, startHour, startMinute, endHour, endMinute});
}

void DatePicker::trackDateChange(QDate day)
{
    log().debug(u"trackDateChange:Function start"_s);
    if (!day.isValid()) {
        log().debug(u"trackDateChange:Function end"_s);
        return;
    }
    // Must precede the event: date() builds the event's value from it, and listeners may ask this
    // picker for its date.
    m_chosen = day;
    // While there is no time picker the event carries midnight, because the one requested below is
    // built at a commit after the dispatch.
    if (EventTarget::hasEventListener(this, QString(DatePickerEvent::DATE_SET))) {
        DatePickerEvent event(date(), this);
        EventTarget::dispatchEvent(this, event);
    }
    if (m_timeAllowed)
        enterState(ViewState::Time);
    // A time picker built later gets its day in createTimePicker instead.
    if (m_timePicker) {
        log().info(u"trackDateChange:Prepare time blackouts for selected date, date={0}"_s,
            day.toString(Qt::ISODate));
        m_timePicker->prepareBlackoutsForDate(day);
    }
    log().debug(u"trackDateChange:Function end"_s);
}

void DatePicker::enterState(ViewState state)
{
    m_state = state;
    m_commit.invalidate();
}

void DatePicker::commitProperties()
{
    if (m_state == ViewState::Time && !m_timePicker)
        createTimePicker();
    // Leaving the time state hides the time picker without deleting it, so a return to that state
    // reuses the same one.
    if (m_timePicker)
        m_timePicker->setVisible(m_state == ViewState::Time);
}

void DatePicker::createTimePicker()
{
    m_timePicker = new TimePicker(TimePicker::Form::Spinner, this, m_clock);
    m_timePicker->setBlackouts(m_timeEntries);
    m_timePicker->setParentDatePicker(this);
    // Being optional, the initial time tells midnight, 0:00, from no initial time at all.
    if (m_initialTime)
        m_timePicker->setInitialTime(m_initialTime->hour(), m_initialTime->minute(), m_chosen);
    if (m_window)
        m_timePicker->setScheduleWindow(
            m_window->startHour, m_window->startMinute, m_window->endHour, m_window->endMinute);
    // Weekday entries are handed over only when there are some; the list
    // handed over is the picker's own, so later additions are seen.
    if (!m_dayEntries->isEmpty())
        m_timePicker->setDaysBlackout(m_dayEntries);
    m_timePicker->prepareBlackoutsForDate(m_chosen);
    // The cast relies on the constructor having installed a QHBoxLayout. With the caption at 0 and
    // the field at 1, the time picker goes in at 2, ahead of the stretch.
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->insertWidget(row->indexOf(m_dateChooser) + 1, m_timePicker);
}

} // namespace qtx

#include "moc_DatePicker.cpp"
