/*
 * Exercises a stack navigator that builds screens by name and shows them under one title bar. The
 * tests push and pop on a fresh navigator whose slides take no time unless a test sets a duration,
 * then read the stack names, the active screen, its data and the bar's content. A covered screen
 * is discarded and built again from its data when uncovered, so a test must fetch the active
 * screen again after navigating. The bar takes on a screen's icons in a deferred pass, which is
 * why events are processed before the bar is read.
 */
#include "controls/widgets/QTXIconBtn.h"
#include "platform/events/EventTarget.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXActionBarSkinBlack.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/ViewNavigatorSkin.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Counts the factory calls for A, B and C since init(); the factory of NoBack leaves it alone.
int g_built = 0;

// A screen with the base's back and home icons.
class TitledView : public QTXMobileView
{
public:
    explicit TitledView(const QString &name) { setTitle(name); }
};

// A screen that wants no back icon: it empties its navigation content after the base filled it.
class NoBackView : public QTXMobileView
{
protected:
    void commitProperties() override
    {
        // The base has to run first: it puts the back icon in, so clearing before it would be
        // undone. The same pair runs on each commit, which keeps the icon off after a later
        // invalidation.
        QTXMobileView::commitProperties();
        setNavigationContent({});
    }
};
} // namespace

class tst_QtxViewNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        g_built = 0;
        m_nav = std::make_unique<QtxViewNavigator>();
        // With no slide time, a test can read a push or pop as finished at once; the tests about
        // sliding set a duration of their own.
        m_nav->setTransitionDuration(0);
        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s}) {
            m_nav->registerView(name, [name] {
                ++g_built;
                return new TitledView(name);
            });
        }
        m_nav->registerView(u"NoBack"_s, [] { return new NoBackView; });
        m_nav->resize(360, 640);
        m_nav->show();
    }
    void cleanup()
    {
        m_nav.reset();
        // A discarded screen may still be waiting for a posted deletion. Sending those now keeps a
        // late deletion, or a warning from one, inside the test that caused it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void coveredScreenIsRebuiltFromItsData();
    void pushRecordsStyleScaleFactor();
    void screenDataWrittenBackSurvivesRebuild();
    void unknownNameIsRefused();
    void calendarStateKeptUntilPopAll();
    void backAndHomeIconsNavigate();
    void iconsOffTheNavigatorDoNothing();
    void screenWithoutBackIconKeepsItOff();
    void titleBarSkinStateFollowsTheShownContent();
    void skinStateNames_data();
    void skinStateNames();
    void slideEndsWithScreenInPlace();
    void navigatorClosedMidSlideIsSafe();
    void tapOutsideTextEntryClearsFocus();
    void rendersPlaceholderScreen_data();
    void rendersPlaceholderScreen();

private:
    std::unique_ptr<QtxViewNavigator> m_nav;
};

void tst_QtxViewNavigator::coveredScreenIsRebuiltFromItsData()
{
    QVERIFY(m_nav->pushView(u"A"_s, u"first"_s));
    QPointer<QTXMobileView> a = m_nav->activeView();
    QVERIFY(m_nav->pushView(u"B"_s));
    QTRY_VERIFY(!a); // discarded once covered
    QCOMPARE(m_nav->stackNames(), (QStringList{u"A"_s, u"B"_s}));
    m_nav->popView();
    QCOMPARE(m_nav->activeViewName(), u"A"_s);
    QCOMPARE(m_nav->activeView()->data().toString(), u"first"_s);
    // Three builds: A, then B, then A once more, since popping back to A found no live screen.
    QCOMPARE(g_built, 3);
    QCOMPARE(m_nav->activeView()->navigator(), m_nav.get());
}

void tst_QtxViewNavigator::pushRecordsStyleScaleFactor()
{
    const test::DensityScope densityScope(320);
    int announced = 0;
    EventTarget::addEventListener(m_nav.get(), u"scaleFactorChange"_s, this, [&](Event &) { ++announced; });
    m_nav->pushViewWIthCalendarState(u"A"_s);
    QCOMPARE(m_nav->scaleFactor(), 1.0); // the calendar's push leaves it alone
    m_nav->pushView(u"B"_s);
    // Class 320 against the base of 160 gives 320 / 160 = 2.0, recorded by pushView(), announced
    // once and handed to the new screen.
    QCOMPARE(m_nav->scaleFactor(), 2.0);
    QCOMPARE(announced, 1);
    QCOMPARE(m_nav->activeView()->scaleFactor(), 2.0);
}

void tst_QtxViewNavigator::screenDataWrittenBackSurvivesRebuild()
{
    m_nav->pushView(u"A"_s, QVariantMap{{u"mode"_s, u"INITIAL"_s}});
    QVariantMap carrier = m_nav->activeView()->data().toMap();
    carrier.insert(u"username"_s, u"auditor"_s);
    // The data was copied out as a map and changed there. Without setData() the change would stay
    // in the local copy, and the rebuilt screen would get the first map again.
    m_nav->activeView()->setData(carrier);
    m_nav->pushView(u"B"_s);
    m_nav->popView();
    QCOMPARE(m_nav->activeView()->data().toMap().value(u"username"_s).toString(), u"auditor"_s);
}

void tst_QtxViewNavigator::unknownNameIsRefused()
{
    QVERIFY(!m_nav->pushView(u"Nope"_s));
    // A refused push leaves the stack as it was, which is empty in this test.
    QCOMPARE(m_nav->length(), 0);
}

void tst_QtxViewNavigator::calendarStateKeptUntilPopAll()
{
    m_nav->pushViewWIthCalendarState(u"A"_s);
    // -1 and a null date stand for no saved calendar state; a push that passes neither leaves them
    // so.
    QCOMPARE(m_nav->savedCalendarDisplayMode(), -1);
    QVERIFY(m_nav->savedCalendarDate().isNull());

    const QDate date(2026, 5, 4);
    m_nav->pushViewWIthCalendarState(u"B"_s, {}, 2, date);
    m_nav->pushView(u"C"_s);
    // Going back to the first screen drops B, which was pushed with the state, yet keeps the state
    // itself; popAll() is what clears it.
    m_nav->popToFirstView();
    QCOMPARE(m_nav->stackNames(), QStringList{u"A"_s});
    QCOMPARE(m_nav->savedCalendarDisplayMode(), 2);
    QCOMPARE(m_nav->savedCalendarDate(), date);
    m_nav->popAll();
    QCOMPARE(m_nav->length(), 0);
    QVERIFY(!m_nav->activeView());
    QCOMPARE(m_nav->savedCalendarDisplayMode(), -1);
    QVERIFY(m_nav->savedCalendarDate().isNull());
}

void tst_QtxViewNavigator::backAndHomeIconsNavigate()
{
    m_nav->pushView(u"A"_s);
    m_nav->pushView(u"B"_s);
    m_nav->pushView(u"C"_s);
    // The bar is filled after the push, in a later event, so it may still show the previous
    // screen's icons until events run.
    QCoreApplication::processEvents();
    QTXMobileView *c = m_nav->activeView();
    QVERIFY(c->backIcon());
    QVERIFY(c->homeIcon());
    QCOMPARE(m_nav->actionBar()->navigationContent(), QList<QWidget *>{c->backIcon()});
    QCOMPARE(m_nav->actionBar()->actionContent(), QList<QWidget *>{c->homeIcon()});

    QTest::mouseClick(c->backIcon(), Qt::LeftButton);
    QCOMPARE(m_nav->stackNames(), (QStringList{u"A"_s, u"B"_s}));
    QCoreApplication::processEvents();
    // The screen is fetched again: the tap on C's back icon rebuilt B, with icons of its own.
    QTest::mouseClick(m_nav->activeView()->homeIcon(), Qt::LeftButton);
    QCOMPARE(m_nav->stackNames(), QStringList{u"A"_s});
    QCoreApplication::processEvents();
    QCOMPARE(m_nav->actionBar()->navigationContent(), QList<QWidget *>{m_nav->activeView()->backIcon()});
}

void tst_QtxViewNavigator::iconsOffTheNavigatorDoNothing()
{
    TitledView loose(u"Loose"_s);
    // No navigator pushes this screen, so initialize() and validateNow() are called by hand to
    // have its icons made. Its back and home actions must then leave the test's navigator
    // untouched.
    loose.initialize();
    loose.validateNow();
    QVERIFY(loose.backIcon());
    loose.popView();
    loose.onHomeClick();
    QCOMPARE(m_nav->length(), 0);
}

void tst_QtxViewNavigator::screenWithoutBackIconKeepsItOff()
{
    m_nav->pushView(u"NoBack"_s);
    QTXMobileView *view = m_nav->activeView();
    view->validateNow();
    QVERIFY(view->navigationContent().isEmpty());
    // A second commit lets the base fill the navigation content again, which shows that the
    // override clears it on repeated passes too.
    view->invalidateProperties();
    view->validateNow();
    QVERIFY(view->navigationContent().isEmpty());
    QVERIFY(m_nav->actionBar()->navigationContent().isEmpty());
    QCOMPARE(view->actionContent().size(), 1);
}

void tst_QtxViewNavigator::titleBarSkinStateFollowsTheShownContent()
{
    {
        QtxActionBar fresh;
        // A new bar starts in the fullest state, not in the plain title state that its empty
        // content would suggest.
        QCOMPARE(fresh.skin()->currentState(), u"titleContentWithActionAndNavigation"_s);
        QCOMPARE(fresh.skin()->hostComponent(), &fresh);
        QCOMPARE(fresh.pmBtn(), nullptr);
    }
    QTXActionBarSkinBlack *skin = m_nav->actionBar()->skin();
    m_nav->pushView(u"A"_s);
    m_nav->pushView(u"NoBack"_s);
    QCoreApplication::processEvents();
    // NoBack brings a home icon but no back icon, so the state names the action group alone.
    QCOMPARE(skin->currentState(), u"titleWithAction"_s);
    // The home icon sits in the skin's action group, where a tap reaches it.
    QTXMobileView *noBack = m_nav->activeView();
    QCOMPARE(noBack->homeIcon()->parentWidget(), skin->actionGroup());
    QTest::mouseClick(noBack->homeIcon(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_nav->stackNames(), QStringList{u"A"_s});
    QCOMPARE(skin->currentState(), u"titleWithActionAndNavigation"_s);
    QCOMPARE(skin->titleText(), u"A"_s);
    QTest::mouseClick(m_nav->activeView()->backIcon(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_nav->length(), 0);
    // With the last screen gone no icons are left, and the name falls to its shortest form.
    QCOMPARE(skin->currentState(), u"title"_s);
    QVERIFY(m_nav->actionBar()->navigationContent().isEmpty());
}

void tst_QtxViewNavigator::skinStateNames_data()
{
    QTest::addColumn<bool>("titleContent");
    QTest::addColumn<bool>("action");
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<QString>("state");
    // The three flags make 2 x 2 x 2 = 8 combinations, one row for each. The first flag chooses
    // between titleContent and title at the start of the name; the other two decide its ending.
    QTest::newRow("content-both") << true << true << true << u"titleContentWithActionAndNavigation"_s;
    QTest::newRow("content-nav") << true << false << true << u"titleContentWithNavigation"_s;
    QTest::newRow("content-action") << true << true << false << u"titleContentWithAction"_s;
    QTest::newRow("content") << true << false << false << u"titleContent"_s;
    QTest::newRow("title-both") << false << true << true << u"titleWithActionAndNavigation"_s;
    QTest::newRow("title-nav") << false << false << true << u"titleWithNavigation"_s;
    QTest::newRow("title-action") << false << true << false << u"titleWithAction"_s;
    QTest::newRow("title") << false << false << false << u"title"_s;
}

void tst_QtxViewNavigator::skinStateNames()
{
    QFETCH(bool, titleContent);
    QFETCH(bool, action);
    QFETCH(bool, navigation);
    QFETCH(QString, state);
    QCOMPARE(QTXActionBarSkinBlack::stateFor(titleContent, action, navigation), state);
    QtxActionBar bar;
    QTXActionBarSkinBlack *skin = bar.skin();
    QVERIFY(skin->setCurrentState(state));
    QCOMPARE(skin->currentState(), state);
    // An unknown name is refused with false, and the state set before it stays.
    QVERIFY(!skin->setCurrentState(state + u"X"_s));
    QCOMPARE(skin->currentState(), state);
}

void tst_QtxViewNavigator::slideEndsWithScreenInPlace()
{
    m_nav->setTransitionDuration(60);
    m_nav->pushView(u"A"_s);
    m_nav->pushView(u"B"_s);
    QVERIFY(m_nav->skin()->isSliding());
    QPointer<QTXMobileView> b = m_nav->activeView();
    // Screens are destroyed mid-slide by a further push: nothing dangles.
    m_nav->pushView(u"C"_s);
    QTRY_VERIFY(!m_nav->skin()->isSliding());
    QCOMPARE(m_nav->activeView()->pos(), QPoint(0, 0));
    QTRY_VERIFY(!b);
    m_nav->popView();
    QTRY_VERIFY(!m_nav->skin()->isSliding());
    QCOMPARE(m_nav->activeView()->pos(), QPoint(0, 0));
    QCOMPARE(m_nav->skin()->defaultPopTransition.direction, u"right"_s);
}

void tst_QtxViewNavigator::navigatorClosedMidSlideIsSafe()
{
    m_nav->setTransitionDuration(200);
    m_nav->pushView(u"A"_s);
    m_nav->pushView(u"B"_s);
    // This is 30 ms into a 200 ms slide. The later wait of 250 ms outlasts the rest of it, so a
    // timer left behind would fire within this test.
    QTest::qWait(30);
    m_nav.reset();
    QTest::qWait(250); // nothing of the slide outlives the navigator
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_QtxViewNavigator::tapOutsideTextEntryClearsFocus()
{
    m_nav->pushView(u"A"_s);
    QTXMobileView *view = m_nav->activeView();
    auto *field = new QLineEdit(view);
    auto *label = new QLabel(u"caption"_s, view);
    field->setGeometry(10, 10, 100, 30);
    label->setGeometry(10, 60, 100, 30);
    field->show();
    label->show();
    // A widget reports focus only while its window is active, so the window is activated before
    // setFocus().
    QApplication::setActiveWindow(m_nav.get());
    field->setFocus();
    QVERIFY(field->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(field->hasFocus());
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!field->hasFocus());
}

void tst_QtxViewNavigator::rendersPlaceholderScreen_data()
{
    test::addPhoneAndTabletRows();
}

void tst_QtxViewNavigator::rendersPlaceholderScreen()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    const test::DensityScope densityScope(density);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(u"QTXActivationView"_s, [] { return new PlaceholderView(u"QTXActivationView"_s); });
    nav.registerView(u"QTXHomeView"_s, [] { return new PlaceholderView(u"QTXHomeView"_s); });
    nav.resize(size);
    nav.show();
    nav.pushView(u"QTXActivationView"_s, QVariantMap{{u"mode"_s, u"INITIAL"_s}});
    nav.pushView(u"QTXHomeView"_s);
    QCoreApplication::processEvents();
    const QImage image = test::rendered(&nav);
    test::keepScreenshot(image, u"navigator-%1x%2"_s.arg(size.width()).arg(size.height()));

    QtxActionBar *bar = nav.actionBar();
    // The bar is 48 design pixels high: 72 at class 240 and 96 at class 320.
    QCOMPARE(bar->height(), qRound(48 * density / 160.0));
    QCOMPARE(bar->title(), u"QTXHomeView"_s);
    const QColor barColour = StyleRegistry::instance().color(u"QtxActionBar"_s, u"bgColor"_s, Qt::black);
    // Sampled in the middle of the bar, 2 pixels below its top edge, where its own fill shows.
    QVERIFY(test::near(image.pixel(size.width() / 2, 2), barColour.rgb()));
    // A stand-in that is not the first screen can be left; the first one offers neither back nor home.
    QCOMPARE(bar->navigationContent().size(), 1);
    QCOMPARE(bar->actionContent().size(), 1);
    nav.popView();
    QCOMPARE(nav.activeViewName(), u"QTXActivationView"_s);
    QCoreApplication::processEvents();
    QVERIFY(bar->navigationContent().isEmpty());
    QVERIFY(bar->actionContent().isEmpty());

    // An ordinary screen: back and home icons at either end, the title in the middle.
    nav.registerView(u"Settings"_s, [] { return new TitledView(u"Settings"_s); });
    nav.pushView(u"Settings"_s);
    QCoreApplication::processEvents();
    test::keepScreenshot(
        test::rendered(&nav), u"navigator-screen-%1x%2"_s.arg(size.width()).arg(size.height()));
    QWidget *back = nav.activeView()->backIcon();
    QWidget *home = nav.activeView()->homeIcon();
    QVERIFY(back->isVisible() && home->isVisible());
    // Icon positions are mapped into the bar because an icon's parent is a group of the skin, so
    // its own geometry is relative to that group.
    const QRect backRect(back->mapTo(bar, QPoint(0, 0)), back->size());
    const QRect homeRect(home->mapTo(bar, QPoint(0, 0)), home->size());
    QVERIFY(backRect.left() < size.width() / 4);
    QVERIFY(homeRect.right() > size.width() * 3 / 4 && homeRect.right() <= size.width());
    // The title is centred on the screen, not on the room left between the icons; 2 pixels are
    // allowed for rounding.
    QVERIFY(qAbs(bar->titleDisplay()->geometry().center().x() - size.width() / 2) <= 2);
}

QTEST_MAIN(tst_QtxViewNavigator)
#include "tst_QtxViewNavigator.moc"
