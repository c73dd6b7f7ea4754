/*
 * Checks the drop-down's skin and the spinner skin in its pop-up, by state and by rendered pixels.
 * A test typically writes style values to the global registry, builds a screen with a list using
 * that style name, opens the list and samples colours at known points. Closing is an event that
 * the skin sends to the list, which then takes the wheel's item. The pop-up and its parts exist
 * only between opening and closing, so pointers to them must be fetched again after each opening.
 * The spinner tests work on a spinner skin alone, without a list.
 */
#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxDropDownListSkin.h"
#include "legacy/widgets/QtxSpinnerListScrollerSkin.h"
#include "legacy/widgets/QtxSpinnerListSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/PopUpLayer.h"
#include "platform/ui/SpinnerWheel.h"
#include "platform/ui/StyleRegistry.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Tests use the positions 0 for Touch, 1 for Mouse and 2 for Pen. The labels are shown, and the
// values serve to select an item.
QVariantList modes()
{
    return {QVariantMap{{u"label"_s, u"Touch"_s}, {u"value"_s, u"touch"_s}},
        QVariantMap{{u"label"_s, u"Mouse"_s}, {u"value"_s, u"mouse"_s}},
        QVariantMap{{u"label"_s, u"Pen"_s}, {u"value"_s, u"pen"_s}}};
}

// A screen with the list near its top, as the preferences window holds one.
struct Screen {
    // Owns everything on the screen: page is its child, and adding the list to the column makes
    // the list a child of page.
    QWidget window;
    QtxDropDownList *list = nullptr;

    explicit Screen(const QString &styleName = {})
    {
        window.resize(400, 500);
        QPalette p = window.palette();
        // This colour is the reference for later pixel checks. Its blue of 0x99 shows whether a
        // shadow darkens the screen, and it shines through a half-transparent border.
        p.setColor(QPalette::Window, QColor(0x336699));
        window.setPalette(p);
        window.setAutoFillBackground(true);
        // The window itself has no layout: one would give it size limits the offscreen screen refuses.
        auto *page = new QWidget(&window);
        page->resize(window.size());
        auto *column = new QVBoxLayout(page);
        list = new QtxDropDownList;
        list->setStyleName(styleName);
        list->setDataProvider(modes());
        // Index 0 is chosen from the start, so the wheel opens at Touch and the row offsets used
        // in the tests count from there.
        list->setSelectedIndex(0);
        column->addWidget(list);
        column->addStretch(1);
        // The window is shown here, so settings that must precede the skin cannot be tested with
        // this struct. Tests that need exposure wait for it themselves.
        window.show();
    }
    QImage shown() { return test::rendered(&window); }
    // Turns a point in a widget into the coordinates of the picture from shown(), which covers the
    // whole window.
    QPoint onScreen(QWidget *w, QPoint at) { return w->mapTo(&window, at); }
};

// Compares channel by channel and ignores alpha. The tolerance leaves room for rounding when
// colours are blended.
bool near(QRgb seen, QRgb wanted, int tolerance = 6)
{
    return qAbs(qRed(seen) - qRed(wanted)) <= tolerance && qAbs(qGreen(seen) - qGreen(wanted)) <= tolerance
        && qAbs(qBlue(seen) - qBlue(wanted)) <= tolerance;
}

QString hex(QRgb c)
{
    // The mask drops the alpha byte and the padding keeps six digits, so 0xFF00FF00 reads
    // "#00ff00".
    return u"#%1"_s.arg(c & 0xFFFFFF, 6, 16, QChar(u'0'));
}
} // namespace

class tst_QtxDropDownListSkin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // The density class is global; setting it back here keeps a test that failed midway from
    // affecting the next one.
    void cleanup() { StyleRegistry::instance().setDensityClass(160); }

    void valuesSetBeforeTheSkinShowOnceItIsAdded();
    void closeButtonSendsCloseDropDownOnTheListOnly();
    void popUpPartsLiveOnlyWhileOpen();
    void tapBesideThePopUpOrEscapeChoosesNothing_data();
    void tapBesideThePopUpOrEscapeChoosesNothing();
    void emptyWheelOnlyCloses();
    void disabledListIsHalfOpaqueAndDoesNotOpen();
    void panelFollowsItsStyle_data();
    void panelFollowsItsStyle();
    void openButtonCornerFollowsTheStyle_data();
    void openButtonCornerFollowsTheStyle();
    void spinnerSideStrips_data();
    void spinnerSideStrips();
    void spinnerMeasuresAndStates();
    void onlyAColourLeavesTheRowsMeasured();
    void highlightCaptureIsOnBlack();
};

void tst_QtxDropDownListSkin::valuesSetBeforeTheSkinShowOnceItIsAdded()
{
    // A plain window is used in place of Screen, since the values must be set while the list has
    // no skin yet.
    QWidget window;
    window.resize(300, 100);
    auto *list = new QtxDropDownList(&window);
    list->setLabel(u"Camera"_s);
    list->setRequired(true);
    list->setColon(true);
    list->setAlignWidth(150);
    list->setDataProvider(modes());
    // The value "mouse" is looked up among the items, so the data provider must already be set.
    // The display later shows the label, "Mouse".
    list->setSelectedItem(u"mouse"_s);
    QVERIFY(!list->skin());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtxDropDownListSkin *skin = list->skin();
    QVERIFY(skin);
    QCOMPARE(skin->labelLab()->text(), u"Camera"_s);
    QVERIFY(skin->labelColon()->isVisible());
    QVERIFY(skin->labelRequired()->isVisible());
    QCOMPARE(skin->grpLabel()->width(), 150);
    QCOMPARE(skin->labelDisplay()->text(), u"Mouse"_s);
    QCOMPARE(skin->currentState(), u"normal"_s);
}

// The skin tells its owner of the tap with the named event; the event stays on the list.
void tst_QtxDropDownListSkin::closeButtonSendsCloseDropDownOnTheListOnly()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    int onList = 0;
    int onWindow = 0;
    EventTarget::addEventListener(s.list, u"closeDropDown"_s, this, [&onList](Event &) { ++onList; });
    // The window is an ancestor of the list. A count of 0 here shows that the event does not
    // travel upwards.
    EventTarget::addEventListener(&s.window, u"closeDropDown"_s, this, [&onWindow](Event &) { ++onWindow; });
    QSignalSpy changed(s.list, &QtxDropDownList::indexChanged);
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    SpinnerWheel *wheel = s.list->spinner();
    QVERIFY(wheel);
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rowCentre(2));
    QTest::mouseClick(s.list->closeButton(), Qt::LeftButton);
    QCOMPARE(onList, 1);
    QCOMPARE(onWindow, 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.list->selectedIndex(), 2);

    // The list closes on the event itself, whoever sends it.
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    // The wheel reopened at index 2, so an offset of -1 leads to index 1.
    QTest::mouseClick(s.list->spinner(), Qt::LeftButton, {}, s.list->spinner()->rowCentre(-1));
    Event close(QtxDropDownList::CLOSE_DROP_DOWN);
    // Sent by hand, the event must do what the close button does: take the wheel's item and close,
    // here changing the index from 2 to 1.
    EventTarget::dispatchEvent(s.list, close);
    QVERIFY(!s.list->isOpen());
    QCOMPARE(s.list->selectedIndex(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last(), (QVariantList{2, 1}));
    // Closed, the event changes nothing.
    EventTarget::dispatchEvent(s.list, close);
    // The count stays at 2, so a late or repeated close event on a closed list announces no
    // change.
    QCOMPARE(changed.count(), 2);
}

void tst_QtxDropDownListSkin::popUpPartsLiveOnlyWhileOpen()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QtxDropDownListSkin *skin = s.list->skin();
    QVERIFY(!skin->popUp() && !skin->dropDown() && !skin->spinner() && !skin->btnClose());
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    QCOMPARE(skin->currentState(), u"open"_s);
    // A QPointer turns null when its object is deleted, so the deletion can be observed below
    // without touching a dangling pointer.
    QPointer<PopUpLayer> first = skin->popUp();
    QVERIFY(first && skin->dropDown() && skin->spinner() && skin->btnClose());
    QCOMPARE(first->host(), &s.window);
    // The panel lies under the list, inside the screen.
    const QRect panel(skin->dropDown()->mapTo(&s.window, QPoint()), skin->dropDown()->size());
    // The point (0, height) is the first row below the list, so the panel starts directly there
    // with neither gap nor overlap.
    QCOMPARE(panel.top(), s.list->mapTo(&s.window, QPoint(0, s.list->height())).y());
    QVERIFY(s.window.rect().contains(panel));
    QCOMPARE(s.list->spinner()->items(), (QStringList{u"Touch"_s, u"Mouse"_s, u"Pen"_s}));
    QTest::mouseClick(s.list->closeButton(), Qt::LeftButton);
    QCOMPARE(skin->currentState(), u"normal"_s);
    // The skin forgets its parts at once, while the layer itself may be deleted a little later.
    // That is why the next check polls.
    QVERIFY(!skin->popUp() && !skin->dropDown() && !skin->spinner() && !skin->btnClose());
    QTRY_VERIFY(first.isNull());
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    // Opening a second time must build a new pop-up, as the first has been deleted.
    QVERIFY(skin->popUp());
}

void tst_QtxDropDownListSkin::tapBesideThePopUpOrEscapeChoosesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("tap beside") << false;
    // Sent to the window, as a keyboard's key goes to whatever has the focus.
    QTest::newRow("escape") << true;
}

void tst_QtxDropDownListSkin::tapBesideThePopUpOrEscapeChoosesNothing()
{
    QFETCH(bool, escape);
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QSignalSpy changed(s.list, &QtxDropDownList::indexChanged);
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    // The wheel is moved to Mouse first. Otherwise a wrongly taken choice would be index 0 again
    // and could go unnoticed.
    QTest::mouseClick(s.list->spinner(), Qt::LeftButton, {}, s.list->spinner()->rowCentre(1));
    if (escape)
        QTest::keyClick(s.window.windowHandle(), Qt::Key_Escape);
    else
        QTest::mouseClick(s.list->skin()->popUp(), Qt::LeftButton, {}, QPoint(390, 490));
    // The tap goes to (390, 490), near the lower right corner of the 400 by 500 screen and clear
    // of the panel under the list. Both ways must close without a signal and leave Touch selected.
    QVERIFY(!s.list->isOpen());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.list->selectedIndex(), 0);
    QCOMPARE(s.list->labelDisplay()->text(), u"Touch"_s);
}

// With no item under the wheel the close button closes and nothing else happens.
void tst_QtxDropDownListSkin::emptyWheelOnlyCloses()
{
    Screen s;
    s.list->setDataProvider({});
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    // The spy starts after the items are removed, so only what opening and closing the empty list
    // sends is counted.
    QSignalSpy changed(s.list, &QtxDropDownList::indexChanged);
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    // Screen had selected index 0, but with no items left there is no valid position, and both the
    // wheel and the list report -1.
    QCOMPARE(s.list->spinner()->selectedIndex(), -1);
    QTest::mouseClick(s.list->closeButton(), Qt::LeftButton);
    QVERIFY(!s.list->isOpen());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s.list->selectedIndex(), -1);
    QCOMPARE(s.list->labelDisplay()->text(), QString());
}

void tst_QtxDropDownListSkin::disabledListIsHalfOpaqueAndDoesNotOpen()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QtxDropDownListSkin *skin = s.list->skin();
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    QVERIFY(s.list->isOpen());
    // Done while the list is open, so it also shows that disabling takes the pop-up away.
    s.list->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QVERIFY(!skin->popUp());
    QCOMPARE(skin->opacity(), 0.5);
    // Called directly, because a click on the button would not tell whether open() itself refuses
    // when disabled.
    s.list->open();
    QVERIFY(!s.list->isOpen());
    s.list->setEnabled(true);
    // Enabling leads back to "normal" and not to "open": the pop-up closed by disabling does not
    // return.
    QCOMPARE(skin->currentState(), u"normal"_s);
    QCOMPARE(skin->opacity(), 1.0);
}

void tst_QtxDropDownListSkin::panelFollowsItsStyle_data()
{
    QTest::addColumn<QVariantHash>("style");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("shadow");
    // The colour expected on the panel's left edge. For the half-transparent red border it is the
    // mean of #FF0000 and the screen's #336699: (255+51)/2 is 153, 102/2 is 51 and 153/2 is about
    // 76, hence #99334C.
    QTest::addColumn<QRgb>("edge");
    QTest::newRow("unstyled: border and shadow") << QVariantHash{} << true << true << QRgb(0x696969);
    QTest::newRow("border hidden: background to the edge")
        << QVariantHash{{u"borderVisible"_s, false}} << false << true << QRgb(0xFFFFFF);
    QTest::newRow("no shadow") << QVariantHash{{u"dropShadowVisible"_s, false}} << true << false
                               << QRgb(0x696969);
    QTest::newRow("border colour") << QVariantHash{{u"borderColor"_s, u"#FF0000"_s}} << true << true
                                   << QRgb(0xFF0000);
    // Half of red over the screen's #336699 beneath the pop-up.
    QTest::newRow("border alpha") << QVariantHash{{u"borderColor"_s, u"#FF0000"_s}, {u"borderAlpha"_s, 0.5}}
                                  << true << true << qRgb(0x99, 0x33, 0x4C);
    QTest::newRow("content background")
        << QVariantHash{{u"borderVisible"_s, false}, {u"contentBackgroundColor"_s, u"#FFEECC"_s}} << false
        << true << QRgb(0xFFEECC);
    // The style name the theme gives the drop-downs, written as a class selector.
    QTest::newRow(".viewDropDown") << QVariantHash{{u"borderVisible"_s, false}} << false << true
                                   << QRgb(0xFFFFFF);
}

void tst_QtxDropDownListSkin::panelFollowsItsStyle()
{
    QFETCH(QVariantHash, style);
    QFETCH(bool, border);
    QFETCH(bool, shadow);
    QFETCH(QRgb, edge);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // A tag that begins with a dot is itself the style name. The others get a name built from the
    // tag, so each row has its own registry entry and one row's values do not leak into another.
    const QString name = tag.startsWith(u'.') ? tag : u"probeDropDown%1"_s.arg(tag);
    for (auto it = style.cbegin(); it != style.cend(); ++it)
        StyleRegistry::instance().setValue(name, it.key(), it.value());
    Screen s(name);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QTest::mouseClick(s.list->openButton(), Qt::LeftButton);
    QtxDropDownListSkin *skin = s.list->skin();
    QCOMPARE(skin->borderShown(), border);
    QCOMPARE(skin->dropShadowShown(), shadow);
    const QRect panel = skin->panelRect();
    // A border takes one pixel on each side and the background fills the rest. Without a border
    // the background covers the whole panel; nothing lies under a half-transparent border but the
    // screen.
    QCOMPARE(skin->backgroundRect(), border ? panel.adjusted(1, 1, -1, -1) : panel);
    const QImage image = s.shown();
    QWidget *drop = skin->dropDown();
    // Halfway down the left edge, well away from the corners.
    const QRgb seenEdge = image.pixel(s.onScreen(drop, QPoint(panel.left(), panel.center().y())));
    QVERIFY2(near(seenEdge, edge), qPrintable(hex(seenEdge)));
    // One pixel in from the top left is the first spot inside a border, so it shows the background
    // in rows with and without one.
    const QRgb inside = image.pixel(s.onScreen(drop, QPoint(panel.left() + 1, panel.top() + 1)));
    QVERIFY2(near(inside, skin->bgFill().rgb()), qPrintable(hex(inside)));
    // Just past the panel's lower right corner: the shadow darkens the screen, or leaves it.
    const QRgb past = image.pixel(s.onScreen(drop, panel.bottomRight() + QPoint(2, 2)));
    // The screen's blue is 0x99, or 153, so a shadow must bring it below 143. Without one the
    // pixel must still match the screen colour.
    QVERIFY2(shadow ? qBlue(past) < 0x99 - 10 : near(past, 0x336699), qPrintable(hex(past)));
}

void tst_QtxDropDownListSkin::openButtonCornerFollowsTheStyle_data()
{
    // An invalid QVariant means that the style does not mention the radius, and the skin then uses
    // 4.
    QTest::addColumn<QVariant>("radius");
    QTest::addColumn<double>("expected");
    QTest::newRow("unset") << QVariant() << 4.0;
    QTest::newRow("square") << QVariant(0) << 0.0;
    QTest::newRow("round") << QVariant(12) << 12.0;
}

void tst_QtxDropDownListSkin::openButtonCornerFollowsTheStyle()
{
    QFETCH(QVariant, radius);
    QFETCH(double, expected);
    const QString name = u"probeCorner%1"_s.arg(QString::fromLatin1(QTest::currentDataTag()));
    // An explicit 0 is a valid value and is written, giving a square corner. Only the "unset" row
    // skips this and falls back to 4.
    if (radius.isValid())
        StyleRegistry::instance().setValue(name, u"cornerRadius"_s, radius);
    StyleRegistry::instance().setValue(name, u"borderColor"_s, u"#FF0000"_s);
    Screen s(name);
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    QPushButton *button = s.list->openButton();
    // The fixed size makes the sampled points certain: with a height of 40, y = 20 is halfway down
    // the left side.
    button->setFixedSize(60, 40);
    QCoreApplication::processEvents();
    QCOMPARE(s.list->skin()->cornerRadius(), expected);
    const QImage image = test::rendered(button);
    // The limits are loose so that an outline pixel softened by antialiasing still counts as red.
    const auto reddish = [](QRgb c) { return qRed(c) > 0xB0 && qGreen(c) < 0x60 && qBlue(c) < 0x60; };
    // The corner pixel is on the red outline only where the corner is square.
    const QRgb corner = image.pixel(0, 0);
    // Works in both directions: the square corner must be red and a rounded one must not be.
    QVERIFY2(reddish(corner) == (expected == 0), qPrintable(hex(corner)));
    // Halfway down the left side the outline is there at every radius.
    QVERIFY2(reddish(image.pixel(0, 20)), qPrintable(hex(image.pixel(0, 20))));
}

void tst_QtxDropDownListSkin::spinnerSideStrips_data()
{
    QTest::addColumn<int>("density");
    // The thickness does not grow steadily with density: 320 gives 2, but 480 gives 1 again.
    QTest::addColumn<int>("thickness");
    QTest::newRow("160") << 160 << 1;
    QTest::newRow("240") << 240 << 1;
    QTest::newRow("320") << 320 << 2;
    QTest::newRow("480") << 480 << 1;
}

// A dark strip on the left and a light one on the right, over the skin's own background.
void tst_QtxDropDownListSkin::spinnerSideStrips()
{
    QFETCH(int, density);
    QFETCH(int, thickness);
    test::DensityScope scope(density);
    StyleRegistry::instance().setValue(u"probeSpinner"_s, u"contentBackgroundColor"_s, u"#336699"_s);
    QtxSpinnerListSkin spinner;
    spinner.setStyleName(u"probeSpinner"_s);
    spinner.setItems({u"Touch"_s, u"Mouse"_s});
    spinner.resize(spinner.sizeHint());
    spinner.show();
    QCOMPARE(QtxSpinnerListSkin::borderThickness(), thickness);
    // The scroller fills the space between the strips. At density 320 it starts at x = 2 and is
    // four pixels narrower than the spinner.
    QCOMPARE(spinner.scroller()->geometry(),
        QRect(thickness, 0, spinner.width() - 2 * thickness, spinner.height()));
    const QImage image = test::rendered(&spinner);
    const int y = 3; // clear of the rows' text
    // Walks inwards from both edges at once. With a thickness of 2 it samples columns 0 and 1 on
    // the left and the last two on the right.
    for (int x = 0; x < thickness; ++x) {
        QCOMPARE(image.pixel(x, y) & 0xFFFFFF, 0xB3B3B3u);
        QCOMPARE(image.pixel(spinner.width() - 1 - x, y) & 0xFFFFFF, 0xFFFFFFu);
    }
    // The first column past each strip must already be background, so a strip that is too wide
    // fails here.
    QCOMPARE(image.pixel(thickness, y) & 0xFFFFFF, 0x336699u);
    QCOMPARE(image.pixel(spinner.width() - 1 - thickness, y) & 0xFFFFFF, 0x336699u);
    // The last row is sampled too, to show that the strip runs the full height.
    QCOMPARE(image.pixel(0, spinner.height() - 1) & 0xFFFFFF, 0xB3B3B3u);
}

void tst_QtxDropDownListSkin::spinnerMeasuresAndStates()
{
    test::DensityScope scope(320);
    QtxSpinnerListSkin spinner;
    spinner.setItems({u"A rather long camera name"_s, u"Front"_s});
    const QSize wheel = spinner.dataGroup()->sizeHint();
    QCOMPARE(spinner.dataGroup()->visibleRows(), 5);
    // The 4 is two strips of two pixels each at density 320. The height is five rows although
    // there are only two items, so it follows the visible rows and not the item count.
    QCOMPARE(spinner.sizeHint(), QSize(wheel.width() + 4, spinner.dataGroup()->rowHeight() * 5));
    QCOMPARE(spinner.minimumSizeHint().width(), QtxSpinnerListSkin::MINIMUM_WIDTH);
    // Nothing in it takes the focus, so a tap on the wheel raises no soft keyboard.
    for (QWidget *w : spinner.findChildren<QWidget *>())
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    for (const auto &[state, alpha] : QList<std::pair<QString, double>>{{u"normal"_s, 1.0},
             {u"disabled"_s, 0.5}, {u"disabledAndSelected"_s, 0.5}, {u"selected"_s, 1.0}}) {
        // The state is set by name here, without touching the enabled flag. Both states with
        // "disabled" in their name are drawn at half opacity.
        spinner.setCurrentState(state);
        QCOMPARE(spinner.opacity(), alpha);
    }
    // The loop ended in "selected", so this shows that disabling the widget moves the state by
    // itself.
    spinner.setEnabled(false);
    QCOMPARE(spinner.currentState(), u"disabled"_s);
}

// A colour is drawn at once; any other style change measures the rows again.
void tst_QtxDropDownListSkin::onlyAColourLeavesTheRowsMeasured()
{
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setValue(u"probeRows"_s, u"fontSize"_s, 14);
    QtxSpinnerListSkin spinner;
    spinner.setStyleName(u"probeRows"_s);
    spinner.setItems({u"Touch"_s});
    const int before = spinner.sizeHint().height();
    styles.setValue(u"probeRows"_s, u"fontSize"_s, 28);
    styles.setValue(u"probeRows"_s, u"color"_s, u"#FF0000"_s);
    // The font size in the registry is already 28, but only the colour is announced. The height
    // must stay as it was, or a mere colour change would cause a new measurement.
    spinner.styleChanged(u"color"_s);
    QCOMPARE(spinner.dataGroup()->palette().color(QPalette::WindowText), QColor(0xFF0000));
    QCOMPARE(spinner.sizeHint().height(), before);
    spinner.styleChanged(u"fontSize"_s);
    // The font size doubles from 14 to 28, but only growth by more than half is asked for, since
    // row height need not scale exactly with the font.
    QVERIFY2(spinner.sizeHint().height() > before * 3 / 2,
        qPrintable(u"%1 -> %2"_s.arg(before).arg(spinner.sizeHint().height())));
}

void tst_QtxDropDownListSkin::highlightCaptureIsOnBlack()
{
    StyleRegistry::instance().setValue(u"probeCapture"_s, u"color"_s, u"#FFFFFF"_s);
    QtxSpinnerListSkin spinner;
    spinner.setStyleName(u"probeCapture"_s);
    spinner.setItems({u"Touch"_s, u"Mouse"_s, u"Pen"_s});
    spinner.dataGroup()->setSelectedIndex(1);
    spinner.resize(spinner.sizeHint());
    spinner.show();
    // Converting to RGB32 gives the picture a known format without transparency, so its pixels can
    // be compared directly.
    const QImage picture = spinner.captureSelectionHighlight().convertToFormat(QImage::Format_RGB32);
    // The capture must switch its mode off again; if it stayed on, the scroller would go on
    // drawing the black ground in normal painting.
    QVERIFY(!spinner.scroller()->isCapturing());
    QCOMPARE(picture.height(), spinner.dataGroup()->rowHeight());
    // A point at the very corner, clear of the centred part of the row, shows the ground and not
    // the text.
    QCOMPARE(picture.pixel(1, 1) & 0xFFFFFF, 0u);
    // The chosen row's white text shows on the black ground.
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            brightest = qMax(brightest, qGray(picture.pixel(x, y)));
    // Thin antialiased strokes may not reach pure white, so any grey above 192 is enough to prove
    // that the text was drawn.
    QVERIFY(brightest > 0xC0);
    // Outside a capture the scroller draws no ground of its own: the skin's background shows.
    const QImage after = test::rendered(&spinner);
    QCOMPARE(after.pixel(spinner.width() / 2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

QTEST_MAIN(tst_QtxDropDownListSkin)
#include "tst_QtxDropDownListSkin.moc"
