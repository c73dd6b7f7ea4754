#pragma once

#include "controls/DateFieldModel.h"
#include "platform/core/Clock.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace qtx {

class MobilePopUpAnchor;

// A text field with a month calendar that opens over the screen on a tap: the
// date field of the pickers. The calendar shows the days outside the selectable range and
// the disabled days and weekdays greyed out, and a tap on one of them is
// refused; a tap on any other day closes the calendar, shows the day and
// announces it.
class DateField : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView TEXT_FORMAT{"MM/dd/yyyy"};

    explicit DateField(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] QDate selectedDate() const { return m_selected; }
    // Selects the day and shows it, without announcing it.
    void setSelectedDate(QDate day);
    [[nodiscard]] QString text() const;
    // Empties the text; the calendar keeps its day.
    void clearText();

    void setSelectableRange(std::optional<DateRangeRecord> range);
    void setDisabledRanges(QList<DateRangeRecord> ranges);
    void setDisabledDays(QList<int> weekdays);
    [[nodiscard]] const DateFieldModel &model() const { return m_model; }

    void openCalendar();
    void closeCalendar();
    [[nodiscard]] bool isCalendarOpen() const;
    // The open month calendar, or nothing.
    [[nodiscard]] QCalendarWidget *calendar() const;
    [[nodiscard]] QLineEdit *textField() const { return m_text; }

Q_SIGNALS:
    // A selectable day was picked in the calendar (at midnight).
    void changed(QDate day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildCalendar();
    void markDays();
    void onCalendarClicked(QDate day);

    const Clock &m_clock;
    DateFieldModel m_model;
    QDate m_selected;
    QLineEdit *m_text = nullptr;
    QToolButton *m_button = nullptr;
    MobilePopUpAnchor *m_anchor = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace qtx
