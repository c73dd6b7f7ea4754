/*
 * Checks what the alert definitions stored in a database turn into: counted lines on the home
 * screen and rows in the detail list. A definition carries its own SQL, a SELECT part and the
 * rest, in nv_alert_master, and the captions of its columns in nv_alert_columns. Most tests
 * describe their definitions through AlertDatabase, open the finished file and pass it to
 * HomeAlerts or AlertDetailQuery; the last one takes the file from the demo server instead.
 * Several definitions are broken, write data or never end, to show that the good ones still count
 * and the data stays as it was.
 */
#include "controls/AlertActionUtil.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "home/AlertDetailQuery.h"
#include "home/HomeAlerts.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

// Midnight UTC in 2026, month first: day(3, 2) is 2 March.
QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(0, 0), Qt::UTC);
}

// Three visits, the first two tentative; four audits, one of them rush and
// announced (in lower case), one with no announced flag at all.
struct AlertDatabase {
    // The order of the members matters: the builder needs a path from the storage, and the
    // database is destroyed first, while the storage still exists.
    TestStorage storage;
    // Written under the live file's name, so that a Database opened on the same folder finds it.
    FixtureBuilder builder{storage.filePath(QString::fromLatin1(Database::LIVE_FILE))};
    std::unique_ptr<Database> db;

    // The expected numbers rest on these rows: three visits, two of them tentative, and four
    // audits of two types. A4 has no deadline, which keeps it out of detailRows.
    AlertDatabase()
    {
        builder.addVisit(u"V1"_s, {{u"TENTATIVE_FLG"_s, u"Y"_s}})
            .addVisit(u"V2"_s, {{u"TENTATIVE_FLG"_s, u"Y"_s}})
            .addVisit(u"V3"_s, {{u"TENTATIVE_FLG"_s, u"N"_s}});
        builder
            .addAudit(u"A1"_s, u"V1"_s, u"F1"_s, u"FOOD"_s,
                {{u"DEADLINE_DATE"_s, day(3, 2)}, {u"ANNOUNCED_FLG"_s, u"N"_s}})
            .addAudit(u"A2"_s, u"V1"_s, u"F1"_s, u"FOOD"_s,
                {{u"DEADLINE_DATE"_s, day(1, 15)}, {u"ANNOUNCED_FLG"_s, QVariant()}})
            .addAudit(u"A3"_s, u"V2"_s, u"F2"_s, u"HYGIENE"_s,
                {{u"DEADLINE_DATE"_s, day(2, 1)}, {u"RUSH_FLG"_s, u"Y"_s}, {u"ANNOUNCED_FLG"_s, u"y"_s}})
            .addAudit(u"A4"_s, u"V3"_s, u"F3"_s, u"FOOD"_s, {});
    }

    // The SQL is stored in two parts that the code under test joins. A null locale makes the
    // definition count for every language. Call this before open, which finishes the file.
    AlertDatabase &alert(
        int id, const QString &name, const QString &select, const QString &body, const QVariant &locale = {})
    {
        builder.insert(u"nv_alert_master"_s,
            {{u"ALERT_ID"_s, id}, {u"ALERT_NAME"_s, name}, {u"SQL_SELECT"_s, select}, {u"SQL_WHERE"_s, body},
                {u"LOCALE"_s, locale}});
        return *this;
    }

    // The name is the alias in the SELECT without its prefix: VISIT stands for VAR_VISIT, DEADLINE
    // for DAT_DEADLINE.
    AlertDatabase &column(int id, const QString &name, const QString &caption)
    {
        builder.insert(u"nv_alert_columns"_s,
            {{u"ALERT_ID"_s, id}, {u"COL_NAME"_s, name}, {u"COL_DISP_LABEL"_s, caption}});
        return *this;
    }

    // The builder has to finish the file before a database opens it. False if either step fails.
    bool open()
    {
        if (!builder.finish())
            return false;
        db = std::make_unique<Database>(storage.path());
        return initDatabase(*db);
    }

    // Lets a test see that no definition has deleted anything. Needs open to have succeeded, as
    // there is no database before that.
    qint64 visits() const
    {
        return db->executeQuery(u"SELECT COUNT(*) AS n FROM nv_visits"_s).first().value(u"n"_s).toLongLong();
    }
};

// The button column holds the name of another column as text. A detail row follows it to get its
// target, so the row of V3 opens the visit view with V3.
const QString visitsSelect = u"SELECT v.VISIT_NO AS VAR_VISIT, 'VAR_VISIT' AS BTN_VIEW_VISIT"_s;

} // namespace

class tst_AlertQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void homeCountsTheAlertsOfTheLanguage();
    void homeLeavesOutWhatDoesNotCount();
    void homeWithoutDefinitions();
    void homeCountsShareOneBudget();
    void detailRows();
    void detailNeedsDefinitionAndColumns();
    void demoAlerts();
};

// Only the first of each placeholder is handled: #DAYS# becomes 7, and #COUNT# is taken out
// together with a neighbouring blank, so that "with #COUNT# notes" does not keep two. Brackets
// around the count stay.
void tst_AlertQueries::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("days twice") << u"Due in #DAYS# days, not #DAYS#"_s << u"Due in 7 days, not #DAYS#"_s;
    QTest::newRow("count removed once") << u"#COUNT# audits (#COUNT#)"_s << u"audits (#COUNT#)"_s;
    QTest::newRow("both") << u"#COUNT# visits in #DAYS# days"_s << u"visits in 7 days"_s;
    QTest::newRow("count inside") << u"Visits with #COUNT# notes"_s << u"Visits with notes"_s;
    QTest::newRow("count at the end") << u"Open visits: #COUNT#"_s << u"Open visits:"_s;
    QTest::newRow("count alone") << u"#COUNT#"_s << QString();
    QTest::newRow("count without blanks") << u"(#COUNT#) open"_s << u"() open"_s;
    QTest::newRow("placeholders are case-sensitive") << u"#days# left"_s << u"#days# left"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_AlertQueries::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(HomeAlerts::labelText(name), label);
}

void tst_AlertQueries::homeCountsTheAlertsOfTheLanguage()
{
    AlertDatabase data;
    // The seventh body ends in a line comment, which would swallow anything appended on the same
    // line, such as a closing bracket.
    data.alert(1, u"Visits in #DAYS# days"_s, visitsSelect, u"FROM nv_visits v"_s)
        .alert(2, u"#COUNT# audits"_s, u"SELECT a.AUDIT_NO AS VAR_AUDIT"_s, u"FROM nv_audits a"_s, u"en_US"_s)
        .alert(3, u"Auditorías"_s, u"SELECT a.AUDIT_NO AS VAR_AUDIT"_s, u"FROM nv_audits a"_s, u"es_ES"_s)
        // Two groups of audits: counted as two rows, not as the first group's size.
        .alert(4, u"Audit types"_s, u"SELECT a.AUDIT_TYPE AS VAR_TYPE, COUNT(*) AS NUM_N"_s,
            u"FROM nv_audits a GROUP BY a.AUDIT_TYPE"_s)
        .alert(5, QString(), visitsSelect, u"FROM nv_visits v WHERE v.TENTATIVE_FLG = 'Y'"_s)
        // Ends as a statement of its own may end; its list runs it so, and home counts it.
        .alert(6, u"Closed"_s, visitsSelect, u"FROM nv_visits v WHERE v.TENTATIVE_FLG = 'N'; \n"_s)
        .alert(7, u"Commented"_s, visitsSelect, u"FROM nv_visits v -- every visit"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));

    const HomeAlerts::Listing english = HomeAlerts(*data.db).load(u"en_US"_s);
    QVERIFY(english.hasDefinitions);
    // Each entry holds the label, the count as text, the alert's id and the count as a number.
    // Alert 3 is missing because it is Spanish. Alert 5 has no name and is still listed, with an
    // empty label.
    const QList<QTXHomeAlertVO> expected{{u"Visits in 7 days"_s, u"3"_s, u"1"_s, 3},
        {u"audits"_s, u"4"_s, u"2"_s, 4}, {u"Audit types"_s, u"2"_s, u"4"_s, 2},
        {QString(), u"2"_s, u"5"_s, 2}, {u"Closed"_s, u"1"_s, u"6"_s, 1},
        {u"Commented"_s, u"3"_s, u"7"_s, 3}};
    QCOMPARE(english.alerts, expected);

    const HomeAlerts::Listing spanish = HomeAlerts(*data.db).load(u"es_ES"_s);
    // The five definitions without a locale and the Spanish one; the English one is gone.
    QCOMPARE(spanish.alerts.size(), 6);
    QCOMPARE(spanish.alerts.at(1).lblTxt, u"Auditorías"_s);
    QCOMPARE(spanish.alerts.at(1).alertId, u"3"_s);
}

void tst_AlertQueries::homeLeavesOutWhatDoesNotCount()
{
    AlertDatabase data;
    // The first definition works but finds nothing, and a count of zero gives no line. The third
    // closes a bracket too early and opens another at its end, so wrapping it in a counting query
    // would yield several complete statements.
    data.alert(1, u"Nothing"_s, visitsSelect, u"FROM nv_visits v WHERE v.VISIT_NO = 'none'"_s)
        .alert(2, u"Broken"_s, visitsSelect, u"FROM no_such_table v"_s)
        // A second statement after the body, which must never run.
        .alert(3, u"Two statements"_s, visitsSelect, u"FROM nv_visits v); DELETE FROM nv_visits; SELECT (1"_s)
        .alert(4, u"A write"_s, u"DELETE"_s, u"FROM nv_visits"_s)
        .alert(5, u"Kept"_s, visitsSelect, u"FROM nv_visits v"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));

    const HomeAlerts::Listing listing = HomeAlerts(*data.db).load(u"en_US"_s);
    // True although four of the five definitions give no line: it tells that the language has
    // definitions, not that they found something.
    QVERIFY(listing.hasDefinitions);
    QCOMPARE(listing.alerts.size(), 1);
    QCOMPARE(listing.alerts.first().lblTxt, u"Kept"_s);
    // All three visits are still there, so neither of the two deletes has run.
    QCOMPARE(data.visits(), 3);
}

// A definition for another language counts as none at all. The flag lets a caller tell this from
// definitions that merely found nothing.
void tst_AlertQueries::homeWithoutDefinitions()
{
    AlertDatabase data;
    data.alert(1, u"French only"_s, visitsSelect, u"FROM nv_visits v"_s, u"fr_FR"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));
    const HomeAlerts::Listing listing = HomeAlerts(*data.db).load(u"en_US"_s);
    QVERIFY(!listing.hasDefinitions);
    QVERIFY(listing.alerts.isEmpty());
}

// Five definitions that never end and a plain one: together they get the
// stored-SQL budget once, and what ran out of time is not tried again.
void tst_AlertQueries::homeCountsShareOneBudget()
{
    // The record of timed-out counts outlives the HomeAlerts object, as the second load below
    // relies on. It is cleared here and again at the end, so that this test neither inherits
    // entries nor leaves any behind.
    HomeAlerts::forgetTimedOutCounts();
    AlertDatabase data;
    // The recursion has no end condition, so counting its rows stops only when time runs out.
    const QString endless = u"WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                            "SELECT x AS NUM_X"_s;
    // The extra column makes the five texts differ, so none can pass for a repeat of another.
    for (int id = 1; id <= 5; ++id)
        data.alert(id, u"Endless %1"_s.arg(id), endless + u", %1 AS NUM_ID"_s.arg(id), u"FROM r"_s);
    data.alert(6, u"Plain"_s, visitsSelect, u"FROM nv_visits v"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));
    // The limit below is built on this value: 3000 ms for all counts together and 500 ms to spare.
    // A budget for each endless definition would take 5 times 3000, or 15000 ms.
    QCOMPARE(data.db->storedSqlLimits().timeBudgetMs, 3000);

    QElapsedTimer first;
    first.start();
    const HomeAlerts::Listing listing = HomeAlerts(*data.db).load(u"en_US"_s);
    QVERIFY2(first.elapsed() < 3500, qPrintable(QString::number(first.elapsed())));
    // The plain definition comes last and still gets its count, although the five before it ran
    // out of time.
    QCOMPARE(listing.alerts, (QList<QTXHomeAlertVO>{{u"Plain"_s, u"3"_s, u"6"_s, 3}}));

    QElapsedTimer next;
    next.start();
    const HomeAlerts::Listing again = HomeAlerts(*data.db).load(u"en_US"_s);
    // Far less than one budget, so the endless counts cannot have been started afresh.
    QVERIFY2(next.elapsed() < 500, qPrintable(QString::number(next.elapsed())));
    QCOMPARE(again.alerts, listing.alerts);
    HomeAlerts::forgetTimedOutCounts();
}

void tst_AlertQueries::detailRows()
{
    AlertDatabase data;
    // The prefix of an alias decides its use: VAR and DAT columns become cells, the FLG column
    // gives the icon and the BTN column the screen to open. The columns are added as B, C, D, A
    // but come out as A to D, and the lower-case audit matches no alias and gives no cell.
    data.alert(7, u"Deadlines"_s,
            u"SELECT a.AUDIT_NO AS VAR_AUDIT, a.VISIT_NO AS VAR_VISIT, a.DEADLINE_DATE AS DAT_DEADLINE, "
            "a.DEADLINE_DATE - 1 AS DAT_REMIND, a.ANNOUNCED_FLG AS FLG_ANNOUNCED_VISIT, "
            "'VAR_VISIT' AS BTN_schedule_audit"_s,
            u"FROM nv_audits a WHERE a.DEADLINE_DATE IS NOT NULL ORDER BY a.DEADLINE_DATE"_s)
        .column(7, u"VISIT"_s, u"B visit"_s)
        .column(7, u"DEADLINE"_s, u"C deadline"_s)
        .column(7, u"REMIND"_s, u"D remind"_s)
        .column(7, u"AUDIT"_s, u"A audit"_s)
        .column(7, u"audit"_s, u"E not shown"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));

    const QList<QTXAlertVO> rows = AlertDetailQuery(*data.db).rows(u"7"_s, u"en_US"_s);
    QCOMPARE(rows.size(), 3);
    const QString scheduler(AlertActionUtil::SCHEDULER_SCREEN);
    // Sorted by deadline, the audits are A2, A3 and A1. Dates are stored as day numbers, so taking
    // 1 off gives the day before: 02/01/2026 becomes 01/31/2026. The flag y counts as announced
    // even in lower case, while N and a missing flag both give the unannounced icon.
    const QList<QTXAlertVO> expected{
        {scheduler, u"V1"_s, u"FLG_UNANNOUNCED_VISIT"_s,
            {{u"A audit"_s, u"A2"_s}, {u"B visit"_s, u"V1"_s}, {u"C deadline"_s, u"01/15/2026"_s},
                {u"D remind"_s, u"01/14/2026"_s}}},
        {scheduler, u"V2"_s, u"FLG_ANNOUNCED_VISIT"_s,
            {{u"A audit"_s, u"A3"_s}, {u"B visit"_s, u"V2"_s}, {u"C deadline"_s, u"02/01/2026"_s},
                {u"D remind"_s, u"01/31/2026"_s}}},
        {scheduler, u"V1"_s, u"FLG_UNANNOUNCED_VISIT"_s,
            {{u"A audit"_s, u"A1"_s}, {u"B visit"_s, u"V1"_s}, {u"C deadline"_s, u"03/02/2026"_s},
                {u"D remind"_s, u"03/01/2026"_s}}},
    };
    QCOMPARE(rows, expected);
}

// A list needs a definition in the right language, at least one captioned column and a statement
// that only reads. If any of these is missing, or the id is unknown, the result is empty and not
// an error.
void tst_AlertQueries::detailNeedsDefinitionAndColumns()
{
    AlertDatabase data;
    data.alert(1, u"No columns"_s, visitsSelect, u"FROM nv_visits v"_s)
        .alert(2, u"French"_s, visitsSelect, u"FROM nv_visits v"_s, u"fr_FR"_s)
        .column(2, u"VISIT"_s, u"Visite"_s)
        .alert(3, u"A write"_s, u"DELETE"_s, u"FROM nv_visits"_s)
        .column(3, u"VISIT"_s, u"Visit"_s)
        .alert(4, u"Listed"_s, visitsSelect, u"FROM nv_visits v ORDER BY v.VISIT_NO"_s)
        .column(4, u"VISIT"_s, u"Visit"_s);
    QVERIFY2(data.open(), qPrintable(data.builder.errorText()));

    const AlertDetailQuery query(*data.db);
    QVERIFY(query.rows(u"1"_s, u"en_US"_s).isEmpty());
    QVERIFY(query.rows(u"2"_s, u"en_US"_s).isEmpty());
    // The same definition as in the line before, now asked for in its own language.
    QCOMPARE(query.rows(u"2"_s, u"fr_FR"_s).size(), 3);
    QVERIFY(query.rows(u"3"_s, u"en_US"_s).isEmpty());
    QCOMPARE(data.visits(), 3);
    QVERIFY(query.rows(u"99"_s, u"en_US"_s).isEmpty());
    const QList<QTXAlertVO> listed = query.rows(u"4"_s, u"en_US"_s);
    QCOMPARE(listed.size(), 3);
    QCOMPARE(listed.last().alertViewData, u"V3"_s);
    QCOMPARE(listed.last().alertView, QString(AlertActionUtil::VISIT_MAIN_VIEW));
}

// The stand-in server's demo data, as an auditor's file built from it.
void tst_AlertQueries::demoAlerts()
{
    TestStorage storage;
    ServerDatabase server;
    QString error;
    QVERIFY2(
        server.create(storage.filePath(u"server"_s), DemoData::builtInFolder(), &error), qPrintable(error));
    // The server writes the user's file under the live name, into the folder the database is then
    // opened on.
    QVERIFY2(server.buildUserFile(storage.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error),
        qPrintable(error));
    Database db(storage.path());
    QVERIFY(initDatabase(db));

    const HomeAlerts::Listing english = HomeAlerts(db).load(u"en_US"_s);
    const QList<QTXHomeAlertVO> expected{{u"Visits in the next 7 days"_s, u"5"_s, u"1"_s, 5},
        {u"audits to schedule"_s, u"4"_s, u"2"_s, 4},
        {u"Rush audits with special instructions"_s, u"2"_s, u"3"_s, 2}};
    QCOMPARE(english.alerts, expected);
    const HomeAlerts::Listing spanish = HomeAlerts(db).load(u"es_ES"_s);
    QCOMPARE(spanish.alerts.size(), 3);
    QCOMPARE(spanish.alerts.at(1).lblTxt, u"auditorías por programar"_s);

    const AlertDetailQuery query(db);
    const QList<QTXAlertVO> rush = query.rows(u"3"_s, u"en_US"_s);
    QCOMPARE(rush.size(), 2);
    QCOMPARE(rush.first().iconType, u"FLG_SPECIAL_INSTRUCTIONS"_s);
    QCOMPARE(rush.first().alertViewData, u"V1002"_s);
    QCOMPARE(rush.first().alertData.size(), 3);
    // The demo dates move with the current day, so the expected reminder is worked out from
    // today's UTC date and not written down.
    const QDate remind = QDateTime::currentDateTimeUtc().date().addDays(3);
    QCOMPARE(rush.first().alertData.at(1), (AlertDetailVO{u"Remind on"_s, remind.toString(u"MM/dd/yyyy"_s)}));
    // The unscheduled rush visit opens in the visit view, where it can be performed now.
    QCOMPARE(rush.last().alertViewData, u"V1005"_s);
    QCOMPARE(rush.last().alertView, QString(AlertActionUtil::VISIT_MAIN_VIEW));
    const QList<QTXAlertVO> toSchedule = query.rows(u"2"_s, u"en_US"_s);
    QCOMPARE(toSchedule.size(), 4);
    for (const QTXAlertVO &row : toSchedule)
        QCOMPARE(row.alertView, QString(AlertActionUtil::SCHEDULER_SCREEN));
    const QList<QTXAlertVO> visits = query.rows(u"1"_s, u"en_US"_s);
    QCOMPARE(visits.size(), 5);
    // A visit without a flag to show has an empty icon type; the second one in the list carries a
    // flag.
    QCOMPARE(visits.first().iconType, QString());
    QCOMPARE(visits.at(1).iconType, u"FLG_REVIEW_REQUIRED"_s);
}

} // namespace qtx::test

// The macro defines main, so it has to stand outside the namespace and name the class in full.
QTEST_GUILESS_MAIN(qtx::test::tst_AlertQueries)
#include "tst_AlertQueries.moc"
