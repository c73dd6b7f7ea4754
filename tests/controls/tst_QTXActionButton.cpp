/*
 * Puts a filled action button and an icon link through enabling, presses, releases and enter
 * events, and compares what they report with what they paint. Each test builds its own widget on
 * the stack, so no widget state passes from one test to the next. The button's state drives its
 * skin, which holds the label, so state, fill, border and label are checked at the same moment.
 * Functions ending in _data run first and fill the rows that the test of the same name reads with
 * QFETCH.
 */
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXActionButtonSkin.h"
#include "controls/widgets/QTXLinkButton.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXActionButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so every widget here is built with the application styles
    // already in place.
    void initTestCase() { test::useApplicationStyles(160); }
    // The pattern matches any text, so a single Qt warning fails the running test even when all
    // its comparisons hold. It is set again before each test because Qt Test drops it when a test
    // function ends.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void disabledLookAndBack();
    void pressedLookFollowsTheFinger_data();
    void pressedLookFollowsTheFinger();
    void shapeReachesPastTheEdges();
    void skinFollowsTheButtonsState_data();
    void skinFollowsTheButtonsState();
    void linkGreysWhilePressed_data();
    void linkGreysWhilePressed();
    void linkAlignment_data();
    void linkAlignment();
};

void tst_QTXActionButton::disabledLookAndBack()
{
    QTXActionButton button(u"Perform"_s);
    button.resize(120, 45);
    button.show();
    // Read before the button is disabled, so the last colour check can prove that the style's own
    // text colour comes back and not some fixed default.
    const QColor styleText = button.labelPart()->palette().color(QPalette::WindowText);
    // Pixel (60, 5) is halfway across and near the top edge, where the fill shows above the text.
    // The same point is read in all three phases, so only the fill can change the result.
    QCOMPARE(test::rendered(&button).pixel(60, 5), qRgb(0x3A, 0x9C, 0xCD));
    button.setEnabled(false);
    QCOMPARE(button.state(), u"disabled"_s);
    QCOMPARE(button.currentFill(), QColor(0xCCCCCC));
    QCOMPARE(button.currentBorder(), QColor(0xCCCCCC));
    QCOMPARE(test::rendered(&button).pixel(60, 5), qRgb(0xCC, 0xCC, 0xCC));
    // rgb() carries 0xFF in its alpha byte; the mask removes it so that 0xFF999999 compares equal
    // to 0x999999.
    QCOMPARE(button.labelPart()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0x999999u);
    button.setEnabled(true);
    QCOMPARE(test::rendered(&button).pixel(60, 5), qRgb(0x3A, 0x9C, 0xCD));
    QCOMPARE(button.labelPart()->palette().color(QPalette::WindowText), styleText);
    // The click comes after the disabled phase to show that input works again, not just the
    // colours.
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
}

void tst_QTXActionButton::pressedLookFollowsTheFinger_data()
{
    QTest::addColumn<bool>("styled");
    QTest::addColumn<QColor>("pressed");
    QTest::newRow("style sets the down colours") << true << QColor(0x174577);
    QTest::newRow("without them it looks as before") << false << QColor(0x3A9CCD);
}

void tst_QTXActionButton::pressedLookFollowsTheFinger()
{
    QFETCH(bool, styled);
    QFETCH(QColor, pressed);
    // The style is registered for both rows; they differ only in whether the button takes its
    // name. The plain row therefore also shows that down colours of a style the button does not
    // use have no effect on it.
    StyleRegistry::instance().setValue(u"probeDown"_s, u"downBGColor"_s, u"#174577"_s);
    StyleRegistry::instance().setValue(u"probeDown"_s, u"downStrokeColor"_s, u"#102030"_s);
    QTXActionButton button(u"Day"_s);
    if (styled)
        button.setStyleName(u"probeDown"_s);
    button.resize(100, 45);
    button.show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(button.state(), u"down"_s);
    QCOMPARE(button.currentFill(), pressed);
    // The point (8, 38) lies near the lower left corner of the 100 by 45 button, clear of the
    // centred text, so it shows the plain fill.
    QCOMPARE(test::rendered(&button).pixel(8, 38), pressed.rgb());
    QCOMPARE(button.currentBorder(), styled ? QColor(0x102030) : QColor(0x3A9CCD));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(test::rendered(&button).pixel(8, 38), qRgb(0x3A, 0x9C, 0xCD));
}

void tst_QTXActionButton::shapeReachesPastTheEdges()
{
    QTXActionButton button(u"Review"_s);
    button.resize(90, 45);
    // The shape starts at the origin and is 2 units larger each way than the widget: 90 by 45
    // gives 92 by 47. Its right and bottom edges thus fall outside the widget.
    QCOMPARE(button.outerShape(), QRectF(0, 0, 92, 47));
    QVERIFY(button.minimumHeight() >= 45);
}

void tst_QTXActionButton::skinFollowsTheButtonsState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("opacity");
    QTest::newRow("up") << u"up"_s << 1.0;
    QTest::newRow("over") << u"over"_s << 1.0;
    QTest::newRow("down") << u"down"_s << 1.0;
    QTest::newRow("disabled") << u"disabled"_s << 0.5;
}

// The skin holds the label alone and follows the button; in "disabled" the label is
// drawn at half opacity over the grey fill, so its darkest pixel lies halfway
// between the disabled text colour and the fill.
void tst_QTXActionButton::skinFollowsTheButtonsState()
{
    QFETCH(QString, state);
    QFETCH(double, opacity);
    QTXActionButton button(u"MMMM"_s);
    button.resize(160, 45);
    button.show();
    QTXActionButtonSkin *skin = button.skin();
    // findChildren() searches the whole subtree, so this also fails if the skin gains a nested
    // widget.
    QCOMPARE(skin->findChildren<QWidget *>(), (QList<QWidget *>{button.labelPart()}));
    QCOMPARE(skin->currentState(), u"up"_s);
    if (state == u"over"_s) {
        // The enter event is built by hand and sent straight to the button, so the result does not
        // depend on where the real pointer is. The "up" row matches none of the branches and
        // checks the untouched button.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&button, &enter);
    } else if (state == u"down"_s) {
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 20));
    } else if (state == u"disabled"_s) {
        button.setEnabled(false);
    }
    QCOMPARE(skin->currentState(), state);
    QCOMPARE(button.state(), state);
    QCOMPARE(skin->opacity(), opacity);
    if (state == u"disabled"_s) {
        const QImage image = test::rendered(&button);
        // geometry() is in the coordinates of the skin's parent. Using it on the button's image
        // relies on the skin being placed directly in the button and on one image pixel per unit.
        const QRect text = skin->geometry();
        // Starts at white and only goes down. Text and fill are both greys, so the green channel
        // alone gives the brightness. Half of 0x99 and half of 0xCC is (153 + 204) / 2 = 178.5,
        // about 0xB2; the tolerance of 6 still rules out 0x99, which is 25 away.
        int darkest = 255;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                darkest = qMin(darkest, qGreen(image.pixel(x, y)));
        // #999999 at half opacity over #CCCCCC; the label at full opacity would reach 0x99.
        QVERIFY2(qAbs(darkest - 0xB2) <= 6, qPrintable(QString::number(darkest, 16)));
        button.setEnabled(true);
        QCOMPARE(skin->currentState(), u"up"_s);
        QCOMPARE(skin->opacity(), 1.0);
    }
    if (state == u"down"_s) {
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(skin->currentState(), u"up"_s);
    }
}

void tst_QTXActionButton::linkGreysWhilePressed_data()
{
    QTest::addColumn<bool>("rollOver");
    QTest::addColumn<QColor>("whilePressed");
    QTest::newRow("roll-over") << true << QColor(0x999999);
    QTest::newRow("no roll-over keeps black") << false << QColor(Qt::black);
}

void tst_QTXActionButton::linkGreysWhilePressed()
{
    QFETCH(bool, rollOver);
    QFETCH(QColor, whilePressed);
    QTXLinkButton link;
    link.setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
    link.setLabel(u"Forgot PIN?"_s);
    link.setRollOver(rollOver);
    link.resize(300, 40);
    link.show();
    // A failed QVERIFY leaves the test, so the pointer is checked before the next line
    // dereferences it.
    QVERIFY(link.iconPart());
    QVERIFY(!link.iconPart()->pixmap().isNull());
    QSignalSpy clicks(&link, &QTXLinkButton::clicked);
    // Reads the palette afresh on each call, so one lambda serves before, during and after the
    // press.
    const auto colour = [&link] { return link.labelPart()->palette().color(QPalette::WindowText); };
    QCOMPARE(colour(), QColor(Qt::black));
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(colour(), whilePressed);
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(colour(), QColor(Qt::black));
    // Holds for both rows: roll-over decides the colour only, and a press and release inside the
    // link counts as one click either way.
    QCOMPARE(clicks.size(), 1);
}

void tst_QTXActionButton::linkAlignment_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("expected");
    // A null string marks the row in which the setter is never called, so it checks the starting
    // alignment. An empty string would not do, as isNull() is false for u""_s.
    QTest::newRow("never set") << QString() << int(Qt::AlignLeft);
    QTest::newRow("right") << u"txtAlignRight"_s << int(Qt::AlignRight);
    QTest::newRow("centre") << u"txtAlignCenter"_s << int(Qt::AlignHCenter);
    QTest::newRow("anything else centres") << u"middle"_s << int(Qt::AlignHCenter);
}

void tst_QTXActionButton::linkAlignment()
{
    QFETCH(QString, align);
    QFETCH(int, expected);
    QTXLinkButton link;
    link.setIconType(QString(QTXLinkButton::ARROW_ICON_NEXT));
    link.setLabel(u"Not JSMITH"_s);
    if (!align.isNull())
        link.setTxtAlign(align);
    link.resize(300, 40);
    link.show();
    // The picture is dropped; the call is there so that the link has been rendered before its
    // alignment is read.
    test::rendered(&link);
    // The mask strips the vertical flags, leaving one horizontal flag to compare.
    QCOMPARE(int(link.labelPart()->alignment() & Qt::AlignHorizontal_Mask), expected);
}

QTEST_MAIN(tst_QTXActionButton)
#include "tst_QTXActionButton.moc"
