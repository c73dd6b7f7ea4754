/*
 * Tests the control bar above a desktop calendar: navigation and mode buttons, the date field,
 * captions, colour and the timesheet report. Each test builds a BarDevice, which puts the bar and,
 * if asked for, a calendar on one stage, then clicks the bar's buttons or changes the calendar and
 * looks at the other side. The bar doesn't follow each change by itself, so several tests call
 * redraw() or a manage method before they check. Timesheet tests replace the report generator with
 * a fake runtime that records its arguments, and read these back with pairsAsked().
 */
#include "calendar/widgets/CalendarDateField.h"
#include "calendar/widgets/CalendarDemoDevice.h"
#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "platform/core/Clock.h"
#include "scoring/widgets/CustomReportWaitWindow.h"
#include "support/FakeJavaRuntime.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The bar over a desktop calendar on a stage, on the demo device.
struct BarDevice : CalendarDemoDevice {
    // Owns the bar and the calendar as their parent. It is destroyed before the base struct, so
    // both widgets are gone before the database the bar refers to.
    QWidget stage;
    CustomCalendarControlBar *bar = nullptr;
    // Stays null when open() is called without a calendar.
    DesktopCalendar *calendar = nullptr;

    // Builds the widgets and waits until the window is on screen, since the tests send mouse
    // clicks to it. False means that the demo data could not be opened or that the window was not
    // exposed in time.
    bool open(const QString &userName = u"jdoe"_s, bool withCalendar = true)
    {
        if (!openDemo())
            return false;
        // No layout on the stage: a top-level window whose limits change draws a platform warning.
        stage.resize(1024, 600);
        bar = new CustomCalendarControlBar(*db, Clock::system(), userName, &stage);
        bar->setGeometry(0, 0, 1024, CustomCalendarControlBar::HEIGHT);
        if (withCalendar) {
            calendar = new DesktopCalendar(&stage);
            // The calendar takes the height the bar leaves of the stage's 600 pixels.
            calendar->setGeometry(
                0, CustomCalendarControlBar::HEIGHT, 1024, 600 - CustomCalendarControlBar::HEIGHT);
            bar->setCalendar(calendar);
        }
        stage.show();
        return QTest::qWaitForWindowExposed(&stage);
    }
};

// What the fake generator was asked for after the report name.
QStringList pairsAsked(const FakeRuntime &runtime)
{
    const QStringList arguments = runtime.arguments();
    // Until the generator has run there is no report name, and the result is an empty list.
    // Callers can therefore poll: the list grows to "auditor", the employee, "weekstartdate" and
    // the date once the arguments are recorded.
    const qsizetype name = arguments.indexOf(u"RVL_TIMESHEET"_s);
    return name < 0 ? QStringList() : arguments.mid(name + 1);
}

// Puts placeholder files where the bar looks for an installed generator. The folder is made first,
// because QFile doesn't create missing directories.
void writeInstallation(const QString &folder)
{
    QDir().mkpath(QDir(folder).filePath(u"jre"_s));
    for (const QString &name : {u"jre/README.txt"_s, u"ZorvikReportGen.jar"_s}) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("installed");
    }
}
} // namespace

class tst_CustomCalendarControlBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row too. The platform warning that open() avoids would fail the test
    // here.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void timesheetAsksForTheShownWeek_data();
    void timesheetAsksForTheShownWeek();
    void timesheetWithoutEmployeeOrGeneratorDoesNothing();
    void withoutCalendarTodayAndNoNavigation();
    void buttonsDriveTheCalendar();
    void yearAndTodayButtonsFollowTheCalendar();
    void dateFieldPicksGiveTheirViews();
    void timesheetButtonFollowsTheInstallation();
    void backgroundFollowsTheCalendar();
    void localeChangeRelabelsTheBar();
    void failedTimesheetShowsTheError();
};

// Expected Mondays are written out and not computed, so they don't repeat the bar's own
// arithmetic. Weeks run from Monday to Sunday: Sunday 9 March 2014 goes back six days to the 3rd,
// and Thursday 1 January 2015 goes back three days to 29 December 2014.
void tst_CustomCalendarControlBar::timesheetAsksForTheShownWeek_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("monday");
    QTest::newRow("Sunday") << u"jdoe"_s << QDate(2014, 3, 9) << u"03/03/2014"_s;
    QTest::newRow("Monday itself") << u"jdoe"_s << QDate(2014, 3, 3) << u"03/03/2014"_s;
    QTest::newRow("Saturday") << u"jdoe"_s << QDate(2014, 3, 8) << u"03/03/2014"_s;
    QTest::newRow("back over a month") << u"jdoe"_s << QDate(2014, 10, 1) << u"09/29/2014"_s;
    QTest::newRow("back over a year") << u"jdoe"_s << QDate(2015, 1, 1) << u"12/29/2014"_s;
    QTest::newRow("Sunday after new year") << u"jdoe"_s << QDate(2015, 1, 4) << u"12/29/2014"_s;
    // The employee is found whatever the letter case of the signed-in name.
    QTest::newRow("name in other case") << u"JDoe"_s << QDate(2014, 3, 9) << u"03/03/2014"_s;
}

void tst_CustomCalendarControlBar::timesheetAsksForTheShownWeek()
{
    QFETCH(QString, user);
    QFETCH(QDate, shown);
    QFETCH(QString, monday);
    BarDevice device;
    QVERIFY(device.open(user));
    FakeRuntime runtime(u"echo Complete"_s);
    device.bar->setScoringOptions(runtime.options);
    device.calendar->setCurrentDate(shown);
    // Enabled by hand, because the button otherwise depends on installed files, which this test
    // doesn't write.
    device.bar->btnTimesheet()->setEnabled(true);
    QTest::mouseClick(device.bar->btnTimesheet(), Qt::LeftButton);
    // The QPointer turns null when the window is deleted, which is what the last check waits for.
    QPointer<CustomReportWaitWindow> window = device.bar->waitWindow();
    QVERIFY(window);
    QTRY_COMPARE(pairsAsked(runtime), (QStringList{u"auditor"_s, u"E100"_s, u"weekstartdate"_s, monday}));
    // The generator's completion takes the window away.
    QTRY_VERIFY(!window);
}

void tst_CustomCalendarControlBar::timesheetWithoutEmployeeOrGeneratorDoesNothing()
{
    {
        BarDevice device;
        // No employee matches this name, so there is nobody to ask a timesheet for.
        QVERIFY(device.open(u"nobody"_s));
        FakeRuntime runtime(u"echo Complete"_s);
        device.bar->setScoringOptions(runtime.options);
        device.bar->btnTimesheet()->setEnabled(true);
        QTest::mouseClick(device.bar->btnTimesheet(), Qt::LeftButton);
        QVERIFY(!device.bar->waitWindow());
        // A process started by mistake would need a moment to record its arguments, so the check
        // for none comes after a short wait.
        QTest::qWait(50);
        QVERIFY(runtime.arguments().isEmpty());
    }
    {
        BarDevice device;
        QVERIFY(device.open());
        // Options of a storage directory without a runtime.
        ScoreGradeReportClient::Options bare;
        bare.storageDirectory = device.storage.path();
        bare.operatingSystem = u"Windows 11"_s;
        // Starting processes is allowed, so that this setting isn't what keeps the window away.
        bare.canStartProcesses = true;
        device.bar->setScoringOptions(bare);
        device.bar->btnTimesheet()->setEnabled(true);
        QTest::mouseClick(device.bar->btnTimesheet(), Qt::LeftButton);
        QVERIFY(!device.bar->waitWindow());
    }
}

void tst_CustomCalendarControlBar::withoutCalendarTodayAndNoNavigation()
{
    BarDevice device;
    // Opened without a calendar, so the clicks below have nothing to drive. They must pass without
    // a crash or a warning.
    QVERIFY(device.open(u"jdoe"_s, false));
    for (QToolButton *button :
        {device.bar->previousButton(), device.bar->nextButton(), device.bar->dayButton(),
            device.bar->weekButton(), device.bar->monthButton(), device.bar->todayButton()})
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!device.bar->dateField());
    FakeRuntime runtime(u"echo Complete"_s);
    device.bar->setScoringOptions(runtime.options);
    device.bar->btnTimesheet()->setEnabled(true);
    QTest::mouseClick(device.bar->btnTimesheet(), Qt::LeftButton);
    const QDate today = QDate::currentDate();
    // Qt counts Monday as 1 and Sunday as 7, so a Monday stays as it is, a Wednesday goes back two
    // days and a Sunday six.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Entry 3 is the date. value() gives an empty string while the list is still short, so the
    // comparison is simply tried again.
    QTRY_COMPARE(pairsAsked(runtime).value(3), monday.toString(u"MM/dd/yyyy"_s));
}

void tst_CustomCalendarControlBar::buttonsDriveTheCalendar()
{
    BarDevice device;
    QVERIFY(device.open());
    DesktopCalendar *calendar = device.calendar;
    // A fixed date makes the steps below independent of the day the test runs on.
    calendar->setCurrentDate(QDate(2026, 3, 10));
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Month);
    // The step follows the display mode. In the month view the next button goes from 10 March to
    // 10 April, in the week view the previous button goes back seven days to 3 April, and in the
    // day view the next button goes on to 4 April.
    QTest::mouseClick(device.bar->nextButton(), Qt::LeftButton);
    QCOMPARE(calendar->currentDate(), QDate(2026, 4, 10));
    QTest::mouseClick(device.bar->weekButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Week);
    QTest::mouseClick(device.bar->previousButton(), Qt::LeftButton);
    QCOMPARE(calendar->currentDate(), QDate(2026, 4, 3));
    QTest::mouseClick(device.bar->dayButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Day);
    QTest::mouseClick(device.bar->nextButton(), Qt::LeftButton);
    QCOMPARE(calendar->currentDate(), QDate(2026, 4, 4));
    QTest::mouseClick(device.bar->todayButton(), Qt::LeftButton);
    QCOMPARE(calendar->currentDate(), QDate::currentDate());
    QTest::mouseClick(device.bar->monthButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Month);
    // The captions are the bundle's.
    QCOMPARE(device.bar->dayButton()->text(), text("CalendarPageHeaderLabelDay"));
    QCOMPARE(device.bar->todayButton()->text(), text("CalendarPageHeaderLabelNow"));
    QCOMPARE(device.bar->previousButton()->toolTip(), text("CalendarPageHeaderLabelPrevious"));
    QCOMPARE(device.bar->height(), CustomCalendarControlBar::HEIGHT);
}

void tst_CustomCalendarControlBar::yearAndTodayButtonsFollowTheCalendar()
{
    BarDevice device;
    QVERIFY(device.open());
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents.
    QVERIFY(device.bar->yearButton()->isHidden());
    QVERIFY(!device.bar->todayButton()->isHidden());
    // A hidden button takes no room: the date field follows the month button.
    const int gap = device.bar->layout()->spacing();
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get past it. A
    // button at x 100 with a width of 40 has its right at 139, and the next widget starts at 140
    // plus the gap.
    QCOMPARE(device.bar->dateField()->parentWidget()->x(),
        device.bar->monthButton()->geometry().right() + 1 + gap);
    device.calendar->setYearViewEnabled(true);
    device.calendar->setShowsTodayButton(false);
    // The two settings were changed on the calendar; these calls make the bar take them over.
    device.bar->manageYearButtonVisibility();
    device.bar->manageTodayButtonVisibility();
    QVERIFY(!device.bar->yearButton()->isHidden());
    QVERIFY(device.bar->todayButton()->isHidden());
    QTest::mouseClick(device.bar->yearButton(), Qt::LeftButton);
    QCOMPARE(device.calendar->displayMode(), DesktopCalendar::Mode::Year);
    QCOMPARE(device.calendar->dateLabel(), QString::number(device.calendar->currentDate().year()));
}

void tst_CustomCalendarControlBar::dateFieldPicksGiveTheirViews()
{
    BarDevice device;
    QVERIFY(device.open());
    DesktopCalendar *calendar = device.calendar;
    calendar->setCurrentDate(QDate(2026, 3, 10));
    device.bar->setDateLabel(calendar->dateLabel());
    CalendarDateField *field = calendar->dateField();
    QCOMPARE(field->label(), calendar->dateLabel());
    QVERIFY(field->isVisible());

    // Opens the field and turns its page to the month of the given date, whose day plays no part.
    // The result tells whether the field is open, since each pick closes it or may do so.
    const auto openAt = [field](QDate page) {
        QTest::mouseClick(field->button(), Qt::LeftButton);
        field->miniCalendar()->setCurrentPage(page.year(), page.month());
        return field->isOpen();
    };
    // QCalendarWidget draws its days in an inner table view, so the clicks have to go to that
    // view's viewport.
    QTableView *view = field->miniCalendar()->findChild<QTableView *>();
    QVERIFY(view);

    // A day gives that day in the day view.
    QVERIFY(openAt(QDate(2026, 5, 1)));
    field->miniCalendar()->setSelectedDate(QDate(2026, 5, 1));
    QModelIndex day;
    // Row 0 holds the day names and column 0 the week numbers, so the search starts at 1 for both.
    // Otherwise week 20, which covers 11 to 17 May 2026, would be found before the day. Days of
    // the neighbouring months on the page are never a 20th.
    for (int row = 1; row < view->model()->rowCount() && !day.isValid(); ++row) {
        for (int column = 1; column < view->model()->columnCount(); ++column) {
            if (view->model()->index(row, column).data().toInt() == 20) {
                day = view->model()->index(row, column);
                break;
            }
        }
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day).center());
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Day);
    QCOMPARE(calendar->currentDate(), QDate(2026, 5, 20));
    QVERIFY(!field->isOpen());

    // A week number gives that week.
    QVERIFY(openAt(QDate(2026, 6, 1)));
    // 17 June 2026 is a Wednesday. A click on its week number must give the week from Monday the
    // 15th.
    const QRect week = field->weekNumberRect(QDate(2026, 6, 17));
    QVERIFY(!week.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, week.center());
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Week);
    QCOMPARE(calendar->visibleRange().start.date(), QDate(2026, 6, 15));

    // The month's title gives the month.
    QVERIFY(openAt(QDate(2026, 8, 1)));
    QTest::mouseClick(field->monthTitleButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Month);
    QCOMPARE(calendar->currentDate().month(), 8);

    // Today gives today's day view.
    QVERIFY(openAt(QDate(2027, 1, 1)));
    // The page is turned to January 2027, yet the result must be the current date and not a day of
    // that page.
    QTest::mouseClick(field->todayButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Day);
    QCOMPARE(calendar->currentDate(), QDate::currentDate());
}

void tst_CustomCalendarControlBar::timesheetButtonFollowsTheInstallation()
{
    BarDevice device;
    QVERIFY(device.open());
    // The installation is looked up again with each redraw, so the button follows files that
    // appear after the bar was made.
    device.bar->redraw();
    QVERIFY(!device.bar->btnTimesheet()->isEnabled());
    writeInstallation(device.storage.path());
    device.bar->redraw();
    QVERIFY(device.bar->btnTimesheet()->isEnabled());
}

void tst_CustomCalendarControlBar::backgroundFollowsTheCalendar()
{
    BarDevice device;
    QVERIFY(device.open(u"jdoe"_s, false));
    // Declared after the device, so it is destroyed while the bar still exists. For that reason
    // the bar is given a null calendar at the end of the test.
    DesktopCalendar calendar;
    calendar.setControlBarBackgroundColour(0x336699);
    device.bar->setCalendar(&calendar);
    QCOMPARE(device.bar->backgroundColour(), QRgb(0x336699));
    // Reads a pixel near the upper right corner of the painted bar. QColor ignores the alpha of a
    // QRgb, so the opaque pixel of the image equals the plain 0x336699.
    QCOMPARE(QColor(device.bar->grab().toImage().pixel(device.bar->width() - 2, 2)), QColor(0x336699));
    calendar.setControlBarBackgroundColour(0);
    // The changed colour is taken over with the redraw.
    device.bar->redraw();
    QCOMPARE(device.bar->backgroundColour(), QRgb(0));
    device.bar->setCalendar(nullptr);
}

void tst_CustomCalendarControlBar::localeChangeRelabelsTheBar()
{
    BarDevice device;
    QVERIFY(device.open());
    CustomCalendarControlBar *bar = device.bar;
    // Would turn null if the bar threw its buttons away and made new ones, and the identity check
    // below would then fail.
    const QPointer<QToolButton> day = bar->dayButton();
    QCOMPARE(day->text(), u"Day"_s);
    ResourceManager::instance().setLocaleChain({u"es_ES"_s});
    bar->redraw();
    // Looks the text up at the moment of the call, so it gives Spanish only while the es_ES chain
    // is set.
    const auto spanish
        = [](const char *key) { return ResourceManager::instance().getString(QString::fromLatin1(key)); };
    // The same buttons, relabelled.
    QCOMPARE(bar->dayButton(), day.data());
    QCOMPARE(day->text(), spanish("CalendarPageHeaderLabelDay"));
    // Rules out a lookup that falls back to English, with which the comparison above would pass
    // without any translation.
    QVERIFY(day->text() != u"Day"_s);
    QCOMPARE(bar->weekButton()->text(), spanish("CalendarPageHeaderLabelWeek"));
    QCOMPARE(bar->monthButton()->text(), spanish("CalendarPageHeaderLabelMonth"));
    QCOMPARE(bar->yearButton()->text(), spanish("CalendarPageHeaderLabelYear"));
    QCOMPARE(bar->todayButton()->text(), spanish("CalendarPageHeaderLabelNow"));
    QCOMPARE(bar->previousButton()->toolTip(), spanish("CalendarPageHeaderLabelPrevious"));
    QCOMPARE(bar->nextButton()->toolTip(), spanish("CalendarPageHeaderLabelNext"));
    // The resource manager is shared by the whole process, so the language is put back for the
    // tests that follow. The redraw then shows that the captions change back as well.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    bar->redraw();
    QCOMPARE(day->text(), u"Day"_s);
}

void tst_CustomCalendarControlBar::failedTimesheetShowsTheError()
{
    BarDevice device;
    QVERIFY(device.open());
    // This runtime writes to standard error and never prints "Complete", so the report counts as
    // failed.
    FakeRuntime runtime(u"echo 'no such report' >&2"_s);
    device.bar->setScoringOptions(runtime.options);
    device.bar->btnTimesheet()->setEnabled(true);
    QTest::mouseClick(device.bar->btnTimesheet(), Qt::LeftButton);
    CustomReportWaitWindow *window = device.bar->waitWindow();
    QVERIFY(window);
    // The state changes only after the process has ended, so it is polled. Unlike after a
    // completed report, the window stays open to show the error.
    QTRY_COMPARE(window->currentState(), QString(CustomReportWaitWindow::STATE_ERROR));
    QVERIFY(window->isVisible());
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_CustomCalendarControlBar)
#include "tst_CustomCalendarControlBar.moc"
