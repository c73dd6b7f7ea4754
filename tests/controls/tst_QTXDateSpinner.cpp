/*
 * Checks a date and time spinner from both sides: a date set from code must appear on the wheels,
 * and a wheel turned by mouse must change the selected date. Each spinner gets the fixture's
 * manual clock, so results do not depend on the day the tests run. Tests that only read values
 * build the spinner on the stack; those that click or measure widths put it in a host widget and
 * wait until the window is exposed.
 */
#include "controls/PickerTestSupport.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "platform/events/EventTarget.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXDateSpinner : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

private Q_SLOTS:
    // The expected texts, such as AM and Wed Jun 10, are English, so the default locale is pinned
    // before the first spinner is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test forgets these patterns when a test function ends, so they are set anew before each
    // one; the pattern matches every message, so a single warning fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void wheelsShowTheTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("meridian");
        // Hours 0 and 12 both read 12 on a twelve-hour wheel; only the meridian wheel tells
        // midnight from noon.
        QTest::newRow("midnight") << QTime(0, 0) << u"12"_s << u"00"_s << u"AM"_s;
        QTest::newRow("morning") << QTime(9, 5) << u"9"_s << u"05"_s << u"AM"_s;
        QTest::newRow("noon") << QTime(12, 30) << u"12"_s << u"30"_s << u"PM"_s;
        QTest::newRow("evening") << QTime(23, 59) << u"11"_s << u"59"_s << u"PM"_s;
    }
    void wheelsShowTheTime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, meridian);
        QTXDateSpinner spinner(QTXDateSpinner::DisplayMode::Time, nullptr, m_clock);
        QVERIFY(!spinner.dateItemList());
        spinner.setSelectedDate(QDateTime(QDate(2026, 6, 10), time));
        QCOMPARE(spinner.hourList()->selectedItem(), hour);
        QCOMPARE(spinner.minuteList()->selectedItem(), minute);
        QCOMPARE(spinner.meridianList()->selectedItem(), meridian);
    }

    void turningTheWheelsChangesTheDate()
    {
        QWidget host;
        auto *spinner = new QTXDateSpinner(QTXDateSpinner::DisplayMode::DateAndTime, &host, m_clock);
        spinner->resize(500, spinner->sizeHint().height());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        spinner->setSelectedDate(QDateTime(QDate(2026, 6, 10), QTime(11, 40)));
        // The spy starts after the date is set, so it counts just what the mouse does below.
        QSignalSpy changed(spinner, &QTXDateSpinner::changed);
        // 11 AM up one hour is 12 on the wheel, still AM: midnight's hour.
        QVERIFY(test::turnWheelTo(spinner->hourList(), u"12"_s));
        // With the meridian still AM, 12 means hour 0, so 11:40 becomes 0:40 of the same day;
        // turning to PM then adds twelve hours and gives 12:40.
        QCOMPARE(spinner->selectedDate(), QDateTime(QDate(2026, 6, 10), QTime(0, 40)));
        QVERIFY(test::turnWheelTo(spinner->meridianList(), u"PM"_s));
        QCOMPARE(spinner->selectedDate(), QDateTime(QDate(2026, 6, 10), QTime(12, 40)));
        // Row -2 lies two rows above the chosen day, so the click goes from 10 June to 8 June and
        // leaves the time alone.
        QTest::mouseClick(
            spinner->dateItemList(), Qt::LeftButton, {}, spinner->dateItemList()->rowCentre(-2));
        QCOMPARE(spinner->selectedDate(), QDateTime(QDate(2026, 6, 8), QTime(12, 40)));
        QCOMPARE(changed.size(), 3);
        // Setting the date from code is no change of the user's.
        spinner->setSelectedDate(QDateTime(QDate(2027, 6, 10), QTime(8, 0)));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(spinner->dateItemList()->selectedItem(), u"Thu Jun 10"_s);
    }

    void minuteStepAndItsMinutes()
    {
        QTXDateSpinner spinner(QTXDateSpinner::DisplayMode::Time, nullptr, m_clock);
        spinner.setMinuteStepSize(5);
        QCOMPARE(spinner.minuteList()->items().size(), 12);
        QCOMPARE(spinner.minuteList()->items().last(), u"55"_s);
        // A time between two steps shows the step below it and keeps its minute.
        spinner.setSelectedDate(QDateTime(QDate(2026, 6, 10), QTime(9, 7)));
        QCOMPARE(spinner.minuteList()->selectedItem(), u"05"_s);
        QCOMPARE(spinner.selectedDate().time(), QTime(9, 7));
    }

    void renderDoneBubblesOnceCreated()
    {
        QWidget host;
        auto *group = new QWidget(&host);
        QList<bool> heard;
        EventTarget::addEventListener(
            &host, QString(QTXDateSpinner::RENDER_DONE), &host, [&](Event &e) { heard.append(e.bubbles()); });
        // The spinner sits two levels below the listener, so the host hears the event only if it
        // bubbles. It may not arrive during construction, but once the event loop runs, which
        // QTRY_COMPARE lets it do.
        new QTXDateSpinner(QTXDateSpinner::DisplayMode::Time, group, m_clock);
        QVERIFY(heard.isEmpty());
        QTRY_COMPARE(heard, QList<bool>{true});
    }

    void timeListsTakeAThirdOfTheWidth()
    {
        QWidget host;
        auto *spinner = new QTXDateSpinner(QTXDateSpinner::DisplayMode::Time, &host, m_clock);
        spinner->resize(302, spinner->sizeHint().height());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A third of 302 is 100.67, and the expected minimum is the whole 100.
        for (SpinnerWheel *wheel : {spinner->hourList(), spinner->minuteList(), spinner->meridianList()})
            QCOMPARE(wheel->minimumWidth(), 100);
    }

    void narrowDayWheelDropsTheWeekday()
    {
        QWidget host;
        auto *spinner = new QTXDateSpinner(QTXDateSpinner::DisplayMode::DateAndTime, &host, m_clock);
        spinner->setSelectedDate(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
        spinner->resize(600, spinner->sizeHint().height());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(spinner->dateItemList()->selectedItem(), u"Wed Jun 10"_s);
        // The text changes some time after the resize, hence the retrying compare; only the label
        // gets shorter, the selected date stays.
        spinner->resize(160, spinner->height());
        QTRY_COMPARE(spinner->dateItemList()->selectedItem(), u"Jun 10"_s);
        QCOMPARE(spinner->selectedDate().date(), QDate(2026, 6, 10));
    }
};

QTEST_MAIN(tst_QTXDateSpinner)
#include "tst_QTXDateSpinner.moc"
