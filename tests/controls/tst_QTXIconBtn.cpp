/*
 * Drives an icon button that can act as a plain button, a toggle or a tab, and checks its events,
 * its badge, its measured size and its painted pixels. Clicks are tested through listeners and the
 * tapped signal. For the rest, properties are set first and validateNow() then builds the label,
 * icon and badge parts and measures the button, so those parts must not be read earlier. Colours
 * are judged on a rendered image of the page or of the button itself.
 */
#include "controls/widgets/QTXIconBtn.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXIconBtn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void selectionAnnouncedBeforeToggle();
    void nonToggleNeverChangesItself();
    void badgeShowsPositiveCountsOnly_data();
    void badgeShowsPositiveCountsOnly();
    void measuredSizeFollowsDirection_data();
    void measuredSizeFollowsDirection();
    void iconOnlyButtonShowsStyleIcon();
    void drawsSelectedLookWithoutBackground();
    void textStyleChangeAppliesAtNextRedraw();
    void tabIconsStandOutOfTheirGround_data();
    void tabIconsStandOutOfTheirGround();
};

void tst_QTXIconBtn::selectionAnnouncedBeforeToggle()
{
    QWidget row;
    auto *tab = new QTXIconBtn(&row);
    tab->setToggleBehavior(true);
    tab->setShowLabel(true);
    tab->setLabelText(u"Info"_s);
    tab->resize(100, 60);
    row.show();
    QList<bool> seen;
    // The listener sits on the parent, so it hears the event only because it bubbles, and it reads
    // the selection at that very moment. The cast holds since the button is the only child that
    // can send it.
    EventTarget::addEventListener(&row, QTXIconBtn::SELECTION_STATE_CHANGE, this,
        [&](Event &e) { seen << static_cast<QTXIconBtn *>(e.target())->isSelected(); });
    QSignalSpy taps(tab, &QTXIconBtn::tapped);
    QTest::mouseClick(tab, Qt::LeftButton);
    // Still false: the event goes out before the toggle flips the state, so a listener sees the
    // old value.
    QCOMPARE(seen, QList<bool>{false});
    QVERIFY(tab->isSelected());
    QCOMPARE(taps.size(), 1);
}

void tst_QTXIconBtn::nonToggleNeverChangesItself()
{
    QTXIconBtn button;
    button.resize(60, 40);
    int announced = 0;
    EventTarget::addEventListener(
        &button, QTXIconBtn::SELECTION_STATE_CHANGE, this, [&](Event &) { ++announced; });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    // Without toggle behaviour each click still announces a change, but isSelected() stays false
    // until setSelected() is called.
    QCOMPARE(announced, 2);
    QVERIFY(!button.isSelected());
}

void tst_QTXIconBtn::badgeShowsPositiveCountsOnly_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("visible");
    QTest::newRow("seven") << 7 << true;
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("negative") << -3 << false;
}

void tst_QTXIconBtn::badgeShowsPositiveCountsOnly()
{
    QFETCH(int, count);
    QFETCH(bool, visible);
    QWidget page;
    auto *button = new QTXIconBtn(&page);
    button->setCount(count); // before the badge exists
    button->setShowCount(true);
    page.show();
    button->validateNow();
    // The badge part is there whenever showCount is on; with 0 or -3 it is merely hidden and its
    // text empty.
    QVERIFY(button->countPart());
    QCOMPARE(button->isCountVisible(), visible);
    QCOMPARE(button->countPart()->text(), visible ? QString::number(count) : QString());
}

void tst_QTXIconBtn::measuredSizeFollowsDirection_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("extraBelow"); // spaces beyond the content, vertically
    QTest::newRow("left") << u"left"_s << 2;
    QTest::newRow("right") << u"right"_s << 3;
}

void tst_QTXIconBtn::measuredSizeFollowsDirection()
{
    QFETCH(QString, direction);
    QFETCH(int, extraBelow);
    QTXIconBtn button;
    button.setStyleName(u"homeIcon"_s);
    button.setShowIcon(true);
    button.setShowLabel(true);
    button.setLabelText(u"A much longer label"_s);
    button.setIconDirection(direction);
    button.validateNow();
    const int space = button.space();
    const QSize label = button.labelPart()->sizeHint();
    // The direction changes the height alone: two spaces for left, three for right. With a space
    // of 4 and a label lower than the 24 of the icon, that is 24 + 8 = 32 against 24 + 12 = 36.
    const int content = qMax(label.height(), 24);
    QCOMPARE(button.sizeHint().height(), content + extraBelow * space);
    QCOMPARE(button.sizeHint().width(), space + 24 + label.width() + space);
}

void tst_QTXIconBtn::iconOnlyButtonShowsStyleIcon()
{
    QWidget page;
    auto *button = new QTXIconBtn(&page);
    button->setStyleName(u"closeBtn"_s);
    button->setShowIcon(true);
    button->validateNow();
    QVERIFY(button->hasIconPart());
    // No label was asked for, so the part is not made and the getter returns null.
    QVERIFY(!button->labelPart());
    button->resize(button->sizeHint());
    page.show();
    QCOMPARE(button->iconRect().center(), button->rect().center());
}

void tst_QTXIconBtn::drawsSelectedLookWithoutBackground()
{
    QWidget page;
    QPalette white = page.palette();
    // A white, filled page makes it visible whether the button paints anything: unselected and
    // without background, its middle must let the white through.
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.setAutoFillBackground(true);
    page.resize(80, 50);
    auto *button = new QTXIconBtn(&page);
    button->setBGRequired(false);
    button->setGeometry(page.rect());
    page.show();
    QVERIFY(test::near(test::rendered(&page).pixel(40, 25), qRgb(255, 255, 255)));
    button->setSelected(true);
    QVERIFY(test::near(test::rendered(&page).pixel(40, 25), qRgb(0x57, 0x8D, 0xB2)));
    // The corner has a darker colour than the middle, so both the edge and the fill of the
    // selected look are checked.
    QVERIFY(test::near(test::rendered(&page).pixel(0, 0), qRgb(0x4E, 0x7F, 0xA0)));
}

void tst_QTXIconBtn::textStyleChangeAppliesAtNextRedraw()
{
    QWidget page;
    auto *button = new QTXIconBtn(&page);
    button->setShowLabel(true);
    button->setLabelText(u"Sync"_s);
    button->setShowCount(true);
    button->setCount(2);
    button->validateNow();
    page.show();
    const StyleRegistry &styles = StyleRegistry::instance();
    QCOMPARE(button->labelPart()->palette().color(QPalette::WindowText),
        styles.textColor(u"text14BoldWhiteSTF"_s));
    QCOMPARE(button->countPart()->font().pixelSize(), styles.font(u"text12Normal"_s).pixelSize());
    // The parts exist already, so new style names reach them only when the button is drawn again;
    // without the grab() below the old colour and size could still be read.
    button->setLblStyleName(u"alertRed"_s);
    button->setCountStyleName(u"text20HelveticaBlueBold"_s);
    button->resize(button->sizeHint());
    (void)button->grab(); // a redraw
    QCOMPARE(button->labelPart()->palette().color(QPalette::WindowText), styles.textColor(u"alertRed"_s));
    QCOMPARE(button->countPart()->font().pixelSize(), styles.font(u"text20HelveticaBlueBold"_s).pixelSize());
}

// The tabs of the visit and perform-visit screens: a tab's picture can be
// made out whether the tab is the current one (blue) or not (light grey).
void tst_QTXIconBtn::tabIconsStandOutOfTheirGround_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("selected");
    for (int tab = 1; tab <= 4; ++tab)
        for (const bool selected : {false, true})
            QTest::addRow("tab %d %s", tab, selected ? "current" : "other")
                << u"reviewTab%1"_s.arg(tab) << selected;
}

void tst_QTXIconBtn::tabIconsStandOutOfTheirGround()
{
    QFETCH(QString, style);
    QFETCH(bool, selected);
    QTXIconBtn tab;
    tab.setStyleName(style);
    tab.setShowIcon(true);
    tab.setShowLabel(true);
    tab.setLabelText(u"Audits"_s);
    tab.setSelected(selected);
    tab.validateNow();
    tab.resize(256, 78);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // An empty icon rectangle would leave nothing to measure, so it is ruled out before the
    // contrast is taken.
    QVERIFY(!tab.iconRect().isEmpty());
    const double contrast = test::standOut(test::rendered(&tab), tab.iconRect());
    QVERIFY2(contrast >= 2, qPrintable(u"contrast %1"_s.arg(contrast)));
}

QTEST_MAIN(tst_QTXIconBtn)
#include "tst_QTXIconBtn.moc"
