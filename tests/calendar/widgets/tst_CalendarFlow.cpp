/*
 * Takes the calendar screen through paging, rescheduling, unscheduling, refusals and navigation
 * with mouse and key events, then compares the widgets with the database. Each test has its own
 * CalendarDevice, a navigator with the real calendar screen among placeholder screens. The usual
 * path is openCalendar, showVisit to page to a visit, tapItem, and then the editor from the
 * master's visitEditor. Blackouts load when the start picker is first used, so tests that choose a
 * time press its field and wait for the scheduler's base state. A save that reaches the database
 * is answered later and is awaited, while the form's own refusals show at once.
 */
#include "calendar/BlackoutProcessor.h"
#include "calendar/SchedulingError.h"
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/CalendarVisitScheduler.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/QTXCalendarView.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/LocalZone.h"
#include "support/TestStorage.h"
#include "visit/PerformVisitPackage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The calendar screen over home on the demo device.
struct CalendarDevice : CalendarDemoDevice {
    // The calendar screen is built on the base's db and session, so it must go before them; as a
    // member of the derived struct, the navigator does.
    QtxViewNavigator nav;

    bool open()
    {
        if (!openDemo())
            return false;
        // openCalendar reads the active view straight after pushing it, so screens change without
        // a transition.
        nav.setTransitionDuration(0);
        // The factory runs at the push and dereferences db and session then, which is why openDemo
        // has to succeed first.
        nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
            [this] { return new QTXCalendarView(*db, *session, Clock::system()); });
        // Placeholders take the part of the screens the calendar leads to, so a test can check
        // where it arrived. Each factory copies its name, because the loop variable is gone by the
        // time it runs.
        for (const QLatin1StringView name :
            {ScreenNames::HOME_VIEW, ScreenNames::VISIT_MAIN_VIEW, ScreenNames::PV_MAIN_VIEW}) {
            const QString screen(name);
            nav.registerView(screen, [screen] { return new PlaceholderView(screen); });
        }
        nav.resize(1024, 768);
        nav.show();
        // Home lies under the calendar, so Back has a screen to return to.
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        return QTest::qWaitForWindowExposed(&nav);
    }

    // Takes the screens down and lets the events they queued run while the database and session
    // still exist; the base's destructor comes afterwards.
    ~CalendarDevice()
    {
        nav.popAll(false);
        QCoreApplication::processEvents();
    }

    // Pushes the calendar screen, whereas view() only looks at the one in front. Both give null
    // when the active view is some other screen.
    QTXCalendarView *openCalendar()
    {
        nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
        return qobject_cast<QTXCalendarView *>(nav.activeView());
    }

    QTXCalendarView *view() const { return qobject_cast<QTXCalendarView *>(nav.activeView()); }
};

// Collects the label of each selected button, so comparing with a list of one also shows that the
// other two are not selected.
QStringList selectedButtons(QTXCalendarView *view)
{
    QStringList names;
    for (QTXActionButton *button : {view->dayButton(), view->weekButton(), view->monthButton()}) {
        if (button->styleName() == u"actionButtonSelected"_s)
            names.append(button->label());
    }
    return names;
}

} // namespace

class tst_CalendarFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Any warning fails the test; the pattern lasts for one test function, so it is set again
    // before each.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void modesFollowTheButtonsAndTheCalendar();
    void rescheduleThroughTheEditor();
    void unscheduleRemovesTheVisit();
    void viewAndBackKeepTheWeek();
    void pressOutsideReachesTheNextItem();
    void readOnlyVisitCannotBeScheduled();
    void failedWriteKeepsTheTimes();
    // Qt pairs this slot with the test of the same name by its _data ending and runs the test once
    // per row.
    void editorBoundsAndPerformRule_data();
    void editorBoundsAndPerformRule();
    void endEqualToStartIsRefused();
    void keyboardFocusLoadsTheBlackouts();
};

void tst_CalendarFlow::modesFollowTheButtonsAndTheCalendar()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    QVERIFY(view);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(view->title(), text("Calendar"));
    CalendarMaster *master = view->calendar();
    MobileCalendar *calendar = master->mobileCalendar();
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Month);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarMonthButton")});
    QVERIFY(showVisit(master, u"V1001"_s));

    // Watched only from here, after the first load and the paging, so the counts below belong to
    // the button presses alone.
    EventSpy<Event> changes(master, CalendarMaster::CALENDAR_RANGE_CHANGE);
    const int loads = master->loadCount();
    // Pressing the mode already shown must neither load again nor announce a range change.
    QTest::mouseClick(view->monthButton(), Qt::LeftButton);
    QCOMPARE(master->loadCount(), loads);
    QCOMPARE(changes.count(), 0);

    QTest::mouseClick(view->weekButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Week);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarWeekButton")});
    // A real change of mode costs exactly one event and one load.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(master->loadCount(), loads + 1);
    // Only the week's visits are loaded.
    const CalendarRange week = calendar->visibleRange();
    for (const CalendarItem &item : master->items())
        QVERIFY(item->startTime >= week.start && item->startTime <= week.end);

    QTest::mouseClick(view->dayButton(), Qt::LeftButton);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarDayButton")});

    // The calendar's own up arrow goes back to the week, and the buttons follow.
    QTest::mouseClick(calendar->upButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Week);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarWeekButton")});
    QTest::mouseClick(calendar->upButton(), Qt::LeftButton);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarMonthButton")});

    // A tap on a day's number in month view opens that day.
    const QDate day = calendar->visibleRange().start.date().addDays(9);
    // Nine days after the first visible day is inside the shown month even when the grid opens
    // with days of the month before, of which there are at most six.
    const QRect header = calendar->dayHeaderRect(day);
    QVERIFY(!header.isEmpty());
    QTest::mouseClick(
        calendar->body(), Qt::LeftButton, {}, calendar->body()->mapFrom(calendar, header.center()));
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Day);
    QCOMPARE(calendar->currentDate(), day);
    QCOMPARE(selectedButtons(view), QStringList{text("CalendarDayButton")});

    // Back leaves the screen.
    QTest::mouseClick(view->backIcon(), Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
}

void tst_CalendarFlow::rescheduleThroughTheEditor()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    QTest::mouseClick(view->weekButton(), Qt::LeftButton);
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(item);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->item(), item);
    QVERIFY(editor->txtDescription()->text().contains(u"V1001"_s));
    // Both bounds of the demo visit: yesterday and ten days on.
    QVERIFY2(
        editor->lblMinMax()->isVisible() && editor->lblMinMax()->text().startsWith(u"Schedule between"_s),
        qPrintable(editor->lblMinMax()->text()));
    QVERIFY(editor->lblSplInstructions()->text().contains(u"cold room"_s));

    // The first press is answered by the loading label; the picker opens at the second.
    CalendarVisitScheduler *scheduler = editor->scheduler();
    // The blackouts are fetched on the first use of this field.
    DateField *startField = scheduler->dateRange()->lowPicker()->dateChooser();
    QTest::mouseClick(startField->textField(), Qt::LeftButton);
    QCOMPARE(scheduler->currentState(), u"loading"_s);
    // The field may have no calendar yet, or a hidden one; both count as closed.
    QVERIFY(!startField->calendar() || !startField->calendar()->isVisible());
    QTRY_COMPARE(scheduler->currentState(), u"base"_s);

    const QVariantMap before = device.visitTimes(u"V1001"_s);
    // A Monday at 12:30 falls in the facility's Monday lunch blackout.
    QDate monday = QDate::currentDate().addDays(1);
    // Finds a Monday one to seven days ahead: on a Sunday it is tomorrow, on a Monday it is a week
    // away.
    while (monday.dayOfWeek() != 1)
        monday = monday.addDays(1);
    // Left out when that Monday is the demo data's holiday six days on, which happens when the
    // test runs on a Tuesday.
    if (monday != QDate::currentDate().addDays(6) && monday <= QDate::currentDate().addDays(9)) {
        QVERIFY(pickStart(scheduler->dateRange(), monday, QTime(12, 30)));
        QTest::mouseClick(editor->btnSave(), Qt::LeftButton);
        // The expected text comes from the rules themselves. validateScheduleAttempt refuses by
        // throwing, so a call that passes leaves the text empty and fails the check after it.
        BlackoutProcessor rules(*device.db, Clock::system(), ResourceManager::instance());
        QString expected;
        try {
            rules.validateScheduleAttempt(*item, QDateTime(monday, QTime(12, 30)));
        } catch (const SchedulingError &error) {
            expected = error.message();
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(editor->lblMessage()->text(), expected);
        QCOMPARE(device.visitTimes(u"V1001"_s), before);
        // A refusal must leave Save usable, because the same window is used for the second
        // attempt.
        QVERIFY(editor->btnSave()->isEnabled());
    }

    const QDate day = freeDay();
    // The same window now gets a time that no blackout touches.
    QVERIFY(pickStart(scheduler->dateRange(), day, QTime(10, 0)));
    const QDateTime start(day, QTime(10, 0));
    // Only the start was picked, so the end is whatever the range has set; it is read back here
    // and compared with the stored one later.
    const QDateTime end = scheduler->dateRange()->highPicker()->date();
    QVERIFY(end > start);
    QTest::mouseClick(editor->btnSave(), Qt::LeftButton);
    // One request at a time: Save waits for the answer.
    QVERIFY(!editor->btnSave()->isEnabled());
    QVERIFY(!editor->btnUnschedule()->isEnabled());
    QTRY_COMPARE(editor->lblMessage()->text(), text("CalendarPageVisitWindowSaveSuccessful"));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->btnSave()->isEnabled());
    // The item held since before the save has to carry the new times too, not just the database
    // row.
    QCOMPARE(item->startTime, start);
    QCOMPARE(item->endTime, end);
    device.db->waitForWrites();
    const QVariantMap after = device.visitTimes(u"V1001"_s);
    QCOMPARE(after.value(u"S"_s).toDateTime(), start);
    QCOMPARE(after.value(u"E"_s).toDateTime(), end);
    // One row for the one move that went through; an attempt refused by the blackout leaves none.
    QCOMPARE(device.historyRows(u"V1001"_s), 1);
    const SqlResult history = device.db->executeQuery(
        u"SELECT FROM_SCHED_START_DATE AS F FROM nv_visit_history WHERE VISIT_NO = 'V1001'"_s);
    // The history keeps the start the visit had before the move, so it is compared with the times
    // read at the beginning.
    QCOMPARE(history.at(0).dateTime(u"F"_s), before.value(u"S"_s).toDateTime());
    // The performs moved with the visit.
    const SqlResult performs = device.db->executeQuery(
        u"SELECT SCHDL_START_DATETIME AS S FROM nv_audit_perform WHERE VISIT_NO = 'V1001'"_s);
    // The count also keeps the loop below from passing on an empty result.
    QCOMPARE(performs.size(), 2);
    for (const SqlRow &row : performs)
        QCOMPARE(row.dateTime(u"S"_s), start);

    // Enter saves the form again; Escape closes the window.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!master->visitEditor());
}

void tst_CalendarFlow::unscheduleRemovesTheVisit()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    const CalendarItem item = showVisit(master, u"V1002"_s);
    QVERIFY(item);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor);
    QTest::mouseClick(editor->btnUnschedule(), Qt::LeftButton);
    QTRY_VERIFY(!master->visitEditor());
    QVERIFY(!itemOf(master, u"V1002"_s));
    // The item is still held here, but the calendar must no longer give it a place.
    QVERIFY(master->mobileCalendar()->itemRect(item).isEmpty());
    device.db->waitForWrites();
    const QVariantMap times = device.visitTimes(u"V1002"_s);
    // Unscheduling clears both times in the visit's row, and unlike a move it writes no history.
    QVERIFY(times.value(u"S"_s).isNull() && times.value(u"E"_s).isNull());
    QCOMPARE(device.historyRows(u"V1002"_s), 0);
}

void tst_CalendarFlow::viewAndBackKeepTheWeek()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    QTest::mouseClick(view->weekButton(), Qt::LeftButton);
    // A week of next month.
    QTest::mouseClick(master->mobileCalendar()->nextButton(), Qt::LeftButton);
    for (int week = 0; week < 6 && itemOf(master, u"V1003"_s); ++week)
        QTest::mouseClick(master->mobileCalendar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(master->mobileCalendar()->previousButton(), Qt::LeftButton);
    const CalendarRange shown = master->mobileCalendar()->visibleRange();
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(item);
    // Read after the last paging, so this is the date the calendar has on leaving and must have
    // again on return.
    const QDate date = master->mobileCalendar()->currentDate();
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor);
    QTest::mouseClick(editor->btnView(), Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::VISIT_MAIN_VIEW));
    // The navigator keeps the mode as a plain number, and the week is expected as 1.
    QCOMPARE(device.nav.savedCalendarDisplayMode(), 1);
    QCOMPARE(device.nav.savedCalendarDate(), date);
    Q_UNUSED(shown);

    QTRY_VERIFY(device.nav.activeView()->backIcon());
    QTest::mouseClick(device.nav.activeView()->backIcon(), Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::CALENDAR_VIEW));
    // The view, its calendar and the item are fetched afresh, and the pointers from before leaving
    // are not used again.
    QTXCalendarView *again = device.view();
    QVERIFY(again);
    MobileCalendar *calendar = again->calendar()->mobileCalendar();
    QCOMPARE(calendar->displayMode(), MobileCalendar::Mode::Week);
    QCOMPARE(calendar->currentDate(), date);
    QCOMPARE(selectedButtons(again), QStringList{text("CalendarWeekButton")});
    QVERIFY(itemOf(again->calendar(), u"V1001"_s));

    // Perform goes to the perform-visit screen with the visit.
    const CalendarItem first = itemOf(again->calendar(), u"V1001"_s);
    QVERIFY(tapItem(again->calendar(), first));
    editor = again->calendar()->visitEditor();
    QVERIFY(editor);
    // The demo business unit lets a visit be performed a day early.
    QVERIFY(editor->btnPerform()->isEnabled());
    QTest::mouseClick(editor->btnPerform(), Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    // The visit travels in the screen's data. A QVariant holding any other type would give a
    // default package, and the number would not match.
    QCOMPARE(device.nav.activeView()->data().value<PerformVisitPackage>().visitNumber, u"V1001"_s);
}

void tst_CalendarFlow::pressOutsideReachesTheNextItem()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    QTest::mouseClick(view->weekButton(), Qt::LeftButton);
    const CalendarItem first = showVisit(master, u"V1001"_s);
    QVERIFY(first);
    CalendarItem second = itemOf(master, u"V1002"_s);
    // There is nothing to press when the second visit is outside the shown week, so the test is
    // skipped on such days.
    if (!second) {
        // V1002 lies a day after V1001; the week may end between them.
        QSKIP("the two demo visits fall in different weeks today");
    }
    QVERIFY(tapItem(master, first));
    // The guarded pointer turns null when the window is deleted, so the wait below can watch for
    // that without touching a dead object.
    QPointer<CalendarVisitEditorWindow> editor = master->visitEditor();
    QVERIFY(editor);
    // The window may cover the item; it is moved aside, as a person would drag it.
    const QRect target = master->mobileCalendar()->itemRect(second);
    // The editor's position is in its parent's coordinates and the target in the calendar's, so
    // the target is mapped to the parent before the two are compared. If they overlap, the editor
    // goes to the bottom left corner.
    if (QRect(editor->pos(), editor->size())
            .intersects(QRect(
                master->mobileCalendar()->mapTo(editor->parentWidget(), target.topLeft()), target.size())))
        editor->move(0, editor->parentWidget()->height() - editor->height());
    // This single press has two effects: the first editor goes away and one for the second visit
    // opens.
    QVERIFY(tapItem(master, second));
    QTRY_VERIFY(!editor);
    QVERIFY(master->visitEditor());
    QCOMPARE(master->visitEditor()->item(), second);

    // A press inside the window keeps it.
    QTest::mouseClick(master->visitEditor()->lblMinMax(), Qt::LeftButton);
    QVERIFY(master->visitEditor() && master->visitEditor()->isVisible());
    QTest::mouseClick(master->visitEditor()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!master->visitEditor());
}

void tst_CalendarFlow::readOnlyVisitCannotBeScheduled()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    const CalendarItem item = showVisit(master, u"V1003"_s);
    QVERIFY(item);
    QVERIFY(item->readOnly);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor);
    // Read-only blocks whatever would change the times, while View stays available.
    QVERIFY(!editor->scheduler()->isEnabled());
    QVERIFY(!editor->btnSave()->isEnabled());
    QVERIFY(!editor->btnUnschedule()->isEnabled());
    QVERIFY(editor->btnView()->isEnabled());
    // Enter does not get round the disabled Save.
    QTest::keyClick(editor, Qt::Key_Return);
    // Had Enter started a save, a refusal or an answer would show in this label.
    QVERIFY(editor->lblMessage()->isHidden());
}

void tst_CalendarFlow::failedWriteKeepsTheTimes()
{
    CalendarDevice device;
    QVERIFY(device.open());
    // Put in place before the screen opens, and only for updates that set the start time, so
    // loading and reading work and the move itself fails.
    QVERIFY(
        device.write({u"CREATE TRIGGER refuse_visit_moves BEFORE UPDATE OF SCHDL_START_DATETIME ON nv_visits "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(tapItem(master, item));
    QPointer<CalendarVisitEditorWindow> editor = master->visitEditor();
    QVERIFY(editor);
    const QDateTime start = item->startTime;
    const QDate day = freeDay();
    // This press loads the blackouts; the times are picked only after the scheduler is back in its
    // base state.
    QTest::mouseClick(
        editor->scheduler()->dateRange()->lowPicker()->dateChooser()->textField(), Qt::LeftButton);
    QTRY_COMPARE(editor->scheduler()->currentState(), u"base"_s);
    QVERIFY(pickStart(editor->scheduler()->dateRange(), day, QTime(10, 0)));
    // Matches warnings that do not mention "refused", the word the trigger raises.
    QTest::failOnWarning(QRegularExpression(u"^(?!.*refused).*$"_s));
    QVERIFY(editor);
    // Saves by keyboard. The guarded pointer is checked on both sides of the key press, since the
    // window has to stay open to show the error.
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor);
    QTRY_COMPARE(editor->lblMessage()->text(), text("SchedulerProcessorMessageError"));
    // After the failure the item, the stored row and the history all have to be as they were, and
    // Save must work again.
    QCOMPARE(item->startTime, start);
    QCOMPARE(device.visitTimes(u"V1001"_s).value(u"S"_s).toDateTime(), start);
    QCOMPARE(device.historyRows(u"V1001"_s), 0);
    QVERIFY(editor->btnSave()->isEnabled());
}

void tst_CalendarFlow::editorBoundsAndPerformRule_data()
{
    // setup holds SQL run before the calendar opens, daysOn is how far ahead the visit is put,
    // boundsStart is how the bounds text begins, and perform tells whether the Perform button is
    // enabled. An empty boundsStart stands for a hidden label.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("daysOn");
    QTest::addColumn<QString>("boundsStart");
    QTest::addColumn<bool>("perform");
    // The argument is how many days early a visit may be performed. Perform is expected while
    // daysOn is not above it: with 2 allowed, two days on is enabled and three days on is not.
    const QString allowed = u"UPDATE norvan_ref_codes SET RV_ABBREVIATION = '%1' "
                            "WHERE RV_DOMAIN = 'PERFORM FUTURE AUDIT' AND RV_LOW_VALUE = 'FOOD'"_s;
    // V1001's audits keep their bounds unless a row clears them.
    QTest::addRow("both bounds, a day ahead with a day allowed")
        << QStringList{allowed.arg(1)} << 1 << u"Schedule between"_s << true;
    QTest::addRow("none allowed, tomorrow")
        << QStringList{allowed.arg(0)} << 1 << u"Schedule between"_s << false;
    QTest::addRow("none allowed, today") << QStringList{allowed.arg(0)} << 0 << u"Schedule between"_s << true;
    QTest::addRow("two allowed, two days on")
        << QStringList{allowed.arg(2)} << 2 << u"Schedule between"_s << true;
    QTest::addRow("two allowed, three days on")
        << QStringList{allowed.arg(2)} << 3 << u"Schedule between"_s << false;
    // Rows that leave the allowance alone rely on the demo data's one day, so a visit tomorrow can
    // be performed.
    QTest::addRow("only a deadline")
        << QStringList{u"UPDATE nv_audits SET DONT_SCHDL_BEFORE_DATE = NULL WHERE VISIT_NO = 'V1001'"_s} << 1
        << u"Schedule before"_s << true;
    QTest::addRow("only a first day")
        << QStringList{u"UPDATE nv_audits SET DEADLINE_DATE = NULL WHERE VISIT_NO = 'V1001'"_s} << 1
        << u"Schedule after"_s << true;
    QTest::addRow("no bounds")
        << QStringList{u"UPDATE nv_audits SET DEADLINE_DATE = NULL, DONT_SCHDL_BEFORE_DATE = NULL "
                       "WHERE VISIT_NO = 'V1001'"_s}
        << 1 << QString() << true;
    // Three days ago is earlier than the demo visit's first day, which was yesterday, so the two
    // bounds contradict each other and the label says so.
    QTest::addRow("deadline before the first day")
        << QStringList{u"UPDATE nv_audits SET DEADLINE_DATE = julianday('now', '-3 days') WHERE VISIT_NO = 'V1001'"_s}
        << 1 << u"The deadline of this visit lies before"_s << true;
}

void tst_CalendarFlow::editorBoundsAndPerformRule()
{
    QFETCH(QStringList, setup);
    QFETCH(int, daysOn);
    QFETCH(QString, boundsStart);
    QFETCH(bool, perform);
    CalendarDevice device;
    QVERIFY(device.open());
    const QDateTime start(QDate::currentDate().addDays(daysOn), QTime(9, 0));
    // Runs after open() and before the calendar screen exists, so its first load already sees the
    // changes. The local nine o'clock is turned into UTC for julianday, and the end is set three
    // hours later. The row's statements and the move share one transaction.
    QVERIFY(device.write(setup
        + QStringList{u"UPDATE nv_visits SET SCHDL_START_DATETIME = julianday('%1'), SCHDL_END_DATETIME = "
                      "julianday('%1', '+3 hours') WHERE VISIT_NO = 'V1001'"_s.arg(
                          start.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s))}));
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    // In day view each page is one day. showVisit turns at most three pages, so the farthest row,
    // three days on, is still within reach.
    QTest::mouseClick(view->dayButton(), Qt::LeftButton);
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(item);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor);
    // This check carries the row without bounds, because any text starts with an empty prefix.
    QCOMPARE(editor->lblMinMax()->isVisible(), !boundsStart.isEmpty());
    QVERIFY2(editor->lblMinMax()->text().startsWith(boundsStart), qPrintable(editor->lblMinMax()->text()));
    QCOMPARE(editor->btnPerform()->isEnabled(), perform);
}

void tst_CalendarFlow::endEqualToStartIsRefused()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    DateRange *range = editor->scheduler()->dateRange();
    // The first press only loads the blackouts, so the times are chosen after the wait.
    QTest::mouseClick(range->lowPicker()->dateChooser()->textField(), Qt::LeftButton);
    QTRY_COMPARE(editor->scheduler()->currentState(), u"base"_s);
    const QDate day = freeDay();
    QVERIFY(pickStart(range, day, QTime(10, 0)));
    // Sets the end to the start's own time. The comparison after it confirms that the dates agree
    // as well, so the two are equal to the minute and not merely at the same hour on different
    // days.
    DatePicker *high = range->highPicker();
    high->validateNow();
    QVERIFY(high->timePicker() && chooseTime(high->timePicker(), QTime(10, 0)));
    QCOMPARE(high->date(), range->lowPicker()->date());
    const QVariantMap before = device.visitTimes(u"V1001"_s);
    QTest::mouseClick(editor->btnSave(), Qt::LeftButton);
    // Compared without waiting, since the form refuses this itself.
    QCOMPARE(editor->lblMessage()->text(), text("CalendarPageVisitSchedulerErrorEndStartAfter"));
    // Waiting first means that a write started in spite of the refusal would show up in the stored
    // times.
    device.db->waitForWrites();
    QCOMPARE(device.visitTimes(u"V1001"_s), before);
}

// Reached by Tab, the picker gets its blackouts at once and keeps the focus:
// no key is caught on the way.
void tst_CalendarFlow::keyboardFocusLoadsTheBlackouts()
{
    CalendarDevice device;
    QVERIFY(device.open());
    QTXCalendarView *view = device.openCalendar();
    CalendarMaster *master = view->calendar();
    const CalendarItem item = showVisit(master, u"V1001"_s);
    QVERIFY(tapItem(master, item));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    CalendarVisitScheduler *scheduler = editor->scheduler();
    // Opening the editor alone loads no blackouts; they are still due when the walk begins.
    QVERIFY(scheduler->blackoutsPending());
    QLineEdit *field = scheduler->dateRange()->lowPicker()->dateChooser()->textField();
    // The window takes the focus as it opens; Tab walks into its fields from there.
    device.nav.activateWindow();
    // Keyboard focus is only given in an active window, so the focus checks have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&device.nav));
    editor->setFocus(Qt::PopupFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
    QStringList walked;
    // Each Tab goes to whichever widget has the focus by then. Twelve steps bound the walk in case
    // it never enters the range, and the widgets passed are listed in the failure message.
    for (int tab = 0; tab < 12 && !scheduler->dateRange()->isAncestorOf(QApplication::focusWidget()); ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) + u'/'
            + QApplication::focusWidget()->objectName());
    }
    QVERIFY2(
        scheduler->dateRange()->isAncestorOf(QApplication::focusWidget()), qPrintable(walked.join(u", "_s)));
    // Checked without waiting: by keyboard the blackouts are there as soon as the focus arrives,
    // while a first mouse press goes through the loading state.
    QVERIFY(!scheduler->blackoutsPending());
    QCOMPARE(scheduler->currentState(), u"base"_s);
    // The first press after that opens the picker's calendar.
    QTest::mouseClick(field, Qt::LeftButton);
    // With the blackouts already loaded, one press is enough; in the mouse-only tests the first
    // press is spent on loading.
    QTRY_VERIFY(scheduler->dateRange()->lowPicker()->dateChooser()->isCalendarOpen());
}

} // namespace qtx::test

// As the class is declared in this source file, its moc output has to be included here too.
QTEST_MAIN(qtx::test::tst_CalendarFlow)
#include "tst_CalendarFlow.moc"
