/*
 * Checks how an end time is worked out from a start and a duration in hours. The duration is cut
 * to whole hours and added to the wall-clock time of the start, whose seconds are dropped and
 * whose time zone is kept. The rows use Berlin time because its clock changes separate wall-clock
 * time from elapsed time.
 */
#include "controls/DurationEnd.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DurationEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Turns any warning into a failure. Qt Test forgets the pattern once a test has run, so it is
    // set again before each data row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void endOfDuration_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QDateTime>("end");
        const QTimeZone berlin("Europe/Berlin");
        const auto at = [&](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin);
        };
        QTest::newRow("default duration, same day")
            << at(2026, 6, 10, 10, 15) << 2.0 << at(2026, 6, 10, 12, 15);
        QTest::newRow("across midnight") << at(2026, 6, 10, 23, 30) << 2.0 << at(2026, 6, 11, 1, 30);
        // 1.5 hours count as 1, so 10:15 gives 11:15 and not 11:45.
        QTest::newRow("fraction dropped") << at(2026, 6, 10, 10, 15) << 1.5 << at(2026, 6, 10, 11, 15);
        QTest::newRow("days of 24 hours") << at(2026, 6, 10, 9, 0) << 72.0 << at(2026, 6, 13, 9, 0);
        // 0.75 is cut to 0 hours, so the end equals the start.
        QTest::newRow("less than an hour") << at(2026, 6, 10, 9, 40) << 0.75 << at(2026, 6, 10, 9, 40);
        QTest::newRow("seconds of the start dropped")
            << QDateTime(QDate(2026, 6, 10), QTime(9, 40, 30), berlin) << 1.0 << at(2026, 6, 10, 10, 40);
        // The clocks go forward on 29 March 2026 at 02:00: the wall-clock hour
        // is kept, so the end is 10:00 although only 23 hours pass.
        QTest::newRow("over the spring-forward change")
            << at(2026, 3, 28, 10, 0) << 24.0 << at(2026, 3, 29, 10, 0);
        // Back on 25 October 2026 at 03:00: again the wall clock, 25 hours later.
        QTest::newRow("over the fall-back change")
            << at(2026, 10, 24, 10, 0) << 24.0 << at(2026, 10, 25, 10, 0);
        // 02:30 on 29 March does not exist: the valid time is 03:30, one gap later.
        QTest::newRow("into the spring-forward gap")
            << at(2026, 3, 28, 23, 30) << 3.0 << QDateTime(QDate(2026, 3, 29), QTime(3, 30), berlin);
    }
    void endOfDuration()
    {
        QFETCH(QDateTime, start);
        QFETCH(double, duration);
        QFETCH(QDateTime, end);
        const QDateTime got = DurationEnd::after(start, duration);
        // Two QDateTime values are equal when they name the same instant, even in different zones.
        // The wall-clock time and the zone are therefore compared separately.
        QCOMPARE(got, end);
        QCOMPARE(got.time(), end.time());
        QCOMPARE(got.timeZone(), start.timeZone());
    }

    void gapEndIsOneHourLaterInElapsedTime()
    {
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime start(QDate(2026, 3, 28), QTime(23, 30), berlin);
        const QDateTime end = DurationEnd::after(start, 3);
        QCOMPARE(end.time(), QTime(3, 30));
        // The clock reads four hours later, 23:30 to 03:30, but one of those hours was skipped, so
        // three hours have passed.
        QCOMPARE(start.secsTo(end), 3 * 3600);
    }

    void noStartGivesNoEnd() { QVERIFY(!DurationEnd::after(QDateTime(), 2).isValid()); }
};

QTEST_GUILESS_MAIN(tst_DurationEnd)
#include "tst_DurationEnd.moc"
