/*
 * Drives the desktop calendar screen through real mouse and drop events and checks the result in
 * three places: the items in memory, the widgets on screen and the rows in the database.
 * DesktopDevice puts the screen over a home view on a demo database and turns dates and items into
 * clicks and drags; the free functions below it ask the scheduling rules what to expect. A test
 * opens its device, pages to the right days, makes a gesture and waits for the queue's
 * PROCESSING_COMPLETE before it reads what was written. Changes show in memory at once and reach
 * the database later, so checks made before and after that wait mean different things.
 */
#include "calendar/BlackoutProcessor.h"
#include "calendar/OutlookCalendarExporter.h"
#include "calendar/SchedulingError.h"
#include "calendar/widgets/CalendarActivityWindow.h"
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarUnscheduledItemRenderer.h"
#include "calendar/widgets/CalendarUnscheduledPanel.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/QTXDesktopCalendarView.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/SearchableGroup.h"
#include "legacy/widgets/CalendarSearchSkin.h"
#include "legacy/widgets/SearchDropDown.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "platform/core/Clock.h"
#include "platform/ui/SpinnerWheel.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "support/RecordingFileChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The desktop calendar screen over home on the demo device.
struct DesktopDevice : CalendarDemoDevice {
    QtxViewNavigator nav;
    // The calendar view keeps a pointer to this chooser, and members are destroyed in reverse
    // order, so the chooser goes before nav. The destructor therefore pops the views while both
    // still exist.
    RecordingFileChooser chooser;

    // True only when the demo data opened, the window is exposed and the active view is the
    // calendar. The order matters: the alert manager gets its application and the views are
    // registered before anything is pushed.
    bool open()
    {
        if (!openDemo())
            return false;
        AlertManager::setApplication(&nav);
        // With no animation a pushed view is not left waiting for a transition, so the tests can
        // work on the active view directly.
        nav.setTransitionDuration(0);
        nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
            [this] { return new QTXDesktopCalendarView(*db, *session, Clock::system(), &chooser); });
        // Placeholders stand in for the screens the calendar can lead to. They carry their screen
        // name, which lets a test check where a button went without building the real screen.
        for (const QLatin1StringView name :
            {ScreenNames::HOME_VIEW, ScreenNames::VISIT_MAIN_VIEW, ScreenNames::PV_MAIN_VIEW}) {
            const QString screen(name);
            nav.registerView(screen, [screen] { return new PlaceholderView(screen); });
        }
        nav.resize(1366, 768);
        nav.show();
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
        return QTest::qWaitForWindowExposed(&nav) && view();
    }

    ~DesktopDevice()
    {
        // Runs before the members and the demo base are destroyed: the alert is closed first, then
        // the views leave, then pending events are handled while the database, session and chooser
        // are still there.
        AlertManager::closeAlert();
        nav.popAll(false);
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QTXDesktopCalendarView *view() const
    {
        // Null as soon as another screen is active. master(), calendar() and bar() below
        // dereference the result unchecked, so they may be called only while the calendar is on
        // top.
        return qobject_cast<QTXDesktopCalendarView *>(nav.activeView());
    }
    [[nodiscard]] CalendarMaster *master() const { return view()->calendar(); }
    [[nodiscard]] DesktopCalendar *calendar() const { return master()->calendar(); }
    [[nodiscard]] CustomCalendarControlBar *bar() const { return master()->controlBar(); }

    // The week view of the day, reached with the bar's buttons.
    void showWeekOf(QDate day)
    {
        // Week mode has to come first, since the direction is chosen by comparing the day with the
        // range then visible. A day already shown takes no paging at all.
        QTest::mouseClick(bar()->weekButton(), Qt::LeftButton);
        QToolButton *step
            = day < calendar()->visibleRange().start.date() ? bar()->previousButton() : bar()->nextButton();
        // Sixty pages bound the search, so a button that does nothing cannot hang the test.
        // Running out is not reported here; it shows later, when an item or point is not found.
        for (int page = 0; page < 60 && !shown(day); ++page)
            QTest::mouseClick(step, Qt::LeftButton);
    }

    [[nodiscard]] bool shown(QDate day) const
    {
        const CalendarRange range = calendar()->visibleRange();
        // Only dates are compared and both ends count, so the last day of the range is shown
        // whatever time the range ends at.
        return day >= range.start.date() && day <= range.end.date();
    }

    [[nodiscard]] CalendarItem item(const QString &visit) const { return itemOf(master(), visit); }

    // Finds an activity by its title, the first match winning. Visits with the same title are
    // passed over, and an empty item comes back when there is none, which the tests check with
    // QVERIFY.
    [[nodiscard]] CalendarItem activity(const QString &name) const
    {
        for (const CalendarItem &each : master()->items()) {
            if (each->isActivity && each->title == name)
                return each;
        }
        return {};
    }

    // itemRect(), dayCellRect() and pointAt() answer in the calendar's coordinates, while the
    // mouse and drop events go to its body widget. Points have to pass through here before they
    // are used in an event.
    [[nodiscard]] QPoint bodyPoint(const QPoint &inCalendar) const
    {
        return calendar()->body()->mapFrom(calendar(), inCalendar);
    }

    // A press on `from`, the held button moved in steps, and the release on `to`, in body points.
    void drag(const QPoint &from, const QPoint &to) const
    {
        QWidget *body = calendar()->body();
        QTest::mousePress(body, Qt::LeftButton, {}, from);
        // The sixth step lands exactly on the target. A drag of 60 pixels down, for example, moves
        // through 10, 20, 30, 40, 50 and 60 before the release.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(body, from + (to - from) * step / 6);
        QTest::mouseRelease(body, Qt::LeftButton, {}, to);
    }

    // Drags the item by the time between two instants of the shown week.
    bool moveItem(const CalendarItem &moved, const QDateTime &to) const
    {
        const QRect rect = calendar()->itemRect(moved);
        const std::optional<QPoint> from = calendar()->pointAt(moved->startTime);
        const std::optional<QPoint> target = calendar()->pointAt(to);
        // An item that is not drawn, or an instant outside the shown range, cannot be dragged.
        // False means that no gesture was made; true means only that it was made, not that the
        // calendar accepted the move.
        if (rect.isEmpty() || !from || !target)
            return false;
        // The item is gripped at its centre, not at its start, so the distance between the two
        // instants is added to the grip. From 9:00 to 12:30 on the same day, that distance is
        // three and a half hours straight down.
        const QPoint grip = bodyPoint(rect.center());
        drag(grip, grip + (*target - *from));
        return true;
    }

    // The list's own drag data for a row, dropped at a point of the calendar.
    bool dropRow(int row, const QPoint &inCalendar) const
    {
        QListWidget *list = master()->unscheduledList();
        // mimeData() hands over a new object that the caller owns. The events below hold only a
        // plain pointer to it, so it must live until the drop has been sent.
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(row, 0)}));
        QWidget *body = calendar()->body();
        const QPoint at = bodyPoint(inCalendar);
        QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, {});
        // sendEvent() returns after the widget has handled the event, so acceptance can be read on
        // the next line. As in a real drag, no drop follows an enter that was not accepted.
        QApplication::sendEvent(body, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(body, &drop);
        return drop.isAccepted();
    }

    // The index in the master's unscheduled items is also used as the row of the list widget, so
    // the two must keep the same order. The answer is -1 when the visit is not listed.
    [[nodiscard]] int unscheduledRow(const QString &visit) const
    {
        const CalendarItems &rows = master()->unscheduledItems();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i)->visitNumber == visit)
                return i;
        }
        return -1;
    }

    // The column aliases are the keys under which the tests read the rows. A visit that was never
    // changed gives an empty result.
    [[nodiscard]] SqlResult history(const QString &visit) const
    {
        return db->executeQuery(
            u"SELECT FROM_SCHED_START_DATE AS FROM_START, TO_SCHED_START_DATE AS TO_START, "
            "TO_SCHED_END_DATE AS TO_END, CREATE_USER FROM nv_visit_history WHERE VISIT_NO = :v"_s,
            {u":v"_s}, {visit});
    }

    // One entry for each perform row of the visit, repeats included, because a move has to carry
    // all of them to the same new start.
    [[nodiscard]] QList<QDateTime> performStarts(const QString &visit) const
    {
        QList<QDateTime> starts;
        for (const SqlRow &row :
            db->executeQuery(u"SELECT SCHDL_START_DATETIME AS S FROM nv_audit_perform WHERE VISIT_NO = :v"_s,
                {u":v"_s}, {visit}))
            starts.append(row.dateTime(u"S"_s));
        return starts;
    }
};

QString alertText()
{
    // Empty when no alert is open, so it can serve as the failure text of a check that expects
    // none.
    return AlertManager::currentPopUp() ? AlertManager::currentPopUp()->message() : QString();
}

// Chooses the item as a person does: open, tap its row, close.
bool choose(QtxDropDownList &list, const QString &label)
{
    QTest::mouseClick(list.openButton(), Qt::LeftButton);
    SpinnerWheel *wheel = list.spinner();
    // The wheel is there only once the list has been opened, so a null here means that the click
    // did not open it.
    if (!wheel)
        return false;
    // The labels are read in the provider's order, which makes a label's position the index that
    // the wheel has to reach.
    QStringList labels;
    for (const QVariant &item : list.dataProvider())
        labels << item.toMap().value(u"label"_s).toString();
    const int target = int(labels.indexOf(label));
    if (target < 0)
        return false;
    // Each click on a neighbouring row moves the wheel one step towards the target: from index 2
    // to index 5 takes three clicks on the row below. The guard ends the loop if the wheel stops
    // following.
    for (int guard = 0; guard < 50 && wheel->selectedIndex() != target; ++guard)
        QTest::mouseClick(
            wheel, Qt::LeftButton, {}, wheel->rowCentre(target > wheel->selectedIndex() ? 1 : -1));
    QTest::mouseClick(list.closeButton(), Qt::LeftButton);
    // Checked after closing, on the list itself and not on the wheel, so a choice that was not
    // taken over from the wheel counts as a failure.
    return list.selectedIndex() == target;
}

// The first start of the visit's week, on the hour, that its rules let through, other than its own.
QDateTime allowedStart(Database &db, const QtxCalendarObject &visit, const CalendarRange &week)
{
    // Runs the same rules as the calendar over six candidates a day, 10:00 to 15:00, first day
    // first. An invalid QDateTime comes back when each one is refused.
    BlackoutProcessor rules(db, Clock::system(), ResourceManager::instance());
    for (QDate day = week.start.date(); day <= week.end.date(); day = day.addDays(1)) {
        for (int hour = 10; hour <= 15; ++hour) {
            const QDateTime start(day, QTime(hour, 0));
            // A move to the visit's present start would be no move, and the tests need a change
            // that gets written.
            if (start == visit.startTime)
                continue;
            try {
                rules.validateScheduleAttempt(visit, start);
                // validateScheduleAttempt() reports a refusal by throwing, so reaching this line
                // means that the start is permitted. The empty catch goes on to the next hour.
                return start;
            } catch (const SchedulingError &) { }
        }
    }
    return {};
}

// The rules' own message for a start, or an empty string when they permit it. Tests compare it
// with the alert, so they need not know which rule refuses on the day they run.
QString refusal(Database &db, const QtxCalendarObject &visit, const QDateTime &start)
{
    BlackoutProcessor rules(db, Clock::system(), ResourceManager::instance());
    try {
        rules.validateScheduleAttempt(visit, start);
    } catch (const SchedulingError &error) {
        return error.message();
    }
    return {};
}

// How many colours the calendar shows along a row of a day's column.
int coloursAcross(DesktopCalendar *calendar, QDate day, QTime time)
{
    // One colour means plain background; more than one means that hatching, or something else, is
    // drawn there. It is -1 when the day or the time is not on screen, which fails both kinds of
    // check.
    const QRect cell = calendar->dayCellRect(day);
    const std::optional<QPoint> at = calendar->pointAt(QDateTime(day, time));
    if (cell.isEmpty() || !at)
        return -1;
    const QImage image = calendar->grab().toImage();
    QSet<QRgb> colours;
    for (int x = cell.left() + 4; x < cell.left() + 40; ++x)
        colours.insert(image.pixel(x, at->y() + 5));
    return static_cast<int>(colours.size());
}
} // namespace

// Each private slot except init() is a test, and each builds its own DesktopDevice, so no data
// passes from one to the next and their order does not matter.
class tst_DesktopCalendarFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The negative lookahead matches a message that does not contain "refused", so other warnings
    // fail the test while those from the refusing triggers below pass. Qt Test forgets the pattern
    // after each test function, which is why it is set in init().
    void init() { QTest::failOnWarning(QRegularExpression(u"^(?!.*refused).*$"_s)); }

    void movesFollowTheRules();
    void resizeMovesTheEnd();
    void readOnlyVisitStays();
    void activityMovesWithoutRules();
    void failedMoveIsToldAndReloaded();
    void doubleClickOpensAndUnscheduleLists();
    void weekDropSchedulesWithoutEditor();
    void monthDropOpensTheEditorAfterTheWrite();
    void failedDropReturnsToTheList();
    void doubleClickOnEmptyTimeAddsAnActivity();
    void blackoutBoxShadesTheWeek();
    void unscheduledPanelShowsTheRowsVisit();
    void exportWritesThePayload();
    void rescheduleCalendarOnTheDesktopControl();
    void filterHidesAndShowsTheList();
};

// Drags one visit twice, first to a start the rules refuse and then to one they permit. The
// refused drag must leave no trace in memory, on screen or in the database, or the counts checked
// after the second one would be wrong.
void tst_DesktopCalendarFlow::movesFollowTheRules()
{
    DesktopDevice device;
    QVERIFY(device.open());
    device.showWeekOf(QDate::currentDate().addDays(1));
    const CalendarItem visit = device.item(u"V1001"_s);
    QVERIFY(visit);
    const QVariantMap stored = device.visitTimes(u"V1001"_s);
    const QDateTime oldStart = visit->startTime;

    // Monday 12:30 of the week: the facility's Monday lunch (or the visit's lower bound) refuses it.
    const QDate monday = device.calendar()->visibleRange().start.date();
    const QDateTime lunch(monday, QTime(12, 30));
    const QString message = refusal(*device.db, *visit, lunch);
    // The test depends on a refusal, so an hour that the rules permit must stop it here and not at
    // a missing alert.
    QVERIFY(!message.isEmpty());
    // The calendar reports the drag even when it is refused; the rules are applied in answer to
    // the signal, and the item is put back afterwards.
    int changes = 0;
    connect(device.calendar(), &DesktopCalendar::itemChanged, this, [&changes] { ++changes; });
    QVERIFY(device.moveItem(visit, lunch));
    QCOMPARE(changes, 1);
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), message);
    QVERIFY(AlertManager::currentPopUp()->title().isEmpty());
    AlertManager::closeAlert();
    QCOMPARE(visit->startTime, oldStart);
    // An item is drawn from one pixel above the row of its start. The check shows that the box
    // went back on screen as well as the times in memory.
    QCOMPARE(device.calendar()->itemRect(visit).top(), device.calendar()->pointAt(oldStart)->y() - 1);
    // Waiting first matters: a write still in the queue would otherwise go unseen, and the
    // comparison would pass too early.
    device.db->waitForWrites();
    QCOMPARE(device.visitTimes(u"V1001"_s), stored);
    QCOMPARE(device.historyRows(u"V1001"_s), 0);

    // A start the rules let through: one transaction, the visit, its perform rows and one history row.
    const QDateTime allowed = allowedStart(*device.db, *visit, device.calendar()->visibleRange());
    QVERIFY(allowed.isValid());
    // Taken before the move, because the visit object is changed in place and its old times are
    // gone afterwards.
    const qint64 length = visit->startTime.secsTo(visit->endTime);
    // The spy has to exist before the gesture that starts the write, or the completion event could
    // be missed.
    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    QVERIFY(device.moveItem(visit, allowed));
    QVERIFY(!AlertManager::isOpen());
    // Read before the wait: the item already has its new times while the write is still under way.
    QCOMPARE(visit->startTime, allowed);
    QCOMPARE(visit->endTime, allowed.addSecs(length));
    QVERIFY(written.wait(10000));
    QCOMPARE(written.size(), 1);
    QVERIFY(!written.first().errorEncountered());
    QCOMPARE(device.visitStart(u"V1001"_s), allowed);
    for (const QDateTime &start : device.performStarts(u"V1001"_s))
        QCOMPARE(start, allowed);
    const SqlResult history = device.history(u"V1001"_s);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().dateTime(u"FROM_START"_s), oldStart);
    QCOMPARE(history.first().dateTime(u"TO_START"_s), allowed);
    // The history row holds the user in capitals, unlike the activity row further down, which
    // keeps "jdoe" as it is.
    QCOMPARE(history.first().text(u"CREATE_USER"_s), u"JDOE"_s);
    // No editor opens for a move.
    QVERIFY(!device.master()->visitEditor());
}

// Stretches a visit by an hour twice. At its first start the rules refuse even this, although the
// start does not change; after a move to a permitted start the same gesture goes through.
void tst_DesktopCalendarFlow::resizeMovesTheEnd()
{
    DesktopDevice device;
    QVERIFY(device.open());
    device.showWeekOf(QDate::currentDate().addDays(1));
    const CalendarItem visit = device.item(u"V1001"_s);
    QVERIFY(visit);
    // Mouse points are whole pixels, so the height of an hour is rounded before it is used as a
    // distance.
    const int hour = qRound(device.calendar()->hourHeight());
    // The grip is the item's lowest pixels.
    const auto resize = [&] {
        // Read anew on each call, since the visit has moved between the first resize and the
        // second. With a top of 100 and a height of 60, bottom() is 159 and the grip lies at 158,
        // just inside the lower edge.
        const QRect rect = device.calendar()->itemRect(visit);
        const QPoint grip = device.bodyPoint(QPoint(rect.center().x(), rect.bottom() - 1));
        device.drag(grip, grip + QPoint(0, hour));
    };
    // Only the start is tested: the demo's nine o'clock lies before its sanitation audit's window.
    const QString message = refusal(*device.db, *visit, visit->startTime);
    QVERIFY(!message.isEmpty());
    const QDateTime end = visit->endTime;
    resize();
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), message);
    AlertManager::closeAlert();
    QCOMPARE(visit->endTime, end);

    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    const QDateTime allowed = allowedStart(*device.db, *visit, device.calendar()->visibleRange());
    QVERIFY(device.moveItem(visit, allowed));
    QVERIFY(written.wait(10000));
    // Taken after the move has been written, so that the hour is added to the moved end and not to
    // the original one.
    const QDateTime movedEnd = visit->endTime;
    resize();
    QVERIFY2(!AlertManager::isOpen(), qPrintable(alertText()));
    QCOMPARE(visit->startTime, allowed);
    QCOMPARE(visit->endTime, movedEnd.addSecs(3600));
    QVERIFY(written.wait(10000));
    QCOMPARE(device.visitStart(u"V1001"_s), allowed);
    QCOMPARE(device.visitTimes(u"V1001"_s).value(u"E"_s).toDateTime(), movedEnd.addSecs(3600));
    // One row for the move and one for the second resize; the refused resize adds none.
    QCOMPARE(device.historyRows(u"V1001"_s), 2);
}

// Tries both gestures, a move and a pull at the lower edge, on a read-only visit. Neither may even
// emit itemChanged, unlike a move that the rules refuse.
void tst_DesktopCalendarFlow::readOnlyVisitStays()
{
    DesktopDevice device;
    QVERIFY(device.open());
    device.showWeekOf(QDate::currentDate().addDays(4));
    const CalendarItem locked = device.item(u"V1003"_s);
    QVERIFY(locked && locked->readOnly);
    const QVariantMap stored = device.visitTimes(u"V1003"_s);
    const QDateTime start = locked->startTime;
    int changes = 0;
    connect(device.calendar(), &DesktopCalendar::itemChanged, this, [&changes] { ++changes; });
    // True here says only that the drag was made. The start is aimed three hours earlier, far
    // enough that a move would show.
    QVERIFY(device.moveItem(locked, start.addSecs(-3 * 3600)));
    const QRect rect = device.calendar()->itemRect(locked);
    const QPoint grip = device.bodyPoint(QPoint(rect.center().x(), rect.bottom() - 1));
    device.drag(grip, grip + QPoint(0, 60));
    QCOMPARE(changes, 0);
    QCOMPARE(locked->startTime, start);
    QVERIFY(!AlertManager::isOpen());
    // Lets the event loop run first, so that a write started from a later event would be in the
    // queue before the wait on the next line.
    QTest::qWait(50);
    device.db->waitForWrites();
    QCOMPARE(device.visitTimes(u"V1003"_s), stored);
}

// Uses the same Monday 12:30 that refuses a visit, so the absence of an alert shows that the rules
// are not applied to activities.
void tst_DesktopCalendarFlow::activityMovesWithoutRules()
{
    DesktopDevice device;
    QVERIFY(device.open());
    const QDate tomorrow = QDate::currentDate().addDays(1);
    device.showWeekOf(tomorrow);
    const CalendarItem meeting = device.activity(u"Team meeting"_s);
    QVERIFY(meeting);
    // To the week's Monday lunch, where no visit of the facility may start.
    const QDateTime lunch(device.calendar()->visibleRange().start.date(), QTime(12, 30));
    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    QVERIFY(device.moveItem(meeting, lunch));
    QVERIFY(!AlertManager::isOpen());
    QCOMPARE(meeting->startTime, lunch);
    // The meeting lasts an hour, and a move keeps its length: dropped at 12:30, it ends at 13:30.
    QCOMPARE(meeting->endTime, lunch.addSecs(3600));
    QVERIFY(written.wait(10000));
    QVERIFY(!written.first().errorEncountered());
    // Looked up by the sequence number that the item had before the move, which shows that the
    // existing row was updated.
    const SqlResult rows = device.db->executeQuery(
        u"SELECT START_DATE_TIME AS S, END_DATE_TIME AS E, MODIFY_USER FROM nv_emp_calendar WHERE SEQ = :seq"_s,
        {u":seq"_s}, {meeting->activitySeq});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().dateTime(u"S"_s), lunch);
    QCOMPARE(rows.first().dateTime(u"E"_s), lunch.addSecs(3600));
    QCOMPARE(rows.first().text(u"MODIFY_USER"_s), u"jdoe"_s);
}

void tst_DesktopCalendarFlow::failedMoveIsToldAndReloaded()
{
    DesktopDevice device;
    QVERIFY(device.open());
    // The trigger makes any update of a visit fail inside the database. It is added once the demo
    // data is open, and its text holds the word that the pattern in init() lets through.
    QVERIFY(device.write({u"CREATE TRIGGER refuse_visit_changes BEFORE UPDATE ON nv_visits "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
    device.showWeekOf(QDate::currentDate().addDays(1));
    const CalendarItem visit = device.item(u"V1001"_s);
    QVERIFY(visit);
    // A copy of the time, because the move changes the item in place before the write fails.
    const QDateTime stored = visit->startTime;
    // The start must pass the rules, so that the refusal can come only from the database.
    const QDateTime allowed = allowedStart(*device.db, *visit, device.calendar()->visibleRange());
    QVERIFY(allowed.isValid());
    QVERIFY(device.moveItem(visit, allowed));
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("SchedulerProcessorMessageError"));
    // The calendar shows again what is stored.
    const CalendarItem reloaded = device.item(u"V1001"_s);
    QVERIFY(reloaded);
    QCOMPARE(reloaded->startTime, stored);
    QCOMPARE(device.visitStart(u"V1001"_s), stored);
    // The history row belongs to the same transaction as the visit, so the failed update must
    // leave none behind.
    QCOMPARE(device.historyRows(u"V1001"_s), 0);
}

void tst_DesktopCalendarFlow::doubleClickOpensAndUnscheduleLists()
{
    DesktopDevice device;
    QVERIFY(device.open());
    device.showWeekOf(QDate::currentDate().addDays(2));
    const CalendarItem visit = device.item(u"V1002"_s);
    QVERIFY(visit);
    const QPoint at = device.bodyPoint(device.calendar()->itemRect(visit).center());
    QTest::mouseClick(device.calendar()->body(), Qt::LeftButton, {}, at);
    // Gives an editor opened from a later event time to appear, so that the check after a single
    // click means something.
    QTest::qWait(20);
    QVERIFY(!device.master()->visitEditor());
    QTest::mouseDClick(device.calendar()->body(), Qt::LeftButton, {}, at);
    CalendarVisitEditorWindow *editor = device.master()->visitEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->item(), visit);
    // Not listed beforehand, so the row found after the click must come from unscheduling.
    QCOMPARE(device.unscheduledRow(u"V1002"_s), -1);
    QTest::mouseClick(editor->btnUnschedule(), Qt::LeftButton);
    // The list changes after the click has returned, hence the retry. The checks below rely on it:
    // the list is visible, the item is off the calendar and the stored start is gone.
    QTRY_VERIFY(device.unscheduledRow(u"V1002"_s) >= 0);
    QVERIFY(!device.master()->unscheduledList()->isHidden());
    QVERIFY(!device.item(u"V1002"_s));
    QVERIFY(!device.visitStart(u"V1002"_s).isValid());
}

void tst_DesktopCalendarFlow::weekDropSchedulesWithoutEditor()
{
    DesktopDevice device;
    QVERIFY(device.open());
    const QDate day = freeDay();
    device.showWeekOf(day);
    const int row = device.unscheduledRow(u"V1005"_s);
    QVERIFY(row >= 0);
    const QDateTime start(day, QTime(10, 0));
    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    // pointAt() has a value only for an instant on screen, so the week of the day must be shown
    // before its result is dereferenced.
    QVERIFY(device.dropRow(row, *device.calendar()->pointAt(start)));
    // The dropped visit is on the calendar and off the list before anything has been written; the
    // wait for the write comes only after these checks.
    const CalendarItem dropped = device.item(u"V1005"_s);
    QVERIFY(dropped);
    QCOMPARE(dropped->startTime, start);
    // Three hours of audits; the minutes of the other do not count.
    QCOMPARE(dropped->endTime, start.addSecs(3 * 3600));
    QCOMPARE(device.unscheduledRow(u"V1005"_s), -1);
    QVERIFY(written.wait(10000));
    // In month view a finished write opens the editor from a later event. The pause gives that a
    // chance to happen here, where it must not.
    QTest::qWait(20);
    QVERIFY(!device.master()->visitEditor());
    QCOMPARE(device.visitStart(u"V1005"_s), start);
    const SqlResult history = device.history(u"V1005"_s);
    QCOMPARE(history.size(), 1);
    // The visit had no start before the drop, so the history has nothing to move from.
    QVERIFY(history.first().value(u"FROM_START"_s).isNull());

    // A later write in month view opens no editor for the week view's drop.
    QTest::mouseClick(device.bar()->monthButton(), Qt::LeftButton);
    const CalendarItem meeting = device.activity(u"Team meeting"_s);
    QVERIFY(meeting);
    const QDate meetingDay = meeting->startTime.date();
    // The target day has to be on the visible grid. The next day is taken, or the day before when
    // the meeting stands in the last cell.
    const QDate nextDay
        = device.shown(meetingDay.addDays(1)) ? meetingDay.addDays(1) : meetingDay.addDays(-1);
    DesktopCalendar *calendar = device.calendar();
    // A month's cells carry no times to aim at, so the drag goes from the item's centre to the
    // centre of the other cell instead of through moveItem().
    device.drag(device.bodyPoint(calendar->itemRect(meeting).center()),
        device.bodyPoint(calendar->dayCellRect(nextDay).center()));
    QCOMPARE(meeting->startTime.date(), nextDay);
    QVERIFY(written.wait(10000));
    QTest::qWait(20);
    QVERIFY(!device.master()->visitEditor());
}

// Follows a month drop through its stages: the item appears and is held as pendingDrop, the write
// completes, the editor opens on that item and pendingDrop is cleared.
void tst_DesktopCalendarFlow::monthDropOpensTheEditorAfterTheWrite()
{
    DesktopDevice device;
    QVERIFY(device.open());
    const QDate day = freeDay();
    QTest::mouseClick(device.bar()->monthButton(), Qt::LeftButton);
    // Pages only forwards, so the free day must lie in the month first shown or after it.
    while (!device.shown(day))
        QTest::mouseClick(device.bar()->nextButton(), Qt::LeftButton);
    const int row = device.unscheduledRow(u"V1005"_s);
    QVERIFY(row >= 0);
    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    QVERIFY(device.dropRow(row, device.calendar()->dayCellRect(day).center()));
    const CalendarItem dropped = device.item(u"V1005"_s);
    QVERIFY(dropped);
    // A month's day has no time: the visit's window opens at midnight.
    QCOMPARE(dropped->startTime, QDateTime(day, QTime(0, 0)));
    QCOMPARE(device.master()->pendingDrop(), dropped);
    // The editor must wait for the write, so it may not be open yet although the item is already
    // on the calendar.
    QVERIFY(!device.master()->visitEditor());
    QVERIFY(written.wait(10000));
    QTRY_VERIFY(device.master()->visitEditor());
    QCOMPARE(device.master()->visitEditor()->item(), dropped);
    QVERIFY(!device.master()->pendingDrop());
}

// The drop takes the visit off the list at once, and only the failed write brings it back. The
// database refuses through the same kind of trigger as in the failed move.
void tst_DesktopCalendarFlow::failedDropReturnsToTheList()
{
    DesktopDevice device;
    QVERIFY(device.open());
    QVERIFY(device.write({u"CREATE TRIGGER refuse_visit_changes BEFORE UPDATE ON nv_visits "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
    const QDate day = freeDay();
    QTest::mouseClick(device.bar()->monthButton(), Qt::LeftButton);
    while (!device.shown(day))
        QTest::mouseClick(device.bar()->nextButton(), Qt::LeftButton);
    const int row = device.unscheduledRow(u"V1005"_s);
    QVERIFY(row >= 0);
    QVERIFY(device.dropRow(row, device.calendar()->dayCellRect(day).center()));
    QCOMPARE(device.unscheduledRow(u"V1005"_s), -1);
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("SchedulerProcessorMessageError"));
    QVERIFY(device.unscheduledRow(u"V1005"_s) >= 0);
    QVERIFY(!device.item(u"V1005"_s));
    // The failure must also end the wait for the editor, so a late opening gets time to show
    // itself.
    QTest::qWait(20);
    QVERIFY(!device.master()->visitEditor());
    QVERIFY(!device.visitStart(u"V1005"_s).isValid());
}

void tst_DesktopCalendarFlow::doubleClickOnEmptyTimeAddsAnActivity()
{
    DesktopDevice device;
    QVERIFY(device.open());
    const QDate day = freeDay();
    device.showWeekOf(day);
    const QDateTime at(day, QTime(16, 0));
    // The point lies ten minutes into the hour on purpose: a double click at 16:10 has to give an
    // activity that starts at 16:00 and, as checked below, ends at 16:30.
    const QPoint point = device.bodyPoint(*device.calendar()->pointAt(at.addSecs(10 * 60)));
    QTest::mouseDClick(device.calendar()->body(), Qt::LeftButton, {}, point);
    CalendarActivityWindow *window = device.master()->activityEditor();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->currentState(), u"add"_s);
    QVERIFY(window->txtName()->text().isEmpty());
    // Keys have to go to the line edit inside the labelled field, since that is the widget that
    // takes the text.
    QTest::keyClicks(window->txtName()->findChild<QLineEdit *>(), u"Supplier call"_s);
    EventSpy<DatabaseTransactionManagerEvent> written(
        device.master()->queue(), DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    QVERIFY(written.wait(10000));
    const CalendarItem added = device.activity(u"Supplier call"_s);
    QVERIFY(added);
    QCOMPARE(added->startTime, at);
    QCOMPARE(added->endTime, at.addSecs(30 * 60));
    QVERIFY(!device.calendar()->itemRect(added).isEmpty());
    const SqlResult rows = device.db->executeQuery(
        u"SELECT START_DATE_TIME AS S FROM nv_emp_calendar WHERE NAME = 'Supplier call'"_s);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().dateTime(u"S"_s), at);
}

void tst_DesktopCalendarFlow::blackoutBoxShadesTheWeek()
{
    DesktopDevice device;
    QVERIFY(device.open());
    // The search begins tomorrow, so today is never chosen. Run on a Sunday, it ends at the Sunday
    // a week later.
    QDate sunday = QDate::currentDate().addDays(1);
    while (sunday.dayOfWeek() != 7)
        sunday = sunday.addDays(1);
    device.showWeekOf(sunday);
    QListWidget *list = device.master()->unscheduledList();
    const int row = device.unscheduledRow(u"V1005"_s);
    QVERIFY(row >= 0);
    DesktopCalendar *calendar = device.calendar();
    // The plain state is measured first; the later checks for hatching mean something only if the
    // sampled strip starts out in one colour.
    QCOMPARE(coloursAcross(calendar, sunday, QTime(10, 0)), 1);
    // Unticked, a selection prepares nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    AlertManager::closeAlert();
    QCOMPARE(coloursAcross(calendar, sunday, QTime(10, 0)), 1);
    QCheckBox *box = device.master()->blackoutsCheck();
    // Clicks near the left edge, where the tick box is, because the centre of a wide check box can
    // lie beyond its label and would not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    // The row is already selected from before, so another one is selected in between to make its
    // second click a real change. This needs at least two unscheduled visits.
    const int other = row == 0 ? 1 : 0;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(other)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    // Sundays are out for every visit: the whole day is hatched.
    QTRY_VERIFY(coloursAcross(calendar, sunday, QTime(10, 0)) > 1);
    // A click on a cell takes the shading away.
    const QPoint cell = device.bodyPoint(*calendar->pointAt(QDateTime(sunday, QTime(6, 0))));
    QTest::mouseClick(calendar->body(), Qt::LeftButton, {}, cell);
    QTRY_COMPARE(coloursAcross(calendar, sunday, QTime(10, 0)), 1);
}

void tst_DesktopCalendarFlow::unscheduledPanelShowsTheRowsVisit()
{
    DesktopDevice device;
    QVERIFY(device.open());
    QListWidget *list = device.master()->unscheduledList();
    const int row = device.unscheduledRow(u"V1005"_s);
    QVERIFY(row >= 0);
    const auto clickRow = [list](int r) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r)).center());
    };
    clickRow(row);
    // The rows are drawn by widgets set on the list items, and the widget of the row owns the way
    // to its panel.
    auto *renderer = qobject_cast<CalendarUnscheduledItemRenderer *>(list->itemWidget(list->item(row)));
    QVERIFY(renderer && renderer->panel() && renderer->panel()->isVisible());
    // Valid only until the panel is hidden. After that the renderer answers null, so later lines
    // ask the renderer again and do not use this pointer.
    CalendarUnscheduledPanel *panel = renderer->panel();
    QCOMPARE(panel->visitNo(), u"V1005"_s);
    QVERIFY(panel->boundsLine());
    QVERIFY2(panel->boundsLine()->text().startsWith(u"Schedule Range: "_s),
        qPrintable(panel->boundsLine()->text()));
    QVERIFY(panel->boundsLine()->text().contains(u" - "_s));
    QCOMPARE(panel->boundsLine()->palette().color(QPalette::WindowText), QColor(0xFF0000));
    QCOMPARE(panel->itemLine()->text(), renderer->text());
    // A press anywhere outside hides it; the row opens it again.
    QTest::mouseClick(device.bar()->todayButton(), Qt::LeftButton);
    QTRY_VERIFY(!renderer->panel());
    clickRow(row);
    QVERIFY(renderer->panel() && renderer->panel()->isVisible());
    QTest::mouseClick(renderer->panel()->viewVisitButton(), Qt::LeftButton);
    // From here the active view is the placeholder, so the device's calendar accessors can no
    // longer be used. The visit number travels as the view's data.
    QTRY_VERIFY(qobject_cast<PlaceholderView *>(device.nav.activeView()));
    QCOMPARE(qobject_cast<PlaceholderView *>(device.nav.activeView())->screenName(),
        QString(ScreenNames::VISIT_MAIN_VIEW));
    QCOMPARE(device.nav.activeView()->data().toString(), u"V1005"_s);
}

void tst_DesktopCalendarFlow::exportWritesThePayload()
{
    DesktopDevice device;
    QVERIFY(device.open());
    device.showWeekOf(QDate::currentDate().addDays(1));
    QAbstractButton *button = device.view()->findChild<QAbstractButton *>(u"btnOutlook"_s);
    QVERIFY(button && button->isVisible());
    const QString path = device.storage.filePath(u"week.vcs"_s);

    // The click only asks for a file name. Nothing is written until the chooser is answered, and a
    // cancelled request must leave no file.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(device.chooser.requests().size(), 1);
    QCOMPARE(device.chooser.requests().first().saveTitle, u"Zorvik_Calendar"_s);
    QVERIFY(device.chooser.cancel());
    QVERIFY(!QFile::exists(path));

    QTest::mouseClick(button, Qt::LeftButton);
    // Built from the same items as the export and compared as UTF-8 bytes, so the file must hold
    // the payload and nothing else.
    const QString expected = OutlookCalendarExporter::buildPayload(device.master()->items());
    QVERIFY(expected.contains(u"SUMMARY:QTX VISIT V1001"_s));
    QVERIFY(device.chooser.choose(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected.toUtf8());
    QVERIFY(!AlertManager::isOpen());

    // A folder that cannot be written to (a file stands where it should be,
    // which refuses even the superuser): the person is told.
    const QString notAFolder = device.storage.filePath(u"notes.txt"_s);
    // With notes.txt as a plain file, a path such as notes.txt/week.vcs has no folder to be
    // created in, and opening it fails.
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(device.chooser.choose(QDir(notAFolder).filePath(u"week.vcs"_s)));
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("CalendarExportFailed"));
}

void tst_DesktopCalendarFlow::rescheduleCalendarOnTheDesktopControl()
{
    DesktopDevice device;
    QVERIFY(device.open());
    // Declared before the panel so that it is destroyed after it. In the other order the stage
    // would delete its child, which lives on the stack.
    QWidget stage;
    stage.resize(1024, 768);
    QTXScheduleCalendarPopOver panel(*device.db, Clock::system(), u"jdoe"_s, &device.nav, &stage,
        QTXScheduleCalendarPopOver::Look::Desktop);
    panel.setGeometry(stage.rect());
    panel.show();
    stage.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stage));
    CalendarMaster *cm = panel.cm();
    DesktopCalendar *calendar = cm->calendar();
    // The Desktop look has to build the desktop control alone, and the check below it shows that
    // the control fills the width of the master.
    QVERIFY(calendar && !cm->mobileCalendar());
    QCOMPARE(calendar->width(), cm->width());

    panel.setViewMode(DesktopCalendar::modeNumber(DesktopCalendar::Mode::Week));
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Week);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    QDate sunday = tomorrow;
    while (sunday.dayOfWeek() != 7)
        sunday = sunday.addDays(1);
    panel.setInitialDate(sunday);
    QCOMPARE(calendar->currentDate(), sunday);

    // Two refreshes in a row show each visit and activity once, activities with the visits.
    panel.refreshData();
    panel.refreshData();
    QStringList keys;
    // Activities are known by their sequence and visits by their number. If an item were shown
    // twice its key would repeat, and the set would be smaller than the list.
    for (const CalendarItem &item : cm->items())
        keys.append(item->isActivity ? item->activitySeq : item->visitNumber);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    const CalendarRange range = calendar->visibleRange();
    bool meeting = false;
    for (const CalendarItem &item : cm->items())
        meeting = meeting || (item->isActivity && item->title == u"Team meeting"_s);
    // Compares two truths instead of expecting the meeting outright: it must be listed exactly
    // when tomorrow falls in the shown range.
    QCOMPARE(meeting, tomorrow >= range.start.date() && tomorrow <= range.end.date());

    // The visit's overlay is shaded on the desktop control: Sundays are out.
    QCOMPARE(coloursAcross(calendar, sunday, QTime(10, 0)), 1);
    panel.setVisitNumber(u"V1001"_s);
    QTRY_VERIFY(coloursAcross(calendar, sunday, QTime(10, 0)) > 1);
}

// Narrows the unscheduled list by country, first to nothing and then to one visit, schedules that
// visit and clears the criteria. An empty result must switch drops off, and a later one must
// switch them on again.
void tst_DesktopCalendarFlow::filterHidesAndShowsTheList()
{
    DesktopDevice device;
    QVERIFY(device.open());
    const QDate day = freeDay();
    device.showWeekOf(day);
    CalendarMaster *master = device.master();
    QListWidget *list = master->unscheduledList();
    auto *criteria = qobject_cast<CalendarSearchSkin *>(master->searcher()->skin());
    QVERIFY(criteria);
    QAbstractButton *filter = device.view()->findChild<QAbstractButton *>(u"btnFilter"_s);
    QAbstractButton *clear = device.view()->findChild<QAbstractButton *>(u"btnClear"_s);
    QVERIFY(filter && clear && clear->isVisible());
    // Counted before the first filter, as the base for the last check.
    const qsizetype all = master->unscheduledItems().size();

    // No unscheduled visit in Thailand: the list goes, and so do drops.
    QVERIFY(choose(*criteria->drpCountries(), u"Thailand"_s));
    QTest::mouseClick(filter, Qt::LeftButton);
    QVERIFY(list->isHidden());
    QVERIFY(!device.calendar()->acceptsListDrops());

    // The Spanish market's visit: the list is back with it alone, and takes drops.
    QVERIFY(choose(*criteria->drpCountries(), u"Spain"_s));
    QTest::mouseClick(filter, Qt::LeftButton);
    QVERIFY(!list->isHidden());
    QCOMPARE(master->unscheduledItems().size(), 1);
    QCOMPARE(master->unscheduledItems().first()->visitNumber, u"V1031"_s);
    const QDateTime start(day, QTime(10, 0));
    // The filter left a single visit, so its row is 0.
    QVERIFY(device.dropRow(0, *device.calendar()->pointAt(start)));
    const CalendarItem dropped = device.item(u"V1031"_s);
    QVERIFY(dropped);
    QCOMPARE(dropped->startTime, start);

    // Clear empties the criteria only; the next filter lists every visit left.
    QTest::mouseClick(clear, Qt::LeftButton);
    // No country is chosen any more, but the list changes only with the next click on the filter
    // button.
    QCOMPARE(criteria->drpCountries()->selectedIndex(), -1);
    QTest::mouseClick(filter, Qt::LeftButton);
    QVERIFY(!list->isHidden());
    // One fewer than at the start, because the Spanish visit has been scheduled in between.
    QCOMPARE(master->unscheduledItems().size(), all - 1);
}

} // namespace qtx::test

// Supplies a main() with a QApplication, which the widgets need. The include below it is required
// because a class with Q_OBJECT is defined in a source file, where its generated code has to be
// compiled in.
QTEST_MAIN(qtx::test::tst_DesktopCalendarFlow)
#include "tst_DesktopCalendarFlow.moc"
