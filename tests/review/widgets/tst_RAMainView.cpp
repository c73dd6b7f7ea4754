/*
 * Runs the review screen end to end on one demo device: it walks there from the home screen or
 * pushes it directly, changes audit rows by SQL, and compares what the lists show as lines of
 * text. openAudits and openFromPerformVisit do the walking, waitForGeneral waits for the scored
 * summary, and showTab with readRows turns a tab into comparable strings. The device and its
 * database live through the whole run, so a change that one test leaves behind is seen by those
 * after it. Answers are written before the review is opened or a tab is tapped, because the screen
 * reads them at that moment.
 */
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "database/DatabaseTransactionManager.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "perform/PerformAuditPackage.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/widgets/PerformScreens.h"
#include "platform/core/AuditConstants.h"
#include "review/ReviewAuditPackage.h"
#include "review/widgets/PAQuestionView.h"
#include "review/widgets/RAInfoRenderer.h"
#include "review/widgets/RAMainView.h"
#include "review/widgets/RAQuestionRenderer.h"
#include "review/widgets/ReviewScreens.h"
#include "review/widgets/ReviewValueLine.h"
#include "scoring/widgets/ScoreGradeWaitWindow.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/EventSpy.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "visit/widgets/AuditDetailView.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/PerformVisitListRenderer.h"
#include "visit/widgets/QTXAuditsListView.h"
#include "visit/widgets/VisitMainView.h"
#include "visit/widgets/VisitScreens.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using test::tap;

namespace {

// Joins title and message with a bar, as in "Error|No Data Available". It is empty when no alert
// is open, so one comparison can also prove that there is none.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text()
        : QString();
}

// Each row of the list as a person reads it, scrolled into view in turn:
// "[band]" or "title | value | value ...".
QStringList readRows(QTXVerticalList *list)
{
    list->validateNow();
    QStringList lines;
    for (int i = 0; i < list->dataProvider().size(); ++i) {
        list->ensureIndexIsVisible(i);
        list->validateNow();
        QTXListItemRenderer *row = list->rendererAt(i);
        if (auto *info = qobject_cast<RAInfoRenderer *>(row)) {
            // Blank figures keep their place, so a section without score and grade ends in two
            // empty fields: "2: Waste handling | 2 | 1 |  | ".
            lines << (QStringList{info->titleText()} + info->valueLine()->values()).join(u" | "_s);
        } else if (auto *question = qobject_cast<RAQuestionRenderer *>(row)) {
            lines << (question->isBand()
                    ? u"["_s + question->titleText() + u"]"_s
                    : (QStringList{question->titleText()} + question->valueLine()->values()).join(u" | "_s));
        } else {
            // Reached for a null renderer as well, since qobject_cast passes null through. The
            // comparison then fails at that row instead of crashing.
            lines << u"(no row)"_s;
        }
    }
    // Callers go on to ask for the renderers at 0 and 1, so the list is put back to its top.
    list->ensureIndexIsVisible(0);
    return lines;
}

// Counts the scoring wait pop-ups as they open, anywhere in the application.
class WaitWindowCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of every object. ChildAdded
        // goes to the parent, and the cast recognises the child only once it is fully constructed,
        // so a window counts when it is moved into the pop-up after construction. The base call
        // returns false, so no event is held back.
        if (event->type() == QEvent::ChildAdded && qobject_cast<ModalPopUp *>(watched)
            && qobject_cast<ScoreGradeWaitWindow *>(static_cast<QChildEvent *>(event)->child()))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The review screen driven through its widgets from the screens that open
// it, on a device enrolled against the stand-in services and their demo data.
class tst_RAMainView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // An alert left open, for instance by a test that stopped at a failed check, would
        // otherwise turn up in the next test's alertText.
        AlertManager::closeAlert();
    }

    // Qt Test runs these slots in the order declared here, on the same device, so moving one
    // changes the data it starts from.
    void performVisitReviewScoresAndListsTheSections();
    void questionTabsListTheirQuestionsUnderSectionBands();
    void tappedQuestionOpensTheQuestionScreenAndBackScoresAgain();
    void auditDetailReviewOpensTheSameScreen();
    void scoringFailureShowsOnlyTheWaitWindowsError();
    void auditWithoutSectionsShowsNoData();
    void tapWhileAllQuestionsWaitsIsTakenByTheOverlay();

private:
    RAMainView *openFromPerformVisit(const QString &audit);
    PVMainView *openAudits();
    RAMainView *waitForGeneral();
    RAMainView *push(const QString &audit);
    QStringList showTab(RAMainView *view, int tab);
    void write(const QStringList &statements);
    bool run(const Transaction &transaction);
    QStringList column(const QString &sql);

    test::DemoDevice m_demo;
    // Counts over the whole run, so a test takes the value before an action and compares the
    // difference.
    WaitWindowCounter m_waitWindows;
};

void tst_RAMainView::initTestCase()
{
    QString error;
    // The text that start() fills in becomes the failure message.
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // As the composition root adds them, after the first screens.
    const ScreenServices services{.database = m_demo.device->db, .session = m_demo.device->session};
    PerformScreens::registerScreens(m_demo.device->app, services);
    VisitScreens::registerScreens(m_demo.device->app, services);
    ReviewScreens::registerScreens(m_demo.device->app, services);
    m_demo.enrol();
    // Installed after enrolment, so the count covers only what the tests themselves open.
    qApp->installEventFilter(&m_waitWindows);
}

void tst_RAMainView::cleanupTestCase()
{
    qApp->removeEventFilter(&m_waitWindows);
    m_demo.stop();
}

// Runs the transaction through a queue of its own and waits up to ten seconds. A timeout and a
// reported error both give false.
bool tst_RAMainView::run(const Transaction &transaction)
{
    DatabaseTransactionManager queue(&m_demo.device->db);
    // The spy listens before the transaction is queued, so that even an immediate completion is
    // caught.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    queue.addTransaction(transaction);
    // first() is read only after wait() has succeeded, as there is no event to read before that.
    return done.wait(10000) && !done.first().errorEncountered();
}

// Puts all statements into one transaction. A failure marks the test as failed, but QVERIFY
// returns only from this helper, so the calling test runs on.
void tst_RAMainView::write(const QStringList &statements)
{
    Transaction transaction;
    for (const QString &sql : statements)
        transaction.addStatement(sql);
    QVERIFY(run(transaction));
}

// Gives the first column of each row as text, and an empty list when no row matches.
QStringList tst_RAMainView::column(const QString &sql)
{
    QStringList values;
    for (const auto &row : m_demo.device->db.executeQuery(sql))
        values << row.valueAt(0).toString();
    return values;
}

// Waits for the view, then up to 15 seconds for its scored rows, and gives null if either wait
// runs out. An audit that ends without rows would always time out here, so such tests use push().
RAMainView *tst_RAMainView::waitForGeneral()
{
    RAMainView *view = nullptr;
    if (!QTest::qWaitFor([&] { return (view = m_demo.device->view<RAMainView>()) != nullptr; }))
        return nullptr;
    // Scored behind the wait pop-up, which goes when the run completes.
    if (!QTest::qWaitFor(
            [&] { return ModalPopUp::openOver(view).isEmpty() && !view->list()->dataProvider().isEmpty(); },
            15000))
        return nullptr;
    return view;
}

// Opens the review without the walk through the visit and returns as soon as the view exists.
// Scoring may still be running then, which lets a test watch it fail or come back empty.
RAMainView *tst_RAMainView::push(const QString &audit)
{
    m_demo.device->nav()->pushView(
        QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{audit}));
    RAMainView *view = nullptr;
    return QTest::qWaitFor([&] { return (view = m_demo.device->view<RAMainView>()) != nullptr; }) ? view
                                                                                                  : nullptr;
}

// Walks from home through the alert and the visit to the Audits tab, and gives null at the first
// step that times out. Starting from the first view makes it independent of the screen the last
// test ended on.
PVMainView *tst_RAMainView::openAudits()
{
    test::EnrolmentDevice &device = *m_demo.device;
    device.nav()->popToFirstView();
    QTXHomeView *home = nullptr;
    // Waits for the rows and not just the view, because the next tap needs a row to land on.
    if (!QTest::qWaitFor([&] { return (home = device.view<QTXHomeView>()) && !home->alertRows().isEmpty(); }))
        return nullptr;
    // The visits of the coming days, the first of them V1001.
    tap(home->alertRows().first());
    ZVAlertDetailView *detail = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (detail = device.view<ZVAlertDetailView>()) && !detail->rows().isEmpty(); }))
        return nullptr;
    tap(detail->rows().first());
    QAbstractButton *perform = nullptr;
    // The visit view and its button are looked up afresh at each poll, since neither need exist
    // yet at the first one.
    if (!QTest::qWaitFor([&] {
            VisitMainView *visit = device.view<VisitMainView>();
            perform = visit ? visit->bar()->findChild<QAbstractButton *>(u"visitPerform"_s) : nullptr;
            return perform && perform->isVisible() && perform->isEnabled();
        }))
        return nullptr;
    tap(perform);
    PVMainView *pv = nullptr;
    // Preparing the visit gets 20 seconds in place of the default five.
    if (!QTest::qWaitFor([&] { return (pv = device.view<PVMainView>()) && !pv->isPreparing(); }, 20000))
        return nullptr;
    tap(pv->tabButtons().at(PVMainView::AUDITS));
    // The visit holds two audits, A1001 and A1002. The list counts as ready when both have a row
    // and the busy overlay is gone.
    if (!QTest::qWaitFor([&] {
            return pv->auditsBody() && pv->auditsBody()->rows().size() == 2
                && !BusyIndicatorManager::isVisibleOnScreen();
        }))
        return nullptr;
    return pv;
}

RAMainView *tst_RAMainView::openFromPerformVisit(const QString &audit)
{
    PVMainView *pv = openAudits();
    if (!pv)
        return nullptr;
    QTXActionButton *review = nullptr;
    // The button is picked by the row's audit number, so the order of the rows does not matter.
    if (!QTest::qWaitFor([&] {
            for (PerformVisitListRenderer *r : pv->auditsBody()->rows())
                if (r->data().value(u"AUDIT_NO"_s).toString() == audit)
                    review = r->button(QString(PerformVisitListRenderer::REVIEW_AUDIT));
            return review && review->isVisible();
        }))
        return nullptr;
    tap(review);
    return waitForGeneral();
}

// Taps the tab and gives the rows once its load is done; the busy texts the
// overlay showed meanwhile come first, each as "busy: text".
QStringList tst_RAMainView::showTab(RAMainView *view, int tab)
{
    QStringList shown;
    QTXBusyIndicBlocker *overlay = BusyIndicatorManager::overlay();
    if (overlay) {
        // Listening starts before the tap, so a text set during the tap itself is recorded too.
        EventTarget::addEventListener(overlay, u"msgTxtChange"_s, view,
            [&shown, overlay](Event &) { shown << u"busy: "_s + overlay->msgTxt(); });
    }
    tap(view->tabButtons().at(tab));
    // All Questions can be pending before its overlay is on screen, so a hidden overlay alone does
    // not mean that the load is over.
    if (!QTest::qWaitFor(
            [&] { return !view->isAllQuestionsPending() && !BusyIndicatorManager::isVisibleOnScreen(); }))
        return {u"still loading"_s};
    if (overlay)
        EventTarget::removeEventListeners(overlay, u"msgTxtChange"_s, view);
    return shown + readRows(view->list());
}

void tst_RAMainView::performVisitReviewScoresAndListsTheSections()
{
    // The sanitation audit answered on this device, its stored grade out of date.
    QVERIFY(openAudits());
    // This runs after openAudits because the visit must be prepared first; an UPDATE that matches
    // no row succeeds without a sign. 'STALE' is a marker: were the review to show the stored
    // grade without scoring, the later query would still find it.
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'Surfaces clean and dry' "
           "WHERE SEQ = 'A1002-2001-20001-1'"_s,
        u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7031, CA_FLG = 'N', SCORE = 5 "
        "WHERE SEQ = 'A1002-2002-20002-1'"_s,
        u"UPDATE nv_audit_perform SET AUDIT_RESULT = 'STALE' WHERE AUDIT_NO = 'A1002'"_s});

    RAMainView *view = openFromPerformVisit(u"A1002"_s);
    QVERIFY(view);
    // The stack is listed from the bottom up and shows that the review lies on top of the visit it
    // came from.
    QCOMPARE(m_demo.device->nav()->stackNames(),
        (QStringList{ScreenNames::HOME_VIEW, ScreenNames::ALERT_DETAIL_VIEW, ScreenNames::VISIT_MAIN_VIEW,
            ScreenNames::PV_MAIN_VIEW, ScreenNames::RA_MAIN_VIEW}));
    QCOMPARE(view->title(), u"Review Audit"_s);
    QCOMPARE(view->toolBar()->title(), u"Questions"_s);
    QCOMPARE(view->selectedIndex(), int(RAMainView::GENERAL));
    QVERIFY(view->tabButtons().at(RAMainView::GENERAL)->isSelected());
    QStringList tabs;
    for (QTXIconBtn *button : view->tabButtons())
        tabs << button->labelText();
    QCOMPARE(tabs, (QStringList{u"General"_s, u"Unanswered"_s, u"NC Questions"_s, u"All Questions"_s}));
    QCOMPARE(alertText(), QString());
    QVERIFY(!view->noDataLabel()->isVisible());
    // Graded anew before the figures are read; the rows show the stored figures.
    // The sanitation passes store final scores only, so Score stays empty, and
    // a section's grade is not stored at all.
    QCOMPARE(column(u"SELECT AUDIT_RESULT FROM nv_audit_perform WHERE AUDIT_NO = 'A1002'"_s),
        QStringList{u"PASS"_s});
    // One of one and one of two questions are answered, so Totals reads 1 + 2 = 3 and 1 + 1 = 2.
    QCOMPARE(readRows(view->list()),
        (QStringList{u"1: Kitchen surfaces-01 | 1 | 1 |  | "_s, u"2: Waste handling | 2 | 1 |  | "_s,
            u"Totals | 3 | 2 |  | PASS"_s}));
    const auto *first = qobject_cast<RAInfoRenderer *>(view->list()->rendererAt(0));
    QVERIFY(first);
    QCOMPARE(first->valueLine()->pairTexts(),
        (QStringList{u"Total: 1"_s, u"Answered: 1"_s, u"Score: "_s, u"Grade: "_s}));
}

void tst_RAMainView::questionTabsListTheirQuestionsUnderSectionBands()
{
    // The slicer guard answered non-conforming: its trigger child stored under it,
    // unanswered; personal hygiene marked not applicable.
    QVERIFY(openAudits());
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 7112, CA_FLG = 'Y' "
           "WHERE SEQ = 'A1001-1005-10102-1'"_s,
        u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'A1001-1004-01'"_s});
    PerformAuditPrepper prepper(m_demo.device->db, Clock::system(), u"jdoe"_s);
    // Stores the follow-up question that the answer brings with it; 7112 is the QA_SEQ just
    // written for the guard's 'No'. The child's own SEQ is not known beforehand, so it is looked
    // up through its parent.
    QVERIFY(run(prepper.getTrigggerQuestionTransaction(u"A1001"_s, u"A1001-1005-10102-1"_s, 10102, 7112)));
    const QString child = column(u"SELECT SEQ FROM nv_audit_sec_questions "
                                 "WHERE PARENT_AUSQ_SEQ = 'A1001-1005-10102-1'"_s)
                              .value(0);
    QVERIFY(!child.isEmpty());

    RAMainView *view = openFromPerformVisit(u"A1001"_s);
    QVERIFY(view);
    // The not-applicable section is counted on General.
    QVERIFY(readRows(view->list()).contains(u"3: Personal hygiene | 2 |  |  | "_s));

    // readRows adds the brackets around a band; the colon and the space before the closing one
    // belong to the band's title.
    const QString equipment = u"[Equipment checks: ]"_s;
    const QString guard = u"4.2: Is the slicer guard fitted and undamaged? | No | Y | 0/5"_s;
    const QString guardChild = u"4.2.1: Has the slicer been taken out of use until repaired? |  | N | "_s;
    QStringList unanswered{u"busy: Loading Unanswered Questions..."_s, equipment,
        u"4.1: Is the equipment cleaning schedule followed? |  | N | 0/5"_s};
    // Questions 4.3 to 4.16 share one ending, so only their titles are listed. They go through
    // fromUtf8 because the degree sign is not ASCII.
    for (const char *q : {"4.3: Are probe thermometers calibrated this year?",
             "4.4: Is the dishwasher rinse at 82 °C or above?", "4.5: Are chopping boards colour coded?",
             "4.6: Are mixers and blenders cleaned after each use?",
             "4.7: Is the ice machine cleaned monthly?", "4.8: Are oven seals intact?",
             "4.9: Is the extraction hood free of grease build-up?",
             "4.10: Are fridge door gaskets clean and whole?",
             "4.11: Are scales checked against a test weight?",
             "4.12: Are vacuum packers cleaned between products?",
             "4.13: Is the hand-wash sink kept free of equipment?",
             "4.14: Are broken utensils removed from use?",
             "4.15: Do staff wash their hands before handling food?",
             "4.16: Are mixers and blenders cleaned after each use?"})
        unanswered << QString::fromUtf8(q) + u" |  | N | 0/5"_s;
    // The temperature log occurs twice. The first lists only its evening reading as unanswered,
    // the second both readings.
    unanswered << u"[5: Temperature log: ]"_s << u"5.2: Evening cold room reading (°C) |  | N | 0/0"_s
               << u"[5: Temperature log-02: ]"_s << u"5.1: Morning cold room reading (°C) |  | N | 0/0"_s
               << u"5.2: Evening cold room reading (°C) |  | N | 0/0"_s;
    // No band for answered or not-applicable sections, and the answered
    // guard's unanswered child is not listed.
    QCOMPARE(showTab(view, RAMainView::UNANSWERED), unanswered);
    QCOMPARE(view->fetchMode(), QString(RAMainView::FETCH_UA_QUESTION));
    QVERIFY(view->tabButtons().at(RAMainView::UNANSWERED)->isSelected());
    QVERIFY(!view->tabButtons().at(RAMainView::GENERAL)->isSelected());

    // Only the flagged guard: its child is not flagged.
    QCOMPARE(showTab(view, RAMainView::NON_CONFORMANCE),
        (QStringList{u"busy: Loading Non Conformance Questions..."_s, equipment, guard}));
    QVERIFY(!view->noDataLabel()->isVisible());

    // Every question, each child directly after its parent, whatever its answer.
    const QStringList all = showTab(view, RAMainView::ALL_QUESTIONS);
    QCOMPARE(all.first(), u"busy: Loading All Questions..."_s);
    // Entry 0 is the busy text, so the rows begin at 1.
    QCOMPARE(all.mid(1, 5),
        (QStringList{u"[1: Receiving: ]"_s,
            u"1.1: Are deliveries checked for temperature on arrival? | Yes |  | 10/10"_s,
            u"[2: Storage area: ]"_s, u"2.1: How are dry goods stored? | On shelves off the floor |  | 5/5"_s,
            equipment}));
    const qsizetype at = all.indexOf(guard);
    QVERIFY(at > 0);
    // value() gives an empty string past the end, so a missing child fails the comparison and not
    // an index assertion.
    QCOMPARE(all.value(at + 1), guardChild);
    QVERIFY(!all.contains(u"[3: Personal hygiene: ]"_s));
    // The pattern stops before the closing part of the title, so it matches both "log: ]" and
    // "log-02: ]".
    QCOMPARE(all.filter(u"[5: Temperature log"_s).size(), 2);

    // The selected tab tapped again reads again: an answer given meanwhile shows.
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7121 WHERE SEQ = '%1'"_s.arg(child)});
    const QStringList again = showTab(view, RAMainView::ALL_QUESTIONS);
    QVERIFY(view->tabButtons().at(RAMainView::ALL_QUESTIONS)->isSelected());
    QCOMPARE(again.value(again.indexOf(guard) + 1),
        u"4.2.1: Has the slicer been taken out of use until repaired? | Yes | N | "_s);

    // An audit without any unanswered question shows the label there.
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'x' WHERE AUDIT_NO = 'A1001' AND ANSWER IS NULL"_s});
    // The busy text is the only entry, which means that the list has no row.
    QCOMPARE(showTab(view, RAMainView::UNANSWERED), QStringList{u"busy: Loading Unanswered Questions..."_s});
    QVERIFY(view->noDataLabel()->isVisible());
    QCOMPARE(view->noDataLabel()->text(), u"No questions to show."_s);

    // The demo audit as it was, for the tests after this one.
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = NULL WHERE AUDIT_NO = 'A1001' AND ANSWER = 'x'"_s,
        u"DELETE FROM nv_audit_sec_questions WHERE SEQ = '%1'"_s.arg(child),
        u"UPDATE nv_audit_sec_questions SET ANSWER = NULL, QA_SEQ = NULL, CA_FLG = 'N' "
        "WHERE SEQ = 'A1001-1005-10102-1'"_s,
        u"UPDATE nv_audit_sections SET NA_FLG = 'N' WHERE SEQ = 'A1001-1004-01'"_s});
}

void tst_RAMainView::tappedQuestionOpensTheQuestionScreenAndBackScoresAgain()
{
    RAMainView *view = openFromPerformVisit(u"A1001"_s);
    QVERIFY(view);
    showTab(view, RAMainView::ALL_QUESTIONS);
    QTXVerticalList *list = view->list();
    // A band opens nothing.
    auto *band = qobject_cast<RAQuestionRenderer *>(list->rendererAt(0));
    // Rows are addressed directly here, without the busy text in front: 0 is the band and 1 its
    // first question.
    QVERIFY(band && band->isBand());
    QVERIFY(!band->showsEditIcon());
    tap(band);
    // The same view object is still the current one, so the tap opened nothing above it.
    QCOMPARE(m_demo.device->view<RAMainView>(), view);

    auto *question = qobject_cast<RAQuestionRenderer *>(list->rendererAt(1));
    QVERIFY(question && !question->isBand());
    QVERIFY(question->showsEditIcon());
    tap(question);
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::PA_QUESTION_VIEW));
    QVERIFY(m_demo.device->view<PAQuestionView>());
    // The package tells the question screen where to open: at question A1001-1001-10001-1 in
    // section A1001-1001-01, "1: Receiving". The visit's other audit, A1002, comes along as
    // related.
    const auto package = m_demo.device->nav()->activeView()->data().value<PerformAuditPackage>();
    QCOMPARE(package.auditNumber, u"A1001"_s);
    QCOMPARE(package.goToSpecificQuestion, u"A1001-1001-10001-1"_s);
    QCOMPARE(package.currentSectionSeq, u"A1001-1001-01"_s);
    QCOMPARE(package.currentSectionName, u"1: Receiving"_s);
    QCOMPARE(package.relatedAudits, (QList<QVariantMap>{{{u"AUDIT_NO"_s, u"A1002"_s}}}));
    QVERIFY(package.sections.isEmpty());

    // Back builds the review anew on General, scored again: its figures
    // include what changed on the question screen.
    write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7021 "
           "WHERE SEQ = 'A1001-1004-10005-1'"_s});
    // Exactly one more pop-up must open on the way back, so the audit is scored once and not
    // twice.
    const int scored = m_waitWindows.count;
    tap(m_demo.device->nav()->activeView()->backIcon());
    // The earlier pointer belongs to the view that was left, so the new one has to be fetched.
    view = waitForGeneral();
    QVERIFY(view);
    QCOMPARE(m_waitWindows.count, scored + 1);
    QCOMPARE(view->selectedIndex(), int(RAMainView::GENERAL));
    QVERIFY(view->tabButtons().at(RAMainView::GENERAL)->isSelected());
    const QStringList general = readRows(view->list());
    QCOMPARE(general.value(2), u"3: Personal hygiene | 2 | 1 |  | "_s);
    // One more than the three answers of the demo audit, because of the answer written above.
    QCOMPARE(general.last(), u"Totals | 26 | 4 |  | "_s);
    // The next test expects three answered questions again.
    write(
        {u"UPDATE nv_audit_sec_questions SET ANSWER = NULL, QA_SEQ = NULL WHERE SEQ = 'A1001-1004-10005-1'"_s});

    // Home leaves at once.
    tap(view->homeIcon());
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::HOME_VIEW));
}

void tst_RAMainView::auditDetailReviewOpensTheSameScreen()
{
    PVMainView *pv = openAudits();
    QVERIFY(pv);
    PerformVisitListRenderer *row = nullptr;
    for (PerformVisitListRenderer *r : pv->auditsBody()->rows())
        if (r->data().value(u"AUDIT_NO"_s).toString() == u"A1001"_s)
            row = r;
    QVERIFY(row);
    // The audit number leads to the detail screen, while the row's own button would open the
    // review directly.
    tap(row->numberLabel());
    AuditDetailView *detail = nullptr;
    QTRY_VERIFY((detail = m_demo.device->view<AuditDetailView>()) != nullptr);
    QWidget *review = nullptr;
    // The lambda is called on the spot, and QTRY_VERIFY evaluates the whole expression at each
    // try, so the bar is searched again until the button appears.
    QTRY_VERIFY([&] {
        for (QWidget *w : detail->actionBar()->visibleElements())
            if (w->objectName() == u"review"_s)
                review = w;
        return review != nullptr;
    }());
    tap(review);
    RAMainView *view = waitForGeneral();
    QVERIFY(view);
    QCOMPARE(view->auditNumber(), u"A1001"_s);
    // Three answered questions is the demo state, which holds only because the tests before this
    // one put their answers back.
    QCOMPARE(readRows(view->list()).last(), u"Totals | 26 | 3 |  | "_s);
    tap(view->backIcon());
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::AUDIT_DETAIL_VIEW));
}

void tst_RAMainView::scoringFailureShowsOnlyTheWaitWindowsError()
{
    // The formula ends in an operator with nothing after it, so it cannot be evaluated and scoring
    // fails. The working formula is written back at the end of the test.
    write({u"UPDATE nv_auditgrade_dtls SET GRADE_FORMULA = '1 +' WHERE SEQ = 2001"_s});
    RAMainView *view = push(u"A1002"_s);
    QVERIFY(view);
    // The window may not exist at the first try, so the pointer is tested before its state.
    QTRY_VERIFY(
        view->waitWindow() && view->waitWindow()->currentState() == ScoreGradeWaitWindow::STATE_ERROR);
    QCOMPARE(view->waitWindow()->noticeLabel()->text(),
        ResourceManager::instance().getString(u"AuditReviewScoreWindowErrorMessage"_s));
    // The screen does not hear the failure: no alert, no label, no rows.
    QCOMPARE(alertText(), QString());
    QVERIFY(!view->noDataLabel()->isVisible());
    QVERIFY(view->list()->dataProvider().isEmpty());
    tap(view->waitWindow()->closeButton());
    // Closing the error only removes the window; the review stays open with an empty list.
    QTRY_VERIFY(ModalPopUp::openOver(view).isEmpty());
    QVERIFY(view->list()->dataProvider().isEmpty());
    write({u"UPDATE nv_auditgrade_dtls SET GRADE_FORMULA = '[SAN_FINAL] >= 5' WHERE SEQ = 2001"_s});
    tap(view->backIcon());
}

void tst_RAMainView::auditWithoutSectionsShowsNoData()
{
    // The second visit's audit has never been performed: no section yet.
    QVERIFY(column(u"SELECT SEQ FROM nv_audit_sections WHERE AUDIT_NO = 'A1003'"_s).isEmpty());
    RAMainView *view = push(u"A1003"_s);
    QVERIFY(view);
    QTRY_COMPARE(alertText(), u"Error|No Data Available"_s);
    // The alert does not replace the wait pop-up, which has to go by itself.
    QTRY_VERIFY(ModalPopUp::openOver(view).isEmpty());
    QVERIFY(view->noDataLabel()->isVisible());
    AlertManager::closeAlert();
    // Its question tabs have nothing either.
    QCOMPARE(showTab(view, RAMainView::NON_CONFORMANCE),
        QStringList{u"busy: Loading Non Conformance Questions..."_s});
    QVERIFY(view->noDataLabel()->isVisible());
    tap(view->backIcon());

    // Without an audit number nothing loads: General stays empty, unscored.
    view = push(QString());
    QVERIFY(view);
    // There is no event to wait for when nothing should happen, so a short fixed wait gives a load
    // the time to show itself.
    QTest::qWait(50);
    QVERIFY(ModalPopUp::openOver(view).isEmpty());
    QVERIFY(!view->waitWindow());
    QCOMPARE(view->selectedIndex(), int(RAMainView::GENERAL));
    QVERIFY(view->list()->dataProvider().isEmpty());
    QVERIFY(!view->noDataLabel()->isVisible());
    tap(view->backIcon());
}

void tst_RAMainView::tapWhileAllQuestionsWaitsIsTakenByTheOverlay()
{
    RAMainView *view = openFromPerformVisit(u"A1001"_s);
    QVERIFY(view);
    tap(view->tabButtons().at(RAMainView::ALL_QUESTIONS));
    // Checked without waiting: the tap itself sets the pending state, while the overlay may take a
    // moment to appear.
    QVERIFY(view->isAllQuestionsPending());
    QTRY_VERIFY(BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"Loading All Questions..."_s);
    // Through the window, as a finger lands: on the overlay, not the tab below it.
    QTXIconBtn *general = view->tabButtons().at(RAMainView::GENERAL);
    QWidget *window = general->window();
    // Sent to the native window, the click goes through Qt's own search for the topmost widget.
    // Sent straight to the button, it would pass the overlay by.
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, {}, general->mapTo(window, general->rect().center()));
    QVERIFY(view->isAllQuestionsPending());
    QCOMPARE(view->selectedIndex(), int(RAMainView::ALL_QUESTIONS));
    QVERIFY(ModalPopUp::openOver(view).isEmpty());
    QTRY_VERIFY(!view->isAllQuestionsPending());
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // readRows adds no busy text, so the first band is at 0 here.
    QCOMPARE(readRows(view->list()).value(0), u"[1: Receiving: ]"_s);
    QVERIFY(!general->isSelected());
    // The same landing with the overlay gone reaches the tab.
    QTest::mouseClick(
        window->windowHandle(), Qt::LeftButton, {}, general->mapTo(window, general->rect().center()));
    QCOMPARE(view->selectedIndex(), int(RAMainView::GENERAL));
    // General loads again after the tap; waiting for its rows keeps that load from running on into
    // the clean-up.
    QVERIFY(waitForGeneral());
}

QTEST_MAIN(tst_RAMainView)
#include "tst_RAMainView.moc"
