/*
 * Lays out fixed-size tiles in two wrapping layouts and compares positions and total heights with
 * sums worked out by hand. For the home item layout, with padding p and scale s, the first tile of
 * a row starts at x = p, neighbours are 5 × s apart, a row takes the tile's height plus p × s, and
 * 2 × s of room follows the last row. Layout happens when events are processed, so the tests show
 * the host and run processEvents() before they read a result.
 */
#include "controls/widgets/QTXAlertLayout.h"
#include "controls/widgets/QTXFlowAlertsContainer.h"
#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
QWidget *tile(QWidget *parent, QSize size)
{
    auto *w = new QWidget(parent);
    w->setFixedSize(size);
    return w;
}
} // namespace

class tst_QTXFlowLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void tilesWrapIntoRows_data();
    void tilesWrapIntoRows();
    void hiddenChildrenStillTakeTheirPlace();
    void propertyChangesAnnounceThemselves();
    void alertRowFollowsItsPairs();
};

void tst_QTXFlowLayouts::tilesWrapIntoRows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<double>("totalHeight");
    // Four 100 x 50 tiles, p = 4, s = 2: two fit in 230 (4 + 100 + 10 + 100 + 16).
    QTest::newRow("two a row") << 230 << QList<QPoint>{{4, 0}, {114, 0}, {4, 58}, {114, 58}}
                               << 2 * 50.0 + 16 + 4;
    // One pixel less than 230 leaves room for one tile a row; y steps by 50 + 4 × 2 = 58, and 2 ×
    // 2 = 4 is added at the bottom.
    QTest::newRow("one a row") << 229 << QList<QPoint>{{4, 0}, {4, 58}, {4, 116}, {4, 174}} << 4 * 58.0 + 4;
    // The fourth tile ends at 434 and with 16 of room on the right needs 450, so 480 holds all
    // four.
    QTest::newRow("all in one row") << 480 << QList<QPoint>{{4, 0}, {114, 0}, {224, 0}, {334, 0}} << 58.0 + 4;
}

void tst_QTXFlowLayouts::tilesWrapIntoRows()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, positions);
    QFETCH(double, totalHeight);
    QWidget host;
    auto *container = new QWidget(&host);
    auto *layout = new QTXHomeActionItemLayout(container);
    layout->setPaddingContainer(4);
    layout->setScaleFactor(2);
    QList<QWidget *> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.append(tile(container, {100, 50}));
        layout->addWidget(tiles.last());
    }
    host.resize(1000, 1000);
    container->resize(width, 400);
    host.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tiles.at(i)->pos(), positions.at(i));
    QCOMPARE(layout->totalHeight(), totalHeight);
    QCOMPARE(layout->heightForWidth(width), qCeil(totalHeight));
}

void tst_QTXFlowLayouts::hiddenChildrenStillTakeTheirPlace()
{
    QWidget host;
    auto *container = new QWidget(&host);
    auto *layout = new QTXHomeActionItemLayout(container);
    QWidget *first = tile(container, {60, 30});
    QWidget *hidden = tile(container, {60, 30});
    QWidget *third = tile(container, {60, 30});
    for (QWidget *w : {first, hidden, third})
        layout->addWidget(w);
    // Qt's own layouts skip a hidden widget; this one must not. Were it skipped, the third tile
    // would stand at 66.
    hidden->hide();
    host.resize(1000, 1000);
    container->resize(400, 100);
    host.show();
    QCoreApplication::processEvents();
    // p = 1, s = 1: x = 1, 66, 131.
    QCOMPARE(third->pos(), QPoint(131, 0));
}

void tst_QTXFlowLayouts::propertyChangesAnnounceThemselves()
{
    QWidget host;
    auto *container = new QWidget(&host);
    auto *layout = new QTXHomeActionItemLayout(container);
    layout->addWidget(tile(container, {50, 20}));
    QStringList heard;
    for (const QString &type : {u"paddingChange"_s, u"scaleFactorChange"_s, u"totalHeightChange"_s})
        EventTarget::addEventListener(layout, type, this, [&heard](Event &e) { heard.append(e.type()); });
    host.resize(1000, 1000);
    container->resize(300, 100);
    host.show();
    QCoreApplication::processEvents();
    QCOMPARE(heard, QStringList{u"totalHeightChange"_s});
    QCOMPARE(layout->totalHeight(), 20.0 + 1 + 2);
    // The same value again does nothing; a new one is announced.
    layout->setPaddingContainer(1);
    layout->setScaleFactor(2);
    layout->setPaddingContainer(3);
    QCoreApplication::processEvents();
    // Both setters take effect in one layout pass, so the new height is announced once, after the
    // two properties.
    QCOMPARE(heard.mid(1), (QStringList{u"scaleFactorChange"_s, u"paddingChange"_s, u"totalHeightChange"_s}));
    // Padding 3 × scale 2 = 6, plus 2 × 2 = 4 at the bottom: 30 in all.
    QCOMPARE(layout->totalHeight(), 20.0 + 6 + 4);
    // An empty container still publishes the bottom room.
    QWidget emptyHost;
    auto *empty = new QWidget(&emptyHost);
    auto *none = new QTXHomeActionItemLayout(empty);
    none->setScaleFactor(1.5);
    empty->resize(100, 100);
    emptyHost.show();
    QCoreApplication::processEvents();
    QCOMPARE(none->totalHeight(), 3.0);
}

void tst_QTXFlowLayouts::alertRowFollowsItsPairs()
{
    QWidget host;
    auto *row = new QTXFlowAlertsContainer(&host);
    QList<QWidget *> pairs;
    for (int i = 0; i < 3; ++i) {
        pairs.append(tile(row, {90, 20}));
        row->addPair(pairs.last());
    }
    row->setGeometry(0, 0, 200, 10);
    host.resize(200, 300);
    host.show();
    row->setPaddingAlert(2);
    QCoreApplication::processEvents();
    QCOMPARE(pairs.at(0)->pos(), QPoint(0, 0));
    QCOMPARE(pairs.at(1)->pos(), QPoint(95, 0));
    // The third pair would end at 190 + 90 = 280, past the width of 200, so it wraps: x is the
    // padding 2 and y is 20 + 2 = 22.
    QCOMPARE(pairs.at(2)->pos(), QPoint(2, 22));
    QCOMPARE(row->alertLayout()->totalHeight(), 22.0 + 22 + 10);
    // The row was given a height of 10 and grows by itself to the 54 its layout needs.
    QCOMPARE(row->height(), 54);
}

QTEST_MAIN(tst_QTXFlowLayouts)
#include "tst_QTXFlowLayouts.moc"
