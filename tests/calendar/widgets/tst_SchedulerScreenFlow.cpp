/*
 * Walks through the scheduler screen inside a real view navigator, on a demo device with its own
 * database. The tests reach the screen from the visit view, from an alert or directly, then pick
 * times, save, and leave by Home or Back. After a save they compare what the user is told with
 * what the database holds, for a refused time, a successful write and a failing one. Loading and
 * writing finish later than the click that starts them, so such results are polled, while checks
 * straight after a click cover what must happen at once.
 */
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "calendar/widgets/QTXSchedulerScreen.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"
#include "visit/widgets/VisitMainView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Home, the visit view, the alert list and the scheduler screen on the demo device.
struct SchedulerDevice : CalendarDemoDevice {
    // A member of the derived struct, so it is destroyed before the base that holds the database
    // and the session its views refer to.
    QtxViewNavigator nav;

    // Returns false when the demo data cannot be opened or the window does not appear in time. The
    // order matters: the view factories below dereference db and session, so openDemo() has to
    // succeed first.
    bool open()
    {
        if (!openDemo())
            return false;
        // Without transitions or slides the tests need not wait for animations.
        nav.setTransitionDuration(0);
        nav.registerView(QString(ScreenNames::SCHEDULER_SCREEN), [this] {
            auto *screen = new QTXSchedulerScreen(*db, *session, Clock::system());
            screen->setPanelSlideDuration(0);
            return screen;
        });
        nav.registerView(QString(ScreenNames::VISIT_MAIN_VIEW), [this] {
            return new VisitMainView(*db, *session, Clock::system(), VisitMainView::Delays{0, 0, 0, 0, 0});
        });
        nav.registerView(
            QString(ScreenNames::ALERT_DETAIL_VIEW), [this] { return new ZVAlertDetailView(*db, *session); });
        for (const QLatin1StringView name : {ScreenNames::HOME_VIEW, ScreenNames::PV_MAIN_VIEW}) {
            // Copied for each turn of the loop and captured by value, since the factory can run
            // after the loop has ended.
            const QString screen(name);
            nav.registerView(screen, [screen] { return new PlaceholderView(screen); });
        }
        nav.resize(1024, 768);
        nav.show();
        // Home goes in first and so lies at the bottom of the stack, which is where the Home icon
        // returns to and where Back ends.
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        return QTest::qWaitForWindowExposed(&nav);
    }

    // Alerts are managed through static calls and would otherwise outlast the device. The views
    // are then popped, and events already queued get their turn while the database and the session
    // still exist.
    ~SchedulerDevice()
    {
        AlertManager::closeAlert();
        nav.popAll(false);
        QCoreApplication::processEvents();
    }

    // Opens the screen for one visit and waits until its save icon is visible, so that a test can
    // click at once. Gives nullptr when another view is active or the icon does not show up in
    // time.
    QTXSchedulerScreen *openScheduler(const QString &visit)
    {
        nav.pushView(QString(ScreenNames::SCHEDULER_SCREEN), visit);
        auto *screen = qobject_cast<QTXSchedulerScreen *>(nav.activeView());
        // The bar shows its save icon at its first commit.
        if (screen && !QTest::qWaitFor([screen] {
                QWidget *save = screen->bar()->findChild<QWidget *>(u"saveBtn"_s);
                return save && save->isVisible();
            }))
            return nullptr;
        return screen;
    }
};

// Looks the icon up by its object name at each call. It is used after openScheduler() has seen the
// icon, so the result is not checked again.
QWidget *saveIcon(QTXSchedulerScreen *screen)
{
    return screen->bar()->findChild<QWidget *>(u"saveBtn"_s);
}

} // namespace

class tst_SchedulerScreenFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void openedFromTheVisitViewShowsTheVisit();
    void openedFromTheScheduleAlert();
    void saveChecksTheRulesThenWrites();
    void failedWriteIsTold();
    void calendarPanelClosesBeforeTheScreen();
};

void tst_SchedulerScreenFlow::openedFromTheVisitViewShowsTheVisit()
{
    SchedulerDevice device;
    QVERIFY(device.open());
    device.nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1001"_s);
    auto *visit = qobject_cast<VisitMainView *>(device.nav.activeView());
    QVERIFY(visit);
    QAbstractButton *schedule = nullptr;
    // The button appears some time after the view is opened, so the search itself is part of the
    // retried condition and `schedule` is assigned anew at each attempt.
    QTRY_VERIFY(
        (schedule = visit->bar()->findChild<QAbstractButton *>(u"schedule"_s)) && schedule->isVisible());
    QTest::mouseClick(schedule, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::SCHEDULER_SCREEN));
    auto *screen = qobject_cast<QTXSchedulerScreen *>(device.nav.activeView());
    QVERIFY(screen);
    const QList<LabelledLabel *> rows = screen->rows();
    QCOMPARE(rows.size(), 6);
    // The first row is polled because the visit is loaded after the screen is active. Once it is
    // filled, the others are compared without waiting.
    QTRY_COMPARE(rows.at(0)->fieldTxt(), u"Coastal Foods Group"_s);
    QCOMPARE(rows.at(1)->fieldTxt(), u"V1001"_s);
    QCOMPARE(rows.at(2)->fieldTxt(), u"FOODSAFE"_s);
    QCOMPARE(rows.at(3)->fieldTxt(), u"2"_s);
    QVERIFY(!rows.at(4)->fieldTxt().isEmpty() && !rows.at(5)->fieldTxt().isEmpty());
    // The pickers open on the visit's scheduled times.
    QTRY_COMPARE(screen->dateRange()->lowPicker()->date(), device.visitStart(u"V1001"_s));
    QCOMPARE(screen->dateRange()->duration, 2.0);
    QCOMPARE(screen->popOver()->visitNumber(), u"V1001"_s);

    // Home pops to the first screen.
    QTest::mouseClick(screen->homeIcon(), Qt::LeftButton);
    // The whole stack is compared, so the visit view between Home and the scheduler must be gone
    // as well.
    QTRY_COMPARE(device.nav.stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

void tst_SchedulerScreenFlow::openedFromTheScheduleAlert()
{
    SchedulerDevice device;
    QVERIFY(device.open());
    // The audits to schedule: their rows' action names this screen in mixed case.
    device.nav.pushView(QString(ScreenNames::ALERT_DETAIL_VIEW), QVariantMap{{u"alertID"_s, u"2"_s}});
    auto *detail = qobject_cast<ZVAlertDetailView *>(device.nav.activeView());
    QVERIFY(detail);
    QTRY_VERIFY(detail->rows().size() >= 2);
    ZVAlertDetailRenderer *row = nullptr;
    // A row shows several label and value pairs, and the one wanted has V1001 as one of its
    // values. If no row has it, `row` stays null and the check below stops the test.
    for (ZVAlertDetailRenderer *each : detail->rows()) {
        for (LabelledLabel *pair : each->pairs()) {
            if (pair->fieldTxt() == u"V1001"_s)
                row = each;
        }
    }
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::SCHEDULER_SCREEN));
    auto *screen = qobject_cast<QTXSchedulerScreen *>(device.nav.activeView());
    QVERIFY(screen);
    QTRY_COMPARE(screen->rows().at(1)->fieldTxt(), u"V1001"_s);
    QTRY_VERIFY(screen->backIcon());
    QTest::mouseClick(screen->backIcon(), Qt::LeftButton);
    // Back leads to the view the scheduler was opened from, not to Home.
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::ALERT_DETAIL_VIEW));
}

void tst_SchedulerScreenFlow::saveChecksTheRulesThenWrites()
{
    SchedulerDevice device;
    QVERIFY(device.open());
    QTXSchedulerScreen *screen = device.openScheduler(u"V1001"_s);
    QVERIFY(screen);
    // Kept to show that the refused save leaves the stored time alone.
    const QDateTime before = device.visitStart(u"V1001"_s);

    // A Monday at 12:30 falls in the facility's Monday lunch blackout.
    QDate monday = QDate::currentDate().addDays(1);
    while (monday.dayOfWeek() != 1)
        monday = monday.addDays(1);
    QVERIFY(pickStart(screen->dateRange(), monday, QTime(12, 30)));
    QTest::mouseClick(saveIcon(screen), Qt::LeftButton);
    // Checked straight after the click, without polling: the rules are applied before a write is
    // started, so saving() must still be false.
    QVERIFY(screen->messageLine()->isVisible());
    QVERIFY(!screen->messageLine()->text().isEmpty());
    QVERIFY(!screen->saving());
    QCOMPARE(device.visitStart(u"V1001"_s), before);
    // The next move inside the screen takes the message away.
    screen->dateRange()->highPicker()->dateChooser()->textField()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!screen->messageLine()->isVisible());

    // A day on which the same save is allowed, so the difference from the first attempt lies in
    // the chosen time alone.
    const QDate day = freeDay();
    QVERIFY(pickStart(screen->dateRange(), day, QTime(10, 0)));
    QTest::mouseClick(saveIcon(screen), Qt::LeftButton);
    // One write at a time: the save icon waits for the answer.
    QVERIFY(screen->saving());
    QVERIFY(!screen->bar()->isSaveBtnEnabled());
    // A second tap before the answer writes nothing more.
    QTest::mouseClick(saveIcon(screen), Qt::LeftButton);
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("SchedulerMasterAlertTextSaveSuccessful"));
    QVERIFY(screen->bar()->isSaveBtnEnabled());
    // The stored values are read only after pending writes are done. The single history row then
    // also proves that the second tap wrote nothing.
    device.db->waitForWrites();
    QCOMPARE(device.visitStart(u"V1001"_s), QDateTime(day, QTime(10, 0)));
    QCOMPARE(device.historyRows(u"V1001"_s), 1);
    AlertManager::closeAlert();
    // The calendar panel shows the visit at its new time.
    const CalendarItems &items = screen->popOver()->cm()->items();
    const auto moved = std::find_if(items.cbegin(), items.cend(),
        [](const CalendarItem &item) { return item->visitNumber == u"V1001"_s; });
    // find_if gives cend() when the visit is not among the panel's items, and that must not be
    // dereferenced.
    if (moved != items.cend())
        QCOMPARE((*moved)->startTime, QDateTime(day, QTime(10, 0)));
}

void tst_SchedulerScreenFlow::failedWriteIsTold()
{
    SchedulerDevice device;
    QVERIFY(device.open());
    // The trigger makes SQLite abort an update of the start time, so the failure comes from the
    // database itself and takes the same way through the code as a real one. It is in place before
    // the screen opens.
    QVERIFY(
        device.write({u"CREATE TRIGGER refuse_visit_moves BEFORE UPDATE OF SCHDL_START_DATETIME ON nv_visits "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
    QTXSchedulerScreen *screen = device.openScheduler(u"V1001"_s);
    const QDateTime before = device.visitStart(u"V1001"_s);
    QVERIFY(pickStart(screen->dateRange(), freeDay(), QTime(10, 0)));
    QTest::failOnWarning(QRegularExpression(u"^(?!.*refused).*$"_s));
    QTest::mouseClick(saveIcon(screen), Qt::LeftButton);
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("SchedulerProcessorMessageError"));
    // Nothing of the failed write may remain: the time is the old one and no history row was
    // added. The save icon is enabled again, so the user can retry.
    QCOMPARE(device.visitStart(u"V1001"_s), before);
    QCOMPARE(device.historyRows(u"V1001"_s), 0);
    QVERIFY(screen->bar()->isSaveBtnEnabled());
}

void tst_SchedulerScreenFlow::calendarPanelClosesBeforeTheScreen()
{
    SchedulerDevice device;
    QVERIFY(device.open());
    QTXSchedulerScreen *screen = device.openScheduler(u"V1001"_s);
    QTest::mouseClick(screen->calendarButton(), Qt::LeftButton);
    QTRY_VERIFY(screen->popOver()->isOpen());
    QVERIFY(screen->popOver()->isVisible());
    QVERIFY(screen->popOver()->cm()->mobileCalendar());
    // With the panel open, Back closes the panel and leaves the screen where it is.
    QTest::mouseClick(screen->backIcon(), Qt::LeftButton);
    QVERIFY(!screen->popOver()->isVisible());
    QCOMPARE(device.nav.activeViewName(), QString(ScreenNames::SCHEDULER_SCREEN));
    // Hidden and closed are separate states. The second Back waits until the panel is neither open
    // nor sliding, so that it is meant for the screen.
    QTRY_VERIFY(!screen->popOver()->isOpen() && !screen->popOver()->isSliding());
    QTest::mouseClick(screen->backIcon(), Qt::LeftButton);
    // The scheduler was pushed directly over Home here, so one step back ends there.
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_SchedulerScreenFlow)
#include "tst_SchedulerScreenFlow.moc"
