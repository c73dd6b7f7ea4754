/*
 * Checks how a DateRange ties its start picker to its end picker. Tapping a start day, accepting a
 * start time or moving the focus out of the start sets the end to the start plus duration and
 * enables the end picker; changes to the end leave the start alone. Initial dates only fill the
 * pickers, so a start given that way leaves an empty end empty and disabled. A tapped start day
 * also becomes the first day the end may take. Blocked weekdays go to both pickers, blocked dates
 * and times to the start alone.
 */
#include "controls/DatePickerEvent.h"
#include "controls/PickerTestSupport.h"
#include "controls/TimeText.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "support/LogCapture.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DateRange : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

    // A screen with ranges whose pickers both allow a time, as the scheduling screens lay them out.
    std::unique_ptr<QWidget> screen(QList<DateRange *> &ranges, int count = 1)
    {
        // The host owns the ranges, and callers get plain pointers through the list. If the window
        // is never exposed, those pointers dangle once this function returns, so callers check the
        // host before they use ranges.
        auto host = std::make_unique<QWidget>();
        host->resize(1024, 768);
        for (int i = 0; i < count; ++i) {
            auto *range = new DateRange(host.get(), m_clock);
            range->lowPicker()->setLabel(u"Start"_s);
            range->lowPicker()->setTimeAllowed(true);
            range->highPicker()->setLabel(u"End"_s);
            range->highPicker()->setTimeAllowed(true);
            // Ranges are 160 high and placed 200 apart, so two of them never overlap and a click
            // lands in the one it is meant for.
            range->setGeometry(10, 10 + i * 200, 900, 160);
            ranges.append(range);
        }
        host->show();
        if (!QTest::qWaitForWindowExposed(host.get()))
            return {};
        return host;
    }

    // The range as a scheduling screen fills it with a visit's start and end.
    static void showVisit(DateRange *range, const QDateTime &start, const QDateTime &end)
    {
        // Neither call applies the duration, so the end keeps the value given here. The time
        // pickers appear, and take over the two times, only when the events are processed; tests
        // that choose a time straight afterwards rely on that.
        range->setStartInitialDate(start);
        range->setEndInitialDate(end);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void endFollowsAPickedStart_data()
    {
        QTest::addColumn<QTime>("startTime");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QDateTime>("end");
        // The default duration is two hours: 10:15 becomes 12:15.
        QTest::newRow("10:15, default duration")
            << QTime(10, 15) << DateRange::DEFAULT_DURATION << QDateTime(QDate(2026, 6, 16), QTime(12, 15));
        QTest::newRow("23:30 plus 2 is the next day")
            << QTime(23, 30) << 2.0 << QDateTime(QDate(2026, 6, 17), QTime(1, 30));
        // Only the whole hours of the duration count. 1.5 adds one hour, giving 11:15; rounding
        // would give 12:15.
        QTest::newRow("1.5 hours give one")
            << QTime(10, 15) << 1.5 << QDateTime(QDate(2026, 6, 16), QTime(11, 15));
    }
    void endFollowsAPickedStart()
    {
        QFETCH(QTime, startTime);
        QFETCH(double, duration);
        QFETCH(QDateTime, end);
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        // The duration is set before the start is picked, since the end is worked out at that
        // moment.
        range->duration = duration;
        QVERIFY(!range->highPicker()->isEnabled());
        // This gives the start its time of day. Once the events are processed the time picker
        // holds it, and the tap on the 16th changes the day but keeps the time.
        range->setStartInitialDate(QDateTime(QDate(2026, 6, 12), startTime));
        QCoreApplication::processEvents();
        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 16)));
        QCOMPARE(range->lowPicker()->date(), QDateTime(QDate(2026, 6, 16), startTime));
        QVERIFY(range->highPicker()->isEnabled());
        QCOMPARE(range->highPicker()->date(), end);
        // The computed end has to reach the field and the time label of the end picker too, not
        // just its date().
        QCOMPARE(range->highPicker()->dateChooser()->text(), end.date().toString(u"MM/dd/yyyy"_s));
        QCOMPARE(range->highPicker()->timePicker()->lblDisplay()->text(),
            TimeText::twelveHour(end.time().hour(), end.time().minute()));
    }

    void startWithoutATimeEndsAtTwo()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 16)));
        // A start without a time counts from 0:00, and the default two hours make that 2:00.
        QCOMPARE(range->highPicker()->date(), QDateTime(QDate(2026, 6, 16), QTime(2, 0)));
    }

    void acceptedStartTimeMovesTheEnd()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        showVisit(
            range, QDateTime(QDate(2026, 6, 12), QTime(9, 0)), QDateTime(QDate(2026, 6, 12), QTime(11, 0)));
        QVERIFY(range->highPicker()->isEnabled());
        // 14:20 plus the default two hours gives 16:20. The day stays the 12th, because only a
        // time was accepted.
        QVERIFY(test::chooseTime(range->lowPicker()->timePicker(), QTime(14, 20)));
        QCOMPARE(range->highPicker()->date(), QDateTime(QDate(2026, 6, 12), QTime(16, 20)));
        QCOMPARE(range->highPicker()->timePicker()->lblDisplay()->text(), u"4:20 PM"_s);
    }

    void theEndPickerMovesNothing()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        showVisit(
            range, QDateTime(QDate(2026, 6, 12), QTime(9, 0)), QDateTime(QDate(2026, 6, 12), QTime(11, 0)));
        // The end is moved by day and by time, the two kinds of input that would shift the other
        // picker if they were made in the start.
        QVERIFY(test::tapDay(range->highPicker()->dateChooser(), QDate(2026, 6, 14)));
        QVERIFY(test::chooseTime(range->highPicker()->timePicker(), QTime(18, 0)));
        QCOMPARE(range->lowPicker()->date(), QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
        QCOMPARE(range->highPicker()->date(), QDateTime(QDate(2026, 6, 14), QTime(18, 0)));
    }

    void floorCeilingAndTheEndsRangeFromTheStart()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        range->setFloorDate(QDate(2026, 6, 5));
        range->setCeilingDate(QDate(2026, 6, 25));
        const DateRangeRecord valid{QDate(2026, 6, 5), QDate(2026, 6, 25)};
        // Floor and ceiling reach both pickers at once, before any day is picked.
        QCOMPARE(range->lowPicker()->dateChooser()->model().selectableRange(), valid);
        QCOMPARE(range->highPicker()->dateChooser()->model().selectableRange(), valid);

        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 15)));
        // The tapped start day replaces the floor as the lower limit of the end picker, while the
        // ceiling of 25 June stays.
        QCOMPARE(range->highPicker()->dateChooser()->model().selectableRange(),
            (DateRangeRecord{QDate(2026, 6, 15), QDate(2026, 6, 25)}));
        // A day before the start is refused in the end picker.
        QVERIFY(test::tapDay(range->highPicker()->dateChooser(), QDate(2026, 6, 14)));
        QVERIFY(range->highPicker()->dateChooser()->isCalendarOpen());
        range->highPicker()->dateChooser()->closeCalendar();
        // The end still has the day it got from the start: 15 June at 0:00 plus two hours falls on
        // the same day.
        QCOMPARE(range->highPicker()->date().date(), QDate(2026, 6, 15));

        // Setting the ceiling again gives both the shared range once more.
        range->setCeilingDate(QDate(2026, 6, 28));
        // The lower limit is the floor, 5 June, again. The limit taken from the start is lost,
        // although the start is still 15 June.
        QCOMPARE(range->highPicker()->dateChooser()->model().selectableRange(),
            (DateRangeRecord{QDate(2026, 6, 5), QDate(2026, 6, 28)}));
    }

    void endWithoutACeilingIsOpen()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 15)));
        // With no ceiling the record gets an invalid QDate as its end, which DateFieldModel reads
        // as no upper limit.
        QCOMPARE(range->highPicker()->dateChooser()->model().selectableRange(),
            (DateRangeRecord{QDate(2026, 6, 15), QDate()}));
    }

    void blockedWeekdays_data()
    {
        QTest::addColumn<std::optional<int>>("weekday");
        QTest::addColumn<QList<int>>("disabled");
        QTest::addColumn<QString>("logged");
        QTest::newRow("Sunday") << std::optional<int>(0) << QList<int>{0} << QString();
        QTest::newRow("Saturday") << std::optional<int>(6) << QList<int>{6} << QString();
        // Numbers from 0 to 7 are accepted, so 7 is stored and nothing is logged, while -1 and 8
        // are refused and leave both lists empty.
        QTest::newRow("7 is taken without a warning") << std::optional<int>(7) << QList<int>{7} << QString();
        QTest::newRow("-1 is refused")
            << std::optional<int>(-1) << QList<int>{}
            << u"WARN addBlackoutDayOfWeek:Submitted blackout day not valid, function end, number=-1"_s;
        QTest::newRow("8 is refused")
            << std::optional<int>(8) << QList<int>{}
            << u"WARN addBlackoutDayOfWeek:Submitted blackout day not valid, function end, number=8"_s;
        // An empty optional stands for input that is not a number. It is logged as an error, where
        // a number outside the limits is only a warning.
        QTest::newRow("no number")
            << std::optional<int>() << QList<int>{}
            << u"ERROR addBlackoutDayOfWeek:Submitted blackout day of week not a number, function end"_s;
    }
    void blockedWeekdays()
    {
        QFETCH(std::optional<int>, weekday);
        QFETCH(QList<int>, disabled);
        QFETCH(QString, logged);
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        // Capturing starts after the screen is built, so messages from the setup cannot get into
        // the comparison.
        test::LogCapture log;
        range->addBlackoutDayOfWeek(weekday);
        QCOMPARE(range->lowPicker()->dateChooser()->model().disabledDays(), disabled);
        QCOMPARE(range->highPicker()->dateChooser()->model().disabledDays(), disabled);
        QStringList complaints;
        // Messages below Warn are skipped, so ordinary information does not count as a complaint.
        // The level name is put in front so that the rows can tell a warning from an error.
        for (const LogEvent &e : log.events()) {
            if (e.level >= LogLevel::Warn)
                complaints.append(logLevelName(e.level) + u' ' + e.message);
        }
        // Whole lists are compared, so a second complaint fails the row just as a missing one
        // does.
        QCOMPARE(complaints, logged.isEmpty() ? QStringList() : QStringList{logged});
        // Day 7 disables no day of the week.
        if (weekday == 7) {
            // 14 June 2026 is a Sunday, so the seven days run through one full week.
            for (int i = 0; i < 7; ++i)
                QVERIFY(
                    range->lowPicker()->dateChooser()->model().isSelectable(QDate(2026, 6, 14).addDays(i)));
        }
    }

    void blockedDayOnlyInTheStartPicker()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        // Blocked before the visit is shown. The visit is on the 17th, so a refused tap on the
        // 18th can be told from an accepted one.
        range->addBlackoutDate(QDate(2026, 6, 18));
        showVisit(
            range, QDateTime(QDate(2026, 6, 17), QTime(9, 0)), QDateTime(QDate(2026, 6, 17), QTime(11, 0)));
        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 18)));
        QVERIFY(range->lowPicker()->dateChooser()->isCalendarOpen());
        range->lowPicker()->dateChooser()->closeCalendar();
        QCOMPARE(range->lowPicker()->date().date(), QDate(2026, 6, 17));
        // The same day is free in the end picker, so a visit may end on a day on which it may not
        // start.
        QVERIFY(test::tapDay(range->highPicker()->dateChooser(), QDate(2026, 6, 18)));
        QCOMPARE(range->highPicker()->date().date(), QDate(2026, 6, 18));

        test::LogCapture log;
        range->addBlackoutDate(QDate());
        QVERIFY(log.contains(
            LogLevel::Error, u"addBlackoutDate:Submitted blackout date is null, function end"_s));
        // The one entry is 18 June from above: a single blocked day is kept as a range, and the
        // null date adds none.
        QCOMPARE(range->lowPicker()->dateChooser()->model().disabledRanges().size(), 1);
    }

    void blockedTimesGoToTheStartsTimePicker()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        range->addBlackoutTime(QDate(2026, 6, 17), 12, 30, 15, 15);
        range->addBlackoutTimeForDayOfWeek(3, 7, 0, 9, 0); // Wednesdays
        QVERIFY(test::tapDay(range->lowPicker()->dateChooser(), QDate(2026, 6, 17)));
        QCoreApplication::processEvents();
        // 17 June is a Wednesday, so both entries apply, the one for the date first. 12:30 to
        // 15:15 becomes the hours 13 to 15.
        QCOMPARE(range->lowPicker()->timePicker()->pendingHourExclusions(),
            (QList<HourExclusion>{{13, 15}, {7, 9}}));
        // The end has a time picker as well, because the tap gave it a date, but no blocked hours
        // are passed to it.
        QVERIFY(range->highPicker()->timePicker()->pendingHourExclusions().isEmpty());
    }

    void twoRangesOnOneScreenAreIndependent()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges, 2);
        QVERIFY(host);
        DateRange *first = ranges.at(0);
        DateRange *second = ranges.at(1);
        // The second range is filled first, so that anything leaking out of the first one would
        // overwrite known values.
        showVisit(
            second, QDateTime(QDate(2026, 6, 20), QTime(8, 0)), QDateTime(QDate(2026, 6, 20), QTime(9, 0)));

        first->setStartInitialDate(QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
        QCoreApplication::processEvents();
        QVERIFY(test::tapDay(first->lowPicker()->dateChooser(), QDate(2026, 6, 13)));
        QVERIFY(test::chooseTime(first->lowPicker()->timePicker(), QTime(15, 0)));
        // The tap moves the start to 13 June at 9:00 and the accepted time to 15:00, so the end
        // comes to 17:00.
        QCOMPARE(first->highPicker()->date(), QDateTime(QDate(2026, 6, 13), QTime(17, 0)));
        QCOMPARE(second->highPicker()->date(), QDateTime(QDate(2026, 6, 20), QTime(9, 0)));
        // The second range has no floor or ceiling and has only been given initial dates, which do
        // not limit its end picker.
        QCOMPARE(second->highPicker()->dateChooser()->model().selectableRange(), std::nullopt);

        // This visit lasted one hour, from 8:00 to 9:00, yet the new end is 12:00: the length of
        // the visit is not kept, the duration of two hours is used.
        QVERIFY(test::chooseTime(second->lowPicker()->timePicker(), QTime(10, 0)));
        QCOMPARE(second->highPicker()->date(), QDateTime(QDate(2026, 6, 20), QTime(12, 0)));
        QCOMPARE(first->highPicker()->date(), QDateTime(QDate(2026, 6, 13), QTime(17, 0)));
    }

    void focusLeavingTheStartAppliesTheDuration()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        // The line edit lies well below the range, so clicking it takes the focus out of the start
        // picker without touching the end picker.
        auto *elsewhere = new QLineEdit(host.get());
        elsewhere->setGeometry(10, 600, 200, 30);
        // The host is already visible, and a child added after that stays hidden until it is shown
        // itself.
        elsewhere->show();
        DateRange *range = ranges.first();
        range->setStartInitialDate(QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
        QCoreApplication::processEvents();
        // An initial start alone does not apply the duration. This state has to hold before the
        // focus moves, or the checks at the end would prove nothing.
        QVERIFY(!range->highPicker()->isEnabled());
        QVERIFY(!range->highPicker()->date().isValid());
        // Widgets receive the keyboard focus only in the active window, and without a change of
        // focus there is nothing to react to.
        QApplication::setActiveWindow(host.get());
        QTest::mouseClick(range->lowPicker()->timePicker()->lblDisplay(), Qt::LeftButton);
        QTRY_VERIFY(range->lowPicker()->timePicker()->lblDisplay()->hasFocus());
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QTRY_VERIFY(elsewhere->hasFocus());
        // The end may follow a little after the focus has moved, so this check retries while
        // events are processed.
        QTRY_VERIFY(range->highPicker()->isEnabled());
        QCOMPARE(range->highPicker()->date(), QDateTime(QDate(2026, 6, 12), QTime(11, 0)));
    }

    void clearEmptiesBoth()
    {
        QList<DateRange *> ranges;
        auto host = screen(ranges);
        QVERIFY(host);
        DateRange *range = ranges.first();
        range->setStartInitialDate(QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
        range->setEndInitialDate(QDateTime(QDate(2026, 6, 12), QTime(11, 0)));
        // No events are processed after the initial dates, so both pickers have to read empty even
        // though their times were still waiting to be taken over.
        range->clear();
        QVERIFY(!range->lowPicker()->date().isValid());
        QVERIFY(!range->highPicker()->date().isValid());
        QVERIFY(range->lowPicker()->dateChooser()->text().isEmpty());
    }
};

QTEST_MAIN(tst_DateRange)
#include "tst_DateRange.moc"
