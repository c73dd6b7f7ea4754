/*
 * Drives a drop-down, its menu and the menu's host through real clicks and checks the events a
 * host would hear, with their order and sender. A tap sends an open request that bubbles to the
 * page; the host answers by adding the menu, which slides in over a veil. The menu goes from
 * parked to open to closing and back to parked, and closing takes time, so the tests poll for
 * these states. Choices made by a user send events, while those made in code leave the host
 * undisturbed. The remaining tests cover ownership when parts are destroyed, the caption layout
 * and the drawn box.
 */
#include "controls/DropDownRecords.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QtMath>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// What a host hears: the event type and who sent it.
struct Heard {
    QString type;
    // The sender, not the widget where the event was caught: it tells a drop-down's removal from
    // the menu's, which share one type.
    QObject *target = nullptr;
    int row = -1;
    bool operator==(const Heard &) const = default;
};

// A screen-sized host with one drop-down, shown offscreen.
struct Screen {
    // Passing false for host leaves nobody on the page to answer an open request; the menus
    // pointer then stays null.
    explicit Screen(MobileMenuHost::Options options = {}, bool host = true)
    {
        page.resize(360, 640);
        if (host)
            menus = new MobileMenuHost(&page, options);
        dropDown = new MobileDropDown(&page);
        dropDown->setLabelField(u"label"_s);
        dropDown->setPrompt(u"Select"_s);
        dropDown->setGeometry(20, 40, 292, 42);
        // Listens on the page, where a host would, so an event is recorded once it has bubbled up.
        // The list keeps the order of arrival, which several tests compare as a whole.
        for (QLatin1StringView type :
            {MobileDropDownEvent::OPEN_MOBILE_DROP_DOWN, MobileDropDownEvent::ITEM_CLICK,
                MobileDropDownEvent::ITEM_SELECTED, MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN}) {
            EventTarget::listen<MobileDropDownEvent>(&page, type, &page, [this](MobileDropDownEvent &e) {
                heard.append({e.type(), e.target(), static_cast<int>(e.selectedIndex)});
            });
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    void tapDropDown() { QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(40, 20)); }
    // Row rectangles are in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    void tapRow(int row)
    {
        QListWidget *list = dropDown->dropDownMenu()->list();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    [[nodiscard]] QStringList types() const
    {
        QStringList out;
        for (const Heard &h : heard)
            out << h.type;
        return out;
    }

    QWidget page;
    MobileMenuHost *menus = nullptr;
    MobileDropDown *dropDown = nullptr;
    QList<Heard> heard;
};
} // namespace

class tst_MobileDropDown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        // Matches the 360 × 640 page, so sizes taken from the application and from the host agree.
        // Tests that change these values must put them back, as they are shared.
        AuditConstants::setAppHeight(640);
        AuditConstants::setAppWidth(360);
    }

    void shownTextFollowsTheSelectionRules();
    void promptChangedAloneWaitsForTheNextCommit();
    void programChoicesSendNothing();
    void tapWithoutHostOpensNothing();
    void choosingARowClosesAndRemovesInOrder();
    void removingHostHearsTheFirstRemovalOnly();
    void reselectingTheSameRowOnlyCloses();
    void tapOnTheVeilOrEscapeClosesWithoutChoice_data();
    void tapOnTheVeilOrEscapeClosesWithoutChoice();
    void parkedMenuIsReusedAndEachDropDownHasItsOwn();
    void listChangedWhileOpenShowsTheNewRows();
    void listKeepsItsReachAfterTheApplicationResizes();
    void removalFromItsContainerLetsGoOfTheMenu();
    void hostOutlivesADestroyedDropDown();
    void captionSitsAboveTheBox();
    void boxIsDrawnWholeAtEveryDensity_data();
    void boxIsDrawnWholeAtEveryDensity();
};

void tst_MobileDropDown::shownTextFollowsTheSelectionRules()
{
    MobileDropDown bare;
    bare.setLabelField(u"label"_s);
    bare.setPrompt(u"Select"_s);
    // Setters just note a change, and the text follows at the next commit. validateNow() forces
    // that commit instead of waiting for the event loop.
    bare.validateNow();
    QCOMPARE(bare.shownText(), QString()); // no list at all: nothing

    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
    dd->validateNow();
    QCOMPARE(dd->selectedIndex(), -1);
    QCOMPARE(dd->shownText(), u"Select"_s);

    dd->setSelectedIndex(2);
    dd->validateNow();
    QCOMPARE(dd->shownText(), u"Charlie"_s);

    // A longer list keeps the index and shows the new item there.
    dd->setDataProvider(test::labelRecords({u"Delta"_s, u"Echo"_s, u"Foxtrot"_s, u"Golf"_s}));
    dd->validateNow();
    // The index wins over the item: position 2 survives, and Foxtrot replaces Charlie as the
    // selected item.
    QCOMPARE(dd->selectedIndex(), 2);
    QCOMPARE(dd->shownText(), u"Foxtrot"_s);
    QCOMPARE(dd->selectedItem().toMap().value(u"label"_s).toString(), u"Foxtrot"_s);

    // A list no longer than the index moves the selection to the first item.
    dd->setDataProvider(test::labelRecords({u"Hotel"_s, u"India"_s}));
    dd->validateNow();
    QCOMPARE(dd->selectedIndex(), 0);
    QCOMPARE(dd->shownText(), u"Hotel"_s);

    // An empty list while an item is selected: index 0, nothing there, a blank box.
    dd->setDataProvider({});
    dd->validateNow();
    QCOMPARE(dd->selectedIndex(), 0);
    QVERIFY(!dd->selectedItem().isValid());
    QCOMPARE(dd->shownText(), QString());

    // An empty list with nothing selected shows the prompt.
    dd->setSelectedIndex(-1);
    dd->validateNow();
    QCOMPARE(dd->shownText(), u"Select"_s);
    // All the changes above were made in code, and none of them reached the page as a drop-down
    // event.
    QVERIFY(screen.heard.isEmpty());
}

void tst_MobileDropDown::promptChangedAloneWaitsForTheNextCommit()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s}));
    dd->validateNow();
    dd->setPrompt(u"Choose one"_s);
    // Gives a pending commit the chance to run; the old text afterwards shows that the new prompt
    // did not ask for one.
    QCoreApplication::processEvents();
    QCOMPARE(dd->shownText(), u"Select"_s);
    // Changing the field and changing it back requests a commit without altering the final field.
    // That commit also picks up the waiting prompt.
    dd->setLabelField(u"other"_s);
    dd->setLabelField(u"label"_s);
    dd->validateNow();
    QCOMPARE(dd->shownText(), u"Choose one"_s);
}

void tst_MobileDropDown::programChoicesSendNothing()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    int itemChanges = 0;
    EventTarget::addEventListener(dd, u"selectedItemChange"_s, this, [&](Event &) { ++itemChanges; });
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s}));
    dd->setSelectedIndex(1);
    dd->setDataProvider(test::labelRecords({u"Charlie"_s}));
    QCoreApplication::processEvents();
    // One change came from choosing Bravo, the other from the shorter list, where index 1 is past
    // the end and the selection moves to Charlie. The first list changed no item, as nothing was
    // selected.
    QCOMPARE(itemChanges, 2);
    QVERIFY(screen.heard.isEmpty());

    // Setting the item alone moves neither the index nor the text.
    dd->validateNow();
    dd->setSelectedItem(QVariantMap{{u"label"_s, u"Zulu"_s}});
    dd->validateNow();
    QCOMPARE(itemChanges, 3);
    // The new item is stored and announced, but index 0 still points at Charlie, and the text
    // follows the index.
    QCOMPARE(dd->selectedIndex(), 0);
    QCOMPARE(dd->shownText(), u"Charlie"_s);
}

void tst_MobileDropDown::tapWithoutHostOpensNothing()
{
    Screen screen({}, false);
    screen.dropDown->setDataProvider(test::labelRecords({u"Alpha"_s}));
    screen.tapDropDown();
    // The request is sent whether or not anyone answers it. Adding the menu to the page is the
    // host's part, so here it stays parked and without a parent.
    QCOMPARE(screen.types(), QStringList{MobileDropDownEvent::OPEN_MOBILE_DROP_DOWN});
    MobileMenu *menu = screen.dropDown->dropDownMenu();
    QVERIFY(menu);
    QCOMPARE(menu->state(), MobileMenu::State::Parked);
    QVERIFY(!menu->parentWidget());
    QVERIFY(!menu->isVisible());
}

void tst_MobileDropDown::choosingARowClosesAndRemovesInOrder()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
    screen.tapDropDown();
    MobileMenu *menu = dd->dropDownMenu();
    QCOMPARE(menu->parentWidget(), &screen.page);
    // The menu covers the whole page, not just the list's area, which lets the veil catch taps
    // outside the list.
    QCOMPARE(menu->geometry(), QRect(0, 0, 360, 640));
    QVERIFY(menu->veil());
    // The slide runs in the event loop, so the state is polled until it settles.
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QCOMPARE(menu->listBottom(), 0.0);
    // QRect::bottom() is top + height - 1, so the edge of a page 640 high reads as 639.
    QCOMPARE(menu->list()->geometry().bottom(), 639); // the list rests on the host's bottom edge

    // Drops the open request, so the positions checked below count from the tap on the row.
    screen.heard.clear();
    screen.tapRow(1);
    // At once. The drop-down hears the menu's click first, on the menu, and sends its choice from
    // there, so the choice reaches the host before the click has bubbled up to it.
    QCOMPARE(
        screen.types(), (QStringList{MobileDropDownEvent::ITEM_SELECTED, MobileDropDownEvent::ITEM_CLICK}));
    QCOMPARE(screen.heard.at(0).target, dd);
    QCOMPARE(screen.heard.at(0).row, 1);
    QCOMPARE(screen.heard.at(1).target, dd->dropDownMenu());
    QCOMPARE(screen.heard.at(1).row, 1);
    QCOMPARE(dd->selectedIndex(), 1);
    QCOMPARE(dd->selectedItem().toMap().value(u"label"_s).toString(), u"Bravo"_s);
    // The state changes and the veil goes at once, within the click; the slide alone takes time.
    QCOMPARE(menu->state(), MobileMenu::State::Closing);
    QVERIFY(!menu->veil());

    // The drop-down's removal (after 100 ms) comes while the list still slides; the menu's when it parks.
    QTRY_COMPARE(screen.heard.size(), 3);
    QCOMPARE(screen.heard.at(2).type, MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN);
    QCOMPARE(screen.heard.at(2).target, dd);
    // Shows that the drop-down's delay is shorter than the slide: the host can be asked to remove
    // a menu that is still moving.
    QCOMPARE(menu->state(), MobileMenu::State::Closing);
    QTRY_COMPARE(screen.heard.size(), 4);
    QCOMPARE(screen.heard.at(3).type, MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN);
    QCOMPARE(screen.heard.at(3).target, menu);
    QCOMPARE(menu->state(), MobileMenu::State::Parked);
    QVERIFY(!menu->isVisible());
    // Parked means just below the page: the top of the menu sits at the page's height, 640.
    QCOMPARE(menu->y(), 640);
    dd->validateNow();
    QCOMPARE(dd->shownText(), u"Bravo"_s);
}

void tst_MobileDropDown::removingHostHearsTheFirstRemovalOnly()
{
    // This host takes the menu out as soon as a removal is asked for, instead of keeping it
    // parked.
    Screen screen({.removeOnRequest = true});
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s}));
    screen.tapDropDown();
    MobileMenu *menu = dd->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    screen.tapRow(0);
    // The drop-down's request arrives first and is the one that takes the menu out.
    QTRY_VERIFY(!screen.menus->isMenuAdded());
    QVERIFY(!menu->parentWidget()); // taken out while still sliding
    QVERIFY(!menu->isVisible());
    // The slide runs to its end even without a parent, so the menu reaches the parked state and
    // can be opened again.
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
    QTest::qWait(50);
    // The menu also asks for removal when it parks, but by then it has no parent through which the
    // event could bubble to the page.
    QCOMPARE(screen.types().count(MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN), 1);

    // The next tap adds the same menu again and opens it.
    screen.tapDropDown();
    QCOMPARE(menu->parentWidget(), &screen.page);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
}

void tst_MobileDropDown::reselectingTheSameRowOnlyCloses()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s}));
    dd->setSelectedIndex(1);
    screen.tapDropDown();
    MobileMenu *menu = dd->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    // The current row is marked on opening, which lets the menu tell a repeated choice from a new
    // one.
    QCOMPARE(menu->list()->currentRow(), 1);
    screen.heard.clear();
    screen.tapRow(1);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
    QTest::qWait(150); // past the drop-down's delay, which no choice started
    // Neither a click nor a selection is sent for the row already chosen. The one event left is
    // the menu's own, sent when it parks.
    QCOMPARE(screen.types(), QStringList{MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN});
    QCOMPARE(screen.heard.constFirst().target, menu);
    QCOMPARE(dd->selectedIndex(), 1);
}

void tst_MobileDropDown::tapOnTheVeilOrEscapeClosesWithoutChoice_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("tap on the veil") << false;
    // Sent to the window, as a keyboard's key goes to whatever has the focus.
    QTest::newRow("escape") << true;
}

void tst_MobileDropDown::tapOnTheVeilOrEscapeClosesWithoutChoice()
{
    QFETCH(bool, escape);
    Screen screen;
    screen.dropDown->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s}));
    screen.tapDropDown();
    MobileMenu *menu = screen.dropDown->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    screen.heard.clear();
    if (escape)
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_Escape);
    else
        QTest::mouseClick(menu->veil(), Qt::LeftButton, {}, QPoint(100, 100));
    // Checked without polling: closing has to begin within the key press or click itself.
    QCOMPARE(menu->state(), MobileMenu::State::Closing);
    QVERIFY(!menu->veil());
    // Taps while it closes change nothing.
    screen.tapRow(0);
    // The index is still -1, so the tap on a row of the closing list was ignored.
    QCOMPARE(screen.dropDown->selectedIndex(), -1);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
    QCOMPARE(screen.types(), QStringList{MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN});
    QCOMPARE(screen.heard.constFirst().target, menu);
}

void tst_MobileDropDown::parkedMenuIsReusedAndEachDropDownHasItsOwn()
{
    Screen screen;
    auto *second = new MobileDropDown(&screen.page);
    second->setLabelField(u"label"_s);
    second->setDataProvider(test::labelRecords({u"One"_s, u"Two"_s}));
    second->setGeometry(20, 120, 292, 42);
    // A child added to a page that is already visible stays hidden until it is shown, and a hidden
    // widget could not be tapped.
    second->show();
    screen.dropDown->setDataProvider(test::labelRecords({u"Alpha"_s}));
    // Menus are not shared, so the rows and the state of one cannot leak into the other.
    QVERIFY(screen.dropDown->dropDownMenu() != second->dropDownMenu());

    screen.tapDropDown();
    MobileMenu *first = screen.dropDown->dropDownMenu();
    QTRY_COMPARE(first->state(), MobileMenu::State::Open);
    QTest::mouseClick(first->veil(), Qt::LeftButton);
    QTRY_COMPARE(first->state(), MobileMenu::State::Parked);
    QCOMPARE(first->parentWidget(), &screen.page); // kept, parked below the visible area

    QTest::mouseClick(second, Qt::LeftButton);
    MobileMenu *other = second->dropDownMenu();
    QTRY_COMPARE(other->state(), MobileMenu::State::Open);
    QCOMPARE(other->list()->count(), 2);
    // The host points at the menu opened last, while the first one stays parked on the same page.
    QCOMPARE(screen.menus->menu(), other);
    QTest::mouseClick(other->veil(), Qt::LeftButton);
    QTRY_COMPARE(other->state(), MobileMenu::State::Parked);

    screen.tapDropDown();
    // The first drop-down gets its own menu back, still with its single row and not the two of the
    // other.
    QCOMPARE(screen.dropDown->dropDownMenu(), first);
    QTRY_COMPARE(first->state(), MobileMenu::State::Open);
    QCOMPARE(first->list()->count(), 1);
}

void tst_MobileDropDown::listChangedWhileOpenShowsTheNewRows()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
    dd->setSelectedIndex(2);
    screen.tapDropDown();
    MobileMenu *menu = dd->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    // Kept to show below that the list shrinks with its rows, from three to two.
    const int tallBefore = menu->list()->height();

    dd->setDataProvider(test::labelRecords({u"Delta"_s, u"Echo"_s}));
    // No commit is forced here: the open menu picks up the new list through the event loop alone.
    QTRY_COMPARE(menu->list()->count(), 2);
    QCOMPARE(menu->list()->item(0)->text(), u"Delta"_s);
    // Index 2 is past the end of two rows, so the first row becomes the current one.
    QCOMPARE(menu->list()->currentRow(), 0);
    QVERIFY(menu->list()->height() < tallBefore);
    // The list gets shorter from the top; its lower edge stays on the page's last pixel row.
    QCOMPARE(menu->list()->geometry().bottom(), 639);
    QCOMPARE(dd->shownText(), u"Delta"_s);

    screen.heard.clear();
    // Row 1 differs from the current row 0, so this tap counts as a new choice and sends both
    // events.
    screen.tapRow(1);
    QCOMPARE(
        screen.types(), (QStringList{MobileDropDownEvent::ITEM_SELECTED, MobileDropDownEvent::ITEM_CLICK}));
    QCOMPARE(dd->selectedItem().toMap().value(u"label"_s).toString(), u"Echo"_s);
}

void tst_MobileDropDown::listKeepsItsReachAfterTheApplicationResizes()
{
    Screen screen;
    QStringList many;
    // Thirty rows are enough to reach the height limit, so the list's height shows the limit and
    // not its content.
    for (int i = 0; i < 30; ++i)
        many << u"Row %1"_s.arg(i);
    screen.dropDown->setDataProvider(test::labelRecords(many));
    screen.tapDropDown();
    MobileMenu *menu = screen.dropDown->dropDownMenu();
    // Half of the application height of 640.
    QCOMPARE(menu->maxListHeight(), 320);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QCOMPARE(menu->list()->height(), 320);
    QTest::mouseClick(menu->veil(), Qt::LeftButton);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);

    // Half of 1000 would be 500. The menu keeps the 320 it was given at first, even when it is
    // opened again.
    AuditConstants::setAppHeight(1000);
    screen.tapDropDown();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QCOMPARE(menu->maxListHeight(), 320);
    QCOMPARE(menu->list()->height(), 320);
    // The height is shared by all tests in this program, so the value from initTestCase() is put
    // back.
    AuditConstants::setAppHeight(640);
}

void tst_MobileDropDown::removalFromItsContainerLetsGoOfTheMenu()
{
    Screen screen;
    MobileDropDown *dd = screen.dropDown;
    dd->setDataProvider(test::labelRecords({u"Alpha"_s}));
    screen.tapDropDown();
    // A QPointer turns null if the menu is deleted, so its survival can be checked further down.
    QPointer<MobileMenu> menu = dd->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    screen.heard.clear();

    dd->setParent(nullptr);
    // The request reaches the page at once and comes from the drop-down, although the menu is
    // still open.
    QCOMPARE(screen.types(), QStringList{MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN});
    QCOMPARE(screen.heard.constFirst().target, dd);
    // The drop-down lets go of its menu later, through the event loop, hence the polling. With its
    // parent gone it must also be deleted by hand.
    QTRY_VERIFY(!dd->dropDownMenu());
    // Still the host's child: a host that does not remove keeps it, and it still closes on a tap.
    delete dd;
    // Carries out deletions that are merely queued. Without this a menu already marked for
    // deletion would still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), &screen.page);
    // The veil belongs to the menu, so closing works without the drop-down that opened it.
    QTest::mouseClick(menu->veil(), Qt::LeftButton);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
}

void tst_MobileDropDown::hostOutlivesADestroyedDropDown()
{
    Screen screen;
    screen.dropDown->setDataProvider(test::labelRecords({u"Alpha"_s}));
    screen.tapDropDown();
    QTRY_VERIFY(screen.menus->menu());
    delete screen.dropDown;
    // The host must drop its pointer too, or it would keep referring to the menu of a drop-down
    // that is gone.
    QTRY_VERIFY(!screen.menus->menu());
    QTest::qWait(200); // past both delays: nothing fires into the dead drop-down
}

void tst_MobileDropDown::captionSitsAboveTheBox()
{
    QWidget page;
    page.resize(360, 640);
    // Declared after the page, so it is destroyed before the page it serves.
    MobileMenuHost host(&page);
    auto *language = new QTXLabelledMobileDropDown(&page);
    language->setLblTxt(u"Language"_s);
    language->setLabelField(u"label"_s);
    language->setPrompt(u"Select"_s);
    language->setDataProvider(test::labelRecords({u"English"_s, u"Français"_s}));
    language->setSelectedIndex(0);
    // Commits the caption and the text first, so that the size hint read in the next line takes
    // them into account.
    language->validateNow();
    language->setGeometry(QRect(QPoint(20, 40), language->sizeHint()));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(language->caption()->text(), u"Language"_s);
    QCOMPARE(language->caption()->palette().color(QPalette::WindowText), QColor(Qt::black));
    const int room = language->captionRoom();
    // bottom() + 1 turns the last pixel row of the caption into its end; 5 pixels of gap follow
    // before the box starts.
    QCOMPARE(language->caption()->geometry().bottom() + 1 + 5, room);
    QCOMPARE(language->height() - room, 42);
    // The shown text is centred in the box below the caption.
    const QRect text = language->shownTextPart()->geometry();
    // 21 is half the box height of 42. One pixel of tolerance allows for rounding when the height
    // is odd or even.
    QVERIFY(qAbs(text.center().y() - (room + 21)) <= 1);
    QCOMPARE(language->shownText(), u"English"_s);

    // 20 pixels below the caption's room is inside the box, so the tap must open the menu.
    QTest::mouseClick(language, Qt::LeftButton, {}, QPoint(40, room + 20));
    QTRY_COMPARE(language->dropDownMenu()->state(), MobileMenu::State::Open);
}

void tst_MobileDropDown::boxIsDrawnWholeAtEveryDensity_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("160") << 160;
    QTest::newRow("240") << 240;
    QTest::newRow("320") << 320;
}

void tst_MobileDropDown::boxIsDrawnWholeAtEveryDensity()
{
    QFETCH(int, density);
    test::DensityScope scope(density);
    // 160 is scale 1, so the rows run at 1, 1.5 and 2. At 240 the box measures 435 × 63 pixels.
    const double scale = density / 160.0;
    MobileDropDown box;
    box.resize(qRound(290 * scale), qRound(42 * scale));
    const QImage picture = box.grab().toImage();
    // The middle row crosses both side strokes well away from the corners.
    const int y = picture.height() / 2;
    // The grey of a stroke, against the white box and the clear outside.
    const auto isStroke = [&](int x) {
        // The alpha test leaves out the clear area around the box, the grey test its white inside.
        const QColor c = picture.pixelColor(x, y);
        return c.alpha() > 128 && qGray(c.rgb()) < 200;
    };
    const auto strokeWidth = [&](int from, int to) {
        int width = 0;
        for (int x = from; x < to; ++x)
            width += isStroke(x) ? 1 : 0;
        return width;
    };
    // At density 160 this is 4: the left scan covers x = 0 to 3 and the right one, in a picture
    // 290 wide, x = 281 to 285.
    const int edge = qRound(4 * scale);
    const int left = strokeWidth(0, edge);
    // The box ends where its image, shifted left, ends.
    const int right = strokeWidth(picture.width() - 5 - edge, picture.width() - 5 + 1);
    // Both sides drawn, and as thin as each other: neither cut off nor stretched.
    QVERIFY2(left > 0, qPrintable(u"no left edge in the first %1 pixels"_s.arg(edge)));
    QVERIFY2(right > 0 && qAbs(left - right) <= 1,
        qPrintable(u"left edge %1 pixels, right edge %2"_s.arg(left).arg(right)));
    // The stroke may grow with the scale but no further: at most 2, 3 and 4 pixels at the three
    // densities.
    QVERIFY(left <= qCeil(2 * scale));
}

// Widgets need a full QApplication, so this test uses QTEST_MAIN and not the variant without a
// GUI.
QTEST_MAIN(tst_MobileDropDown)
#include "tst_MobileDropDown.moc"
