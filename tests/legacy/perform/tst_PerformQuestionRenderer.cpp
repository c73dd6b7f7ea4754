/*
 * Drives a question row and its note, attachment, policy and trigger panes with mouse and key
 * events, and checks widgets, events and database rows afterwards. A test that needs data makes
 * its own PerformDatabase, seeds it through the builder before openPrepared(), and adds later rows
 * as transactions through run(). Host then puts the row on a shown page, hands it a question read
 * from that database with some columns changed in memory, and collects the events that reach the
 * page. A pick in a drop-down starts trigger work that ends in either a trigger event or an alert,
 * so those tests wait for one of the two before they read the tables.
 */
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "database/Transaction.h"
#include "legacy/perform/BottomGraphicsVGroup.h"
#include "legacy/perform/PerformNotesControl.h"
#include "legacy/perform/PerformQuestionRenderer.h"
#include "legacy/perform/PreNotesComp.h"
#include "legacy/perform/QuestionAttachmentsComp.h"
#include "legacy/perform/QuestionTriggerComponent.h"
#include "legacy/perform/TriggerQuestionEvent.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/PerformEvent.h"
#include "perform/QuestionListReads.h"
#include "perform/SectionUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/AlertEvent.h"
#include "support/EventSpy.h"
#include "support/PerformDatabase.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// Copy 1 is the copy found in the prepared data. Copy 2 exists only after secondStorageCopy() has
// run, which inserts its rows under the same computed keys.
QString sectionKey(int copy = 1)
{
    return FixtureBuilder::sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, copy);
}

QString cleanKey(int copy = 1)
{
    return FixtureBuilder::questionKey(
        PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, copy);
}

// The child question that a No on the CLEAN question brings in. Tests look for this key among the
// audit's questions to tell whether trigger work added or removed it.
QString pestKey(int copy = 1)
{
    return FixtureBuilder::questionKey(
        PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_PEST, copy);
}

// Expected captions go through the same string table as the widgets, so a reworded resource does
// not break a comparison.
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

void tap(QWidget *widget, QPoint at = {})
{
    // QPoint::isNull() holds for (0, 0), so the default point means the centre of the widget, and
    // an explicit top left corner would be moved there too.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// The CLEAN question of Storage asked through a drop-down, so that a pick
// runs the trigger work.
void askCleanByDropDown(PerformDatabase &fixture)
{
    // Changes the question itself and not one audit's copy of it. Callers run it before
    // openPrepared(). The bind name is given here without its colon, unlike in the transactions
    // below.
    fixture.builder().execute(
        u"UPDATE nv_questions SET ANSWER_TYPE = 'DROPDOWN' WHERE SEQ = :q"_s, {{u"q"_s, S::QUESTION_CLEAN}});
}

// A second copy of Storage with its own CLEAN question.
Transaction secondStorageCopy()
{
    const QString audit = PerformDatabase::audit1();
    Transaction copy;
    // The section goes in before the question that names it in AUS_SEQ, so the parent row is there
    // when the child row arrives.
    copy.addStatement(
        u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, NA_FLG) VALUES (:s, :a, :t, 'N')"_s,
        QVariantMap{{u":s"_s, sectionKey(2)}, {u":a"_s, audit}, {u":t"_s, S::SECTION_STORAGE}});
    // Only SEQ and AUS_SEQ set this question apart from the one in copy 1; the template and
    // question numbers are shared. Trigger work that matched on those numbers alone would hit both
    // copies.
    copy.addStatement(u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ) "
                      "VALUES (:s, :a, :aus, :tq, :q)"_s,
        QVariantMap{{u":s"_s, cleanKey(2)}, {u":a"_s, audit}, {u":aus"_s, sectionKey(2)},
            {u":tq"_s, S::TQ_STORAGE_CLEAN}, {u":q"_s, S::QUESTION_CLEAN}});
    return copy;
}

// A predefined note and an attachment on a question.
Transaction evidenceOn(const QString &questionSeq, const QString &attachmentId)
{
    Transaction evidence;
    evidence.addStatement(
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES (:s, 'BU1', 'N1')"_s,
        QVariantMap{{u":s"_s, questionSeq}});
    // OBJECT_REF ties the attachment to the audit; the link to the question is NVAT_ATTRIBUTE3,
    // the column the later counts filter on.
    evidence.addStatement(u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, "
                          "NVAT_ATTRIBUTE3) VALUES (:id, 'AUDIT', :a, 'QUESTION', :s)"_s,
        QVariantMap{{u":s"_s, questionSeq}, {u":a"_s, PerformDatabase::audit1()}, {u":id"_s, attachmentId}});
    return evidence;
}

AttachmentVO named(const QString &name)
{
    // The name alone is filled in, since the pane's lines are compared with nothing else.
    AttachmentVO item;
    item.attachmentName = name;
    return item;
}

// The row in a page that hosts the drop-down's menu, as a list would hold it.
struct Host {
    // The row is a plain pointer with the page as its parent, so the page deletes it. The spies
    // are set on the page and not on the row, so they report what reaches the row's parent. The
    // fixture has to outlive the Host, because reads are made through its database later on.
    explicit Host(PerformDatabase &fixture)
        : menus(&page)
        , row(new PerformQuestionRenderer(fixture.db(), fixture.clock(), PerformDatabase::user(), &page))
        , triggers(&page, TriggerQuestionEvent::ANSWER_CHANGE)
        , alerts(&page, AlertEvent::SHOW_ALERT)
        , requests(&page, {PerformEvent::FETCH_ITEM_ATTACHMENTS, PerformEvent::LAUNCH_DEVICE_CAMERA})
        , reads(fixture.db(), fixture.clock())
    {
        page.resize(1024, 1400);
        row->setGeometry(0, 0, 1024, 400);
        // A child counts as visible in Qt only when its ancestors are shown, so without this the
        // isVisible() checks on the row's parts would fail.
        page.show();
    }

    // Hands the row a question read from the database, with columns changed.
    void show(const QString &questionSeq, const QVariantMap &changes = {}, int index = 0)
    {
        // A failed QVERIFY in a helper leaves only the helper; the calling test goes on with
        // whatever the row held before.
        std::optional<QVariantMap> question = reads.questionRow(questionSeq);
        QVERIFY(question);
        // The changes overlay the copy in memory and are not written back, so a later query still
        // sees the stored values.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            question->insert(it.key(), it.value());
        // The index is set before the data, so that a request the row sends on behalf of the new
        // question already carries the right index.
        row->setItemIndex(index);
        row->setData(*question);
        settle();
    }

    // Brings the row to a finished layout: pending events run, the answer control is validated,
    // what that posted runs too, and then the row takes the height it asks for at its present
    // width. Geometry checks and taps rely on this, so call it again after anything that opens or
    // closes a pane.
    void settle()
    {
        QCoreApplication::processEvents();
        row->answerControl()->validateNow();
        QCoreApplication::processEvents();
        row->resize(row->width(), row->heightForWidth(row->width()));
    }

    // Gives null both when the answer has no toggle and when no tile bears the label, so a caller
    // can retry until the tile turns up. Tiles without a label are passed over.
    QTXToggleItem *tile(const QString &label) const
    {
        QTXToggle *toggle = row->answerControl()->toggle();
        if (!toggle)
            return nullptr;
        // Validated first, so that the tiles looked through belong to the question now shown.
        toggle->validateNow();
        for (QTXToggleItem *item : toggle->tiles())
            if (item->itemLabel() && item->itemLabel()->text() == label)
                return item;
        return nullptr;
    }

    // Opens the drop-down's menu and taps the option, as a person does.
    void choose(int option)
    {
        // The option is the zero-based place in the menu's list, not an option's database number.
        MobileDropDown *dropDown = row->answerControl()->dropDown();
        QVERIFY(dropDown);
        tap(dropDown);
        // The menu opens some time after the tap. Until it is both added to the host and visible,
        // its item rectangles cannot be used to aim a click.
        QTRY_VERIFY(menus.isMenuAdded() && dropDown->dropDownMenu()->isVisible());
        QListWidget *list = dropDown->dropDownMenu()->list();
        // visualItemRect() is in viewport coordinates and the viewport is what takes the mouse in
        // an item view, so the click goes there and not to the list itself.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(option)).center());
    }

    // Waits until the trigger work has told its outcome.
    [[nodiscard]] bool outcomeTold() const
    {
        // An alert ends the wait as well, so failing work is noticed at once and not after the
        // timeout. True says only that the work has ended; the caller checks which of the two
        // came.
        return QTest::qWaitFor([this] { return !triggers.isEmpty() || !alerts.isEmpty(); });
    }

    // The page stands first because the menu host, the row and the spies are built with its
    // address. Members are destroyed in reverse order, so the page also goes after those that
    // point to it.
    QWidget page;
    MobileMenuHost menus;
    PerformQuestionRenderer *row;
    EventSpy<TriggerQuestionEvent> triggers;
    EventSpy<AlertEvent> alerts;
    EventSpy<PerformEvent> requests;
    QuestionListReads reads;
};
} // namespace

// The first-generation question row and its panes on perform fixtures,
// driven through their widgets.
class tst_PerformQuestionRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    // Qt Test drops these patterns between tests, so they are set before each run. Any warning
    // then fails the test, even if its comparisons hold.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        // Set once more for what runs from here on, so that a warning raised during cleanup counts
        // too.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The device state is shared by the whole process; without the reset, one test's state
        // would reach the next.
        AuditConstants::resetDeviceState();
    }

    // A slot ending in _data fills a table for the slot of the same name, which then runs once per
    // table row with init() and cleanup() around each run.
    void labelAndIndentation_data();
    void labelAndIndentation();
    void notesLineFollowsTheInformationNote_data();
    void notesLineFollowsTheInformationNote();
    void nullDataChangesNothing();
    void attachmentsAreAskedForOnlyByACount_data();
    void attachmentsAreAskedForOnlyByACount();
    void attachmentsPaneListsTheNamesHandedIn();
    void cameraButtonAsksForTheCamera();
    void triggerPanelFollowsItsState();
    void policyToggleOpensAndClosesThePane();
    void notesToggleCountsChosenNotes();
    void noteRowsAlternateFromWhite();
    void untouchedNotesGiveNoStatements();
    void noteStatementsStoreWhatThePaneShows();
    void informationNoteKeepsItsNoteOnEmptyText();
    void radioPickOnlyRecolours();
    void dropDownPickWritesTriggerQuestions_data();
    void dropDownPickWritesTriggerQuestions();
    void failingTriggerStatementLeavesEverything();
    void pickInOneCopyLeavesTheOtherCopysChildren();
};

void tst_PerformQuestionRenderer::labelAndIndentation_data()
{
    QTest::addColumn<QString>("controlFlag");
    QTest::addColumn<QVariant>("nestLevel");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("leftMargin");
    // The test hands in the question text without the leading number, so the row itself has to put
    // "1.1: " in front.
    const QString question = u"1.1: Is the storage area clean?"_s;
    QTest::newRow("plain question") << u"N"_s << QVariant(0) << question << 10;
    QTest::newRow("control question")
        << u"Y"_s << QVariant(0)
        << text(u"AuditPerformQuestionRendererControlQuestion"_s) + u" - "_s + question << 10;
    // The margins expected here fit 10 plus 10 for each level: level 0 gives 10, level 2 gives 10
    // + 2 x 10 = 30.
    QTest::newRow("second nesting level") << u"N"_s << QVariant(2) << question << 30;
    // A level that cannot be read as a number is laid out like level 0, with a margin of 10.
    QTest::newRow("nesting level not a number") << u"N"_s << QVariant(u"x"_s) << question << 10;
}

void tst_PerformQuestionRenderer::labelAndIndentation()
{
    QFETCH(QString, controlFlag);
    QFETCH(QVariant, nestLevel);
    QFETCH(QString, label);
    QFETCH(int, leftMargin);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(),
        {{u"CONTROL_QUES_FLG"_s, controlFlag}, {u"NEST_LEVEL"_s, nestLevel},
            {u"QUES_TEXT"_s, u"Is the storage area clean?"_s}});
    QCOMPARE(host.row->labelText(), label);
    QCOMPARE(host.row->label()->text(), label);
    QCOMPARE(host.row->leftMargin(), leftMargin);
    // The status bar sits at the left margin in the answer's first colour.
    const QImage image = rendered(host.row);
    const QList<quint32> colours = host.row->barColors();
    // The expected colours come from the unchanged database row, so neither the control flag nor
    // the nesting level may alter them.
    QCOMPARE(colours, SectionUtil::getQuestionColors(*host.reads.questionRow(cleanKey()), true));
    // With a margin of 10 this looks at x = 14, inside the bar. The tolerance of 12 allows for a
    // drawn pixel that is not exactly the first colour.
    QVERIFY(near(image.pixel(leftMargin + 4, 2), colours.first(), 12));
    // Two pixels left of the margin the row must still be white, which shows that the bar moves
    // with the indentation and does not merely grow wider.
    QCOMPARE(image.pixel(leftMargin - 2, 20), qRgb(255, 255, 255));
}

void tst_PerformQuestionRenderer::notesLineFollowsTheInformationNote_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("ncPossible");
    QTest::addColumn<QString>("notesLabel");
    QTest::addColumn<bool>("informationPane");
    const QString note = u"Look behind the shelves."_s;
    // An empty notesLabel stands for a row without a notes line. That is expected only here, where
    // the information pane is shown and the question cannot be non-conforming.
    QTest::newRow("information note, cannot be non-conforming") << u"N"_s << note << 0 << QString() << true;
    QTest::newRow("information note, can be non-conforming")
        << u"N"_s << note << 1 << text(u"AuditPerformQuestionRendererNotesLabelRVL"_s) << true;
    // Either the flag or a note text is enough for the information pane, so it opens here with an
    // empty text.
    QTest::newRow("flag without a note")
        << u"Y"_s << QString() << 1 << text(u"AuditPerformQuestionRendererNotesLabelRVL"_s) << true;
    // Without an information pane the notes line stays even though NC_POSSIBLE is 0, and it takes
    // the plain caption in place of the RVL one.
    QTest::newRow("no information note")
        << u"N"_s << QString() << 0 << text(u"AuditPerformQuestionRendererNotesLabel"_s) << false;
}

void tst_PerformQuestionRenderer::notesLineFollowsTheInformationNote()
{
    QFETCH(QString, flag);
    QFETCH(QString, note);
    QFETCH(int, ncPossible);
    QFETCH(QString, notesLabel);
    QFETCH(bool, informationPane);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(),
        {{u"INFORMATION_NOTE_FLG"_s, flag}, {u"INFORMATION_NOTE"_s, note}, {u"NC_POSSIBLE"_s, ncPossible}});
    if (notesLabel.isEmpty()) {
        // The accessors give null for a notes line that is not in use, while the text area lives
        // on as a hidden child. That is why it is looked up by its object name.
        QVERIFY(!host.row->notesLabel());
        QVERIFY(!host.row->notesArea());
        QVERIFY(!host.row->findChild<QTXTextArea *>(u"notesArea"_s, Qt::FindDirectChildrenOnly)->isVisible());
    } else {
        QVERIFY(host.row->notesLabel() && host.row->notesLabel()->isVisible());
        QCOMPARE(host.row->notesLabel()->text(), notesLabel);
        // The notes area starts empty and nothing typed there is kept for the question.
        QCOMPARE(host.row->notesArea()->text(), QString());
    }
    QCOMPARE(bool(host.row->informationPane()), informationPane);
    if (informationPane) {
        // The caption column is checked from both sides: the notes area's x, less the content's
        // left edge and the gap of 10, must equal the pane's rounded label width.
        PerformNotesControl *pane = host.row->informationPane();
        QCOMPARE(pane->notesLbl()->text(), text(u"AuditPerformInformationNotesTitleLabel"_s));
        QCOMPARE(pane->notesArea()->text(), note);
        // One caption column for the notes label and the pane's caption.
        if (host.row->notesLabel())
            QCOMPARE(host.row->notesArea()->x() - host.row->contentLeft() - 10, qRound(pane->lblWidth()));
    }
}

void tst_PerformQuestionRenderer::nullDataChangesNothing()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey());
    // A null variant must be passed over and not taken for an empty question: the row keeps the
    // SEQ of the first one and its answer control stays in place.
    host.row->setData(QVariant());
    host.settle();
    QCOMPARE(host.row->question().value(u"SEQ"_s).toString(), cleanKey());
    QVERIFY(host.row->isAnswerAdded());
}

void tst_PerformQuestionRenderer::attachmentsAreAskedForOnlyByACount_data()
{
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<bool>("asked");
    // The count may arrive as a number or as text. It has to convert to something above zero;
    // "many" and the empty text are treated like 0 and send no request.
    QTest::newRow("two") << QVariant(2) << true;
    QTest::newRow("two as text") << QVariant(u"2"_s) << true;
    QTest::newRow("none") << QVariant(0) << false;
    QTest::newRow("not a number") << QVariant(u"many"_s) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
}

void tst_PerformQuestionRenderer::attachmentsAreAskedForOnlyByACount()
{
    QFETCH(QVariant, count);
    QFETCH(bool, asked);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(), {{u"ATTACH_COUNT"_s, count}}, 4);
    // The spy gathers camera requests too, so a size of 1 also rules out a stray request of that
    // kind.
    QCOMPARE(host.requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(host.requests.first().type(), QString(PerformEvent::FETCH_ITEM_ATTACHMENTS));
        QCOMPARE(host.requests.first().itemIndex(), 4);
        // The event carries the row itself, the object that takes the fetched names through
        // addAttachments().
        QCOMPARE(host.requests.first().data(), host.row);
    }
}

void tst_PerformQuestionRenderer::attachmentsPaneListsTheNamesHandedIn()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey());
    // Nothing handed in: no pane.
    QVERIFY(!host.row->attachmentsPane());
    // The names arrive from outside after the row is already laid out, hence the second settle()
    // before any geometry is read.
    host.row->addAttachments({named(u"shelf.png"_s), named(u"invoice.pdf"_s)});
    host.settle();
    QuestionAttachmentsComp *pane = host.row->attachmentsPane();
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(pane->header()->text(), u"Attachments"_s);
    QStringList names;
    for (QLabel *line : pane->lines())
        names << line->text();
    QCOMPARE(names, (QStringList{u"shelf.png"_s, u"invoice.pdf"_s}));
    QCOMPARE(pane->lines().first()->cursor().shape(), Qt::PointingHandCursor);
    // The pane stands below every other part of the row.
    QVERIFY(pane->geometry().top() > host.row->answerControl()->geometry().bottom());
    // settle() has given the row the height it asked for, so this holds only if heightForWidth()
    // counts the attachments pane.
    QVERIFY(pane->geometry().bottom() < host.row->height());

    // An empty list shows the header alone.
    pane->setAttachmentsData({});
    QCOMPARE(pane->lines().size(), 0);
    QVERIFY(pane->header()->isVisibleTo(pane));
}

void tst_PerformQuestionRenderer::cameraButtonAsksForTheCamera()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(), {}, 3);
    QTXIconBtn *camera = host.row->cameraButton();
    QCOMPARE(camera->size(), QSize(100, 60));
    // QRect::right() is x + width - 1, hence the extra 1: in a row 1024 wide the last column of
    // the button is 1024 - 10 - 1 = 1013, which leaves a margin of 10.
    QCOMPARE(camera->geometry().right(), host.row->width() - 10 - 1);
    tap(camera);
    // Showing the question must not have sent an attachment request, or there would be two entries
    // here.
    QCOMPARE(host.requests.size(), 1);
    QCOMPARE(host.requests.first().type(), QString(PerformEvent::LAUNCH_DEVICE_CAMERA));
    QCOMPARE(host.requests.first().itemIndex(), 3);
}

void tst_PerformQuestionRenderer::triggerPanelFollowsItsState()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey());
    // That a question can trigger others is separate from having done so: the panel is absent
    // until QUESTIONS_TRIGGERED is Y.
    QVERIFY(host.row->triggersPossible());
    QVERIFY(!host.row->triggerQuestions());

    host.show(cleanKey(), {{u"QUESTIONS_TRIGGERED"_s, u"Y"_s}});
    QuestionTriggerComponent *panel = host.row->triggerQuestions();
    QVERIFY(panel);
    QCOMPARE(panel->currentState(), QString(QuestionTriggerComponent::STATE_NORMAL));
    QVERIFY(panel->label()->isVisible());
    QCOMPARE(panel->label()->text(), text(u"AuditPerformTriggerPanelLabel"_s));
    // Under the answer control, across the content.
    QVERIFY(panel->geometry().top() > host.row->answerControl()->geometry().bottom());
    QCOMPARE(panel->width(), host.row->answerControl()->width());

    // Switching the triggers off keeps the panel in the row and changes its state, which hides its
    // label.
    host.row->activateTriggers(false);
    host.settle();
    QCOMPARE(host.row->triggerQuestions()->currentState(), QString(QuestionTriggerComponent::STATE_INACTIVE));
    QVERIFY(!host.row->triggerQuestions()->label()->isVisible());
    // Filling the panel brings it back to the normal state by itself, with no
    // activateTriggers(true) in between.
    host.row->triggerQuestions()->fillTriggerQuestions(pestKey());
    QCOMPARE(host.row->triggerQuestions()->currentState(), QString(QuestionTriggerComponent::STATE_NORMAL));
    QCOMPARE(host.row->triggerQuestions()->questionKey(), pestKey());
}

void tst_PerformQuestionRenderer::policyToggleOpensAndClosesThePane()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(), {{u"POLICY_COUNT"_s, 1}});
    QTXStyleableButton *policy = host.row->policyButton();
    QVERIFY(policy);
    QCOMPARE(policy->label(), u"P"_s);
    // The height with the pane closed is kept, because closing has to give back exactly this value
    // and leave no gap behind.
    const int closedHeight = host.row->heightForWidth(host.row->width());
    tap(policy);
    host.settle();
    PolicyComp *pane = host.row->policyPane();
    QVERIFY(pane);
    QCOMPARE(pane->qID(), cleanKey());
    // The policy text may arrive after the pane has been made, so the block count is polled and
    // not read once.
    QTRY_COMPARE(pane->blocks().size(), 1);
    QCOMPARE(pane->blocks().first()->text(), u"Storage areas are kept clean and dry."_s);
    host.settle();
    QVERIFY(host.row->heightForWidth(host.row->width()) > closedHeight);
    tap(policy);
    host.settle();
    QVERIFY(!host.row->policyPane());
    QCOMPARE(host.row->heightForWidth(host.row->width()), closedHeight);
}

void tst_PerformQuestionRenderer::notesToggleCountsChosenNotes()
{
    PerformDatabase fixture;
    // Five notes offered, two of them chosen.
    for (int i = 3; i <= 5; ++i) {
        // The prepared data already offers N1 and N2, so N3 to N5 bring the total to five.
        const QString code = u"N%1"_s.arg(i);
        fixture.builder().insert(u"nv_predef_note_master"_s,
            {{u"BU_CODE"_s, QString(S::BUSINESS_UNIT)}, {u"CODE"_s, code},
                {u"NOTE_TEXT"_s, u"Note %1"_s.arg(i)}});
        fixture.builder().insert(u"nv_ques_notes"_s,
            {{u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"PN_CODE"_s, code},
                {u"PN_BU_CODE"_s, QString(S::BUSINESS_UNIT)}, {u"DSP_SEQ_NBR"_s, i}});
    }
    // In display order these are the first and the third note, which is why the check boxes at 0
    // and 2 are expected to be ticked further down.
    for (const QString &code : {u"N1"_s, u"N3"_s})
        fixture.builder().insert(u"nv_audit_qdtl_adnl_note"_s,
            {{u"AUSQ_SEQ"_s, cleanKey()}, {u"PN_BU_CODE"_s, QString(S::BUSINESS_UNIT)},
                {u"PN_CODE"_s, code}});
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    host.show(cleanKey(), {{u"PREDEF_COUNT"_s, 5}});
    QTXStyleableButton *button = host.row->notesButton();
    QVERIFY(button);
    // The count is there before the pane has been opened: 5 is the PREDEF_COUNT handed in, 2 is
    // the number of notes stored for this question.
    QCOMPARE(button->label(), u"PN  2/5"_s);

    tap(button);
    host.settle();
    PreNotesComp *pane = host.row->predefinedNotesPane();
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(pane->qSectionID(), cleanKey());
    const QList<BottomGraphicsVGroup *> rows = pane->rows();
    QCOMPARE(rows.size(), 5);
    QList<bool> checked;
    for (BottomGraphicsVGroup *row : rows)
        checked << row->checkBox()->isChecked();
    QCOMPARE(checked, (QList<bool>{true, false, true, false, false}));
    QCOMPARE(rows.at(0)->noteLabel()->text(), u"Saleté au sol"_s);
    // A chosen note without additional text shows an empty area.
    QCOMPARE(rows.at(0)->addlNotes()->textArea()->text(), QString());

    // The click aims at the drawn mark, as the centre of the widget need not lie on it.
    const auto tick = [](BottomGraphicsVGroup *row) {
        MaterialCheckBox *box = row->checkBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->markCentre().toPoint());
    };
    // Each tick reaches the button at once: N2 on gives 3, N1 off gives 2, N1 on again gives 3.
    tick(rows.at(1));
    QCOMPARE(button->label(), u"PN  3/5"_s);
    tick(rows.at(0));
    QCOMPARE(button->label(), u"PN  2/5"_s);
    tick(rows.at(0));
    QCOMPARE(button->label(), u"PN  3/5"_s);
    QCOMPARE(pane->numSelectedPN(), 3);

    // Switched off, the pane goes and the count stays on the button.
    tap(button);
    host.settle();
    QVERIFY(!host.row->predefinedNotesPane());
    QCOMPARE(button->label(), u"PN  3/5"_s);
}

void tst_PerformQuestionRenderer::noteRowsAlternateFromWhite()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    // The pane is used here without a question row; setting the question key is what fills it with
    // note rows.
    PreNotesComp pane(fixture.db(), fixture.clock(), PerformDatabase::user());
    pane.resize(600, 400);
    pane.setQSectionID(cleanKey());
    pane.show();
    QCOMPARE(pane.rows().size(), 2);
    // Each row is validated before it is drawn and measured, as its children have no final places
    // until then.
    for (BottomGraphicsVGroup *row : pane.rows())
        row->validateNow();
    const QList<BottomGraphicsVGroup *> rows = pane.rows();
    QCOMPARE(rendered(rows.at(0)).pixel(2, 2), qRgb(255, 255, 255));
    // QImage::pixel() returns the colour with its alpha bits set, so they are added to the
    // constant before comparing.
    QCOMPARE(rendered(rows.at(1)).pixel(2, 2), BottomGraphicsVGroup::ODD_COLOR | 0xFF000000);
    // The additional text stands below the taller of the note text and the check box.
    const int above
        = qMax(rows.at(0)->checkBox()->geometry().bottom(), rows.at(0)->noteLabel()->geometry().bottom());
    QVERIFY(rows.at(0)->addlNotes()->geometry().top() > above);
}

void tst_PerformQuestionRenderer::untouchedNotesGiveNoStatements()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    PreNotesComp pane(fixture.db(), fixture.clock(), PerformDatabase::user());
    pane.setQSectionID(cleanKey());
    QCOMPARE(pane.rows().size(), 2);
    // Merely loading the notes must not mark a row as touched, or opening the pane would already
    // lead to database writes.
    QVERIFY(pane.getNoteSQLStatements().isEmpty());

    // A question without offered notes: no rows, no statements, the count kept.
    PreNotesComp empty(fixture.db(), fixture.clock(), PerformDatabase::user());
    // Set before the key, so that it shows whether loading resets it: with nothing to load, the 4
    // has to survive.
    empty.setNumSelectedPN(4);
    empty.setQSectionID(pestKey());
    QVERIFY(empty.rows().isEmpty());
    QVERIFY(empty.noteItems().isEmpty());
    QCOMPARE(empty.numSelectedPN(), 4);
    QVERIFY(empty.getNoteSQLStatements().isEmpty());
}

void tst_PerformQuestionRenderer::noteStatementsStoreWhatThePaneShows()
{
    PerformDatabase fixture;
    fixture.builder().insert(u"nv_predef_note_master"_s,
        {{u"BU_CODE"_s, QString(S::BUSINESS_UNIT)}, {u"CODE"_s, u"N3"_s}, {u"NOTE_TEXT"_s, u"Wet floor"_s}});
    fixture.builder().insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"PN_CODE"_s, u"N3"_s},
            {u"PN_BU_CODE"_s, QString(S::BUSINESS_UNIT)}, {u"DSP_SEQ_NBR"_s, 3}});
    // N1 is chosen with a text; N2 and N3 are not chosen.
    fixture.builder().insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, cleanKey()}, {u"PN_BU_CODE"_s, QString(S::BUSINESS_UNIT)}, {u"PN_CODE"_s, u"N1"_s},
            {u"ADDL_NOTES"_s, u"Under the racks"_s}});
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    // The window stands on the stack and owns the pane, so the pane is not deleted by hand.
    QWidget window;
    window.resize(700, 900);
    PreNotesComp *pane = new PreNotesComp(fixture.db(), fixture.clock(), PerformDatabase::user(), &window);
    pane->setGeometry(0, 0, 700, 900);
    pane->setQSectionID(cleanKey());
    window.show();
    // Key events and focus need an active window, and both the click into N3's text and the typing
    // further down depend on them.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QList<BottomGraphicsVGroup *> rows = pane->rows();
    QCOMPARE(rows.size(), 3);
    for (BottomGraphicsVGroup *row : rows)
        row->validateNow();
    QCOMPARE(rows.at(0)->addlNotes()->textArea()->text(), u"Under the racks"_s);

    const auto tick = [](BottomGraphicsVGroup *row) {
        QTest::mouseClick(row->checkBox(), Qt::LeftButton, {}, row->checkBox()->markCentre().toPoint());
    };
    // N1 unticked: deleted, with the record of its deletion for the server.
    tick(rows.at(0));
    // N2 ticked with an empty text: written with no text.
    tick(rows.at(1));
    // N3 only entered: its (absent) row is deleted, nothing is recorded.
    QTest::mouseClick(rows.at(2)->addlNotes()->textArea()->viewport(), Qt::LeftButton);
    // Entering the text area is enough to count as a change, even with nothing typed; the mark is
    // polled, as it may follow the click.
    QTRY_VERIFY(rows.at(2)->isChanged());

    const QList<SqlStatement> statements = pane->getNoteSQLStatements();
    // N1 takes two statements, the record and the deletion, and N3 takes one deletion. That leaves
    // 5 - 2 - 1 = 2 for writing N2.
    QCOMPARE(statements.size(), 5);
    // The record of a deletion goes before the deletion.
    QVERIFY(statements.at(0).text.contains(u"user_deletes"_s, Qt::CaseInsensitive));
    QVERIFY(statements.at(1).text.startsWith(u"DELETE"_s, Qt::CaseInsensitive));
    Transaction save;
    save.statements = statements;
    QVERIFY2(fixture.run(save), qPrintable(fixture.errorText()));

    const QList<QVariantMap> stored
        = fixture.rows(u"SELECT PN_CODE, ADDL_NOTES, CREATE_USER, MODIFY_USER FROM nv_audit_qdtl_adnl_note "
                       "WHERE AUSQ_SEQ = :s ORDER BY PN_CODE"_s,
            {{u":s"_s, cleanKey()}});
    // Only N2 is left: N1 has been deleted and N3 was never stored.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value(u"PN_CODE"_s).toString(), u"N2"_s);
    QVERIFY(stored.first().value(u"ADDL_NOTES"_s).isNull());
    // The user name is stored with at most 30 characters, so the expected value is cut in the same
    // way.
    const QString user = PerformDatabase::user().left(30);
    QCOMPARE(stored.first().value(u"CREATE_USER"_s).toString(), user);
    QCOMPARE(stored.first().value(u"MODIFY_USER"_s).toString(), user);
    const QStringList recorded = fixture.recordedDeletions();
    // N3's deletion had no row to remove and therefore leaves no record; only N1, which was
    // stored, is reported.
    QCOMPARE(recorded.size(), 1);
    QVERIFY(recorded.first().contains(u"'N1'"_s));
    QVERIFY(recorded.first().contains(cleanKey()));

    // A touched row gives its statement at every call: typed text is what is stored next.
    rows.at(1)->addlNotes()->textArea()->setFocus();
    QTest::keyClicks(rows.at(1)->addlNotes()->textArea(), u"Mouse droppings"_s);
    // The list is built anew from the touched rows, including those already saved. Running it a
    // second time must therefore replace N2's stored text and not clash with the row that is
    // there.
    save.statements = pane->getNoteSQLStatements();
    QVERIFY2(fixture.run(save), qPrintable(fixture.errorText()));
    QCOMPARE(
        fixture
            .value(u"SELECT ADDL_NOTES FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :s AND PN_CODE = 'N2'"_s,
                {{u":s"_s, cleanKey()}})
            .toString(),
        u"Mouse droppings"_s);
}

void tst_PerformQuestionRenderer::informationNoteKeepsItsNoteOnEmptyText()
{
    PerformNotesControl pane;
    pane.resize(500, 100);
    pane.setNotesText(u"Check the seals."_s);
    pane.validateNow();
    QCOMPARE(pane.notesArea()->text(), u"Check the seals."_s);
    // An empty text is ignored, so both the stored text and the area keep the earlier note.
    // Clearing the pane takes destroy().
    pane.setNotesText(QString());
    pane.validateNow();
    QCOMPARE(pane.notesText(), u"Check the seals."_s);
    QCOMPARE(pane.notesArea()->text(), u"Check the seals."_s);
    // The caption sets the column; the area stands 10 to its right.
    QCOMPARE(pane.notesLbl()->text(), text(u"AuditPerformInformationNotesTitleLabel"_s));
    QCOMPARE(qRound(pane.lblWidth()), pane.captionWidth());
    QCOMPARE(pane.notesArea()->x(), pane.captionWidth() + 10);
    pane.setLblWidth(200);
    pane.validateNow();
    // A width set from outside wins over the caption's own: 200 plus the gap of 10 puts the area
    // at 210. This is how the row can line up its captions with the pane's.
    QCOMPARE(pane.notesArea()->x(), 210);
    // The object itself lives until the end of the test; this call drops its text and its label,
    // and the label accessor gives null afterwards.
    pane.destroy();
    QVERIFY(pane.notesText().isEmpty());
    QVERIFY(!pane.notesLbl());
}

void tst_PerformQuestionRenderer::radioPickOnlyRecolours()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    Host host(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&host.page));
    host.show(cleanKey());
    // Checked first so that the missing trigger work below is due to the radio answer and not to a
    // question that has nothing to trigger.
    QVERIFY(host.row->triggersPossible());
    const QVariantMap before = host.row->question();
    QTXToggleItem *no = nullptr;
    // The assignment inside the condition looks the tile up again at each try, until the toggle
    // has been built.
    QTRY_VERIFY((no = host.tile(u"No"_s)));
    tap(no);
    // The non-conforming colours, and nothing else.
    QCOMPARE(host.row->barColors(), (QList<quint32>{0x9D4E0E, 0xE86E0A}));
    QCOMPARE(host.row->question(), before);
    QVERIFY(!host.row->isTriggerWorkRunning());
    // Gives queued trigger work a chance to show itself before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(host.triggers.isEmpty());
    QVERIFY(!fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1()).contains(pestKey()));
}

void tst_PerformQuestionRenderer::dropDownPickWritesTriggerQuestions_data()
{
    QTest::addColumn<bool>("childBefore");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("childAfter");
    QTest::addColumn<QList<quint32>>("colours");
    // The option column is the place in the menu: 1 is the non-conforming answer that brings the
    // child in, 0 the conforming one that takes it out.
    QTest::newRow("non-conforming pick adds its child")
        << false << 1 << true << QList<quint32>{0x9D4E0E, 0xE86E0A};
    QTest::newRow("conforming pick removes the child")
        << true << 0 << false << QList<quint32>{0x176215, 0x287C26};
    // With nothing to add or remove the row must still report the pick, so this case expects the
    // same single event as the others.
    QTest::newRow("conforming pick without children")
        << false << 0 << false << QList<quint32>{0x176215, 0x287C26};
}

void tst_PerformQuestionRenderer::dropDownPickWritesTriggerQuestions()
{
    QFETCH(bool, childBefore);
    QFETCH(int, option);
    QFETCH(bool, childAfter);
    QFETCH(QList<quint32>, colours);
    PerformDatabase fixture;
    askCleanByDropDown(fixture);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    if (childBefore) {
        // The child is put in by the same transaction builder that a No leads to, so the later
        // removal meets rows of the real shape.
        PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
        QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(
            PerformDatabase::audit1(), cleanKey(), S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    }
    Host host(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&host.page));
    // Shown without a chosen option, so that every option is a new pick.
    host.show(cleanKey(),
        {{u"QA_SEQ"_s, QString()}, {u"NEST_LEVEL"_s, 1}, {u"PARENT_AUSQ_SEQ"_s, u"GRANDPARENT"_s}}, 2);
    host.choose(option);
    // Compared before waiting for the outcome: the bar has to change with the pick itself and not
    // with the end of the trigger work.
    QCOMPARE(host.row->barColors(), colours);
    QVERIFY(host.outcomeTold());
    QVERIFY(host.alerts.isEmpty());
    QCOMPARE(host.triggers.size(), 1);
    const TriggerQuestionEvent &told = host.triggers.first();
    QVERIFY(told.bubbles());
    // Triggered questions hang under the question just answered, so its own key is the parent and
    // its PARENT_AUSQ_SEQ becomes the grandparent. Index and nesting level are passed on as show()
    // set them.
    QCOMPARE(told.parentSeq, cleanKey());
    QCOMPARE(told.parentIndex, 2);
    QCOMPARE(told.grandparentSeq, u"GRANDPARENT"_s);
    QCOMPARE(told.nestLevel, 1.0);
    // The row leaves these two fields empty, so a receiver cannot take the audit or the template
    // question from this event.
    QVERIFY(told.auditNumber.isEmpty());
    QVERIFY(told.questionTemplateSeq.isEmpty());
    QCOMPARE(
        fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1()).contains(pestKey()), childAfter);
    // The row writes nothing into its own question.
    QCOMPARE(
        fixture.value(u"SELECT QA_SEQ FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, cleanKey()}})
            .toInt(),
        S::OPTION_CLEAN_YES);
}

void tst_PerformQuestionRenderer::failingTriggerStatementLeavesEverything()
{
    PerformDatabase fixture;
    askCleanByDropDown(fixture);
    // Removing the child's attachment fails after its note's removal and record have run.
    fixture.builder().execute(u"CREATE TRIGGER refuse_delete BEFORE DELETE ON nv_attachments "
                              "BEGIN SELECT RAISE(ABORT, 'attachments are locked'); END"_s);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // The child has to exist with a note and an attachment, as the removal would otherwise never
    // touch nv_attachments and the database trigger would not fire.
    QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(
        PerformDatabase::audit1(), cleanKey(), S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    QVERIFY(fixture.run(evidenceOn(pestKey(), u"PH-1"_s)));
    const QStringList keysBefore = fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1());

    Host host(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&host.page));
    host.show(cleanKey());
    // This option drops the child as well, so its attachment is deleted and the database trigger
    // aborts the work halfway.
    host.choose(2);
    QVERIFY(host.outcomeTold());
    QCOMPARE(host.alerts.size(), 1);
    QCOMPARE(host.alerts.first().title, u"Error"_s);
    QVERIFY(host.alerts.first().message.contains(u"attachments are locked"_s));
    // A failure is told by the alert alone; a trigger event would make the receiver believe that
    // the child questions had changed.
    QVERIFY(host.triggers.isEmpty());
    // The work stands or falls as a whole: the child question, its note and the list of recorded
    // deletions must be as before, although some statements had already run.
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1()), keysBefore);
    QCOMPARE(fixture
                 .value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :s"_s,
                     {{u":s"_s, pestKey()}})
                 .toInt(),
        1);
    QVERIFY(fixture.recordedDeletions().isEmpty());
}

void tst_PerformQuestionRenderer::pickInOneCopyLeavesTheOtherCopysChildren()
{
    PerformDatabase fixture;
    askCleanByDropDown(fixture);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    QVERIFY(fixture.run(secondStorageCopy()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // Both copies get their own child from the same template question, so the two children differ
    // only in their keys.
    for (int copy : {1, 2})
        QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(
            PerformDatabase::audit1(), cleanKey(copy), S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    QVERIFY(fixture.run(evidenceOn(pestKey(1), u"PH-1"_s)));
    QVERIFY(fixture.run(evidenceOn(pestKey(2), u"PH-2"_s)));

    Host host(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&host.page));
    host.show(cleanKey(2));
    // The first option is the conforming one, so the child of the copy shown, copy 2, has to go
    // along with its note and attachment.
    host.choose(0);
    QVERIFY(host.outcomeTold());
    QVERIFY(host.alerts.isEmpty());
    const QStringList keys = fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1());
    QVERIFY(keys.contains(pestKey(1)));
    QVERIFY(!keys.contains(pestKey(2)));
    // Both queries bind the question key as :s, so one helper counts notes and attachments for
    // either copy.
    const auto count = [&](const QString &sql, const QString &seq) {
        return fixture.value(sql, {{u":s"_s, seq}}).toInt();
    };
    const QString notes = u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :s"_s;
    const QString files = u"SELECT COUNT(*) FROM nv_attachments WHERE NVAT_ATTRIBUTE3 = :s"_s;
    QCOMPARE(count(notes, pestKey(1)), 1);
    QCOMPARE(count(files, pestKey(1)), 1);
    QCOMPARE(count(notes, pestKey(2)), 0);
    QCOMPARE(count(files, pestKey(2)), 0);
    // Each removal of a server row is recorded, and only those of this copy.
    const QStringList recorded = fixture.recordedDeletions();
    // Three rows are removed for copy 2, each with a record: the child question, its note and its
    // attachment.
    QCOMPARE(recorded.size(), 3);
    for (const QString &deletion : recorded) {
        // The attachment's ID is looked for as well as the question key, so a record that names
        // only the file would not slip through.
        QVERIFY2(!deletion.contains(pestKey(1)) && !deletion.contains(u"PH-1"_s), qPrintable(deletion));
    }
}

} // namespace qtx::test

// Makes the application object that widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(qtx::test::tst_PerformQuestionRenderer)

#include "tst_PerformQuestionRenderer.moc"
