/*
 * Checks which days a DateFieldModel lets the user select. Both tests build their own model, give
 * it a range, blocked weekdays or blocked ranges, and then ask isSelectable(). Weekdays count from
 * 0 for Sunday to 6 for Saturday, unlike QDate::dayOfWeek(), where Sunday is 7.
 */
#include "controls/DateFieldModel.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DateFieldModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches every message, so any Qt warning fails the running test. It holds for
    // one test function only and has to be set again for the next.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void selectable_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("selectable");
        // 1 to 30 June 2026, Sundays and Saturdays off, 10 to 12 June blocked.
        QTest::newRow("before the range") << QDate(2026, 5, 29) << false;
        // Both ends belong to the range. The rows outside it, 29 May (a Friday) and 1 July (a
        // Wednesday), are working days, so only the range can refuse them.
        QTest::newRow("first day of the range") << QDate(2026, 6, 1) << true;
        QTest::newRow("last day of the range") << QDate(2026, 6, 30) << true;
        QTest::newRow("after the range") << QDate(2026, 7, 1) << false;
        QTest::newRow("a Sunday") << QDate(2026, 6, 7) << false;
        QTest::newRow("a Saturday") << QDate(2026, 6, 13) << false;
        QTest::newRow("a Monday") << QDate(2026, 6, 8) << true;
        QTest::newRow("blocked range start") << QDate(2026, 6, 10) << false;
        QTest::newRow("blocked range end") << QDate(2026, 6, 12) << false;
        QTest::newRow("no day") << QDate() << false;
    }
    void selectable()
    {
        QFETCH(QDate, day);
        QFETCH(bool, selectable);
        DateFieldModel model;
        model.setSelectableRange(DateRangeRecord{QDate(2026, 6, 1), QDate(2026, 6, 30)});
        model.setDisabledDays({0, 6});
        model.setDisabledRanges({{QDate(2026, 6, 10), QDate(2026, 6, 12)}});
        QCOMPARE(model.isSelectable(day), selectable);
    }

    void openEndsAndUnknownWeekdays()
    {
        DateFieldModel model;
        // An invalid QDate leaves its side of the range open.
        model.setSelectableRange(DateRangeRecord{QDate(2026, 6, 1), QDate()});
        QVERIFY(model.isSelectable(QDate(2040, 1, 1)));
        QVERIFY(!model.isSelectable(QDate(2026, 5, 31)));
        model.setSelectableRange(DateRangeRecord{QDate(), QDate(2026, 6, 1)});
        QVERIFY(model.isSelectable(QDate(2000, 1, 3)));
        // Weekday 7 is no weekday and disables nothing.
        model.setSelectableRange(std::nullopt);
        model.setDisabledDays({7});
        // 1 to 7 June covers each weekday once. Without the reset to nullopt, the range ending on
        // 1 June would refuse the last six.
        for (int i = 0; i < 7; ++i)
            QVERIFY(model.isSelectable(QDate(2026, 6, 1).addDays(i)));
    }
};

QTEST_GUILESS_MAIN(tst_DateFieldModel)
#include "tst_DateFieldModel.moc"
