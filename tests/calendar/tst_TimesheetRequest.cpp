/*
 * Checks the two values a timesheet request carries, the auditor and the start of the week, and
 * the text form of that week start.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/TimesheetRequest.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_TimesheetRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void weekStart_data();
    void weekStart();
    void parametersInOrder();
};

// Weeks begin on Monday, so a Sunday belongs to the week before it: 9 March 2014 goes back six
// days to 3 March. The last three rows cross a month or a year, where the Monday lies in the
// earlier one.
void tst_TimesheetRequest::weekStart_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("Sunday") << QDate(2014, 3, 9) << u"03/03/2014"_s;
    QTest::newRow("Monday") << QDate(2014, 3, 3) << u"03/03/2014"_s;
    QTest::newRow("Saturday") << QDate(2014, 3, 8) << u"03/03/2014"_s;
    QTest::newRow("across a month") << QDate(2014, 10, 1) << u"09/29/2014"_s;
    QTest::newRow("across a year, Thursday") << QDate(2015, 1, 1) << u"12/29/2014"_s;
    QTest::newRow("across a year, Sunday") << QDate(2015, 1, 4) << u"12/29/2014"_s;
}

void tst_TimesheetRequest::weekStart()
{
    QFETCH(QDate, shown);
    QFETCH(QString, text);
    QCOMPARE(TimesheetRequest::weekStartText(shown), text);
}

// The user name is turned into the auditor's id, E1, through the database. The list comparison
// also fixes the order of the pairs.
void tst_TimesheetRequest::parametersInOrder()
{
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const QDate wednesday(2014, 10, 1);
    const std::optional<QList<TimesheetRequest::Pair>> pairs
        = TimesheetRequest::parameters(fixture.db(), u"JDoe"_s, wednesday);
    QVERIFY(pairs);
    QCOMPARE(*pairs,
        (QList<TimesheetRequest::Pair>{{u"auditor"_s, u"E1"_s}, {u"weekstartdate"_s, u"09/29/2014"_s}}));
    // An unknown user gives no list at all, not one with an empty auditor.
    QVERIFY(!TimesheetRequest::parameters(fixture.db(), u"nobody"_s, wednesday));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_TimesheetRequest)
#include "tst_TimesheetRequest.moc"
