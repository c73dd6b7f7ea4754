/*
 * Checks the text form of dates on the wire in both directions: month/day/year and a 12-hour time,
 * written without padding and followed by AM or PM. SyncDateFormatter writes it and
 * QTXDateFormatter reads it; everyHourReadsBack() joins the two. Text that cannot be read has to
 * raise ParseError.
 */
#include "sync/wire/QTXDateFormatter.h"
#include "sync/wire/SyncDateFormatter.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Takes the hour on the 24-hour clock. Building the value in local time keeps the expected texts
// the same in whatever zone the host runs.
QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}
} // namespace

class tst_SyncDateFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void formatsWireDates_data();
    void formatsWireDates();
    void everyHourReadsBack();
    void readsWireDates_data();
    void readsWireDates();
    void rejectsTextsWithoutTimeOrMeridian_data();
    void rejectsTextsWithoutTimeOrMeridian();
};

void tst_SyncDateFormatter::formatsWireDates_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("text");
    QTest::newRow("morning, no padding") << local(2024, 3, 7, 9, 5, 3) << u"3/7/2024 9:5:3 AM"_s;
    // Hour 0 is written as 12 AM and hour 12 as 12 PM, so a plain hour % 12 would print 0 in both
    // rows.
    QTest::newRow("after midnight") << local(2024, 3, 7, 0, 30, 0) << u"3/7/2024 12:30:0 AM"_s;
    QTest::newRow("noon") << local(2024, 3, 7, 12, 0, 0) << u"3/7/2024 12:0:0 PM"_s;
    QTest::newRow("last second of the year")
        << local(2024, 12, 31, 23, 59, 59) << u"12/31/2024 11:59:59 PM"_s;
    // The 999 ms are cut off, not rounded: 13:04:05.999 stays at second 5.
    QTest::newRow("milliseconds dropped") << local(2024, 1, 2, 13, 4, 5, 999) << u"1/2/2024 1:4:5 PM"_s;
    // Same instant, other time specification. Without a conversion the hour would be wrong
    // wherever local time differs from UTC.
    QTest::newRow("utc is written in local time")
        << local(2024, 6, 1, 15, 0, 0).toUTC() << u"6/1/2024 3:0:0 PM"_s;
}

void tst_SyncDateFormatter::formatsWireDates()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, text);
    QCOMPARE(SyncDateFormatter::formatDate(dateTime), text);
}

void tst_SyncDateFormatter::everyHourReadsBack()
{
    // All 24 hours cover both meanings of 12. Hour 0 goes out as "12:30:7 AM" and has to return as
    // 0, while hour 12 has to stay 12.
    for (int hour = 0; hour < 24; ++hour) {
        const QDateTime t = local(2023, 11, 15, hour, 30, 7);
        QCOMPARE(QTXDateFormatter::dateStringToObject(SyncDateFormatter::formatDate(t)), t);
    }
}

void tst_SyncDateFormatter::readsWireDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::newRow("start of 2000") << u"1/1/2000 12:0:0 AM"_s << local(2000, 1, 1, 0, 0, 0);
    // Only the exact "PM" adds twelve hours; with "pm" the 3 stays 3.
    QTest::newRow("lower-case pm is not PM") << u"1/5/2024 3:0:0 pm"_s << local(2024, 1, 5, 3, 0, 0);
    QTest::newRow("noon stays 12") << u"1/5/2024 12:15:0 PM"_s << local(2024, 1, 5, 12, 15, 0);
    // "08" and "09" are not valid octal, so the base must not be guessed from the leading zero. 9
    // PM becomes 9 + 12 = 21.
    QTest::newRow("leading zero is decimal") << u"08/09/2024 09:08:07 PM"_s << local(2024, 8, 9, 21, 8, 7);
    // A fourth piece has no effect: "UTC" does not shift the time.
    QTest::newRow("extra pieces ignored") << u"2/3/2024 4:5:6 AM UTC"_s << local(2024, 2, 3, 4, 5, 6);
}

void tst_SyncDateFormatter::readsWireDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, dateTime);
    const QDateTime read = QTXDateFormatter::dateStringToObject(text);
    QCOMPARE(read, dateTime);
    QCOMPARE(read.time().msec(), 0);
}

void tst_SyncDateFormatter::rejectsTextsWithoutTimeOrMeridian_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("date only") << u"1/1/2000"_s;
    QTest::newRow("no meridian") << u"1/1/2000 1:2:3"_s;
    QTest::newRow("not numbers") << u"a/b/c 1:2:3 AM"_s;
    // All the pieces are numbers here, yet they form no date, so the finished value has to be
    // checked too.
    QTest::newRow("month 13") << u"13/1/2000 1:2:3 AM"_s;
    QTest::newRow("time without seconds") << u"1/1/2000 1:2 AM"_s;
}

void tst_SyncDateFormatter::rejectsTextsWithoutTimeOrMeridian()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(QTXDateFormatter::ParseError, (void)QTXDateFormatter::dateStringToObject(text));
}

QTEST_GUILESS_MAIN(tst_SyncDateFormatter)
#include "tst_SyncDateFormatter.moc"
