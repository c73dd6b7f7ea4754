/*
 * Checks how the rows of a query result become alert objects: first the small lookups for screens,
 * flags, column names and dates, then whole rows through buildRow and buildRows. A slot ending in
 * _data fills a table, and the slot it is named after fetches one line of that table at a time and
 * compares the answer. The whole-row tests make their input in memory with the result helper.
 * initTestCase sets the process to a zone behind UTC before the tests run, and the date texts
 * expected here are those of the UTC day. Apart from that zone the tests share no state.
 */
#include "controls/AlertActionUtil.h"
#include "controls/AlertRows.h"
#include "database/SqlDates.h"
#include "database/SqlResult.h"

#include <QDateTime>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using Captions = QList<AlertRows::ColumnCaption>;

// A result as the engine fills one: columns in result order, date columns
// marked, one list of values per row.
SqlResult result(const QStringList &columns, const QList<QVariantList> &rows, const QList<bool> &dates = {})
{
    // Without marks the list gets one false per column, so both lists have the same length. A day
    // number put in a DAT column then stays the plain double it was given as.
    SqlResult r(columns, dates.isEmpty() ? QList<bool>(columns.size(), false) : dates);
    for (const QVariantList &row : rows)
        r.beginRow().append(row);
    return r;
}

double julianDay(int year, int month, int day)
{
    return SqlDates::toJulianDay(QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC));
}
} // namespace

// Qt Test finds the tests through the private slots and calls initTestCase before the others. If
// that slot fails, the tests are not run.
class tst_AlertRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void actionClass_data();
    void actionClass();
    void flagIcons_data();
    void flagIcons();
    void iconStyles_data();
    void iconStyles();
    void columnKinds_data();
    void columnKinds();
    void dateTexts_data();
    void dateTexts();
    void pairsFollowCaptionOrder();
    void flagAndTargetApplyWithoutCaption();
    void brokenTargetStopsBuilding_data();
    void brokenTargetStopsBuilding();
};

void tst_AlertRows::initTestCase()
{
    // West of the zone dates are stored in, where midnight there is still the
    // day before: a date shown in the device's zone would lose a day.
    qputenv("TZ", "America/Los_Angeles");
    // The C library may have read TZ already; tzset makes it take the new value.
    tzset();
    // Midnight UTC on 5 January is 16:00 on the 4th in Los Angeles, eight hours behind. On a
    // system that doesn't know the zone the run stops here, where the date tests could otherwise
    // pass without proving anything.
    QCOMPARE(QDateTime(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC).toLocalTime().date(), QDate(2026, 1, 4));
}

// The action is matched as a whole word in any letter case. What doesn't match goes to the visit
// screen, the empty action included, so a caller gets a screen name for unknown actions too.
void tst_AlertRows::actionClass_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    const QString scheduler(AlertActionUtil::SCHEDULER_SCREEN);
    const QString visit(AlertActionUtil::VISIT_MAIN_VIEW);
    QTest::newRow("schedule") << u"SCHEDULE_AUDIT"_s << scheduler;
    QTest::newRow("schedule, lower case") << u"schedule_audit"_s << scheduler;
    QTest::newRow("schedule, mixed case") << u"Schedule_Audit"_s << scheduler;
    QTest::newRow("view visit") << u"VIEW_VISIT"_s << visit;
    QTest::newRow("anything else") << u"OPEN"_s << visit;
    QTest::newRow("schedule with a suffix") << u"SCHEDULE_AUDITS"_s << visit;
    QTest::newRow("empty") << QString() << visit;
}

void tst_AlertRows::actionClass()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QCOMPARE(AlertActionUtil::getActionClass(action), screen);
}

// The flags follow three rules. FLG_ANNOUNCED_VISIT gives its own icon for Y and the unannounced
// one for other values, null included. The special, review, attempted and locked flags give an
// icon for Y and an empty type otherwise. FLG_RUSH and FLG_UNANNOUNCED_VISIT give their own names
// even when the value is N.
void tst_AlertRows::flagIcons_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("iconType");
    const QVariant null;
    QTest::newRow("announced, yes") << u"FLG_ANNOUNCED_VISIT"_s << QVariant(u"Y"_s)
                                    << u"FLG_ANNOUNCED_VISIT"_s;
    QTest::newRow("announced, lower-case y")
        << u"FLG_ANNOUNCED_VISIT"_s << QVariant(u"y"_s) << u"FLG_ANNOUNCED_VISIT"_s;
    QTest::newRow("announced, null") << u"FLG_ANNOUNCED_VISIT"_s << null << u"FLG_UNANNOUNCED_VISIT"_s;
    QTest::newRow("announced, no") << u"FLG_ANNOUNCED_VISIT"_s << QVariant(u"N"_s)
                                   << u"FLG_UNANNOUNCED_VISIT"_s;
    QTest::newRow("announced, empty")
        << u"FLG_ANNOUNCED_VISIT"_s << QVariant(QString()) << u"FLG_UNANNOUNCED_VISIT"_s;
    QTest::newRow("announced, YES is no yes")
        << u"FLG_ANNOUNCED_VISIT"_s << QVariant(u"YES"_s) << u"FLG_UNANNOUNCED_VISIT"_s;
    QTest::newRow("special, yes") << u"FLG_SPECIAL_INSTRUCTIONS"_s << QVariant(u"Y"_s)
                                  << u"FLG_SPECIAL_INSTRUCTIONS"_s;
    QTest::newRow("special, null") << u"FLG_SPECIAL_INSTRUCTIONS"_s << null << QString();
    QTest::newRow("review, yes") << u"FLG_REVIEW_REQUIRED"_s << QVariant(u"y"_s) << u"FLG_REVIEW_REQUIRED"_s;
    QTest::newRow("attempted, no") << u"FLG_ATTEMPTED"_s << QVariant(u"N"_s) << QString();
    QTest::newRow("locked, yes") << u"FLG_LOCKED"_s << QVariant(u"Y"_s) << u"FLG_LOCKED"_s;
    // The answer is the upper-case type name, not the column's own spelling.
    QTest::newRow("locked, name in mixed case") << u"FLG_Locked"_s << QVariant(u"Y"_s) << u"FLG_LOCKED"_s;
    QTest::newRow("other flag gives its name") << u"FLG_RUSH"_s << QVariant(u"N"_s) << u"FLG_RUSH"_s;
    QTest::newRow("unannounced whatever its value")
        << u"FLG_UNANNOUNCED_VISIT"_s << QVariant(u"N"_s) << u"FLG_UNANNOUNCED_VISIT"_s;
    // Only the letter Y sets the flag, so a numeric 1 leaves the type empty, just as N does.
    QTest::newRow("number 1 is no yes") << u"FLG_LOCKED"_s << QVariant(1) << QString();
}

void tst_AlertRows::flagIcons()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, iconType);
    QCOMPARE(AlertRows::iconTypeFor(column, value), iconType);
}

// These types are the ones iconTypeFor returns. FLG_RUSH shows that a type can exist without a
// style: the lookup then gives an empty name, as it does for an empty type.
void tst_AlertRows::iconStyles_data()
{
    QTest::addColumn<QString>("iconType");
    QTest::addColumn<QString>("style");
    QTest::newRow("special") << u"FLG_SPECIAL_INSTRUCTIONS"_s << u"splInstIcon"_s;
    QTest::newRow("announced") << u"FLG_ANNOUNCED_VISIT"_s << u"announcedIcon"_s;
    QTest::newRow("unannounced") << u"FLG_UNANNOUNCED_VISIT"_s << u"unannouncedIcon"_s;
    QTest::newRow("review") << u"FLG_REVIEW_REQUIRED"_s << u"reviewReqIcon"_s;
    QTest::newRow("attempted") << u"FLG_ATTEMPTED"_s << u"attemptedIcon"_s;
    QTest::newRow("locked, lower case") << u"flg_locked"_s << u"lockedIcon"_s;
    QTest::newRow("other flag") << u"FLG_RUSH"_s << QString();
    QTest::newRow("none") << QString() << QString();
}

void tst_AlertRows::iconStyles()
{
    QFETCH(QString, iconType);
    QFETCH(QString, style);
    QCOMPARE(AlertRows::iconStyleFor(iconType), style);
}

// The name is split at its first underscore, so DAT_DEADLINE_DATE keeps the second one in
// DEADLINE_DATE. Without an underscore the kind is empty and the name is whole; a leading
// underscore also gives an empty kind but is itself dropped.
void tst_AlertRows::columnKinds_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"VAR_VISIT"_s << u"VAR"_s << u"VISIT"_s;
    QTest::newRow("name with underscores") << u"DAT_DEADLINE_DATE"_s << u"DAT"_s << u"DEADLINE_DATE"_s;
    QTest::newRow("no underscore") << u"VISIT"_s << QString() << u"VISIT"_s;
    QTest::newRow("leading underscore") << u"_VISIT"_s << QString() << u"VISIT"_s;
}

void tst_AlertRows::columnKinds()
{
    QFETCH(QString, column);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QCOMPARE(AlertRows::kindOf(column), kind);
    QCOMPARE(AlertRows::nameOf(column), name);
}

// A date may come as a QDateTime or as a day number in a double, and both are written month first.
// A string gives an empty text even when it reads like a date.
void tst_AlertRows::dateTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("declared date") << QVariant(QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC))
                                   << u"03/02/2026"_s;
    // Late in the day in UTC is still that day, wherever the device is.
    QTest::newRow("declared date, late")
        << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC)) << u"12/31/2026"_s;
    QTest::newRow("julian day of an expression") << QVariant(julianDay(2026, 1, 5)) << u"01/05/2026"_s;
    QTest::newRow("text is no date") << QVariant(u"2026-01-05"_s) << QString();
    QTest::newRow("null") << QVariant() << QString();
}

void tst_AlertRows::dateTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(AlertRows::dateText(value), text);
}

// The captions decide which pairs appear and in what order; the value comes from the column whose
// name after the prefix equals the caption's.
void tst_AlertRows::pairsFollowCaptionOrder()
{
    // Result columns in another order than their captions; one name differs
    // from its caption's only in letter case; the DAT column holds text in the
    // second row.
    const SqlResult rows = result({u"VAR_C"_s, u"DAT_B"_s, u"NUM_A"_s, u"VAR_visit"_s},
        {{u"third"_s, julianDay(2026, 2, 14), 2.5, u"V1"_s}, {QVariant(), u"soon"_s, 3, u"V2"_s}});
    // Five captions give three pairs. D has no column, and VISIT finds none either, because
    // VAR_visit differs in case and this match is exact, unlike the one for flags.
    const Captions captions{{u"A"_s, u"Amount"_s}, {u"B"_s, u"Booked"_s}, {u"C"_s, u"Comment"_s},
        {u"VISIT"_s, u"Visit"_s}, {u"D"_s, u"Unused"_s}};
    QString error;
    const QList<QTXAlertVO> built = AlertRows::buildRows(rows, captions, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(built.size(), 2);
    const QList<AlertDetailVO> first{
        {u"Amount"_s, u"2.5"_s}, {u"Booked"_s, u"02/14/2026"_s}, {u"Comment"_s, u"third"_s}};
    QCOMPARE(built.at(0).alertData, first);
    // A value without a text keeps its pair: "soon" is no date and the comment is null, yet both
    // captions stay with an empty text. Only a missing column drops a pair.
    const QList<AlertDetailVO> second{
        {u"Amount"_s, u"3"_s}, {u"Booked"_s, QString()}, {u"Comment"_s, QString()}};
    QCOMPARE(built.at(1).alertData, second);
    QVERIFY(built.at(0).alertView.isEmpty());
    QVERIFY(built.at(0).iconType.isEmpty());
}

// FLG and BTN columns work by their prefix and need no caption. The part after BTN_ is the action,
// here in lower case, and the value names another column: NUM_NO holds 1007, which becomes the
// view data.
void tst_AlertRows::flagAndTargetApplyWithoutCaption()
{
    const SqlResult rows
        = result({u"VAR_VISIT"_s, u"FLG_ANNOUNCED_VISIT"_s, u"BTN_schedule_audit"_s, u"NUM_NO"_s},
            {{u"V7"_s, QVariant(), u"NUM_NO"_s, 1007}});
    // A caption with an empty text shows nothing either.
    const std::optional<QTXAlertVO> vo
        = AlertRows::buildRow(rows.first(), {{u"VISIT"_s, u"Visit"_s}, {u"NO"_s, QString()}});
    // buildRow returns an optional. QVERIFY leaves the test when it is empty, so the lines below
    // can read through it.
    QVERIFY(vo);
    QCOMPARE(vo->iconType, u"FLG_UNANNOUNCED_VISIT"_s);
    QCOMPARE(vo->alertView, QString(AlertActionUtil::SCHEDULER_SCREEN));
    QCOMPARE(vo->alertViewData, u"1007"_s);
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(vo->alertData, (QList<AlertDetailVO>{{u"Visit"_s, u"V7"_s}}));
}

void tst_AlertRows::brokenTargetStopsBuilding_data()
{
    QTest::addColumn<QVariant>("badTarget");
    QTest::newRow("null") << QVariant();
    QTest::newRow("names no column") << QVariant(u"VAR_NOWHERE"_s);
}

// The bad target is in the second of three rows. V1 is kept, V2 is left out, and V3 isn't built
// although its own target is good. A caller must therefore look at the error text, since a list
// that isn't empty may still be cut short.
void tst_AlertRows::brokenTargetStopsBuilding()
{
    QFETCH(QVariant, badTarget);
    const SqlResult rows = result({u"VAR_VISIT"_s, u"BTN_VIEW_VISIT"_s},
        {{u"V1"_s, u"VAR_VISIT"_s}, {u"V2"_s, badTarget}, {u"V3"_s, u"VAR_VISIT"_s}});
    QString error;
    const QList<QTXAlertVO> built = AlertRows::buildRows(rows, {{u"VISIT"_s, u"Visit"_s}}, &error);
    QCOMPARE(built.size(), 1);
    QCOMPARE(built.first().alertView, QString(AlertActionUtil::VISIT_MAIN_VIEW));
    QCOMPARE(built.first().alertViewData, u"V1"_s);
    QVERIFY(!error.isEmpty());
}

} // namespace qtx::test

// Nothing here draws, so a core application without a window system is enough. The moc include
// below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(qtx::test::tst_AlertRows)
#include "tst_AlertRows.moc"
