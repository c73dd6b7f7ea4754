/*
 * Drives the question screen through its real widgets on a demo device: taps, typing and key
 * presses go in, and the tests compare the rows in memory, the alerts and the device database.
 * Most tests enter through open(), which pushes a package for one section and waits until its list
 * is filled. They share one device and one database, so answers saved by one test are there for
 * the next. The last test synchronises and looks for those answers on the server.
 */
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/CamContainer.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXCloseIcon.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXViewBlocker.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "perform/QuestionRows.h"
#include "perform/panels/NavigationContainer.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "perform/panels/NavigationTree.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/widgets/PerformScreens.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "review/ReviewAuditPackage.h"
#include "review/widgets/PAQuestionRenderer.h"
#include "review/widgets/PAQuestionView.h"
#include "review/widgets/RAMainView.h"
#include "review/widgets/RAQuestionRenderer.h"
#include "review/widgets/ReviewScreens.h"
#include "search/panels/QTXSearchPopOverView.h"
#include "search/panels/SearchRenderer.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/PerformWalk.h"
#include "support/RecordingFileChooser.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::tap;

QString audit()
{
    return u"A1001"_s;
}

// The display ids of the screen's rows, with their nesting level.
QStringList shown(PAQuestionView *view)
{
    QStringList ids;
    // Each entry is the display id, a colon and the nesting level: child 4.2.1 one level down
    // reads "4.2.1:1", and a question without display id reads ":0".
    for (const SharedQuestionRow &row : view->questions())
        ids << row->text(u"QUES_DSP_ID"_s) + u':' + row->text(QString(QuestionRows::NEST_LEVEL));
    return ids;
}

// Finds the built row for a display id, or null when the list is not showing that question, so a
// row far down must be scrolled into view first. Hidden renderers are skipped because they may
// still hold a question. Fetch the row again after a reload, as the renderer may by then show
// another question.
PAQuestionRenderer *rowOf(PAQuestionView *view, const QString &displayId)
{
    view->list()->validateNow();
    for (PAQuestionRenderer *row : view->rows())
        if (row->isVisible() && row->question() && row->question()->text(u"QUES_DSP_ID"_s) == displayId)
            return row;
    return nullptr;
}

// Title and trimmed message joined by a bar, as in "Saving|Save Complete", or an empty string
// while no alert is open. The empty case lets QTRY_COMPARE poll this until the expected alert
// arrives.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text().trimmed()
        : QString();
}

// The option tile, once the row's answer input is built.
QTXToggleItem *tile(PAQuestionRenderer *row, const QString &label)
{
    QTXToggleItem *found = nullptr;
    (void)QTest::qWaitFor([&] {
        // The answer input may not exist yet, so each poll asks the row for it again instead of
        // keeping a pointer from before the wait.
        QTXToggle *toggle = row && row->answerControl() ? row->answerControl()->toggle() : nullptr;
        if (!toggle)
            return false;
        toggle->validateNow();
        for (QTXToggleItem *item : toggle->tiles())
            if (item->itemLabel() && item->itemLabel()->text() == label)
                found = item;
        return found != nullptr;
    });
    // Still null if no tile with exactly this label turned up within the default wait of qWaitFor.
    return found;
}

// Waits for a visible search result whose whole text matches, and gives null if the list is
// missing or the wait runs out. The rows are cast without a check, so only lists filled with
// SearchRenderer rows may be passed in.
SearchRenderer *hit(QTXVerticalList *list, const QString &text)
{
    SearchRenderer *found = nullptr;
    (void)QTest::qWaitFor([&] {
        if (!list)
            return false;
        list->validateNow();
        for (QTXListItemRenderer *row : list->itemRenderers())
            if (row->isVisible() && static_cast<SearchRenderer *>(row)->text() == text)
                found = static_cast<SearchRenderer *>(row);
        return found != nullptr;
    });
    return found;
}

// Looks the button up by object name and gives null when the tool bar has none by that name.
QTXIconBtn *barButton(PAQuestionView *view, const QString &name)
{
    return view->toolBar()->findChild<QTXIconBtn *>(name);
}

// True once the list is filled and no busy indicator is on screen. It accepts null, so a wait can
// look the view up and test it in one expression while the screen is still being pushed.
bool idle(PAQuestionView *view)
{
    return view && view->isListPopulated() && !BusyIndicatorManager::isVisibleOnScreen();
}
} // namespace

// The inline-edit question screen driven through its widgets on a device
// enrolled against the stand-in services and their demo data.
class tst_PAQuestionView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Set before each test because Qt Test clears the pattern when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup();

    // Qt Test runs these slots in the order declared, and they build on one another's data.
    // Several put question 1.1 back to Yes for those that follow, and the synchronisation reads
    // answers saved by three earlier tests, so moving or removing a slot can break another.
    void opensOnTheTappedQuestion();
    void answersOfEachTypeAreSaved();
    void nonConformingPickNestsItsChildrenAndConformingHidesThem();
    void refusedSaveNamesEveryRowThenSaves();
    void failedCommitIsShownAndNothingMoves();
    void arrowsAndKeysSaveAndMove();
    void searchJumpsSaveFirstAndShowWhatWasSaved();
    void navigatorJumpsAfterTheSave();
    void markingNAShowsTheBlocker();
    void eachFailedWriteIsShown();
    void repeatShowsTheCopy();
    void backClosesPanelsFirstAndHomeWaitsForTheQueue();
    void attachDeleteAndPhotoReachTheRow();
    void eachCopyOfARepeatedSectionKeepsItsOwnChildren();
    void emptyOrInheritedNAFlagShowsTheBlocker();
    void predefinedNotesAreSavedByBack();
    // Last: it replaces the device's database.
    void synchronisationTakesTheAnswersToTheServer();

private:
    PAQuestionView *open(const QString &sectionSeq, const QString &name, const QString &goTo = {},
        const QString &auditNumber = audit());
    QVariantMap stored(const QString &seq);

    test::DemoDevice m_demo;
    // Set only once the preparation has succeeded, so the next test tries again after a failure.
    bool m_prepared = false;
    // The registered screens keep a pointer to this chooser through the services, so it must live
    // as long as the test object.
    test::RecordingFileChooser m_chooser;
};

void tst_PAQuestionView::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // The screens get the device's own database and session, so what they write can be read back
    // directly. File picking goes to the recording chooser, which the tests answer themselves.
    const ScreenServices services{
        .database = m_demo.device->db, .session = m_demo.device->session, .fileChooser = &m_chooser};
    // A slide time of 0 lets panels open and close without an animation to wait for.
    PerformScreens::registerScreens(m_demo.device->app, services, {.panelSlideMs = 0});
    // As the composition root registers it: the review and the question screen it opens.
    ReviewScreens::registerScreens(m_demo.device->app, services,
        {.searchPanel = [this]() -> QTXPopOverView * { return new QTXSearchPopOverView(m_demo.device->db); },
            .camera = {.stillCamera = nullptr,
                .frameSource
                = []() -> std::unique_ptr<FrameSource> { return std::make_unique<FakeFrameSource>(); }},
            .panelSlideMs = 0});
    m_demo.enrol();
}

void tst_PAQuestionView::cleanupTestCase()
{
    m_demo.stop();
}

void tst_PAQuestionView::cleanup()
{
    // An alert left open by a failed test would otherwise cover the screen of the next one and be
    // read by its alertText() calls.
    AlertManager::closeAlert();
}

// Reads an answer row straight from the database, past the copy held by the screen, so a test can
// tell an edit from a saved edit. An unknown key gives an empty map, which the tests use to check
// whether a row exists.
QVariantMap tst_PAQuestionView::stored(const QString &seq)
{
    return m_demo.device->db
        .executeQuery(u"SELECT * FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s}, {seq})
        .toMaps()
        .value(0);
}

// Prepares the audit on first use, returns to the first view, pushes the question screen and waits
// up to ten seconds for it to be idle. Null means that one of these steps failed. Views and rows
// fetched before the call belong to the screen that was popped and must not be used afterwards.
PAQuestionView *tst_PAQuestionView::open(
    const QString &sectionSeq, const QString &name, const QString &goTo, const QString &auditNumber)
{
    // Only A1001 is prepared here, even when the caller asks for another audit number.
    if (!m_prepared) {
        // Prepared as Perform prepares it.
        if (!test::openSections(*m_demo.device, audit()))
            return nullptr;
        m_prepared = true;
    }
    m_demo.device->nav()->popToFirstView();
    // What the review hands over for a tapped question.
    PerformAuditPackage package;
    package.auditNumber = auditNumber;
    package.currentSectionSeq = sectionSeq;
    package.currentSectionName = name;
    package.goToSpecificQuestion = goTo;
    package.relatedAudits = {{{u"AUDIT_NO"_s, u"A1002"_s}}};
    // The package carries no section index. The screen finds the section's position itself, as the
    // tests on package() show.
    m_demo.device->nav()->pushView(QString(ScreenNames::PA_QUESTION_VIEW), QVariant::fromValue(package));
    PAQuestionView *view = nullptr;
    if (!QTest::qWaitFor([&] { return idle(view = m_demo.device->view<PAQuestionView>()); }, 10000))
        return nullptr;
    return view;
}

void tst_PAQuestionView::opensOnTheTappedQuestion()
{
    // Run for its side effect: it prepares the audit, so the review opened next has questions to
    // list.
    QVERIFY(open(u"A1001-1001-01"_s, u"Receiving"_s));
    // The review's All Questions, a question far down the equipment checks tapped.
    m_demo.device->nav()->popToFirstView();
    m_demo.device->nav()->pushView(
        QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{audit()}));
    RAMainView *review = nullptr;
    // The review is ready only when its pop-ups have closed and its list has data; a tap before
    // that could land on a pop-up.
    QTRY_VERIFY_WITH_TIMEOUT((review = m_demo.device->view<RAMainView>())
            && ModalPopUp::openOver(review).isEmpty() && !review->list()->dataProvider().isEmpty(),
        15000);
    tap(review->tabButtons().at(RAMainView::ALL_QUESTIONS));
    QTRY_VERIFY(!review->isAllQuestionsPending() && !BusyIndicatorManager::isVisibleOnScreen());
    RAQuestionRenderer *tapped = nullptr;
    // The lambda runs again on each poll. It searches the data for 4.14 and scrolls there, because
    // a renderer exists only for rows in view and there is nothing to tap until then.
    QTRY_VERIFY([&] {
        QTXVerticalList *list = review->list();
        for (int i = 0; i < list->dataProvider().size() && !tapped; ++i) {
            const ReviewSectionVO row = list->dataProvider().at(i).value<ReviewSectionVO>();
            // Bands are passed over before sectionData is read, since the display id belongs to
            // question rows.
            if (row.isBand() || row.sectionData->value(u"QUES_DSP_ID"_s).toString() != u"4.14"_s)
                continue;
            list->ensureIndexIsVisible(i);
            list->validateNow();
            tapped = qobject_cast<RAQuestionRenderer *>(list->rendererAt(i));
        }
        return tapped != nullptr;
    }());
    tap(tapped);
    PAQuestionView *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(idle(view = m_demo.device->view<PAQuestionView>()), 10000);
    // The key ends up in the package unchanged, although the row tapped showed only display id
    // 4.14.
    QCOMPARE(view->package().goToSpecificQuestion, u"A1001-1005-10116-1"_s);
    QCOMPARE(view->package().relatedAudits, (QList<QVariantMap>{{{u"AUDIT_NO"_s, u"A1002"_s}}}));
    QVERIFY(view->title().startsWith(u"A1001 - FOODSAFE - "_s));
    QVERIFY(view->title().endsWith(u"Equipment checks"_s));
    QCOMPARE(view->questions().size(), 16);
    // Rows are built only where the list shows them.
    QTRY_VERIFY(rowOf(view, u"4.14"_s));
    // Finding 4.14 but not 4.1 proves that the list really scrolled to the tapped question and did
    // not stay at the top.
    QVERIFY(!rowOf(view, u"4.1"_s));
    // A control question's label says so.
    view->list()->ensureIndexIsVisible(0);
    PAQuestionRenderer *control = nullptr;
    QTRY_VERIFY((control = rowOf(view, u"4.1"_s)));
    QVERIFY(control->labelText().startsWith(
        ResourceManager::instance().getString(u"AuditPerformQuestionRendererControlQuestion"_s)
        + u" - 4.1: "_s));
    // Back saves and returns to the review.
    tap(view->backIcon());
    QTRY_VERIFY(m_demo.device->view<RAMainView>());
}

void tst_PAQuestionView::answersOfEachTypeAreSaved()
{
    // Options, the narrative child and "Save Complete" once the writes are in.
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    QVERIFY(row);
    QVERIFY(tile(row, u"Yes"_s) && tile(row, u"Yes"_s)->isSelected());
    tap(tile(row, u"Not applicable"_s));
    // The pick changes the row in memory at once, while the database keeps the old answer until
    // Save is tapped.
    QCOMPARE(row->question()->text(u"ANSWER"_s), u"Not applicable"_s);
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
    const QVariantMap saved = stored(u"A1001-1001-10001-1"_s);
    QCOMPARE(saved.value(u"ANSWER"_s).toString(), u"Not applicable"_s);
    QCOMPARE(saved.value(u"QA_SEQ"_s).toInt(), 7003);
    QCOMPARE(saved.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"Y"_s);
    AlertManager::closeAlert();
    // Put back to Yes because later tests open the same question and expect that answer to be
    // stored.
    tap(tile(row, u"Yes"_s));
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
    AlertManager::closeAlert();

    // The drop-down picks through the menu the screen hosts.
    view = open(u"A1001-1002-01"_s, u"Storage area"_s);
    QVERIFY(view);
    row = rowOf(view, u"2.1"_s);
    QVERIFY(row);
    MobileDropDown *dropDown = nullptr;
    // The input is built after the row, so the drop-down is polled for and not read once.
    QTRY_VERIFY((dropDown = row->answerControl()->dropDown()));
    QCOMPARE(dropDown->shownText(), u"On shelves off the floor"_s);
    tap(dropDown);
    QTRY_VERIFY(dropDown->dropDownMenu() && dropDown->dropDownMenu()->isVisible());
    QListWidget *list = dropDown->dropDownMenu()->list();
    // Items of a QListWidget are not widgets of their own, so the click goes to the viewport at
    // the centre of the third item, which is index 2.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QTRY_VERIFY(!dropDown->dropDownMenu()->isVisible());
    QCOMPARE(row->question()->text(u"ANSWER"_s), u"Mixed with chemicals"_s);
    // Non-conforming: the notes open at once.
    QTRY_VERIFY(row->notesArea() && row->notesArea()->isVisible());
    row->notesArea()->setIsFocussed(true);
    QTest::keyClicks(row->notesArea()->textArea(), u"Bleach on the flour shelf."_s);
    QCOMPARE(row->question()->text(u"NOTES"_s), u"Bleach on the flour shelf."_s);
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
    AlertManager::closeAlert();
    // This answer stays in the database on purpose: the synchronisation test looks for it on the
    // server.
    QCOMPARE(stored(u"A1001-1002-10003-1"_s).value(u"ANSWER"_s).toString(), u"Mixed with chemicals"_s);
    QCOMPARE(stored(u"A1001-1002-10003-1"_s).value(u"NOTES"_s).toString(), u"Bleach on the flour shelf."_s);

    // The stepper's value is kept as it changes and written by the save.
    view = open(u"A1001-1003-01"_s, u"Cold storage"_s);
    QVERIFY(view);
    row = rowOf(view, u"2.1.1"_s);
    QVERIFY(row);
    NumericAnswer *stepper = nullptr;
    QTRY_VERIFY((stepper = row->answerControl()->numericAnswer()) && stepper->skin());
    // Two steps up and one down must leave the row holding what the stepper displays. The start
    // value and step size are not assumed; the reading is taken from the row and compared after
    // the save.
    tap(stepper->skin()->btnIncrement());
    tap(stepper->skin()->btnIncrement());
    tap(stepper->skin()->btnDecrement());
    QCOMPARE(row->question()->text(u"ANSWER"_s), stepper->skin()->txtValue()->text());
    const QString reading = row->question()->text(u"ANSWER"_s);
    QVERIFY(!reading.isEmpty());
    tap(view->backIcon());
    // Back leaves only after the save has gone through, so once the screen is gone the stored
    // value can be compared without polling.
    QTRY_VERIFY(!m_demo.device->view<PAQuestionView>());
    QCOMPARE(stored(u"A1001-1003-10004-1"_s).value(u"ANSWER"_s).toString(), reading);
}

void tst_PAQuestionView::nonConformingPickNestsItsChildrenAndConformingHidesThem()
{
    PAQuestionView *view = open(u"A1001-1005-01"_s, u"Equipment checks"_s);
    QVERIFY(view);
    PAQuestionRenderer *guard = rowOf(view, u"4.2"_s);
    QVERIFY(guard);
    QVERIFY(guard->triggersPossible());
    tap(tile(guard, u"No"_s));
    // The loading message may come and go between two polls, so children that are already listed
    // count as well.
    QTRY_VERIFY(
        test::busyShows(QString(PAQuestionView::LOADING_TRIGGERS)) || shown(view).contains(u"4.2.1:1"_s));
    QTRY_VERIFY(shown(view).contains(u"4.2.1:1"_s));
    QVERIFY(idle(view) || QTest::qWaitFor([&] { return idle(view); }));
    // The child sits directly after its parent and one level deeper: 4.2 at level 0, then 4.2.1 at
    // level 1.
    QCOMPARE(shown(view).mid(0, 3), (QStringList{u"4.1:0"_s, u"4.2:0"_s, u"4.2.1:1"_s}));
    // Written before they are shown, under the question picked.
    QCOMPARE(stored(u"A1001-1005-10103-1"_s).value(u"PARENT_AUSQ_SEQ"_s).toString(), u"A1001-1005-10102-1"_s);

    // The list changed when the child came in, so the row is looked up again before it is tapped.
    guard = rowOf(view, u"4.2"_s);
    tap(tile(guard, u"Yes"_s));
    QTRY_VERIFY(!shown(view).contains(u"4.2.1:1"_s));
    // Nothing deleted: the child stays stored for a later non-conformance.
    QVERIFY(!stored(u"A1001-1005-10103-1"_s).isEmpty());
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
}

void tst_PAQuestionView::refusedSaveNamesEveryRowThenSaves()
{
    PAQuestionView *view = open(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    PAQuestionRenderer *hands = rowOf(view, u"3.1"_s);
    QVERIFY(hands);
    // Answered alike across the visit: "CS" shows selected, as the save will copy.
    QTXIconBtn *copySame = hands->findChild<QTXIconBtn *>(u"copySameBtn"_s);
    QVERIFY(copySame && copySame->isSelected());
    tap(tile(hands, u"No"_s));
    tap(barButton(view, u"saveBtn"_s));
    // The expected text is built from the same resource as the alert, with 3.1 in place of the
    // marker, so a change of wording does not break the test.
    const QString refusal = ResourceManager::instance()
                                .getString(u"AuditPerformSaveErrorCANoNotes"_s)
                                .replace(u"%DISPLAY_NUMBER%"_s, u"3.1"_s);
    QTRY_COMPARE(alertText(), u"Error|"_s + refusal);
    AlertManager::closeAlert();
    // A refused save writes nothing: the answer is still null in the database, while the row keeps
    // the No.
    QVERIFY(stored(u"A1001-1004-10005-1"_s).value(u"ANSWER"_s).isNull());
    // The edits stay in the rows.
    QCOMPARE(hands->question()->text(u"ANSWER"_s), u"No"_s);

    QTRY_VERIFY(hands->notesArea() && hands->notesArea()->isVisible());
    hands->notesArea()->setIsFocussed(true);
    QTest::keyClicks(hands->notesArea()->textArea(), u"Two staff skipped washing."_s);
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
    QCOMPARE(stored(u"A1001-1004-10005-1"_s).value(u"NOTES"_s).toString(), u"Two staff skipped washing."_s);
    // The save also writes to A1002, the related audit that open() puts in the package. Row keys
    // differ between audits, so the copy is found by audit number and question.
    const QVariantMap copy = m_demo.device->db
                                 .executeQuery(u"SELECT ANSWER, NOTES FROM nv_audit_sec_questions "
                                               "WHERE AUDIT_NO = 'A1002' AND QUES_SEQ = 5005"_s)
                                 .toMaps()
                                 .value(0);
    QCOMPARE(copy.value(u"ANSWER"_s).toString(), u"No"_s);
    QCOMPARE(copy.value(u"NOTES"_s).toString(), u"Two staff skipped washing."_s);
}

void tst_PAQuestionView::failedCommitIsShownAndNothingMoves()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    // The trigger aborts each update of the answers table with a known message, which must then
    // turn up in the alert.
    m_demo.device->db.executeNonQuery(
        u"CREATE TRIGGER refuse_answers BEFORE UPDATE ON nv_audit_sec_questions "
        "BEGIN SELECT RAISE(ABORT, 'answers are locked'); END"_s);
    // Waiting makes sure the trigger is in place before the save is tapped; otherwise the save
    // could still succeed.
    QVERIFY(m_demo.device->db.waitForWrites());
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    tap(tile(row, u"Not applicable"_s));
    tap(barButton(view, u"saveBtn"_s));
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s));
    QVERIFY(alertText().contains(u"answers are locked"_s));
    AlertManager::closeAlert();
    // Back saves again, fails again, and stays.
    tap(view->backIcon());
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s));
    AlertManager::closeAlert();
    // Leaves time for a late change of screen to show itself before the test checks that the same
    // view is still there.
    QTest::qWait(100);
    QCOMPARE(m_demo.device->view<PAQuestionView>(), view);
    QCOMPARE(row->question()->text(u"ANSWER"_s), u"Not applicable"_s);
    // Later tests share this database and could save no answers with the trigger in place.
    m_demo.device->db.executeNonQuery(u"DROP TRIGGER refuse_answers"_s);
    QVERIFY(m_demo.device->db.waitForWrites());
    tap(tile(row, u"Yes"_s));
    tap(view->backIcon());
    // The old view may be destroyed by now, so its pointer is only compared and never followed.
    QTRY_VERIFY(m_demo.device->view<PAQuestionView>() != view);
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
}

void tst_PAQuestionView::arrowsAndKeysSaveAndMove()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    // The first section has index 0 and nothing before it, which is why the arrow back is hidden.
    QCOMPARE(view->package().currentSectionIndex, 0);
    QVERIFY(!view->prevArrow()->isVisible());
    QVERIFY(view->nextArrow()->isVisible());
    tap(view->nextArrow());
    QTRY_COMPARE(view->package().currentSectionName, u"Storage area"_s);
    QTRY_VERIFY(idle(view));
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Storage area"_s);
    QVERIFY(view->prevArrow()->isVisible());

    // An invalid row keeps the screen on its section.
    PAQuestionRenderer *row = rowOf(view, u"2.1"_s);
    QVERIFY(row);
    // Set on the row's data directly, without the widgets: a corrective action flag with empty
    // notes is what the save refuses.
    row->question()->set(u"CA_FLG"_s, u"Y"_s);
    row->question()->set(u"NOTES"_s, QString());
    // The key press is sent to the list, so the list gets the focus first. Left goes to the
    // previous section and, like the arrows, saves before it moves.
    view->list()->setFocus();
    QTest::keyClick(view->list(), Qt::Key_Left);
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s));
    AlertManager::closeAlert();
    QCOMPARE(view->package().currentSectionName, u"Storage area"_s);
    // With the flag taken back the row is valid, and the same key now moves to the section before.
    row->question()->set(u"CA_FLG"_s, u"N"_s);
    QTest::keyClick(view->list(), Qt::Key_Left);
    QTRY_COMPARE(view->package().currentSectionName, u"Receiving"_s);
    QTRY_VERIFY(idle(view));
    QVERIFY(!view->prevArrow()->isVisible());
}

void tst_PAQuestionView::searchJumpsSaveFirstAndShowWhatWasSaved()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    tap(tile(row, u"Not applicable"_s));
    // Opens the panel from the tool bar and types the text, giving null if the panel does not
    // open. The panel closes after a jump, so each search needs a new call.
    const auto search = [&](const QString &text) -> QTXSearchPopOverView * {
        tap(barButton(view, u"searchBoxGrey"_s));
        QTXSearchPopOverView *panel = nullptr;
        if (!QTest::qWaitFor([&] {
                panel = qobject_cast<QTXSearchPopOverView *>(view->searchPanel());
                return panel && panel->isOpen();
            }))
            return nullptr;
        QTest::keyClicks(panel->searchInput(), text);
        return panel;
    };
    // A hit in the section shown: the edit is saved first and the reloaded row shows it.
    QTXSearchPopOverView *panel = search(u"deliveries"_s);
    QVERIFY(panel);
    SearchRenderer *question
        = hit(panel->questionsList(), u"1.1 - Are deliveries checked for temperature on arrival?"_s);
    QVERIFY(question);
    tap(question);
    QTRY_VERIFY(!view->searchPanel());
    QTRY_VERIFY(idle(view));
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Not applicable"_s);
    // The jump reloads the rows, so this reads the answer as it came back from the database and
    // not the edit made above.
    QCOMPARE(view->questions().first()->text(u"ANSWER"_s), u"Not applicable"_s);
    // After a search the title is the section name alone, without the "A1001 - FOODSAFE - " that
    // opening and the arrows put in front.
    QCOMPARE(view->title(), u"Receiving"_s);

    // A refused save stops the jump.
    row = rowOf(view, u"1.1"_s);
    // The demo has one predefined note chosen for this question, so its count is set to zero
    // together with the flag; that leaves the row with no note behind its corrective action.
    row->question()->set(u"CA_FLG"_s, u"Y"_s);
    row->question()->set(u"PREDEF_COUNT"_s, 0);
    panel = search(u"hygiene"_s);
    QVERIFY(panel);
    SearchRenderer *section = hit(panel->sectionsList(), u"3 - Personal hygiene"_s);
    QVERIFY(section);
    tap(section);
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s));
    AlertManager::closeAlert();
    // The section must be unchanged: the refused save has to stop the jump, not just report an
    // error on the way.
    QCOMPARE(view->sectionSeq(), u"A1001-1001-01"_s);

    // A section hit: its name alone for a title.
    row->question()->set(u"CA_FLG"_s, u"N"_s);
    tap(tile(row, u"Yes"_s));
    panel = search(u"hygiene"_s);
    QVERIFY(panel);
    section = hit(panel->sectionsList(), u"3 - Personal hygiene"_s);
    QVERIFY(section);
    tap(section);
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1004-01"_s);
    QTRY_VERIFY(idle(view));
    QCOMPARE(view->title(), u"Personal hygiene"_s);
    // Only top-level sections count: Receiving is 0, Storage area 1 and Personal hygiene 2. Cold
    // storage is nested in Storage area and takes no index of its own.
    QCOMPARE(view->package().currentSectionIndex, 2);
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
}

void tst_PAQuestionView::navigatorJumpsAfterTheSave()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    // Waits for the open panel and then for at least four tree rows, since the test uses rows 0
    // and 3. Gives null if either wait runs out.
    const auto openNavigator = [&]() -> NavigationContainer * {
        tap(barButton(view, u"pmBtn"_s));
        if (!QTest::qWaitFor([&] { return view->navigatorPanel() && view->navigatorPanel()->isOpen(); }))
            return nullptr;
        NavigationContainer *container = view->navigatorPanel()->container();
        if (!QTest::qWaitFor([&] { return container->lstTree()->rows().size() >= 4; }))
            return nullptr;
        return container;
    };
    NavigationContainer *container = openNavigator();
    QVERIFY(container);
    // The fourth section itself.
    NavigationSectionRenderer *fourth = container->lstTree()->rows().at(3);
    // A click near the left edge picks the section itself, while one on the arrow, as used further
    // down, opens its list of questions.
    QTest::mouseClick(fourth, Qt::LeftButton, {}, QPoint(10, fourth->height() / 2));
    QTRY_VERIFY(!view->navigatorPanel());
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1005-01"_s);
    QTRY_VERIFY(idle(view));
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Equipment checks"_s);

    // A question of the first section, brought into view; the navigator marks the section chosen last.
    container = openNavigator();
    QVERIFY(container);
    // Zero-based, so 3 is the fourth section, Equipment checks, chosen above.
    QCOMPARE(view->navigatorPanel()->sectionIndex, 3);
    NavigationSectionRenderer *first = container->lstTree()->rows().at(0);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->arrowRect().center());
    QTRY_VERIFY(!container->lst()->dataProvider().isEmpty());
    container->lst()->validateNow();
    QTXListItemRenderer *question = container->lst()->itemRenderers().value(0);
    QVERIFY(question);
    QTest::mouseClick(question, Qt::LeftButton, {}, question->rect().center());
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1001-01"_s);
    QTRY_VERIFY(idle(view));
    // The first entry of the section's question list gives question index 1, not 0.
    QCOMPARE(view->package().currentQuestionIndex, 1);
    QVERIFY(!view->navigatorPanel());
}

void tst_PAQuestionView::markingNAShowsTheBlocker()
{
    PAQuestionView *view = open(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    QTXIconBtn *na = barButton(view, u"naBtn"_s);
    QVERIFY(na && na->isVisible());
    QVERIFY(!view->blocker()->isVisible());
    tap(na);
    // Checked without waiting: the blocker appears with the tap, while the flag reaches the
    // database a little later and has to be polled for.
    QVERIFY(view->blocker()->isVisible());
    QCOMPARE(view->blocker()->blockerText(), QString(PAQuestionView::NA_TEXT));
    QTRY_COMPARE(
        m_demo.device->db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = 'A1001-1004-01'"_s)
            .toMaps()
            .value(0)
            .value(u"NA_FLG"_s)
            .toString(),
        u"Y"_s);
    // The second tap takes the mark back and also leaves the section at N for the tests that
    // follow.
    tap(na);
    QVERIFY(!view->blocker()->isVisible());
    QTRY_COMPARE(
        m_demo.device->db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = 'A1001-1004-01'"_s)
            .toMaps()
            .value(0)
            .value(u"NA_FLG"_s)
            .toString(),
        u"N"_s);
}

void tst_PAQuestionView::eachFailedWriteIsShown()
{
    // Adds a trigger that refuses one kind of write with a known message, and returns only when it
    // is in place. Pair each call with allow() under the same name, because the database outlives
    // the test.
    const auto refuse = [&](const QString &name, const QString &when, const QString &what) {
        m_demo.device->db.executeNonQuery(
            u"CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, '%3'); END"_s.arg(name, when, what));
        return m_demo.device->db.waitForWrites();
    };
    const auto allow = [&](const QString &name) {
        m_demo.device->db.executeNonQuery(u"DROP TRIGGER %1"_s.arg(name));
        return m_demo.device->db.waitForWrites();
    };

    // N/A: shown, and blocker and toggle go back to what is stored.
    PAQuestionView *view = open(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    QVERIFY(refuse(u"refuse_na"_s, u"BEFORE UPDATE ON nv_audit_sections"_s, u"sections are locked"_s));
    tap(barButton(view, u"naBtn"_s));
    QTRY_COMPARE(alertText(), u"Error|sections are locked"_s);
    AlertManager::closeAlert();
    // The blocker appeared with the tap, before the write failed, so both it and the button have
    // to return to the stored state.
    QVERIFY(!view->blocker()->isVisible());
    QVERIFY(!view->toolBar()->isNASelected());
    QVERIFY(allow(u"refuse_na"_s));

    // The trigger questions of a pick: shown, and the list holds what is stored.
    view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    QVERIFY(
        refuse(u"refuse_children"_s, u"BEFORE INSERT ON nv_audit_sec_questions"_s, u"children are locked"_s));
    const QStringList before = shown(view);
    tap(tile(rowOf(view, u"1.1"_s), u"No"_s));
    QTRY_COMPARE(alertText(), u"Error|children are locked"_s);
    AlertManager::closeAlert();
    QTRY_VERIFY(idle(view));
    // This local list hides the stored() method for the rest of the function.
    QStringList stored;
    for (const QVariantMap &row :
        m_demo.device->db
            .executeQuery(u"SELECT QUES_DSP_ID FROM nv_audit_sec_questions q JOIN nv_at_sec_questions t "
                          "ON t.SEQ = q.ATSQ_SEQ WHERE q.AUS_SEQ = 'A1001-1001-01' ORDER BY t.DSP_SEQ_NBR"_s)
            .toMaps())
        stored << row.value(u"QUES_DSP_ID"_s).toString();
    QStringList listed;
    for (const SharedQuestionRow &row : view->questions())
        listed << row->text(u"QUES_DSP_ID"_s);
    // Only display ids in display order are compared, so a child that could not be written must
    // not be listed either.
    QCOMPARE(listed, stored);
    QVERIFY(allow(u"refuse_children"_s));
    // The refused pick left No in the row. Choosing Yes again lets the save at the end of the test
    // go through.
    tap(tile(rowOf(view, u"1.1"_s), u"Yes"_s));

    // An attached file: shown under the attachment title, nothing stored.
    QVERIFY(refuse(u"refuse_files"_s, u"BEFORE INSERT ON nv_attachments"_s, u"files are locked"_s));
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    tap(row->findChild<QTXIconBtn *>(u"attachmentBtn"_s));
    QTXAttachmentComp *pane = nullptr;
    QTRY_VERIFY(view->questionPanel() && (pane = view->questionPanel()->attachmentPane()));
    test::TestStorage files;
    const QString path = files.filePath(u"note.pdf"_s);
    {
        // The inner block closes the file, so its content is on disk before the path is handed to
        // the chooser.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 note");
    }
    tap(pane->browseButton());
    // Answers the file request that the tap on Browse has just made, in place of a system dialog.
    QVERIFY(m_chooser.choose(path));
    QTRY_VERIFY(pane->attachButton()->isEnabled());
    tap(pane->attachButton());
    QTRY_COMPARE(alertText(),
        ResourceManager::instance().getString(QString(PAQuestionView::ATTACHMENT_TITLE_KEY))
            + u"|files are locked"_s);
    AlertManager::closeAlert();
    QVERIFY(allow(u"refuse_files"_s));
    // The panel closes after a failed write too, which leaves the tool bar free for the Save
    // below.
    QTRY_VERIFY(!view->questionPanel());
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
}

void tst_PAQuestionView::repeatShowsTheCopy()
{
    PAQuestionView *view = open(u"A1001-1002-01"_s, u"Storage area"_s);
    QVERIFY(view);
    QTXIconBtn *repeat = nullptr;
    QTRY_VERIFY((repeat = barButton(view, u"repeatBtn"_s)) && repeat->isVisible());
    tap(repeat);
    // The screen moves to the new copy by itself: 01 becomes 02 at the end of the key, and the
    // name gains "-02". The copy stays in the shared audit, so the tests that count section
    // positions run before this one.
    QTRY_COMPARE(view->sectionSeq(), u"A1001-1002-02"_s);
    QTRY_VERIFY(idle(view));
    QCOMPARE(view->package().currentSectionName, u"Storage area-02"_s);
    QCOMPARE(view->title(), u"A1001 - FOODSAFE - Storage area-02"_s);
    QVERIFY(!view->questions().isEmpty());
}

void tst_PAQuestionView::backClosesPanelsFirstAndHomeWaitsForTheQueue()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    tap(barButton(view, u"relatedDocBtn"_s));
    QTRY_VERIFY(view->docsPanel() && view->docsPanel()->isOpen());
    tap(view->backIcon());
    // The first Back only closes the panel; the question screen below it must still be the same
    // one.
    QTRY_VERIFY(!view->docsPanel());
    QCOMPARE(m_demo.device->view<PAQuestionView>(), view);

    // Home drops the unsaved edit, but not the N/A mark already queued.
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    // open() then pops this screen without Save or Back being tapped, so the No is never written,
    // and the answer checked at the end is still Yes.
    tap(tile(row, u"No"_s));
    view = open(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    tap(barButton(view, u"naBtn"_s));
    // Home is tapped while the N/A write may still be queued. The flag is compared without polling
    // once the first view is reached, so the screen must not leave before the queue is empty.
    tap(view->homeIcon());
    QTRY_COMPARE(m_demo.device->nav()->length(), 1);
    QCOMPARE(
        m_demo.device->db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = 'A1001-1004-01'"_s)
            .toMaps()
            .value(0)
            .value(u"NA_FLG"_s)
            .toString(),
        u"Y"_s);
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
    // Takes the mark back so that the section is not left blocked in the shared database.
    m_demo.device->db.executeNonQuery(
        u"UPDATE nv_audit_sections SET NA_FLG = 'N' WHERE SEQ = 'A1001-1004-01'"_s);
    QVERIFY(m_demo.device->db.waitForWrites());
}

void tst_PAQuestionView::attachDeleteAndPhotoReachTheRow()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    QVERIFY(row);
    const QString seq = row->question()->text(u"SEQ"_s);
    QTXIconBtn *attachments = row->findChild<QTXIconBtn *>(u"attachmentBtn"_s);
    QVERIFY(attachments);
    // Counts are taken relative to this start, since the demo data and earlier tests may already
    // have attachments here.
    const int before = attachments->count();
    // Reads the attachments of this question with the newest last, so rows.last() is the one just
    // added. Within this function it hides the stored() method.
    const auto stored = [&] {
        return m_demo.device->db
            .executeQuery(u"SELECT ID, ATTACHMENT_TYPE, ATTACHMENT_NAME, NVAT_ATTRIBUTE1, CREATE_USER "
                          "FROM nv_attachments WHERE NVAT_ATTRIBUTE3 = :seq AND NVAT_ATTRIBUTE2 = 'QUESTION' "
                          "ORDER BY CREATE_DATE, ID"_s,
                {u":seq"_s}, {seq})
            .toMaps();
    };
    const int storedBefore = int(stored().size());

    // A file of exactly 200 KB goes in, as "OTHER".
    tap(attachments);
    QTRY_VERIFY(view->questionPanel() && view->questionPanel()->isOpen());
    QTXAttachmentComp *pane = nullptr;
    QTRY_VERIFY((pane = view->questionPanel()->attachmentPane()));
    test::TestStorage files;
    const QString path = files.filePath(u"probe-log.pdf"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 200 x 1024 = 204800 bytes, the size that NVAT_ATTRIBUTE1 gives further down as 200.0.
        file.write(QByteArray(204800, 'p'));
    }
    tap(pane->browseButton());
    QVERIFY(m_chooser.choose(path));
    QTRY_VERIFY(pane->attachButton()->isEnabled());
    tap(pane->attachButton());
    QTRY_VERIFY(!view->questionPanel());
    QTRY_COMPARE(attachments->count(), before + 1);
    QCOMPARE(row->question()->text(u"ATTACH_COUNT"_s), QString::number(before + 1));
    QList<QVariantMap> rows = stored();
    QCOMPARE(rows.size(), storedBefore + 1);
    QCOMPARE(rows.last().value(u"ATTACHMENT_TYPE"_s).toString(), u"OTHER"_s);
    QCOMPARE(rows.last().value(u"ATTACHMENT_NAME"_s).toString(), u"probe-log.pdf"_s);
    QCOMPARE(rows.last().value(u"NVAT_ATTRIBUTE1"_s).toDouble(), 200.0);

    // Deleted from the pane: confirmed once written, the badge follows.
    tap(attachments);
    QTRY_VERIFY(view->questionPanel() && view->questionPanel()->attachmentPane());
    // The panel was closed and opened again, so the earlier pane pointer is replaced before use.
    pane = view->questionPanel()->attachmentPane();
    PAAttachmentsRenderer *listed = nullptr;
    QTRY_VERIFY([&] {
        pane->list()->validateNow();
        for (QTXListItemRenderer *r : pane->list()->itemRenderers()) {
            auto *a = static_cast<PAAttachmentsRenderer *>(r);
            if (a->isVisible() && a->attachment().attachmentName == u"probe-log.pdf"_s)
                listed = a;
        }
        return listed != nullptr;
    }());
    tap(listed->deleteIcon());
    QTRY_COMPARE(alertText(), u"File Operation|Delete Successful"_s);
    AlertManager::closeAlert();
    // The panel closes after the deletion, and the badge and the stored rows are both back at
    // their starting counts.
    QTRY_VERIFY(!view->questionPanel());
    QTRY_COMPARE(attachments->count(), before);
    QCOMPARE(stored().size(), storedBefore);

    // A photo without a typed name: "zorvikcap_" and the time, as PNG.
    QTXIconBtn *camera = row->findChild<QTXIconBtn *>(u"camBtn"_s);
    QVERIFY(camera);
    tap(camera);
    CamContainer *container = nullptr;
    QTRY_VERIFY(view->questionPanel() && (container = view->questionPanel()->camera()));
    // The device turns with the camera open: the panel takes the new size and
    // the camera lays itself out again without starting anew.
    QuestionPopOverView *panel = view->questionPanel();
    const int inset = QuestionPopOverView::PANE_INSET;
    for (const QSize &turned : {QSize(768, 1024), QSize(1024, 768)}) {
        m_demo.device->app.resize(turned);
        QTRY_COMPARE(panel->width(), turned.width());
        // The camera starts half an inset from the left and is one inset narrower than the panel,
        // which leaves equal margins on both sides.
        QTRY_COMPARE(container->geometry(), QRect(inset / 2, 0, turned.width() - inset, panel->height()));
    }
    // Still 1 after two changes of size: the layout was redone without starting the camera again.
    QCOMPARE(container->launches(), 1);
    QTRY_VERIFY(container->captureIcon() && container->captureIcon()->isEnabled());
    // Capturing only takes the picture; accepting it is what stores it and closes the panel.
    tap(container->captureIcon());
    tap(container->acceptIcon());
    QTRY_VERIFY(!view->questionPanel());
    QTRY_COMPARE(attachments->count(), before + 1);
    rows = stored();
    QCOMPARE(rows.last().value(u"ATTACHMENT_TYPE"_s).toString(), u"PHOTO"_s);
    QVERIFY(rows.last().value(u"ATTACHMENT_NAME"_s).toString().startsWith(u"zorvikcap_"_s));
    QVERIFY(rows.last().value(u"ATTACHMENT_NAME"_s).toString().endsWith(u".png"_s));
    const QByteArray png = m_demo.device->db
                               .executeQuery(u"SELECT ATTACHMENT FROM nv_attachments WHERE ID = :id"_s,
                                   {u":id"_s}, {rows.last().value(u"ID"_s)})
                               .toMaps()
                               .value(0)
                               .value(u"ATTACHMENT"_s)
                               .toByteArray();
    // These four bytes open each PNG file, so the stored data is checked to be an image of that
    // type and not just named like one.
    QVERIFY(png.startsWith("\x89PNG"));
}

void tst_PAQuestionView::predefinedNotesAreSavedByBack()
{
    PAQuestionView *view = open(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    PAQuestionRenderer *row = rowOf(view, u"1.1"_s);
    QVERIFY(row);
    QTXIconBtn *notes = nullptr;
    QTRY_VERIFY((notes = row->findChild<QTXIconBtn *>(u"pnBtn"_s)));
    // The demo has one note chosen for the question.
    QTRY_COMPARE(notes->count(), 1);
    tap(notes);
    QTXPredefinedNotesComp *pane = nullptr;
    QTRY_VERIFY(view->questionPanel() && view->questionPanel()->isOpen()
        && (pane = view->questionPanel()->notesPane()));
    QList<PAPreDefNotedRenderer *> offered;
    QTRY_VERIFY([&] {
        pane->list()->validateNow();
        // Emptied on each poll; otherwise the same note found twice would already satisfy the
        // check for two.
        offered.clear();
        for (QTXListItemRenderer *r : pane->list()->itemRenderers())
            if (r->isVisible())
                offered << static_cast<PAPreDefNotedRenderer *>(r);
        return offered.size() >= 2;
    }());
    // Tick the first note not yet chosen.
    PAPreDefNotedRenderer *unticked = nullptr;
    // The second condition keeps the first match, so only one note is ticked and the count goes
    // from 1 to 2.
    for (PAPreDefNotedRenderer *note : offered)
        if (!note->checkBox()->isChecked() && !unticked)
            unticked = note;
    QVERIFY(unticked);
    tap(unticked->checkBox());
    // With the pane open, Back saves the ticked notes and closes the panel but stays on the
    // question screen.
    tap(view->backIcon());
    QTRY_VERIFY(!view->questionPanel());
    QTRY_COMPARE(notes->count(), 2);
    QCOMPARE(m_demo.device->db
                 .executeQuery(u"SELECT COUNT(*) AS N FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :seq"_s,
                     {u":seq"_s}, {row->question()->text(u"SEQ"_s)})
                 .toMaps()
                 .value(0)
                 .value(u"N"_s)
                 .toInt(),
        2);
    // Back again leaves the screen.
    QCOMPARE(m_demo.device->view<PAQuestionView>(), view);
}

void tst_PAQuestionView::eachCopyOfARepeatedSectionKeepsItsOwnChildren()
{
    const QString dispensers = u"A1021"_s;
    // Lists the stored children of one parent as key, equals sign and notes. A child without notes
    // ends in "=", and an empty list means that the parent has no child.
    const auto childOf = [&](const QString &parent) {
        QStringList found;
        for (const QVariantMap &row :
            m_demo.device->db
                .executeQuery(u"SELECT SEQ, NOTES FROM nv_audit_sec_questions WHERE PARENT_AUSQ_SEQ = :p"_s,
                    {u":p"_s}, {parent})
                .toMaps())
            found << row.value(u"SEQ"_s).toString() + u'=' + row.value(u"NOTES"_s).toString();
        return found;
    };
    const auto photos = [&] {
        return m_demo.device->db
            .executeQuery(u"SELECT COUNT(*) AS N FROM nv_attachments WHERE OBJECT_REF = 'A1021'"_s)
            .toMaps()
            .value(0)
            .value(u"N"_s)
            .toInt();
    };
    PAQuestionView *view = open(u"A1021-2401-01"_s, u"Soap dispensers"_s, {}, dispensers);
    QVERIFY(view);
    // The control question without display id says what it is.
    QCOMPARE(shown(view), (QStringList{u"1.1:0"_s, u"1.1.1:1"_s, u":0"_s}));
    PAQuestionRenderer *control = nullptr;
    // Found through its template key, because a question without display id cannot be told apart
    // by rowOf().
    QTRY_VERIFY((control = [&]() -> PAQuestionRenderer * {
        view->list()->validateNow();
        for (PAQuestionRenderer *row : view->rows())
            if (row->question()->text(u"ATSQ_SEQ"_s) == u"24003"_s)
                return row;
        return nullptr;
    }()));
    // The missing number leaves a gap, so the label reads " - : " between the prefix and the
    // question.
    QCOMPARE(control->labelText(),
        ResourceManager::instance().getString(u"AuditPerformQuestionRendererControlQuestion"_s)
            + u" - : Is the dispenser fixed firmly to the wall?"_s);
    QVERIFY(control->findChild<QTXIconBtn *>(u"camBtn"_s));

    // In the second copy, an answer that brings no corrective action takes
    // that copy's child with its photo, and only that copy's.
    view = open(u"A1021-2401-02"_s, u"Soap dispensers-02"_s, {}, dispensers);
    QVERIFY(view);
    PAQuestionRenderer *dispenser = rowOf(view, u"1.1"_s);
    QVERIFY(dispenser);
    tap(tile(dispenser, u"Dispenser missing"_s));
    QTRY_VERIFY(!shown(view).contains(u"1.1.1:1"_s));
    QCOMPARE(childOf(u"A1021-2401-24001-2"_s), QStringList());
    // The child of the first copy keeps its notes: copies share their template questions, and only
    // the parent key separates their children.
    QCOMPARE(
        childOf(u"A1021-2401-24001-1"_s), QStringList{u"A1021-2401-24002-1=Checked again an hour later."_s});
    QCOMPARE(photos(), 1);

    // "No" again brings this copy its own child, keyed by the copy.
    dispenser = rowOf(view, u"1.1"_s);
    tap(tile(dispenser, u"No"_s));
    QTRY_COMPARE(shown(view).mid(0, 2), (QStringList{u"1.1:0"_s, u"1.1.1:1"_s}));
    // The last part of the key is the number of the copy: the child of the second copy ends in -2,
    // its twin in the first copy in -1.
    QCOMPARE(view->questions().at(1)->text(u"SEQ"_s), u"A1021-2401-24002-2"_s);
    QCOMPARE(childOf(u"A1021-2401-24001-1"_s).size(), 1);
    // Nothing follows the equals sign, so this child is new and does not bring back old notes.
    QCOMPARE(childOf(u"A1021-2401-24001-2"_s), QStringList{u"A1021-2401-24002-2="_s});
    PAQuestionRenderer *action = nullptr;
    QTRY_VERIFY((action = rowOf(view, u"1.1.1"_s)) && action->answerControl()->textArea());
    dispenser = rowOf(view, u"1.1"_s);
    // No needs a note before the save accepts it, like question 3.1 in the refused save test.
    dispenser->notesArea()->setIsFocussed(true);
    QTest::keyClicks(dispenser->notesArea()->textArea(), u"Dispenser gone."_s);
    tap(barButton(view, u"saveBtn"_s));
    QTRY_COMPARE(alertText(), u"Saving|Save Complete"_s);
}

void tst_PAQuestionView::emptyOrInheritedNAFlagShowsTheBlocker()
{
    // A section whose flag came empty counts as N/A.
    PAQuestionView *view = open(u"A1021-2402-01"_s, u"Paper towels"_s, {}, u"A1021"_s);
    QVERIFY(view);
    QVERIFY(view->blocker()->isVisible());
    QVERIFY(view->toolBar()->isNASelected());

    // A nested section follows its parent.
    view = open(u"A1001-1002-01"_s, u"Storage area"_s);
    QVERIFY(view);
    // The flag is written in lower case here, and the nested section must still read it as N/A.
    m_demo.device->db.executeNonQuery(
        u"UPDATE nv_audit_sections SET NA_FLG = 'y' WHERE SEQ = 'A1001-1002-01'"_s);
    QVERIFY(m_demo.device->db.waitForWrites());
    view = open(u"A1001-1003-01"_s, u"Cold storage"_s);
    QVERIFY(view);
    // Only the parent's flag was changed, so the blocker on Cold storage comes from Storage area.
    QVERIFY(view->blocker()->isVisible());
    // Restores the parent and opens the nested section again, to show that the flag is read at
    // each opening and not kept.
    m_demo.device->db.executeNonQuery(
        u"UPDATE nv_audit_sections SET NA_FLG = 'N' WHERE SEQ = 'A1001-1002-01'"_s);
    QVERIFY(m_demo.device->db.waitForWrites());
    view = open(u"A1001-1003-01"_s, u"Cold storage"_s);
    QVERIFY(view);
    QVERIFY(!view->blocker()->isVisible());
}

void tst_PAQuestionView::synchronisationTakesTheAnswersToTheServer()
{
    QVERIFY(m_demo.synchronise());
    SqlResult server;
    QString error;
    // Asks the server's own database and not the device's, so a match proves that the answers were
    // transferred.
    QVERIFY2(m_demo.services->database().connection().query(
                 u"SELECT SEQ, ANSWER FROM nv_audit_sec_questions WHERE SEQ IN ('A1001-1002-10003-1', "
                 "'A1001-1004-10005-1') ORDER BY SEQ"_s,
                 {}, {}, &server, &error),
        qPrintable(error));
    QStringList onServer;
    for (const QVariantMap &row : server.toMaps())
        onServer << row.value(u"SEQ"_s).toString() + u'=' + row.value(u"ANSWER"_s).toString();
    // Both answers come from earlier tests: the drop-down pick in answersOfEachTypeAreSaved and
    // the No in refusedSaveNamesEveryRowThenSaves. Run alone, this test would not find them.
    QCOMPARE(
        onServer, (QStringList{u"A1001-1002-10003-1=Mixed with chemicals"_s, u"A1001-1004-10005-1=No"_s}));
    // The child the second dispenser's answer took away is gone there too.
    QVERIFY2(m_demo.services->database().connection().query(
                 u"SELECT SEQ, ANSWER FROM nv_audit_sec_questions WHERE AUDIT_NO = 'A1021' "
                 "AND ATSQ_SEQ IN (24001, 24002) ORDER BY SEQ"_s,
                 {}, {}, &server, &error),
        qPrintable(error));
    onServer.clear();
    for (const QVariantMap &row : server.toMaps())
        onServer << row.value(u"SEQ"_s).toString() + u'=' + row.value(u"ANSWER"_s).toString();
    // The last entry is the child made when the second copy was answered No again, so it has no
    // answer yet. The child of the first copy still has its own.
    QCOMPARE(onServer,
        (QStringList{u"A1021-2401-24001-1=No"_s, u"A1021-2401-24001-2=No"_s,
            u"A1021-2401-24002-1=Refilled from the store room."_s, u"A1021-2401-24002-2="_s}));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(tst_PAQuestionView)
#include "tst_PAQuestionView.moc"
