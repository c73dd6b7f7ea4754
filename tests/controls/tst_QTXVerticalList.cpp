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
// A row as tall as its item's "h" (and whatever it grew by since) that shows
// its item's "text" and, when the item has one, its "note": what a reused row
// must not carry over.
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
    [[nodiscard]] int heightForWidth(int) const override
    {
        return data().toMap().value(u"h"_s).toInt() + s_grown.value(itemIndex());
    }
    [[nodiscard]] QSize sizeHint() const override { return {100, heightForWidth(100)}; }
    [[nodiscard]] QString text() const { return m_text->text(); }
    [[nodiscard]] QString note() const { return m_note->text(); }
    static int s_built;
    static int s_filled;
    // By item: what its row grew by, as a row grows when a note is added.
    static QHash<int, int> s_grown;

protected:
    void dataChanged() override
    {
        ++s_filled;
        const QVariantMap item = data().toMap();
        m_text->setText(item.value(u"text"_s).toString());
        m_note->setText(item.value(u"note"_s).toString());
    }

private:
    QLabel *m_text = nullptr;
    QLabel *m_note = nullptr;
};
int HeightRow::s_built = 0;
int HeightRow::s_filled = 0;
QHash<int, int> HeightRow::s_grown;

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

// Ten rows of 20, then rows of 60: a list whose first screen underestimates the rest.
QVariantList tallerFurtherDown(int count)
{
    QVariantList all;
    for (int i = 0; i < count; ++i)
        all.append(QVariantMap{{u"h"_s, i < 10 ? 20 : 60}, {u"text"_s, u"item %1"_s.arg(i)}});
    return all;
}

void useRows(QTXVerticalList &list, bool virtualLayout)
{
    list.setItemRenderer([] { return new HeightRow; });
    list.setUseVirtualLayout(virtualLayout);
    list.resize(200, 200);
    list.show();
}

// Where the item's row stands in the view; empty when it has none.
QRect inView(const QTXVerticalList &list, int index)
{
    const QTXListItemRenderer *row = list.rendererAt(index);
    return row ? QRect(row->mapTo(list.viewport(), QPoint(0, 0)), row->size()) : QRect();
}

// Empty when the rows shown stand edge to edge, each at its own height, and
// cover the view; otherwise what is wrong.
QString stackingFault(const QTXVerticalList &list)
{
    const QList<QTXListItemRenderer *> rows = list.itemRenderers();
    if (rows.isEmpty())
        return u"no rows shown"_s;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QTXListItemRenderer *row = rows.at(k);
        if (row->height() != row->heightForWidth(row->width()) || !row->isVisible())
            return u"row %1 is %2 high, not %3"_s.arg(row->itemIndex())
                .arg(row->height())
                .arg(row->heightForWidth(row->width()));
        if (k > 0
            && (rows.at(k - 1)->itemIndex() != row->itemIndex() - 1
                || rows.at(k - 1)->geometry().bottom() + 1 != row->y()))
            return u"row %1 does not follow the row above it"_s.arg(row->itemIndex());
    }
    const int last = rows.last()->itemIndex();
    if (inView(list, rows.first()->itemIndex()).top() > 0)
        return u"a gap above row %1"_s.arg(rows.first()->itemIndex());
    if (inView(list, last).bottom() < list.viewport()->height() - 1 && last != list.dataProvider().size() - 1)
        return u"a gap below row %1"_s.arg(last);
    return {};
}
} // namespace

class tst_QTXVerticalList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        HeightRow::s_grown.clear();
    }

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
    void estimatesAreCorrectedWithoutMovingTheRowsInView();
    void rowThatGrowsGetsItsHeight();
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
    for (bool everyRow : {false, true}) {
        HeightRow::s_built = 0;
        HeightRow::s_filled = 0;
        QTXVerticalList list;
        useRows(list, true);
        list.setMeasuresEveryRow(everyRow);
        list.setDataProvider(items(600));
        list.validateNow();
        // 200 pixels show rows 0 to 6 (0..219).
        QCOMPARE(list.itemRenderers().size(), 7);
        const int built = HeightRow::s_built;
        if (everyRow) {
            // One more row measures the others, so the group is their whole height at once.
            QVERIFY(built <= 8);
            QCOMPARE(list.dataGroup()->height(), topOf(600));
        } else {
            // Only the rows shown are built and filled; the others are not looked at yet.
            QCOMPARE(built, 7);
            QCOMPARE(HeightRow::s_filled, 7);
        }

        for (int y = 0; y <= list.verticalScrollBar()->maximum(); y += 37)
            list.verticalScrollBar()->setValue(y);
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QVERIFY(HeightRow::s_built <= built + 4);
        // Every row has shown once, so every estimate has become its row's height.
        QCOMPARE(list.dataGroup()->height(), topOf(600));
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
}

void tst_QTXVerticalList::ensureIndexIsVisibleScrollsTheLeastDistance_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("atBottom");
    // Rows of 20, 30, 40 in turn in a view 200 high.
    QTest::newRow("in view: no scroll") << 0 << 3 << 0 << false;
    QTest::newRow("below: its bottom at the view's bottom") << 0 << 10 << topOf(11) - 200 << true;
    QTest::newRow("above: its top at the view's top") << topOf(30) << 12 << topOf(12) << false;
    QTest::newRow("past the last row: the last row") << 0 << 500 << topOf(40) - 200 << true;
    QTest::newRow("negative: the first row") << topOf(20) << -4 << 0 << false;
}

void tst_QTXVerticalList::ensureIndexIsVisibleScrollsTheLeastDistance()
{
    QFETCH(int, from);
    QFETCH(int, index);
    QFETCH(int, expected);
    QFETCH(bool, atBottom);
    struct Kind {
        const char *name;
        bool virtualLayout;
        bool everyRow;
    };
    for (const Kind kind : {Kind{"all rows built", false, false},
             Kind{"virtual, every row measured", true, true}, Kind{"virtual, estimated", true, false}}) {
        QTXVerticalList list;
        useRows(list, kind.virtualLayout);
        list.setMeasuresEveryRow(kind.everyRow);
        list.setDataProvider(items(40));
        list.validateNow();
        list.verticalScrollBar()->setValue(from);
        const int row = std::clamp(index, 0, 39);
        list.ensureIndexIsVisible(index);
        // Rows not yet shown stand where their estimates put them, so only
        // where the row lands in the view can be told.
        if (kind.everyRow || !kind.virtualLayout)
            QCOMPARE(list.verticalScrollBar()->value(), expected);
        else if (expected == from)
            QCOMPARE(list.verticalScrollBar()->value(), from);
        const QRect shown = inView(list, row);
        QVERIFY2(!shown.isEmpty(), kind.name);
        QCOMPARE(shown.height(), 20 + 10 * (row % 3));
        if (expected != from)
            QCOMPARE(atBottom ? shown.bottom() : shown.top(), atBottom ? list.viewport()->height() - 1 : 0);
        const QString fault = stackingFault(list);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void tst_QTXVerticalList::estimatesAreCorrectedWithoutMovingTheRowsInView()
{
    QTXVerticalList list;
    useRows(list, true);
    QScrollBar *bar = list.verticalScrollBar();
    list.setDataProvider(tallerFurtherDown(600));
    list.validateNow();
    const auto stacked = [&list] {
        const QString fault = stackingFault(list);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    };
    stacked();

    // A far row, reached over rows never shown, lands whole at the view's bottom.
    list.ensureIndexIsVisible(300);
    QCOMPARE(inView(list, 300), QRect(0, 140, list.viewport()->width(), 60));
    stacked();

    // Scrolling up into rows not yet shown moves the view by what was
    // scrolled, however far their estimates were from their heights.
    bar->setValue(bar->value() - 50);
    QCOMPARE(inView(list, 300), QRect(0, 190, list.viewport()->width(), 60));
    stacked();

    // A new pass forgets every height and begins the view where it began.
    const int top = list.itemRenderers().first()->itemIndex();
    const QRect topRow = inView(list, top);
    list.invalidateLayout();
    list.validateNow();
    QCOMPARE(inView(list, top), topRow);
    stacked();

    // Dragged to the end, the view shows the last row at its bottom, though
    // the rows on the way were taller than estimated.
    bar->setValue(bar->maximum());
    QCOMPARE(inView(list, 599), QRect(0, 140, list.viewport()->width(), 60));
    QCOMPARE(bar->value(), bar->maximum());
    stacked();

    // And back at the start, the first row at the top.
    bar->setValue(0);
    QCOMPARE(inView(list, 0), QRect(0, 0, list.viewport()->width(), 20));
    stacked();
}

void tst_QTXVerticalList::rowThatGrowsGetsItsHeight()
{
    QTXVerticalList list;
    useRows(list, true);
    list.setDataProvider(items(600));
    list.validateNow();
    list.ensureIndexIsVisible(100);
    QCOMPARE(inView(list, 100).bottom(), list.viewport()->height() - 1);
    // The rows above it grow once shown, as rows do when their answer inputs
    // are built: the row scrolled to stays where it was put.
    HeightRow::s_grown.insert(98, 40);
    HeightRow::s_grown.insert(99, 40);
    list.invalidateLayout();
    list.validateNow();
    QCOMPARE(inView(list, 100).bottom(), list.viewport()->height() - 1);
    QString fault = stackingFault(list);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Moved by a person, then grown in view, as a row grows when its note
    // area opens: the row at the top stays and those below make room.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() - 10);
    const int top = list.itemRenderers().first()->itemIndex();
    const QRect topRow = inView(list, top);
    HeightRow::s_grown.insert(100, 50);
    list.invalidateLayout();
    list.validateNow();
    QCOMPARE(inView(list, top), topRow);
    QCOMPARE(inView(list, 100).height(), 20 + 10 * (100 % 3) + 50);
    fault = stackingFault(list);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Grown out of view: its height, not its old one, once it shows.
    HeightRow::s_grown.insert(400, 30);
    list.invalidateLayout();
    list.validateNow();
    list.ensureIndexIsVisible(400);
    QCOMPARE(inView(list, 400).height(), 20 + 10 * (400 % 3) + 30);
    fault = stackingFault(list);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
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
