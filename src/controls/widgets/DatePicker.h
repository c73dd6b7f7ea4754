#pragma once

#include "controls/TimeBlackouts.h"
#include "platform/core/Clock.h"
#include "platform/ui/CommitScheduler.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace qtx {

class DateField;
class TimePicker;

// A caption, a date field and, once a day is chosen where times are allowed,
// a time picker beside the field. It carries the blocked times of days and of
// weekdays and the daily window, and hands them to its time picker. A picked
// day is announced with "pickerDateSet" on the picker itself, when anybody
// listens there.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    enum class ViewState { NoTime, Time };

    explicit DatePicker(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    void setInitialDate(const QDateTime &date);
    // Null when no day is chosen; else the chosen day at the time picker's
    // time, or at midnight while there is no time picker.
    [[nodiscard]] QDateTime date() const;
    // A null date empties the field's text and hides the time picker; a date
    // becomes the chosen day without moving the field.
    void setDate(const QDateTime &date);

    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    [[nodiscard]] bool timeAllowed() const { return m_timeAllowed; }
    void setTimeAllowed(bool allowed) { m_timeAllowed = allowed; }

    void setScheduleTimeWindow(int startHour, int startMinute, int endHour, int endMinute);
    void addBlackoutTimeEntry(QDate day, int startHour, int startMinute, int endHour, int endMinute);
    void addBlackoutTimeForDayOfWeek(int weekday, int startHour, int startMinute, int endHour, int endMinute);

    [[nodiscard]] ViewState viewState() const { return m_state; }
    [[nodiscard]] QLabel *lblDisplay() const { return m_caption; }
    [[nodiscard]] DateField *dateChooser() const { return m_dateChooser; }
    // Nothing until the picker first shows a time.
    [[nodiscard]] TimePicker *timePicker() const { return m_timePicker; }
    // Runs a pending commit now.
    void validateNow() { m_commit.validateNow(); }

private:
    void trackDateChange(QDate day);
    void enterState(ViewState state);
    void commitProperties();
    void createTimePicker();

    const Clock &m_clock;
    QDate m_chosen;
    QString m_label;
    bool m_timeAllowed = false;
    std::optional<QTime> m_initialTime;
    struct Window {
        int startHour = 0;
        int startMinute = 0;
        int endHour = 0;
        int endMinute = 0;
    };
    std::optional<Window> m_window;
    TimeBlackouts::DateEntries m_timeEntries = std::make_shared<QList<DateTimeBlackout>>();
    TimeBlackouts::WeekdayEntries m_dayEntries = std::make_shared<QList<WeekdayTimeBlackout>>();
    ViewState m_state = ViewState::NoTime;

    QLabel *m_caption = nullptr;
    DateField *m_dateChooser = nullptr;
    TimePicker *m_timePicker = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
