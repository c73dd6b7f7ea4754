/*
 * Operates a time picker in its two forms: a spinner in a pop-up, whose time counts once it is
 * accepted, and steppers, whose changes count at once. screen() shows a picker on a host and
 * records the events that reach the host, so a test can act on the widgets and then compare the
 * text, the hours and minutes, and the announcements. Blackouts and the schedule window are set
 * first and put into effect for a day by prepareBlackoutsForDate(). The steppers enforce them,
 * while the spinner merely keeps the hours as pending.
 */
#include "controls/DatePickerEvent.h"
#include "controls/PickerTestSupport.h"
#include "controls/widgets/HourStepper.h"
#include "controls/widgets/MinuteStepper.h"
#include "controls/widgets/TimePicker.h"
#include "platform/events/EventTarget.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_TimePicker : public QObject
{
    Q_OBJECT

private:
    // A fixed time makes "now" predictable. As a member the clock outlives the pickers that the
    // tests build on it.
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

    // The host owns the picker and the parent picker as Qt children, so both go when the host
    // does.
    struct Screen {
        std::unique_ptr<QWidget> host;
        TimePicker *picker = nullptr;
        QObject *parentPicker = nullptr;
        QList<DatePickerEvent> heard;
    };
    // A time picker on a screen, with the stage's "pickerDateSet" recorded.
    std::unique_ptr<Screen> screen(TimePicker::Form form)
    {
        // The screen lives on the heap because the listener below keeps its bare address, which
        // has to stay the same after the return.
        auto s = std::make_unique<Screen>();
        s->host = std::make_unique<QWidget>();
        s->host->resize(1024, 768);
        // A plain object is enough here, as the tests only compare its address with the event's
        // hostInstance().
        s->parentPicker = new QObject(s->host.get());
        s->picker = new TimePicker(form, s->host.get(), m_clock);
        s->picker->setParentDatePicker(s->parentPicker);
        s->picker->move(20, 20);
        s->picker->resize(s->picker->sizeHint());
        EventTarget::listen<DatePickerEvent>(s->host.get(), QString(DatePickerEvent::DATE_SET), s->host.get(),
            [p = s.get()](const DatePickerEvent &e) { p->heard.append(e); });
        s->host->show();
        // A null result tells the caller that the window never appeared, so each test checks it
        // before use.
        if (!QTest::qWaitForWindowExposed(s->host.get()))
            return {};
        return s;
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void timeTexts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Hour 0 and hour 12 both read as 12, told apart by AM and PM. The hour has no leading
        // zero but the minute has two digits, as in 1:07 PM for 13:07.
        QTest::newRow("0:05") << QTime(0, 5) << u"12:05 AM"_s;
        QTest::newRow("12:00") << QTime(12, 0) << u"12:00 PM"_s;
        QTest::newRow("13:07") << QTime(13, 7) << u"1:07 PM"_s;
        QTest::newRow("11:59") << QTime(11, 59) << u"11:59 AM"_s;
        QTest::newRow("23:00") << QTime(23, 0) << u"11:00 PM"_s;
    }
    void timeTexts()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        s->picker->setInitialTime(time.hour(), time.minute());
        QCOMPARE(s->picker->lblDisplay()->text(), text);
        QCOMPARE(s->picker->hours(), time.hour());
        QCOMPARE(s->picker->minutes(), time.minute());
        // Typing into the text changes neither.
        s->picker->lblDisplay()->clear();
        // The typed 3:30 PM would mean hour 15; hours() keeps the time that was set, as it does
        // not read the text.
        QTest::keyClicks(s->picker->lblDisplay(), u"3:30 PM"_s);
        QCOMPARE(s->picker->hours(), time.hour());
    }

    void spinnerStartsAtTheInitialTimeOrNow()
    {
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        QCOMPARE(s->picker->spinner()->selectedDate(), QDateTime(QDate(2026, 6, 10), QTime(9, 12)));
        // The spinner starts at the clock's 9:12, but the picker itself stays at 0 until a time is
        // set or accepted.
        QCOMPARE(s->picker->hours(), 0);
        s->picker->setInitialTime(15, 40, QDate(2026, 6, 20));
        QCOMPARE(s->picker->spinner()->selectedDate(), QDateTime(QDate(2026, 6, 20), QTime(15, 40)));
        // 15:40 is split across the wheels: the hour list shows 3 and the second meridian entry,
        // index 1, stands for PM.
        QCOMPARE(s->picker->spinner()->hourList()->selectedItem(), u"3"_s);
        QCOMPARE(s->picker->spinner()->meridianList()->selectedIndex(), 1);
    }

    void acceptShowsTheSpinnersTimeAndAnnouncesIt()
    {
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        s->picker->setInitialTime(9, 0);
        QTest::mouseClick(s->picker->btnTrigger(), Qt::LeftButton);
        QVERIFY(s->picker->popUp()->displayPopUp());
        QVERIFY(s->picker->spinner()->isVisible());
        QVERIFY(test::chooseTime(s->picker, QTime(13, 7)));
        QCOMPARE(s->picker->lblDisplay()->text(), u"1:07 PM"_s);
        QCOMPARE(s->picker->hours(), 13);
        QCOMPARE(s->picker->minutes(), 7);
        QCOMPARE(s->heard.size(), 1);
        // The event names the parent date picker as its host, not the time picker. It carries no
        // valid date, so a listener has to take the time from the picker.
        QCOMPARE(s->heard.first().hostInstance(), s->parentPicker);
        QVERIFY(!s->heard.first().selectedDate().isValid());
        QVERIFY(!s->picker->spinner()->isVisible());
    }

    void cancelKeepsTheTextAndTheWheelsPosition()
    {
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        s->picker->setInitialTime(9, 0);
        // The last argument false makes the helper cancel instead of accept.
        QVERIFY(test::chooseTime(s->picker, QTime(17, 25), false));
        QCOMPARE(s->picker->lblDisplay()->text(), u"9:00 AM"_s);
        QCOMPARE(s->picker->hours(), 9);
        QVERIFY(s->heard.isEmpty());
        // Opened again, the spinner is where it was left; Accept takes that.
        QTest::mouseClick(s->picker->btnTrigger(), Qt::LeftButton);
        QCOMPARE(s->picker->spinner()->selectedDate().time(), QTime(17, 25));
        QTest::mouseClick(s->picker->btnAccept(), Qt::LeftButton);
        QCOMPARE(s->picker->lblDisplay()->text(), u"5:25 PM"_s);
    }

    void triggerClosesAnOpenPopUp()
    {
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        QTest::mouseClick(s->picker->btnTrigger(), Qt::LeftButton);
        QVERIFY(s->picker->popUp()->displayPopUp());
        // The trigger lies under the pop-up's surround: the tap lands there.
        const QPoint beside(1000, 740);
        // The point is near the lower right corner of the 1024 by 768 host, away from the picker
        // at the top left. childAt() finds what lies there, and mapFrom() turns the host's
        // coordinates into that widget's own.
        QWidget *surround = s->host->childAt(beside);
        QVERIFY(surround);
        QTest::mouseClick(surround, Qt::LeftButton, {}, surround->mapFrom(s->host.get(), beside));
        QVERIFY(!s->picker->popUp()->displayPopUp());
        // Closing by a tap outside accepts nothing, so nothing is announced.
        QVERIFY(s->heard.isEmpty());
    }

    void spinnerIgnoresBlackoutsButKeepsThem()
    {
        auto s = screen(TimePicker::Form::Spinner);
        QVERIFY(s);
        const QDate day(2026, 6, 10);
        auto entries = std::make_shared<QList<DateTimeBlackout>>();
        entries->append({day, 10, 0, 12, 0});
        s->picker->setBlackouts(entries);
        s->picker->setScheduleWindow(8, 30, 17, 0);
        s->picker->prepareBlackoutsForDate(day);
        // The blocked hours 10 and 11 are recorded but do not limit the spinner: 10:30 is accepted
        // below.
        QCOMPARE(s->picker->pendingHourExclusions(), (QList<HourExclusion>{{10, 12}}));
        QVERIFY(test::chooseTime(s->picker, QTime(10, 30)));
        QCOMPARE(s->picker->hours(), 10);
        // An invalid date matches no entry and so empties the pending list.
        s->picker->prepareBlackoutsForDate({});
        QVERIFY(s->picker->pendingHourExclusions().isEmpty());
    }

    void steppersSkipTheDaysBlockedTimesAndTheWindow()
    {
        auto s = screen(TimePicker::Form::Steppers);
        QVERIFY(s);
        HourStepper *hours = s->picker->hourStepper();
        MinuteStepper *minutes = s->picker->minuteStepper();
        QVERIFY(hours && minutes);
        // Before any time is set, the hour stepper stands at 8.
        QCOMPARE(hours->text(), u"8"_s);

        const QDate day(2026, 6, 10);
        auto entries = std::make_shared<QList<DateTimeBlackout>>();
        entries->append({day, 10, 0, 12, 0});
        s->picker->setBlackouts(entries);
        s->picker->setScheduleWindow(8, 30, 17, 0);
        s->picker->setInitialTime(9, 50);
        s->picker->prepareBlackoutsForDate(day);
        // The steppers take the exclusions over directly, so none are left waiting.
        QVERIFY(s->picker->pendingHourExclusions().isEmpty());
        QCOMPARE(hours->minimum(), 8);
        QCOMPARE(hours->maximum(), 17);
        QVERIFY(hours->isBlocked(10) && hours->isBlocked(11) && !hours->isBlocked(12));
        // The window 8:30 to 17:00 cuts into its two edge hours. In hour 8 the minutes before 30
        // are out; in hour 17 an end minute of 0 is widened to 15, so 17:10 is allowed and 17:15
        // is not.
        QVERIFY(minutes->isExcluded(8, 25) && !minutes->isExcluded(8, 30));
        QVERIFY(minutes->isExcluded(17, 15) && !minutes->isExcluded(17, 10));

        // Up from 9 skips 10 and 11.
        QCOMPARE(hours->value(), 9);
        QTest::mouseClick(hours->incrementButton(), Qt::LeftButton);
        QCOMPARE(hours->text(), u"12"_s);
        QCOMPARE(s->picker->hours(), 12);
        // The hour change re-checks the minute and announces it.
        QCOMPARE(s->heard.size(), 1);
        QCOMPARE(s->heard.last().hostInstance(), s->parentPicker);

        // Every minute step announces, changed or not.
        QTest::mouseClick(minutes->incrementButton(), Qt::LeftButton);
        QCOMPARE(minutes->text(), u"55"_s);
        // Minutes move in fives and wrap round, from 50 to 55 and then to 00. With the earlier
        // hour change that makes three announcements.
        QTest::mouseClick(minutes->incrementButton(), Qt::LeftButton);
        QCOMPARE(minutes->text(), u"00"_s);
        QCOMPARE(s->heard.size(), 3);

        // At the window's last hour, 17:15 onwards is excluded.
        hours->setValue(17);
        // Going down from 00 wraps to 55, which is excluded in hour 17, as are the steps down to
        // 15; the first one allowed is 10.
        QTest::mouseClick(minutes->decrementButton(), Qt::LeftButton);
        QCOMPARE(minutes->value(), 10);
        QCOMPARE(s->picker->minutes(), 10);
    }

    void hourChangeMovesAnExcludedMinute()
    {
        auto s = screen(TimePicker::Form::Steppers);
        QVERIFY(s);
        const QDate day(2026, 6, 10);
        auto entries = std::make_shared<QList<DateTimeBlackout>>();
        // This block contains no whole hour, so the hour stepper can reach 12. It shuts out 11:30
        // to 11:59 and 12:00 to 12:19.
        entries->append({day, 11, 30, 12, 20});
        s->picker->setBlackouts(entries);
        s->picker->setInitialTime(11, 10);
        s->picker->prepareBlackoutsForDate(day);
        // Raising the hour turns the permitted 11:10 into the excluded 12:10, and the minute then
        // moves on to 20, where the block ends.
        QTest::mouseClick(s->picker->hourStepper()->incrementButton(), Qt::LeftButton);
        QCOMPARE(s->picker->hours(), 12);
        QCOMPARE(s->picker->minutes(), 20);
        QCOMPARE(s->picker->minuteStepper()->text(), u"20"_s);
    }
};

QTEST_MAIN(tst_TimePicker)
#include "tst_TimePicker.moc"
