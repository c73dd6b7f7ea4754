/*
 * Checks an information pane made of a header and a column of caption and value rows, first
 * through its getters and then on painted pixels. The setters only store the title and the
 * content; validateNow() commits them and builds the rows, so the tests call it before they read
 * the rows.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXInfoPane.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXInfoPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rowsFollowContentArray();
    void equalListRebuildsNothing();
    void untitledPaneShowsEmptyHeader();
    void labelledLabelShowsAndEmptiesTexts();
    void rendersHeaderRowsAndBorder_data();
    void rendersHeaderRowsAndBorder();
};

void tst_QTXInfoPane::rowsFollowContentArray()
{
    QTXInfoPane pane;
    pane.setTitleText(u"Facility"_s);
    pane.setContentArray(
        {{u"Name:"_s, u"Harbour Bakery"_s}, {{}, u"12 Quay Street"_s}, {u"City:"_s, u"Leith"_s}});
    pane.validateNow();
    QCOMPARE(pane.rows().size(), 3);
    QCOMPARE(pane.header()->lblTxt(), u"Facility"_s);
    // A record with a null caption still makes a row, with an empty caption and its value shown.
    QCOMPARE(pane.rows().at(1)->lblTxt(), QString());
    QCOMPARE(pane.rows().at(1)->valueLabel()->text(), u"12 Quay Street"_s);

    pane.setContentArray({{u"Phone:"_s, u"0131 000"_s}});
    pane.validateNow();
    QCOMPARE(pane.rows().size(), 1);
    QCOMPARE(pane.rows().first()->lblTxt(), u"Phone:"_s);
    pane.setContentArray({});
    pane.validateNow();
    QVERIFY(pane.rows().isEmpty());
}

void tst_QTXInfoPane::equalListRebuildsNothing()
{
    QTXInfoPane pane;
    const QTXInfoContentList content{{u"A"_s, u"1"_s}};
    int changes = 0;
    EventTarget::addEventListener(&pane, u"contentArrayChange"_s, this, [&](Event &) { ++changes; });
    pane.setContentArray(content);
    pane.validateNow();
    // The row's address is kept to prove identity: if the equal list caused a rebuild, the first
    // row could be another object.
    LabelledLabel *row = pane.rows().first();
    pane.setContentArray(content);
    pane.validateNow();
    QCOMPARE(pane.rows().first(), row);
    QCOMPARE(changes, 1);
}

void tst_QTXInfoPane::untitledPaneShowsEmptyHeader()
{
    QWidget page;
    page.resize(300, 120);
    auto *pane = new QTXInfoPane(&page);
    pane->setGeometry(page.rect());
    page.show();
    QCoreApplication::processEvents();
    QCOMPARE(pane->header()->height(), 40);
    QVERIFY(pane->header()->showBG());
    const QImage image = test::rendered(pane);
    // x = 150 is the middle of the 300 wide page; with no title text there, the pixel must show
    // the header's own blue.
    QVERIFY(test::near(image.pixel(150, pane->header()->geometry().center().y()), qRgb(0x2E, 0x89, 0xC2)));
}

void tst_QTXInfoPane::labelledLabelShowsAndEmptiesTexts()
{
    LabelledLabel row;
    row.setLblTxt(u"Username:  "_s);
    row.setFieldTxt(u"auditor"_s);
    QCOMPARE(row.valueLabel()->text(), QString()); // texts wait for the commit
    row.validateNow();
    QCOMPARE(row.valueLabel()->text(), u"auditor"_s);
    row.setFieldTxt(QString());
    row.validateNow();
    QCOMPARE(row.valueLabel()->text(), QString());
    // Seven lines show five.
    row.setFieldTxt(u"1\n2\n3\n4\n5\n6\n7"_s);
    row.validateNow();
    // The limit lies between five and six line spacings, which leaves some room for margins but
    // none for a sixth line.
    QVERIFY(row.valueLabel()->maximumHeight() < row.valueLabel()->fontMetrics().lineSpacing() * 6);
    QVERIFY(row.valueLabel()->maximumHeight() >= row.valueLabel()->fontMetrics().lineSpacing() * 5);
}

void tst_QTXInfoPane::rendersHeaderRowsAndBorder_data()
{
    test::addPhoneAndTabletRows();
}

void tst_QTXInfoPane::rendersHeaderRowsAndBorder()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    // The scope object needs a name: an unnamed one would be destroyed at the end of its own
    // statement instead of at the end of the test.
    const test::DensityScope densityScope(density);
    // A density of 160 counts as scale 1, so 320 gives 2 and a header of 80 pixels.
    const double scale = density / 160.0;

    QWidget page;
    QPalette grey = page.palette();
    grey.setColor(QPalette::Window, QColor(0xDDDDDD));
    page.setPalette(grey);
    page.setAutoFillBackground(true);
    page.resize(size);
    auto *pane = new QTXInfoPane(&page);
    pane->setBorderColor(QColor(0x999999));
    pane->setTitleText(u"Schedule"_s);
    pane->setContentArray({{u"Visit date:"_s, u"4 May 2026"_s}, {u"Auditor:"_s, u"J. Smith"_s},
        {{}, u"Announced visit; the facility manager expects the auditor at the gate."_s}});
    pane->validateNow();
    const int width = size.width() - qRound(40 * scale);
    // heightForWidth() is -1 for a widget whose height does not depend on its width; the size hint
    // steps in then.
    pane->setGeometry(qRound(20 * scale), qRound(20 * scale), width,
        pane->heightForWidth(width) > 0 ? pane->heightForWidth(width) : pane->sizeHint().height());
    page.show();
    QCoreApplication::processEvents();
    const QImage image = test::rendered(&page);
    test::keepScreenshot(image, u"infopane-%1x%2"_s.arg(size.width()).arg(size.height()));

    // The header's geometry is relative to the pane, while the image shows the whole page, so it
    // is moved by the pane's position.
    const QRect header = pane->header()->geometry().translated(pane->pos());
    QCOMPARE(pane->header()->height(), qRound(40 * scale));
    QVERIFY(test::near(image.pixel(header.right() - 4, header.center().y()), qRgb(0x2E, 0x89, 0xC2)));
    // The border on the left edge, the white fill just inside it.
    QVERIFY(test::near(image.pixel(pane->x(), pane->y() + pane->height() - 3), qRgb(0x99, 0x99, 0x99)));
    QVERIFY(test::near(
        image.pixel(pane->x() + qRound(3 * scale), pane->y() + pane->height() - 4), qRgb(255, 255, 255)));
    // Rows sit 10 × scale apart below the header.
    const auto rows = pane->rows();
    // Each gap is measured from the lower edge of one part to the top of the next: 10 pixels at
    // scale 1, 20 at scale 2.
    QCOMPARE(rows.first()->y() - (pane->header()->y() + pane->header()->height()), qRound(10 * scale));
    QCOMPARE(rows.at(1)->y() - (rows.at(0)->y() + rows.at(0)->height()), qRound(10 * scale));
}

QTEST_MAIN(tst_QTXInfoPane)
#include "tst_QTXInfoPane.moc"
