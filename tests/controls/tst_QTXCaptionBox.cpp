/*
 * Checks caption fields that draw a coloured tab behind their text, and a label that comes with
 * white text on its box. Setters store new values and validateNow() applies them, so the tests
 * call it before reading sizes, rotation or the drawn box. The box is read both as a rectangle and
 * as pixels, because it can be larger than the widget that shows it.
 */
#include "controls/widgets/QTXBGLabel.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// As the form captions configure it: a blue tab with white text, top corners curved.
template <typename Box>
void formCaption(Box &box)
{
    // Callers run validateNow() afterwards and before they measure, since the size hint and box
    // are read from the applied state.
    box.setBgColor(0x3A9CCD);
    box.setLblColor(0xFFFFFF);
    box.setCornerRadius(8);
    box.setIsLeftCurved(true);
    box.setIsRightCurved(true);
    box.setIsLeftBottomCurved(false);
    box.setIsRightBottomCurved(false);
}
} // namespace

class tst_QTXCaptionBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void formCaptionDrawsABlueTab();
    void textAloneShowsNoBox();
    void rotationFollowsOnlyNewValues();
    void longerTextKeepsTheDrawnBox();
    void bgLabelIsWhiteTextOnItsBox();
    void tabStandsAtTheStartEdge_data();
    void tabStandsAtTheStartEdge();
};

void tst_QTXCaptionBox::tabStandsAtTheStartEdge_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// A caption given more room than its text keeps its tab and text at the edge
// where a line starts, and turns with a later change of direction.
void tst_QTXCaptionBox::tabStandsAtTheStartEdge()
{
    QFETCH(Qt::LayoutDirection, direction);
    QWidget host;
    // The host starts with the opposite direction, so the call after show() is a real change that
    // the visible tab must follow by inheriting it.
    host.setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    auto *tab = new VerticalStyleableTextField(&host);
    tab->setLblTxt(u"Notes"_s);
    formCaption(*tab);
    tab->validateNow();
    // The extra 200 of width separates the two edges; at its size hint the tab would fill the
    // widget and both sample points could be blue.
    tab->resize(tab->sizeHint().width() + 200, tab->sizeHint().height());
    host.resize(tab->width(), 100);
    host.show();
    host.setLayoutDirection(direction);
    QCOMPARE(tab->layoutDirection(), direction);
    // Pixel columns run from 0 to width - 1, so the mirror of column 10 is width - 1 - 10; in a
    // tab 300 wide that is 289.
    const int start = direction == Qt::LeftToRight ? 10 : tab->width() - 1 - 10;
    const int end = direction == Qt::LeftToRight ? tab->width() - 1 - 10 : 10;
    const QImage image = test::rendered(tab);
    const QRgb blue = qRgb(0x3A, 0x9C, 0xCD);
    QCOMPARE(image.pixel(start, tab->height() - 2), blue);
    QVERIFY(image.pixel(end, tab->height() - 2) != blue);
    const QRect text = tab->textPart()->geometry();
    if (direction == Qt::LeftToRight)
        QCOMPARE(text.left(), 10);
    else
        QCOMPARE(text.right(), tab->width() - 1 - 10);
}

void tst_QTXCaptionBox::formCaptionDrawsABlueTab()
{
    QWidget host;
    auto *tab = new VerticalStyleableTextField(&host);
    tab->setLblTxt(u"Notes"_s);
    formCaption(*tab);
    tab->validateNow();
    tab->resize(tab->sizeHint());
    host.resize(300, 100);
    host.show();
    const QSize text = tab->textSize();
    // For a text of 40 by 18 the size hint is 38 high and the box is 40 + 20 + 2 = 62 wide and 38
    // + 20 = 58 high, starting at x = 4. The box thus runs 20 below the widget, which cuts it off
    // there.
    QCOMPARE(tab->drawnBox(), QRectF(4, 0, text.width() + 20 + 2, tab->sizeHint().height() + 20));
    QCOMPARE(tab->sizeHint().height(), text.height() + 20);
    QCOMPARE(tab->textPart()->palette().color(QPalette::WindowText), QColor(0xFFFFFF));
    const QImage image = test::rendered(tab);
    QCOMPARE(image.pixel(10, tab->height() - 2), qRgb(0x3A, 0x9C, 0xCD));
    // Curved on top: the top-left corner shows the ground, the bottom-left the tab.
    QVERIFY(image.pixel(5, 0) != qRgb(0x3A, 0x9C, 0xCD));
    // x = 4 is the box's left edge, so a curve at the bottom left would show here as another
    // colour.
    QCOMPARE(image.pixel(4, tab->height() - 1), qRgb(0x3A, 0x9C, 0xCD));
    // No validateNow() follows: being disabled must show at the next painting.
    tab->setIsDisabled(true);
    QCOMPARE(test::rendered(tab).pixel(10, tab->height() - 2), qRgb(0xFF, 0xFF, 0xFF));
}

void tst_QTXCaptionBox::textAloneShowsNoBox()
{
    VerticalStyleableTextField tab;
    tab.setLblTxt(u"Notes"_s);
    tab.validateNow();
    QVERIFY(tab.drawnBox().isEmpty());
    QCOMPARE(tab.textPart()->text(), u"Notes"_s);
    // A box property changed while the text was still empty is drawn once the text has a size.
    VerticalStyleableTextField later;
    later.setBgColor(0x3A9CCD);
    later.validateNow();
    QVERIFY(later.drawnBox().isEmpty());
    later.setLblTxt(u"Attachments"_s);
    later.validateNow();
    QVERIFY(!later.drawnBox().isEmpty());
}

void tst_QTXCaptionBox::rotationFollowsOnlyNewValues()
{
    VerticalStyleableTextField tab;
    tab.setLblTxt(u"Notes"_s);
    tab.setLblRotation(270);
    tab.validateNow();
    // On a new field 270 changes nothing and the text stays flat. Only after 90 has been set does
    // the same 270 count as new.
    QCOMPARE(tab.appliedRotation(), 0);
    const QSize flat = tab.textSize();
    tab.setLblRotation(90);
    tab.setLblRotation(270);
    tab.validateNow();
    QCOMPARE(tab.appliedRotation(), 270);
    // A quarter turn swaps the sides: a flat text of 40 by 18 becomes 18 by 40.
    QCOMPARE(tab.textSize(), flat.transposed());
}

void tst_QTXCaptionBox::longerTextKeepsTheDrawnBox()
{
    VerticalStyleableTextField tab;
    tab.setLblTxt(u"PIN"_s);
    formCaption(tab);
    tab.validateNow();
    const QRectF drawn = tab.drawnBox();
    tab.setLblTxt(u"Predefined notes and policies"_s);
    tab.validateNow();
    // New text alone leaves the box as it was, even when the text outgrows it. Changing a box
    // property, here the colour, has it measured again from the current text.
    QCOMPARE(tab.drawnBox(), drawn);
    tab.setBgColor(0x2E89C2);
    tab.validateNow();
    QVERIFY(tab.drawnBox().width() > drawn.width());
}

void tst_QTXCaptionBox::bgLabelIsWhiteTextOnItsBox()
{
    QTXBGLabel label;
    label.setLblTxt(u"Read only"_s);
    label.validateNow();
    QCOMPARE(label.lblColor(), 0xFFFFFFu);
    QCOMPARE(label.tfStyleName(), u"text16HelveticaNormalWhiteNonCFF"_s);
    QCOMPARE(label.textPart()->palette().color(QPalette::WindowText), QColor(0xFFFFFF));
    // The text starts 10 in from the left and 5 down from the top of the label.
    QCOMPARE(label.textPart()->geometry().topLeft(), QPoint(10, 5));
}

QTEST_MAIN(tst_QTXCaptionBox)
#include "tst_QTXCaptionBox.moc"
