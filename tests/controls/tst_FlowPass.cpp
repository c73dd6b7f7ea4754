/*
 * Checks the layout arithmetic that places children in rows from left to right and adds up the
 * height. The inputs are child sizes, the available width, a padding and a scale; the results are
 * one position per child and a total height. Expected heights are written as sums of their parts,
 * so a failing row shows which part is off.
 */
#include "controls/FlowPass.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

using Points = QList<QPointF>;
using Sizes = QList<QSizeF>;

class tst_FlowPass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeActionItems_data();
    void homeActionItems();
    void alertPairsStartLaterRowsAtThePadding();
    void emptyContainerHeights();
};

void tst_FlowPass::homeActionItems_data()
{
    QTest::addColumn<Sizes>("children");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("padding");
    QTest::addColumn<double>("scale");
    QTest::addColumn<Points>("positions");
    QTest::addColumn<double>("totalHeight");

    // p = 4, s = 2: p × s = 8, gap 5 × s = 10. Two 100-wide tiles need 4 + 100 + 10 + 100 + 16 = 230.
    const Sizes four(4, QSizeF(100, 50));
    QTest::newRow("four tiles, two a row")
        << four << 230.0 << 4.0 << 2.0
        << Points{{4, 0}, {114, 0}, {4, 58}, {114, 58}} // 2h + 2 × p × s + 2 × s
        << 2 * 50.0 + 2 * 8 + 4;
    // At 229 the second tile no longer fits the 230 needed, so each tile gets a row of 50 + 8 =
    // 58.
    QTest::newRow("one pixel short: one tile a row") << Sizes(3, QSizeF(100, 50)) << 229.0 << 4.0 << 2.0
                                                     << Points{{4, 0}, {4, 58}, {4, 116}} << 3 * 58.0 + 4;
    // A child that cannot fit is still placed, at the padding, and no empty row is put before it.
    QTest::newRow("first child wider than the width")
        << Sizes{{500, 30}} << 200.0 << 3.0 << 1.0 << Points{{3, 0}} << 30.0 + 3 + 2;
    // A child at most p × s taller than its row keeps the row's height; a taller one grows it.
    QTest::newRow("slightly taller child keeps the row")
        << Sizes{{50, 40}, {50, 48}, {50, 40}} << 140.0 << 4.0 << 2.0 << Points{{4, 0}, {64, 0}, {4, 48}}
        << 48.0 + 48 + 4;
    QTest::newRow("taller child grows the row")
        << Sizes{{50, 40}, {50, 60}, {50, 40}} << 140.0 << 4.0 << 2.0
        << Points{{4, 0}, {64, 0}, {4, 68}} // first row: 48, then 48 + (60 - 48) + 8 = 68; second row 48
        << 68.0 + 48 + 4;
    // Each row adds its own height plus 1: 80 + 1 = 81, then 81 + 20 + 1 = 102. The last row ends
    // at 153, and 2 more make 155.
    QTest::newRow("rows of different heights stack without overlap")
        << Sizes{{150, 80}, {150, 20}, {150, 50}} << 160.0 << 1.0 << 1.0 << Points{{1, 0}, {1, 81}, {1, 102}}
        << 81.0 + 21 + 51 + 2;
}

void tst_FlowPass::homeActionItems()
{
    QFETCH(Sizes, children);
    QFETCH(double, width);
    QFETCH(double, padding);
    QFETCH(double, scale);
    QFETCH(Points, positions);
    QFETCH(double, totalHeight);
    const FlowPass::Result r = FlowPass::homeActionItems(children, width, padding, scale);
    QCOMPARE(r.positions, positions);
    QCOMPARE(r.totalHeight, totalHeight);
}

void tst_FlowPass::alertPairsStartLaterRowsAtThePadding()
{
    // paddingAlert 2, s 1: the first pair at x = 0, pairs of later rows at x = 2.
    const FlowPass::Result r = FlowPass::alertPairs(Sizes(3, QSizeF(90, 20)), 200, 2, 1);
    // The second child starts at 90 + 5 = 95. A third would pass the width of 200, so it moves
    // down by 20 + 2 = 22.
    QCOMPARE(r.positions, (Points{{0, 0}, {95, 0}, {2, 22}}));
    QCOMPARE(r.totalHeight, 22.0 + 22 + 10);
}

void tst_FlowPass::emptyContainerHeights()
{
    // With no children just the closing margin remains: 2 × 1.5 = 3 here and 10 × 1.5 = 15 for
    // alerts. The padding of 1 adds nothing.
    QCOMPARE(FlowPass::homeActionItems({}, 300, 1, 1.5).totalHeight, 2 * 1.5);
    QCOMPARE(FlowPass::alertPairs({}, 300, 0, 1.5).totalHeight, 10 * 1.5);
}

QTEST_GUILESS_MAIN(tst_FlowPass)
#include "tst_FlowPass.moc"
