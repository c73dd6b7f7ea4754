/*
 * Checks the conversion between weekday abbreviations and numbers, and the reading of stored UTC
 * timestamps as local time. Both main tests are table-driven: the _data function supplies the rows
 * and the function of the same name runs once for each. The time rows also name a zone, which is
 * set before the conversion.
 */
#include "calendar/DateUtil.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_DateUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void weekdayAbbreviations_data();
    void weekdayAbbreviations();
    void numbersOutsideTheWeekHaveNoAbbreviation();
    void storedDatesReadAsLocalDays_data();
    void storedDatesReadAsLocalDays();
};

void tst_DateUtil::weekdayAbbreviations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // -1 for none
    QTest::newRow("SUN") << u"SUN"_s << 0;
    QTest::newRow("lower case") << u"mon"_s << 1;
    QTest::newRow("mixed case") << u"Tue"_s << 2;
    QTest::newRow("WED") << u"WED"_s << 3;
    QTest::newRow("THU") << u"THU"_s << 4;
    QTest::newRow("FRI") << u"FRI"_s << 5;
    QTest::newRow("SAT") << u"SAT"_s << 6;
    // Only the exact three letters match, in any case; longer names and surrounding blanks are not
    // trimmed to fit.
    QTest::newRow("spelt out") << u"Monday"_s << -1;
    QTest::newRow("blank around") << u" MON"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void tst_DateUtil::weekdayAbbreviations()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    const std::optional<int> found = DateUtil::dayOfWeekToNumber(text);
    QCOMPARE(found.value_or(-1), number);
    // The way back gives upper case, so "mon" returns as "MON". Rows without a number have nothing
    // to convert back.
    if (number >= 0)
        QCOMPARE(DateUtil::dayNumberToBlackoutAbbreviation(number), text.toUpper());
}

void tst_DateUtil::numbersOutsideTheWeekHaveNoAbbreviation()
{
    QCOMPARE(DateUtil::dayNumberToBlackoutAbbreviation(7), QString());
    QCOMPARE(DateUtil::dayNumberToBlackoutAbbreviation(-1), QString());
}

void tst_DateUtil::storedDatesReadAsLocalDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("stored");
    QTest::addColumn<QString>("local");
    // Midnight UTC stands for a date without a time and keeps its day in every zone. Shifted like
    // a real time, it would fall on 9 March in New York.
    const QDateTime dateOnly(QDate(2026, 3, 10), QTime(0, 0), Qt::UTC);
    // A real time is shifted: 02:30 UTC is 22:30 the evening before in New York, four hours
    // behind.
    const QDateTime withTime(QDate(2026, 3, 10), QTime(2, 30), Qt::UTC);
    QTest::newRow("date only, New York")
        << QByteArray("America/New_York") << dateOnly << u"2026-03-10 00:00"_s;
    QTest::newRow("date only, Kolkata") << QByteArray("Asia/Kolkata") << dateOnly << u"2026-03-10 00:00"_s;
    QTest::newRow("with a time, New York")
        << QByteArray("America/New_York") << withTime << u"2026-03-09 22:30"_s;
    QTest::newRow("with a time, Kolkata") << QByteArray("Asia/Kolkata") << withTime << u"2026-03-10 08:00"_s;
}

void tst_DateUtil::storedDatesReadAsLocalDays()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, stored);
    QFETCH(QString, local);
    const LocalZone here(zone.constData());
    const QDateTime read = DateUtil::toLocal(stored);
    QCOMPARE(read.toString(u"yyyy-MM-dd HH:mm"_s), local);
    QCOMPARE(read.timeSpec(), Qt::LocalTime);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_DateUtil)
#include "tst_DateUtil.moc"
