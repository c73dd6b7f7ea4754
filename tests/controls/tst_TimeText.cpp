/*
 * Checks the two ways TimeText writes a time of day on a twelve-hour clock: one table of times
 * carries the expected text of both forms, and the test compares each row with them.
 */
#include "controls/TimeText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_TimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void texts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("twelveHour");
        QTest::addColumn<QString>("padded");
        // Hour 0 is written as 12, so five past midnight must not read 0:05 or 00:05.
        QTest::newRow("just after midnight") << QTime(0, 5) << u"12:05 AM"_s << u"12:05 AM"_s;
        QTest::newRow("ten past midnight") << QTime(0, 10) << u"12:10 AM"_s << u"12:10 AM"_s;
        QTest::newRow("morning") << QTime(9, 5) << u"9:05 AM"_s << u"09:05 AM"_s;
        QTest::newRow("before noon") << QTime(11, 59) << u"11:59 AM"_s << u"11:59 AM"_s;
        QTest::newRow("noon") << QTime(12, 0) << u"12:00 PM"_s << u"12:00 PM"_s;
        QTest::newRow("half past noon") << QTime(12, 30) << u"12:30 PM"_s << u"12:30 PM"_s;
        // 13 - 12 = 1: the plain form shows the hour as 1, the padded one as 01.
        QTest::newRow("afternoon") << QTime(13, 7) << u"1:07 PM"_s << u"01:07 PM"_s;
        QTest::newRow("evening") << QTime(23, 0) << u"11:00 PM"_s << u"11:00 PM"_s;
    }
    void texts()
    {
        QFETCH(QTime, time);
        QFETCH(QString, twelveHour);
        QFETCH(QString, padded);
        QCOMPARE(TimeText::twelveHour(time.hour(), time.minute()), twelveHour);
        // The locale is fixed so that the AM and PM texts do not follow the machine's settings.
        QCOMPARE(TimeText::paddedTwelveHour(time, QLocale(QLocale::English, QLocale::UnitedStates)), padded);
    }
};

QTEST_GUILESS_MAIN(tst_TimeText)
#include "tst_TimeText.moc"
