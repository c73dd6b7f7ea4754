/*
 * Drives the activity editor of the reschedule calendar with mouse and key events on a demo
 * database: a change, a deletion, an addition and an update the database refuses. Each test builds
 * its own ActivityDevice, which shows the calendar on a bare stage widget in week view and finds
 * activities by title. A tap on an item, or openActivityEditor for a new one, brings up the
 * window. What follows is checked in the window's message, in the items the calendar holds and in
 * the rows of nv_emp_calendar. Writes finish later than the click, so a changed row is looked for
 * only after waitForWrites.
 */
#include "calendar/widgets/CalendarActivityWindow.h"
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/ScheduleCalendarMaster.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/QTXActionButton.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The reschedule calendar on the demo device, in week view at the first demo activity.
struct ActivityDevice : CalendarDemoDevice {
    // Owns the calendar as its parent. A derived member is destroyed before the base's destructor
    // runs, so the calendar is gone before the session and the database go.
    QWidget stage;
    ScheduleCalendarMaster *master = nullptr;

    // Has to succeed before the other methods are used, since master is null until then.
    bool open()
    {
        if (!openDemo())
            return false;
        AlertManager::setApplication(&stage);
        // No layout on the stage: a top-level window whose limits change draws a platform warning.
        master = new ScheduleCalendarMaster(*db, Clock::system(), u"jdoe"_s, &stage);
        master->setSkin(new CalendarMobileViewSkin);
        stage.resize(1024, 768);
        master->setGeometry(stage.rect());
        stage.show();
        if (!QTest::qWaitForWindowExposed(&stage))
            return false;
        MobileCalendar *calendar = master->mobileCalendar();
        // The tests ask for activities straight after open(), so mode and date are set first and
        // refreshData then loads that week.
        calendar->setDisplayMode(MobileCalendar::Mode::Week);
        calendar->setCurrentDate(QDate::currentDate().addDays(1));
        master->refreshData();
        return true;
    }

    // Runs while stage still exists, so an alert left open, as after the refused change, is closed
    // before its application widget goes.
    ~ActivityDevice() { AlertManager::closeAlert(); }

    // Hides the base's list version and wraps the single statement in a list of one.
    bool write(const QString &sql) { return CalendarDemoDevice::write({sql}); }

    // Compares the whole title, blanks included, and passes over visits. An empty item, which
    // tests as false, means there is no such activity.
    CalendarItem activity(const QString &name) const
    {
        for (const CalendarItem &item : master->items()) {
            if (item->isActivity && item->title == name)
                return item;
        }
        return {};
    }

    // The column is pasted into the SQL and not bound, so an expression such as typeof(SEQ) works
    // too. The fixed SEQ order lets the results of two calls be matched by position.
    QStringList stored(const QString &column) const
    {
        QStringList values;
        for (const SqlRow &row :
            db->executeQuery(u"SELECT %1 AS V FROM nv_emp_calendar ORDER BY SEQ"_s.arg(column)))
            values.append(row.text(u"V"_s));
        return values;
    }

    // The rectangle is in the calendar's coordinates but the events go to its body, hence the
    // mapping. Null means that the item has no place in the shown week or that no editor came up.
    CalendarActivityWindow *tap(const CalendarItem &item)
    {
        MobileCalendar *calendar = master->mobileCalendar();
        const QRect rect = calendar->itemRect(item);
        if (rect.isEmpty())
            return nullptr;
        const QPoint at = calendar->body()->mapFrom(calendar, rect.center());
        QTest::mousePress(calendar->body(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(calendar->body(), Qt::LeftButton, {}, at);
        return master->activityEditor();
    }
};

// Clears the old text first, so the field ends up holding just the typed name. A failing QVERIFY
// leaves this helper only: the failure is recorded and the calling test carries on.
void typeName(CalendarActivityWindow *window, const QString &name)
{
    QLineEdit *edit = window->txtName()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
}
} // namespace

class tst_CalendarActivityWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes any warning a failure. Qt forgets these patterns when a test function ends, so they
    // are set before each one.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void editShowsTheActivityAndSavesTheChange();
    void deleteRecordsTheDeletion();
    void addPutsTheNewActivityInTheCalendar();
    void failedChangeIsToldAndReloaded();
};

void tst_CalendarActivityWindow::editShowsTheActivityAndSavesTheChange()
{
    ActivityDevice device;
    QVERIFY(device.open());
    const CalendarItem meeting = device.activity(u"Team meeting"_s);
    QVERIFY(meeting);
    CalendarActivityWindow *window = device.tap(meeting);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->currentState(), u"edit"_s);
    QCOMPARE(window->item(), meeting);
    // On failure the message lists the stored sequence values beside their SQLite storage types.
    QVERIFY2(!meeting->activitySeq.isEmpty(),
        qPrintable(
            device.stored(u"SEQ"_s).join(u"|"_s) + u" / "_s + device.stored(u"typeof(SEQ)"_s).join(u","_s)));
    QVERIFY(window->btnDelete()->isVisible());
    QCOMPARE(window->txtName()->text(), u"Team meeting"_s);
    QCOMPARE(window->startDateField()->selectedDate(), meeting->startTime.date());

    // A name of blanks is refused with the edit state's own text.
    typeName(window, u"   "_s);
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    QCOMPARE(window->lblMessage()->text(), text("CalendarPageActivityWindowErrorMissingTitle"));
    QVERIFY(window->isVisible());

    // Kept as typed, blanks and all.
    typeName(window, u" Team meeting, moved "_s);
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    // The window goes once the change is through; if it stays, its own message explains the
    // failure.
    QTRY_VERIFY2(!device.master->activityEditor(), qPrintable(window->lblMessage()->text()));
    // The item taken before the edit carries the new title, so the change reaches the object the
    // calendar handed out.
    QCOMPARE(meeting->title, u" Team meeting, moved "_s);
    device.db->waitForWrites();
    QVERIFY(device.stored(u"NAME"_s).contains(u" Team meeting, moved "_s));
}

void tst_CalendarActivityWindow::deleteRecordsTheDeletion()
{
    ActivityDevice device;
    QVERIFY(device.open());
    const CalendarItem meeting = device.activity(u"Team meeting"_s);
    CalendarActivityWindow *window = device.tap(meeting);
    QVERIFY(window);
    QTest::mouseClick(window->btnDelete(), Qt::LeftButton);
    // Gone from the calendar at once, before the write has run.
    QVERIFY(!device.activity(u"Team meeting"_s));
    QTRY_VERIFY(!device.master->activityEditor());
    device.db->waitForWrites();
    QVERIFY(!device.stored(u"NAME"_s).contains(u"Team meeting"_s));
    // The deletion is also kept as a statement in user_deletes: one row, naming the sequence of
    // the removed activity. The local item still holds that sequence after the calendar has
    // dropped it.
    const SqlResult deletes = device.db->executeQuery(u"SELECT delete_statement AS S FROM user_deletes"_s);
    QCOMPARE(deletes.size(), 1);
    QVERIFY(deletes.at(0).text(u"S"_s).contains(meeting->activitySeq));
}

void tst_CalendarActivityWindow::addPutsTheNewActivityInTheCalendar()
{
    ActivityDevice device;
    QVERIFY(device.open());
    const QDateTime start(QDate::currentDate().addDays(1), QTime(16, 0));
    // An empty item asks for a new activity; the times, here tomorrow from 16:00 to 17:00, fill
    // the form.
    device.master->openActivityEditor({}, start, start.addSecs(3600));
    CalendarActivityWindow *window = device.master->activityEditor();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->currentState(), u"add"_s);
    QVERIFY(!window->btnDelete()->isVisible());
    QCOMPARE(window->startDateField()->selectedDate(), start.date());
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    // The add state has its own text for a missing name, different from the edit state's.
    QCOMPARE(window->lblMessage()->text(), text("CalendarPageActivityWindowMissingNameError"));
    typeName(window, u"Supplier call"_s);
    // Enter saves the form.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!device.master->activityEditor());
    const CalendarItem added = device.activity(u"Supplier call"_s);
    QVERIFY(added);
    QCOMPARE(added->startTime, start);
    // Being in the list is not enough: a rectangle shows that the activity is also laid out in the
    // visible week.
    QVERIFY(!device.master->mobileCalendar()->itemRect(added).isEmpty());
    device.db->waitForWrites();
    QVERIFY(device.stored(u"NAME"_s).contains(u"Supplier call"_s));
}

void tst_CalendarActivityWindow::failedChangeIsToldAndReloaded()
{
    ActivityDevice device;
    QVERIFY(device.open());
    // The trigger aborts updates only, so the calendar still loads and the failure comes at the
    // save.
    QVERIFY(device.write(u"CREATE TRIGGER refuse_activity_changes BEFORE UPDATE ON nv_emp_calendar "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    CalendarActivityWindow *window = device.tap(device.activity(u"Team meeting"_s));
    QVERIFY(window);
    typeName(window, u"Renamed"_s);
    // The lookahead matches only warnings without the trigger's word "refused" in them.
    QTest::failOnWarning(QRegularExpression(u"^(?!.*refused).*$"_s));
    QTest::mouseClick(window->btnSave(), Qt::LeftButton);
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), text("CalendarActivityWriteFailed"));
    // The calendar shows what is stored again.
    QTRY_VERIFY(device.activity(u"Team meeting"_s));
    QVERIFY(!device.activity(u"Renamed"_s));
}

} // namespace qtx::test

// The class is declared in a source file, so its moc output has to be included here as well.
QTEST_MAIN(qtx::test::tst_CalendarActivityWindow)
#include "tst_CalendarActivityWindow.moc"
