/*
 * Answers questions by tapping and typing, then reads the outcome from the widgets and from the
 * device's database. section() opens a question list, open() taps a row and waits for the panel to
 * come to rest, and closePanel() taps back, which saves before the panel goes. The tests share one
 * device and run in the order declared, so what one saves is there for the next: some restore the
 * answers they change, others leave rows that a later test needs. Saves finish asynchronously,
 * which is why results are polled for and not read straight after a tap.
 */
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/TileGroup.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "perform/QuestionRows.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/PerformScreens.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/core/AuditConstants.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/PerformWalk.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QListWidget>
#include <QScrollArea>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr auto AUDIT = "A1001";
using test::tap;

QString audit()
{
    return QString::fromLatin1(AUDIT);
}

// The display ids of the list's rows, with their nesting level.
QStringList rows(PAQuestionViewNew *view)
{
    // A row reads like "1.1.1:1", so one comparison covers order, membership and nesting.
    QStringList ids;
    for (const SharedQuestionRow &row : view->questions())
        ids << row->text(u"QUES_DSP_ID"_s) + u':' + row->text(QString(QuestionRows::NEST_LEVEL));
    return ids;
}

// Finds the list's visible row for a display id, or null when there is none at the moment, so
// open() can poll with it.
PAQuestionRendererNew *rowOf(QTXVerticalList *list, const QString &displayId)
{
    // Brings the renderers in line with the rows before they are searched.
    list->validateNow();
    for (QTXListItemRenderer *row : list->itemRenderers()) {
        // The cast is unchecked: only lists whose rows are PAQuestionRendererNew may be passed in.
        auto *question = static_cast<PAQuestionRendererNew *>(row);
        // The id is what stands before the first colon. It is matched from the end because a
        // control question has a prefix, as in "Control Question - 4.1: ...".
        if (question->isVisible() && question->headerText().section(u':', 0, 0).endsWith(displayId))
            return question;
    }
    return nullptr;
}

// Gives title and message as "title|message", or an empty string while no alert is open, so a
// polling comparison simply goes on until the alert appears.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text().trimmed()
        : QString();
}

QTXToggleItem *tile(QTXQuestionDetailViewPopOver *panel, const QString &label)
{
    // The control may be missing or may be of a kind without tiles; both give null, as does a
    // label that no tile has.
    QTXToggle *toggle = panel->answerControl() ? panel->answerControl()->toggle() : nullptr;
    if (!toggle)
        return nullptr;
    toggle->validateNow();
    for (QTXToggleItem *item : toggle->tiles())
        if (item->itemLabel() && item->itemLabel()->text() == label)
            return item;
    return nullptr;
}

// The panel at rest: built, its question shown, nothing covering it.
bool settled(PAQuestionViewNew *view)
{
    // Several things go on after a tap: the panel slides, saves, or exchanges its trigger rows.
    // Acting before all of them are over could lose the next tap, as previousAndNextStopAtTheEnds
    // shows for a tap during a save.
    QTXQuestionDetailViewPopOver *panel = view->detailPanel();
    return panel && panel->isOpen() && !panel->isSliding() && panel->answerControl() && !panel->isSaving()
        && !panel->blocker()->isVisible() && !panel->handlingTriggerChange;
}
} // namespace

// Answering questions in the detail panel, driven through the widgets of the
// question list and the panel on a device enrolled against the stand-in
// services and their demo data.
class tst_QuestionDetailFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup();

    void tilesAnswerAndBackShowsTheRow();
    void previousAndNextStopAtTheEnds();
    void nonConformanceNeedsNotesOrAChosenNote();
    void dropDownPicksThroughTheHostedMenu();
    void numericStepsAndTypedTextAreSaved();
    void triggerRowsNestInBothListsAndLeaveWithAConformingAnswer();
    void nestedTriggerRowOpensThatRow();
    void failedSaveIsShownAndNothingMoves();
    void otherNonConformingOptionReplacesTheTriggerRows();
    void homeSavesTheQuestionFirst();
    // Last: it replaces the device's database.
    void synchronisationTakesTheAnswersToTheServer();

private:
    PAQuestionViewNew *section(const QString &name);
    QTXQuestionDetailViewPopOver *open(PAQuestionViewNew *view, const QString &displayId);
    // Returns false when the panel is still there at the end of the wait, as after a refused save.
    bool closePanel(PAQuestionViewNew *view);
    void write(const QString &sql);
    // Returns an empty map when there is no such row, which tells a missing row from one whose
    // answer is null.
    QVariantMap stored(const QString &seq);

    // One device and one database for the whole class; nothing resets the data between tests.
    test::DemoDevice m_demo;
};

void tst_QuestionDetailFlow::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // The screens are registered before enrolment. A slide time of 0 spares the tests from waiting
    // for the panel's animation.
    PerformScreens::registerScreens(m_demo.device->app,
        ScreenServices{.database = m_demo.device->db, .session = m_demo.device->session},
        {.panelSlideMs = 0});
    m_demo.enrol();
}

void tst_QuestionDetailFlow::cleanupTestCase()
{
    m_demo.stop();
}

void tst_QuestionDetailFlow::cleanup()
{
    // An alert that a failed test left open would otherwise still be there for the next test.
    AlertManager::closeAlert();
}

void tst_QuestionDetailFlow::write(const QString &sql)
{
    m_demo.device->db.executeNonQuery(sql);
    // The statement is only queued at first, so the wait makes sure the steps that follow find it
    // done. A failure here is recorded but leaves only this function; the calling test goes on.
    QVERIFY(m_demo.device->db.waitForWrites());
}

QVariantMap tst_QuestionDetailFlow::stored(const QString &seq)
{
    return m_demo.device->db
        .executeQuery(u"SELECT * FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s}, {seq})
        .toMaps()
        .value(0);
}

PAQuestionViewNew *tst_QuestionDetailFlow::section(const QString &name)
{
    return test::openSection(*m_demo.device, audit(), name);
}

QTXQuestionDetailViewPopOver *tst_QuestionDetailFlow::open(PAQuestionViewNew *view, const QString &displayId)
{
    PAQuestionRendererNew *row = nullptr;
    // The list may still be filling, so the row is polled for. A timeout here or below gives null,
    // which is why callers verify the panel before using it.
    if (!QTest::qWaitFor([&] { return (row = rowOf(view->list(), displayId)) != nullptr; }))
        return nullptr;
    tap(row);
    if (!QTest::qWaitFor([&] { return settled(view); }))
        return nullptr;
    return view->detailPanel();
}

bool tst_QuestionDetailFlow::closePanel(PAQuestionViewNew *view)
{
    // Waits both for the view to let go of the panel and for the object to be destroyed, so that a
    // following open() cannot pick up the old one.
    QPointer<QTXQuestionDetailViewPopOver> panel = view->detailPanel();
    tap(view->backIcon());
    return QTest::qWaitFor([&] { return !view->detailPanel() && !panel; });
}

void tst_QuestionDetailFlow::tilesAnswerAndBackShowsTheRow()
{
    PAQuestionViewNew *view = section(u"Receiving"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"1.1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->header()->fieldTxt(), u"1.1: Are deliveries checked for temperature on arrival?"_s);
    QCOMPARE(panel->answerControl()->answerType(), u"RADIO"_s);
    QTXToggle *toggle = panel->answerControl()->toggle();
    QCOMPARE(toggle->tiles().size(), 3);
    QVERIFY(tile(panel, u"Yes"_s)->isSelected());
    // The template asks for information notes; the question has policies and predefined notes.
    QVERIFY(panel->infoNoteField()->isVisible());
    QCOMPARE(panel->infoNoteField()->text(), u"Use a calibrated probe thermometer."_s);
    QTXQuestionOptions *bar = panel->optionBar();
    // Compared in display order. The copy-same button is missing here, whereas the Personal
    // hygiene test expects it.
    QCOMPARE(bar->shownButtons(),
        (QList<QTXIconBtn *>{
            bar->cameraButton(), bar->attachmentsButton(), bar->policyButton(), bar->notesButton()}));
    QCOMPARE(bar->pnCount(), 1);
    // The section lists a single question, so there is nowhere to step to in either direction.
    QVERIFY(!panel->prevArrow()->isVisible());
    QVERIFY(!panel->nextArrow()->isVisible());

    tap(tile(panel, u"Not applicable"_s));
    // The tap changes the question held in memory at once; the database follows only with the
    // save.
    QCOMPARE(view->openQuestion()->text(u"ANSWER"_s), u"Not applicable"_s);
    QVERIFY(!panel->isNonNC);
    // Nothing is written before a save.
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
    QVERIFY(closePanel(view));
    const QVariantMap saved = stored(u"A1001-1001-10001-1"_s);
    QCOMPARE(saved.value(u"ANSWER"_s).toString(), u"Not applicable"_s);
    QCOMPARE(saved.value(u"QA_SEQ"_s).toInt(), 7003);
    QCOMPARE(saved.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"Y"_s);
    PAQuestionRendererNew *row = rowOf(view->list(), u"1.1"_s);
    // Polled, because the list's row may catch up with the saved answer a little later.
    QTRY_COMPARE(row->answerText(), u"Answer: Not applicable"_s);
    QCOMPARE(row->barColors(), (QList<quint32>{0x80B4EF, 0x60A1EB}));

    // Back to how the demo has it, for the tests that follow.
    panel = open(view, u"1.1"_s);
    QVERIFY(panel);
    QVERIFY(tile(panel, u"Not applicable"_s)->isSelected());
    tap(tile(panel, u"Yes"_s));
    QVERIFY(closePanel(view));
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
}

void tst_QuestionDetailFlow::previousAndNextStopAtTheEnds()
{
    PAQuestionViewNew *view = section(u"Equipment checks"_s);
    QVERIFY(view);
    const int last = int(view->questions().size()) - 1;
    QCOMPARE(last, 15);
    // Read before the panel opens, so the later comparison shows that stepping on wrote the row.
    const QDateTime before
        = stored(view->questions().first()->text(u"SEQ"_s)).value(u"MODIFY_DATE"_s).toDateTime();
    QTXQuestionDetailViewPopOver *panel = open(view, u"4.1"_s);
    QVERIFY(panel);
    // A control question says so in its header.
    QCOMPARE(panel->header()->fieldTxt(),
        u"Control Question - 4.1: Is the equipment cleaning schedule followed?"_s);
    QCOMPARE(panel->curretQuesIndex, 0);
    QVERIFY(!panel->prevArrow()->isVisible());
    QVERIFY(panel->nextArrow()->isVisible());

    tap(panel->nextArrow());
    // A second tap while the save runs is not kept.
    tap(panel->nextArrow());
    QTRY_VERIFY(settled(view) && panel->curretQuesIndex == 1);
    // Gives a second step, had the tap been kept, time to happen before the index is checked
    // again.
    QTest::qWait(50);
    QCOMPARE(panel->curretQuesIndex, 1);
    QCOMPARE(view->currentQuesIndex(), 1);
    QVERIFY(panel->header()->fieldTxt().startsWith(u"4.2: "_s));
    QVERIFY(panel->prevArrow()->isVisible());
    // On a tablet the column's text stands clear of both arrows' reach,
    // whatever height the arrows meet it at.
    const auto inPanel = [panel](QWidget *w) { return QRect(w->mapTo(panel, QPoint()), w->size()); };
    // The rectangles are brought into the panel's coordinates and compared sideways only: each
    // text must begin right of the one arrow and end left of the other.
    for (QWidget *text :
        {static_cast<QWidget *>(panel->header()), static_cast<QWidget *>(panel->notesField())}) {
        QVERIFY(inPanel(text).left() > inPanel(panel->prevArrow()).right());
        QVERIFY(inPanel(text).right() < inPanel(panel->nextArrow()).left());
    }
    // Stepping on saves the question left, changed or not.
    QVERIFY(stored(view->questions().first()->text(u"SEQ"_s)).value(u"MODIFY_DATE"_s).toDateTime() > before);

    tap(panel->prevArrow());
    QTRY_VERIFY(settled(view) && panel->curretQuesIndex == 0);
    QVERIFY(!panel->prevArrow()->isVisible());
    QVERIFY(closePanel(view));

    // open() finds only rows that are visible, so the last one has to be scrolled into view first.
    view->list()->ensureIndexIsVisible(last);
    panel = open(view, u"4.16"_s);
    QVERIFY(panel);
    QCOMPARE(panel->curretQuesIndex, last);
    QVERIFY(!panel->nextArrow()->isVisible());
    QVERIFY(panel->prevArrow()->isVisible());
    QVERIFY(closePanel(view));
}

void tst_QuestionDetailFlow::nonConformanceNeedsNotesOrAChosenNote()
{
    PAQuestionViewNew *view = section(u"Personal hygiene"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"3.1"_s);
    QVERIFY(panel);
    // Answered alike in every audit of the visit.
    QVERIFY(panel->optionBar()->shownButtons().contains(panel->optionBar()->copySameButton()));
    tap(tile(panel, u"No"_s));
    QVERIFY(panel->isNonNC);
    // Back tries to save, and the save is what applies the rule about notes.
    tap(view->backIcon());
    // Refused: predefined notes are offered and none is chosen.
    const QString refusal = ResourceManager::instance()
                                .getString(u"AuditPerformSaveErrorCANoNotes"_s)
                                .replace(u"%DISPLAY_NUMBER%"_s, u"3.1"_s);
    // The expected text is built from the same resource entry as the message, so rewording that
    // entry does not break the test.
    QTRY_COMPARE(alertText(), u"Error|"_s + refusal);
    // The refusal leaves the same panel open and, as the next check shows, nothing written.
    QCOMPARE(view->detailPanel(), panel);
    QVERIFY(stored(u"A1001-1004-10005-1"_s).value(u"ANSWER"_s).isNull());
    AlertManager::closeAlert();

    // With notes typed the save goes through and reaches the visit's other
    // audit's copy of the question, not the one in another section of this audit.
    panel->notesField()->setIsFocussed(true);
    // The field is switched to editing first, so that the keys reach its text area.
    QTest::keyClicks(panel->notesField()->textArea(), u"Two staff skipped washing."_s);
    QCOMPARE(view->openQuestion()->text(u"NOTES"_s), u"Two staff skipped washing."_s);
    QVERIFY(closePanel(view));
    QCOMPARE(stored(u"A1001-1004-10005-1"_s).value(u"NOTES"_s).toString(), u"Two staff skipped washing."_s);
    // The question occurs three times in the two audits: in sections 1004 and 1005 of A1001 and
    // once in A1002.
    const QList<QVariantMap> copies = m_demo.device->db
                                          .executeQuery(u"SELECT AUDIT_NO, AUS_SEQ, ANSWER, NOTES FROM "
                                                        "nv_audit_sec_questions WHERE QUES_SEQ = 5005 "
                                                        "AND AUDIT_NO IN ('A1001', 'A1002') "
                                                        "ORDER BY AUDIT_NO, AUS_SEQ"_s)
                                          .toMaps();
    // A null answer shows as nothing after the equals sign, as in "A1001-1005-01=".
    QStringList seen;
    for (const QVariantMap &copy : copies)
        seen << copy.value(u"AUS_SEQ"_s).toString() + u'=' + copy.value(u"ANSWER"_s).toString();
    QCOMPARE(seen, (QStringList{u"A1001-1004-01=No"_s, u"A1001-1005-01="_s, u"A1002-2002-01=No"_s}));

    // Without notes, a chosen predefined note is enough.
    panel = open(view, u"3.1"_s);
    QVERIFY(panel);
    panel->notesField()->setIsFocussed(true);
    panel->notesField()->textArea()->selectAll();
    QTest::keyClick(panel->notesField()->textArea(), Qt::Key_Delete);
    QCOMPARE(view->openQuestion()->text(u"NOTES"_s), QString());
    // Put into the table while the panel is already open. The save then goes through, so the rule
    // must look at the notes as they are when saving.
    write(u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) "
          "VALUES ('A1001-1004-10005-1', 'FOOD', 'RETRAIN')"_s);
    QVERIFY(closePanel(view));
    QCOMPARE(stored(u"A1001-1004-10005-1"_s).value(u"NOTES"_s).toString(), QString());
    // Only the note is taken back. The answer No stays, and the synchronisation test expects it on
    // the server.
    write(u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A1001-1004-10005-1'"_s);
}

void tst_QuestionDetailFlow::dropDownPicksThroughTheHostedMenu()
{
    PAQuestionViewNew *view = section(u"Storage area"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"2.1"_s);
    QVERIFY(panel);
    MobileDropDown *dropDown = panel->answerControl()->dropDown();
    QVERIFY(dropDown);
    QCOMPARE(dropDown->shownText(), u"On shelves off the floor"_s);
    // The entries of a QListWidget are not widgets of their own, so the click goes to the viewport
    // at the middle of the entry. Waiting for the menu to close keeps the next tap from landing on
    // it.
    const auto choose = [&](int row) {
        tap(dropDown);
        QTRY_VERIFY(dropDown->dropDownMenu() && dropDown->dropDownMenu()->isVisible());
        QListWidget *list = dropDown->dropDownMenu()->list();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QTRY_VERIFY(!dropDown->dropDownMenu()->isVisible());
    };
    choose(1);
    QCOMPARE(view->openQuestion()->text(u"ANSWER"_s), u"On the floor"_s);
    // The flag follows the chosen option: Y here, and N again in the saved row after the
    // conforming option is picked.
    QCOMPARE(view->openQuestion()->text(u"CA_FLG"_s), u"Y"_s);
    // Non-conforming without triggers and no predefined notes offered: notes are the only way.
    tap(view->backIcon());
    const QString refusal = ResourceManager::instance()
                                .getString(u"AuditPerformSaveErrorCANoNotesOnly"_s)
                                .replace(u"%DISPLAY_NUMBER%"_s, u"2.1"_s);
    QTRY_COMPARE(alertText(), u"Error|"_s + refusal);
    AlertManager::closeAlert();
    QVERIFY(view->detailPanel());
    // Going back to the conforming option lifts the need for notes, so the panel can close.
    choose(0);
    QVERIFY(closePanel(view));
    const QVariantMap saved = stored(u"A1001-1002-10003-1"_s);
    QCOMPARE(saved.value(u"ANSWER"_s).toString(), u"On shelves off the floor"_s);
    QCOMPARE(saved.value(u"CA_FLG"_s).toString(), u"N"_s);
}

void tst_QuestionDetailFlow::numericStepsAndTypedTextAreSaved()
{
    // A saved number is where the stepper starts.
    PAQuestionViewNew *log = section(u"Temperature log"_s);
    QVERIFY(log);
    QTXQuestionDetailViewPopOver *reading = open(log, u"5.1"_s);
    QVERIFY(reading);
    NumericAnswer *morning = reading->answerControl()->numericAnswer();
    QVERIFY(morning);
    morning->validateNow();
    QCOMPARE(morning->skin()->txtValue()->text(), u"3.5"_s);
    // Opening and closing must not rewrite the saved 3.5 in some other form.
    QVERIFY(closePanel(log));
    QCOMPARE(stored(u"A1001-1006-10121-1"_s).value(u"ANSWER"_s).toString(), u"3.5"_s);

    // The cooler's reading, in the nested section no row of the section list leads to.
    PerformAuditPackage package;
    package.auditNumber = audit();
    package.currentSectionSeq = u"A1001-1003-01"_s;
    package.currentSectionName = u"Cold storage"_s;
    m_demo.device->nav()->pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
    PAQuestionViewNew *view = nullptr;
    // The view is fetched anew on each turn of the wait, until there is one whose list is filled.
    QTRY_VERIFY((view = m_demo.device->view<PAQuestionViewNew>()) && view->isListPopulated());
    const QString seq = u"A1001-1003-10004-1"_s;

    // Looked at and left untouched, the stepper changes nothing.
    QTXQuestionDetailViewPopOver *panel = open(view, u"2.1.1"_s);
    QVERIFY(panel);
    NumericAnswer *stepper = panel->answerControl()->numericAnswer();
    QVERIFY(stepper);
    stepper->validateNow();
    QCOMPARE(stepper->skin()->txtValue()->text(), u"0"_s);
    QVERIFY(closePanel(view));
    // The stepper shows 0 for a question without an answer, but that 0 is display only and must
    // not be saved as an answer.
    QVERIFY(stored(seq).value(u"ANSWER"_s).isNull());

    panel = open(view, u"2.1.1"_s);
    // The panel was closed in between, so the control is looked up again; the earlier pointer
    // belongs to the old panel.
    stepper = panel->answerControl()->numericAnswer();
    stepper->validateNow();
    // From the displayed 0, two steps up and one down give 0 + 1 + 1 - 1 = 1.
    tap(stepper->skin()->btnIncrement());
    tap(stepper->skin()->btnIncrement());
    tap(stepper->skin()->btnDecrement());
    QVERIFY(closePanel(view));
    QCOMPARE(stored(seq).value(u"ANSWER"_s).toString(), u"1"_s);
    QTRY_COMPARE(rowOf(view->list(), u"2.1.1"_s)->answerText(), u"Answer: 1"_s);

    // The saved number is where the stepper starts; what is typed is saved as typed.
    panel = open(view, u"2.1.1"_s);
    stepper = panel->answerControl()->numericAnswer();
    stepper->validateNow();
    QCOMPARE(stepper->skin()->txtValue()->text(), u"1"_s);
    stepper->skin()->txtValue()->setFocus();
    stepper->skin()->txtValue()->selectAll();
    // The selected 1 is replaced by the typing. The letter is kept, so the answer is stored as
    // text, and the synchronisation test looks for 12a on the server.
    QTest::keyClicks(stepper->skin()->txtValue(), u"12a"_s);
    QVERIFY(closePanel(view));
    QCOMPARE(stored(seq).value(u"ANSWER"_s).toString(), u"12a"_s);
}

void tst_QuestionDetailFlow::triggerRowsNestInBothListsAndLeaveWithAConformingAnswer()
{
    PAQuestionViewNew *view = section(u"Receiving"_s);
    QVERIFY(view);
    QCOMPARE(rows(view), QStringList{u"1.1:0"_s});
    QTXQuestionDetailViewPopOver *panel = open(view, u"1.1"_s);
    QVERIFY(panel);
    tap(tile(panel, u"No"_s));
    // The answer No brings in a trigger question, and that takes a while, so both the panel's rest
    // and the new row are waited for.
    QTRY_VERIFY(settled(view) && panel->triggerQuestions().size() == 1);
    QVERIFY(panel->triggerList()->isVisible());
    QCOMPARE(rows(view), (QStringList{u"1.1:0"_s, u"1.1.1:1"_s}));
    const QString child = u"A1001-1001-10002-1"_s;
    // The child's row is in the database already, before the question is left.
    QVERIFY(!stored(child).isEmpty());

    // The trigger row opens in the panel; the list stays on its parent.
    PAQuestionRendererNew *triggerRow = rowOf(panel->triggerList(), u"1.1.1"_s);
    QVERIFY(triggerRow);
    tap(triggerRow);
    // Being settled is not enough to wait for, since the panel may still be at rest just after the
    // tap; the header shows that the move has happened.
    QTRY_VERIFY(settled(view) && panel->header()->fieldTxt().startsWith(u"1.1.1: "_s));
    QCOMPARE(view->currentQuesIndex(), 0);
    QCOMPARE(panel->curretQuesIndex, 1);
    // The parent was saved on the way.
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"No"_s);
    // The answer's text area is built after the header shows the question,
    // a little later on a loaded machine.
    QTRY_VERIFY(panel->answerControl() && panel->answerControl()->textArea());
    QTXMobileLabeTA *area = panel->answerControl()->textArea();
    area->setIsFocussed(true);
    QTest::keyClicks(area->textArea(), u"Probe was broken"_s);
    QVERIFY(closePanel(view));
    QCOMPARE(stored(child).value(u"ANSWER"_s).toString(), u"Probe was broken"_s);
    QTRY_COMPARE(rowOf(view->list(), u"1.1.1"_s)->answerText(), u"Answer: Probe was broken"_s);
    // One level of nesting moves a row in by the width of its bar.
    QCOMPARE(rowOf(view->list(), u"1.1.1"_s)->indent(), rowOf(view->list(), u"1.1.1"_s)->barWidth());

    // Conforming again: exactly the children leave the list; their rows stay.
    panel = open(view, u"1.1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->triggerQuestions().size(), 1);
    tap(tile(panel, u"Yes"_s));
    QTRY_VERIFY(settled(view));
    QCOMPARE(rows(view), QStringList{u"1.1:0"_s});
    QVERIFY(!panel->triggerList()->isVisible());
    QVERIFY(closePanel(view));
    // The child left the list but not the database, and its answer is still there. Choosing
    // another non-conforming option works differently: there a row that no longer applies is
    // deleted.
    QCOMPARE(stored(child).value(u"ANSWER"_s).toString(), u"Probe was broken"_s);
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Yes"_s);
}

void tst_QuestionDetailFlow::nestedTriggerRowOpensThatRow()
{
    PAQuestionViewNew *view = section(u"Equipment checks"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"4.2"_s);
    QVERIFY(panel);
    tap(tile(panel, u"No"_s));
    QTRY_VERIFY(settled(view) && panel->triggerQuestions().size() == 1);
    // Only the start of the list matters here: the new row sits between its parent and the next
    // question.
    QCOMPARE(rows(view).mid(0, 4), (QStringList{u"4.1:0"_s, u"4.2:0"_s, u"4.2.1:1"_s, u"4.3:0"_s}));
    tap(rowOf(panel->triggerList(), u"4.2.1"_s));
    QTRY_VERIFY(settled(view) && panel->header()->fieldTxt().startsWith(u"4.2.1: "_s));
    tap(tile(panel, u"No"_s));
    // The grandchild is expected at level 1 like its parent 4.2.1, not at level 2; its place in
    // the list is what tells them apart.
    QTRY_VERIFY(settled(view) && panel->triggerQuestions().size() == 1);
    // Its own child goes below it, and the list's anchor moves to it.
    QCOMPARE(rows(view).mid(0, 5),
        (QStringList{u"4.1:0"_s, u"4.2:0"_s, u"4.2.1:1"_s, u"4.2.1.1:1"_s, u"4.3:0"_s}));
    // The list's anchor is now 4.2.1 at index 2. It moves because that row got a child of its own;
    // merely opening a trigger row leaves it on the parent, as the Receiving test shows.
    QCOMPARE(view->currentQuesIndex(), 2);
    tap(rowOf(panel->triggerList(), u"4.2.1.1"_s));
    QTRY_VERIFY(settled(view) && panel->header()->fieldTxt().startsWith(u"4.2.1.1: "_s));
    QCOMPARE(panel->curretQuesIndex, 3);
    QCOMPARE(panel->answerControl()->answerType(), u"NARRATIVE"_s);
    QVERIFY(closePanel(view));
    // Both were answered No without any notes and are saved all the same; each of them brought in
    // a trigger question.
    const QList<QVariantMap> answers
        = m_demo.device->db
              .executeQuery(u"SELECT ANSWER FROM nv_audit_sec_questions "
                            "WHERE SEQ IN ('A1001-1005-10102-1', 'A1001-1005-10103-1') "
                            "ORDER BY SEQ"_s)
              .toMaps();
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers.at(0).value(u"ANSWER"_s).toString(), u"No"_s);
    QCOMPARE(answers.at(1).value(u"ANSWER"_s).toString(), u"No"_s);
}

void tst_QuestionDetailFlow::failedSaveIsShownAndNothingMoves()
{
    PAQuestionViewNew *view = section(u"Equipment checks"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"4.1"_s);
    QVERIFY(panel);
    tap(tile(panel, u"Yes"_s));
    // From here SQLite aborts any update of the table with this message, which is how a failing
    // save is produced. The tap on Yes comes earlier and is not affected, as it changes only the
    // question in memory.
    write(u"CREATE TRIGGER refuse_answers BEFORE UPDATE ON nv_audit_sec_questions "
          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    tap(panel->nextArrow());
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s));
    QVERIFY(alertText().contains(u"the disk is full"_s));
    AlertManager::closeAlert();
    // A failed save must also end the saving state, or the panel would never come to rest again.
    QTRY_VERIFY(!panel->isSaving());
    QCOMPARE(panel->curretQuesIndex, 0);
    // The edit is kept in memory, so the user can try again without answering anew.
    QCOMPARE(view->openQuestion()->text(u"ANSWER"_s), u"Yes"_s);
    // Back fails the same way, and the panel stays with the edits.
    tap(view->backIcon());
    QTRY_VERIFY(alertText().contains(u"the disk is full"_s));
    AlertManager::closeAlert();
    // Gives the panel time to close, if it were going to, before it is checked to be still there.
    QTest::qWait(50);
    QCOMPARE(view->detailPanel(), panel);
    // The trigger lives in the shared database and has to go before the next save, here or in a
    // later test.
    write(u"DROP TRIGGER refuse_answers"_s);
    QVERIFY(closePanel(view));
    // The same edit, kept through both failures, is written once saving works again.
    QCOMPARE(stored(view->questions().first()->text(u"SEQ"_s)).value(u"ANSWER"_s).toString(), u"Yes"_s);

    // A trigger row tapped while saves fail: the panel stays on its question, and so do its arrows.
    panel = open(view, u"4.2"_s);
    QVERIFY(panel);
    QCOMPARE(panel->curretQuesIndex, 1);
    // The trigger row is there because nestedTriggerRowOpensThatRow left 4.2 answered No, so this
    // test has to run after that one.
    QVERIFY(!panel->triggerQuestions().isEmpty());
    write(u"CREATE TRIGGER refuse_answers BEFORE UPDATE ON nv_audit_sec_questions "
          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    // Opening a trigger row saves its parent first, so the refused update holds the panel on 4.2.
    tap(rowOf(panel->triggerList(), u"4.2.1"_s));
    QTRY_VERIFY(alertText().contains(u"the disk is full"_s));
    AlertManager::closeAlert();
    QTRY_VERIFY(settled(view));
    QVERIFY(panel->header()->fieldTxt().startsWith(u"4.2: "_s));
    QCOMPARE(panel->curretQuesIndex, 1);
    write(u"DROP TRIGGER refuse_answers"_s);
    QVERIFY(closePanel(view));
}

void tst_QuestionDetailFlow::otherNonConformingOptionReplacesTheTriggerRows()
{
    PAQuestionViewNew *view = section(u"Personal hygiene"_s);
    QVERIFY(view);
    QCOMPARE(rows(view), (QStringList{u"3.1:0"_s, u"3.2:0"_s}));
    QTXQuestionDetailViewPopOver *panel = open(view, u"3.2"_s);
    QVERIFY(panel);
    QCOMPARE(panel->answerControl()->toggle()->tiles().size(), 5);
    tap(tile(panel, u"Not sanitised at all"_s));
    // The first option brings in two questions, 3.2.1 and 3.2.2.
    QTRY_VERIFY(settled(view) && panel->triggerQuestions().size() == 2);
    QCOMPARE(rows(view), (QStringList{u"3.1:0"_s, u"3.2:0"_s, u"3.2.1:1"_s, u"3.2.2:1"_s}));
    // The corrective action, asked after either answer, is answered.
    tap(rowOf(panel->triggerList(), u"3.2.2"_s));
    QTRY_VERIFY(settled(view) && panel->header()->fieldTxt().startsWith(u"3.2.2: "_s));
    // Built after the header shows the question, as above.
    QTRY_VERIFY(panel->answerControl() && panel->answerControl()->textArea());
    QTXMobileLabeTA *area = panel->answerControl()->textArea();
    area->setIsFocussed(true);
    QTest::keyClicks(area->textArea(), u"Surfaces washed again"_s);
    QVERIFY(closePanel(view));

    panel = open(view, u"3.2"_s);
    QVERIFY(panel);
    QCOMPARE(panel->triggerQuestions().size(), 2);
    tap(tile(panel, u"Sanitiser at the wrong strength"_s));
    // The number of trigger rows is 2 before and after the change, so the wait also looks at the
    // first of them: 3.2.1 and 3.2.2 become 3.2.2 and 3.2.3.
    QTRY_VERIFY(settled(view) && panel->triggerQuestions().size() == 2
        && panel->triggerQuestions().first()->text(u"QUES_DSP_ID"_s) == u"3.2.2"_s);
    // The shared question once, the one only the first answer brought gone.
    QCOMPARE(rows(view), (QStringList{u"3.1:0"_s, u"3.2:0"_s, u"3.2.2:1"_s, u"3.2.3:1"_s}));
    // The row for 3.2.1 is deleted from the database, while the one for 3.2.2, which both options
    // ask for, keeps the answer typed before.
    QVERIFY(stored(u"A1001-1004-10007-1"_s).isEmpty());
    QCOMPARE(stored(u"A1001-1004-10008-1"_s).value(u"ANSWER"_s).toString(), u"Surfaces washed again"_s);
    QVERIFY(closePanel(view));
    QCOMPARE(
        stored(u"A1001-1004-10006-1"_s).value(u"ANSWER"_s).toString(), u"Sanitiser at the wrong strength"_s);
    QCOMPARE(rowOf(view->list(), u"3.2.2"_s)->answerText(), u"Answer: Surfaces washed again"_s);
}

void tst_QuestionDetailFlow::homeSavesTheQuestionFirst()
{
    PAQuestionViewNew *view = section(u"Receiving"_s);
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = open(view, u"1.1"_s);
    QVERIFY(panel);
    tap(tile(panel, u"Not applicable"_s));
    tap(view->homeIcon());
    // Home waits for the save, so the stack is polled until the home screen is the only one left.
    QTRY_COMPARE(m_demo.device->nav()->stackNames(), QStringList{ScreenNames::HOME_VIEW});
    QCOMPARE(stored(u"A1001-1001-10001-1"_s).value(u"ANSWER"_s).toString(), u"Not applicable"_s);
}

void tst_QuestionDetailFlow::synchronisationTakesTheAnswersToTheServer()
{
    QVERIFY(m_demo.synchronise());

    // The server holds what was answered, the copy in the other audit included,
    // and the trigger row the changed answer took away stays away, on both sides.
    SqlResult server;
    QString error;
    // Asks the server's own database, not the device's copy.
    QVERIFY2(m_demo.services->database().connection().query(
                 u"SELECT SEQ, ANSWER, NOTES FROM nv_audit_sec_questions WHERE SEQ IN ('A1001-1004-10005-1', "
                 "'A1001-1004-10006-1', 'A1001-1004-10007-1', 'A1001-1004-10008-1', 'A1001-1003-10004-1') "
                 "OR (AUDIT_NO = 'A1002' AND QUES_SEQ = 5005) ORDER BY SEQ"_s,
                 {}, {}, &server, &error),
        qPrintable(error));
    QStringList onServer;
    for (const QVariantMap &row : server.toMaps())
        onServer << row.value(u"SEQ"_s).toString() + u'=' + row.value(u"ANSWER"_s).toString();
    // Six rows are asked for and five come back. The missing one is A1001-1004-10007-1, which the
    // changed answer in the hygiene test removed on the device; the last one is the other audit's
    // copy of 3.1.
    QCOMPARE(onServer,
        (QStringList{u"A1001-1003-10004-1=12a"_s, u"A1001-1004-10005-1=No"_s,
            u"A1001-1004-10006-1=Sanitiser at the wrong strength"_s,
            u"A1001-1004-10008-1=Surfaces washed again"_s, u"A1002-2002-20003-1=No"_s}));
    // The device's database is a new one after synchronising, and the removed row must not have
    // returned with it.
    QVERIFY(stored(u"A1001-1004-10007-1"_s).isEmpty());
    QCOMPARE(
        stored(u"A1001-1004-10006-1"_s).value(u"ANSWER"_s).toString(), u"Sanitiser at the wrong strength"_s);
}

QTEST_MAIN(tst_QuestionDetailFlow)
#include "tst_QuestionDetailFlow.moc"
