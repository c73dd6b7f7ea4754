#include "calendar/CalendarLayout.h"
#include "support/LocalZone.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using Mode = CalendarLayout::Mode;

CalendarItem visit(const QString &number, const QDateTime &start, int minutes)
{
    auto item = std::make_shared<QtxCalendarObject>();
    item->visitNumber = number;
    item->title = number;
    item->startTime = start;
    item->endTime = start.addSecs(minutes * 60);
    return item;
}

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

CalendarLayout::Settings settings(double hourHeight = 40)
{
    CalendarLayout::Settings s;
    s.headerHeight = 20;
    s.lineHeight = 20;
    s.hourHeight = hourHeight;
    return s;
}
} // namespace

class tst_CalendarLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void monthShowsWholeWeeksFromMonday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // March 2026 begins on a Sunday and ends on a Tuesday: six weeks.
        QTest::addRow("march-2026") << QDate(2026, 3, 18) << QDate(2026, 2, 23) << QDate(2026, 4, 5);
        // February 2027 begins on a Monday and ends on a Sunday: exactly four weeks.
        QTest::addRow("february-2027") << QDate(2027, 2, 1) << QDate(2027, 2, 1) << QDate(2027, 2, 28);
    }
    void monthShowsWholeWeeksFromMonday()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        CalendarLayout layout;
        layout.layout(Mode::Month, date, QRectF(0, 0, 700, 600), {}, settings());
        const QList<CalendarLayout::Cell> &cells = layout.cells();
        QCOMPARE(cells.first().day, first);
        QCOMPARE(cells.last().day, last);
        QCOMPARE(cells.size() % 7, 0);
        // The weeks share the height; each cell is a seventh of the width.
        const int weeks = int(cells.size() / 7);
        QCOMPARE(cells.last().rect.bottom(), 600.0);
        QCOMPARE(cells.at(7).rect.top(), 600.0 / weeks);
        QCOMPARE(cells.at(1).rect.left(), 100.0);
        QCOMPARE(layout.cellAt(QPointF(150, 1)), 1);
    }

    void monthCellKeepsWhatFitsAndCountsTheRest_data()
    {
        QTest::addColumn<int>("visits");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("hidden");
        // Cells of 100 pixels: a 20-pixel day line and four item lines.
        QTest::addRow("room for all") << 3 << 3 << 0;
        QTest::addRow("exactly full") << 4 << 4 << 0;
        // One over: the last line says "+2" rather than cutting one item off.
        QTest::addRow("one over") << 5 << 3 << 2;
        QTest::addRow("many") << 9 << 3 << 6;
    }
    void monthCellKeepsWhatFitsAndCountsTheRest()
    {
        QFETCH(int, visits);
        QFETCH(int, shown);
        QFETCH(int, hidden);
        CalendarItems items;
        // Given late ones first: the cell lists them by their start.
        for (int i = visits - 1; i >= 0; --i)
            items.append(visit(u"V%1"_s.arg(i), at(2027, 2, 10, 8 + i), 30));
        CalendarLayout layout;
        // February 2027: four weeks of 100 pixels.
        layout.layout(Mode::Month, QDate(2027, 2, 10), QRectF(0, 0, 700, 400), items, settings());
        QCOMPARE(layout.placed().size(), shown);
        for (int i = 0; i < shown; ++i) {
            QCOMPARE(layout.placed().at(i).item->visitNumber, u"V%1"_s.arg(i));
            QCOMPARE(layout.placed().at(i).day, QDate(2027, 2, 10));
        }
        const CalendarLayout::Cell &cell = layout.cells().at(9);
        QCOMPARE(cell.day, QDate(2027, 2, 10));
        QCOMPARE(cell.hidden, hidden);
        QCOMPARE(cell.more.isEmpty(), hidden == 0);
        if (hidden > 0) {
            QVERIFY(cell.rect.contains(cell.more));
            QVERIFY(cell.more.top() >= layout.placed().last().rect.bottom());
        }
    }

    void itemsOutsideTheShownDaysAreLeftOut()
    {
        CalendarItems items{visit(u"before"_s, at(2026, 2, 22, 9), 60),
            visit(u"first"_s, at(2026, 2, 23, 9), 60), visit(u"last"_s, at(2026, 4, 5, 23, 30), 60),
            visit(u"after"_s, at(2026, 4, 6, 0, 0), 60)};
        auto noStart = std::make_shared<QtxCalendarObject>();
        items.append(noStart);
        items.append(nullptr);
        CalendarLayout layout;
        layout.layout(Mode::Month, QDate(2026, 3, 1), QRectF(0, 0, 700, 600), items, settings());
        QStringList placed;
        for (const CalendarLayout::Placed &p : layout.placed())
            placed.append(p.item->visitNumber);
        QCOMPARE(placed, (QStringList{u"first"_s, u"last"_s}));
    }

    void overlappingItemsShareTheColumnInLanes_data()
    {
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<QList<int>>("laneCounts");
        // Minutes after 08:00; the day column is 120 pixels wide.
        QTest::addRow("apart") << QList<int>{0, 120} << QList<int>{60, 60} << QList<int>{0, 0}
                               << QList<int>{1, 1};
        // One ends where the next starts: they do not overlap and keep the full width.
        QTest::addRow("touching") << QList<int>{0, 60} << QList<int>{60, 60} << QList<int>{0, 0}
                                  << QList<int>{1, 1};
        QTest::addRow("overlapping") << QList<int>{0, 30} << QList<int>{60, 60} << QList<int>{0, 1}
                                     << QList<int>{2, 2};
        // The third overlaps only the second but joins their group, and takes
        // the first lane again once the first item has ended.
        QTest::addRow("chain") << QList<int>{0, 30, 75} << QList<int>{60, 60, 60} << QList<int>{0, 1, 0}
                               << QList<int>{2, 2, 2};
        QTest::addRow("three at once")
            << QList<int>{0, 0, 0} << QList<int>{90, 60, 30} << QList<int>{0, 1, 2} << QList<int>{3, 3, 3};
    }
    void overlappingItemsShareTheColumnInLanes()
    {
        QFETCH(QList<int>, starts);
        QFETCH(QList<int>, lengths);
        QFETCH(QList<int>, lanes);
        QFETCH(QList<int>, laneCounts);
        CalendarItems items;
        for (int i = 0; i < starts.size(); ++i)
            items.append(
                visit(QString::number(i), at(2026, 3, 18, 8).addSecs(starts.at(i) * 60), lengths.at(i)));
        CalendarLayout layout;
        const double hour = 60;
        layout.layout(Mode::Day, QDate(2026, 3, 18), QRectF(40, 0, 120, 24 * hour), items, settings(hour));
        QCOMPARE(layout.placed().size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const QRectF rect = layout.rectOf(items.at(i));
            const double laneWidth = 120.0 / laneCounts.at(i);
            QCOMPARE(rect.left(), 40 + lanes.at(i) * laneWidth + 1);
            QCOMPARE(rect.width(), laneWidth - 2);
            QCOMPARE(rect.top(), (8 * 60 + starts.at(i)) / 60.0 * hour);
            QCOMPARE(rect.height(), lengths.at(i) / 60.0 * hour);
        }
    }

    void shortItemsKeepATappableHeight()
    {
        const CalendarItem minute = visit(u"short"_s, at(2026, 3, 18, 10), 1);
        const CalendarItem late = visit(u"late"_s, at(2026, 3, 18, 23, 59), 1);
        const CalendarItem next = visit(u"next"_s, at(2026, 3, 18, 10, 5), 30);
        CalendarLayout layout;
        const double hour = 24;
        layout.layout(Mode::Week, QDate(2026, 3, 18), QRectF(0, 0, 700, 24 * hour), {minute, late, next},
            settings(hour));
        QCOMPARE(layout.rectOf(minute).height(), CalendarLayout::MIN_ITEM_HEIGHT);
        QCOMPARE(layout.rectOf(minute).top(), 10 * hour);
        // At the end of the day the floor grows upwards, inside the day.
        QCOMPARE(layout.rectOf(late).bottom(), 24 * hour);
        // Drawn 17 pixels high, the short one reaches past 10:05: the two sit side by side.
        QCOMPARE(layout.rectOf(next).width(), layout.rectOf(minute).width());
        QVERIFY(layout.rectOf(next).left() > layout.rectOf(minute).left());
        // Wednesday is the week's third column.
        QCOMPARE(layout.rectOf(minute).left(), 2 * 100.0 + 1);
        QCOMPARE(layout.itemAt(layout.rectOf(next).center()), next);
        QVERIFY(!layout.itemAt(QPointF(5, 5)));
    }

    void hoursFollowTheClockOnDaysOf23And25Hours_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        // Berlin moves from 02:00 to 03:00 on 29 March 2026: an hour from
        // 01:30 ends at 03:30 by the clock and is drawn two hour lines high.
        QTest::addRow("23-hour day") << QDate(2026, 3, 29) << at(2026, 3, 29, 1, 30) << 60 << 1.5 << 2.0;
        QTest::addRow("after the change") << QDate(2026, 3, 29) << at(2026, 3, 29, 9) << 60 << 9.0 << 1.0;
        // On 25 October 2026 02:00-03:00 comes twice: an hour from 01:30
        // ends at 02:30 by the clock, half an hour later only on the lines.
        QTest::addRow("25-hour day") << QDate(2026, 10, 25) << at(2026, 10, 25, 1, 30) << 60 << 1.5 << 1.0;
        QTest::addRow("through midnight")
            << QDate(2026, 10, 25) << at(2026, 10, 25, 22) << 240 << 22.0 << 2.0;
    }
    void hoursFollowTheClockOnDaysOf23And25Hours()
    {
        QFETCH(QDate, day);
        QFETCH(QDateTime, start);
        QFETCH(int, minutes);
        QFETCH(double, top);
        QFETCH(double, height);
        const LocalZone zone("Europe/Berlin");
        const QDateTime local(start.date(), start.time(), Qt::LocalTime);
        const CalendarItem item = visit(u"V1"_s, local, minutes);
        CalendarLayout layout;
        const double hour = 50;
        layout.layout(Mode::Day, day, QRectF(0, 0, 300, 24 * hour), {item}, settings(hour));
        QCOMPARE(layout.contentHeight(), 24 * hour);
        QCOMPARE(layout.rectOf(item).top(), top * hour);
        QCOMPARE(layout.rectOf(item).height(), height * hour);
    }
};

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_CalendarLayout)
#include "tst_CalendarLayout.moc"
