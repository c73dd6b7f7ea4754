/*
 * Checks the rules that decide whether a visit may start at a given moment, and the list of
 * blocked times a calendar shows for a day. Both draw on the same database rows: blackouts by
 * weekday or date, and the earliest and latest dates on the visit's audits. Validation answers by
 * throwing an error with a message, which a helper turns into text, empty when the start passes.
 * The calendar side has two steps: build the collection for a visit, then ask for single days.
 * Rows go in before the fixture is opened, and Berlin time is used unless a test is about zones.
 */
#include "calendar/BlackoutProcessor.h"
#include "calendar/CalendarDatabase.h"
#include "calendar/QtxCalendarObject.h"
#include "calendar/SchedulingError.h"
#include "database/Database.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"
#include "support/LogCapture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using Rows = QList<QVariantMap>;

// 2 March 2026 is a Monday.
const QDate monday(2026, 3, 2);

// A local clock reading, so the same call means another moment when the zone changes.
QDateTime at(QDate day, int hour, int minute = 0, int second = 0)
{
    return CalendarDatabase::local(day, QTime(hour, minute, second));
}

// What the rules answer: the message, or an empty text when the start passes.
QString answer(BlackoutProcessor &processor, const QtxCalendarObject &item, const QDateTime &start,
    const QDateTime &end = {})
{
    // Only a scheduling refusal becomes an answer; another kind of exception would pass through
    // and fail the test.
    try {
        processor.validateScheduleAttempt(item, start, end);
    } catch (const SchedulingError &error) {
        return error.message();
    }
    return {};
}

QtxCalendarObject visitItem()
{
    // Carries the visit number and no bounds of its own, so a test that wants a minimum, maximum
    // or advance sets it on the item afterwards.
    QtxCalendarObject item;
    item.visitNumber = QString(CalendarDatabase::VISIT);
    return item;
}

// Clock readings of a day list, "HH:mm:ss-HH:mm:ss"; nothing for no list.
QStringList readings(const std::optional<CalendarRanges> &ranges)
{
    // No list and an empty list both read as nothing here, so a test that cares about the
    // difference has to look at the optional itself.
    QStringList out;
    if (!ranges)
        return out;
    // Read in local time and down to the second, which makes the last second of a day, 23:59:59,
    // visible in the result.
    for (const CalendarRange &range : *ranges)
        out.append(range.start.toLocalTime().toString(u"HH:mm:ss"_s) + u'-'
            + range.end.toLocalTime().toString(u"HH:mm:ss"_s));
    return out;
}
} // namespace

class tst_BlackoutProcessor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rules_data();
    void rules();
    void dailyWindowCombines_data();
    void dailyWindowCombines();
    void blackoutScope_data();
    void blackoutScope();
    void storedDatesKeepTheirDayInEveryZone_data();
    void storedDatesKeepTheirDayInEveryZone();
    void unreadableTimeDropsItsBlackoutAndIsLogged();
    void onlyTheStartIsTested();
    void blackoutsForDate_data();
    void blackoutsForDate();
    void collectionOrderAndClearing();
    void daysOfChangingLength();
};

void tst_BlackoutProcessor::rules_data()
{
    // An unset date means no bound, NaN means no advance rule and a null window leaves the audit's
    // column alone, so a row switches on just the rules it is about.
    QTest::addColumn<Rows>("blackouts");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QDateTime>("minSchedule");
    QTest::addColumn<QDateTime>("maxSchedule");
    QTest::addColumn<double>("advance");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("message");

    // Zero can't stand for "no advance rule", because zero days is a rule of its own, tested
    // below.
    const double none = std::nan("");
    const QDateTime now = at(monday, 8);
    const QDateTime min = at(monday.addDays(7), 9);
    const QDateTime max = at(monday.addDays(14), 22, 0);
    const Rows noRows;
    const QString noWindow;

    // The minimum itself is allowed; one minute less is refused.
    QTest::newRow("start at the minimum")
        << noRows << noWindow << min << QDateTime() << none << now << min << QString();
    QTest::newRow("a minute before the minimum")
        << noRows << noWindow << min << QDateTime() << none << now << min.addSecs(-60)
        << u"This visit cannot be scheduled before 03/09/2026 09:00."_s;
    // The maximum is allowed too, so both bounds belong to the permitted time.
    QTest::newRow("at the maximum") << noRows << noWindow << QDateTime() << max << none << now << max
                                    << QString();
    QTest::newRow("after the maximum")
        << noRows << noWindow << QDateTime() << max << none << now << max.addSecs(60)
        << u"This visit cannot be scheduled after 03/16/2026 22:00."_s;
    // A start at noon on 2 March breaks both bounds here, as the maximum is 09:00 that day and the
    // minimum a week later. The message shows which is tested first.
    QTest::newRow("minimum checked before the maximum")
        << noRows << noWindow << min << at(monday, 9) << none << now << at(monday, 12)
        << u"This visit cannot be scheduled before 03/09/2026 09:00."_s;

    // Two advance days from 28 March, the eve of the spring change.
    const QDateTime eve = at(QDate(2026, 3, 28), 15);
    // Two days are counted from the calendar day, so the limit is midnight of 30 March, and the
    // start has to lie after it, not on it.
    QTest::newRow("advance: midnight two days on")
        << noRows << noWindow << QDateTime() << QDateTime() << 2.0 << eve << at(QDate(2026, 3, 30), 0)
        << u"This visit must be scheduled at least 2 days in advance."_s;
    // From 15:00 on the 28th to this start is 32.5 real hours, as one is lost to the clock change.
    // It passes because whole calendar days are counted and not 48 hours.
    QTest::newRow("advance: half an hour later") << noRows << noWindow << QDateTime() << QDateTime() << 2.0
                                                 << eve << at(QDate(2026, 3, 30), 0, 30) << QString();
    // With zero days the limit is today's midnight, and midnight itself is still refused.
    QTest::newRow("advance zero: today refused")
        << noRows << noWindow << QDateTime() << QDateTime() << 0.0 << eve << at(QDate(2026, 3, 28), 0)
        << u"This visit must be scheduled at least 0 days in advance."_s;
    // One minute past midnight passes although the clock already says 15:00: the advance rule
    // looks at the day and not at the present time.
    QTest::newRow("advance zero: a minute into today")
        << noRows << noWindow << QDateTime() << QDateTime() << 0.0 << eve << at(QDate(2026, 3, 28), 0, 1)
        << QString();

    // Both ends of the daily window are allowed starts: 09:30 and 16:45 pass, 09:29 and 16:46
    // don't.
    QTest::newRow("window start passes") << noRows << u"09:30-16:45"_s << QDateTime() << QDateTime() << none
                                         << now << at(monday, 9, 30) << QString();
    QTest::newRow("window end passes") << noRows << u"09:30-16:45"_s << QDateTime() << QDateTime() << none
                                       << now << at(monday, 16, 45) << QString();
    QTest::newRow("before the window")
        << noRows << u"09:30-16:45"_s << QDateTime() << QDateTime() << none << now << at(monday, 9, 29)
        << u"This visit cannot start before 03/02/2026 09:30."_s;
    QTest::newRow("after the window")
        << noRows << u"09:30-16:45"_s << QDateTime() << QDateTime() << none << now << at(monday, 16, 46)
        << u"This visit cannot start after 03/02/2026 16:45."_s;
    // An audit without a window text still gets one, from 00:00 to 23:00, so the last hour of the
    // day is closed to starts.
    QTest::newRow("no window text ends at 23:00")
        << noRows << noWindow << QDateTime() << QDateTime() << none << now << at(monday, 23, 30)
        << u"This visit cannot start after 03/02/2026 23:00."_s;
    // The default window opens at 00:00 and its start counts as inside, so midnight passes.
    QTest::newRow("no window text, midnight")
        << noRows << noWindow << QDateTime() << QDateTime() << none << now << at(monday, 0) << QString();

    // The weekday is in small letters here and in capitals in later rows; both are understood.
    const QVariantMap mondayNoon{
        {u"WEEKLY_BLACKOUT_DATE"_s, u"mon"_s}, {u"OBD_ATTRIBUTE2"_s, u"12:00-13:00"_s}};
    // A blackout includes both its ends, so 12:00 and 13:00 are refused while 11:59 and 13:01
    // pass. A visit therefore can't start at the very minute a blackout ends.
    for (const auto &[name, hour, minute, refused] : {std::tuple{"11:59", 11, 59, false},
             std::tuple{"12:00", 12, 0, true}, std::tuple{"12:30", 12, 30, true},
             std::tuple{"13:00", 13, 0, true}, std::tuple{"13:01", 13, 1, false}}) {
        QTest::addRow("weekday blackout, Monday %s", name)
            << Rows{mondayNoon} << noWindow << QDateTime() << QDateTime() << none << now
            << at(monday, hour, minute)
            << (refused ? u"03/02/2026 %1 falls in a weekly blackout time."_s.arg(QLatin1StringView(name))
                        : QString());
    }
    // Same row and same time a day later: a weekday blackout touches no other day.
    QTest::newRow("weekday blackout, Tuesday") << Rows{mondayNoon} << noWindow << QDateTime() << QDateTime()
                                               << none << now << at(monday.addDays(1), 12, 30) << QString();
    // The start is a week after the clock's day, so the blackout repeats. A whole weekday is
    // reported by its date alone, while a whole dated day below is reported with the time.
    QTest::newRow("whole weekday, date without time")
        << Rows{{{u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s}}} << noWindow << QDateTime() << QDateTime() << none
        << now << at(monday.addDays(7), 7) << u"03/09/2026 falls on a weekly blackout day."_s;
    // Three-letter names are what matches. A longer name isn't an error; the row simply blocks
    // nothing.
    QTest::newRow("weekday spelt out fits no day")
        << Rows{{{u"WEEKLY_BLACKOUT_DATE"_s, u"Monday"_s}}} << noWindow << QDateTime() << QDateTime() << none
        << now << at(monday, 10) << QString();

    // 4 March as the back office stores it, a date without a time.
    const QDateTime wednesday = CalendarDatabase::storedDate(monday.addDays(2));
    QTest::newRow("whole dated day") << Rows{{{u"BLACKOUT_DATE"_s, wednesday}}} << noWindow << QDateTime()
                                     << QDateTime() << none << now << at(monday.addDays(2), 10, 15)
                                     << u"03/04/2026 10:15 falls on a blackout day."_s;
    QTest::newRow("day after a dated blackout")
        << Rows{{{u"BLACKOUT_DATE"_s, wednesday}}} << noWindow << QDateTime() << QDateTime() << none << now
        << at(monday.addDays(3), 10, 15) << QString();
    // A text that ends in a dash has a start but no end, and the day's remainder is blocked.
    QTest::newRow("open end runs to 23:59")
        << Rows{{{u"BLACKOUT_DATE"_s, wednesday}, {u"OBD_ATTRIBUTE2"_s, u"09:00-"_s}}} << noWindow
        << QDateTime() << QDateTime() << none << now << at(monday.addDays(2), 22, 59)
        << u"03/04/2026 22:59 falls in a blackout time."_s;
    QTest::newRow("open end, before its start")
        << Rows{{{u"BLACKOUT_DATE"_s, wednesday}, {u"OBD_ATTRIBUTE2"_s, u"09:00-"_s}}} << noWindow
        << QDateTime() << QDateTime() << none << now << at(monday.addDays(2), 8, 59) << QString();
    // Without a dash the "09" isn't read as a start: 07:00 is refused as well. The message is
    // still the one for a timed blackout, since the row does have a time text.
    QTest::newRow("time without a dash blocks the day")
        << Rows{{{u"BLACKOUT_DATE"_s, wednesday}, {u"OBD_ATTRIBUTE2"_s, u"09"_s}}} << noWindow << QDateTime()
        << QDateTime() << none << now << at(monday.addDays(2), 7)
        << u"03/04/2026 07:00 falls in a blackout time."_s;

    // Three days in a row: each refused, the fourth free.
    const Rows run{{{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday.addDays(7))}},
        {{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday.addDays(8))}},
        {{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday.addDays(9))}}};
    QTest::newRow("run of dates, last day")
        << run << noWindow << QDateTime() << QDateTime() << none << now << at(monday.addDays(9), 9)
        << u"03/11/2026 09:00 falls on a blackout day."_s;
    QTest::newRow("run of dates, day after") << run << noWindow << QDateTime() << QDateTime() << none << now
                                             << at(monday.addDays(10), 9) << QString();

    // A generic row first in the table still speaks after the visit's own.
    QTest::newRow("specific before generic")
        << Rows{{{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday)}},
               {{u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s}, {u"FAC_CODE"_s, u"FAC1"_s}}}
        << noWindow << QDateTime() << QDateTime() << none << now << at(monday, 10)
        << u"03/02/2026 falls on a weekly blackout day."_s;
    // 11:30 lies in both ranges, 10:00-12:00 and 11:00-13:00, and both rows name the facility. The
    // one inserted first gives the message.
    QTest::newRow("overlapping rows: the first speaks")
        << Rows{{{u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s}, {u"OBD_ATTRIBUTE2"_s, u"10:00-12:00"_s},
                    {u"FAC_CODE"_s, u"FAC1"_s}},
               {{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday)},
                   {u"OBD_ATTRIBUTE2"_s, u"11:00-13:00"_s}, {u"FAC_CODE"_s, u"FAC1"_s}}}
        << noWindow << QDateTime() << QDateTime() << none << now << at(monday, 11, 30)
        << u"03/02/2026 11:30 falls in a weekly blackout time."_s;
    // The whole Monday is blocked and 08:00 is also before the window; the window's message wins.
    QTest::newRow("window before blackouts")
        << Rows{{{u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s}}} << u"09:00-17:00"_s << QDateTime() << QDateTime()
        << none << now << at(monday, 8) << u"This visit cannot start before 03/02/2026 09:00."_s;
}

void tst_BlackoutProcessor::rules()
{
    QFETCH(Rows, blackouts);
    QFETCH(QString, window);
    QFETCH(QDateTime, minSchedule);
    QFETCH(QDateTime, maxSchedule);
    QFETCH(double, advance);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, start);
    QFETCH(QString, message);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    for (const QVariantMap &row : blackouts)
        fixture.addBlackout(row);
    // Tests for null and not for empty, so a row could still set an empty window text on the
    // audit.
    if (!window.isNull())
        fixture.setAudit(QString(CalendarDatabase::AUDIT), {{u"NV_ATTRIBUTE2"_s, window}});
    // Blackouts and audit changes have to be in place by now; the processor reads them from the
    // opened database.
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // The advance rule counts from this moment, so it is set before any validation.
    fixture.clock().setNow(now);
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    QtxCalendarObject item = visitItem();
    item.minSchedule = minSchedule;
    item.maxSchedule = maxSchedule;
    item.advanceSchedule = advance;
    QCOMPARE(answer(processor, item, start), message);
    // The same through the visit's bounds handed in one by one.
    try {
        // The second entry point takes the bounds as separate arguments and has to reach the same
        // verdict and the same message.
        processor.validateVisitSchedule(item.visitNumber, start, {}, minSchedule, maxSchedule, advance);
        // Reached only when nothing was thrown, so a row that expects a message fails here if the
        // start is let through.
        QVERIFY(message.isEmpty());
    } catch (const SchedulingError &error) {
        QCOMPARE(error.message(), message);
    }
}

void tst_BlackoutProcessor::dailyWindowCombines_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("window");
    // Windows of several audits narrow each other: the later start, 09:30, and the earlier end,
    // 16:45, remain, in whichever order they come.
    QTest::newRow("later start, earlier end")
        << QStringList{u"09:30-17:00"_s, u"08:00-16:45"_s} << u"09:30-16:45"_s;
    QTest::newRow("the other order") << QStringList{u"08:00-16:45"_s, u"09:30-17:00"_s} << u"09:30-16:45"_s;
    // Both starts have hour 8, and 08:45 does not push the start on from 08:15. Comparing full
    // times would give 08:45.
    QTest::newRow("equal hours keep the earlier minutes")
        << QStringList{u"08:15-17:00"_s, u"08:45-17:00"_s} << u"08:15-17:00"_s;
    // A text without a dash discards what was gathered before it and puts back the default window,
    // so 09:00-12:00 leaves no trace. The order of the texts therefore matters.
    QTest::newRow("no dash resets") << QStringList{u"09:00-12:00"_s, u"13"_s} << u"00:00-23:00"_s;
    // Narrowing goes on from the default after a reset: the result is 10:00-22:00, not the
    // 10:00-12:00 that all three together would suggest.
    QTest::newRow("reset, then narrowed")
        << QStringList{u"09:00-12:00"_s, u"13"_s, u"10:00-22:00"_s} << u"10:00-22:00"_s;
    QTest::newRow("empty text counts as no dash") << QStringList{QString(u""_s)} << u"00:00-23:00"_s;
    // A window can't run past midnight. An end earlier than the start is replaced by 23:59, which
    // is later than the 23:00 of the default window.
    QTest::newRow("end before start runs to 23:59") << QStringList{u"18:00-06:00"_s} << u"18:00-23:59"_s;
    QTest::newRow("end without minutes on the hour") << QStringList{u"08-17"_s} << u"08:00-17:00"_s;
    // With no texts there is no window at all, which is different from the default one.
    QTest::newRow("nothing") << QStringList{} << QString();
}

void tst_BlackoutProcessor::dailyWindowCombines()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, window);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    const std::optional<BlackoutProcessor::DailyWindow> combined = BlackoutProcessor::combineWindow(texts);
    // Turns a missing window into a null string, matching the last data row.
    QCOMPARE(combined ? combined->start.toString(u"HH:mm"_s) + u'-' + combined->end.toString(u"HH:mm"_s)
                      : QString(),
        window);
}

void tst_BlackoutProcessor::blackoutScope_data()
{
    // Each row gives the blackout's scope columns; the weekday is added in the test. The values
    // that apply are those of the fixture's base audit.
    QTest::addColumn<QVariantMap>("scope");
    QTest::addColumn<bool>("applies");
    QTest::newRow("business unit") << QVariantMap{{u"BU_CODE"_s, u"BU1"_s}} << true;
    QTest::newRow("programme") << QVariantMap{{u"PROG_CODE"_s, u"PRG1"_s}} << true;
    QTest::newRow("audit type") << QVariantMap{{u"AT_CODE"_s, u"FOOD"_s}} << true;
    QTest::newRow("client") << QVariantMap{{u"CL_CODE"_s, u"CLI1"_s}} << true;
    QTest::newRow("company") << QVariantMap{{u"CO_CODE"_s, u"C-9"_s}} << true;
    QTest::newRow("facility") << QVariantMap{{u"FAC_CODE"_s, u"FAC1"_s}} << true;
    QTest::newRow("another facility") << QVariantMap{{u"FAC_CODE"_s, u"FAC2"_s}} << false;
    // A row without any scope column applies to every visit.
    QTest::newRow("generic") << QVariantMap{} << true;
    // The category narrows a scope that already fits: ROUTINE is the base audit's, so FOLLOWUP
    // excludes the row even though the facility matches.
    QTest::newRow("the audit's category")
        << QVariantMap{{u"FAC_CODE"_s, u"FAC1"_s}, {u"OBD_ATTRIBUTE1"_s, u"ROUTINE"_s}} << true;
    QTest::newRow("another category")
        << QVariantMap{{u"FAC_CODE"_s, u"FAC1"_s}, {u"OBD_ATTRIBUTE1"_s, u"FOLLOWUP"_s}} << false;
}

void tst_BlackoutProcessor::blackoutScope()
{
    QFETCH(QVariantMap, scope);
    QFETCH(bool, applies);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // Every scope gets the same whole-Monday blackout, so a refusal next Monday depends on the
    // scope alone.
    scope.insert(u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s);
    fixture.addBlackout(scope);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    // A blackout that applies must produce a message, hence the negation.
    QCOMPARE(answer(processor, visitItem(), at(monday.addDays(7), 10)).isEmpty(), !applies);
    // The calendar side uses the same scope rules, and a visit with nothing to block gets no
    // collection instead of an empty one.
    QCOMPARE(
        processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT)).has_value(), applies);
}

void tst_BlackoutProcessor::storedDatesKeepTheirDayInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    // One zone behind UTC and two ahead. In New York the stored midnight is still 9 March by the
    // clock, so a plain conversion would block the wrong day.
    QTest::newRow("New York") << QByteArray("America/New_York");
    QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
}

// A date the back office stores without a time is the auditor's day there,
// for blackouts and bounds alike.
void tst_BlackoutProcessor::storedDatesKeepTheirDayInEveryZone()
{
    QFETCH(QByteArray, zone);
    const LocalZone local(zone.constData());
    CalendarDatabase fixture;
    const QDate day(2026, 3, 10);
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(day)}});
    // A lower bound three days before the blackout, 7 March, so that the two don't overlap and can
    // be checked separately.
    fixture.setAudit(QString(CalendarDatabase::AUDIT),
        {{u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(day.addDays(-3))}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    // Tested near both ends of the day and just outside them: a shift by the zone's offset in
    // either direction would move one of these four answers.
    QVERIFY(!answer(processor, visitItem(), at(day, 0, 30)).isEmpty());
    QVERIFY(!answer(processor, visitItem(), at(day, 22, 30)).isEmpty());
    QCOMPARE(answer(processor, visitItem(), at(day.addDays(-1), 22, 30)), QString());
    QCOMPARE(answer(processor, visitItem(), at(day.addDays(1), 0, 30)), QString());

    // The single days below are answered from the collection, so it has to be built first.
    QVERIFY(processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT)));
    QCOMPARE(readings(processor.getBlackoutsForDate(at(day, 0))), QStringList{u"00:00:00-23:59:59"_s});
    // 6 March lies before the bound and is blocked whole, while 7 March, the bound's own day, is
    // free from its first minute.
    QCOMPARE(
        readings(processor.getBlackoutsForDate(at(day.addDays(-4), 0))), QStringList{u"00:00:00-23:59:59"_s});
    QVERIFY(!processor.getBlackoutsForDate(at(day.addDays(-3), 0)));
}

void tst_BlackoutProcessor::unreadableTimeDropsItsBlackoutAndIsLogged()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // The start "noon" can't be read as a time although the end can; the pair is then given up as
    // a whole.
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"MON"_s}, {u"OBD_ATTRIBUTE2"_s, u"noon-13:00"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    LogCapture log;
    // 12:30 passes: an unreadable text doesn't turn the row into a whole-day blackout, as a text
    // without a dash does.
    QCOMPARE(answer(processor, visitItem(), at(monday, 12, 30)), QString());
    QVERIFY(log.contains(LogLevel::Warn, u"noon-13:00"_s));
    // The dropped row was the only one, so nothing is left to build from.
    QVERIFY(!processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT)));
}

// A visit over two days whose end falls on a blackout day, past the window
// and past its deadline still passes: only its start is tested.
void tst_BlackoutProcessor::onlyTheStartIsTested()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday.addDays(1))}});
    fixture.setAudit(QString(CalendarDatabase::AUDIT), {{u"NV_ATTRIBUTE2"_s, u"08:00-17:00"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    QtxCalendarObject item = visitItem();
    // The deadline is Monday's last minute, and the visit tried next ends on Tuesday at 19:00,
    // after the deadline, inside a blackout day and beyond the window.
    item.maxSchedule = at(monday, 23, 59);
    QCOMPARE(answer(processor, item, at(monday, 16), at(monday.addDays(1), 19)), QString());
    // The same Tuesday used as a start is refused, which shows that the rules were in force.
    QVERIFY(!answer(processor, item, at(monday.addDays(1), 9)).isEmpty());
}

void tst_BlackoutProcessor::blackoutsForDate_data()
{
    QTest::addColumn<QVariantMap>("blackout");
    QTest::addColumn<QVariantMap>("bounds");
    QTest::addColumn<QList<QStringList>>("days"); // the day before, the day, the day after

    const QDate tuesday = monday.addDays(8); // 10 March
    // A blocked day runs to 23:59:59, its last second, and not to the next midnight.
    const QStringList whole{u"00:00:00-23:59:59"_s};
    const QStringList nothing;
    const QVariantMap noBlackout;
    const QVariantMap noBounds;
    QTest::newRow("timed weekday") << QVariantMap{{u"WEEKLY_BLACKOUT_DATE"_s, u"TUE"_s},
        {u"OBD_ATTRIBUTE2"_s, u"12:00-13:00"_s}}
                                   << noBounds
                                   << QList<QStringList>{nothing, {u"12:00:00-13:00:00"_s}, nothing};
    QTest::newRow("whole weekday") << QVariantMap{{u"WEEKLY_BLACKOUT_DATE"_s, u"TUE"_s}} << noBounds
                                   << QList<QStringList>{nothing, whole, nothing};
    QTest::newRow("whole dated day") << QVariantMap{{u"BLACKOUT_DATE"_s,
        CalendarDatabase::storedDate(tuesday)}}
                                     << noBounds << QList<QStringList>{nothing, whole, nothing};
    QTest::newRow("timed dated day") << QVariantMap{{u"BLACKOUT_DATE"_s,
                                                        CalendarDatabase::storedDate(tuesday)},
        {u"OBD_ATTRIBUTE2"_s, u"14:00-16:00"_s}}
                                     << noBounds
                                     << QList<QStringList>{nothing, {u"14:00:00-16:00:00"_s}, nothing};
    // Everything before the bound is blocked: the whole day before, then the day itself up to
    // 09:30.
    QTest::newRow("lower bound with a time")
        << noBlackout << QVariantMap{{u"DONT_SCHDL_BEFORE_DATE"_s, at(tuesday, 9, 30)}}
        << QList<QStringList>{whole, {u"00:00:00-09:30:00"_s}, nothing};
    // In Berlin the stored value is 01:00 by the clock. It is read as a day without a time, so the
    // bound's own day has no blocked hour at its start.
    QTest::newRow("date-only lower bound")
        << noBlackout << QVariantMap{{u"DONT_SCHDL_BEFORE_DATE"_s, CalendarDatabase::storedDate(tuesday)}}
        << QList<QStringList>{whole, nothing, nothing};
    // The mirror image of the lower bound: blocked from 15:00 to the last second, then the whole
    // of the days that follow.
    QTest::newRow("upper bound with a time")
        << noBlackout << QVariantMap{{u"DEADLINE_DATE"_s, at(tuesday, 15)}}
        << QList<QStringList>{nothing, {u"15:00:00-23:59:59"_s}, whole};
    // A deadline without a time counts from the beginning of its day, so that day is blocked
    // whole, where a lower bound of the same kind leaves it free.
    QTest::newRow("date-only upper bound")
        << noBlackout << QVariantMap{{u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(tuesday)}}
        << QList<QStringList>{nothing, whole, whole};
}

void tst_BlackoutProcessor::blackoutsForDate()
{
    QFETCH(QVariantMap, blackout);
    QFETCH(QVariantMap, bounds);
    QFETCH(QList<QStringList>, days);
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    if (!blackout.isEmpty())
        fixture.addBlackout(blackout);
    if (!bounds.isEmpty())
        fixture.setAudit(QString(CalendarDatabase::AUDIT), bounds);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    // Before a collection is built there is nothing to answer from, and the day has no list.
    QVERIFY(!processor.getBlackoutsForDate(at(monday, 0)));
    QVERIFY(processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT)));
    const QDate tuesday = monday.addDays(8);
    // i runs over 9, 10 and 11 March, so the expected lists line up as the day before, the day and
    // the day after.
    for (int i = 0; i < 3; ++i) {
        const std::optional<CalendarRanges> ranges
            = processor.getBlackoutsForDate(at(tuesday.addDays(i - 1), 0));
        // A day without blocked time has no list at all, not an empty one.
        QCOMPARE(ranges.has_value(), !days.at(i).isEmpty());
        QCOMPARE(readings(ranges), days.at(i));
    }
}

void tst_BlackoutProcessor::collectionOrderAndClearing()
{
    const LocalZone zone("Europe/Berlin");
    CalendarDatabase fixture;
    // The generic Sunday row goes in first to show that the collection isn't simply in table
    // order.
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"SUN"_s}});
    fixture.addBlackout(
        {{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(monday)}, {u"FAC_CODE"_s, u"FAC1"_s}});
    fixture.addBlackout({{u"WEEKLY_BLACKOUT_DATE"_s, u"XYZ"_s}});
    // Two audits with different bounds on one visit. The stricter of each pair must win: A1's
    // start of 08:00 over 06:00, and A2's deadline on day 20 over day 30.
    fixture.addAudit(u"A2"_s, QString(CalendarDatabase::VISIT),
        {{u"DONT_SCHDL_BEFORE_DATE"_s, at(monday, 6)}, {u"DEADLINE_DATE"_s, at(monday.addDays(20), 6)}});
    fixture.setAudit(QString(CalendarDatabase::AUDIT),
        {{u"DONT_SCHDL_BEFORE_DATE"_s, at(monday, 8)}, {u"DEADLINE_DATE"_s, at(monday.addDays(30), 6)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    const std::optional<QtxDateRanges> collection
        = processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT));
    QVERIFY(collection);
    // Upper bound (the earliest deadline), lower bound (the latest start), the
    // visit's own blackouts (once for each audit they fit), the generic ones;
    // an unknown weekday is left out.
    QCOMPARE(collection->size(), 5);
    QVERIFY(collection->at(0).isUpperBound);
    QCOMPARE(collection->at(0).start, at(monday.addDays(20), 6));
    QVERIFY(collection->at(1).isLowerBound);
    QCOMPARE(collection->at(1).start, at(monday, 8));
    // The two copies of the facility's dated blackout, both starting at local midnight.
    for (int i : {2, 3}) {
        QVERIFY(collection->at(i).isAllDay);
        QCOMPARE(collection->at(i).start, at(monday, 0));
    }
    QVERIFY(collection->at(4).isWeeklyBlackout);
    // Sunday is weekday 0.
    QCOMPARE(collection->at(4).weeklyBlackoutDay, std::optional<int>(0));
    // The day's ranges follow the order of the collection and are not merged, so the lower bound's
    // part up to 08:00 stands before two identical whole days. Whoever draws them has to cope with
    // overlaps.
    QCOMPARE(readings(processor.getBlackoutsForDate(at(monday, 0))),
        (QStringList{u"00:00:00-08:00:00"_s, u"00:00:00-23:59:59"_s, u"00:00:00-23:59:59"_s}));
    // Monday plus six days is Sunday 8 March; the lower bound is past by then and just the weekly
    // row applies.
    QCOMPARE(readings(processor.getBlackoutsForDate(at(monday.addDays(6), 0))),
        QStringList{u"00:00:00-23:59:59"_s});
    // After clearing, days answer as they did before the build, with no list.
    processor.clearBlackouts();
    QVERIFY(processor.collection().isEmpty());
    QVERIFY(!processor.getBlackoutsForDate(at(monday, 0)));
}

// The whole of a 23-hour and a 25-hour day, and a blackout in the hour the
// clocks repeat, which covers both of its readings.
void tst_BlackoutProcessor::daysOfChangingLength()
{
    const LocalZone zone("Europe/Berlin");
    const QDate spring(2026, 3, 29);
    const QDate autumn(2026, 10, 25);
    CalendarDatabase fixture;
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(spring)}});
    fixture.addBlackout({{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(autumn)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    BlackoutProcessor processor(fixture.db(), fixture.clock(), ResourceManager::instance());
    QVERIFY(processor.buildCalendarBlackoutCollection(QString(CalendarDatabase::VISIT)));
    const std::optional<CalendarRanges> short23 = processor.getBlackoutsForDate(at(spring, 0));
    QVERIFY(short23 && short23->size() == 1);
    // From 00:00:00 to 23:59:59 a 23-hour day spans 82799 seconds, one less than its full length
    // because the end is the last second and not the next midnight. The autumn day gives 89999 in
    // the same way.
    QCOMPARE(short23->first().start.secsTo(short23->first().end), 23 * 3600 - 1);
    const std::optional<CalendarRanges> long25 = processor.getBlackoutsForDate(at(autumn, 0));
    QVERIFY(long25 && long25->size() == 1);
    QCOMPARE(long25->first().start.secsTo(long25->first().end), 25 * 3600 - 1);

    // A second database, because the first one blocks the whole autumn day and would hide what a
    // timed blackout does.
    CalendarDatabase repeated;
    repeated.addBlackout({{u"BLACKOUT_DATE"_s, CalendarDatabase::storedDate(autumn)},
        {u"OBD_ATTRIBUTE2"_s, u"02:00-02:30"_s}});
    QVERIFY2(repeated.open(), qPrintable(repeated.errorText()));
    BlackoutProcessor rules(repeated.db(), repeated.clock(), ResourceManager::instance());
    const QDateTime summer = QDateTime(autumn, QTime(0, 15), Qt::UTC); // 02:15 CEST
    const QDateTime winter = QDateTime(autumn, QTime(1, 15), Qt::UTC); // 02:15 CET
    // Makes sure that the two moments, an hour apart, really show the same clock reading before
    // the rules are asked about them.
    QCOMPARE(summer.toLocalTime().time(), QTime(2, 15));
    QCOMPARE(winter.toLocalTime().time(), QTime(2, 15));
    // Both must be refused. Fixing the blackout to one of the two passes of the hour would let the
    // other through.
    QVERIFY(!answer(rules, visitItem(), summer).isEmpty());
    QVERIFY(!answer(rules, visitItem(), winter).isEmpty());
    // Fifteen minutes past the blackout's end in the second pass, so covering both readings
    // doesn't stretch it over the rest of the hour.
    QCOMPARE(answer(rules, visitItem(), QDateTime(autumn, QTime(1, 45), Qt::UTC)), QString()); // 02:45 CET
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_BlackoutProcessor)
#include "tst_BlackoutProcessor.moc"
