/*
 * Drives the themed buttons, radio buttons, tabs and title windows through their states and
 * densities, checking both the data of the skin's parts and the pixels drawn. initTestCase() ties
 * style names to skin classes in the StyleRegistry, and a control built with such a name takes its
 * skin from there. The registry is shared by the whole run, so tests that need other settings use
 * style names of their own or put the old value back, and cleanup() returns the density to 160.
 * Stage and TitleStage supply the surroundings; colours are sampled away from text and compared
 * with a small tolerance.
 */
#include "legacy/widgets/MobileRadioButtonSkin.h"
#include "legacy/widgets/MobileViewButton.h"
#include "legacy/widgets/QTXCloseButtonSkin.h"
#include "legacy/widgets/QTXTitleWindowSkin.h"
#include "legacy/widgets/QtxSkinnableButton.h"
#include "legacy/widgets/QtxSkinnableRadioButton.h"
#include "legacy/widgets/QtxTabBarButton.h"
#include "legacy/widgets/QtxTabBarButtonSkin.h"
#include "legacy/widgets/QtxTitleWindow.h"
#include "legacy/widgets/SkinFactory.h"
#include "legacy/widgets/SyncButtonSkin.h"
#include "legacy/widgets/moreResultsButton.h"
#include "platform/ui/StyleRegistry.h"
#include "support/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Carries no alpha byte. The QColor constructor that takes a QRgb ignores alpha, so the stage is
// still painted opaque.
constexpr QRgb GROUND = 0xFFFFFF;

// A white stage the control stands on, so what is half transparent shows against white.
struct Stage {
    // Owns the controls placed on it as their parent, which is why the tests hand over a bare new
    // and delete nothing.
    QWidget widget;
    Stage()
    {
        widget.setAutoFillBackground(true);
        QPalette p = widget.palette();
        p.setColor(QPalette::Window, QColor(GROUND));
        widget.setPalette(p);
    }
    template <typename Control>
    Control *show(Control *control, QSize size)
    {
        // setParent() hides a widget, so the control has to be shown again after the move to the
        // stage.
        control->setParent(&widget);
        control->move(4, 4);
        control->resize(size);
        // Leaves a margin of 4 on every side of the control. The pointer's resting place at (1, 1)
        // lies in that margin.
        widget.resize(size + QSize(8, 8));
        widget.show();
        control->show();
        // The pointer rests on the stage's margin, off the control: it starts "up".
        QTest::mouseMove(&widget, QPoint(1, 1));
        QCoreApplication::processEvents();
        return control;
    }
    QRgb pixel(QWidget *control, QPoint at)
    {
        // Renders the whole stage again on each call, so the colour is that of the control's
        // present state, blended with what lies behind it.
        return test::rendered(&widget).pixel(control->mapTo(&widget, at));
    }
};

// The colour expected at opacity 0.5: the mean of each channel, rounded down. For example, 0xBF
// over 0xFF gives (191 + 255) / 2 = 223. Callers allow a difference of a few steps for the
// painter's own rounding.
QRgb halfOver(QRgb colour, QRgb ground)
{
    return qRgb((qRed(colour) + qRed(ground)) / 2, (qGreen(colour) + qGreen(ground)) / 2,
        (qBlue(colour) + qBlue(ground)) / 2);
}

void addDensityRows()
{
    QTest::addColumn<int>("density");
    // The density is also the row's name, so it ends up in the names of the screenshots.
    for (int density : {160, 240, 320, 480, 640})
        QTest::addRow("%d", density) << density;
}

// Names a screenshot after the running test and its data row, such as tabCornerRadius-square. In a
// test without data rows the row name is null and becomes an empty string, so the result ends in
// the dash.
QString tag()
{
    return QString::fromLatin1(QTest::currentTestFunction()) + u'-'
        + QString::fromLatin1(QTest::currentDataTag());
}
} // namespace

class tst_ThemeSkins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        StyleRegistry &styles = StyleRegistry::instance();
        // The theme as the preference assigns it.
        styles.setSkinClass(u".viewButton"_s, u"MobileViewButton"_s);
        styles.setSkinClass(u".viewRadio"_s, u"MobileRadioButtonSkin"_s);
        styles.setSkinClass(u".tabBarButton"_s, u"QtxMobileTabBarSkin"_s);
        // smallTab and squareTab share one skin class; only squareTab is given a radius, so the
        // difference between them comes from the style and not from the class.
        styles.setSkinClass(u"smallTab"_s, u"QtxTabBarButtonSkin"_s);
        styles.setSkinClass(u"squareTab"_s, u"QtxTabBarButtonSkin"_s);
        styles.setValue(u"squareTab"_s, u"cornerRadius"_s, 0);
    }
    // Set before each test because QtTest forgets the patterns when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // Also runs after a failed test, so a density changed in one cannot reach the next.
    void cleanup() { StyleRegistry::instance().setDensityClass(160); }

    void viewButtonFollowsItsState_data() { addDensityRows(); }
    void viewButtonFollowsItsState();
    void viewButtonScaleNeedsANumber();
    void radioSkinChoosesItsSetByDensity_data();
    void radioSkinChoosesItsSetByDensity();
    void radioRingShowsTheChromeColourInside();
    void tabStatesChangeTheirParts_data();
    void tabStatesChangeTheirParts();
    void tabFollowsItsHost();
    void tabCornerRadius_data();
    void tabCornerRadius();
    void tabMinimumSizes_data();
    void tabMinimumSizes();
    void chromeTintMovesAllButTheExcludedParts_data();
    void chromeTintMovesAllButTheExcludedParts();
    void plainButtonSkinsFollowTheirStates_data();
    void plainButtonSkinsFollowTheirStates();
    void factoryKnowsEverySkinForItsHostsAlone();
    void titleWindowCornersFollowItsKind_data();
    void titleWindowCornersFollowItsKind();
    void titleWindowKindChangeKeepsItsCorners();
    void titleWindowBorderVisible_data();
    void titleWindowBorderVisible();
    void titleWindowStates();
    void titleWindowTintKeepsItsExclusions();
};

// Takes one button through up, down, over, up and disabled. The steps build on one another: each
// starts from the pointer position and button state that the one before left behind.
void tst_ThemeSkins::viewButtonFollowsItsState()
{
    QFETCH(int, density);
    test::DensityScope scope(density);
    // Read only once the scope has set the density. At 240 the factor is 1.5, which makes the
    // button 180 by 66.
    const double scale = StyleRegistry::instance().scaleFactor();
    Stage stage;
    auto *button = stage.show(new QtxSkinnableButton(u"Save"_s, u".viewButton"_s), QSize(120, 44) * scale);
    auto *skin = qobject_cast<MobileViewButton *>(button->skin());
    QVERIFY(skin);
    QCOMPARE(skin->scaleFactor(), density / 160.0);
    // The radius is 2 at all five densities, so these numbers are in the skin's own units, before
    // any scaling.
    QCOMPARE(skin->currentRadius(), 2.0);
    QCOMPARE(skin->part(u"fill"_s)->radii, SkinCorners::all(2));
    // Beside the label, inside the fill.
    const QPoint face(qRound(4 * scale), button->height() / 2);
    QCOMPARE(skin->currentState(), u"up"_s);
    QVERIFY(test::near(stage.pixel(button, face), MobileViewButton::UP_COLOUR, 2));
    test::keepScreenshot(test::rendered(&stage.widget), tag() + u"-up"_s);

    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(skin->currentState(), u"down"_s);
    QCOMPARE(skin->part(u"border"_s)->fill, QColor(MobileViewButton::DOWN_COLOUR));
    QVERIFY(test::near(stage.pixel(button, face), MobileViewButton::DOWN_COLOUR, 2));
    test::keepScreenshot(test::rendered(&stage.widget), tag() + u"-down"_s);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    // show() left the pointer on the margin, so it is moved onto the button before the over state
    // can be expected.
    QTest::mouseMove(button, button->rect().center());
    QCOMPARE(skin->currentState(), u"over"_s);
    QVERIFY(test::near(stage.pixel(button, face), MobileViewButton::OVER_COLOUR, 2));
    QTest::mouseMove(&stage.widget, QPoint(1, 1));
    QCOMPARE(skin->currentState(), u"up"_s);

    button->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QCOMPARE(skin->skinOpacity(), 0.5);
    // The disabled button is the up colour at half strength over the white stage, hence the mean
    // of the two and not a colour of its own.
    QVERIFY(test::near(stage.pixel(button, face), halfOver(MobileViewButton::UP_COLOUR, GROUND), 3));
    test::keepScreenshot(test::rendered(&stage.widget), tag() + u"-disabled"_s);
}

// A scale factor that is a word has to fall back to 1. The density is 320 so that the result tells
// something: taking the factor from the density would give 2, while at 160 both ways would give 1.
void tst_ThemeSkins::viewButtonScaleNeedsANumber()
{
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setSkinClass(u"wordScale"_s, u"MobileViewButton"_s);
    styles.setValue(u"wordScale"_s, u"scaleFactor"_s, u"large"_s);
    test::DensityScope scope(320);
    QtxSkinnableButton button(u"Save"_s, u"wordScale"_s);
    auto *skin = qobject_cast<MobileViewButton *>(button.skin());
    QVERIFY(skin);
    QCOMPARE(skin->scaleFactor(), 1.0);
}

// Only 160, 240 and 320 have a set of their own; 480 and 640 fall back to the set for 160 and its
// sizes. The sizes grow with the set: at 240 they are 1.5 times those at 160, so the gap is 15,
// the minimum 48 and the ring 36.
void tst_ThemeSkins::radioSkinChoosesItsSetByDensity_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("ring");
    QTest::newRow("160") << 160 << 160 << 10 << 32 << 24;
    QTest::newRow("240") << 240 << 240 << 15 << 48 << 36;
    QTest::newRow("320") << 320 << 320 << 20 << 64 << 48;
    QTest::newRow("480 takes the 160 set") << 480 << 160 << 10 << 32 << 24;
    QTest::newRow("640 takes the 160 set") << 640 << 160 << 10 << 32 << 24;
}

void tst_ThemeSkins::radioSkinChoosesItsSetByDensity()
{
    QFETCH(int, density);
    QFETCH(int, set);
    QFETCH(int, gap);
    QFETCH(int, minimum);
    QFETCH(int, ring);
    test::DensityScope scope(density);
    Stage stage;
    // Built before it goes on a stage, so that image set, gap and minimum are checked on the skin
    // alone, without any layout.
    auto *radio = new QtxSkinnableRadioButton(u"Touch"_s, u".viewRadio"_s);
    auto *skin = qobject_cast<MobileRadioButtonSkin *>(radio->skin());
    QVERIFY(skin);
    QCOMPARE(skin->imageSet(), set);
    QCOMPARE(skin->gap(), gap);
    QCOMPARE(skin->minimumSkinSize(), QSize(minimum, minimum));
    // Never laid out below the minimum, whatever it is given.
    stage.show(radio, QSize(10, 10));
    QCOMPARE(radio->size(), QSize(minimum, minimum));
    // The radio button grows to its natural size, and the stage has to follow, or the screenshot
    // would cut it off.
    radio->resize(radio->sizeHint());
    stage.widget.resize(radio->size() + QSize(8, 8));
    QVERIFY(radio->width() >= minimum && radio->height() >= minimum);
    const SkinPart *image = skin->part(u"iconDisplay"_s);
    QCOMPARE(image->bounds.size(), QSizeF(ring, ring));
    QCOMPARE(image->bounds.left(), 0.0);
    // The label begins after the ring and the gap, which at 240 means 36 + 15 = 51.
    QCOMPARE(skin->part(u"labelDisplay"_s)->bounds.left(), double(ring + gap));

    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    QVERIFY(radio->isChecked());
    // The click is sent straight to the button while the pointer still rests on the margin, so the
    // state is up and selected, not over and selected.
    QCOMPARE(skin->currentState(), u"upAndSelected"_s);
    QVERIFY(!skin->part(u"symbolIcon"_s)->image.isNull());
    test::keepScreenshot(test::rendered(&stage.widget), tag());
}

// Draws two radio buttons that differ only in chrome colour. The centre of the ring must take that
// colour, while the outermost row and column of the ring image must come out the same in both.
void tst_ThemeSkins::radioRingShowsTheChromeColourInside()
{
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setSkinClass(u"whiteRadio"_s, u"MobileRadioButtonSkin"_s);
    styles.setValue(u"whiteRadio"_s, u"chromeColor"_s, u"#FFFFFF"_s);
    styles.setSkinClass(u"redRadio"_s, u"MobileRadioButtonSkin"_s);
    styles.setValue(u"redRadio"_s, u"chromeColor"_s, u"#FF0000"_s);
    QList<QImage> drawn;
    QRectF ring;
    for (const QString &style : {u"whiteRadio"_s, u"redRadio"_s}) {
        // A dark stage, so the white inside is the ellipse's and not the ground's.
        QWidget stage;
        stage.setAutoFillBackground(true);
        QPalette p = stage.palette();
        p.setColor(QPalette::Window, QColor(0x202020));
        stage.setPalette(p);
        auto *radio = new QtxSkinnableRadioButton(u"Ordinary"_s, style, &stage);
        radio->resize(radio->sizeHint());
        stage.resize(radio->size());
        stage.show();
        QCoreApplication::processEvents();
        const SkinPart *image = radio->skin()->part(u"iconDisplay"_s);
        const SkinPart *fill = radio->skin()->part(u"ringFill"_s);
        // The coloured ellipse lies one unit inside the ring image on every side, which keeps the
        // chrome colour off the ring's outer edge.
        QCOMPARE(fill->bounds, image->bounds.adjusted(1, 1, -1, -1));
        ring = image->bounds;
        drawn.append(test::rendered(&stage));
        test::keepScreenshot(drawn.last(), u"radioRingShowsTheChromeColourInside-"_s + style);
    }
    // The bounds come from the last pass but fit both images, because text, skin class and size
    // are alike. Each radio button sits at the stage's origin, so skin coordinates can be used as
    // image coordinates here.
    const QPoint centre = ring.center().toPoint();
    QVERIFY(test::near(drawn.at(0).pixel(centre), qRgb(255, 255, 255), 2));
    QVERIFY(test::near(drawn.at(1).pixel(centre), qRgb(255, 0, 0), 2));
    // The outer unit of the ring image is the ring's and the ground's alone, whatever the chrome colour.
    const int left = qRound(ring.left());
    const int top = qRound(ring.top());
    // One counter runs down the left column and along the top row together, which works because
    // the ring is square.
    for (int i = 0; i < qRound(ring.height()); ++i) {
        QCOMPARE(drawn.at(0).pixel(left, top + i), drawn.at(1).pixel(left, top + i));
        QCOMPARE(drawn.at(0).pixel(left + i, top), drawn.at(1).pixel(left + i, top));
    }
}

// Where the highlight is left out, its stops still hold the base opacity of 0.1, so the down rows
// expect that number too. Disabled alone is drawn at half strength; disabled and selected stays
// whole.
void tst_ThemeSkins::tabStatesChangeTheirParts_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<double>("highlightOpacity");
    QTest::addColumn<bool>("innerOutline");
    QTest::addColumn<bool>("selectedLine");
    QTest::addColumn<double>("opacity");
    QTest::newRow("up") << u"up"_s << true << 0.1 << false << false << 1.0;
    QTest::newRow("over") << u"over"_s << true << 0.22 << false << false << 1.0;
    QTest::newRow("down: outline without highlight") << u"down"_s << false << 0.1 << true << false << 1.0;
    QTest::newRow("disabled: half") << u"disabled"_s << true << 0.1 << false << false << 0.5;
    QTest::newRow("upAndSelected") << u"upAndSelected"_s << true << 0.33 << true << true << 1.0;
    QTest::newRow("overAndSelected") << u"overAndSelected"_s << true << 0.22 << true << true << 1.0;
    QTest::newRow("downAndSelected") << u"downAndSelected"_s << false << 0.1 << true << true << 1.0;
    QTest::newRow("disabledAndSelected: whole")
        << u"disabledAndSelected"_s << true << 0.33 << true << true << 1.0;
}

void tst_ThemeSkins::tabStatesChangeTheirParts()
{
    QFETCH(QString, state);
    QFETCH(bool, highlight);
    QFETCH(double, highlightOpacity);
    QFETCH(bool, innerOutline);
    QFETCH(bool, selectedLine);
    QFETCH(double, opacity);
    Stage stage;
    auto *tab = stage.show(new QtxTabBarButton(u"Sections"_s), QSize(120, 48));
    StateSkin *skin = tab->skin();
    QVERIFY(skin);
    QVERIFY(skin->hasState(state));
    // The state is set by hand, without mouse or focus, so each row tests what the skin does in
    // that state and not how the tab gets there.
    skin->setCurrentState(state);
    QCOMPARE(skin->part(u"highlightStroke"_s)->included, highlight);
    for (const SkinStop &stop : skin->part(u"highlightStroke"_s)->strokeStops)
        QCOMPARE(stop.opacity, highlightOpacity);
    QCOMPARE(skin->part(u"selectedHighlightV"_s)->opacity, innerOutline ? 0.15 : 0.0);
    QCOMPARE(skin->part(u"selectedHighlightH1"_s)->opacity, innerOutline ? 0.25 : 0.0);
    QCOMPARE(skin->part(u"selectedHighlightH2"_s)->opacity, innerOutline ? 0.15 : 0.0);
    const QList<SkinStop> border = skin->part(u"borderTop"_s)->strokeStops;
    // Compares two yes-or-no answers, so it also fails when these opacities turn up in a state
    // that should lack the inner outline. The bottom line's colour is checked the same way.
    QCOMPARE(border.at(0).opacity == 0.6375 && border.at(1).opacity == 0.85, innerOutline);
    QCOMPARE(skin->part(u"borderBottom"_s)->fill == QColor(QtxTabBarButtonSkin::SELECTED_BOTTOM_LINE),
        selectedLine);
    QCOMPARE(skin->skinOpacity(), opacity);
    // The skin's own grouping has to agree with the table: the states that show the selected line
    // are those in selectedStates.
    QCOMPARE(skin->stateGroups(state).contains(u"selectedStates"_s), selectedLine);
    const QImage drawn = test::rendered(&stage.widget);
    test::keepScreenshot(drawn, tag());
    if (selectedLine) {
        // The bottom line, away from the corners, in the selected colour.
        const QPoint line = tab->mapTo(&stage.widget, QPoint(tab->width() / 2, tab->height() - 1));
        QVERIFY(test::near(drawn.pixel(line), QtxTabBarButtonSkin::SELECTED_BOTTOM_LINE, 2));
    }
}

// Unlike the table test, this one reaches the states through the tab itself: press, release,
// pointer moves, enabling and checking.
void tst_ThemeSkins::tabFollowsItsHost()
{
    Stage stage;
    auto *tab = stage.show(new QtxTabBarButton(u"Notes"_s), QSize(100, 48));
    StateSkin *skin = tab->skin();
    QCOMPARE(skin->skinClass(), u"QtxMobileTabBarSkin"_s);
    QTest::mousePress(tab, Qt::LeftButton, {}, tab->rect().center());
    QCOMPARE(skin->currentState(), u"down"_s);
    QTest::mouseRelease(tab, Qt::LeftButton, {}, tab->rect().center());
    // The release falls inside the tab, so it counts as a click and checks it. From here on the
    // states are the selected ones until setChecked(false).
    QVERIFY(tab->isChecked());
    QTest::mouseMove(tab, tab->rect().center());
    QCOMPARE(skin->currentState(), u"overAndSelected"_s);
    QTest::mouseMove(&stage.widget, QPoint(1, 1));
    QCOMPARE(skin->currentState(), u"upAndSelected"_s);
    tab->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabledAndSelected"_s);
    QCOMPARE(skin->skinOpacity(), 1.0);
    // Unchecked while still disabled, the tab drops from full to half strength. The skin therefore
    // has to react to the check mark on its own, without the tab being enabled again.
    tab->setChecked(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QCOMPARE(skin->skinOpacity(), 0.5);
}

void tst_ThemeSkins::tabCornerRadius_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<double>("radius");
    QTest::newRow("the style's 4") << u".tabBarButton"_s << 4.0;
    QTest::newRow("square") << u"squareTab"_s << 0.0;
}

void tst_ThemeSkins::tabCornerRadius()
{
    QFETCH(QString, style);
    QFETCH(double, radius);
    Stage stage;
    auto *tab = stage.show(new QtxTabBarButton(u"Policies"_s, style), QSize(120, 48));
    const auto *skin = qobject_cast<QtxTabBarButtonSkin *>(tab->skin());
    QVERIFY(skin);
    QCOMPARE(skin->currentRadius(), radius);
    for (const char *name : {"fill", "highlightStroke"}) {
        // The radius applies to the top corners only. The bottom ones stay square whatever the
        // style says.
        const SkinCorners corners = skin->part(QString::fromLatin1(name))->radii;
        QCOMPARE(corners.topLeft, radius);
        QCOMPARE(corners.topRight, radius);
        QCOMPARE(corners.bottomLeft, 0.0);
        QCOMPARE(corners.bottomRight, 0.0);
    }
    // The two inner lines start after the corner and end before the other.
    const double w = tab->width();
    // At a width of 120 and a radius of 4 each line starts at 4 and is 112 wide; with square
    // corners it runs the full 120. The second line lies one unit below the first.
    QCOMPARE(skin->part(u"selectedHighlightH1"_s)->bounds, QRectF(radius, 1, w - 2 * radius, 1));
    QCOMPARE(skin->part(u"selectedHighlightH2"_s)->bounds, QRectF(radius, 2, w - 2 * radius, 1));
    QCOMPARE(skin->part(u"selectedHighlightV"_s)->bounds, QRectF(1, 1, w - 2, tab->height() - 2));
    QCOMPARE(skin->part(u"borderTop"_s)->bounds, QRectF(0, 0, w, tab->height()));
    // The corner pixel is the tab's own only where the corners are square.
    const QImage drawn = test::rendered(&stage.widget);
    test::keepScreenshot(drawn, tag());
    const QRgb corner = drawn.pixel(tab->mapTo(&stage.widget, QPoint(0, 0)));
    QCOMPARE(test::near(corner, GROUND, 8), radius > 0);
}

void tst_ThemeSkins::tabMinimumSizes_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("minimum");
    QTest::newRow("QtxMobileTabBarSkin") << u".tabBarButton"_s << 41;
    QTest::newRow("QtxTabBarButtonSkin") << u"smallTab"_s << 21;
}

// Checks the minimum in two ways, since the size may come from a layout or from a direct resize.
// In the row the tab may end up larger, so only a lower bound is tested; after resize(1, 1) it
// must be exactly the minimum.
void tst_ThemeSkins::tabMinimumSizes()
{
    QFETCH(QString, style);
    QFETCH(int, minimum);
    QWidget stage;
    stage.resize(100, 100);
    auto *row = new QWidget(&stage);
    auto *layout = new QHBoxLayout(row);
    // Without margins and spacing, the row's size and the tab's own minimum are all that decide
    // the width.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The text is empty so that a label cannot make the tab wider than the minimum under test.
    auto *tab = new QtxTabBarButton(QString(), style);
    layout->addWidget(tab);
    stage.show();
    // A row too small for it: the tab keeps its minimum.
    row->resize(8, 8);
    QCoreApplication::processEvents();
    QVERIFY(tab->width() >= minimum);
    QVERIFY(tab->height() >= minimum);
    tab->resize(1, 1);
    QCOMPARE(tab->size(), QSize(minimum, minimum));
    QCOMPARE(tab->skin()->part(u"fill"_s)->bounds.size(), QSizeF(minimum, minimum));
}

void tst_ThemeSkins::chromeTintMovesAllButTheExcludedParts_data()
{
    QTest::addColumn<QString>("chrome");
    QTest::addColumn<QRgb>("face");
    QTest::newRow("neutral") << u"#CCCCCC"_s << QRgb(MobileViewButton::UP_COLOUR);
    // Each channel moves by the chrome colour's distance from the neutral one, and stops at its end.
    QTest::newRow("off neutral") << u"#DDCCBB"_s << qRgb(0xBF + 0x11, 0x3C, 0x00);
}

void tst_ThemeSkins::chromeTintMovesAllButTheExcludedParts()
{
    QFETCH(QString, chrome);
    QFETCH(QRgb, face);
    StyleRegistry &styles = StyleRegistry::instance();
    // Each row gets its own style name, such as tintedoffneutral, so the chrome colour of one row
    // is not left in the shared registry for the next.
    const QString style = u"tinted"_s + QString::fromLatin1(QTest::currentDataTag()).remove(u' ');
    styles.setSkinClass(style, u"MobileViewButton"_s);
    styles.setValue(style, u"chromeColor"_s, chrome);
    Stage stage;
    auto *button = stage.show(new QtxSkinnableButton(u"Save"_s, style), QSize(120, 44));
    StateSkin *skin = button->skin();
    QVERIFY(skin->chromeTint());
    QVERIFY(skin->part(u"fill"_s)->tinted);
    QVERIFY(!skin->part(u"labelDisplay"_s)->tinted);
    // rgb() returns a colour with a full alpha byte, while a plain colour constant may have none.
    // Setting the byte lets both rows be compared exactly.
    QCOMPARE(skin->tinted(QColor(MobileViewButton::UP_COLOUR)).rgb(), face | 0xFF000000);
    QVERIFY(test::near(stage.pixel(button, QPoint(4, button->height() / 2)), face, 2));
    // The white label keeps its colour: the middle of a letter's stroke is white, not moved off it.
    QCOMPARE(skin->part(u"labelDisplay"_s)->fill, QColor(Qt::white));
    test::keepScreenshot(test::rendered(&stage.widget), tag());

    // The tab skin's label is excluded as well; its fill moves.
    styles.setSkinClass(style + u"Tab"_s, u"QtxTabBarButtonSkin"_s);
    styles.setValue(style + u"Tab"_s, u"chromeColor"_s, chrome);
    QtxTabBarButton tab(u"Tab"_s, style + u"Tab"_s);
    QVERIFY(tab.skin()->part(u"fill"_s)->tinted);
    QVERIFY(!tab.skin()->part(u"labelDisplay"_s)->tinted);
}

void tst_ThemeSkins::plainButtonSkinsFollowTheirStates_data()
{
    QTest::addColumn<QString>("skinClass");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("moreResultsButton") << u"moreResultsButton"_s << QSize(21, 21);
    QTest::newRow("QTXCloseButtonSkin") << u"QTXCloseButtonSkin"_s << QSize(21, 21);
    // A default QSize is -1 by -1 and stands for no minimum. It counts as empty, so the check of
    // the button's size is skipped for this skin.
    QTest::newRow("SyncButtonSkin") << u"SyncButtonSkin"_s << QSize();
}

void tst_ThemeSkins::plainButtonSkinsFollowTheirStates()
{
    QFETCH(QString, skinClass);
    QFETCH(QSize, minimum);
    StyleRegistry::instance().setSkinClass(u"plain"_s + skinClass, skinClass);
    Stage stage;
    // The button asks for 4 by 4, far below the minimum of 21, so a skin that has a minimum must
    // push the size up.
    auto *button = stage.show(new QtxSkinnableButton(u"More"_s, u"plain"_s + skinClass), QSize(4, 4));
    StateSkin *skin = button->skin();
    QVERIFY(skin);
    QCOMPARE(skin->skinClass(), skinClass);
    QCOMPARE(skin->minimumSkinSize(), minimum);
    if (!minimum.isEmpty())
        QCOMPARE(button->size(), minimum);
    // Enlarged to at least 60 by 30, so that the screenshots show more than a button squeezed to
    // its minimum.
    button->resize(button->sizeHint().expandedTo(QSize(60, 30)));
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&stage.widget), tag() + u"-up"_s);

    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(skin->currentState(), u"down"_s);
    // The close button is the one whose parts change between down and over. The other skins must
    // look the same in both states compared.
    if (skinClass == u"QTXCloseButtonSkin"_s) {
        QCOMPARE(skin->part(u"dropShadow"_s)->opacity, 0.85);
        // QColor keeps alpha as an integer, so 0.7 may not come back exactly. Whole percent are
        // compared instead.
        QCOMPARE(qRound(skin->part(u"face"_s)->stroke.alphaF() * 100), 70);
        QCOMPARE(qRound(skin->part(u"face"_s)->fill.alphaF() * 100), 70);
        QCOMPARE(skin->part(u"cbshad"_s)->opacity, 0.22);
        // Forced while the mouse button is still held down, which saves moving the pointer to see
        // the other state.
        skin->setCurrentState(u"over"_s);
        QCOMPARE(skin->part(u"cbshad"_s)->fill, QColor(Qt::white));
        QCOMPARE(skin->part(u"cbshad"_s)->opacity, 0.85);
        QCOMPARE(skin->part(u"face"_s)->fill.alpha(), 255);
    } else {
        // Alike in every state but disabled.
        const QColor downFill = skin->part(u"fill"_s)->fill;
        skin->setCurrentState(u"up"_s);
        QCOMPARE(skin->part(u"fill"_s)->fill, downFill);
        QCOMPARE(skin->part(u"fill"_s)->radii, SkinCorners::all(2));
    }
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    button->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QCOMPARE(skin->skinOpacity(), 0.5);
    test::keepScreenshot(test::rendered(&stage.widget), tag() + u"-disabled"_s);
}

void tst_ThemeSkins::factoryKnowsEverySkinForItsHostsAlone()
{
    // Compares the whole list, order included, so a new skin class has to be added here. The order
    // goes by character code: capitals come before small letters, which puts moreResultsButton
    // last.
    QCOMPARE(SkinFactory::skinClasses(),
        (QStringList{u"MobileRadioButtonSkin"_s, u"MobileViewButton"_s, u"QTXCloseButtonSkin"_s,
            u"QTXTitleWindowSkin"_s, u"QtxDropDownListSkin"_s, u"QtxMobileTabBarSkin"_s,
            u"QtxTabBarButtonSkin"_s, u"SyncButtonSkin"_s, u"moreResultsButton"_s}));
    // A style that names a radio skin on a push button, or a skin nobody has, leaves the plain look.
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setSkinClass(u"radioOnButton"_s, u"MobileRadioButtonSkin"_s);
    styles.setSkinClass(u"unknownSkin"_s, u"NoSuchSkin"_s);
    // Neither a skin of the wrong kind nor an unknown name may cause a warning, because init()
    // turns warnings into failures. The only sign is that skin() returns null.
    QtxSkinnableButton wrongKind(u"A"_s, u"radioOnButton"_s);
    QVERIFY(!wrongKind.skin());
    QtxSkinnableButton unknown(u"B"_s, u"unknownSkin"_s);
    QVERIFY(!unknown.skin());
    // A push-button skin serves a radio button too.
    styles.setSkinClass(u"buttonOnRadio"_s, u"moreResultsButton"_s);
    QtxSkinnableRadioButton radio(u"C"_s, u"buttonOnRadio"_s);
    QVERIFY(radio.skin());
}

namespace {
// A title window over a stage window, with control-bar content when asked.
struct TitleStage {
    // Parent of the title window, which is deleted with it. The tests also map window positions to
    // it to find pixels in the rendered image.
    QWidget stage;
    QtxTitleWindow *window = nullptr;
    explicit TitleStage(const QString &style, bool controlBar = false)
    {
        stage.resize(600, 500);
        window = new QtxTitleWindow(&stage, style);
        window->setTitle(u"Visit"_s);
        auto *body = new QVBoxLayout(window->contentGroup());
        body->addWidget(new QLabel(u"Body"_s));
        // As the calendar's windows do: the bar's content is there before the window pops up.
        if (controlBar)
            new QPushButton(u"Done"_s, window->controlBar());
        stage.show();
        // Comes after the stage is shown and the content is in place, so the first layout already
        // sees whether there is a control bar.
        window->popUpOver(&stage, QSize(300, 240));
        QCoreApplication::processEvents();
    }
    // Gives the bar its content while the window is already up, which is how the tests switch a
    // window from one kind to the other. Events are processed so that the skin has caught up
    // before the caller looks.
    void addControlBar()
    {
        auto *row = new QHBoxLayout(window->controlBar());
        row->addWidget(new QPushButton(u"Done"_s));
        QCoreApplication::processEvents();
    }
    [[nodiscard]] QTXTitleWindowSkin *skin() const { return window->skin(); }
    [[nodiscard]] SkinCorners corners(const char *part) const
    {
        return skin()->part(QString::fromLatin1(part))->radii;
    }
};

// The parts that are reshaped together when the radius changes. bottomMaskRect is left out because
// its corners follow the state instead.
const char *const shapedParts[] = {"dropShadow", "border", "background", "topMaskRect"};
} // namespace

void tst_ThemeSkins::titleWindowCornersFollowItsKind_data()
{
    QTest::addColumn<bool>("controlBar");
    QTest::newRow("without control bar") << false;
    QTest::newRow("with control bar") << true;
}

// Covers windows whose kind is settled before they pop up. Without a control bar the panel is
// rounded at the top and square at the bottom; with one, all four corners are round and the bottom
// mask is included.
void tst_ThemeSkins::titleWindowCornersFollowItsKind()
{
    QFETCH(bool, controlBar);
    TitleStage s(QString(QtxTitleWindow::DEFAULT_STYLE), controlBar);
    QTXTitleWindowSkin *skin = s.skin();
    QCOMPARE(skin->skinClass(), u"QTXTitleWindowSkin"_s);
    QCOMPARE(skin->currentState(), controlBar ? u"normalWithControlBar"_s : u"normal"_s);
    const double r = *skin->currentRadius();
    // With a radius of 0 both kinds would have the same corners, and the comparisons below would
    // prove nothing.
    QVERIFY(r > 0);
    const double bottom = controlBar ? r : 0;
    for (const char *name : shapedParts)
        QCOMPARE(s.corners(name), (SkinCorners{r, r, bottom, bottom}));
    QCOMPARE(skin->part(u"bottomMaskRect"_s)->included, controlBar);
    QCOMPARE(skin->part(u"controlBarGroup"_s)->included, controlBar);
    QVERIFY(s.window->width() >= QTXTitleWindowSkin::MINIMUM
        && s.window->height() >= QTXTitleWindowSkin::MINIMUM);
    const QImage drawn = test::rendered(&s.stage);
    test::keepScreenshot(drawn, tag());
    // The content area shows the skin's background, not the window's grey.
    QWidget *content = s.window->contentGroup();
    // Six pixels in from the right edge and halfway down keeps clear of the Body text, so the
    // sample is the ground behind it.
    const QPoint inContent = content->mapTo(&s.stage, QPoint(content->width() - 6, content->height() / 2));
    QVERIFY(test::near(drawn.pixel(inContent), skin->part(u"background"_s)->fill.rgb(), 2));
}

// Switches the kind of a window that is already up. The shapes are rebuilt only when the radius
// differs from the last one used, so a change of state alone leaves their corners as they were.
void tst_ThemeSkins::titleWindowKindChangeKeepsItsCorners()
{
    TitleStage s(QString(QtxTitleWindow::DEFAULT_STYLE));
    QTXTitleWindowSkin *skin = s.skin();
    const double r = *skin->currentRadius();
    s.addControlBar();
    QCOMPARE(skin->currentState(), u"normalWithControlBar"_s);
    // The radius did not change: the shapes keep the square bottoms of the kind they started as...
    for (const char *name : shapedParts)
        QCOMPARE(s.corners(name), (SkinCorners{r, r, 0, 0}));
    // ...while the bottom mask follows the new state.
    QCOMPARE(s.corners("bottomMaskRect"), SkinCorners::all(r));
    test::keepScreenshot(test::rendered(&s.stage), tag());

    // A new radius reshapes them all for the kind they are now.
    StyleRegistry::instance().setValue(QString(QtxTitleWindow::DEFAULT_STYLE), u"cornerRadius"_s, r + 2);
    // Growing by one pixel brings about a new layout while the style holds r + 2, which is when
    // the skin sees that the radius has changed.
    s.window->resize(s.window->size() + QSize(1, 1));
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the larger radius in the default style for later tests. The shapes still hold r + 2, as no
    // layout has followed.
    StyleRegistry::instance().setValue(QString(QtxTitleWindow::DEFAULT_STYLE), u"cornerRadius"_s, r);
    for (const char *name : shapedParts)
        QCOMPARE(s.corners(name), SkinCorners::all(r + 2));
}

void tst_ThemeSkins::titleWindowBorderVisible_data()
{
    QTest::addColumn<bool>("border");
    QTest::newRow("border") << true;
    QTest::newRow("no border") << false;
}

void tst_ThemeSkins::titleWindowBorderVisible()
{
    QFETCH(bool, border);
    // Each row has a style of its own and leaves the default style alone. No skin class is set for
    // either name, yet the window still has its skin.
    const QString style = border ? u"framedWindow"_s : u"borderlessWindow"_s;
    StyleRegistry::instance().setValue(style, u"borderVisible"_s, border);
    TitleStage s(style);
    QTXTitleWindowSkin *skin = s.skin();
    const SkinPart *outline = skin->part(u"border"_s);
    QCOMPARE(outline->visible, border);
    const int inset = border ? 1 : 0;
    // With a border the background lies one unit inside it on every side. Without one the border
    // part keeps its bounds, only hidden, and the background fills them completely.
    QCOMPARE(skin->part(u"background"_s)->bounds, outline->bounds.adjusted(inset, inset, -inset, -inset));
    QCOMPARE(skin->part(u"contents"_s)->bounds, skin->part(u"background"_s)->bounds);
    // The window's title bar starts where the skin's contents do.
    QWidget *bar = s.window->titleLabel()->parentWidget();
    QCOMPARE(QRectF(bar->geometry()).topLeft(), skin->part(u"contents"_s)->bounds.topLeft());
    test::keepScreenshot(test::rendered(&s.stage), tag());
}

// Uses two windows over one stage, since a window becomes inactive only when another one pops up
// after it. It then follows the first window through inactive, normal and disabled.
void tst_ThemeSkins::titleWindowStates()
{
    TitleStage first(QString(QtxTitleWindow::DEFAULT_STYLE));
    auto *second = new QtxTitleWindow(&first.stage);
    second->popUpOver(&first.stage, QSize(200, 120));
    QCoreApplication::processEvents();
    QTXTitleWindowSkin *skin = first.skin();
    QCOMPARE(skin->currentState(), u"inactive"_s);
    QCOMPARE(skin->part(u"dropShadow"_s)->opacity, 0.22);
    QCOMPARE(skin->part(u"dropShadow"_s)->distance, 7.0);
    const QList<SkinStop> bar = skin->part(u"tbFill"_s)->fillStops;
    QCOMPARE(bar.at(0).color, QColor(0xEAEAEA));
    QCOMPARE(bar.at(1).color, QColor(0xCECECE));
    test::keepScreenshot(test::rendered(&first.stage), tag() + u"-inactive"_s);
    QCOMPARE(second->skin()->currentState(), u"normal"_s);
    // Closing the one on top makes the one under it active again.
    second->close();
    QCOMPARE(skin->currentState(), u"normal"_s);
    first.window->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QCOMPARE(skin->skinOpacity(), 0.5);
    // Content arriving while the window is disabled must change the kind and keep the disabled
    // state, so the two combine into disabledWithControlBar at the same half strength.
    first.addControlBar();
    QCOMPARE(skin->currentState(), u"disabledWithControlBar"_s);
    QCOMPARE(skin->skinOpacity(), 0.5);
}

// Checks the tint twice: by the flag on each part, then by one pixel of an excluded part and one
// of a part that moves.
void tst_ThemeSkins::titleWindowTintKeepsItsExclusions()
{
    StyleRegistry::instance().setValue(u"tintedWindow"_s, u"chromeColor"_s, u"#DDCCBB"_s);
    TitleStage s(u"tintedWindow"_s);
    QTXTitleWindowSkin *skin = s.skin();
    QVERIFY(skin->chromeTint());
    for (const char *kept : {"background", "titleDisplay", "contentGroup", "border"})
        QVERIFY2(!skin->part(QString::fromLatin1(kept))->tinted, kept);
    for (const char *moved : {"tbFill", "tbHilite", "tbDiv", "dropShadow"})
        QVERIFY2(skin->part(QString::fromLatin1(moved))->tinted, moved);
    // The outline keeps its grey; the title bar's light grey moves towards the chrome colour.
    const QImage drawn = test::rendered(&s.stage);
    test::keepScreenshot(drawn, tag());
    const QRectF panel = skin->part(u"border"_s)->bounds;
    // The left edge halfway down is clear of the rounded corners and the title bar, so the
    // outline's own colour is found there.
    const QPoint onOutline
        = s.window->mapTo(&s.stage, QPoint(qRound(panel.left()), qRound(panel.center().y())));
    QVERIFY(test::near(drawn.pixel(onOutline), 0x8A8A8A, 2));
    const QRectF top = skin->part(u"tbFill"_s)->bounds;
    const QPoint inBar = s.window->mapTo(&s.stage, QPoint(qRound(top.left() + 4), qRound(top.center().y())));
    const QRgb barPixel = drawn.pixel(inBar);
    // An untinted grey has equal red and blue. The chrome colour raises red by 0x11 and lowers
    // blue by 0x11, up to 34 apart, so asking for more than 20 proves the tint and leaves room for
    // what is drawn over the bar.
    QVERIFY(qRed(barPixel) > qBlue(barPixel) + 20);
}

QTEST_MAIN(tst_ThemeSkins)
#include "tst_ThemeSkins.moc"
