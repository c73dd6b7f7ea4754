/*
 * Walks through performing an audit on a demo device: taps, key presses and search events go into
 * the real screens, and the checks read widget state, the navigation stack and database rows. One
 * device and one database serve the whole run, so a row that one test changes is there for the
 * next, and the tests depend on their order. Screens load and write in the background, so results
 * are mostly polled, while effects expected at once are compared directly. Small helpers turn
 * rows, buttons and alerts into plain texts or pointers for these checks.
 */
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXViewBlocker.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "perform/AuditSearchResult.h"
#include "perform/Section.h"
#include "perform/SectionUtil.h"
#include "perform/panels/NavigationContainer.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "perform/panels/NavigationTree.h"
#include "perform/panels/QTXDocRowRenderer.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXNavQuesRenderer.h"
#include "perform/panels/QTXRelatedDocsComp.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/PASectionView.h"
#include "perform/widgets/PerformScreens.h"
#include "perform/widgets/QTXSectionFooter.h"
#include "perform/widgets/VisitAuditsStandIn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/LocaleDirection.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/PerformWalk.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// The keys of the sections and questions in the SQL below begin with this same audit number, so
// the two have to change together.
constexpr auto AUDIT = "A1001";
using test::tap;

// Texts come in row order, so comparing the result checks the order of the sections as well as
// their names.
QStringList names(const QList<PASectionRenderer *> &rows)
{
    QStringList texts;
    for (PASectionRenderer *row : rows)
        texts << row->nameText();
    return texts;
}

// Gives the part of each header before its first colon, so a header that starts "2.1: " yields
// "2.1". The list is laid out first because its row widgets are built during layout; rows out of
// view have no widget and are missing from the result. The cast relies on this list holding
// PAQuestionRendererNew rows.
QStringList headers(PAQuestionViewNew *view)
{
    view->list()->validateNow();
    QStringList texts;
    for (QTXListItemRenderer *row : view->list()->itemRenderers())
        texts << static_cast<PAQuestionRendererNew *>(row)->headerText().section(u':', 0, 0);
    return texts;
}

// Finds the button by its object name and gives null when the bar has none of that name, so
// callers test the result where the button may be absent.
QTXIconBtn *barButton(QTXActionBar *bar, const QString &name)
{
    return bar->findChild<QTXIconBtn *>(name);
}

// The bar's N/A toggle once the bar shows the screen's state.
QTXIconBtn *naToggle(PAQuestionViewNew *view)
{
    QTXIconBtn *toggle = nullptr;
    // The button is looked up again at each poll, so one that the bar replaces during the wait is
    // not used by mistake. It also has to agree with the bar's own N/A state, since a tap on a
    // toggle that still shows the previous section would start from the wrong state.
    const bool shown = QTest::qWaitFor([&] {
        toggle = barButton(view->toolBar(), u"naBtn"_s);
        return toggle && toggle->isVisible() && toggle->isSelected() == view->toolBar()->isNASelected();
    });
    return shown ? toggle : nullptr;
}

// The search panel's choice of a hit, as the panel announces it.
void choose(QTXPopOverView *panel, const AuditSearchResult &hit, bool question)
{
    // The hit travels as a property of the panel, while the event carries just its type, so the
    // property has to be set before the event is dispatched. For a section hit the overlay is also
    // up before the event, and the receiving screen has to take it down; for a question hit the
    // screen is expected to show its own.
    panel->setProperty(AuditSearchResult::PROPERTY, QVariant::fromValue(hit));
    if (!question)
        BusyIndicatorManager::showBusyIndic(test::text("PleaseWait"));
    Event chosen(
        QString(question ? AuditSearchResult::NAV_TO_QUES : AuditSearchResult::NAV_TO_SECTION), true);
    EventTarget::dispatchEvent(panel, chosen);
}

// A row outside the view has no renderer, so null is an expected argument; it gives an empty
// string, and the comparison then fails with a readable message instead of a crash.
QString data(QTXListItemRenderer *row)
{
    return row ? row->data().value<SharedQuestionRow>()->text(u"SEQ"_s) : QString();
}

// Joins title and message as "Error|the message", so one string serves to check both. It is empty
// while no alert is open, which lets a test poll it until the alert appears.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text()
        : QString();
}
} // namespace

// Performing an audit driven through its screens, as an auditor walks it,
// on a device enrolled against the stand-in services and their demo data.
class tst_PerformFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test drops this setting at the end of each test function, so it is made again before
    // every one. The pattern matches any text, so a single warning from a screen or from Qt fails
    // the running test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    // Qt Test runs these slots in the order they are declared, and the later ones need it. The
    // repeat test adds a second Storage area at index 2, which moves Personal hygiene from index 2
    // to 3 and Equipment checks from 3 to 4; the navigator and search tests expect the moved
    // positions.
    void alertRowLeadsThroughTheVisitToTheSectionList();
    void sectionOpensItsQuestionsAndArrowsAndKeysStopAtTheEnds();
    void triggerRowsNestUnderNonConformingAnswersOnly();
    void markingNAShowsTheBlockerAndWritesTheSectionOnly();
    void underAnNAParentTheToggleWritesTheSectionItself();
    void repeatOfTheLastCopyShowsTheNewCopy();
    void navigatorListsSectionsAndJumpsToAQuestion();
    void relatedDocumentsShowTheirTabs();
    void backClosesTheTopmostPanelFirstAndHomeLeaves();
    void searchHitsOpenTheirSectionOrQuestion();
    void failingWritesAreShownAndUndone();

private:
    PASectionView *openSections();
    PAQuestionViewNew *openSection(const QString &name);
    PAQuestionViewNew *pushQuestions(const QString &sectionSeq, const QString &name);
    void write(const QString &sql);

    // Started once and shared by all tests, so a test that changes rows either puts them back or
    // leaves them for the later ones to reckon with.
    test::DemoDevice m_demo;
    // The search panel a screen opened last: a stand-in until the search lands.
    QPointer<QTXPopOverView> m_search;
};

// The device has to start first, because registering the screens takes the database and the
// session from it. A failure here ends the function at once, and Qt Test then does not run the
// tests.
void tst_PerformFlow::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // As the composition root adds them, after the first screens.
    PerformScreens::registerScreens(m_demo.device->app,
        ScreenServices{.database = m_demo.device->db, .session = m_demo.device->session},
        {.searchPanel =
                [this] {
                    // The QPointer follows the newest panel and turns null by itself when that
                    // panel is deleted, so a test can ask whether a panel is there without
                    // touching a dead one. The zero durations spare the tests the slide
                    // animations.
                    m_search = new QTXPopOverView;
                    m_search->setSlideDuration(0);
                    return m_search.data();
                },
            .panelSlideMs = 0});
    m_demo.enrol();
}

void tst_PerformFlow::cleanupTestCase()
{
    m_demo.stop();
}

// Changes rows directly, past the screens, and waits until the queued writes are done, so that a
// screen opened next reads the new values. A failed wait marks the test as failed but returns from
// this helper alone; the calling test runs on.
void tst_PerformFlow::write(const QString &sql)
{
    m_demo.device->db.executeNonQuery(sql);
    QVERIFY(m_demo.device->db.waitForWrites());
}

// Walks from the home screen through the alert and the visit, leaving the stack that the first
// test checks. Null means the list was not reached, so callers verify the result before using it.
PASectionView *tst_PerformFlow::openSections()
{
    return test::openSections(*m_demo.device, QString::fromLatin1(AUDIT));
}

PAQuestionViewNew *tst_PerformFlow::openSection(const QString &name)
{
    return test::openSection(*m_demo.device, QString::fromLatin1(AUDIT), name);
}

// Opens a section by its key and name without going through the section list. The package gets no
// index, and the tests then see position 0 whatever the section is.
PAQuestionViewNew *tst_PerformFlow::pushQuestions(const QString &sectionSeq, const QString &name)
{
    // As a search hit opens a section that is no row of the section list.
    PerformAuditPackage package;
    package.auditNumber = QString::fromLatin1(AUDIT);
    package.currentSectionSeq = sectionSeq;
    package.currentSectionName = name;
    m_demo.device->nav()->pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
    PAQuestionViewNew *view = nullptr;
    // Pushing the view does not fill it, so the wait lasts until its list has rows. On a timeout
    // the lambda may have left a pointer to a screen that never filled, so null is returned
    // instead of that pointer.
    if (!QTest::qWaitFor(
            [&] { return (view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated(); }))
        return nullptr;
    return view;
}

void tst_PerformFlow::alertRowLeadsThroughTheVisitToTheSectionList()
{
    PASectionView *sections = openSections();
    QVERIFY(sections);
    // The stack is listed from the bottom up, so the screen on show comes last.
    QCOMPARE(m_demo.device->nav()->stackNames(),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::ALERT_DETAIL_VIEW, ScreenNames::VISIT_MAIN_VIEW,
            ScreenNames::SECTION_VIEW}));
    QCOMPARE(sections->title(), u"A1001 - FOODSAFE"_s);
    QCOMPARE(sections->toolBar()->title(), u"Sections"_s);
    // The template's new sections were instantiated by Perform; the temperature log's two
    // copies are one row; a section without a display id shows its name alone.
    QCOMPARE(names(sections->rows()),
        (QStringList{u"1: Receiving"_s, u"2: Storage area"_s, u"3: Personal hygiene"_s, u"Equipment checks"_s,
            u"5: Temperature log"_s, u"6: Outdoor areas"_s}));
    const QList<PASectionRenderer *> rows = sections->rows();
    QCOMPARE(rows.at(0)->countsText(), u"Total: 1   |   Answered: 1   |   Unanswered:0"_s);
    // The nested cold storage counts with its parent.
    QCOMPARE(rows.at(1)->countsText(), u"Total: 2   |   Answered: 1   |   Unanswered:1"_s);
    QCOMPARE(rows.at(3)->countsText(), u"Total: 16   |   Answered: 0   |   Unanswered:16"_s);
    QCOMPARE(rows.at(4)->countsText(), u"Total: 4   |   Answered: 1   |   Unanswered:3"_s);
    // Complete and conforming is green; anything unanswered is white.
    QCOMPARE(rows.at(0)->section()->barColorTop, SectionUtil::NORMAL_COLORS.top);
    QCOMPARE(rows.at(1)->section()->barColorTop, Section::WHITE);
    // The bar is a different green at its top and at its bottom, so the painted row is sampled
    // near both ends; the section's colour fields alone would not show that the row is painted
    // with them.
    const QImage shot = test::rendered(rows.at(0));
    QVERIFY(test::near(shot.pixel(2, 2), 0x176215));
    QVERIFY(test::near(shot.pixel(2, shot.height() - 3), 0x287C26, 20));
    // The four rows checked above already hold 1 + 1 + 0 + 1 = 3 answers and 1 + 2 + 16 + 4 = 23
    // questions, which leaves 3 questions for the two other rows.
    QCOMPARE(sections->footer()->completedCount(), 3);
    QCOMPARE(sections->footer()->quesTotalCount(), 26);
    // Without a total count the footer text holds just the completed and question figures.
    QCOMPARE(sections->footer()->totCount(), std::nullopt);
    QCOMPARE(sections->footer()->shownText(), u"Totals Completed: 3 Questions: 26"_s);
}

void tst_PerformFlow::sectionOpensItsQuestionsAndArrowsAndKeysStopAtTheEnds()
{
    PAQuestionViewNew *view = openSection(u"Receiving"_s);
    QVERIFY(view);
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Receiving"_s);
    QCOMPARE(view->package().currentSectionIndex, 0);
    QCOMPARE(headers(view), QStringList{u"1.1"_s});
    QVERIFY(!view->prevArrow()->isVisible());
    QVERIFY(view->nextArrow()->isVisible());
    // At the first section the left key does nothing.
    view->list()->setFocus();
    QTest::keyClick(view->list(), Qt::Key_Left);
    QCOMPARE(view->package().currentSectionIndex, 0);

    // A tapped arrow moves after a short delay, so the index is polled. The keys below move at
    // once, and their checks do not wait.
    tap(view->nextArrow());
    QTRY_COMPARE(view->package().currentSectionIndex, 1);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Storage area"_s);
    QCOMPARE(headers(view), QStringList{u"2.1"_s});
    QVERIFY(view->prevArrow()->isVisible());
    // Right to left, previous stands where such a line starts: at the right.
    QVERIFY(view->prevArrow()->x() < view->nextArrow()->x());
    // The direction is changed while the view is open, so the arrows have to swap places without a
    // reload. It is set through a static call and not on the view, so it is put back for the
    // checks and tests that follow.
    LocaleDirection::follow(u"he_IL"_s);
    QVERIFY(view->prevArrow()->x() > view->nextArrow()->x());
    LocaleDirection::follow(u"en_US"_s);
    QVERIFY(view->prevArrow()->x() < view->nextArrow()->x());
    QTest::keyClick(view->list(), Qt::Key_Right);
    QCOMPARE(view->package().currentSectionIndex, 2);
    // From index 2 two more presses lead to 4, the Temperature log, which is the last section that
    // can be entered.
    QTest::keyClick(view->list(), Qt::Key_Right);
    QTest::keyClick(view->list(), Qt::Key_Right);
    QCOMPARE(view->package().currentSectionIndex, 4);
    QCOMPARE(view->sectionSeq(), u"A1001-1006-01"_s);
    // The last section holds only a nested section, so it is not entered.
    tap(view->nextArrow());
    // A move that must not happen gives nothing to poll for, so the test waits twice the arrow's
    // delay, long enough for a wrong move to show.
    QTest::qWait(PAQuestionViewNew::MOVE_DELAY_MS * 2);
    QCOMPARE(view->package().currentSectionIndex, 4);
    QTest::keyClick(view->list(), Qt::Key_Left);
    QCOMPARE(view->package().currentSectionIndex, 3);
    QCOMPARE(view->questions().size(), 16);
    QCOMPARE(view->list()->dataProvider().size(), 16);
    // Only the rows in view are built.
    QVERIFY(view->list()->itemRenderers().size() < 16);
}

void tst_PerformFlow::triggerRowsNestUnderNonConformingAnswersOnly()
{
    // Instantiated by Perform; then 4.2 answered critical brought in 4.2.1, itself
    // answered critical with 4.2.1.1.
    QVERIFY(openSection(u"Equipment checks"_s));
    write(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 7112, CA_FLG = 'Y', CRITICAL_FLG = 'Y' "
          "WHERE SEQ = 'A1001-1005-10102-1'"_s);
    // The two rows form a chain through PARENT_AUSQ_SEQ: 10103 hangs under 10102, and 10104 under
    // 10103. The first is itself answered 'No' with both flags set, which makes its own trigger
    // show; the second is left unanswered.
    write(u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, PARENT_AUSQ_SEQ, "
          "ANSWER, QA_SEQ, CA_FLG, CRITICAL_FLG) VALUES "
          "('A1001-1005-10103-1', 'A1001', 'A1001-1005-01', 10103, 5103, 'A1001-1005-10102-1', 'No', 7122, "
          "'Y', 'Y'), "
          "('A1001-1005-10104-1', 'A1001', 'A1001-1005-01', 10104, 5104, 'A1001-1005-10103-1', NULL, NULL, "
          "NULL, "
          "NULL)"_s);
    PAQuestionViewNew *view = openSection(u"Equipment checks"_s);
    QVERIFY(view);
    const QList<SharedQuestionRow> &rows = view->questions();
    // The section's 16 questions and the two inserted rows.
    QCOMPARE(rows.size(), 18);
    QCOMPARE(rows.at(1)->text(u"SEQ"_s), u"A1001-1005-10102-1"_s);
    QCOMPARE(rows.at(2)->text(u"SEQ"_s), u"A1001-1005-10103-1"_s);
    // Both triggers carry level 1, although the second hangs one step deeper in the chain: the
    // level does not count the depth.
    QCOMPARE(rows.at(2)->value(u"NEST_LEVEL"_s).toInt(), 1);
    QCOMPARE(rows.at(3)->value(u"NEST_LEVEL"_s).toInt(), 1);
    view->list()->validateNow();
    auto *trigger = qobject_cast<PAQuestionRendererNew *>(view->list()->rendererAt(2));
    QVERIFY(trigger);
    // Level 1 shifts the row by exactly one bar width. Its red bar goes with its own answer, for
    // which both flags are 'Y'.
    QCOMPARE(trigger->indent(), trigger->barWidth());
    QCOMPARE(trigger->barColors(), (QList<quint32>{0xBC1515, 0xCD0F0F}));
    // The control question carries its prefix.
    auto *control = qobject_cast<PAQuestionRendererNew *>(view->list()->rendererAt(0));
    QVERIFY(control->headerText().startsWith(u"Control Question - 4.1: "_s));

    // Answered conforming again: its trigger row is hidden although it is still
    // there, while the trigger of that trigger still shows.
    write(
        u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7111, CA_FLG = 'N', CRITICAL_FLG = 'N' "
        "WHERE SEQ = 'A1001-1005-10102-1'"_s);
    view = openSection(u"Equipment checks"_s);
    QVERIFY(view);
    // Of the 18 rows just 10103 is hidden, because its parent now conforms. 10104 looks to its own
    // parent, 10103, which is still answered 'No' in the database, so it stays and moves up to
    // index 2.
    QCOMPARE(view->questions().size(), 17);
    QCOMPARE(view->questions().at(2)->text(u"SEQ"_s), u"A1001-1005-10104-1"_s);
    // Its parent is hidden, so it is not nested under the anchor.
    QVERIFY(!view->questions().at(2)->values.contains(u"NEST_LEVEL"_s));
    // Lower case is no non-conformance for hiding.
    write(u"UPDATE nv_audit_sec_questions SET CA_FLG = 'y' WHERE SEQ = 'A1001-1005-10102-1'"_s);
    view = openSection(u"Equipment checks"_s);
    // With 'Y' in CA_FLG the hidden trigger would make this 18 again; 'y' leaves it at 17.
    QCOMPARE(view->questions().size(), 17);
}

void tst_PerformFlow::markingNAShowsTheBlockerAndWritesTheSectionOnly()
{
    PAQuestionViewNew *view = openSection(u"Personal hygiene"_s);
    QVERIFY(view);
    QVERIFY(!view->blocker()->isVisible());
    QVERIFY(naToggle(view));
    // A section that cannot be repeated may have no such button or a hidden one, and both pass.
    QVERIFY(!barButton(view->toolBar(), u"repeatBtn"_s)
        || !barButton(view->toolBar(), u"repeatBtn"_s)->isVisible());
    tap(naToggle(view));
    // The blocker is checked without waiting: the screen shows the mark at once, while the row is
    // written in the background and therefore polled below.
    QVERIFY(view->blocker()->isVisible());
    QCOMPARE(view->blocker()->blockerText(), u"Section Marked N/A"_s);
    QVERIFY(view->toolBar()->isNASelected());
    QVERIFY(view->isSaveReqOnBack());
    QTRY_COMPARE(
        m_demo.device->db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = 'A1001-1004-01'"_s)
            .first()
            .value(u"NA_FLG"_s)
            .toString(),
        u"Y"_s);
    // The bar and the arrows stay usable; the next load reads the mark again.
    tap(view->prevArrow());
    // The neighbouring section is not marked, so the blocker has to go when it loads and come back
    // with Personal hygiene. That shows the mark is read from the database and not carried along
    // by the view.
    QTRY_COMPARE(view->package().currentSectionIndex, 1);
    QTRY_VERIFY(!view->blocker()->isVisible());
    tap(view->nextArrow());
    QTRY_COMPARE(view->package().currentSectionIndex, 2);
    QTRY_VERIFY(view->blocker()->isVisible());
    tap(naToggle(view));
    QVERIFY(!view->blocker()->isVisible());
    // Taking the mark off writes an explicit 'N' and does not clear the column.
    QTRY_COMPARE(
        m_demo.device->db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = 'A1001-1004-01'"_s)
            .first()
            .value(u"NA_FLG"_s)
            .toString(),
        u"N"_s);
    // Nothing but the section's own row changed.
    QCOMPARE(
        m_demo.device->db.executeQuery(u"SELECT COUNT(*) AS n FROM nv_audit_sections WHERE NA_FLG = 'Y'"_s)
            .first()
            .value(u"n"_s)
            .toInt(),
        0);
}

void tst_PerformFlow::underAnNAParentTheToggleWritesTheSectionItself()
{
    // Storage area is the parent of Cold storage. Marking the parent alone lets the test tell an
    // inherited mark from the section's own.
    write(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'A1001-1002-01'"_s);
    PAQuestionViewNew *view = pushQuestions(u"A1001-1003-01"_s, u"Cold storage"_s);
    QVERIFY(view);
    QCOMPARE(view->package().currentSectionIndex, 0);
    // Cold storage itself was not marked, so blocker and toggle show what comes from the parent.
    QTRY_VERIFY(view->blocker()->isVisible());
    QVERIFY(view->toolBar()->isNASelected());
    QVERIFY(naToggle(view));
    tap(naToggle(view));
    QVERIFY(!view->blocker()->isVisible());
    QVERIFY(m_demo.device->db.waitForWrites());
    // MODIFY_DATE is asked for as well because NA_FLG = 'N' could have been there before the tap;
    // the date shows that the toggle wrote this row.
    QTRY_VERIFY(!m_demo.device->db
                     .executeQuery(u"SELECT 1 FROM nv_audit_sections WHERE SEQ = 'A1001-1003-01' "
                                   "AND NA_FLG = 'N' AND MODIFY_DATE IS NOT NULL"_s)
                     .isEmpty());
    // The parent is still marked: the next load shows the blocker again.
    tap(view->nextArrow());
    QTRY_COMPARE(view->package().currentSectionIndex, 1);
    tap(view->prevArrow());
    QTRY_COMPARE(view->package().currentSectionIndex, 0);
    // Position 0 was just the package's default. Stepping forward and back follows the section
    // list, so it ends at Receiving, the real first row, and not at Cold storage.
    QCOMPARE(view->sectionSeq(), u"A1001-1001-01"_s);
    // Cold storage's own flag is 'N' from here on, so whether the blocker shows in the next two
    // loads depends on the parent alone.
    write(u"UPDATE nv_audit_sections SET NA_FLG = 'N' WHERE SEQ = 'A1001-1002-01'"_s);
    view = pushQuestions(u"A1001-1003-01"_s, u"Cold storage"_s);
    QTRY_VERIFY(!view->blocker()->isVisible());
    write(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'A1001-1002-01'"_s);
    view = pushQuestions(u"A1001-1003-01"_s, u"Cold storage"_s);
    QTRY_VERIFY(view->blocker()->isVisible());
    // The mark is removed for the tests that follow, which open Storage area again.
    write(u"UPDATE nv_audit_sections SET NA_FLG = 'N' WHERE SEQ = 'A1001-1002-01'"_s);
}

void tst_PerformFlow::repeatOfTheLastCopyShowsTheNewCopy()
{
    PAQuestionViewNew *view = openSection(u"Storage area"_s);
    QVERIFY(view);
    QTRY_VERIFY(barButton(view->toolBar(), u"repeatBtn"_s)
        && barButton(view->toolBar(), u"repeatBtn"_s)->isVisible());
    tap(barButton(view->toolBar(), u"repeatBtn"_s));
    // The copy takes the next number, 01 to 02, in its key, and its title gains "-02". It stands
    // right behind the original, at index 2 after index 1.
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1002-02"_s);
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Storage area-02"_s);
    QCOMPARE(view->package().currentSectionIndex, 2);
    QCOMPARE(view->questions().first()->text(u"SEQ"_s), u"A1001-1002-10003-2"_s);
    // Its nested section was copied under the new copy.
    QCOMPARE(m_demo.device->db
                 .executeQuery(u"SELECT PARENT_AUS_SEQ FROM nv_audit_sections WHERE SEQ = 'A1001-1003-02'"_s)
                 .first()
                 .value(u"PARENT_AUS_SEQ"_s)
                 .toString(),
        u"A1001-1002-02"_s);
    // Back waits for nothing left and leaves; the section list shows the copy.
    view->popView();
    PASectionView *sections = nullptr;
    QTRY_VERIFY((sections = m_demo.device->view<PASectionView>()) && !sections->rows().isEmpty());
    // This copy stays in the database, so from here on the section list has seven rows.
    QCOMPARE(names(sections->rows()).at(2), u"2: Storage area-02"_s);
}

void tst_PerformFlow::navigatorListsSectionsAndJumpsToAQuestion()
{
    PAQuestionViewNew *view = openSection(u"Personal hygiene"_s);
    QVERIFY(view);
    tap(barButton(view->toolBar(), u"pmBtn"_s));
    // The overlay is checked right after the tap, since it is gone again once the panel has
    // loaded.
    QVERIFY(test::busyShows(test::text("Loading")));
    QTRY_VERIFY(view->navigatorPanel() && view->navigatorPanel()->isOpen());
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    NavigationContainer *container = view->navigatorPanel()->container();
    const QList<NavigationSectionRenderer *> sections = container->lstTree()->rows();
    // The six sections of the first test and the copy made by the repeat test.
    QCOMPARE(sections.size(), 7);
    // Opened from the fourth section, the first is highlighted; the question column is empty.
    QVERIFY(sections.at(0)->section()->isSelected());
    QVERIFY(!sections.at(3)->section()->isSelected());
    QCOMPARE(container->lst()->dataProvider().size(), 0);
    // Without counts every section is white unless marked N/A; one without questions has no arrow.
    for (NavigationSectionRenderer *row : sections)
        QCOMPARE(row->section()->barColorTop, Section::WHITE);
    QVERIFY(!sections.at(6)->hasArrow());
    QCOMPARE(sections.at(1)->fullText(), u"2: Storage area"_s);

    // The click is aimed at the arrow's centre, because it is the arrow that fills the question
    // column. The rows are fetched again afterwards and not reused, so the checks hold even if the
    // tree rebuilds them.
    QTest::mouseClick(sections.at(1), Qt::LeftButton, {}, sections.at(1)->arrowRect().center());
    QTRY_COMPARE(container->lstTree()->rows().size(), 7);
    // Storage area shows its single own question; the one in the nested Cold storage is not listed
    // with it.
    QCOMPARE(container->lst()->dataProvider().size(), 1);
    NavigationSectionRenderer *fourth = container->lstTree()->rows().at(4);
    QTest::mouseClick(fourth, Qt::LeftButton, {}, fourth->arrowRect().center());
    QTRY_COMPARE(container->lst()->dataProvider().size(), 16);
    QTRY_VERIFY(container->lstTree()->rows().at(4)->isArrowBlue());
    // Index 4 is the opened section, and index 6 is left out because that row has no arrow.
    for (int i : {0, 1, 2, 3, 5})
        QVERIFY(!container->lstTree()->rows().at(i)->isArrowBlue());
    container->lst()->validateNow();
    QTXListItemRenderer *second = container->lst()->rendererAt(1);
    QVERIFY(second);
    QCOMPARE(static_cast<QTXNavQuesRenderer *>(second)->text().left(5), u"4.2: "_s);
    tap(second);
    // These values are read straight after the tap, before the panel closes and its pointer
    // becomes null.
    QCOMPARE(view->navigatorPanel()->tempSectionIndex, 4);
    QCOMPARE(view->navigatorPanel()->tempQuesIndex, 1);
    QCOMPARE(view->navigatorPanel()->currentSectionData->name, u"Equipment checks"_s);
    QTRY_VERIFY(!view->navigatorPanel());
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1005-01"_s);
    QCOMPARE(view->package().currentSectionIndex, 4);
    // The panel counts questions from 0 and the package from 1, so the tap on 4.2 gives 1 there
    // and 2 here.
    QCOMPARE(view->package().currentQuestionIndex, 2);
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Equipment checks"_s);
    QVERIFY(!view->toolBar()->isPMOpen());
}

void tst_PerformFlow::relatedDocumentsShowTheirTabs()
{
    PAQuestionViewNew *view = openSection(u"Receiving"_s);
    QVERIFY(view);
    tap(barButton(view->toolBar(), u"relatedDocBtn"_s));
    QTRY_VERIFY(view->docsPanel() && view->docsPanel()->component());
    QTXRelatedDocsComp *docs = view->docsPanel()->component();
    // Reads the rows as they are painted, not the data behind them, and reads them afresh at each
    // call, so a poll sees a tab change as soon as its rows are built.
    auto shown = [docs] {
        QStringList texts;
        for (QTXListItemRenderer *row : docs->docsList()->itemRenderers())
            texts << static_cast<QTXDocRowRenderer *>(row)->shownText();
        return texts;
    };
    QTRY_COMPARE(
        shown(), QStringList{u"Audit Number: A1001  Audit Type: FOODSAFE  Audit Category: ROUTINE"_s});
    tap(docs->arBtn());
    QTRY_COMPARE(shown().size(), 2);
    QCOMPARE(shown().first(), u"Job: J-5001\nReport: Report: 9002"_s);
    QVERIFY(!AlertManager::isOpen());
    tap(docs->mrBtn());
    QTRY_COMPARE(shown().size(), 4);
    QCOMPARE(shown(),
        (QStringList{u"FOODSAFE\nType: REPORT\nDescription: PEST"_s,
            u"Delivery schedule.pdf\nType: ATTACHMENT\nDescription: Deliveries expected during the visit"_s,
            u"Food safety checklist.pdf\nType: ATTACHMENT\nDescription: "_s,
            u"Site plan.pdf\nType: ATTACHMENT\nDescription: Ground floor with the cold rooms"_s}));
    // Each tab read once.
    tap(docs->prBtn());
    tap(docs->mrBtn());
    QTRY_COMPARE(shown().size(), 4);
    // The four rows came back on the second visit while the count stayed at 1, so returning to a
    // tab shows what was already read.
    QCOMPARE(docs->reads(QTXRelatedDocsComp::Misc), 1);
    QCOMPARE(docs->reads(QTXRelatedDocsComp::Related), 1);
}

void tst_PerformFlow::backClosesTheTopmostPanelFirstAndHomeLeaves()
{
    PAQuestionViewNew *view = openSection(u"Receiving"_s);
    QVERIFY(view);
    tap(barButton(view->toolBar(), u"relatedDocBtn"_s));
    QTRY_VERIFY(view->docsPanel());
    // The view forgets its panel at once, but the widget is deleted later. The QPointer outlasts
    // the view's own pointer and shows when the widget is really gone.
    QPointer<QTXRelatedDocsPopOverView> docs = view->docsPanel();
    tap(view->backIcon());
    QVERIFY(!view->docsPanel());
    QTRY_VERIFY(!docs);
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::QUESTION_VIEW));
    tap(barButton(view->toolBar(), u"pmBtn"_s));
    QTRY_VERIFY(view->navigatorPanel() && view->navigatorPanel()->isOpen());
    QVERIFY(view->toolBar()->isPMOpen());
    tap(view->backIcon());
    QVERIFY(!view->navigatorPanel());
    QVERIFY(!view->toolBar()->isPMOpen());
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::QUESTION_VIEW));
    // The navigator leaves the bar uncovered: a tap where a person sees the
    // pull-menu button, delivered as the window delivers it, closes it again.
    QTXIconBtn *pullMenu = barButton(view->toolBar(), u"pmBtn"_s);
    tap(pullMenu);
    QTRY_VERIFY(view->navigatorPanel() && view->navigatorPanel()->isOpen());
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // The panel starts below the bar, which keeps the bar's buttons within reach while it is open.
    QVERIFY(view->navigatorPanel()->container()->y() >= view->toolBar()->height());
    QWidget *window = view->window();
    // The click goes to the window, so Qt picks the widget lying on top at that point; a panel
    // covering the bar would take it and the navigator would stay open. The button's centre is
    // mapped because the position is in window coordinates.
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, {}, pullMenu->mapTo(window, pullMenu->rect().center()));
    QVERIFY(!view->navigatorPanel());
    QVERIFY(!view->toolBar()->isPMOpen());
    // With no panel left open, the same icon now leaves the screen.
    tap(view->backIcon());
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::SECTION_VIEW));

    view = openSection(u"Receiving"_s);
    QVERIFY(view);
    tap(view->homeIcon());
    QTRY_COMPARE(m_demo.device->nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

void tst_PerformFlow::searchHitsOpenTheirSectionOrQuestion()
{
    // A section hit on the fourth row opens it at its place in the list.
    PASectionView *sections = openSections();
    QVERIFY(sections);
    tap(barButton(sections->toolBar(), u"searchBoxGrey"_s));
    QTRY_VERIFY(m_search && m_search->isOpen());
    QCOMPARE(m_search->property("auditNumber").toString(), u"A1001"_s);
    // A section hit has the section's key in seq and its name in text. A question hit, used
    // further down, has the question's key in seq and the name of its section in auxText.
    choose(m_search, {.seq = u"A1001-1004-01"_s, .text = u"Personal hygiene"_s, .auxText = {}}, false);
    PAQuestionViewNew *view = nullptr;
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated());
    QCOMPARE(view->package().currentSectionIndex, 3);
    QCOMPARE(view->sectionSeq(), u"A1001-1004-01"_s);
    QCOMPARE(view->package().currentSectionName, u"Personal hygiene"_s);

    // A question hit in a nested section: position 0, so the right arrow leads to the second section.
    view->popView();
    QTRY_VERIFY((sections = m_demo.device->view<PASectionView>()) && !sections->rows().isEmpty());
    tap(barButton(sections->toolBar(), u"searchBoxGrey"_s));
    QTRY_VERIFY(m_search && m_search->isOpen());
    choose(m_search, {.seq = u"A1001-1003-10004-1"_s, .text = {}, .auxText = u"Cold storage"_s}, true);
    QVERIFY(test::busyShows(test::text("Loading")));
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated());
    QCOMPARE(view->sectionSeq(), u"A1001-1003-01"_s);
    QCOMPARE(view->package().currentSectionIndex, 0);
    // Question positions count from 1, so 1 is the first question of Cold storage.
    QCOMPARE(view->package().currentQuestionIndex, 1);
    QCOMPARE(view->package().goToSpecificQuestion, u"A1001-1003-10004-1"_s);
    QVERIFY(!view->prevArrow()->isVisible());
    tap(view->nextArrow());
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1002-01"_s);

    // A hit whose question is gone: the section list stays and the overlay goes.
    view->popView();
    QTRY_VERIFY((sections = m_demo.device->view<PASectionView>()) && !sections->rows().isEmpty());
    tap(barButton(sections->toolBar(), u"searchBoxGrey"_s));
    QTRY_VERIFY(m_search && m_search->isOpen());
    choose(m_search, {.seq = u"A1001-9999-1"_s, .text = {}, .auxText = u"Gone"_s}, true);
    // Nothing announces that the question was not found, so a fixed pause gives a wrong screen
    // change time to show before the screen is checked.
    QTest::qWait(400);
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::SECTION_VIEW));
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());

    // On the question list a question hit brings its row into view.
    PAQuestionViewNew *questions = openSection(u"Receiving"_s);
    QVERIFY(questions);
    tap(barButton(questions->toolBar(), u"searchBoxGrey"_s));
    QTRY_VERIFY(questions->searchPanel() && questions->searchPanel()->isOpen());
    choose(questions->searchPanel(),
        {.seq = u"A1001-1005-10118-1"_s, .text = {}, .auxText = u"Equipment checks"_s}, true);
    // The panel closes as soon as a hit is chosen, before the section has loaded.
    QVERIFY(!questions->searchPanel());
    QTRY_COMPARE(questions->sectionSeq(), u"A1001-1005-01"_s);
    QCOMPARE(questions->title(), u"A1001 - FOODSAFE - Equipment checks"_s);
    const int position = questions->package().currentQuestionIndex;
    QVERIFY(position > 10);
    // The position counts from 1 and the list from 0, hence the subtraction. Rows are built just
    // when in view, so a renderer at this place means the list has scrolled to the question.
    QTRY_VERIFY(questions->list()->rendererAt(position - 1));
    QCOMPARE(data(questions->list()->rendererAt(position - 1)), u"A1001-1005-10118-1"_s);
    // A section hit there loads that section.
    tap(barButton(questions->toolBar(), u"searchBoxGrey"_s));
    QTRY_VERIFY(questions->searchPanel() && questions->searchPanel()->isOpen());
    choose(
        questions->searchPanel(), {.seq = u"A1001-1001-01"_s, .text = u"Receiving"_s, .auxText = {}}, false);
    QTRY_COMPARE(questions->sectionSeq(), u"A1001-1001-01"_s);
    QCOMPARE(questions->package().currentSectionIndex, 0);
    // The overlay was put up together with the choice of the section, and the screen has to remove
    // it once the section is loaded.
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_PerformFlow::failingWritesAreShownAndUndone()
{
    PAQuestionViewNew *view = openSection(u"Personal hygiene"_s);
    QVERIFY(view);
    // The file refuses every change of a section from now on.
    write(u"CREATE TRIGGER refuse_sections BEFORE UPDATE ON nv_audit_sections "
          "BEGIN SELECT RAISE(ABORT, 'the section cannot be changed'); END"_s);
    // Copying a section inserts a row, which the trigger on updates would let through, so inserts
    // need one of their own. RAISE(ABORT) fails the statement with the given text, by which the
    // alerts below are recognised.
    write(u"CREATE TRIGGER refuse_copies BEFORE INSERT ON nv_audit_sections "
          "BEGIN SELECT RAISE(ABORT, 'the section cannot be copied'); END"_s);
    QVERIFY(naToggle(view));
    tap(naToggle(view));
    // The mark shows first and is taken back when the write fails: blocker and toggle have to be
    // back in their old state by the time the alert is open.
    QVERIFY(view->blocker()->isVisible());
    QTRY_VERIFY(alertText().contains(u"the section cannot be changed"_s));
    QVERIFY(alertText().startsWith(u"Error|"_s));
    QVERIFY(!view->blocker()->isVisible());
    QVERIFY(!view->toolBar()->isNASelected());
    // Closed here so that the next poll cannot find the text of this alert.
    AlertManager::closeAlert();

    // Back to a storage area, which may be repeated.
    const int index = view->package().currentSectionIndex;
    tap(view->prevArrow());
    QTRY_COMPARE(view->package().currentSectionIndex, index - 1);
    QTRY_VERIFY(barButton(view->toolBar(), u"repeatBtn"_s)
        && barButton(view->toolBar(), u"repeatBtn"_s)->isVisible());
    // The key from before the tap is kept, because after a refused copy both the view and its
    // package must still point to the section they came from.
    const QString before = view->sectionSeq();
    tap(barButton(view->toolBar(), u"repeatBtn"_s));
    QTRY_VERIFY(alertText().contains(u"the section cannot be copied"_s));
    QCOMPARE(view->sectionSeq(), before);
    QCOMPARE(view->package().currentSectionSeq, before);
    AlertManager::closeAlert();
    // Back after the failed writes leaves at once: nothing is pending.
    tap(view->backIcon());
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::SECTION_VIEW));
    // The triggers are part of the database and would refuse section changes until they are
    // dropped.
    write(u"DROP TRIGGER refuse_sections"_s);
    write(u"DROP TRIGGER refuse_copies"_s);
}

// Supplies main with an application object, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PerformFlow)
#include "tst_PerformFlow.moc"
