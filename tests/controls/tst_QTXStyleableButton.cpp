/*
 * Checks a toggle button by driving it with synthetic mouse events and setters, then reading back
 * its fill colour, selected state, rendered pixels and measurements. Each test builds its own
 * button, but the style registry is one shared instance, so a value written by one test stays
 * there for those that run later; the tests that write to it therefore use style names of their
 * own. Selection changes are heard through listeners, on the button itself or on its parent page.
 */
#include "controls/widgets/QTXStyleableButton.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXStyleableButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    // The pattern matches every message, so any warning fails the running test. Qt Test drops this
    // setting after each test function, which is why it is made here and not once in
    // initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void tapsAlternateSelectionAndAnnounce();
    void holdShowsDownColourUntilRelease();
    void releaseOutsideDoesNotFlip();
    void disabledLooksDisabledWhateverSelected();
    void selectedColourIsFixed();
    void cornerRadiusScalesToWholePixels();
};

void tst_QTXStyleableButton::tapsAlternateSelectionAndAnnounce()
{
    QWidget page;
    page.resize(200, 100);
    auto *button = new QTXStyleableButton(&page);
    button->setGeometry(10, 10, 100, 40);
    page.show();
    QList<bool> announced;
    // Listening on the page proves that the event travels up from the button. The handler reads
    // isSelected() during delivery, so the new state has to be in place before the event is sent.
    EventTarget::addEventListener(&page, QTXStyleableButton::SELECTED_STATE_CHANGE, this,
        [&](Event &e) { announced << static_cast<QTXStyleableButton *>(e.target())->isSelected(); });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->currentFill(), QColor(0x4E7FA0));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->currentFill(), StyleRegistry::instance().color({}, u"normalColor"_s, QColor(0xA9A9A9)));
    QCOMPARE(announced, (QList<bool>{true, false}));
}

void tst_QTXStyleableButton::holdShowsDownColourUntilRelease()
{
    QTXStyleableButton button;
    button.setStyleName(u"greyStylableButton"_s);
    button.resize(100, 40);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(
        button.currentFill(), StyleRegistry::instance().color(u"greyStylableButton"_s, u"downColor"_s, {}));
    QTest::mouseRelease(&button, Qt::LeftButton);
    QVERIFY(!button.isPressed());
}

void tst_QTXStyleableButton::releaseOutsideDoesNotFlip()
{
    QTXStyleableButton button;
    button.resize(100, 40);
    int changes = 0;
    EventTarget::addEventListener(
        &button, QTXStyleableButton::SELECTED_STATE_CHANGE, this, [&](Event &) { ++changes; });
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // The press began inside the 100 pixel wide button, but x = 300 lies well outside, so this is
    // an abandoned tap: no flip and no event.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 5));
    QVERIFY(!button.isSelected());
    QCOMPARE(changes, 0);
    QCOMPARE(button.currentFill(), QColor(0xA9A9A9));
}

void tst_QTXStyleableButton::disabledLooksDisabledWhateverSelected()
{
    QWidget page;
    page.resize(120, 60);
    auto *button = new QTXStyleableButton(&page);
    button->setLabel(u"P"_s);
    button->setGeometry(0, 0, 120, 60);
    button->setSelected(true);
    button->setEnabled(false);
    page.show();
    const QImage image = test::rendered(&page);
    // The button was selected before it was disabled, so grey here means that the disabled look
    // wins. Enabling it again must bring back the selected blue without another setSelected().
    QVERIFY(test::near(image.pixel(60, 5), qRgb(0xCC, 0xCC, 0xCC)));
    button->setEnabled(true);
    QVERIFY(test::near(test::rendered(&page).pixel(60, 5), qRgb(0x4E, 0x7F, 0xA0)));
}

void tst_QTXStyleableButton::selectedColourIsFixed()
{
    StyleRegistry::instance().setValue(u"probeButton"_s, u"selectedColor"_s, u"#FF0000"_s);
    QTXStyleableButton button;
    button.setStyleName(u"probeButton"_s);
    button.setSelected(true);
    // The red registered for this style name is ignored: a selected button keeps its blue.
    QCOMPARE(button.currentFill(), QColor(0x4E7FA0));
}

void tst_QTXStyleableButton::cornerRadiusScalesToWholePixels()
{
    StyleRegistry::instance().setValue(u"scaled133"_s, u"scaleFactor"_s, 1.33);
    QTXStyleableButton button;
    button.setStyleName(u"scaled133"_s);
    // The scaled size is rounded to a whole pixel: 40 * 1.33 = 53.2 gives 53. In the hint below,
    // 50 * 1.33 = 66.5 rounds up to 67.
    QCOMPARE(button.cornerRadius(), 53);
    QCOMPARE(button.minimumSizeHint(), QSize(qRound(50 * 1.33), qRound(40 * 1.33)));
}

QTEST_MAIN(tst_QTXStyleableButton)
#include "tst_QTXStyleableButton.moc"
