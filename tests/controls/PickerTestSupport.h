#pragma once

#include "controls/widgets/DateField.h"
#include "controls/widgets/MobilePopUpAnchor.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "controls/widgets/TimePicker.h"
#include "platform/ui/SpinnerWheel.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace qtx::test {

// Opens the field's month calendar the way a person does, with a tap on its text.
inline QCalendarWidget *openCalendar(DateField *field)
{
    QTest::mouseClick(field->textField(), Qt::LeftButton);
    QCalendarWidget *calendar = field->calendar();
    // A calendar that never shows is no calendar a person could tap.
    if (calendar && !QTest::qWaitForWindowExposed(calendar->window()))
        return nullptr;
    return calendar;
}

// Taps a day of the month the calendar shows; false when the day is not on it.
inline bool tapDay(DateField *field, QDate day)
{
    QCalendarWidget *calendar = openCalendar(field);
    if (!calendar)
        return false;
    calendar->setCurrentPage(day.year(), day.month());
    auto *view = calendar->findChild<QTableView *>();
    const QAbstractItemModel *model = view->model();
    // The first of the month is the first cell that reads "1"; the days follow it.
    int first = -1;
    for (int cell = 0; cell < model->rowCount() * model->columnCount() && first < 0; ++cell) {
        const QModelIndex index = model->index(cell / model->columnCount(), cell % model->columnCount());
        if (model->data(index).toString() == QString::number(1))
            first = cell;
    }
    if (first < 0)
        return false;
    const int target = first + day.day() - 1;
    const QModelIndex index = model->index(target / model->columnCount(), target % model->columnCount());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

// Turns a wheel to the row with the text by tapping rows, as a person does.
inline bool turnWheelTo(SpinnerWheel *wheel, const QString &text)
{
    for (int guard = 0; guard < 200 && wheel->selectedItem() != text; ++guard) {
        const int target = int(wheel->items().indexOf(text));
        if (target < 0)
            return false;
        const int delta = target - wheel->selectedIndex();
        QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rowCentre(delta > 0 ? 1 : -1));
    }
    return wheel->selectedItem() == text;
}

// Opens a time picker's pop-up, turns its spinner to the time and accepts or cancels.
inline bool chooseTime(TimePicker *picker, QTime time, bool accept = true)
{
    if (!picker->popUp()->displayPopUp())
        QTest::mouseClick(picker->btnTrigger(), Qt::LeftButton);
    if (!picker->popUp()->displayPopUp())
        return false;
    QTXDateSpinner *spinner = picker->spinner();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    if (!turnWheelTo(spinner->hourList(), QString::number(hour12))
        || !turnWheelTo(spinner->minuteList(), QString::number(time.minute()).rightJustified(2, u'0'))
        || !turnWheelTo(
            spinner->meridianList(), spinner->meridianList()->items().at(time.hour() >= 12 ? 1 : 0)))
        return false;
    QTest::mouseClick(accept ? picker->btnAccept() : picker->btnCancel(), Qt::LeftButton);
    return !picker->popUp()->displayPopUp();
}

} // namespace qtx::test
