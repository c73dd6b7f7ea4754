/*
 * Drives the alert detail row through real layout, painting and mouse input. Each test first sets
 * the screen size, orientation and scale in AuditConstants, which the whole program shares, then
 * builds rows from one sample alert and measures the result: where the label pairs fall, whether
 * an icon takes room in front of them, which background is painted and which event a tap sends.
 * Because that state outlasts a test, a new test has to call useScreen before it creates a row, as
 * the present ones do.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXFlowAlertsContainer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailEvent.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

// The layout test relies on there being three pairs: with two to a line, the third must start a
// second line.
QTXAlertVO sampleRow(const QString &iconType)
{
    return {u"VisitMainView"_s, u"V1001"_s, iconType,
        {{u"Audit"_s, u"A1001"_s}, {u"Deadline"_s, u"03/02/2026"_s},
            {u"Facility"_s, u"Harbour Street Kitchen"_s}}};
}

// A square size counts as portrait, since only a width greater than the height gives landscape.
void useScreen(const QSize &size, double scale)
{
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    AuditConstants::setAppOrientation(
        size.width() > size.height() ? QString(AuditConstants::LANDSCAPE_MODE) : u"PORTRAIT"_s);
    AuditConstants::setAppScaleFactor(scale);
}

} // namespace

class tst_ZVAlertDetailRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(); }

    void pairsFlowByOrientation_data();
    void pairsFlowByOrientation();
    void iconAndBackground();
    void flagIconsStandOutOfTheRow_data();
    void flagIconsStandOutOfTheRow();
    void tapSendsTheRow();
};

// The scale is density / 160, so 720 x 1280 at 320 has scale 2 and stands for 360 x 640, and 1536
// x 1152 at 240 has scale 1.5 and stands for 1024 x 768. The expected flow follows the orientation
// alone, not the size.
void tst_ZVAlertDetailRenderer::pairsFlowByOrientation_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("density");
    QTest::addColumn<bool>("twoToALine");
    QTest::newRow("phone portrait") << QSize(360, 640) << 160 << false;
    QTest::newRow("phone landscape") << QSize(640, 360) << 160 << true;
    QTest::newRow("tablet portrait") << QSize(768, 1024) << 160 << false;
    QTest::newRow("tablet landscape") << QSize(1024, 768) << 160 << true;
    QTest::newRow("phone portrait, dense") << QSize(720, 1280) << 320 << false;
    QTest::newRow("tablet landscape, 240") << QSize(1536, 1152) << 240 << true;
}

void tst_ZVAlertDetailRenderer::pairsFlowByOrientation()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    QFETCH(bool, twoToALine);
    DensityScope scope(density);
    useScreen(size, density / 160.0);

    QTXVerticalList list;
    list.resize(size);
    for (int i = 0; i < 3; ++i) {
        auto *row = new ZVAlertDetailRenderer(i);
        // Row 0 carries an icon and the other two none, so both layouts are measured in each case.
        row->setData(sampleRow(i == 0 ? u"FLG_LOCKED"_s : QString()));
        list.addRow(row);
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Positions are read only after the list has laid itself out and the pending events have run;
    // before that the geometry could be stale.
    list.validateNow();
    QCoreApplication::processEvents();

    const auto rows = list.dataGroup()->findChildren<ZVAlertDetailRenderer *>();
    QCOMPARE(rows.size(), 3);
    for (ZVAlertDetailRenderer *row : rows) {
        const QList<LabelledLabel *> pairs = row->pairs();
        QCOMPARE(pairs.size(), 3);
        QCOMPARE(pairs.at(0)->lblTxt(), u"Audit"_s);
        // Equal y means that the first two pairs share a line, which is expected in landscape
        // only.
        QCOMPARE(pairs.at(0)->y() == pairs.at(1)->y(), twoToALine);
        QVERIFY(pairs.at(2)->y() > pairs.at(0)->y());
        // Every pair lies inside its row, with its texts whole.
        for (LabelledLabel *pair : pairs) {
            const QRect inRow(pair->mapTo(row, QPoint(0, 0)), pair->size());
            QVERIFY(row->rect().contains(inRow));
            const QLabel *value = pair->valueLabel();
            QVERIFY(
                value->width() >= value->fontMetrics().horizontalAdvance(value->text()) || value->wordWrap());
        }
        QVERIFY(row->height() >= row->container()->height());
    }
    keepScreenshot(rendered(&list),
        u"ZVAlertDetailRenderer-%1x%2-%3"_s.arg(size.width()).arg(size.height()).arg(density));
}

void tst_ZVAlertDetailRenderer::iconAndBackground()
{
    useScreen(QSize(360, 640), 1);
    ZVAlertDetailRenderer first(0);
    // The lower-case name must find its icon as the upper-case ones do, while FLG_RUSH leaves the
    // row without one.
    first.setData(sampleRow(u"flg_unannounced_visit"_s));
    ZVAlertDetailRenderer second(1);
    second.setData(sampleRow(u"FLG_RUSH"_s));
    QVERIFY(first.hasIcon());
    QVERIFY(!second.hasIcon());
    QCOMPARE(first.backgroundColor(), QColor(0xF1F1F1));
    QCOMPARE(second.backgroundColor(), QColor(0xFFFFFF));
    // The pairs start after the icon, and at the padding without one.
    first.resize(360, first.sizeHint().height());
    second.resize(360, second.sizeHint().height());
    QVERIFY(first.container()->x() > second.container()->x());
    QCOMPARE(second.container()->x(), 10);
    // Pixel (2, 2) lies inside the padding of 10, clear of icon and text, so it shows the bare
    // background.
    const QImage image = rendered(&second);
    QVERIFY(near(image.pixel(2, 2), qRgb(0xFF, 0xFF, 0xFF)));
    QVERIFY(near(rendered(&first).pixel(2, 2), qRgb(0xF1, 0xF1, 0xF1)));
}

// Every flag's picture can be made out on the grey and on the white rows.
void tst_ZVAlertDetailRenderer::flagIconsStandOutOfTheRow_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("index");
    for (const char *flag : {"FLG_SPECIAL_INSTRUCTIONS", "FLG_ANNOUNCED_VISIT", "FLG_UNANNOUNCED_VISIT",
             "FLG_REVIEW_REQUIRED", "FLG_ATTEMPTED", "FLG_LOCKED"})
        for (const int index : {0, 1})
            QTest::addRow("%s %s", flag, index == 0 ? "grey" : "white") << QString::fromLatin1(flag) << index;
}

void tst_ZVAlertDetailRenderer::flagIconsStandOutOfTheRow()
{
    QFETCH(QString, flag);
    QFETCH(int, index);
    useScreen(QSize(360, 640), 1);
    ZVAlertDetailRenderer row(index);
    row.setData(sampleRow(flag));
    QVERIFY(row.hasIcon());
    row.resize(360, row.sizeHint().height());
    // The picture sits at the padding, in front of the pairs.
    const QRect picture(10, 10, row.container()->x() - 18, row.container()->x() - 18);
    // The square measured starts at the padding of 10, and its side is the container's x less 18,
    // that is less the 10 in front and 8 behind. If the row's spacing changes, these numbers must
    // follow.
    const double contrast = standOut(rendered(&row), picture);
    QVERIFY2(contrast >= 2, qPrintable(u"contrast %1"_s.arg(contrast)));
}

void tst_ZVAlertDetailRenderer::tapSendsTheRow()
{
    useScreen(QSize(360, 640), 1);
    QWidget host;
    // The host is the row's parent and deletes it, so the row needs no delete of its own.
    auto *row = new ZVAlertDetailRenderer(0, &host);
    row->setData(sampleRow(QString()));
    row->resize(360, row->sizeHint().height());
    host.resize(360, 640);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QList<QTXAlertVO> tapped;
    // The listener sits on the host, not on the row, so the event has to reach the parent widget.
    // The lambda appends a copy of the row data, and one click may add only one.
    EventTarget::listen<ZVAlertDetailEvent>(&host, QString(ZVAlertDetailEvent::ITEM_CLICK), &host,
        [&](ZVAlertDetailEvent &event) { tapped.append(event.row); });
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    QCOMPARE(tapped.size(), 1);
    QCOMPARE(tapped.first(), sampleRow(QString()));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_ZVAlertDetailRenderer)
#include "tst_ZVAlertDetailRenderer.moc"
