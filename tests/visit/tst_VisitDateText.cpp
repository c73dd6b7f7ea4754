/*
 * Checks that a UTC moment is written out as full English text in the device's own time zone, with
 * the offset and the year at the end.
 */
#include "support/LocalZone.h"
#include "visit/VisitDateText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_VisitDateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void fullTextInTheDeviceZone_data();
    void fullTextInTheDeviceZone();
};

void tst_VisitDateText::fullTextInTheDeviceZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("expected");
    // New York is five hours behind UTC on this date, before its summer time starts, so 14:07:03
    // becomes 09:07:03. The day is written as 5, without a leading zero.
    QTest::newRow("west of UTC, single-digit day")
        << QByteArray("America/New_York") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 3), Qt::UTC)
        << u"Tue Mar 5 09:07:03 GMT-0500 2024"_s;
    // Adding 5:30 to 20:00 passes midnight, so the weekday, month, day and year all change with
    // the hour.
    QTest::newRow("half-hour offset east")
        << QByteArray("Asia/Kolkata") << QDateTime(QDate(2024, 12, 31), QTime(20, 0), Qt::UTC)
        << u"Wed Jan 1 01:30:00 GMT+0530 2025"_s;
    QTest::newRow("UTC itself") << QByteArray("UTC") << QDateTime(QDate(2026, 7, 19), QTime(0, 0), Qt::UTC)
                                << u"Sun Jul 19 00:00:00 GMT+0000 2026"_s;
    QTest::newRow("no date") << QByteArray("UTC") << QDateTime() << QString();
}

void tst_VisitDateText::fullTextInTheDeviceZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, utc);
    QFETCH(QString, expected);
    // The zone has to be in force while the text is made, so this object is created first and
    // lives until the comparison is done.
    const LocalZone local(zone.constData());
    QCOMPARE(VisitDateText::fullText(utc), expected);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_VisitDateText)
#include "tst_VisitDateText.moc"
