/*
 * Runs a calendar change through the whole chain: a real click or drag in the view, the write to
 * the device's database, a synchronisation, and SQL checks on the server's database. Each test
 * starts its own environment and fills the device with an initial synchronisation before it opens
 * a calendar view through the navigator. After the edit it waits for the queued writes,
 * synchronises again and then queries the server. The order matters, since an update can only
 * carry what has already been written on the device.
 */
#include "calendar/BlackoutProcessor.h"
#include "calendar/SchedulingError.h"
#include "calendar/widgets/CalendarActivityWindow.h"
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/CalendarVisitScheduler.h"
#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/QTXCalendarView.h"
#include "calendar/widgets/QTXDesktopCalendarView.h"
#include "controls/widgets/QTXActionButton.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "platform/core/Clock.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "support/LocalZone.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx::test {

// A visit moved in the calendar reaches the server with the next update
// synchronisation: the visit's and its performs' times, and one history row
// with the times it had.
class tst_CalendarSync : public QObject
{
    Q_OBJECT

    // The server's dates count from its start in UTC; so does the device here.
    const LocalZone m_zone{"UTC"};

    // Runs one synchronisation with a fresh client and blocks until its final event. The result is
    // true only if that event came and the run completed. An update run passes a time one minute
    // back as its argument, an initial run passes none.
    bool synchronize(SyncTestEnvironment &env, bool initial)
    {
        SyncTestEnvironment::Recorder recorder;
        SynchronizationSuiteClient client(*env.db);
        client.setUrl(env.syncUrl());
        client.setCode(QString(SyncTestEnvironment::CODE));
        client.setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        // Attached before the client starts, so that no event of the run is missed.
        recorder.listen(&client, this);
        if (initial)
            client.initialSynchronize();
        else
            client.synchronize(QDateTime::currentDateTime().addSecs(-60));
        return recorder.waitForFinal() && recorder.completed();
    }

    // Returns the first column of the first row. A failed query or an empty result gives an
    // invalid QVariant, whose toInt() is 0, so the comparisons with 1 or 2 below fail instead of
    // passing by accident.
    QVariant serverValue(SyncTestEnvironment &env, const QString &sql)
    {
        SqlResult rows;
        if (!env.services->database().connection().query(sql, {}, {}, &rows) || rows.isEmpty())
            return {};
        return rows.first().first();
    }

private Q_SLOTS:
    // Fixes the language, because a test compares a message on screen with a text from the bundle.
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rescheduleReachesTheServer();
    void desktopMoveAndActivityReachTheServer();
};

void tst_CalendarSync::rescheduleReachesTheServer()
{
    SyncTestEnvironment env;
    QString error;
    QVERIFY2(env.start(&error), qPrintable(error));
    QVERIFY(synchronize(env, true));
    QVERIFY(env.storeUser());
    // The holder is static and outlives the test, so it is reset at the end, once the views are
    // gone.
    NorvanHolder::follow(*env.db);
    Session session(*env.db);
    session.setUsername(QString(SyncTestEnvironment::USER));
    // The device's times as it had them, in UTC as the server counts.
    const QString before
        = env.db->executeQuery(u"SELECT SCHDL_START_DATETIME AS S FROM nv_visits WHERE VISIT_NO = 'V1001'"_s)
              .first()
              .dateTime(u"S"_s)
              .toUTC()
              .toString(u"yyyy-MM-dd HH:mm:ss"_s);

    QtxViewNavigator nav;
    // Without a transition the view can be fetched directly after the push.
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
        [&env, &session] { return new QTXCalendarView(*env.db, session, Clock::system()); });
    nav.resize(1024, 768);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
    auto *view = qobject_cast<QTXCalendarView *>(nav.activeView());
    QVERIFY(view);
    CalendarMaster *master = view->calendar();
    // Brings the visit into view and taps it, which opens the editor used below.
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(item && tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor);
    QTest::mouseClick(
        editor->scheduler()->dateRange()->lowPicker()->dateChooser()->textField(), Qt::LeftButton);
    // The click on the start field has to take the scheduler to its "base" state before a date and
    // time can be picked.
    QTRY_COMPARE(editor->scheduler()->currentState(), u"base"_s);
    const QDate day = freeDay();
    QVERIFY(pickStart(editor->scheduler()->dateRange(), day, QTime(10, 0)));
    QTest::mouseClick(editor->btnSave(), Qt::LeftButton);
    // The message shows that the save went through. The wait after it lets the write queue finish,
    // so that the synchronisation finds the new times.
    QTRY_COMPARE(editor->lblMessage()->text(), text("CalendarPageVisitWindowSaveSuccessful"));
    env.db->waitForWrites();

    QVERIFY(synchronize(env, false));
    const QString moved = day.toString(u"yyyy-MM-dd"_s) + u" 10:00:00"_s;
    // Builds a comparison of times as Julian day numbers. These are fractions of a day, so
    // equality is tested with a tolerance: 0.00001 of a day is about 0.86 seconds, enough for
    // rounding but less than one second.
    const auto at = [](const QString &column, const QString &when) {
        return u"abs(%1 - julianday('%2')) < 0.00001"_s.arg(column, when);
    };
    QCOMPARE(serverValue(env,
                 u"SELECT COUNT(*) FROM nv_visits WHERE VISIT_NO = 'V1001' AND "_s
                     + at(u"SCHDL_START_DATETIME"_s, moved))
                 .toInt(),
        1);
    // Both performs of the visit must have moved to the new start along with it.
    QCOMPARE(serverValue(env,
                 u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V1001' AND "_s
                     + at(u"SCHDL_START_DATETIME"_s, moved))
                 .toInt(),
        2);
    // The first count proves there is a single history row, the second that this row holds both
    // the old and the new start. The second alone would not notice an extra row with other times.
    QCOMPARE(
        serverValue(env, u"SELECT COUNT(*) FROM nv_visit_history WHERE VISIT_NO = 'V1001'"_s).toInt(), 1);
    QCOMPARE(
        serverValue(env,
            u"SELECT COUNT(*) FROM nv_visit_history WHERE VISIT_NO = 'V1001' AND "_s
                + at(u"TO_SCHED_START_DATE"_s, moved) + u" AND "_s + at(u"FROM_SCHED_START_DATE"_s, before))
            .toInt(),
        1);
    // The view refers to the session and the database, so it is popped and pending events are run
    // before the holder is reset and these locals go out of scope.
    nav.popAll(false);
    QCoreApplication::processEvents();
    NorvanHolder::resetForTesting();
}

// A visit dragged on the desktop calendar and an activity added there by a
// double-click reach the server with the next synchronisation.
void tst_CalendarSync::desktopMoveAndActivityReachTheServer()
{
    SyncTestEnvironment env;
    QString error;
    QVERIFY2(env.start(&error), qPrintable(error));
    QVERIFY(synchronize(env, true));
    QVERIFY(env.storeUser());
    NorvanHolder::follow(*env.db);
    Session session(*env.db);
    session.setUsername(QString(SyncTestEnvironment::USER));
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
        [&env, &session] { return new QTXDesktopCalendarView(*env.db, session, Clock::system()); });
    nav.resize(1366, 768);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
    auto *view = qobject_cast<QTXDesktopCalendarView *>(nav.activeView());
    QVERIFY(view);
    CalendarMaster *master = view->calendar();
    DesktopCalendar *calendar = master->calendar();
    QTest::mouseClick(master->controlBar()->weekButton(), Qt::LeftButton);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Tomorrow may fall in the next week, for instance when the shown week ends today. In that
    // case one click on the next button brings it into the range.
    while (calendar->visibleRange().end.date() < tomorrow)
        QTest::mouseClick(master->controlBar()->nextButton(), Qt::LeftButton);
    const CalendarItem visit = itemOf(master, u"V1001"_s);
    QVERIFY(visit);

    // The first start of the shown week that the rules let through.
    BlackoutProcessor rules(*env.db, Clock::system(), ResourceManager::instance());
    QDateTime target;
    // Tries 10:00 to 15:00 on each day, from the first day shown. A refused start throws
    // SchedulingError, which leaves the target invalid and moves the search on to the next hour.
    // The visit's present start is passed over as well, since a drop there would change nothing.
    for (QDate day = calendar->visibleRange().start.date(); !target.isValid() && day <= tomorrow.addDays(6);
         day = day.addDays(1)) {
        for (int hour = 10; hour <= 15 && !target.isValid(); ++hour) {
            try {
                rules.validateScheduleAttempt(*visit, QDateTime(day, QTime(hour, 0)));
                if (QDateTime(day, QTime(hour, 0)) != visit->startTime)
                    target = QDateTime(day, QTime(hour, 0));
            } catch (const SchedulingError &) { }
        }
    }
    // Stops the test when no start was found or when the found one has no place on screen, before
    // the point is dereferenced.
    QVERIFY(target.isValid() && calendar->pointAt(target));
    QWidget *body = calendar->body();
    const QPoint grip = body->mapFrom(calendar, calendar->itemRect(visit).center());
    // The difference of two points in the calendar is the same in the body's coordinates. Adding
    // it to the grip keeps the pointer at the same spot within the item, so the item's start lands
    // on the target.
    const QPoint to = grip + (*calendar->pointAt(target) - *calendar->pointAt(visit->startTime));
    QTest::mousePress(body, Qt::LeftButton, {}, grip);
    // Moves in fifths of the way, so that the calendar sees a drag and not a jump. Over 100 pixels
    // these are 20, 40, 60, 80 and 100.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(body, grip + (to - grip) * step / 5);
    QTest::mouseRelease(body, Qt::LeftButton, {}, to);
    QCOMPARE(visit->startTime, target);
    env.db->waitForWrites();

    // 17:00 is later than any start the search above can choose. The double-click aims ten minutes
    // into the slot, away from its upper border.
    const QDateTime slot(target.date(), QTime(17, 0));
    QTest::mouseDClick(
        body, Qt::LeftButton, {}, body->mapFrom(calendar, *calendar->pointAt(slot.addSecs(600))));
    CalendarActivityWindow *window = master->activityEditor();
    QVERIFY(window && window->isVisible());
    QTest::keyClicks(window->txtName()->findChild<QLineEdit *>(), u"Desk review"_s);
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    // The editor is gone once the activity is saved; only then is it worth waiting for the writes.
    QTRY_VERIFY(!master->activityEditor());
    env.db->waitForWrites();

    QVERIFY(synchronize(env, false));
    const QString moved = target.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    QCOMPARE(serverValue(env,
                 u"SELECT COUNT(*) FROM nv_visits WHERE VISIT_NO = 'V1001' AND abs(SCHDL_START_DATETIME - "
                 "julianday('%1')) < 0.00001"_s.arg(moved))
                 .toInt(),
        1);
    // One drag gives one history row, however many mouse moves it took.
    QCOMPARE(
        serverValue(env, u"SELECT COUNT(*) FROM nv_visit_history WHERE VISIT_NO = 'V1001'"_s).toInt(), 1);
    QCOMPARE(
        serverValue(env, u"SELECT COUNT(*) FROM nv_emp_calendar WHERE NAME = 'Desk review'"_s).toInt(), 1);
    nav.popAll(false);
    QCoreApplication::processEvents();
    NorvanHolder::resetForTesting();
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_CalendarSync)
#include "tst_CalendarSync.moc"
