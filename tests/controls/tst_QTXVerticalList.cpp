#include "controls/widgets/MultiLineLabelItemRenderer.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A row as tall as its item's "h" that shows its item's "text" and, when the
// item has one, its "note": what a reused row must not carry over.
class HeightRow : public QTXListItemRenderer
{
public:
    HeightRow()
    {
        m_text = new QLabel(this);
        m_note = new QLabel(this);
        m_note->move(0, 10);
        ++s_built;
    }
    [[nodiscard]] int heightForWidth(int) const override { return data().toMap().value(u"h"_s).toInt(); }
    [[nodiscard]] QSize sizeHint() const override { return {100, heightForWidth(100)}; }
    [[nodiscard]] QString text() const { return m_text->text(); }
    [[nodiscard]] QString note() const { return m_note->text(); }
    static int s_built;

protected:
    void dataChanged() override
    {
        const QVariantMap item = data().toMap();
        m_text->setText(item.value(u"text"_s).toString());
        m_note->setText(item.value(u"note"_s).toString());
    }

private:
    QLabel *m_text = nullptr;
    QLabel *m_note = nullptr;
};
int HeightRow::s_built = 0;

// Rows 20, 30, 40, ... high in turn; every third has a note.
QVariantList items(int count)
{
    QVariantList all;
    for (int i = 0; i < count; ++i) {
        QVariantMap item{{u"h"_s, 20 + 10 * (i % 3)}, {u"text"_s, u"item %1"_s.arg(i)}};
        if (i % 3 == 0)
            item.insert(u"note"_s, u"note %1"_s.arg(i));
        all.append(item);
    }
    return all;
}

int topOf(int index)
{
    int y = 0;
    for (int i = 0; i < index; ++i)
        y += 20 + 10 * (i % 3);
    return y;
}

void useRows(QTXVerticalList &list, bool virtualLayout)
{
    list.setItemRenderer([] { return new HeightRow; });
    list.setUseVirtualLayout(virtualLayout);
    list.resize(200, 200);
    list.show();
}
} // namespace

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
    void providerBuildsEveryRowWithItsPosition();
    void virtualLayoutReusesRowsWhileScrolling();
    void ensureIndexIsVisibleScrollsTheLeastDistance_data();
    void ensureIndexIsVisibleScrollsTheLeastDistance();
    void everyLayoutPassIsAnnounced();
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

void tst_QTXVerticalList::providerBuildsEveryRowWithItsPosition()
{
    QTXVerticalList list;
    useRows(list, false);
    list.setDataProvider(items(12));
    list.validateNow();
    const QList<QTXListItemRenderer *> rows = list.itemRenderers();
    QCOMPARE(rows.size(), 12);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i)->itemIndex(), i);
        QCOMPARE(static_cast<HeightRow *>(rows.at(i))->text(), u"item %1"_s.arg(i));
        QCOMPARE(rows.at(i)->geometry(), QRect(0, topOf(i), list.viewport()->width(), 20 + 10 * (i % 3)));
    }
    // The group covers every row, so the list scrolls over all of them.
    QCOMPARE(list.dataGroup()->height(), topOf(12));
    QCOMPARE(list.verticalScrollBar()->maximum(), topOf(12) - list.viewport()->height());

    // Fewer items: the rows of the others go.
    list.setDataProvider(items(3));
    list.validateNow();
    QCOMPARE(list.itemRenderers().size(), 3);
    QCOMPARE(list.dataGroup()->findChildren<HeightRow *>().size(), 3);
}

void tst_QTXVerticalList::virtualLayoutReusesRowsWhileScrolling()
{
    HeightRow::s_built = 0;
    QTXVerticalList list;
    useRows(list, true);
    list.setDataProvider(items(600));
    list.validateNow();
    QCOMPARE(list.dataGroup()->height(), topOf(600));
    // 200 pixels show rows 0 to 6 (0..219); one more is kept for measuring.
    QCOMPARE(list.itemRenderers().size(), 7);
    const int built = HeightRow::s_built;
    QVERIFY(built <= 8);

    for (int y = 0; y <= list.verticalScrollBar()->maximum(); y += 37)
        list.verticalScrollBar()->setValue(y);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    QVERIFY(HeightRow::s_built <= built + 4);
    const QList<QTXListItemRenderer *> rows = list.itemRenderers();
    QCOMPARE(rows.last()->itemIndex(), 599);
    for (QTXListItemRenderer *row : rows) {
        const int i = row->itemIndex();
        auto *shown = static_cast<HeightRow *>(row);
        QCOMPARE(shown->text(), u"item %1"_s.arg(i));
        // A reused row that showed a note shows none for an item without one.
        QCOMPARE(shown->note(), i % 3 == 0 ? u"note %1"_s.arg(i) : QString());
        QCOMPARE(row->y(), topOf(i));
        QVERIFY(row->isVisible());
    }
    QCOMPARE(list.rendererAt(0), nullptr);
    QCOMPARE(list.itemRect(599), QRect(0, topOf(599), list.viewport()->width(), 40));
}

void tst_QTXVerticalList::ensureIndexIsVisibleScrollsTheLeastDistance_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    // Rows of 20, 30, 40 in turn in a view 200 high.
    QTest::newRow("in view: no scroll") << 0 << 3 << 0;
    QTest::newRow("below: its bottom at the view's bottom") << 0 << 10 << topOf(11) - 200;
    QTest::newRow("above: its top at the view's top") << topOf(30) << 12 << topOf(12);
    QTest::newRow("past the last row: the last row") << 0 << 500 << topOf(40) - 200;
    QTest::newRow("negative: the first row") << topOf(20) << -4 << 0;
}

void tst_QTXVerticalList::ensureIndexIsVisibleScrollsTheLeastDistance()
{
    QFETCH(int, from);
    QFETCH(int, index);
    QFETCH(int, expected);
    for (bool virtualLayout : {false, true}) {
        QTXVerticalList list;
        useRows(list, virtualLayout);
        list.setDataProvider(items(40));
        list.validateNow();
        list.verticalScrollBar()->setValue(from);
        list.ensureIndexIsVisible(index);
        QCOMPARE(list.verticalScrollBar()->value(), expected);
        if (virtualLayout)
            QVERIFY(list.rendererAt(std::clamp(index, 0, 39)));
    }
}

void tst_QTXVerticalList::everyLayoutPassIsAnnounced()
{
    QTXVerticalList list;
    useRows(list, true);
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setDataProvider(items(10));
    QTRY_VERIFY(!list.itemRenderers().isEmpty());
    QCoreApplication::processEvents();
    QSignalSpy passes(&list, &QTXVerticalList::updateComplete);
    int heard = 0;
    EventTarget::addEventListener(
        &list, QString(QTXVerticalList::UPDATE_COMPLETE), &list, [&heard](Event &) { ++heard; });
    // Two new providers in one turn: one pass.
    list.setDataProvider(items(50));
    list.setDataProvider(items(60));
    list.validateNow();
    QCOMPARE(passes.size(), 1);
    QCOMPARE(heard, 1);
    // A new width lays the rows out again; scrolling does not.
    list.resize(300, 200);
    QTRY_VERIFY(passes.size() >= 2);
    QCoreApplication::processEvents();
    const qsizetype settled = passes.size();
    list.verticalScrollBar()->setValue(100);
    QCoreApplication::processEvents();
    QCOMPARE(passes.size(), settled);
    QCOMPARE(list.rendererAt(0), nullptr);
}

QTEST_MAIN(tst_QTXVerticalList)
#include "tst_QTXVerticalList.moc"
