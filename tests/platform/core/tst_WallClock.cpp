/*
 * Checks how a date and a wall-clock time become a QDateTime in a named zone, in local time and at
 * a fixed offset. Each row of the table gives the day, the time entered and the time expected to
 * show. It runs once with a reference QDateTime carrying the Berlin zone and once without a
 * reference under a Berlin LocalZone, so both ways must agree.
 */
#include "platform/core/WallClock.h"
#include "support/LocalZone.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_WallClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void timesOfTheDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QTime>("shown");
        // Berlin skips 02:00-03:00 on 29 March 2026 and repeats 02:00-03:00 on 25 October.
        QTest::newRow("an ordinary time") << QDate(2026, 6, 10) << QTime(14, 35) << QTime(14, 35);
        QTest::newRow("just before the gap") << QDate(2026, 3, 29) << QTime(1, 59) << QTime(1, 59);
        // A time inside the gap moves on by the length of the gap, so 02:30 shows as 03:30 and is
        // not cut to 03:00.
        QTest::newRow("inside the gap") << QDate(2026, 3, 29) << QTime(2, 30) << QTime(3, 30);
        QTest::newRow("first minute of the gap") << QDate(2026, 3, 29) << QTime(2, 0) << QTime(3, 0);
        QTest::newRow("end of the gap") << QDate(2026, 3, 29) << QTime(3, 0) << QTime(3, 0);
        // Both passes of the repeated hour show 02:30, so this row does not settle which of the
        // two instants is chosen.
        QTest::newRow("the repeated hour") << QDate(2026, 10, 25) << QTime(2, 30) << QTime(2, 30);
    }
    void timesOfTheDay()
    {
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(QTime, shown);
        const QTimeZone berlin("Europe/Berlin");
        // The reference is a January date in winter time, yet the March rows must still follow the
        // March change: only its zone matters.
        const QDateTime inZone = WallClock::at(day, time, QDateTime(QDate(2026, 1, 1), QTime(0, 0), berlin));
        QVERIFY(inZone.isValid());
        QCOMPARE(inZone.time(), shown);
        QCOMPARE(inZone.date(), day);
        QCOMPARE(inZone.timeZone(), berlin);

        test::LocalZone local("Europe/Berlin");
        const QDateTime inLocalTime = WallClock::at(day, time);
        QVERIFY(inLocalTime.isValid());
        QCOMPARE(inLocalTime.time(), shown);
        QCOMPARE(inLocalTime.timeSpec(), Qt::LocalTime);
    }

    void offsetsAndNothing()
    {
        const QDateTime like(QDate(2026, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600);
        // A fixed offset has no gap, so the 02:30 that Berlin skips on this day stays as it is.
        const QDateTime atOffset = WallClock::at(QDate(2026, 3, 29), QTime(2, 30), like);
        QCOMPARE(atOffset.time(), QTime(2, 30));
        QCOMPARE(atOffset.offsetFromUtc(), 3600);
        // A null date or a null time gives an invalid result instead of a default such as
        // midnight.
        QVERIFY(!WallClock::at(QDate(), QTime(1, 0)).isValid());
        QVERIFY(!WallClock::at(QDate(2026, 1, 1), QTime()).isValid());
    }
};

QTEST_GUILESS_MAIN(tst_WallClock)
#include "tst_WallClock.moc"
