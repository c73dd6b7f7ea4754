/*
 * Drives the mobile calendar as a user would, with real mouse events on a shown widget, and checks
 * the mode, date, visible range and signals that follow. A helper puts the calendar on a window,
 * gives it a date, a mode and the theme, and hands it a list of items that the test owns. Tests
 * fill that list, call refresh(), and then ask the calendar where an item or header lies in order
 * to tap it or read its pixels.
 */
#include "calendar/widgets/CalendarItemRenderer.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using Mode = MobileCalendar::Mode;

// The number doubles as the title, and the end follows from the length: 9:00 with 120 minutes ends
// at 11:00. The object is shared, so a test can still change it through the returned item, as the
// colour test does for auditIsLive.
CalendarItem item(const QString &number, const QDateTime &start, int minutes)
{
    auto made = std::make_shared<QtxCalendarObject>();
    made->visitNumber = number;
    made->title = number;
    made->startTime = start;
    made->endTime = start.addSecs(minutes * 60);
    return made;
}

// A calendar on screen in the theme of the application, at a date of the test's choosing.
struct Shown {
    // The calendar is given the address of this list. Members are destroyed in reverse order, so
    // declaring it first keeps it alive longer than the calendar.
    CalendarItems items;
    // No layout on the window: a top-level window whose limits change draws a platform warning.
    QWidget stage;
    // A child of the stage and also a member, so it has to be declared after the stage. It is then
    // destroyed first and takes itself off its parent; the other way round the stage would delete
    // an object that is not on the heap.
    MobileCalendar calendar{&stage};

    explicit Shown(QDate date, Mode mode = Mode::Month, QSize size = QSize(360, 560))
    {
        // Mode and date are set before a test can attach a signal spy, so the changes made here
        // are not in its counts.
        calendar.setDisplayMode(mode);
        calendar.setCurrentDate(date);
        stage.resize(size);
        calendar.resize(size);
        stage.show();
        CalendarStyler::applyMobileTheme(calendar);
        // Tests that change the list afterwards call refresh() before they ask for positions.
        calendar.setItems(&items);
    }

    // Takes a rectangle in the calendar's coordinates, as itemRect, moreRect and weekNumberRect
    // return it, and moves its centre into those of the body, which receives the events. Press and
    // release share one point, because a release further away does not count as a tap.
    void tap(const QRect &inCalendar)
    {
        QWidget *body = calendar.body();
        const QPoint at = body->mapFrom(&calendar, inCalendar.center());
        QTest::mousePress(body, Qt::LeftButton, {}, at);
        QTest::mouseRelease(body, Qt::LeftButton, {}, at);
    }
};

// Renders the widget with its children afresh at each call, so the result shows the present state.
// The point is used directly as an image position, which holds at a device pixel ratio of 1.
QRgb pixelAt(QWidget *widget, const QPoint &point)
{
    return widget->grab().toImage().pixel(point);
}
} // namespace

class tst_MobileCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // The scale factor is global to the program. It is reset here and not at the end of the test
    // that sets it, since a failed check leaves the test function early while cleanup() still
    // runs.
    void cleanup() { AuditConstants::resetDeviceState(); }

    void navigationReportsEachRangeChangeOnce();
    void headerWeekNumberAndMoreOpenTheirPeriods();
    void tapOnAnItemReportsItsTimes();
    void rendererColoursTellTheItemsApart();
    void shortItemIsDrawnAtTheFloor();
    void themeFollowsTheScaleFactor();
};

void tst_MobileCalendar::navigationReportsEachRangeChangeOnce()
{
    Shown shown(QDate(2026, 3, 18));
    QSignalSpy ranges(&shown.calendar, &MobileCalendar::rangeChanged);
    // The month view begins on the Monday of the week that holds the 1st. 1 March 2026 is a
    // Sunday, so that is 23 February.
    QCOMPARE(shown.calendar.visibleRange().start, QDateTime(QDate(2026, 2, 23), QTime(0, 0)));
    QCOMPARE(shown.calendar.periodLabel()->text(), u"March 2026"_s);
    // Up is of no use in month view.
    QVERIFY(!shown.calendar.upButton()->isVisible());

    QTest::mouseClick(shown.calendar.nextButton(), Qt::LeftButton);
    QCOMPARE(ranges.count(), 1);
    // Going a month on keeps the day of the month.
    QCOMPARE(shown.calendar.currentDate(), QDate(2026, 4, 18));
    QTest::mouseClick(shown.calendar.previousButton(), Qt::LeftButton);
    QCOMPARE(ranges.count(), 2);

    // A date inside the shown month changes nothing that is loaded.
    shown.calendar.setCurrentDate(QDate(2026, 3, 2));
    QCOMPARE(ranges.count(), 2);
    // The same mode again is no change.
    shown.calendar.setDisplayMode(Mode::Month);
    QCOMPARE(ranges.count(), 2);

    // The week is taken around the current date, by now 2 March, which is itself a Monday. The
    // range ends at the last second of Sunday and not at midnight of the next day.
    shown.calendar.setDisplayMode(Mode::Week);
    QCOMPARE(ranges.count(), 3);
    QCOMPARE(shown.calendar.visibleRange().start, QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    QCOMPARE(shown.calendar.visibleRange().end, QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59)));
    // Next moves seven days here, from 2 to 9 March, which is the fourth report. Up then returns
    // to the month and makes the fifth.
    QTest::mouseClick(shown.calendar.nextButton(), Qt::LeftButton);
    QCOMPARE(shown.calendar.currentDate(), QDate(2026, 3, 9));
    QTest::mouseClick(shown.calendar.upButton(), Qt::LeftButton);
    QCOMPARE(shown.calendar.displayMode(), Mode::Month);
    QCOMPARE(ranges.count(), 5);
}

void tst_MobileCalendar::headerWeekNumberAndMoreOpenTheirPeriods()
{
    // February 2027: four weeks, Monday the 1st to Sunday the 28th.
    Shown shown(QDate(2027, 2, 10));
    const QDate busy(2027, 2, 17);
    // Eight visits of half an hour, from 8:00 to 15:00 on the hour, which are more than a day of
    // the month view has room for at this size.
    for (int i = 0; i < 8; ++i)
        shown.items.append(item(u"V%1"_s.arg(i), QDateTime(busy, QTime(8 + i, 0)), 30));
    shown.calendar.refresh();
    const int hidden = shown.calendar.hiddenCount(busy);
    QVERIFY(hidden > 0);
    QVERIFY(!shown.calendar.moreRect(busy).isEmpty());
    // What is drawn plus what is counted is every item of the day.
    int drawn = 0;
    // An item that is not drawn has an empty rectangle, which is how the calendar tells which ones
    // it left out.
    for (const CalendarItem &each : shown.items)
        drawn += shown.calendar.itemRect(each).isEmpty() ? 0 : 1;
    QCOMPARE(drawn + hidden, 8);

    QSignalSpy ranges(&shown.calendar, &MobileCalendar::rangeChanged);
    shown.tap(shown.calendar.moreRect(busy));
    QCOMPARE(shown.calendar.displayMode(), Mode::Day);
    QCOMPARE(shown.calendar.currentDate(), busy);
    // The tap changes the mode as well as the date, from the 10th to the 17th, yet the range is
    // reported once.
    QCOMPARE(ranges.count(), 1);
    // In the day every one of them has its place.
    for (const CalendarItem &each : shown.items)
        QVERIFY(!shown.calendar.itemRect(each).isEmpty());

    // Up climbs one step at a time: from day to week, then from week to month.
    QTest::mouseClick(shown.calendar.upButton(), Qt::LeftButton);
    QTest::mouseClick(shown.calendar.upButton(), Qt::LeftButton);
    QCOMPARE(shown.calendar.displayMode(), Mode::Month);
    shown.tap(shown.calendar.weekNumberRect(QDate(2027, 2, 8)));
    QCOMPARE(shown.calendar.displayMode(), Mode::Week);
    QCOMPARE(shown.calendar.visibleRange().start.date(), QDate(2027, 2, 8));
    // A day's header in week view opens the day.
    const QRect header = shown.calendar.dayHeaderRect(QDate(2027, 2, 11));
    QVERIFY(!header.isEmpty());
    // tap() sends its events to the body, so the header is clicked through whichever child widget
    // lies under its centre. The position must be translated for that widget.
    QWidget *bar = shown.calendar.childAt(header.center());
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->mapFrom(&shown.calendar, header.center()));
    QCOMPARE(shown.calendar.displayMode(), Mode::Day);
    QCOMPARE(shown.calendar.currentDate(), QDate(2027, 2, 11));
}

void tst_MobileCalendar::tapOnAnItemReportsItsTimes()
{
    Shown shown(QDate(2026, 3, 18), Mode::Week);
    const CalendarItem first = item(u"V1"_s, QDateTime(QDate(2026, 3, 18), QTime(9, 0)), 60);
    // Runs from 9:30 to 10:30 and so overlaps the first, 9:00 to 10:00, by half an hour.
    const CalendarItem second = item(u"V2"_s, QDateTime(QDate(2026, 3, 18), QTime(9, 30)), 60);
    shown.items = {first, second};
    shown.calendar.refresh();
    QSignalSpy taps(&shown.calendar, &MobileCalendar::itemTapped);
    shown.tap(shown.calendar.itemRect(second));
    QCOMPARE(taps.count(), 1);
    // The signal carries the item, its start and its end, in that order.
    QCOMPARE(taps.at(0).at(0).value<CalendarItem>(), second);
    QCOMPARE(taps.at(0).at(1).toDateTime(), second->startTime);
    QCOMPARE(taps.at(0).at(2).toDateTime(), second->endTime);
    // Overlapping, side by side: each tap reaches its own.
    QVERIFY(!shown.calendar.itemRect(first).intersects(shown.calendar.itemRect(second)));
    shown.tap(shown.calendar.itemRect(first));
    QCOMPARE(taps.at(1).at(0).value<CalendarItem>(), first);
    // A press that moves away is a scroll, not a tap.
    QWidget *body = shown.calendar.body();
    const QPoint from = body->mapFrom(&shown.calendar, shown.calendar.itemRect(first).center());
    // The release comes 60 pixels below the press, so the count must stay at the two taps made
    // before.
    QTest::mousePress(body, Qt::LeftButton, {}, from);
    QTest::mouseRelease(body, Qt::LeftButton, {}, from + QPoint(0, 60));
    QCOMPARE(taps.count(), 2);
}

void tst_MobileCalendar::rendererColoursTellTheItemsApart()
{
    Shown shown(QDate(2026, 3, 18), Mode::Day, QSize(400, 700));
    const QDate day(2026, 3, 18);
    const CalendarItem live = item(u"V1"_s, QDateTime(day, QTime(9, 0)), 120);
    const CalendarItem done = item(u"V2"_s, QDateTime(day, QTime(12, 0)), 120);
    done->auditIsLive = false;
    const CalendarItem activity = item({}, QDateTime(day, QTime(15, 0)), 120);
    activity->isActivity = true;
    shown.items = {live, done, activity};
    shown.calendar.refresh();
    // The bottom colours are the ones the desktop renderers are tested for, so a visit looks alike
    // in both calendars.
    const struct {
        CalendarItem item;
        QRgb bottom;
    } cases[] = {{live, 0x6F9AD3}, {done, 0xF4EA73}, {activity, 0x666666}};
    for (const auto &[each, bottom] : cases) {
        const QRect rect = shown.calendar.itemRect(each);
        QVERIFY(!rect.isEmpty());
        // The fill runs from white at the top to the item's colour at the bottom.
        const QPoint low(rect.left() + rect.width() - 6, rect.bottom() - 2);
        const QColor seen(pixelAt(&shown.calendar, low));
        const QColor wanted(bottom);
        QVERIFY2(qAbs(seen.red() - wanted.red()) < 24 && qAbs(seen.green() - wanted.green()) < 24
                && qAbs(seen.blue() - wanted.blue()) < 24,
            qPrintable(seen.name()));
        // Same column as the lower sample, so the two differ only in how far down the gradient
        // they lie.
        const QColor top(pixelAt(&shown.calendar, QPoint(rect.left() + rect.width() - 6, rect.top() + 3)));
        QVERIFY2(top.lightness() > seen.lightness(), qPrintable(top.name()));
    }
}

void tst_MobileCalendar::shortItemIsDrawnAtTheFloor()
{
    Shown shown(QDate(2026, 3, 18), Mode::Week, QSize(700, 480));
    // At 480 pixels for 24 hours an hour is 20 pixels high, so one minute would be a third of a
    // pixel. itemRect itself reports the raised height of 17, so the place to tap grows along with
    // the drawing.
    const CalendarItem minute = item(u"V1"_s, QDateTime(QDate(2026, 3, 18), QTime(10, 0)), 1);
    shown.items = {minute};
    shown.calendar.refresh();
    QCOMPARE(shown.calendar.itemRect(minute).height(), 17);
    // A whole day is as high as the control.
    QCOMPARE(shown.calendar.hourHeight(), 480 / 24.0);
}

void tst_MobileCalendar::themeFollowsTheScaleFactor()
{
    // Must come before the calendar is built, because the helper applies the theme in its
    // constructor.
    AuditConstants::setAppScaleFactor(2);
    Shown shown(QDate(2026, 3, 18), Mode::Month, QSize(720, 1200));
    QCOMPARE(shown.calendar.dayBarHeight(), 60);
    QCOMPARE(shown.calendar.dayBarFontSize(), 28.0);
    QCOMPARE(shown.calendar.barHeight(), 110);
    QCOMPARE(shown.calendar.barFontSize(), 32.0);
    // The cast gives null unless the theme has installed its own item renderer.
    QVERIFY(dynamic_cast<const QTXMobileCalendarItemRenderer *>(shown.calendar.renderer()));
    QCOMPARE(shown.calendar.periodLabel()->font().pixelSize(), 32);
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_MobileCalendar)
#include "tst_MobileCalendar.moc"
