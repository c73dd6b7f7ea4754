/*
 * Checks which items CalendarMaster loads, when it loads them and what it announces, on a database
 * with demo visits. Each test opens its own MasterDevice, sets a date, a mode or a saved state,
 * and then looks at the calendar, the item list, the load count or the events. Visits are
 * recognised by number, so visitsOf() turns the item list into sorted strings that compare without
 * regard to load order. Rows that a test moves have to be written before the component is made,
 * because the test then reads what the component loaded.
 */
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/SqlDates.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/core/Clock.h"
#include "platform/events/Event.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The demo device and a window to show a calendar component in.
struct MasterDevice : CalendarDemoDevice {
    // Parent of the components the tests make, which it deletes with itself. As a member of the
    // derived struct it is destroyed before the base, so the components are gone before the
    // database they refer to.
    QWidget stage;

    bool open()
    {
        if (!openDemo())
            return false;
        stage.resize(1024, 768);
        stage.show();
        return QTest::qWaitForWindowExposed(&stage);
    }

    // A component as the calendar screen makes one: navigator first, then the skin.
    CalendarMaster *make(QtxViewNavigator *navigator = nullptr)
    {
        auto *master = new CalendarMaster(*db, Clock::system(), u"jdoe"_s, &stage);
        master->setNavigator(navigator);
        master->setSkin(new CalendarMobileViewSkin);
        master->setGeometry(stage.rect());
        master->show();
        return master;
    }

    // Writes the visit's new start straight to the database, with an end one hour later, and
    // blocks until the queue reports completion. It returns false when ten seconds pass without
    // that event or when the event carries an error.
    bool moveVisit(const QString &visit, const QDateTime &start)
    {
        Transaction transaction;
        transaction.addStatement(
            u"UPDATE nv_visits SET SCHDL_START_DATETIME = :s, SCHDL_END_DATETIME = :e WHERE VISIT_NO = :v"_s,
            QVariantMap{{u":s"_s, start}, {u":e"_s, start.addSecs(3600)}, {u":v"_s, visit}});
        DatabaseTransactionManager queue(db.get());
        // The spy has to exist before the transaction is queued, or a quick completion could go
        // unnoticed.
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        return done.wait(10000) && !done.first().errorEncountered();
    }
};

// Gives the loaded items as sorted text. An activity becomes its title behind "activity:", so it
// can't be mistaken for a visit number.
QStringList visitsOf(const CalendarMaster *master)
{
    QStringList numbers;
    for (const CalendarItem &item : master->items())
        numbers.append(item->isActivity ? u"activity:"_s + item->title : item->visitNumber);
    numbers.sort();
    return numbers;
}
} // namespace

class tst_CalendarMaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any message, so a single warning fails the test. Qt drops the setting
    // after each test function, hence init() and not initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void navigatorGivesTheModeAndDateBack();
    void modeChangeLoadsOnlyTheNewRange();
    void monthLoadsTheWeeksAroundIt();
    void calendarPanelLoadsActivitiesOnRefreshOnly();
};

void tst_CalendarMaster::navigatorGivesTheModeAndDateBack()
{
    MasterDevice device;
    QVERIFY(device.open());
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const QString placeholder(ScreenNames::VISIT_MAIN_VIEW);
    nav.registerView(placeholder, [placeholder] { return new PlaceholderView(placeholder); });
    const QDate date = QDate::currentDate().addMonths(1);
    // The saved state is mode 1 with a date a month ahead. The date differs from today, so a
    // calendar that ignored the state would be noticed below.
    QVERIFY(nav.pushViewWIthCalendarState(placeholder, u"V1001"_s, 1, date));

    CalendarMaster *master = new CalendarMaster(*device.db, Clock::system(), u"jdoe"_s, &device.stage);
    // Listens before the navigator and the skin are set, so that an announcement made during the
    // set-up would be counted.
    EventSpy<Event> changes(master, CalendarMaster::CALENDAR_RANGE_CHANGE);
    master->setNavigator(&nav);
    master->setSkin(new CalendarMobileViewSkin);
    MobileCalendar *calendar = master->mobileCalendar();
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Week);
    QCOMPARE(calendar->currentDate(), date);
    // Loaded once, for that week, and not announced.
    QCOMPARE(master->loadCount(), 1);
    QCOMPARE(changes.count(), 0);

    // Without a saved state the calendar opens on this month.
    CalendarMaster *plain = device.make();
    QCOMPARE(plain->mobileCalendar()->displayMode(), MobileCalendar::Mode::Month);
    QCOMPARE(plain->mobileCalendar()->currentDate(), QDate::currentDate());
}

void tst_CalendarMaster::modeChangeLoadsOnlyTheNewRange()
{
    MasterDevice device;
    QVERIFY(device.open());
    // All three demo visits on one month: V1001 and V1002 a day apart.
    const QDate first = QDate::currentDate().addDays(1);
    CalendarMaster *master = device.make();
    master->mobileCalendar()->setCurrentDate(first);
    const QStringList month = visitsOf(master);
    QVERIFY(month.contains(u"V1001"_s));
    EventSpy<Event> changes(master, CalendarMaster::CALENDAR_RANGE_CHANGE);
    // Keeps the address of the list, not a copy. After the mode change the same list object must
    // hold the new content, so a reference taken earlier stays usable.
    const CalendarItems &list = master->items();
    const CalendarItems *same = &list;
    // The date stays on tomorrow while the range shrinks from the month to that one day, which
    // drops V1002, a day away from V1001.
    master->mobileCalendar()->setDisplayMode(MobileCalendar::Mode::Day);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(&master->items(), same);
    QCOMPARE(visitsOf(master), QStringList{u"V1001"_s});
    // The mobile calendar shows visits only: the team meeting that day is not loaded.
    for (const CalendarItem &item : master->items())
        QVERIFY(!item->isActivity);
}

void tst_CalendarMaster::monthLoadsTheWeeksAroundIt()
{
    MasterDevice device;
    QVERIFY(device.open());
    // March 2026 shows 23 February to 5 April.
    QVERIFY(device.moveVisit(u"V1001"_s, QDateTime(QDate(2026, 2, 23), QTime(9, 0))));
    // V1002 starts in the evening of the last day shown, so the range must reach past the start of
    // 5 April.
    QVERIFY(device.moveVisit(u"V1002"_s, QDateTime(QDate(2026, 4, 5), QTime(20, 0))));
    // V1003 runs from 23:00 on 22 February to midnight, so it ends just as the shown range begins.
    // It must be left out, which also checks that touching the edge isn't enough.
    QVERIFY(device.moveVisit(u"V1003"_s, QDateTime(QDate(2026, 2, 22), QTime(23, 0))));
    CalendarMaster *master = device.make();
    master->mobileCalendar()->setCurrentDate(QDate(2026, 3, 10));
    QCOMPARE(visitsOf(master), (QStringList{u"V1001"_s, u"V1002"_s}));
    // Both edge days are drawn in the month.
    for (const CalendarItem &item : master->items())
        QVERIFY(!master->mobileCalendar()->itemRect(item).isEmpty());
}

void tst_CalendarMaster::calendarPanelLoadsActivitiesOnRefreshOnly()
{
    MasterDevice device;
    QVERIFY(device.open());
    QTXScheduleCalendarPopOver panel(*device.db, Clock::system(), u"jdoe"_s, nullptr, &device.stage);
    panel.show();
    CalendarMaster *master = panel.cm();
    master->mobileCalendar()->setCurrentDate(QDate::currentDate().addDays(1));
    // Changing the date loads the visits alone; the activities come with refreshData().
    QVERIFY(!visitsOf(master).contains(u"activity:Team meeting"_s));
    panel.refreshData();
    // The second refresh must replace the items of the first. If it appended them, the counts
    // below would be 2.
    panel.refreshData();
    const QStringList twice = visitsOf(master);
    QCOMPARE(twice.count(u"activity:Team meeting"_s), 1);
    QCOMPARE(twice.count(u"V1001"_s), 1);

    // The same visit number twice is one change.
    EventSpy<Event> numbers(&panel, QLatin1StringView("visitNumberChange"));
    panel.setVisitNumber(u"V1001"_s);
    panel.setVisitNumber(u"V1001"_s);
    QCOMPARE(numbers.count(), 1);
    panel.setVisitNumber(u"V1002"_s);
    QCOMPARE(numbers.count(), 2);
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_CalendarMaster)
#include "tst_CalendarMaster.moc"
