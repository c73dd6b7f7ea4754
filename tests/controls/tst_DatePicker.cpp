/*
 * Drives a DatePicker on a shown window by tapping days and choosing times, then checks the date
 * it reports, its field text, its events and the blocked hours it hands to its time picker. The
 * picker comes from screen(). The time picker is not there at once: the tests allow a time, give a
 * day and let the event loop run before they use timePicker(). From then on a tapped day or an
 * accepted time shows in date() without another turn of the loop.
 */
#include "controls/DatePickerEvent.h"
#include "controls/PickerTestSupport.h"
#include "controls/widgets/DatePicker.h"
#include "platform/events/EventTarget.h"
#include "support/LocalZone.h"
#include "support/LogCapture.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DatePicker : public QObject
{
    Q_OBJECT

private:
    // A fixed moment, handed to the picker in screen(), keeps the tests from depending on the day
    // they run.
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

    // The host owns the picker, and the caller owns the host. If the window is never exposed, the
    // host is destroyed on return and picker is left dangling, so callers must check the returned
    // pointer before they touch picker. The check is left to them because QVERIFY can only be used
    // in a function returning void.
    std::unique_ptr<QWidget> screen(DatePicker *&picker)
    {
        auto host = std::make_unique<QWidget>();
        host->resize(1024, 768);
        picker = new DatePicker(host.get(), m_clock);
        picker->move(10, 10);
        picker->resize(900, 60);
        host->show();
        if (!QTest::qWaitForWindowExposed(host.get()))
            return {};
        return host;
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void withoutTimesTheDateIsMidnight()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        QVERIFY(!picker->date().isValid());
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 17)));
        // Letting the loop run gives a time picker the chance to appear, so its absence below
        // means that it is not wanted, not that it is late.
        QCoreApplication::processEvents();
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 17), QTime(0, 0)));
        QCOMPARE(picker->dateChooser()->text(), u"06/17/2026"_s);
        QVERIFY(!picker->timePicker());
        QCOMPARE(picker->viewState(), DatePicker::ViewState::NoTime);
    }

    void timePickerWithoutATimeReadsMidnight()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->setTimeAllowed(true);
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 17)));
        QCoreApplication::processEvents();
        QVERIFY(picker->timePicker());
        QVERIFY(picker->timePicker()->isVisible());
        // No time has been accepted yet, so the day counts from 0:00 although the time picker is
        // already visible.
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 17), QTime(0, 0)));
        // Accepting a time gives it to the date; another day keeps it.
        QVERIFY(test::chooseTime(picker->timePicker(), QTime(16, 45)));
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 17), QTime(16, 45)));
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 19)));
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 19), QTime(16, 45)));
    }

    void initialDateShowsItsTimeOnceTheTimePickerExists()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->setTimeAllowed(true);
        picker->setInitialDate(QDateTime(QDate(2026, 6, 12), QTime(14, 35)));
        QCOMPARE(picker->dateChooser()->text(), u"06/12/2026"_s);
        // The initial time is held back until the time picker exists: date() reads 0:00 here and
        // 14:35 after the events are processed.
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 12), QTime(0, 0)));
        QCoreApplication::processEvents();
        QVERIFY(picker->timePicker());
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 12), QTime(14, 35)));
        QCOMPARE(picker->timePicker()->lblDisplay()->text(), u"2:35 PM"_s);
        // The spinner starts on the initial day and time.
        QCOMPARE(picker->timePicker()->spinner()->selectedDate().time(), QTime(14, 35));

        // A later initial date reaches the existing time picker at once.
        picker->setInitialDate(QDateTime(QDate(2026, 6, 13), QTime(8, 5)));
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 6, 13), QTime(8, 5)));
        QCOMPARE(picker->timePicker()->lblDisplay()->text(), u"8:05 AM"_s);
    }

    // 02:30 does not exist on the day the clocks go forward: the picker gives
    // 03:30, the time a clock shows then, rather than no date at all.
    void timeInTheSpringForwardGapIsMovedOn()
    {
        // A QDateTime built without a zone is in local time, so the gap exists only where the
        // local zone skips it. In Berlin the clocks go from 02:00 to 03:00 on 29 March 2026.
        // Declared first, this object is also destroyed last, after the window and its picker.
        test::LocalZone berlin("Europe/Berlin");
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->setTimeAllowed(true);
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 3, 29)));
        QCoreApplication::processEvents();
        QVERIFY(test::chooseTime(picker->timePicker(), QTime(2, 30)));
        QVERIFY(picker->date().isValid());
        QCOMPARE(picker->date(), QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
    }

    void settingNothingEmptiesTheFieldAndHidesTheTime()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->setTimeAllowed(true);
        picker->setInitialDate(QDateTime(QDate(2026, 6, 12), QTime(14, 35)));
        QCoreApplication::processEvents();
        picker->setDate({});
        QCoreApplication::processEvents();
        QVERIFY(!picker->date().isValid());
        QVERIFY(picker->dateChooser()->text().isEmpty());
        // The time picker is hidden, not deleted: the pointer is still used after the date is
        // gone.
        QVERIFY(!picker->timePicker()->isVisible());

        // A date set from code is the chosen day; the field does not move.
        picker->setDate(QDateTime(QDate(2026, 7, 1), QTime(3, 0)));
        QCOMPARE(picker->date().date(), QDate(2026, 7, 1));
        QVERIFY(picker->dateChooser()->text().isEmpty());
        QCOMPARE(picker->viewState(), DatePicker::ViewState::NoTime);
    }

    void pickedDayIsAnnouncedOnlyToListeners()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        int stageHeard = 0;
        // This listener sits on the picker's parent. DATE_SET does not bubble, so its count has to
        // stay 0 through both taps.
        EventTarget::addEventListener(
            host.get(), QString(DatePickerEvent::DATE_SET), host.get(), [&](Event &) { ++stageHeard; });
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 15)));

        // The tap on the 15th came before this listener, so only the 16th may be heard. The lambda
        // appends to heard by reference, which is why heard is declared before context and
        // outlives it.
        QList<DatePickerEvent> heard;
        QObject context;
        EventTarget::listen<DatePickerEvent>(picker, QString(DatePickerEvent::DATE_SET), &context,
            [&](const DatePickerEvent &e) { heard.append(e); });
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 16)));
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().selectedDate(), QDateTime(QDate(2026, 6, 16), QTime(0, 0)));
        QCOMPARE(heard.first().hostInstance(), picker);
        QVERIFY(!heard.first().bubbles());
        // A day tapped by the user is told apart from one set through setInitialDate().
        QVERIFY(!heard.first().initialDateSet());
        QCOMPARE(stageHeard, 0);
    }

    void refusedDaysChangeNothing()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->dateChooser()->setSelectableRange(DateRangeRecord{QDate(2026, 6, 5), QDate(2026, 6, 25)});
        picker->dateChooser()->setDisabledDays({0});
        picker->dateChooser()->setDisabledRanges({{QDate(2026, 6, 18), QDate(2026, 6, 18)}});
        // An accepted day comes first, so that a refused tap that wrongly cleared or moved the
        // date would show.
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 9)));
        QCOMPARE(picker->date().date(), QDate(2026, 6, 9));
        // Each day breaks a different rule: the 14th is a Sunday, the 18th is blocked, the 26th
        // lies after the range and the 4th before it.
        for (const QDate refused :
            {QDate(2026, 6, 14), QDate(2026, 6, 18), QDate(2026, 6, 26), QDate(2026, 6, 4)}) {
            // tapDay() returns true for a refused day too, so its result says nothing about
            // acceptance. The calendar staying open is the sign of refusal, and it is closed again
            // before the next round.
            QVERIFY(test::tapDay(picker->dateChooser(), refused));
            QVERIFY2(picker->dateChooser()->isCalendarOpen(), qPrintable(refused.toString()));
            QCOMPARE(picker->date().date(), QDate(2026, 6, 9));
            picker->dateChooser()->closeCalendar();
        }
        QCOMPARE(picker->dateChooser()->text(), u"06/09/2026"_s);
    }

    // The blocked times reach the time picker: those of the day at once, and
    // entries added after the time picker exists at its next day.
    void blockedTimesReachTheTimePicker()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        test::LogCapture log;
        picker->setTimeAllowed(true);
        picker->addBlackoutTimeEntry(QDate(2026, 6, 17), 12, 30, 15, 15);
        picker->addBlackoutTimeForDayOfWeek(4, 7, 0, 9, 0); // Thursdays
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 17)));
        QCoreApplication::processEvents();
        TimePicker *time = picker->timePicker();
        QVERIFY(time);
        // Times become whole hours: 12:30 turns into 13 and 15:15 into 15. The 17th is a
        // Wednesday, so the Thursday entry is left out.
        QCOMPARE(time->pendingHourExclusions(), (QList<HourExclusion>{{13, 15}}));

        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 18)));
        // The new day's hours replace those of the 17th instead of adding to them, and they arrive
        // during the tap, with no event processing in between.
        QCOMPARE(time->pendingHourExclusions(), (QList<HourExclusion>{{7, 9}}));
        QVERIFY(log.contains(
            LogLevel::Info, u"trackDateChange:Prepare time blackouts for selected date, date=2026-06-18"_s));

        picker->addBlackoutTimeEntry(QDate(2026, 6, 18), 18, 0, 20, 0);
        picker->addBlackoutTimeForDayOfWeek(4, 21, 0, 23, 0);
        // Tapping the day already chosen is enough to collect the new entries. Those for the date
        // come first, then those for the weekday in the order they were added.
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 18)));
        QCOMPARE(time->pendingHourExclusions(), (QList<HourExclusion>{{18, 20}, {7, 9}, {21, 23}}));
    }

    void weekdayEntriesAddedAfterTheTimePickerAreNotHandedOver()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        picker->setTimeAllowed(true);
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 18)));
        QCoreApplication::processEvents();
        QVERIFY(picker->timePicker());
        // The 25th is a Thursday, so this entry would fit the day tapped next, yet nothing
        // arrives. In blockedTimesReachTheTimePicker() a late weekday entry does arrive, but there
        // the picker already had one for Thursday before its time picker existed.
        picker->addBlackoutTimeForDayOfWeek(4, 7, 0, 9, 0);
        QVERIFY(test::tapDay(picker->dateChooser(), QDate(2026, 6, 25)));
        QVERIFY(picker->timePicker()->pendingHourExclusions().isEmpty());
    }

    void captionShowsWhenGiven()
    {
        DatePicker *picker = nullptr;
        auto host = screen(picker);
        QVERIFY(host);
        // The window is already shown, so isVisible() speaks for the label itself. Under a hidden
        // parent it would be false in any case.
        QVERIFY(!picker->lblDisplay()->isVisible());
        picker->setLabel(u"Start"_s);
        QVERIFY(picker->lblDisplay()->isVisible());
        QCOMPARE(picker->lblDisplay()->text(), u"Start"_s);
    }
};

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(tst_DatePicker)
#include "tst_DatePicker.moc"
