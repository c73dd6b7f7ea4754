/*
 * Checks that a progress bar turns a level and a total into a fill ratio between 0 and 1, and that
 * in its indeterminate state it moves a pattern and keeps the ratio at 0 until that state is
 * switched off.
 */
#include "controls/widgets/QtxProgressBar.h"
#include "support/WidgetTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QtxProgressBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void showsLevelOfTotal_data();
    void showsLevelOfTotal();
    void indeterminateIgnoresValuesAndMoves();
};

void tst_QtxProgressBar::showsLevelOfTotal_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("ratio");
    QTest::newRow("cleared") << 0.0 << 100.0 << 0.0;
    QTest::newRow("bytes") << 2500.0 << 10000.0 << 0.25;
    // A level above the total is capped: 150 of 100 gives 1.0, not 1.5.
    QTest::newRow("over") << 150.0 << 100.0 << 1.0;
    // A total of zero gives an empty bar, not the result of a division by zero.
    QTest::newRow("no total") << 5.0 << 0.0 << 0.0;
}

void tst_QtxProgressBar::showsLevelOfTotal()
{
    QFETCH(double, level);
    QFETCH(double, total);
    QFETCH(double, ratio);
    QtxProgressBar bar;
    bar.setProgress(level, total);
    QCOMPARE(bar.fillRatio(), ratio);
}

void tst_QtxProgressBar::indeterminateIgnoresValuesAndMoves()
{
    QWidget page;
    auto *bar = new QtxProgressBar(&page);
    bar->setGeometry(0, 0, 200, 14);
    page.show();
    bar->setIndeterminate(true);
    bar->setMode(u"event"_s);
    bar->setProgress(50, 100);
    QCOMPARE(bar->fillRatio(), 0.0);
    const int before = bar->patternOffset();
    // The offset moves on while events run, so this retries instead of reading it once.
    QTRY_VERIFY(bar->patternOffset() != before);
    QVERIFY(bar->patternOffset() < QtxProgressBar::MOVE_INTERVAL);
    bar->setIndeterminate(false);
    bar->setProgress(50, 100);
    QCOMPARE(bar->fillRatio(), 0.5);
}

QTEST_MAIN(tst_QtxProgressBar)
#include "tst_QtxProgressBar.moc"
