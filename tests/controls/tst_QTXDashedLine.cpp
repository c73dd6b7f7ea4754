/*
 * Checks how a line is cut into dashes, first as plain geometry and then as painted pixels.
 * dashSegments() needs no widget: it takes a box, a direction and a pattern of alternating dash
 * and gap lengths, and returns the pieces to draw. The last test paints a real line to show that
 * the pieces reach the screen.
 */
#include "controls/widgets/QTXDashedLine.h"
#include "support/WidgetTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

using Segments = QList<QLineF>;

class tst_QTXDashedLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void dashesAlongTheBox_data();
    void dashesAlongTheBox();
    void risingLineRunsFromLowerLeft();
    void drawsItsPatternOnScreen();
};

void tst_QTXDashedLine::dashesAlongTheBox_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<double>>("dashes");
    QTest::addColumn<Segments>("expected");
    // Dashes and gaps of 10 take turns, so five dashes start at 0, 20, 40, 60 and 80, and the line
    // ends in a gap from 90 to 100.
    QTest::newRow("100 wide, default pattern")
        << 100.0 << 0.0 << QList<double>{10, 10}
        << Segments{{0, 0, 10, 0}, {20, 0, 30, 0}, {40, 0, 50, 0}, {60, 0, 70, 0}, {80, 0, 90, 0}};
    // The second dash would run from 20 to 30 but stops at the line's end, 25.
    QTest::newRow("25 wide: cut at the end")
        << 25.0 << 0.0 << QList<double>{10, 10} << Segments{{0, 0, 10, 0}, {20, 0, 25, 0}};
    QTest::newRow("zero size") << 0.0 << 0.0 << QList<double>{10, 10} << Segments{};
    QTest::newRow("empty pattern") << 100.0 << 0.0 << QList<double>{} << Segments{};
    // Lengths that add up to 0 never move along the line, so the result must be empty, as for an
    // empty pattern.
    QTest::newRow("pattern of nothing") << 100.0 << 0.0 << QList<double>{0, 0} << Segments{};
    // With a single length there is no gap: each dash starts where the last one ended, and the
    // third is cut from 15 to 12.
    QTest::newRow("[5] is solid") << 12.0 << 0.0 << QList<double>{5}
                                  << Segments{{0, 0, 5, 0}, {5, 0, 10, 0}, {10, 0, 12, 0}};
    QTest::newRow("vertical") << 0.0 << 30.0 << QList<double>{10, 10}
                              << Segments{{0, 0, 0, 10}, {0, 20, 0, 30}};
}

void tst_QTXDashedLine::dashesAlongTheBox()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QList<double>, dashes);
    QFETCH(Segments, expected);
    const Segments got = QTXDashedLine::dashSegments(0, 0, width, height, true, dashes);
    // Comparing the sizes first keeps the loop's index inside both lists, since a failed QCOMPARE
    // leaves the test.
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        // The ends may come from floating-point sums, so they are compared within 1e-9 and not for
        // equality.
        QVERIFY2(qAbs(got[i].x1() - expected[i].x1()) < 1e-9 && qAbs(got[i].x2() - expected[i].x2()) < 1e-9
                && qAbs(got[i].y1() - expected[i].y1()) < 1e-9 && qAbs(got[i].y2() - expected[i].y2()) < 1e-9,
            qPrintable(u"segment %1"_s.arg(i)));
    }
}

void tst_QTXDashedLine::risingLineRunsFromLowerLeft()
{
    // A box of 30 by 40 has a diagonal of 50, so one dash of 50 covers it exactly and no empty
    // piece may follow. Passing false makes the line rise from (0, 40) to (30, 0).
    const Segments got = QTXDashedLine::dashSegments(0, 0, 30, 40, false, {50});
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().p1(), QPointF(0, 40));
    QCOMPARE(got.first().p2(), QPointF(30, 0));
}

void tst_QTXDashedLine::drawsItsPatternOnScreen()
{
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.resize(100, 5);
    auto *line = new QTXDashedLine(&page);
    line->setStroke(Qt::black, 1);
    line->setGeometry(0, 0, 100, 5);
    page.show();
    const QImage image = test::rendered(&page);
    // The middle of the five rows, where the line runs. Columns 5 and 85 fall in the dashes 0 to
    // 10 and 80 to 90, columns 15 and 95 in the gaps after them. The wide limits, under 100 and
    // over 200, leave room for smoothed edges.
    const int y = 2;
    QVERIFY(qGray(image.pixel(5, y)) < 100);
    QVERIFY(qGray(image.pixel(15, y)) > 200);
    QVERIFY(qGray(image.pixel(85, y)) < 100);
    QVERIFY(qGray(image.pixel(95, y)) > 200);
}

QTEST_MAIN(tst_QTXDashedLine)
#include "tst_QTXDashedLine.moc"
