/*
 * Reads the scheduling bounds of a visit through UnscheduledPanelBounds and checks the single line
 * of text made from them. The wording depends on which of the two dates is present.
 */
#include "calendar/CalendarDatabase.h"
#include "calendar/UnscheduledPanelBounds.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// New York lies behind UTC, so a date taken for UTC midnight would show the day before: 9 March
// would come out as 8 March.
class tst_UnscheduledPanelBounds : public QObject
{
    Q_OBJECT

    const LocalZone m_zone{"America/New_York"};

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void line_data();
    void line();
    void noAuditNoLine();
};

// The dates are QVariant columns so that a row can pass a null, which is stored as a missing date.
void tst_UnscheduledPanelBounds::line_data()
{
    QTest::addColumn<QVariant>("floor");
    QTest::addColumn<QVariant>("deadline");
    QTest::addColumn<QString>("line");
    const QVariant floor = CalendarDatabase::storedDate(QDate(2026, 3, 9));
    const QVariant deadline = CalendarDatabase::storedDate(QDate(2026, 3, 20));
    QTest::newRow("both") << floor << deadline << u"Schedule Range: 03/09/2026 - 03/20/2026"_s;
    QTest::newRow("floor only") << floor << QVariant() << u"Don't Schedule Before: 03/09/2026"_s;
    QTest::newRow("deadline only") << QVariant() << deadline << u"Deadline Date: 03/20/2026"_s;
    QTest::newRow("neither") << QVariant() << QVariant() << QString();
}

// The second audit's deadline, 12 March, is earlier than the first one's 20 March. If the panel
// took the earliest deadline of the visit, the line would show it.
void tst_UnscheduledPanelBounds::line()
{
    QFETCH(QVariant, floor);
    QFETCH(QVariant, deadline);
    QFETCH(QString, line);
    CalendarDatabase fixture;
    fixture.setAudit(u"A1"_s, {{u"DONT_SCHDL_BEFORE_DATE"_s, floor}, {u"DEADLINE_DATE"_s, deadline}});
    // A later audit's dates are not the panel's.
    fixture.addAudit(
        u"A9"_s, u"V1"_s, {{u"DEADLINE_DATE"_s, CalendarDatabase::storedDate(QDate(2026, 3, 12))}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const std::optional<UnscheduledPanelBounds::Bounds> bounds
        = UnscheduledPanelBounds::read(fixture.db(), u"V1"_s);
    // An audit without dates still gives bounds; only their line is empty.
    QVERIFY(bounds);
    QCOMPARE(bounds->line(), line);
}

// With no audit for the visit there are no bounds, which differs from bounds with an empty line.
void tst_UnscheduledPanelBounds::noAuditNoLine()
{
    CalendarDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QVERIFY(!UnscheduledPanelBounds::read(fixture.db(), u"V404"_s));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_UnscheduledPanelBounds)
#include "tst_UnscheduledPanelBounds.moc"
