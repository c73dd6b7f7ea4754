/*
 * Checks how a measured density and a screen width together pick a density class. Each table row
 * is passed to the static runtimeDPI() and compared exactly. Several rows sit on either side of a
 * step, such as 280 and 281 or 519 and 520 wide, so a moved or flipped comparison fails under its
 * row's name.
 */
#include "shell/QTXMobileDpiProvider.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXMobileDpiProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classFromDensityAndWidth_data();
    void classFromDensityAndWidth();
};

void tst_QTXMobileDpiProvider::classFromDensityAndWidth_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("densityClass");
    QTest::newRow("160 exactly") << 160.0 << 2000 << 160;
    // In these rows the width decides: at 190, 400 wide stays 160, 480 to 519 gives 240 and 1280
    // gives 320, while 160 exactly ignores even 2000.
    QTest::newRow("190, 500 wide") << 190.0 << 500 << 240;
    QTest::newRow("190, 480 wide") << 190.0 << 480 << 240;
    QTest::newRow("190, 519 wide") << 190.0 << 519 << 240;
    QTest::newRow("190, 1280 wide") << 190.0 << 1280 << 320;
    QTest::newRow("200, 520 wide") << 200.0 << 520 << 320;
    QTest::newRow("200, 600 wide") << 200.0 << 600 << 320;
    QTest::newRow("190, 400 wide") << 190.0 << 400 << 160;
    QTest::newRow("201") << 201.0 << 400 << 240;
    QTest::newRow("280") << 280.0 << 400 << 240;
    QTest::newRow("281") << 281.0 << 400 << 320;
    QTest::newRow("360") << 360.0 << 400 << 320;
    QTest::newRow("361") << 361.0 << 400 << 480;
    QTest::newRow("560, never 560") << 560.0 << 400 << 480;
    QTest::newRow("561") << 561.0 << 400 << 640;
}

void tst_QTXMobileDpiProvider::classFromDensityAndWidth()
{
    QFETCH(double, dpi);
    QFETCH(int, width);
    QFETCH(int, densityClass);
    QCOMPARE(QTXMobileDpiProvider::runtimeDPI(dpi, width), densityClass);
}

QTEST_GUILESS_MAIN(tst_QTXMobileDpiProvider)
#include "tst_QTXMobileDpiProvider.moc"
