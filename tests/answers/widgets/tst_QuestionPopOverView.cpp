/*
 * Puts the evidence pop-over through its four modes, notes, policy, attachments and camera, in a
 * real host window on the database of one device enrolled for the whole run. A case picks the
 * mode, usually hands in its data, and then calls openOver(), which sizes the pop-over, opens it
 * over the host and waits until the slide is done. After that it acts by taps and key clicks, and
 * reads the outcome from the widgets, from events that travel up to the host, or from stored rows.
 * The database is shared, so a case that stores something has to put it back, while the host
 * window and the application's size are set afresh for each case.
 */
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelDD.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "perform/QuestionListReads.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "support/EnrolmentDevice.h"
#include "support/EventSpy.h"
#include "support/ListRows.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QBuffer>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::rowsOf;
using test::tap;

constexpr auto RECEIVING = "A1001-1001-10001-1"; // 1.1: three notes, one chosen on the server
constexpr auto DRY_GOODS = "A1001-1002-10003-1"; // 2.1: policies FS-102 and, second, FS-103

QByteArray jpeg(QColor colour)
{
    // One flat colour, so the centre pixel tells which photo is shown at whatever scale it is
    // drawn. JPEG loses detail, so the colour has to be compared with a tolerance later.
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, which holds the whole encoded photo as soon as save()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// The evidence pop-over over a plain screen of a device enrolled against the
// stand-in services, driven through the panes' widgets as its hosts do.
class tst_QuestionPopOverView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void questionRowsShowTheQuestionAsGiven_data();
    void questionRowsShowTheQuestionAsGiven();
    void notesCountTicksAndTheEditorRaisesSaveOnce();
    void savedNotesKeepTextsOfTickedNotesOnly();
    void withoutOfferedNotesOrPoliciesOnlyTheHeaderShows_data();
    void withoutOfferedNotesOrPoliciesOnlyTheHeaderShows();
    void policiesShowTheQuestionsFirstPolicyOnly();
    void attachmentListFollowsEachSettingAndViewerGrowsFromTheTap();
    void paneEventsReachTheHost();
    void cameraStartsOnceAndLaysItselfOutAgainAfterATurn();

private:
    // Opens it over the host screen as the hosts do; false when it never settles.
    [[nodiscard]] bool openOver(QuestionPopOverView *pop);
    // Reads the row anew on each call, so a case may change what it gets without touching the
    // stored question. Null when the database has no such row.
    SharedQuestionRow question(const QString &seq) const;
    QuestionPopOverView::Options options(const QString &user = u"jdoe"_s) const;
    // Runs the statements as one transaction and waits for it. True only when the queue reports
    // completion within ten seconds and without an error.
    bool runQueued(const QList<SqlStatement> &statements);

    // Started once for the whole run, so what one case stores is still there for the next.
    test::DemoDevice m_demo;
    std::unique_ptr<QTXMobileView> m_host;
};

void tst_QuestionPopOverView::initTestCase()
{
    QString error;
    // When this fails the cases are not run, and the device's own message says why.
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    m_demo.enrol();
}

void tst_QuestionPopOverView::cleanupTestCase()
{
    // Goes before the device is stopped, so that no host is left standing over a database its
    // widgets were built on.
    m_host.reset();
    m_demo.stop();
}

void tst_QuestionPopOverView::init()
{
    // The pattern matches any text, so any warning fails the case. Qt forgets it after each test
    // function, which is why it is set here and not once in initTestCase().
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // These sizes are shared by the whole process, and the policy and camera cases turn them to
    // 768x1024. Setting them here undoes that before the next case lays anything out.
    AuditConstants::setAppWidth(1024);
    AuditConstants::setAppHeight(768);
    m_host = std::make_unique<QTXMobileView>();
    m_host->resize(1024, 768);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void tst_QuestionPopOverView::cleanup()
{
    m_host.reset();
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

bool tst_QuestionPopOverView::openOver(QuestionPopOverView *pop)
{
    // A slide of 20 ms ends far inside the 2000 ms allowed below. Duration and size are given
    // before open(), so the slide starts with both in place.
    pop->setSlideDuration(20);
    pop->resize(m_host->size());
    pop->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, m_host.get());
    // Runs the layout pass now instead of leaving it to the event loop. The wait that follows
    // keeps the loop turning, which the slide needs to reach its end.
    pop->validateNow();
    return QTest::qWaitFor([pop] { return pop->isOpen(); }, 2000);
}

SharedQuestionRow tst_QuestionPopOverView::question(const QString &seq) const
{
    const std::optional<QVariantMap> row
        = QuestionListReads(m_demo.device->db, Clock::system()).questionRow(seq);
    // A missing question gives a null row and not a failure here; the cases that change or rely on
    // the row's counts check it first.
    return row ? SharedQuestionRow::create(*row) : SharedQuestionRow();
}

QuestionPopOverView::Options tst_QuestionPopOverView::options(const QString &user) const
{
    return {.userName = user};
}

bool tst_QuestionPopOverView::runQueued(const QList<SqlStatement> &statements)
{
    DatabaseTransactionManager queue(&m_demo.device->db);
    // The spy has to listen before the transaction is added, or a completion raised early would be
    // missed. The queue is local too, so waiting in this method is what keeps it alive while it
    // works.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    Transaction transaction;
    transaction.statements = statements;
    queue.addTransaction(transaction);
    // The wait is checked first, since without an event there is no first() to read.
    return done.wait(10000) && !done.first().errorEncountered();
}

void tst_QuestionPopOverView::questionRowsShowTheQuestionAsGiven_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("forCamera");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    const QString control = test::text("AuditPerformQuestionRendererControlQuestion");
    const QVariantMap plain{{u"SEQ"_s, u"Q-1"_s}, {u"QUES_DSP_ID"_s, u"1.4"_s},
        {u"QUES_TEXT"_s, u"Is the probe calibrated?"_s}, {u"ANSWER"_s, u"Yes"_s}};
    // Each variant copies the plain row and changes one key, so a difference in the shown text
    // comes from that key alone. The flag counts only as a capital Y: with "y" the row must read
    // just like the plain one.
    QVariantMap controlled = plain;
    controlled.insert(u"CONTROL_QUES_FLG"_s, u"Y"_s);
    QVariantMap lowerCase = plain;
    lowerCase.insert(u"CONTROL_QUES_FLG"_s, u"y"_s);
    QVariantMap unanswered = plain;
    unanswered.remove(u"ANSWER"_s);
    QTest::newRow("plain") << plain << false << u"1.4: Is the probe calibrated?"_s << u"Yes"_s;
    QTest::newRow("control question")
        << controlled << false << control + u" - 1.4: Is the probe calibrated?"_s << u"Yes"_s;
    QTest::newRow("control flag in lower case")
        << lowerCase << false << u"1.4: Is the probe calibrated?"_s << u"Yes"_s;
    QTest::newRow("unanswered") << unanswered << false << u"1.4: Is the probe calibrated?"_s << QString();
    QTest::newRow("camera, no question") << QVariantMap() << true << QString() << QString();
}

void tst_QuestionPopOverView::questionRowsShowTheQuestionAsGiven()
{
    QFETCH(QVariantMap, row);
    QFETCH(bool, forCamera);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    if (forCamera) {
        pop->setIsForCamera(true);
        // Not started: the rows are what this case looks at.
        pop->setIsResized(true);
    } else {
        pop->setIsForAttachments(true);
    }
    // The empty map of the camera case goes in as an invalid QVariant, which means no question at
    // all, and not as a question without values.
    pop->setData(row.isEmpty() ? QVariant() : QVariant::fromValue(row));
    QVERIFY(openOver(pop));
    // The two rows have a layout pass of their own, so their texts and visibility are read only
    // after it.
    pop->questionRow()->validateNow();
    pop->answerRow()->validateNow();
    QCOMPARE(pop->questionRow()->valueLabel()->text(), question);
    // Without a question the caption is empty as well and the row is hidden, so no lone "Question"
    // stands over nothing. An unanswered question is another matter: its row stays, and only the
    // answer's text is empty.
    QCOMPARE(pop->questionRow()->captionLabel()->text(), question.isEmpty() ? QString() : u"Question"_s);
    QCOMPARE(pop->answerRow()->valueLabel()->text(), answer);
    QCOMPARE(pop->questionRow()->isVisible(), !question.isEmpty());
    // The same row again changes nothing.
    const SharedQuestionRow held = pop->question();
    // The first call gave a plain map, this one gives the shared row the pop-over holds; setData()
    // takes either form.
    pop->setData(QVariant::fromValue(held));
    QCOMPARE(pop->question(), held);
}

void tst_QuestionPopOverView::notesCountTicksAndTheEditorRaisesSaveOnce()
{
    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    pop->setIsForPN(true);
    pop->setData(QVariant::fromValue(question(QString::fromLatin1(RECEIVING))));
    // Both spies sit on the host. SAVE_PN is counted only if it gets out of the pop-over, and a
    // row's ITEM_CLICKED is counted if it escapes, so the final 0 covers the check boxes as well
    // as the editor.
    EventSpy<Event> saves(m_host.get(), QuestionPopOverView::SAVE_PN);
    EventSpy<Event> rowTaps(m_host.get(), PAPreDefNotedRenderer::ITEM_CLICKED);
    QVERIFY(openOver(pop));
    // Joins caption and value, so "Pre defined Notes: " and "1/3" are compared as one text. The
    // header's pass runs first, or a tick made just before might not be in it yet.
    const auto header = [pop] {
        pop->paneHeader()->validateNow();
        return pop->paneHeader()->captionLabel()->text() + pop->paneHeader()->valueLabel()->text();
    };
    QCOMPARE(header(), u"Pre defined Notes: 1/3"_s);
    const QList<PAPreDefNotedRenderer *> rows = rowsOf<PAPreDefNotedRenderer>(pop->notesPane()->list());
    QCOMPARE(rows.size(), 3);
    // Rows are looked up by code, so the order of the list does not matter here. A code that is
    // not offered gives null, which the check below catches.
    const auto row = [&rows](const QString &code) -> PAPreDefNotedRenderer * {
        for (auto *r : rows)
            if (r->note()->value(u"CODE"_s).toString() == code)
                return r;
        return nullptr;
    };
    PAPreDefNotedRenderer *temperature = row(u"TEMP_HIGH"_s);
    PAPreDefNotedRenderer *probe = row(u"NO_PROBE"_s);
    QVERIFY(temperature && probe);
    // The first figure counts ticked notes, the second the offered ones. One note comes ticked
    // from the server, so this tap makes 2/3 and the next one 1/3 again.
    tap(temperature->checkBox());
    QCOMPARE(header(), u"Pre defined Notes: 2/3"_s);
    tap(temperature->checkBox());
    QCOMPARE(header(), u"Pre defined Notes: 1/3"_s);

    // The editor opens over the pane with the row's text and takes the keyboard a moment later.
    tap(probe->notesBox());
    QTXPNEntryPopUp *editor = pop->noteEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->geometry(), pop->rect());
    QCOMPARE(editor->text(), u"Borrowed one from the kitchen."_s);
    QTRY_VERIFY(editor->ta()->textArea()->hasFocus());
    // Cancel: nothing changes, nothing is raised, the editor is gone.
    QTest::keyClicks(editor->ta()->textArea(), u" Returned."_s);
    tap(editor->cancelBtn());
    QTRY_VERIFY(!pop->noteEditor());
    QCOMPARE(probe->notesBox()->text(), u"Borrowed one from the kitchen."_s);
    QCOMPARE(saves.size(), 0);
    // OK: the typed text goes into the row and "SAVE_PN" comes once.
    tap(temperature->notesBox());
    // The cancelled editor is gone, so the pointer has to be fetched again. This row has no text
    // yet, and the new editor must open empty, with nothing left of what was typed into the
    // cancelled one.
    editor = pop->noteEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());
    QTest::keyClicks(editor->ta()->textArea(), u"Read 9 degrees"_s);
    tap(editor->okBtn());
    // Read straight after the tap: the event and the row's text are there at once, while the
    // editor goes a little later and has to be waited for.
    QCOMPARE(saves.size(), 1);
    QCOMPARE(temperature->notesBox()->text(), u"Read 9 degrees"_s);
    QTRY_VERIFY(!pop->noteEditor());
    // The editor's own taps stay inside the pop-over.
    QCOMPARE(rowTaps.size(), 0);
}

void tst_QuestionPopOverView::savedNotesKeepTextsOfTickedNotesOnly()
{
    const QString seq = QString::fromLatin1(RECEIVING);
    // The literal has 35 characters and the x makes 36. Saving keeps the first 30, so CREATE_USER
    // must read "auditor.with.a.thirty.six.char".
    const QString user = u"auditor.with.a.thirty.six.char.name"_s + u'x';
    QCOMPARE(user.size(), 36);
    auto *pop = new QuestionPopOverView(m_demo.device->db, options(user));
    pop->setIsForPN(true);
    pop->setData(QVariant::fromValue(question(seq)));
    QVERIFY(openOver(pop));
    QTXPredefinedNotesComp *pane = pop->notesPane();
    const QList<PAPreDefNotedRenderer *> rows = rowsOf<PAPreDefNotedRenderer>(pane->list());
    PAPreDefNotedRenderer *retrain = nullptr;
    PAPreDefNotedRenderer *temperature = nullptr;
    for (auto *r : rows) {
        const QString code = r->note()->value(u"CODE"_s).toString();
        if (code == u"RETRAIN"_s)
            retrain = r;
        if (code == u"TEMP_HIGH"_s)
            temperature = r;
    }
    QVERIFY(retrain && temperature);
    // A text for a note left unticked, and a ticked one with its text.
    for (auto *r : {temperature, retrain}) {
        tap(r->notesBox());
        QTest::keyClicks(
            pop->noteEditor()->ta()->textArea(), u"Text of "_s + r->note()->value(u"CODE"_s).toString());
        tap(pop->noteEditor()->okBtn());
        // The editor closes after the tap, not during it. Without the wait, noteEditor() could
        // still give this one when the next row is tapped.
        QTRY_VERIFY(!pop->noteEditor());
    }
    // The tick comes after the typing, so a text entered while the note was unticked has to
    // survive until it is ticked. TEMP_HIGH keeps its text and stays unticked.
    tap(retrain->checkBox());
    // The call stores nothing; it hands back the statements, and the database changes only when
    // the queue runs them.
    const std::optional<QList<SqlStatement>> statements = pop->savePNs();
    QVERIFY(statements);
    QVERIFY(runQueued(*statements));
    const QList<QVariantMap> stored
        = m_demo.device->db
              .executeQuery(u"SELECT PN_CODE, ADDL_NOTES, CREATE_USER FROM "
                            "nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :q ORDER BY PN_CODE"_s,
                  {u":q"_s}, {seq})
              .toMaps();
    // Each stored row becomes CODE=text, so one comparison checks which notes are stored and with
    // what text. The query sorts by code, which puts NO_PROBE before RETRAIN; TEMP_HIGH must have
    // no row at all.
    QStringList codes;
    for (const QVariantMap &row : stored)
        codes << row.value(u"PN_CODE"_s).toString() + u'=' + row.value(u"ADDL_NOTES"_s).toString();
    QCOMPARE(
        codes, (QStringList{u"NO_PROBE=Borrowed one from the kitchen."_s, u"RETRAIN=Text of RETRAIN"_s}));
    for (const QVariantMap &row : stored)
        QCOMPARE(row.value(u"CREATE_USER"_s).toString(), user.left(30));
    // Back as the server has it, for the other cases.
    tap(retrain->checkBox());
    // With RETRAIN unticked, these statements have to take its row out again, since the next case
    // reads the same question.
    QVERIFY(runQueued(*pop->savePNs()));
}

void tst_QuestionPopOverView::withoutOfferedNotesOrPoliciesOnlyTheHeaderShows_data()
{
    QTest::addColumn<bool>("notes");
    // A QVariant column, because the count can be a number, a text or nothing. The text "many" and
    // an invalid value must both have the effect of 0.
    QTest::addColumn<QVariant>("count");
    QTest::newRow("notes, count 0") << true << QVariant(0);
    QTest::newRow("notes, no count") << true << QVariant();
    QTest::newRow("policy, count 0") << false << QVariant(u"0"_s);
    QTest::newRow("policy, count not a number") << false << QVariant(u"many"_s);
    QTest::newRow("policy, no count") << false << QVariant();
}

void tst_QuestionPopOverView::withoutOfferedNotesOrPoliciesOnlyTheHeaderShows()
{
    QFETCH(bool, notes);
    QFETCH(QVariant, count);
    SharedQuestionRow row = question(QString::fromLatin1(notes ? RECEIVING : DRY_GOODS));
    QVERIFY(row);
    // Only this copy gets the new count. The stored question does have notes or policies, so the
    // count alone is what keeps the pane away.
    row->set(notes ? u"PREDEF_COUNT"_s : u"POLICY_COUNT"_s, count);
    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    notes ? pop->setIsForPN(true) : pop->setIsForPolicy(true);
    pop->setData(QVariant::fromValue(row));
    QVERIFY(openOver(pop));
    pop->paneHeader()->validateNow();
    QCOMPARE(pop->paneHeader()->captionLabel()->text(), notes ? u"Pre defined Notes: "_s : u"Policy "_s);
    QVERIFY(pop->paneHeader()->isVisible());
    QVERIFY(!pop->notesPane());
    QVERIFY(!pop->policyPane());
    // Without a notes pane there is no value at all, which differs from an empty list of
    // statements: dereferencing it, as after a save with the pane, is not allowed.
    QVERIFY(!pop->savePNs());
}

void tst_QuestionPopOverView::policiesShowTheQuestionsFirstPolicyOnly()
{
    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    pop->setIsForPolicy(true);
    const SharedQuestionRow row = question(QString::fromLatin1(DRY_GOODS));
    QVERIFY(row && row->value(u"POLICY_COUNT"_s).toInt() > 0);
    pop->setData(QVariant::fromValue(row));
    QVERIFY(openOver(pop));
    QVERIFY(pop->policyPane());
    // The block may come later than its pane, so the count is waited for. The question's second
    // policy must add no block of its own.
    QTRY_COMPARE(pop->policyPane()->blocks().size(), 1);
    QCOMPARE(pop->policyPane()->blocks().first()->text(),
        u"Store dry goods at least 15 cm off the floor, away from chemicals."_s);
    // The header and the pane keep 30 off the application's width, also after a turn.
    QCOMPARE(pop->paneHeader()->width(), 1024 - 30);
    QCOMPARE(pop->policyScroller()->width(), 1024 - 30);
    // The panes take their width from these values, so they are turned before the widgets get the
    // new size. The width goes from 1024 - 30 = 994 to 768 - 30 = 738.
    AuditConstants::setAppWidth(768);
    AuditConstants::setAppHeight(1024);
    m_host->resize(768, 1024);
    pop->resize(768, 1024);
    QTRY_COMPARE(pop->policyScroller()->width(), 768 - 30);
    QCOMPARE(pop->paneHeader()->width(), 768 - 30);
}

void tst_QuestionPopOverView::attachmentListFollowsEachSettingAndViewerGrowsFromTheTap()
{
    AttachmentVO red;
    red.attachmentID = u"r1"_s;
    red.attachmentName = u"Red wall.jpg"_s;
    red.attachmentBytes = jpeg(Qt::red);
    AttachmentVO blue = red;
    blue.attachmentID = u"b1"_s;
    blue.attachmentName = u"Blue door.jpg"_s;
    blue.attachmentBytes = jpeg(Qt::blue);

    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    pop->setIsForAttachments(true);
    pop->setAttachmentsData(std::nullopt); // before the first pass: an empty list
    QVERIFY(openOver(pop));
    QTXAttachmentComp *pane = pop->attachmentPane();
    QVERIFY(pane);
    // The type field was not asked for, and it may be missing or merely hidden; either will do.
    QVERIFY(!pane->typeField() || !pane->typeField()->isVisible());
    QCOMPARE(pane->width(), 1024 - 30);
    // The 30 is split between the sides: the pane covers 15 to 1008, so its centre falls on 511,
    // the same as that of 0 to 1023.
    QCOMPARE(pane->geometry().center().x(), pop->rect().center().x());
    QVERIFY(rowsOf<PAAttachmentsRenderer>(pane->list()).isEmpty());
    pop->setAttachmentsData(QList<AttachmentVO>{red, blue});
    // The passes go from the outside in: the pop-over's first, so that the pane has the new list
    // when its own pass makes the rows.
    pop->validateNow();
    pane->validateNow();
    QList<PAAttachmentsRenderer *> rows = rowsOf<PAAttachmentsRenderer>(pane->list());
    QCOMPARE(rows.size(), 2);

    // The viewer grows from where the thumbnail was tapped to the pop-over's size.
    EventSpy<Event> viewerChanges(pop, "isImageViewerOpenChange"_L1);
    tap(rows.at(1)->thumbnail());
    // The viewer is destroyed some time after it closes. QPointer turns null then, so the waits
    // below can see it happen without touching a dead widget.
    QPointer<QTXImageViewer> viewer = pop->imageViewer();
    QVERIFY(viewer && pop->isImageViewerOpen());
    QCOMPARE(viewerChanges.size(), 1);
    // Checked right after the tap, while the viewer is still small; once grown it is 1024 wide.
    QVERIFY(viewer->width() < 50);
    // The tap is kept in the row's coordinates and has to be mapped to the pop-over's, which the
    // viewer's geometry uses. The length adds both distances: 30 across and 20 down make 50 and
    // pass.
    const QPoint tapAt = rows.at(1)->mapTo(pop, rows.at(1)->lastTapPosition());
    QVERIFY((viewer->geometry().topLeft() - tapAt).manhattanLength() < 60);
    QTRY_VERIFY(!viewer->isGrowing());
    QCOMPARE(viewer->geometry(), QRect(0, 0, 1024, pop->height()));
    // The second row was tapped, so the centre must be blue; red would mean the viewer took the
    // wrong attachment. The margin of 24 allows for what JPEG changes.
    const QImage shown = test::rendered(viewer.data());
    QVERIFY(test::near(shown.pixel(shown.width() / 2, shown.height() / 2), 0x0000FF, 24));
    // A tap on it closes it; the pop-over stays.
    tap(viewer);
    QTRY_VERIFY(!viewer);
    QVERIFY(!pop->isImageViewerOpen());
    QVERIFY(pop->isOpen());
    // The host's way: closed before the pop-over.
    tap(rows.at(0)->thumbnail());
    QVERIFY(pop->isImageViewerOpen());
    viewer = pop->imageViewer();
    // The pop-over counts the viewer as closed at once, while the widget itself goes later, so
    // only the second is waited for.
    pop->onImgaeViewerClose();
    QVERIFY(!pop->isImageViewerOpen());
    QTRY_VERIFY(!viewer);

    // Null afterwards empties the list again.
    pop->setAttachmentsData(std::nullopt);
    pop->validateNow();
    pane->validateNow();
    QVERIFY(rowsOf<PAAttachmentsRenderer>(pane->list()).isEmpty());
}

void tst_QuestionPopOverView::paneEventsReachTheHost()
{
    auto *pop = new QuestionPopOverView(m_demo.device->db, options());
    pop->setIsForAttachments(true);
    pop->setShowTypeAttachments(true);
    EventSpy<Event> closes(m_host.get(), QTXAttachmentComp::CLOSE_POP_OVER);
    QVERIFY(openOver(pop));
    // The setting made on the pop-over arrives at its pane under another name.
    QVERIFY(pop->attachmentPane()->isForAudit());
    tap(pop->attachmentPane()->cancelButton());
    QCOMPARE(closes.size(), 1);
    // The spy is on the host, yet the target is the pane: the event travels up as it is and is not
    // raised anew by the pop-over.
    QCOMPARE(closes.first().target(), pop->attachmentPane());
}

void tst_QuestionPopOverView::cameraStartsOnceAndLaysItselfOutAgainAfterATurn()
{
    // There is no still camera and the frames come from a fake source, so no hardware is needed.
    // The source is given as a function, and its unique_ptr hands ownership to whoever calls it.
    auto *pop = new QuestionPopOverView(m_demo.device->db,
        {.camera = {.stillCamera = nullptr, .frameSource = []() -> std::unique_ptr<FrameSource> {
                        return std::make_unique<FakeFrameSource>();
                    }}});
    pop->setIsForCamera(true);
    EventSpy<Event> accepts(m_host.get(), CamContainer::ACCEPT_SNAPSHOT);
    QVERIFY(openOver(pop));
    CamContainer *camera = pop->camera();
    QVERIFY(camera);
    QTRY_COMPARE(camera->launches(), 1);
    // The application's width less the panes' inset, centred, and the panel's
    // height, so its icons stay on the screen.
    const int inset = QuestionPopOverView::PANE_INSET;
    // Half the inset on each side keeps it centred: an inset of 30 gives x 15 and width 994.
    QCOMPARE(camera->geometry(), QRect(inset / 2, 0, 1024 - inset, 768));
    QVERIFY(camera->isVisible());
    // A turn: the host marks it resized and gives it the new size; no second launch.
    AuditConstants::setAppWidth(768);
    AuditConstants::setAppHeight(1024);
    m_host->resize(768, 1024);
    // The mark is set before the new size, so the pass that follows takes it for a turn: it lays
    // out the running camera and clears the mark.
    pop->setIsResized(true);
    pop->resize(768, 1024);
    pop->validateNow();
    QVERIFY(!pop->isResized());
    QTRY_COMPARE(camera->geometry(), QRect(inset / 2, 0, 768 - inset, 1024));
    // Runs what is still queued, so that a second launch on its way would be counted below.
    QCoreApplication::processEvents();
    QCOMPARE(camera->launches(), 1);
    QVERIFY(!camera->isResized());
    // Its events reach the host through the pop-over, the picture with them.
    QTRY_VERIFY(camera->captureIcon() && camera->captureIcon()->isEnabled());
    tap(camera->captureIcon());
    QVERIFY(camera->acceptIcon()->isEnabled());
    tap(camera->acceptIcon());
    QTRY_COMPARE(accepts.size(), 1);
    QCOMPARE(accepts.first().target(), camera);
    QVERIFY(!camera->snapShotData().isNull());

    // Marked resized before its first pass, the pop-over starts no camera.
    auto *late = new QuestionPopOverView(m_demo.device->db, options());
    late->setIsForCamera(true);
    late->setIsResized(true);
    QVERIFY(openOver(late));
    QVERIFY(!late->camera());
    // The mark is used up by the first pass, even though there was no camera to lay out again.
    QVERIFY(!late->isResized());
}

// This form of the macro makes a full QApplication, which widgets need.
QTEST_MAIN(tst_QuestionPopOverView)
#include "tst_QuestionPopOverView.moc"
