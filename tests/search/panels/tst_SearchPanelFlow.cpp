/*
 * Plays the in-audit search through the real screens: taps and key presses go in, and the tests
 * check which hits, which screen and which question come out. One enrolled device with its
 * database serves the three tests, so openSections() first goes back to the first view and walks
 * to the section list from there. openSearch() then taps the search icon, upon which the
 * registered factory creates a panel and notes it in m_panel. The tests type into that panel, tap
 * a row and wait until the question view has taken over.
 */
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/PASectionView.h"
#include "perform/widgets/PerformScreens.h"
#include "perform/widgets/VisitAuditsStandIn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "search/panels/QTXSearchPopOverView.h"
#include "search/panels/SearchRenderer.h"
#include "shell/BusyIndicatorEvent.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "support/EnrolmentDevice.h"
#include "support/SearchPanelRows.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLayout>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::tap;

// The lookup goes by object name, so a bar without the icon gives null, which openSearch() passes
// on as its own failure.
QTXIconBtn *searchIcon(QTXActionBar *bar)
{
    return bar->findChild<QTXIconBtn *>(u"searchBoxGrey"_s);
}

SearchRenderer *rowWithText(QTXVerticalList *list, const QString &text)
{
    if (!list)
        return nullptr;
    // Pending changes of the list are worked off first, so that the rows read below belong to the
    // latest search.
    list->validateNow();
    // The cast is unchecked, so the list handed in may hold nothing but SearchRenderer rows. If a
    // text occurs twice, the first row wins.
    for (QTXListItemRenderer *row : list->itemRenderers())
        if (static_cast<SearchRenderer *>(row)->text() == text)
            return static_cast<SearchRenderer *>(row);
    return nullptr;
}

// The audit's question key that a row of the question list shows.
QString rowKey(QTXListItemRenderer *row)
{
    // A null row gives an empty key, so the comparison fails instead of dereferencing null.
    return row ? row->data().value<SharedQuestionRow>()->text(u"SEQ"_s) : QString();
}
} // namespace

// The in-audit search as the auditor meets it: the search icon of the
// section list and of the question list, keys typed into the panel, a hit
// tapped; on a device enrolled against the stand-in services, in the fire
// safety audit of the market's visit.
class tst_SearchPanelFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // The setting lasts for one test function, hence its renewal here before each of them. A
    // single warning of whatever text fails the running test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void sectionListFindsAndOpensASection();
    void sectionListOpensAQuestionFoundByItsDisplayId();
    void questionListJumpsToAQuestionAndBackClosesThePanel();

private:
    // Both helpers report failure as null. QVERIFY returns without a value and so cannot stand in
    // a function that returns a pointer; the callers verify the result themselves.
    PASectionView *openSections();
    QTXSearchPopOverView *openSearch(QTXActionBar *bar);

    test::DemoDevice m_demo;
    // Follows the panel made last without owning it, and turns null by itself once that panel is
    // deleted. The tests rely on this to see that a closed panel is really gone.
    QPointer<QTXSearchPopOverView> m_panel;
};

void tst_SearchPanelFlow::initTestCase()
{
    QString error;
    // The device has to be started before the registration below, which takes the app, the
    // database and the session from it.
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // As the composition root hands the panel to the perform screens.
    PerformScreens::registerScreens(m_demo.device->app,
        ScreenServices{.database = m_demo.device->db, .session = m_demo.device->session},
        {.searchPanel = [this]() -> QTXPopOverView * {
             // Each call makes a new panel, so m_panel moves on to the newest one. With a slide
             // time of zero the tests have no animation to sit through.
             m_panel = new QTXSearchPopOverView(m_demo.device->db);
             m_panel->setSlideDuration(0);
             return m_panel.data();
         },
            .panelSlideMs = 0});
    m_demo.enrol();
}

void tst_SearchPanelFlow::cleanupTestCase()
{
    m_demo.stop();
}

PASectionView *tst_SearchPanelFlow::openSections()
{
    // Drops the screens an earlier test left behind; without this the order of the tests would
    // matter.
    m_demo.device->nav()->popToFirstView();
    m_demo.device->nav()->pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1012"_s);
    VisitAuditsStandIn *visit = nullptr;
    // The view is looked up anew on each poll and assigned within the condition, so after a
    // successful wait the pointer is set.
    if (!QTest::qWaitFor([&] { return (visit = m_demo.device->view<VisitAuditsStandIn>()) != nullptr; }))
        return nullptr;
    auto *perform = visit->findChild<QTXActionButton *>(u"perform-A1020"_s);
    if (!perform)
        return nullptr;
    tap(perform);
    PASectionView *sections = nullptr;
    // Waits for rows and not just for the view, because callers use the list at once, one of them
    // through rows().first(). Ten seconds are allowed here instead of the default five.
    if (!QTest::qWaitFor(
            [&] { return (sections = m_demo.device->view<PASectionView>()) && !sections->rows().isEmpty(); },
            10000))
        return nullptr;
    return sections;
}

// An earlier panel must be gone before this is called again; otherwise the wait could be satisfied
// by the old panel that m_panel still points to.
QTXSearchPopOverView *tst_SearchPanelFlow::openSearch(QTXActionBar *bar)
{
    QTXIconBtn *icon = searchIcon(bar);
    if (!icon || !icon->isVisible())
        return nullptr;
    // Until the tap has led to the factory m_panel may be null, so the condition below tests it
    // before asking the panel anything.
    tap(icon);
    // In place, the panel puts the focus into its input.
    if (!QTest::qWaitFor([&] { return m_panel && m_panel->isOpen() && m_panel->searchInput()->hasFocus(); }))
        return nullptr;
    return m_panel;
}

void tst_SearchPanelFlow::sectionListFindsAndOpensASection()
{
    PASectionView *sections = openSections();
    QVERIFY(sections);
    QTXSearchPopOverView *panel = openSearch(sections->toolBar());
    QVERIFY(panel);
    QCOMPARE(panel->auditNumber(), u"A1020"_s);
    // The panel covers the whole section view: its place within the parent equals the parent's own
    // rectangle, which starts at 0, 0.
    QCOMPARE(panel->geometry(), sections->rect());

    QTest::keyClicks(panel->searchInput(), u"fire"_s);
    // The section caption has two blanks before the number, the question caption further down has
    // one.
    QCOMPARE(test::headerCaption(panel->sectionsHeader()), u"Sections  #2"_s);
    QCOMPARE(test::searchRowTexts(panel->sectionsList()),
        (QStringList{u"1 - Fire Safety"_s, u"2 - Bonfire Area"_s}));
    QCOMPARE(test::headerCaption(panel->questionsHeader()), u"Questions #4"_s);
    QCOMPARE(panel->questionsList()->dataProvider().size(), 4);
    test::keepScreenshot(test::rendered(sections), u"search-panel-fire"_s);
    // Upper case finds the same.
    panel->searchInput()->selectAll();
    // Typing replaces the selected text; without the selection the input would hold "fireFIRE".
    QTest::keyClicks(panel->searchInput(), u"FIRE"_s);
    QCOMPARE(test::searchRowTexts(panel->sectionsList()),
        (QStringList{u"1 - Fire Safety"_s, u"2 - Bonfire Area"_s}));

    // Nothing found: the message, no lists.
    QTest::keyClicks(panel->searchInput(), u"x"_s);
    QVERIFY(panel->messageLine()->isVisible());
    // The lists are absent here and not merely hidden: both accessors give null.
    QVERIFY(!panel->sectionsList() && !panel->questionsList());
    // Takes the x away again, so that "FIRE" brings back the section list needed for the tap
    // below.
    QTest::keyClick(panel->searchInput(), Qt::Key_Backspace);

    // A section hit: "Please Wait..." is up as "navToSection" goes out, and
    // the question screen of that section hides it once shown.
    QStringList heard;
    // Both listeners append to the same list, so the comparison after the tap proves the order of
    // the two events as well as their content.
    EventTarget::listen<BusyIndicatorEvent>(panel, BusyIndicatorEvent::SHOW_BUSY_INDICATOR, this,
        [&heard](BusyIndicatorEvent &e) { heard << e.message; });
    EventTarget::addEventListener(panel, QString(QTXSearchPopOverView::NAV_TO_SECTION), this,
        [&heard](Event &e) { heard << e.type(); });
    tap(rowWithText(panel->sectionsList(), u"2 - Bonfire Area"_s));
    QCOMPARE(heard, (QStringList{u"Please Wait..."_s, u"navToSection"_s}));
    PAQuestionViewNew *view = nullptr;
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated());
    QCOMPARE(view->sectionSeq(), u"A1020-2302-01"_s);
    QCOMPARE(view->package().currentSectionName, u"Bonfire Area"_s);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_SearchPanelFlow::sectionListOpensAQuestionFoundByItsDisplayId()
{
    PASectionView *sections = openSections();
    QVERIFY(sections);
    QTXSearchPopOverView *panel = openSearch(sections->toolBar());
    QVERIFY(panel);
    // Only a question: its header follows the input directly.
    QTest::keyClicks(panel->searchInput(), u"FX-12"_s);
    QVERIFY(!panel->sectionsHeader());
    QCOMPARE(test::headerCaption(panel->questionsHeader()), u"Questions #1"_s);
    QCOMPARE(
        test::searchRowTexts(panel->questionsList()), (QStringList{u"FX-12 - Are the exit signs lit?"_s}));
    QCOMPARE(panel->layout()->indexOf(panel->questionsHeader()),
        panel->layout()->indexOf(panel->searchInput()) + 1);

    tap(rowWithText(panel->questionsList(), u"FX-12 - Are the exit signs lit?"_s));
    // The panel is closed and dropped; the question's section opens at the question.
    PAQuestionViewNew *view = nullptr;
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated());
    // Checked without a wait of its own: once the question list is filled, the panel must already
    // have been deleted.
    QVERIFY(!m_panel);
    QCOMPARE(view->sectionSeq(), u"A1020-2301-01"_s);
    QCOMPARE(view->package().goToSpecificQuestion, u"A1020-2301-23003-1"_s);
    QCOMPARE(view->package().currentQuestionIndex, 3);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_SearchPanelFlow::questionListJumpsToAQuestionAndBackClosesThePanel()
{
    PASectionView *sections = openSections();
    QVERIFY(sections);
    tap(sections->rows().first());
    PAQuestionViewNew *view = nullptr;
    // The busy indicator is awaited too, so that the search icon is not tapped while the indicator
    // is still up.
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated()
        && !BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(view->sectionSeq(), u"A1020-2301-01"_s);

    // Back closes an open panel before it leaves the screen.
    QVERIFY(openSearch(view->toolBar()));
    view->popView();
    // Besides proving the close, this wait keeps the next openSearch() from picking up the old
    // panel.
    QTRY_VERIFY(!m_panel);
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::QUESTION_VIEW));

    // An apostrophe is searched as typed; the hit's section is loaded and the question is in view.
    QTXSearchPopOverView *panel = openSearch(view->toolBar());
    QVERIFY(panel);
    QTest::keyClicks(panel->searchInput(), u"kitchen's"_s);
    const QString row = u"3.1 - Are the escape routes free of the kitchen's stock?"_s;
    QCOMPARE(test::searchRowTexts(panel->questionsList()), QStringList{row});
    tap(rowWithText(panel->questionsList(), row));
    // The view that is already open is watched: it takes on the section of the hit itself, moving
    // from A1020-2301-01 to A1020-2303-01.
    QTRY_COMPARE(view->sectionSeq(), u"A1020-2303-01"_s);
    QVERIFY(!view->searchPanel());
    QTRY_VERIFY(view->list()->rendererAt(0));
    QCOMPARE(rowKey(view->list()->rendererAt(0)), u"A1020-2303-23006-1"_s);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

// Creates the QApplication that widgets need. The moc include below belongs here because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_SearchPanelFlow)
#include "tst_SearchPanelFlow.moc"
