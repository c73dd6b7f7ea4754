#pragma once

#include "controls/TimeBlackouts.h"
#include "platform/core/Clock.h"

#include <QPointer>
#include <QTime>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QToolButton;

namespace qtx {

class HourStepper;
class MinuteStepper;
class MobilePopUpAnchor;
class QTXDateSpinner;

// A time of day shown as a 12-hour text, changed in one of two forms. The
// spinner form (a trigger that opens a pop-up with a time spinner, Accept and
// Cancel) lets any time be chosen. The stepper form (hour and minute steppers)
// skips the blocked hours and minutes of the day and the daily window. A
// picker without stepper parts keeps what it is given for them. An accepted
// time or a minute step is announced on the stage as "pickerDateSet" for the
// parent date picker.
class TimePicker : public QWidget
{
    Q_OBJECT

public:
    enum class Form { Spinner, Steppers };

    explicit TimePicker(
        Form form = Form::Spinner, QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] int hours() const;
    [[nodiscard]] int minutes() const;

    // The day may be null (today).
    void setInitialTime(int hours, int minutes, QDate day = {});
    void setScheduleWindow(int startHour, int startMinute, int endHour, int endMinute);
    void prepareBlackoutsForDate(QDate day);

    void setBlackouts(TimeBlackouts::DateEntries entries) { m_blackouts = std::move(entries); }
    void setDaysBlackout(TimeBlackouts::WeekdayEntries entries) { m_daysBlackout = std::move(entries); }
    void setParentDatePicker(QObject *picker);
    [[nodiscard]] QObject *parentDatePicker() const { return m_parentDatePicker; }

    // The exclusions of the prepared day, kept where the stepper parts do not exist.
    [[nodiscard]] const QList<HourExclusion> &pendingHourExclusions() const { return m_pendingHours; }
    [[nodiscard]] const QList<MinuteExclusion> &pendingMinuteExclusions() const { return m_pendingMinutes; }

    // Parts; each may be missing in a form.
    [[nodiscard]] QLineEdit *lblDisplay() const { return m_text; }
    [[nodiscard]] QToolButton *btnTrigger() const { return m_trigger; }
    [[nodiscard]] MobilePopUpAnchor *popUp() const { return m_popUp; }
    [[nodiscard]] QTXDateSpinner *spinner() const { return m_spinner; }
    [[nodiscard]] QAbstractButton *btnAccept() const { return m_accept; }
    [[nodiscard]] QAbstractButton *btnCancel() const { return m_cancel; }
    [[nodiscard]] HourStepper *hourStepper() const { return m_hourStepper; }
    [[nodiscard]] MinuteStepper *minuteStepper() const { return m_minuteStepper; }

private:
    void buildSpinnerForm();
    void buildStepperForm();
    void showTime(int hours, int minutes);
    void setSpinnerTo(QDate day, int hours, int minutes);
    void accept();

    const Clock &m_clock;
    int m_hours = 0;
    int m_minutes = 0;
    std::optional<QTime> m_initialTime;
    QPointer<QObject> m_parentDatePicker;
    TimeBlackouts::DateEntries m_blackouts = std::make_shared<QList<DateTimeBlackout>>();
    TimeBlackouts::WeekdayEntries m_daysBlackout = std::make_shared<QList<WeekdayTimeBlackout>>();
    QList<HourExclusion> m_pendingHours;
    QList<MinuteExclusion> m_pendingMinutes;

    QLineEdit *m_text = nullptr;
    QToolButton *m_trigger = nullptr;
    MobilePopUpAnchor *m_popUp = nullptr;
    QTXDateSpinner *m_spinner = nullptr;
    QAbstractButton *m_accept = nullptr;
    QAbstractButton *m_cancel = nullptr;
    HourStepper *m_hourStepper = nullptr;
    MinuteStepper *m_minuteStepper = nullptr;
};

} // namespace qtx
