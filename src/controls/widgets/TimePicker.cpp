/*
 * Lets a time of day be chosen, either with a spinner in a pop-up or with an hour and a minute
 * stepper, and reports it through hours() and minutes(). The constructor builds the parts of one
 * form and leaves the other form's pointers null, so the shared methods test for a part before
 * using it. In the spinner form the chosen time reaches the stored hours and minutes only through
 * showTime(); in the stepper form the steppers themselves hold it. Blackout entries are stored
 * first and take effect when prepareBlackoutsForDate() runs for a day.
 */
#include "controls/widgets/TimePicker.h"

#include "controls/DatePickerEvent.h"
#include "controls/TimeText.h"
#include "controls/widgets/HourStepper.h"
#include "controls/widgets/MinuteStepper.h"
#include "controls/widgets/MobilePopUpAnchor.h"
#include "controls/widgets/PickerLook.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "platform/core/WallClock.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StageListener.h"
#include "platform/ui/StyleRegistry.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

// The pop-up's panel: a fill, a border and a drop shadow around its column.
class TimePopUpPanel : public QWidget
{
public:
    explicit TimePopUpPanel(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(u"timePopUpPanel"_s);
        // Without this attribute a plain QWidget subclass does not paint the background its style
        // sheet gives it. The selector by object name keeps the fill and border off the child
        // widgets.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(u"#timePopUpPanel { background: #F4F4F4; border: 1px solid #8C8C8C; }"_s);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 3);
        shadow->setColor(QColor(0, 0, 0, 110));
        setGraphicsEffect(shadow);
    }
};

} // namespace

// The clock is kept by reference, so it must outlive the picker.
TimePicker::TimePicker(Form form, QWidget *parent, const Clock &clock)
    : QWidget(parent)
    , m_clock(clock)
{
    setFont(PickerLook::font());
    // Hours and minutes read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    if (form == Form::Spinner)
        buildSpinnerForm();
    else
        buildStepperForm();
}

void TimePicker::buildSpinnerForm()
{
    const double scale = StyleRegistry::instance().scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);

    m_text = new QLineEdit(this);
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(u"12:00 AM"_s) + int(16 * scale));
    row->addWidget(m_text, 1);
    m_trigger = new QToolButton(this);
    m_trigger->setIcon(QIcon(EmbeddedIcons::pixmap(u"clock"_s)));
    m_trigger->setIconSize(QSize(PickerLook::scaled(18), PickerLook::scaled(18)));
    m_trigger->setAccessibleName(u"time"_s);
    row->addWidget(m_trigger);

    m_popUp = new MobilePopUpAnchor(this);
    column->addWidget(m_popUp);
    auto *panel = new TimePopUpPanel;
    panel->setFont(PickerLook::font());
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(int(8 * scale), int(8 * scale), int(8 * scale), int(8 * scale));
    m_spinner = new QTXDateSpinner(QTXDateSpinner::DisplayMode::Time, panel, m_clock);
    m_spinner->setMinimumWidth(int(200 * scale));
    inner->addWidget(m_spinner);
    auto *buttons = new QHBoxLayout;
    m_accept = new QTXActionButton(u"Accept"_s, panel);
    m_cancel = new QTXActionButton(u"Cancel"_s, panel);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    inner->addLayout(buttons);
    m_popUp->setPopUp(panel);

    // Only the spinner starts at the present time. The text stays empty and the stored time 0:00
    // until setInitialTime() or accept() goes through showTime().
    setSpinnerTo(m_clock.now().date(), m_clock.now().time().hour(), m_clock.now().time().minute());

    connect(m_trigger, &QToolButton::clicked, this,
        [this] { m_popUp->setDisplayPopUp(!m_popUp->displayPopUp()); });
    connect(m_popUp, &MobilePopUpAnchor::surroundTapped, this, [this] { m_popUp->setDisplayPopUp(false); });
    connect(m_accept, &QAbstractButton::clicked, this, &TimePicker::accept);
    // Cancelling, like a tap outside the pop-up, only closes it. showTime() is not called, so the
    // text, hours() and minutes() keep the time last shown.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_popUp->setDisplayPopUp(false); });
}

void TimePicker::buildStepperForm()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_hourStepper = new HourStepper(this);
    m_minuteStepper = new MinuteStepper(this);
    row->addWidget(m_hourStepper);
    row->addWidget(m_minuteStepper);
    m_minuteStepper->setHourStepper(m_hourStepper);
    m_hourStepper->setInitialVal();
}

int TimePicker::hours() const
{
    // The stepper is asked each time because m_hours is written only by showTime(), which the
    // stepper form does not call.
    return m_hourStepper ? m_hourStepper->value() : m_hours;
}

int TimePicker::minutes() const
{
    return m_minuteStepper ? m_minuteStepper->value() : m_minutes;
}

void TimePicker::setParentDatePicker(QObject *picker)
{
    // Held in a QPointer, so it turns null if the date picker is destroyed first. The minute
    // stepper gets it as well, because minute steps are announced without passing through
    // accept().
    m_parentDatePicker = picker;
    if (m_minuteStepper)
        m_minuteStepper->setParentDatePicker(picker);
}

void TimePicker::showTime(int hours, int minutes)
{
    m_hours = hours;
    m_minutes = minutes;
    if (m_text)
        m_text->setText(TimeText::twelveHour(hours, minutes));
    if (m_spinner)
        setSpinnerTo(m_clock.now().date(), hours, minutes);
}

void TimePicker::setSpinnerTo(QDate day, int hours, int minutes)
{
    m_spinner->setSelectedDate(WallClock::at(day, QTime(hours, minutes)));
}

void TimePicker::setInitialTime(int hours, int minutes, QDate day)
{
    m_initialTime = QTime(hours, minutes);
    if (m_hourStepper) {
        m_hourStepper->setInitialValue(hours);
        m_hourStepper->setValue(hours);
    }
    if (m_minuteStepper)
        m_minuteStepper->setValue(minutes);
    if (m_text)
        showTime(hours, minutes);
    // This must follow showTime(), which sets the spinner to today's date and would otherwise
    // overwrite the given day.
    if (m_spinner)
        setSpinnerTo(day.isValid() ? day : m_clock.now().date(), hours, minutes);
}

void TimePicker::setScheduleWindow(int startHour, int startMinute, int endHour, int endMinute)
{
    const int endFrom = TimeBlackouts::windowEndMinute(endMinute);
    if (m_hourStepper) {
        m_hourStepper->setMinimum(startHour);
        m_hourStepper->setMaximum(endHour);
    }
    if (m_minuteStepper) {
        // A window that starts on the full hour cuts no minutes off that hour. For a start at 8:30
        // the hour minimum is 8 and the minute minimum 30 is passed together with hour 8, as it
        // concerns that hour alone.
        if (startMinute > 0)
            m_minuteStepper->setRangeMinimum(startMinute, startHour);
        m_minuteStepper->setRangeMaximum(endFrom, endHour);
    }
}

void TimePicker::prepareBlackoutsForDate(QDate day)
{
    // What was kept for an earlier day goes first, so the pending lists never mix two days.
    m_pendingHours.clear();
    m_pendingMinutes.clear();
    if (!day.isValid())
        return;
    if (m_hourStepper)
        m_hourStepper->clearBlackouts();
    if (m_minuteStepper)
        m_minuteStepper->clearBlackouts();
    // Both entry lists are dereferenced unchecked. They start as empty lists, and the setters must
    // not be given null. Entries set later have no effect until this method runs again.
    const DayExclusions exclusions = TimeBlackouts::forDate(day, *m_blackouts, *m_daysBlackout);
    for (const HourExclusion &h : exclusions.hours) {
        if (m_hourStepper)
            m_hourStepper->addBlackoutEntry(h.firstHour, h.endHour);
        else
            m_pendingHours.append(h);
    }
    for (const MinuteExclusion &m : exclusions.minutes) {
        if (m_minuteStepper)
            m_minuteStepper->addBlackoutTimeEntry(m.hour, m.from, m.to);
        else
            m_pendingMinutes.append(m);
    }
    // The hour is initialised last, when the day's hour and minute exclusions are all in place.
    if (m_hourStepper)
        m_hourStepper->setInitialVal();
}

void TimePicker::accept()
{
    // Only the time of the spinner's date counts; the day is dropped. The new time is stored and
    // the pop-up closed before the event goes out, so a listener that reads hours() and minutes()
    // gets the accepted values. The spinner form alone connects this slot, so the spinner and the
    // pop-up exist here.
    const QTime chosen = m_spinner->selectedDate().time();
    showTime(chosen.hour(), chosen.minute());
    m_popUp->setDisplayPopUp(false);
    DatePickerEvent event({}, m_parentDatePicker);
    StageListener::dispatchOnStage(this, event);
}

} // namespace qtx

#include "moc_TimePicker.cpp"
