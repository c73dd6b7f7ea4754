/*
 * Fills a test database with visits, audits, agreements and activities, loads them through
 * CalendarItemSource and compares the resulting calendar items. The database tests run in one
 * order: add rows to the fixture, open() it, build a source on fixture.db(), load into an empty
 * list, then compare that list. The list of visit numbers is checked before single items are
 * looked up, because the lookup gives an empty pointer for a visit that was not loaded. The
 * visible-range test needs no database, since it calls a static method with a mode and a date.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/CalendarItemSource.h"
#include "database/Database.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Holds a bare date, so it does not depend on the zone the tests set later. The other dates of the
// database tests are offsets from it.
const QDate day(2026, 3, 10);

QDateTime at(QDate date, int hour, int minute = 0)
{
    return CalendarDatabase::local(date, QTime(hour, minute));
}

// Returns the first item with this visit number, or an empty pointer if there is none. Callers
// dereference the result at once, so compare visitsOf() with the expected list first; a failed
// QCOMPARE leaves the test before the lookup.
CalendarItem byVisit(const CalendarItems &items, const QString &visit)
{
    for (const CalendarItem &item : items)
        if (item->visitNumber == visit)
            return item;
    return {};
}

// Keeps the order and the duplicates of the list, so one comparison checks which items were
// loaded, how often and in what order.
QStringList visitsOf(const CalendarItems &items)
{
    QStringList out;
    for (const CalendarItem &item : items)
        out.append(item->isActivity ? item->activitySeq : item->visitNumber);
    return out;
}
} // namespace

class tst_CalendarItemSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches every message, so any warning fails the test. It holds for one test
    // function and is therefore set again before each.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void visitsOfARange();
    void itemsOfVisits();
    void activities();
    void unscheduledVisitsOnePerFacility();
    void mobileVisibleRange_data();
    void mobileVisibleRange();
};

void tst_CalendarItemSource::visitsOfARange()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // V-END starts exactly on range.end, 23:59, and is expected in the result: the upper bound is
    // inclusive.
    const CalendarRange range{at(day, 0), at(day, 23, 59)};
    fixture.addVisit(u"V-END"_s,
        {{u"SCHDL_START_DATETIME"_s, range.end}, {u"SCHDL_END_DATETIME"_s, at(day.addDays(1), 1)}});
    fixture.addVisit(u"V-EARLY"_s,
        {{u"SCHDL_START_DATETIME"_s, at(day.addDays(-1), 22)}, {u"SCHDL_END_DATETIME"_s, at(day, 2)}});
    // A visit lacking either its start or its end is left out. Each of these two rows overrides
    // one time only, so each covers one of the cases.
    fixture.addVisit(u"V-NOEND"_s, {{u"SCHDL_END_DATETIME"_s, QVariant()}});
    fixture.addVisit(u"V-NOSTART"_s, {{u"SCHDL_START_DATETIME"_s, QVariant()}});
    // Every added visit gets an audit, so a visit missing from the result is missing because of
    // its times and not for want of an audit.
    for (const QString &visit : {u"V-END"_s, u"V-EARLY"_s, u"V-NOEND"_s, u"V-NOSTART"_s})
        fixture.addAudit(u"A-"_s + visit, visit);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    CalendarItemSource source(fixture.db(), ResourceManager::instance());
    CalendarItems items;
    source.loadVisits(range, items);
    // A visit that starts the evening before is not loaded, though it runs into the day.
    QCOMPARE(visitsOf(items), (QStringList{u"V1"_s, u"V-END"_s}));
}

void tst_CalendarItemSource::itemsOfVisits()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    FixtureBuilder &b = fixture.builder();
    // V1: two audits, the second with a deadline and start of its own and an agreement.
    b.insert(u"nv_agreements"_s,
        {{u"SEQ"_s, 7}, {u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"MANDATORY_ADVANCE_SCHEDULE"_s, 2}});
    // An audit reaches its agreement in two steps: FAGR_SEQ 70 names this row, whose AGR_SEQ 7
    // names the agreement with 2 days of advance notice.
    b.insert(u"nv_fac_agreements"_s, {{u"SEQ"_s, 70}, {u"AGR_SEQ"_s, 7}});
    b.insert(u"nv_agreements"_s,
        {{u"SEQ"_s, 8}, {u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"MANDATORY_ADVANCE_SCHEDULE"_s, 0}});
    b.insert(u"nv_fac_agreements"_s, {{u"SEQ"_s, 80}, {u"AGR_SEQ"_s, 8}});
    // A1 may run from 6 to 16 March and A2 from 8 to 14 March. The visit is expected to take the
    // earlier start, 6 March, and the earlier deadline, 14 March.
    fixture.setAudit(u"A1"_s,
        {{u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(day.addDays(-4))},
            {u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(day.addDays(6))}});
    fixture.addAudit(u"A2"_s, u"V1"_s,
        {{u"AUDIT_TYPE"_s, u"SAN"_s}, {u"FAGR_SEQ"_s, 70},
            {u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(day.addDays(-2))},
            {u"DEADLINE_DATE"_s, at(day.addDays(4), 10)}});
    // V2: its only audit has no perform row: no item.
    fixture.addVisit(u"V2"_s);
    // The builder adds the audit row alone, whereas fixture.addAudit() also supplies the perform
    // row that an item depends on.
    b.addAudit(u"B1"_s, u"V2"_s, QString(CalendarDatabase::FACILITY), u"FOOD"_s);
    // V3: one audit without perform row, one in another status: read-only, not live,
    // and the title and label are the counted audit's; an agreement of 0 days.
    fixture.addVisit(u"V3"_s);
    b.addAudit(u"C0"_s, u"V3"_s, QString(CalendarDatabase::FACILITY), u"GHOST"_s);
    fixture.addAudit(u"C1"_s, u"V3"_s, {{u"FAGR_SEQ"_s, 80}});
    // Has to follow addAudit() for C1, since the UPDATE changes a row that must already be there.
    b.execute(u"UPDATE nv_audit_perform SET AUDIT_STATUS = 'SUBMITTED' WHERE AUDIT_NO = 'C1'"_s);
    // V4: automatic times on a visit not attempted, and a lower-case flag on one attempted.
    fixture.addVisit(u"V4"_s);
    // V4, V5 and V6 separate the two conditions: automatic times without an attempt, an attempt
    // with "y", and an attempt with "Y". Only the last makes the item read-only, so the flag is
    // compared case-sensitively.
    fixture.addAudit(u"D1"_s, u"V4"_s, {{u"AUTOMATIC_TIMES_FLG"_s, u"Y"_s}});
    fixture.addVisit(u"V5"_s, {{u"ATTEMPTED_FLG"_s, u"Y"_s}});
    fixture.addAudit(u"E1"_s, u"V5"_s, {{u"AUTOMATIC_TIMES_FLG"_s, u"y"_s}});
    fixture.addVisit(u"V6"_s, {{u"ATTEMPTED_FLG"_s, u"Y"_s}});
    fixture.addAudit(u"F1"_s, u"V6"_s, {{u"AUTOMATIC_TIMES_FLG"_s, u"Y"_s}});
    fixture.addVisit(u"V7"_s);
    // The lock flag is enough by itself: V7 is read-only without an attempt or automatic times.
    fixture.addAudit(u"G1"_s, u"V7"_s, {{u"SCHEDULE_LOCK_FLG"_s, u"Y"_s}});
    // V8: a facility without address line, state or postal code, empty statuses.
    b.addCustomer(3, u"FAC2"_s, u"Bare Shop"_s);
    b.addFacility(u"FAC2"_s, 3, {{u"CITY"_s, u"Salem"_s}});
    fixture.addVisit(u"V8"_s);
    b.addAudit(u"H1"_s, u"V8"_s, u"FAC2"_s, u"FOOD"_s);
    // The null status still counts as live and leaves the item editable, unlike SUBMITTED on V3.
    b.addPerform(u"H1"_s, u"V8"_s, QVariant());
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));

    CalendarItemSource source(fixture.db(), ResourceManager::instance());
    CalendarItems items;
    source.loadVisits({at(day, 0), at(day, 23, 59)}, items);
    QCOMPARE(visitsOf(items), (QStringList{u"V1"_s, u"V3"_s, u"V4"_s, u"V5"_s, u"V6"_s, u"V7"_s, u"V8"_s}));

    const CalendarItem v1 = byVisit(items, u"V1"_s);
    QCOMPARE(v1->title, u"[FOOD,SAN]"_s);
    QCOMPARE(v1->facilityName, u"Corner Grocery"_s);
    QCOMPARE(v1->label, u"1 Main Street\nPortland,OR 97201\nCustomer: Corner Grocery [FAC1] \nVisit: V1"_s);
    QCOMPARE(v1->startTime, at(day, 9));
    QCOMPARE(v1->endTime, at(day, 11));
    QCOMPARE(v1->minSchedule, at(day.addDays(-4), 0));
    // A2's deadline is stored as 14 March 10:00, but the limit is the end of that day, 23:59.
    QCOMPARE(v1->maxSchedule, at(day.addDays(4), 23, 59));
    QCOMPARE(v1->advanceSchedule, 2.0);
    QVERIFY(!v1->readOnly);
    QVERIFY(v1->auditIsLive);
    QVERIFY(!v1->isActivity);

    const CalendarItem v3 = byVisit(items, u"V3"_s);
    QCOMPARE(v3->title, u"[FOOD]"_s);
    QVERIFY(v3->readOnly);
    QVERIFY(!v3->auditIsLive);
    // An agreement of 0 days counts as no advance schedule at all.
    QVERIFY(!v3->hasAdvanceSchedule());
    QVERIFY(!v3->minSchedule.isValid());
    QVERIFY(!v3->maxSchedule.isValid());

    QVERIFY(!byVisit(items, u"V4"_s)->readOnly);
    QVERIFY(!byVisit(items, u"V5"_s)->readOnly);
    QVERIFY(byVisit(items, u"V6"_s)->readOnly);
    // Read-only and live are independent: V6 is locked by its automatic times while its audit is
    // still live.
    QVERIFY(byVisit(items, u"V6"_s)->auditIsLive);
    QVERIFY(byVisit(items, u"V7"_s)->readOnly);

    const CalendarItem v8 = byVisit(items, u"V8"_s);
    // Missing parts leave their separators behind: an empty address line keeps its line break, and
    // "Salem" is followed by the comma and the blank that would surround the state.
    QCOMPARE(v8->label, u"\nSalem, \nCustomer: Bare Shop [FAC2] \nVisit: V8"_s);
    QVERIFY(v8->auditIsLive);
    QVERIFY(!v8->readOnly);
}

void tst_CalendarItemSource::activities()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.builder().insert(u"nv_emp_calendar"_s,
        {{u"SEQ"_s, u"E1-031026 10:00:00"_s}, {u"EMP_NO"_s, u"E1"_s}, {u"START_DATE_TIME"_s, at(day, 10)},
            {u"END_DATE_TIME"_s, at(day, 12)}, {u"NAME"_s, u"Training"_s}, {u"DESCR"_s, u"Cold chain"_s}});
    // Has no DESCR, which leads to the empty label checked below.
    fixture.builder().insert(u"nv_emp_calendar"_s,
        {{u"SEQ"_s, u"E1-031026 14:00:00"_s}, {u"EMP_NO"_s, u"E1"_s}, {u"START_DATE_TIME"_s, at(day, 14)},
            {u"END_DATE_TIME"_s, at(day, 15)}, {u"NAME"_s, u"Office"_s}});
    fixture.builder().insert(u"nv_emp_calendar"_s,
        {{u"SEQ"_s, u"E1-031126 14:00:00"_s}, {u"EMP_NO"_s, u"E1"_s},
            {u"START_DATE_TIME"_s, at(day.addDays(1), 14)}, {u"END_DATE_TIME"_s, at(day.addDays(1), 15)},
            {u"NAME"_s, u"Tomorrow"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    CalendarItemSource source(fixture.db(), ResourceManager::instance());
    CalendarItems items;
    source.loadActivities({at(day, 0), at(day, 23, 59)}, items);
    QCOMPARE(items.size(), 2);
    QVERIFY(items.at(0)->isActivity);
    QCOMPARE(items.at(0)->activitySeq, u"E1-031026 10:00:00"_s);
    QCOMPARE(items.at(0)->title, u"Training"_s);
    QCOMPARE(items.at(0)->label, u"Cold chain"_s);
    QCOMPARE(items.at(0)->startTime, at(day, 10));
    QCOMPARE(items.at(1)->label, QString(u""_s));
    // QCOMPARE treats a null and an empty QString as equal, so only this check tells them apart.
    QVERIFY(!items.at(1)->label.isNull());
    QVERIFY(!items.at(1)->readOnly);
}

void tst_CalendarItemSource::unscheduledVisitsOnePerFacility()
{
    CalendarDatabase fixture;
    FixtureBuilder &b = fixture.builder();
    b.addCustomer(3, u"FAC2"_s, u"Second Shop"_s);
    b.addFacility(u"FAC2"_s, 3);
    // With both times null the visit is unscheduled. Its audits J1 and J2 belong to different
    // facilities, so the one visit yields two items with the same number.
    fixture.addVisit(
        u"V9"_s, {{u"SCHDL_START_DATETIME"_s, QVariant()}, {u"SCHDL_END_DATETIME"_s, QVariant()}});
    fixture.addAudit(u"J1"_s, u"V9"_s);
    b.addAudit(u"J2"_s, u"V9"_s, u"FAC2"_s, u"FOOD"_s);
    b.addPerform(u"J2"_s, u"V9"_s, QVariant());
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    CalendarItemSource source(fixture.db(), ResourceManager::instance());
    CalendarItems items;
    QVERIFY(source.loadUnscheduled(items));
    QCOMPARE(visitsOf(items), (QStringList{u"V9"_s, u"V9"_s}));
    QVERIFY(!items.first()->startTime.isValid());
    // V1 has a start time, so narrowing the unscheduled condition to it finds nothing; the result
    // is then false and the list stays empty.
    CalendarItems none;
    QVERIFY(!source.loadUnscheduled(none,
        QString(CalendarItemSource::GET_UNSCHEDULED_WHERE) + u"AND nv_visits.VISIT_NO = :v"_s, {u":v"_s},
        {u"V1"_s}));
    QVERIFY(none.isEmpty());
}

void tst_CalendarItemSource::mobileVisibleRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    using M = CalendarItemSource::DisplayMode;
    // March 2026 begins on a Sunday and ends on a Tuesday.
    QTest::newRow("month") << int(M::Month) << QDate(2026, 3, 17) << QDate(2026, 2, 23) << QDate(2026, 4, 5);
    // 1 June is itself a Monday, so no days of May are put in front; the five weeks run on to
    // Sunday, 5 July.
    QTest::newRow("month starting on Monday")
        << int(M::Month) << QDate(2026, 6, 30) << QDate(2026, 6, 1) << QDate(2026, 7, 5);
    // Sunday closes the week that began on Monday the 9th; it does not open a new one.
    QTest::newRow("week from Sunday")
        << int(M::Week) << QDate(2026, 3, 15) << QDate(2026, 3, 9) << QDate(2026, 3, 15);
    QTest::newRow("week across the year")
        << int(M::Week) << QDate(2027, 1, 1) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    // In Berlin this day has only 23 hours, yet the range must still run from 00:00 to 23:59:59 by
    // the clock.
    QTest::newRow("day") << int(M::Day) << QDate(2026, 3, 29) << QDate(2026, 3, 29) << QDate(2026, 3, 29);
}

void tst_CalendarItemSource::mobileVisibleRange()
{
    QFETCH(int, mode);
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const LocalZone zone("Europe/Berlin");
    const CalendarRange range
        = CalendarItemSource::getMobileVisibleRange(CalendarItemSource::DisplayMode(mode), date);
    QCOMPARE(range.start, at(first, 0));
    QCOMPARE(range.end, CalendarDatabase::local(last, QTime(23, 59, 59)));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_CalendarItemSource)
#include "tst_CalendarItemSource.moc"
