#include "controls/widgets/MultiLineLabelItemRenderer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/ui/StyleRegistry.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXVerticalList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void scrollSwitchesActAtCommit();
    void settingDefaultChangesNothing();
    void scrollBarSizedByDensity_data();
    void scrollBarSizedByDensity();
    void thumbBarInsetByPaddings();
    void multiLineRowGrowsAtRealWidth();
    void rowNarrowerThanPaddingHidesLabel();
    void rowTakesItsRuleAtTheDensity_data();
    void rowTakesItsRuleAtTheDensity();
};

void tst_QTXVerticalList::scrollSwitchesActAtCommit()
{
    QTXVerticalList list;
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.verticalScrollBar(), list.scrollBarSkin());
    list.setDisableVScroll(true);
    QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    list.validateNow();
    QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!list.verticalScrollBar()->isEnabled());
    list.setDisableVScroll(false);
    list.validateNow();
    QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(list.verticalScrollBar()->isEnabled());
}

void tst_QTXVerticalList::settingDefaultChangesNothing()
{
    QTXVerticalList list;
    list.setDisableHScroll(false);
    list.validateNow();
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    list.addRow(new QLabel(u"one"_s));
    list.addRow(new QLabel(u"two"_s));
    QCOMPARE(list.rowCount(), 2);
    list.clearRows();
    QCOMPARE(list.rowCount(), 0);
}

void tst_QTXVerticalList::scrollBarSizedByDensity_data()
{
    QTest::addColumn<int>("densityClass");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minThumb");
    QTest::newRow("160") << 160 << 6 << 7;
    QTest::newRow("240") << 240 << 9 << 11;
    QTest::newRow("320") << 320 << 12 << 15;
    QTest::newRow("480 like 160") << 480 << 6 << 7;
    QTest::newRow("640 like 160") << 640 << 6 << 7;
}

void tst_QTXVerticalList::scrollBarSizedByDensity()
{
    QFETCH(int, densityClass);
    QFETCH(int, width);
    QFETCH(int, minThumb);
    QTXVerticalScrollBarSkin bar(densityClass);
    QCOMPARE(bar.barMinimumWidth(), width);
    QCOMPARE(bar.barMinimumHeight(), 20);
    QCOMPARE(bar.minimumThumbHeight(), minThumb);
}

void tst_QTXVerticalList::thumbBarInsetByPaddings()
{
    const QTXVerticalScrollThumbSkin thumb(320);
    QCOMPARE(thumb.barRect(12, 100), QRectF(0.5, 4.5, 7, 92));
}

void tst_QTXVerticalList::multiLineRowGrowsAtRealWidth()
{
    QWidget page;
    auto *row = new MultiLineLabelItemRenderer(160, &page);
    row->setPadding(10, 10, 5, 5);
    row->setText(u"Is the storage area clean, dry and free of any sign of pests?"_s);
    QCOMPARE(row->measuringWidth(), 320);
    const int guessed = row->measure().height();
    page.show();
    row->resize(150, guessed);
    // Laid out narrower than the guess: the text needs more lines and the row asks to be measured again.
    QVERIFY(row->layoutContents(150, guessed) || row->measure().height() > guessed);
    QCOMPARE(row->measuringWidth(), 150);
    QVERIFY(row->measure().height() > guessed);
}

void tst_QTXVerticalList::rowNarrowerThanPaddingHidesLabel()
{
    MultiLineLabelItemRenderer row(320);
    row.setPadding(20, 20, 0, 0);
    row.setText(u"text"_s);
    row.layoutContents(30, 40);
    QCOMPARE(row.label()->height(), 0);
}

void tst_QTXVerticalList::rowTakesItsRuleAtTheDensity_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("160") << 160;
    QTest::newRow("240") << 240;
    QTest::newRow("320") << 320;
}

void tst_QTXVerticalList::rowTakesItsRuleAtTheDensity()
{
    QFETCH(int, density);
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setDensityClass(density);
    auto restore = qScopeGuard([&styles] { styles.setDensityClass(160); });
    const double scale = density / 160.0;
    const QString rule = MultiLineLabelItemRenderer::STYLE_NAME;

    MultiLineLabelItemRenderer row(density);
    row.setText(u"Is the storage area clean?"_s);
    // The application's font at the design size of the rule, not the platform's default.
    QCOMPARE(row.label()->font().family(), styles.font(rule).family());
    QCOMPARE(row.label()->font().pixelSize(), qRound(styles.number(rule, u"fontSize"_s, 0) * scale));
    QCOMPARE(row.label()->palette().color(QPalette::WindowText), styles.textColor(rule));
    // The rule's paddings, scaled, surround the label.
    const int left = qRound(styles.number(rule, u"paddingLeft"_s, 0) * scale);
    const int top = qRound(styles.number(rule, u"paddingTop"_s, 0) * scale);
    QVERIFY(left > 0 && top > 0);
    row.resize(row.measuringWidth(), row.measure().height());
    row.layoutContents(row.width(), row.height());
    QCOMPARE(row.label()->x(), left);
    QCOMPARE(row.label()->y(), top);
}

QTEST_MAIN(tst_QTXVerticalList)
#include "tst_QTXVerticalList.moc"
