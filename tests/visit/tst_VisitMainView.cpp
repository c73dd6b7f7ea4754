/*
 * Drives the visit screen as a user would, on a device set up from the demo data, and checks what
 * it shows, where its buttons lead and what Perform Now writes. Each screen test opens its own
 * device, which builds the database, enrols a user and shows a navigator with Home at the bottom;
 * it then pushes a visit, clicks, and reads the active view or the database. Blocks and bar icons
 * arrive through the event loop after the push, so the tests wait for them before they look. The
 * last test needs no device and checks the box layout by its numbers.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXInfoPane.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/LocalZone.h"
#include "support/TestStorage.h"
#include "visit/widgets/QTXViewVisitAuditIem.h"
#include "visit/widgets/QTXViewVisitInfoLayout.h"
#include "visit/widgets/QTXVisitViewInfoPane.h"
#include "visit/widgets/VisitMainView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// With zero delays the blocks still come through the event loop, but without a real wait. The
// tests about blocks still pending put the default delays back.
constexpr VisitMainView::Delays NO_DELAYS{0, 0, 0, 0, 0};

// A device enrolled with the demo data, the visit view and the screens it opens.
struct VisitDevice {
    // Members are destroyed in reverse order, so the navigator goes first, then the clock, session
    // and database it uses, and the storage holding their files last. Keep that order when adding
    // a member.
    TestStorage storage;
    std::unique_ptr<Database> db;
    std::unique_ptr<Session> session;
    ManualClock clock;
    QtxViewNavigator nav;
    // The view factory reads this when it creates a visit view, so a test may change it at any
    // point before openVisit.
    VisitMainView::Delays delays = NO_DELAYS;

    // Builds a server database from the demo data, derives the user's file from it and only then
    // opens that file as the live database. The activation code picks the profile the session
    // gets, and with it the contact boxes and the Perform Now grant. Returns false at the first
    // step that fails, so callers must check it before using the device.
    bool open(const QString &activationCode = u"zrv-demo-2024"_s)
    {
        ServerDatabase server;
        QString error;
        if (!server.create(storage.filePath(u"server"_s), DemoData::builtInFolder(), &error)
            || !server.buildUserFile(storage.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error)) {
            // The tests fail on warnings, so this puts the reason into the result along with the
            // failed call to open.
            qWarning("%s", qPrintable(error));
            return false;
        }
        // The holder is shared by the whole process, so what an earlier test left in it is cleared
        // before it follows this device's database.
        NorvanHolder::resetForTesting();
        db = std::make_unique<Database>(storage.path());
        NorvanHolder::follow(*db);
        if (!initDatabase(*db))
            return false;
        NorvanHolder::setLanguage(u"en_US"_s);
        session = std::make_unique<Session>(*db);
        session->setUsername(u"jdoe"_s);
        // The user's row has to be written before the profile is updated from it; if the write
        // fails, the update is not tried.
        if (!write({u"INSERT INTO users (username, sync_code) VALUES ('jdoe', '%1')"_s.arg(activationCode)})
            || !session->updateProfile())
            return false;
        // Without an animation, a change of screen does not hold up the tests.
        nav.setTransitionDuration(0);
        nav.registerView(QString(ScreenNames::VISIT_MAIN_VIEW),
            [this] { return new VisitMainView(*db, *session, clock, delays); });
        // The screens a visit leads to are replaced by placeholders. The tests look only at the
        // name of the active screen and the data passed to it.
        for (const QLatin1StringView name :
            {ScreenNames::HOME_VIEW, ScreenNames::PV_MAIN_VIEW, ScreenNames::SCHEDULER_SCREEN}) {
            const QString screen(name);
            nav.registerView(screen, [screen] { return new PlaceholderView(screen); });
        }
        nav.resize(1024, 768);
        nav.show();
        // Home lies under the visit, as when an alert row opened it.
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        return true;
    }

    ~VisitDevice()
    {
        // This runs before any member is destroyed, so queued writes finish while the database and
        // its files still exist. The pointer is null if open failed before creating it.
        if (db)
            db->waitForWrites();
    }

    // Runs all statements as one transaction and waits up to ten seconds for it. A timeout and a
    // failed statement both give false.
    bool write(const QStringList &statements)
    {
        Transaction transaction;
        for (const QString &sql : statements)
            transaction.addStatement(sql);
        DatabaseTransactionManager queue(db.get());
        // The spy listens before the transaction is queued, so a quick completion cannot be
        // missed.
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        // The order matters: the first event is read only once one has arrived.
        return done.wait(10000) && !done.first().errorEncountered();
    }

    // Gives null if the active view is not a visit view after the push. Opening a visit again
    // pushes another view on top of the earlier one.
    VisitMainView *openVisit(const QString &visit)
    {
        nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), visit);
        return qobject_cast<VisitMainView *>(nav.activeView());
    }

    // An unknown visit gives an empty map, while a visit without times gives null values under S
    // and E. The values come straight from the table and not from the screen.
    QVariantMap visitTimes(const QString &visit) const
    {
        const SqlResult rows = db->executeQuery(
            u"SELECT SCHDL_START_DATETIME AS S, SCHDL_END_DATETIME AS E FROM nv_visits WHERE VISIT_NO = :v"_s,
            {u":v"_s}, {visit});
        return rows.isEmpty() ? QVariantMap{} : rows.at(0).toMap();
    }
};

// Gives null when the bar has no such button, which the tests use to tell a button that was never
// added from one that is disabled.
QAbstractButton *barButton(VisitMainView *view, const QString &name)
{
    return view->bar()->findChild<QAbstractButton *>(name);
}

// The icons reach the title bar at the screen's next commit.
void clickBack(QtxViewNavigator &nav)
{
    // When this times out it leaves only this helper, without clicking. The failure is recorded,
    // but the calling test goes on to its next line.
    QTRY_VERIFY(
        nav.activeView() && nav.activeView()->backIcon() && nav.activeView()->backIcon()->isVisible());
    QTest::mouseClick(nav.activeView()->backIcon(), Qt::LeftButton);
}

QStringList boxTitles(QTXVisitViewInfoPane *pane)
{
    QStringList titles;
    for (QTXInfoPane *box : pane->boxes())
        titles.append(box->titleText());
    return titles;
}

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}
} // namespace

class tst_VisitMainView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected captions are looked up by key, so the language is fixed before the first test
    // asks for one.
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void informationTabShowsTheVisit();
    void performLeadsToThePerformVisitScreenAndBack();
    void aVisitTooFarAheadCannotBePerformedButCanBeScheduled();
    void sanitationVisitsMayBePerformedFiveDaysEarly_data();
    void sanitationVisitsMayBePerformedFiveDaysEarly();
    void tabsReloadOnChangeOnlyAndDropPendingBlocks();
    void leftBeforeItsBlocksArriveLeavesNoneBehind();
    void contactBoxesFollowTheProfile();
    void performNowSchedulesTheVisitAndOpensIt();
    void aFailedPerformNowKeepsTheTimesAndStays();
    void theRushVisitIsPerformedNowForItsHoursOnly();
    void boxesFlowTwoToARowInLandscape();
};

void tst_VisitMainView::informationTabShowsTheVisit()
{
    VisitDevice device;
    QVERIFY(device.open());
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QVERIFY(view);
    QCOMPARE(view->title(), text("ViewVisit"));
    // The audit blocks come in after the view is opened. Once both are there, the boxes and rows
    // below can be read without further waiting.
    QTRY_COMPARE(view->auditBlocks().size(), 2);
    QCOMPARE(boxTitles(view->infoPane()),
        (QStringList{text("VisitFacilityName"), text("VisitSchedulingInformation"),
            text("VisitContactInformation") + u"-"_s + text("VisitFacilityProgramManager"),
            text("VisitContactInformation") + u"-"_s + text("VisitFacilityPrimaryContact"),
            text("VisitLabelJobInfo")}));
    // The facility box has no blank rows for the missing address parts.
    for (LabelledLabel *row : view->infoPane()->boxes().first()->rows())
        QVERIFY2(!row->fieldTxt().isEmpty(), "a blank facility row");
    // The job's standards linked by audit type give its audit days, the caption on the first only.
    const QTXInfoContentList job = view->infoPane()->descriptions().last().contentItems;
    // One row for the job number and one for each of the two standards.
    QCOMPARE(job.size(), 3);
    QCOMPARE(job.at(0)._fldTxt, u"J-5001"_s);
    QCOMPARE(job.at(1)._lblTxt, u"Audit Days: "_s);
    QCOMPARE(job.at(2)._lblTxt, QString());
    // Compared as a set, because the test does not require an order between the two standards.
    QCOMPARE(QSet<QString>({job.at(1)._fldTxt, job.at(2)._fldTxt}),
        QSet<QString>({u"FOODSAFE-2"_s, u"SANITATION-1"_s}));
    const QTXInfoContentList schedule = view->infoPane()->descriptions().at(1).contentItems;
    QCOMPARE(schedule.size(), 2);
    // Only the time and the start of the zone are checked; this test pins no zone, so the offset
    // that follows depends on the machine.
    QVERIFY(schedule.at(0)._fldTxt.contains(u"09:00:00 GMT"_s));
    // Ordered by audit number, alternating white and grey.
    const QList<QTXViewVisitAuditIem *> blocks = view->auditBlocks();
    QCOMPARE(blocks.at(0)->rows().first()->fieldTxt(), u"A1001"_s);
    QCOMPARE(blocks.at(1)->rows().first()->fieldTxt(), u"A1002"_s);
    QCOMPARE(blocks.at(0)->background(), QColor(0xFFFFFF));
    QCOMPARE(blocks.at(1)->background(), QColor(0xF1F1F1));
    // The third row holds the audit's length, the kind of figure Perform Now adds up to find the
    // visit's end.
    QCOMPARE(blocks.at(0)->rows().at(2)->fieldTxt(), u"2 HRS"_s);
    // The audits' band reads as the boxes' titles do: as tall, and in their light text.
    auto *header = view->findChild<LabelledLabel *>(u"visitAuditsHeader"_s);
    QVERIFY(header);
    LabelledLabel *boxTitle = view->infoPane()->boxes().first()->header();
    QCOMPARE(header->height(), boxTitle->height());
    QCOMPARE(header->captionLabel()->palette().color(QPalette::WindowText),
        boxTitle->captionLabel()->palette().color(QPalette::WindowText));
    // The header's caption may start further right than a box title's, but not further left.
    QVERIFY(header->captionLabel()->x() >= boxTitle->captionLabel()->x());
}

void tst_VisitMainView::performLeadsToThePerformVisitScreenAndBack()
{
    VisitDevice device;
    QVERIFY(device.open());
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QVERIFY(view);
    // Tomorrow, in a unit that allows a day early.
    QAbstractButton *perform = barButton(view, u"visitPerform"_s);
    QVERIFY(perform);
    QTRY_VERIFY(perform->isVisible());
    QVERIFY(perform->isEnabled());
    // A scheduled visit has Perform in its bar and no Perform Now at all, so the button is looked
    // for and not just its state.
    QVERIFY(!barButton(view, u"visitPerformNow"_s));
    QTest::mouseClick(perform, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    // The visit number travels with the push, as the data of the next screen.
    QCOMPARE(device.nav.activeView()->data().toString(), u"V1001"_s);

    clickBack(device.nav);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::VISIT_MAIN_VIEW));
    // The active view is fetched anew, since the earlier pointer need not be the view that Back
    // brings up.
    auto *again = qobject_cast<VisitMainView *>(device.nav.activeView());
    QVERIFY(again);
    QCOMPARE(again->visitNumber(), u"V1001"_s);
    // A second Back reaches Home, which shows that going to the perform screen and back left no
    // extra visit in the stack.
    clickBack(device.nav);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
}

void tst_VisitMainView::aVisitTooFarAheadCannotBePerformedButCanBeScheduled()
{
    VisitDevice device;
    QVERIFY(device.open());
    VisitMainView *view = device.openVisit(u"V1002"_s);
    QVERIFY(view);
    QAbstractButton *perform = barButton(view, u"visitPerform"_s);
    QTRY_VERIFY(perform && perform->isVisible());
    // Perform stays in the bar and is disabled, not hidden, while Schedule below remains usable:
    // the limit on early visits applies to performing only.
    QVERIFY(!perform->isEnabled());
    QAbstractButton *schedule = barButton(view, u"schedule"_s);
    QVERIFY(schedule && schedule->isVisible() && schedule->isEnabled());
    // A resize applies the rules again and keeps them.
    device.nav.resize(360, 640);
    QTRY_VERIFY(!perform->isEnabled());
    QTest::mouseClick(schedule, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::SCHEDULER_SCREEN));
    QCOMPARE(device.nav.activeView()->data().toString(), u"V1002"_s);
    clickBack(device.nav);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::VISIT_MAIN_VIEW));
}

void tst_VisitMainView::sanitationVisitsMayBePerformedFiveDaysEarly_data()
{
    // The dates come from the demo data. The second visit sits exactly on the limit of five days,
    // so it fails if the last day is left out.
    QTest::addColumn<QString>("visit");
    QTest::newRow("four days on") << u"V1003"_s;
    QTest::newRow("five days on, a facility without contacts") << u"V1004"_s;
}

void tst_VisitMainView::sanitationVisitsMayBePerformedFiveDaysEarly()
{
    QFETCH(QString, visit);
    VisitDevice device;
    QVERIFY(device.open());
    VisitMainView *view = device.openVisit(visit);
    QVERIFY(view);
    QAbstractButton *perform = barButton(view, u"visitPerform"_s);
    QTRY_VERIFY(perform && perform->isVisible());
    // The visit is still days away, so an enabled Perform depends on the days its unit allows.
    QVERIFY(perform->isEnabled());
    QTest::mouseClick(perform, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    QCOMPARE(device.nav.activeView()->data().toString(), visit);
}

void tst_VisitMainView::tabsReloadOnChangeOnlyAndDropPendingBlocks()
{
    VisitDevice device;
    // The default delays leave time to change tabs before the blocks arrive. They are set before
    // the visit is opened, because the view gets them when it is created.
    device.delays = VisitMainView::Delays{};
    QVERIFY(device.open());
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QVERIFY(view);
    QCOMPARE(view->loadCount(), 1);
    // This tab is already selected, so the click must not load again and the count stays at 1.
    QTest::mouseClick(view->tabButtons().at(0), Qt::LeftButton);
    QCOMPARE(view->loadCount(), 1);
    QVERIFY(view->tabButtons().at(0)->isSelected());

    // Related within 400 ms: the Information tab's blocks never arrive.
    QTest::mouseClick(view->tabButtons().at(1), Qt::LeftButton);
    QCOMPARE(view->currentTab(), int(VisitMainView::RELATED_TAB));
    QCOMPARE(view->loadCount(), 2);
    QVERIFY(view->tabButtons().at(1)->isSelected());
    QVERIFY(!view->tabButtons().at(0)->isSelected());
    // The wait is longer than the 400 ms after which the blocks were due, so blocks that were
    // merely late would show up here.
    QTest::qWait(600);
    QVERIFY(view->auditBlocks().isEmpty());
    QVERIFY(!view->infoPane()->isVisible());

    // Going back is a change of tab, so it loads a third time, and this time the blocks are left
    // to arrive.
    QTest::mouseClick(view->tabButtons().at(0), Qt::LeftButton);
    QCOMPARE(view->loadCount(), 3);
    QTRY_COMPARE(view->auditBlocks().size(), 2);
}

void tst_VisitMainView::leftBeforeItsBlocksArriveLeavesNoneBehind()
{
    // Counts audit blocks that exist but have no parent yet. Such blocks are not deleted along
    // with the view's children, so the view has to delete them itself.
    const auto parentless = [] {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += qobject_cast<QTXViewVisitAuditIem *>(widget) && !widget->parentWidget() ? 1 : 0;
        return count;
    };
    VisitDevice device;
    device.delays = VisitMainView::Delays{};
    QVERIFY(device.open());
    QVERIFY(device.openVisit(u"V1001"_s));
    // Prepared and waiting to be appended: the screen goes before they are.
    QTRY_VERIFY(parentless() > 0);
    clickBack(device.nav);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
    // Objects given to deleteLater can outlast the waits above. This deletes them now, so the
    // count sees only blocks that nobody has claimed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(parentless(), 0);
}

void tst_VisitMainView::contactBoxesFollowTheProfile()
{
    VisitDevice device;
    // This code gives a different profile from the default one: the two contact boxes are missing
    // and Perform Now is not granted.
    QVERIFY(device.open(u"zrv-admin-2024"_s));
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QVERIFY(view);
    QTRY_COMPARE(view->auditBlocks().size(), 2);
    QCOMPARE(boxTitles(view->infoPane()),
        (QStringList{
            text("VisitFacilityName"), text("VisitSchedulingInformation"), text("VisitLabelJobInfo")}));
    // Without the Perform Now grant an unscheduled visit keeps a disabled Perform.
    QVERIFY(device.write({u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL "
                          "WHERE VISIT_NO = 'V1001'"_s}));
    // The visit is opened again after the write, so that the new view reads the row without its
    // times.
    view = device.openVisit(u"V1001"_s);
    QAbstractButton *perform = barButton(view, u"visitPerform"_s);
    QTRY_VERIFY(perform && perform->isVisible());
    QVERIFY(!perform->isEnabled());
    QVERIFY(!barButton(view, u"visitPerformNow"_s));
}

void tst_VisitMainView::performNowSchedulesTheVisitAndOpensIt()
{
    // The zone is set before any local time is made, so the clock, the stored times and the
    // expected values agree on it.
    const LocalZone zone("America/New_York");
    VisitDevice device;
    QVERIFY(device.open());
    QVERIFY(device.write({u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL "
                          "WHERE VISIT_NO = 'V1001'"_s}));
    // The 50 seconds are there to be cut off: the visit must start at 14:05:00, not 14:05:50 and
    // not 14:06.
    const QDateTime now(QDate::currentDate(), QTime(14, 5, 50));
    device.clock.setNow(now);
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QVERIFY(view);
    // The bar has Perform Now in place of Perform, so Perform is missing altogether and not just
    // disabled.
    QVERIFY(!barButton(view, u"visitPerform"_s));
    QAbstractButton *performNow = barButton(view, u"visitPerformNow"_s);
    QTRY_VERIFY(performNow && performNow->isVisible());
    QVERIFY(performNow->isEnabled());
    QTest::mouseClick(performNow, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));

    // Two audits of 2 and 1 "HRS": three hours, both ends on the minute.
    const QDateTime start(now.date(), QTime(14, 5));
    // The times are read back from the database. With 2 and 1 hours from 14:05, the visit ends at
    // 17:05.
    const QVariantMap times = device.visitTimes(u"V1001"_s);
    QCOMPARE(times.value(u"S"_s).toDateTime(), start);
    QCOMPARE(times.value(u"E"_s).toDateTime(), start.addSecs(3 * 3600));
    // Both audits of the visit must take its new start and carry the user's name as it was
    // entered, in lower case.
    QCOMPARE(device.db
                 ->executeQuery(u"SELECT COUNT(*) AS N FROM nv_audit_perform WHERE VISIT_NO = 'V1001' "
                                "AND SCHDL_START_DATETIME = :s AND MODIFY_USER = 'jdoe'"_s,
                     {u":s"_s}, {start})
                 .at(0)
                 .integer(u"N"_s),
        2);
    const SqlResult history
        = device.db->executeQuery(u"SELECT FROM_SCHED_START_DATE AS F, TO_SCHED_START_DATE AS T, CREATE_USER "
                                  u"AS U FROM nv_visit_history "
                                  "WHERE VISIT_NO = 'V1001'"_s);
    // One change of schedule leaves one history row. Its old start is null because the visit had
    // none.
    QCOMPARE(history.size(), 1);
    QVERIFY(history.at(0).isNull(u"F"_s));
    QCOMPARE(history.at(0).dateTime(u"T"_s), start);
    // The history stores the name in upper case, unlike the audits above, so the two checks must
    // not be made alike.
    QCOMPARE(history.at(0).text(u"U"_s), u"JDOE"_s);
}

// The demo's rush visit has no times: Perform Now schedules it for its
// audit of 3 "HRS", the other audit's minutes left out, and Back finds Perform.
void tst_VisitMainView::theRushVisitIsPerformedNowForItsHoursOnly()
{
    VisitDevice device;
    QVERIFY(device.open());
    // The 12 seconds are cut off as well, so the visit runs from 09:41 to 12:41.
    const QDateTime now(QDate::currentDate(), QTime(9, 41, 12));
    device.clock.setNow(now);
    VisitMainView *view = device.openVisit(u"V1005"_s);
    QVERIFY(view);
    QAbstractButton *performNow = barButton(view, u"visitPerformNow"_s);
    QTRY_VERIFY(performNow && performNow->isVisible());
    QTest::mouseClick(performNow, Qt::LeftButton);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    const QDateTime start(now.date(), QTime(9, 41));
    const QVariantMap times = device.visitTimes(u"V1005"_s);
    QCOMPARE(times.value(u"S"_s).toDateTime(), start);
    QCOMPARE(times.value(u"E"_s).toDateTime(), start.addSecs(3 * 3600));

    clickBack(device.nav);
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::VISIT_MAIN_VIEW));
    // The view from before the click may be gone, so the one now active is used for the checks on
    // its bar.
    view = qobject_cast<VisitMainView *>(device.nav.activeView());
    QAbstractButton *perform = barButton(view, u"visitPerform"_s);
    QTRY_VERIFY(perform && perform->isVisible());
    // The visit now starts today, so it counts as scheduled and its own date allows Perform.
    QVERIFY(perform->isEnabled());
    // Perform Now may either be missing from the bar or be hidden in it.
    QVERIFY(!barButton(view, u"visitPerformNow"_s) || !barButton(view, u"visitPerformNow"_s)->isVisible());
}

void tst_VisitMainView::aFailedPerformNowKeepsTheTimesAndStays()
{
    VisitDevice device;
    QVERIFY(device.open());
    // The trigger makes the insert into the history fail, and with it the whole change of
    // schedule. The audits' starts are cleared too, so a start found afterwards could only come
    // from a change that was partly kept.
    QVERIFY(device.write({u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL "
                          "WHERE VISIT_NO = 'V1001'"_s,
        u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = NULL WHERE VISIT_NO = 'V1001'"_s,
        u"CREATE TRIGGER no_history BEFORE INSERT ON nv_visit_history BEGIN SELECT RAISE(ABORT, 'full'); END"_s}));
    VisitMainView *view = device.openVisit(u"V1001"_s);
    QAbstractButton *performNow = barButton(view, u"visitPerformNow"_s);
    QTRY_VERIFY(performNow && performNow->isVisible());
    // The clock is left as it is, since no times may be stored here.
    QTest::mouseClick(performNow, Qt::LeftButton);
    // The error alert covers this screen.
    QTRY_VERIFY(view->findChild<QTXAlertPopUp *>());
    const QTXAlertPopUp *alert = view->findChild<QTXAlertPopUp *>();
    QCOMPARE(alert->title(), u"Error"_s);
    QCOMPARE(alert->message(), text("SchedulerProcessorMessageError"));
    // The user stays on the visit and is not taken to the perform screen, because the schedule was
    // not saved.
    QCOMPARE(device.nav.activeViewName(), QString(ScreenNames::VISIT_MAIN_VIEW));
    const QVariantMap times = device.visitTimes(u"V1001"_s);
    QVERIFY(times.value(u"S"_s).isNull());
    QVERIFY(times.value(u"E"_s).isNull());
    // The audits have to be unchanged as well as the visit: the failed history insert must undo
    // all of the change.
    QCOMPARE(device.db
                 ->executeQuery(u"SELECT COUNT(*) AS N FROM nv_audit_perform WHERE VISIT_NO = 'V1001' "
                                "AND SCHDL_START_DATETIME IS NOT NULL"_s)
                 .at(0)
                 .integer(u"N"_s),
        0);
}

void tst_VisitMainView::boxesFlowTwoToARowInLandscape()
{
    // Five boxes of 300 in a pane of 620: two, two and one per row, each row
    // as tall as its taller box plus the padding.
    QTXViewVisitInfoLayout layout;
    // Two boxes of 300 with a gap of 5 start at 1 and 306 and end at 606, within 620. A third
    // would start at 611 and does not fit, so it opens a new row.
    const QList<QRect> placed
        = layout.place({QSize(300, 80), QSize(300, 60), QSize(300, 50), QSize(300, 90), QSize(300, 40)}, 620);
    QCOMPARE(placed.size(), 5);
    QCOMPARE(placed.at(0).topLeft(), QPoint(1, 0));
    QCOMPARE(placed.at(1).topLeft(), QPoint(306, 0));
    // The first row is as tall as its taller box, 80, plus 1 of padding, so the second row starts
    // at 81.
    QCOMPARE(placed.at(2).topLeft(), QPoint(1, 81));
    QCOMPARE(placed.at(3).topLeft(), QPoint(306, 81));
    // The second row adds 90 and 1 to 81, which puts the last box at 172, alone in its row.
    QCOMPARE(placed.at(4).topLeft(), QPoint(1, 172));
    // The last row takes 40 plus 1, and 2 more are added below it, 215 in all.
    QCOMPARE(layout.totalHeight(), 172 + 41 + 2);
    // Portrait: one per row.
    const QList<QRect> narrow = layout.place({QSize(300, 80), QSize(300, 60)}, 350);
    // In a width of 350 the second box would end at 606, so it moves below the first, at 80 plus
    // 1.
    QCOMPARE(narrow.at(1).topLeft(), QPoint(1, 81));
}

} // namespace qtx::test

// These tests create widgets, so they need the full application, unlike tests of plain rules.
QTEST_MAIN(qtx::test::tst_VisitMainView)
#include "tst_VisitMainView.moc"
