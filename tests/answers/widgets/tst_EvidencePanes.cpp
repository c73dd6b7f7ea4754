/*
 * Drives the policy, notes and attachment panes and the image viewer through mouse and key input,
 * against the database of one enrolled demo device. PaneHost and NotesHost take the place of the
 * pop-over: they hold a pane, hear the events that bubble up from it and answer them. Changes to
 * the data go through write() and runQueued(), which wait for the transaction queue to finish. The
 * device is shared by all tests, so most tests that change its data put it back with a scope
 * guard, which also runs when a check fails and returns early.
 */
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXCloseIcon.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelDD.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "perform/PerformUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "shell/AlertEvent.h"
#include "shell/BusyIndicatorEvent.h"
#include "support/EnrolmentDevice.h"
#include "support/EventSpy.h"
#include "support/FakePhotoLibrary.h"
#include "support/ListRows.h"
#include "support/RecordingFileChooser.h"
#include "support/RecordingFileReader.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::rowsOf;
using test::tap;

constexpr auto RECEIVING = "A1001-1001-10001-1"; // offers three notes, one chosen on the server
constexpr auto HAND_WASHING = "A1001-1004-10005-1"; // policy FS-104

// What hosts a pane in these tests: a plain widget the pane's events bubble
// up to, as the question pop-over would hold it.
struct PaneHost {
    PaneHost()
    {
        // A pane is given the window's full area, so widths measured in the tests have no margins
        // to take off.
        window.resize(1024, 768);
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The window keeps its size whatever the pane asks, as the application's does.
        column->setSizeConstraint(QLayout::SetNoConstraint);
    }
    void show()
    {
        window.show();
        // The tests click on and measure the panes, so this waits until the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QVBoxLayout *column = nullptr;
};

// Keeps the order of the labels, so that a whole list can be compared in one check.
QStringList texts(const QList<QLabel *> &labels)
{
    QStringList result;
    for (const QLabel *label : labels)
        result << label->text();
    return result;
}

} // namespace

// The evidence panes hosted in a test widget on a device enrolled against
// the stand-in services, driven through their widgets.
class tst_EvidencePanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup();

    void policiesShowEveryMatchingTranslationAndRebuildOnResize();
    void notesCountTicksAndTheEditorKeepsOrDropsItsText();
    // This test leaves the changed choice stored, so it must stay after the one above, which
    // expects NO_PROBE to be ticked. Qt Test runs the slots in the order they are declared.
    void savedNotesSurviveAnUpdateSync();
    void browseTakesAFileWithinTheLimits_data();
    void browseTakesAFileWithinTheLimits();
    void cancelledBrowseAfterAPickLeavesNothingToAttach();
    void browseByDeviceKind();
    void libraryImageIsNamedByTheTimeItWasPicked_data();
    void libraryImageIsNamedByTheTimeItWasPicked();
    void typeFieldReportsTheChosenType();
    void emptyTypeListReportsNoType();
    void rowsShowTheirTypeAndDeleteByKey();
    void viewerGrowsFromTheTapAndClosesOnATap();

private:
    void write(const QStringList &statements);
    bool runQueued(const QList<SqlStatement> &statements);
    QTXAttachmentComp *attachmentPane(PaneHost &host, QTXAttachmentComp::Options options, bool forAudit);

    // Started and enrolled once and then used by every test that needs a database, so changed rows
    // are seen by the tests that follow.
    test::DemoDevice m_demo;
    QTemporaryDir m_files;
};

void tst_EvidencePanes::initTestCase()
{
    test::dropOffscreenSizeHintNotice();
    QString error;
    // The start must succeed before the device can be enrolled; its error text becomes the failure
    // message.
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    m_demo.enrol();
}

void tst_EvidencePanes::cleanupTestCase()
{
    m_demo.stop();
}

void tst_EvidencePanes::cleanup()
{
    // browseByDeviceKind() sets other device types, so the real one is put back here.
    AuditConstants::setDeviceType(ZorvikUtils::getDeviceType());
    // A test that fails early can leave its error box open, and the box would still be there for
    // the next test.
    for (QWidget *box : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(box))
            box->close();
}

// Runs plain SQL texts as one transaction and fails the test if the queue reports an error.
// Returning means that the changes are in place.
void tst_EvidencePanes::write(const QStringList &statements)
{
    Transaction transaction;
    for (const QString &sql : statements)
        transaction.addStatement(sql);
    QList<SqlStatement> list = transaction.statements;
    QVERIFY(runQueued(list));
}

// Gives true only when the queue reports completion within ten seconds and without an error.
bool tst_EvidencePanes::runQueued(const QList<SqlStatement> &statements)
{
    DatabaseTransactionManager queue(&m_demo.device->db);
    // The spy is attached before the transaction is added, so the completion cannot slip past it.
    EventSpy<DatabaseTransactionManagerEvent> done(
        &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    Transaction transaction;
    transaction.statements = statements;
    queue.addTransaction(transaction);
    // The queue is a local object, so waiting here also keeps it alive until its work is done.
    return done.wait(10000) && !done.first().errorEncountered();
}

void tst_EvidencePanes::policiesShowEveryMatchingTranslationAndRebuildOnResize()
{
    // The facility's customer speaks Spanish, which two locales of the language type match.
    write({u"INSERT INTO norvan_ref_codes (RV_DOMAIN, RV_LOW_VALUE, RV_HIGH_VALUE, RV_MEANING, "
           u"RV_ABBREVIATION) "
           "VALUES ('LANGUAGE TYPE', 'SPANISH', '3', 'Spanish (Mexico)', 'es_MX')"_s,
        u"INSERT INTO nv_policies_tl (POLICY_NO, LOCALE, POLICY_TEXT) VALUES ('FS-104', 'es_ES', "
        "'Lávese las manos durante 20 segundos.'), ('FS-104', 'es_MX', 'Lave sus manos por 20 segundos.')"_s,
        u"UPDATE customers SET LANGUAGE_TYPE = 'SPANISH' WHERE SEQ = 301"_s});
    // Puts the customer's language back and removes the added locale, even if a check below fails
    // first.
    const auto restore = qScopeGuard([this] {
        write({u"UPDATE customers SET LANGUAGE_TYPE = 'ENGLISH' WHERE SEQ = 301"_s,
            u"DELETE FROM norvan_ref_codes WHERE RV_ABBREVIATION = 'es_MX'"_s});
    });
    AuditConstants::setAppWidth(1024);
    PaneHost host;
    auto *scroller = new QScrollArea(&host.window);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pane = new PolicyComp(m_demo.device->db);
    // Attached before any question is set, so it also shows that an empty key sends no event.
    EventSpy<Event> changes(pane, PolicyComp::POLICY_TEXT_CHANGE);
    pane->setFixedWidth(1024 - 30);
    // The scroll area takes over ownership of the pane.
    scroller->setWidget(pane);
    host.column->addWidget(scroller);
    pane->setQID({}); // ignored
    QCOMPARE(changes.size(), 0);
    pane->setQID(QString::fromLatin1(HAND_WASHING));
    // The change is announced before the window is shown; the blocks are waited for afterwards.
    QCOMPARE(changes.size(), 1);
    host.show();
    QTRY_COMPARE(pane->blocks().size(), 2);
    QCOMPARE(texts(pane->blocks()),
        QStringList({u"Lávese las manos durante 20 segundos."_s, u"Lave sus manos por 20 segundos."_s}));
    for (QLabel *block : pane->blocks()) {
        // A block is 20 narrower than its pane: 994 - 20 = 974 here, and 738 - 20 = 718 after the
        // turn.
        QCOMPARE(block->width(), 1024 - 30 - 20);
        QVERIFY(block->wordWrap());
        // The text can be neither selected nor followed as a link.
        QCOMPARE(block->textInteractionFlags(), Qt::NoTextInteraction);
    }

    // A turn of the device: the blocks are built again at the new width.
    // Held by a guarded pointer: a new block may be made at the old one's address.
    const QPointer<QLabel> before = pane->blocks().first();
    AuditConstants::setAppWidth(768);
    pane->setFixedWidth(768 - 30);
    // Gives the pane a chance to rebuild before the new blocks are read.
    QCoreApplication::processEvents();
    QCOMPARE(pane->blocks().size(), 2);
    // The old block is either deleted already, which clears the guarded pointer, or at least no
    // longer in the list.
    QVERIFY(!before || !pane->blocks().contains(before.data()));
    QCOMPARE(pane->blocks().first()->width(), 768 - 30 - 20);

    // Without any policy left the last blocks stay; once destroyed nothing comes back.
    write({u"UPDATE nv_at_sec_questions SET POLICY_NO = NULL WHERE SEQ = 10005"_s});
    // Guards run in reverse order of declaration, so the question gets its policy back before the
    // language is restored.
    const auto policy = qScopeGuard(
        [this] { write({u"UPDATE nv_at_sec_questions SET POLICY_NO = 'FS-104' WHERE SEQ = 10005"_s}); });
    // The new width asks for another rebuild. It finds no policy this time and must leave the two
    // blocks alone.
    pane->setFixedWidth(700);
    QCoreApplication::processEvents();
    QCOMPARE(pane->blocks().size(), 2);
    pane->destroy();
    QVERIFY(!pane->stack());
    // A width change after destroy() must not bring the blocks back.
    pane->setFixedWidth(720);
    QCoreApplication::processEvents();
    QVERIFY(pane->blocks().isEmpty());
}

namespace {
// The question pop-over's side of the notes pane, as the tests need it: the
// header count, the editor over the list, the row that was opened.
struct NotesHost : PaneHost {
    // The listeners are added before setQSectionID() at the end, so that a count announced while
    // the notes load already reaches the header.
    NotesHost(Database &db, const QString &question)
    {
        header = new QLabel(&window);
        column->addWidget(header);
        pane = new QTXPredefinedNotesComp(db, Clock::system(), u"jdoe"_s);
        column->addWidget(pane, 1);
        // The header shows the ticked notes against all notes offered, such as 1/3.
        EventTarget::addEventListener(
            pane, QString(QTXPredefinedNotesComp::NUM_SELECTED_PN_CHANGE), &window, [this](Event &) {
                header->setText(
                    u"Pre defined Notes: %1/%2"_s.arg(pane->numSelectedPN()).arg(pane->noteItems().size()));
            });
        EventTarget::addEventListener(
            &window, QString(PAPreDefNotedRenderer::ITEM_CLICKED), &window, [this](Event &e) {
                // The event has bubbled up to the window, and its target is still the row that was
                // tapped.
                opened = qobject_cast<PAPreDefNotedRenderer *>(e.target());
                if (!editor)
                    editor = new QTXPNEntryPopUp(&window);
                // One editor serves all rows, so its size and text are set at each opening;
                // otherwise it would show the note edited last.
                editor->setGeometry(window.rect());
                editor->setText(opened->note()->value(u"ADDL_NOTES"_s).toString());
                editor->show();
                editor->raise();
                editor->setTextFocus();
            });
        // OK writes to the row that was opened last, and the counter lets the tests see that one
        // tap is handled once.
        EventTarget::addEventListener(&window, QString(QTXPNEntryPopUp::OK_CLICK), &window, [this](Event &) {
            ++oks;
            opened->updateNotesData(editor->text());
            editor->hide();
        });
        // Cancel only hides the editor. The row was never touched, so there is nothing to undo.
        EventTarget::addEventListener(
            &window, QString(QTXPNEntryPopUp::CANCEL_CLICK), &window, [this](Event &) { editor->hide(); });
        pane->setQSectionID(question);
    }
    // Finds a row by its note's code and gives nullptr when no row has it, which the tests check
    // before they use the result.
    PAPreDefNotedRenderer *row(const QString &code) const
    {
        for (auto *r : rowsOf<PAPreDefNotedRenderer>(pane->list()))
            if (r->note()->value(u"CODE"_s).toString() == code)
                return r;
        return nullptr;
    }
    QLabel *header = nullptr;
    QTXPredefinedNotesComp *pane = nullptr;
    QTXPNEntryPopUp *editor = nullptr;
    PAPreDefNotedRenderer *opened = nullptr;
    int oks = 0;
};
} // namespace

void tst_EvidencePanes::notesCountTicksAndTheEditorKeepsOrDropsItsText()
{
    NotesHost host(m_demo.device->db, QString::fromLatin1(RECEIVING));
    host.show();
    // Three notes are offered and one was already chosen on the server.
    QCOMPARE(host.header->text(), u"Pre defined Notes: 1/3"_s);
    PAPreDefNotedRenderer *temperature = host.row(u"TEMP_HIGH"_s);
    PAPreDefNotedRenderer *probe = host.row(u"NO_PROBE"_s);
    PAPreDefNotedRenderer *retrain = host.row(u"RETRAIN"_s);
    QVERIFY(temperature && probe && retrain);
    QVERIFY(probe->checkBox()->isChecked());
    QVERIFY(!temperature->checkBox()->isChecked());
    QCOMPARE(probe->notesBox()->text(), u"Borrowed one from the kitchen."_s);
    // Rows alternate white and light grey.
    QCOMPARE(rowsOf<PAPreDefNotedRenderer>(host.pane->list()).at(1)->palette().color(QPalette::Window),
        QColor(0xF1F1F1));

    // The two taps take the count from 1 to 2 and back, and each must send one event.
    EventSpy<Event> counts(host.pane, QTXPredefinedNotesComp::UPDATE_PN_COUNT);
    tap(temperature->checkBox());
    QCOMPARE(host.header->text(), u"Pre defined Notes: 2/3"_s);
    tap(temperature->checkBox());
    QCOMPARE(host.header->text(), u"Pre defined Notes: 1/3"_s);
    QCOMPARE(counts.size(), 2);

    // The editor: OK takes the typed text into the row, once; Cancel keeps what was there.
    tap(retrain->notesBox());
    QVERIFY(host.editor && host.editor->isVisible());
    QCOMPARE(host.editor->text(), QString());
    // The keys go to the text area inside the editor, so the text takes the same way as a user's
    // typing.
    QTest::keyClicks(host.editor->ta()->textArea(), u"Two new starters"_s);
    tap(host.editor->okBtn());
    QCOMPARE(host.oks, 1);
    QVERIFY(!host.editor->isVisible());
    QCOMPARE(retrain->notesBox()->text(), u"Two new starters"_s);
    tap(probe->notesBox());
    QCOMPARE(host.editor->text(), u"Borrowed one from the kitchen."_s);
    // These words are typed after the existing text in the editor and must be gone after Cancel.
    QTest::keyClicks(host.editor->ta()->textArea(), u" Returned."_s);
    tap(host.editor->cancelBtn());
    QCOMPARE(probe->notesBox()->text(), u"Borrowed one from the kitchen."_s);
    QCOMPARE(host.oks, 1);
    // Reopened for a note without text, the editor is empty again.
    tap(temperature->notesBox());
    QCOMPARE(host.editor->text(), QString());
    tap(host.editor->cancelBtn());
}

void tst_EvidencePanes::savedNotesSurviveAnUpdateSync()
{
    const QString question = QString::fromLatin1(RECEIVING);
    {
        // This host lives only in the inner block. It is gone before the synchronisation, so the
        // later checks see what the database holds and not what a pane remembers.
        NotesHost host(m_demo.device->db, question);
        host.show();
        // Untick the stored note, tick another with a text, and save as the pop-over's Back does.
        tap(host.row(u"NO_PROBE"_s)->checkBox());
        tap(host.row(u"RETRAIN"_s)->checkBox());
        tap(host.row(u"RETRAIN"_s)->notesBox());
        QTest::keyClicks(host.editor->ta()->textArea(), u"Manager informed"_s);
        tap(host.editor->okBtn());
        // One note unticked and one ticked leave the count where it was.
        QCOMPARE(host.header->text(), u"Pre defined Notes: 1/3"_s);
        // The pane hands out statements and does not run them here; the host has to put them
        // through the queue.
        const auto statements = host.pane->getNoteSQLStatements();
        QVERIFY(statements);
        QVERIFY(runQueued(*statements));
    }
    // Gives the question's stored notes as CODE=text, sorted by code. A removed note is missing
    // from the list, so one comparison covers both the tick and the untick.
    const auto stored = [this, &question] {
        QStringList codes;
        for (const QVariantMap &row :
            m_demo.device->db
                .executeQuery(u"SELECT PN_CODE, ADDL_NOTES FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :q "
                              "ORDER BY PN_CODE"_s,
                    {u":q"_s}, {question})
                .toMaps())
            codes << row.value(u"PN_CODE"_s).toString() + u'=' + row.value(u"ADDL_NOTES"_s).toString();
        return codes;
    };
    QCOMPARE(stored(), QStringList{u"RETRAIN=Manager informed"_s});

    // A synchronisation from home uploads the choice; the server's copy of the removed note goes too.
    QVERIFY(m_demo.synchronise());
    QCOMPARE(stored(), QStringList{u"RETRAIN=Manager informed"_s});
    // A second host reads the notes afresh after the synchronisation.
    NotesHost after(m_demo.device->db, question);
    after.show();
    QCOMPARE(after.header->text(), u"Pre defined Notes: 1/3"_s);
    QVERIFY(after.row(u"NO_PROBE"_s) && after.row(u"RETRAIN"_s));
    QVERIFY(!after.row(u"NO_PROBE"_s)->checkBox()->isChecked());
    QVERIFY(after.row(u"RETRAIN"_s)->checkBox()->isChecked());
}

// Builds a pane with no attachments, 994 wide, and shows it in the host, whose window then owns
// it. forAudit decides whether the type field shows. The closing validateNow() applies these
// settings, so callers can read the pane at once.
QTXAttachmentComp *tst_EvidencePanes::attachmentPane(
    PaneHost &host, QTXAttachmentComp::Options options, bool forAudit)
{
    auto *pane = new QTXAttachmentComp(m_demo.device->db, std::move(options));
    pane->setFixedWidth(1024 - 30);
    pane->setAttachments(QList<AttachmentVO>{});
    pane->setIsForAudit(forAudit);
    host.column->addWidget(pane);
    host.show();
    pane->validateNow();
    return pane;
}

void tst_EvidencePanes::browseTakesAFileWithinTheLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message"); // empty: read and attachable
    // Sixty letters and ".jpg" make exactly the 64 characters allowed, and one letter more makes
    // 65. For the size the edge is 200 * 1024 = 204800 bytes, which still passes, and 204801,
    // which does not.
    const QString x60 = QString(60, u'x');
    QTest::newRow("64 characters") << x60 + u".jpg"_s << qint64(1000) << QString();
    QTest::newRow("65 characters") << x60 + u"x.jpg"_s << qint64(1000)
                                   << test::text("AuditPerformAttachmentUploadNameSize");
    QTest::newRow("at the host's limit") << u"dock.png"_s << qint64(200 * 1024) << QString();
    QTest::newRow("above the host's limit")
        << u"dock.png"_s << qint64(200 * 1024 + 1) << test::text("AuditPerformAttachmentMessageSizeError");
    // 4 << 30 is 4294967296, just beyond what 32 bits can hold, so the size has to be kept in 64
    // bits all the way.
    QTest::newRow("four gigabytes, never read")
        << u"huge.png"_s << (qint64(4) << 30) << test::text("AuditPerformAttachmentMessageSizeError");
    // A size of -1 tells the test to make a directory with this name, which cannot be read as a
    // file.
    QTest::newRow("read error") << u"folder.jpg"_s << qint64(-1)
                                << test::text("AuditPerformAttachmentUploadError");
}

void tst_EvidencePanes::browseTakesAFileWithinTheLimits()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (size < 0) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Small files get real bytes. The huge one is only stretched to its length, so no data has
        // to be written for it.
        if (size <= 200 * 1024 + 1)
            file.write(QByteArray(size, 'p'));
        else
            QVERIFY(file.resize(size)); // sparse
    }
    test::RecordingFileChooser chooser;
    test::RecordingFileReader reader;
    PaneHost host;
    // As a question host sets it: 200 KB and its own words for a larger file.
    QTXAttachmentComp *pane = attachmentPane(host,
        {.fileChooser = &chooser,
            .fileReader = &reader,
            .maxBytes = 200 * 1024,
            .sizeText = test::text("AuditPerformAttachmentMessageSizeError")},
        false);
    // Nothing has been picked yet, so there is nothing to attach.
    QVERIFY(!pane->attachButton()->isEnabled());
    tap(pane->browseButton());
    QVERIFY(chooser.isOpen());
    QCOMPARE(chooser.requests().first().filters.first().pattern, u"*.jpg;*.gif;*.png;*.jpeg"_s);
    QCOMPARE(chooser.requests().first().filters.first().description,
        test::text("AuditPerformAttachmentFormAttacherLabel"));
    QVERIFY(chooser.choose(path));
    // An empty message marks the rows that must succeed; this branch returns before the checks on
    // the error box.
    if (message.isEmpty()) {
        // Reading the file takes its time, and the button is enabled once the data is there.
        QTRY_VERIFY(pane->attachButton()->isEnabled());
        QCOMPARE(pane->fileName, name);
        QCOMPARE(pane->suffix, QFileInfo(name).suffix());
        QCOMPARE(pane->nameField()->text(), name);
        QCOMPARE(pane->attachmentData.value_or(QByteArray()).size(), size);
        QVERIFY(!pane->messageBox());
        // Attach hands over the field's name (the proposed one changed) and the comment.
        test::type(pane->nameField(), u"Dock door"_s);
        QTest::keyClicks(pane->commentArea()->textArea(), u"Left open"_s);
        EventSpy<Event> attach(pane, QTXAttachmentComp::ATTACH_FILE);
        tap(pane->attachButton());
        QCOMPARE(attach.size(), 1);
        QCOMPARE(pane->fileName, u"Dock door"_s);
        // The new name has no ending, so the suffix must still be the one of the picked file.
        QCOMPARE(pane->suffix, QFileInfo(name).suffix());
        QCOMPARE(pane->commentsTxt(), u"Left open"_s);
        return;
    }
    // Each refused file opens a box and leaves no data behind, and no byte of it is read.
    QTRY_VERIFY(pane->messageBox() && pane->messageBox()->isVisible());
    QCOMPARE(pane->messageBox()->text(), message);
    QCOMPARE(pane->messageBox()->windowTitle(), test::text("AuditPerformAttachmentUploadErrorTitle"));
    QVERIFY(!pane->attachButton()->isEnabled());
    QVERIFY(!pane->attachmentData);
    QCOMPARE(reader.bytesRead(), 0);
    // A name that is too long is refused before the reader is asked. For the other failures the
    // reader gets the host's limit along with the request.
    if (name.size() > 64)
        QVERIFY(reader.requests().isEmpty());
    else
        QCOMPARE(reader.requests().first().maxBytes, 200 * 1024);
    pane->messageBox()->close();
}

void tst_EvidencePanes::cancelledBrowseAfterAPickLeavesNothingToAttach()
{
    // The file must be closed before it is picked, so that its bytes are on disk when the pane
    // reads them.
    QFile file(m_files.filePath(u"shelf.jpg"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg bytes");
    file.close();
    test::RecordingFileChooser chooser;
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host, {.fileChooser = &chooser}, false);
    tap(pane->browseButton());
    QVERIFY(chooser.choose(file.fileName()));
    QTRY_VERIFY(pane->attachButton()->isEnabled());
    tap(pane->browseButton());
    // Opening the chooser already gives up the earlier pick. The cancel that follows therefore has
    // nothing to bring back.
    QVERIFY(!pane->attachButton()->isEnabled());
    QVERIFY(chooser.cancel());
    QCoreApplication::processEvents();
    QVERIFY(!pane->attachButton()->isEnabled());
    QVERIFY(!pane->attachmentData);
    // Cancel closes the pop-over.
    EventSpy<Event> close(pane, QTXAttachmentComp::CLOSE_POP_OVER);
    tap(pane->cancelButton());
    QCOMPARE(close.size(), 1);
}

void tst_EvidencePanes::browseByDeviceKind()
{
    test::RecordingFileChooser chooser;
    test::FakePhotoLibrary library;
    // A fixed time makes the image name predictable: 2024, 3, 5, 9, 7 and 3 joined give
    // IMG202435973.
    ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host,
        {.fileChooser = &chooser, .photoLibrary = &library, .clock = &clock, .desktopFileDialog = false},
        false);
    EventSpy<AlertEvent> alerts(pane, AlertEvent::SHOW_ALERT);
    // Watches both showing and hiding, so the two events counted after a pick are one pair.
    EventSpy<BusyIndicatorEvent> busy(
        pane, {BusyIndicatorEvent::SHOW_BUSY_INDICATOR, BusyIndicatorEvent::HIDE_BUSY_INDICATOR});

    // iOS with a library: the picker, at the pane's size; the image is kept as PNG.
    AuditConstants::setDeviceType(ZorvikUtils::DEVICE_IOS);
    tap(pane->browseButton());
    QVERIFY(library.isOpen());
    // The picker is given the pane's size.
    QCOMPARE(library.sizes().first(), pane->size());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(library.pick(picture));
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.first().message, u"Loading Image..."_s);
    QCOMPARE(busy.first().title, u"Info"_s);
    QCOMPARE(pane->fileName, u"IMG202435973"_s);
    QCOMPARE(pane->suffix, u"jpg"_s);
    QCOMPARE(pane->nameField()->text(), u"IMG202435973"_s);
    QImage decoded;
    // Naming the format makes the decoder accept PNG data only, so this also checks how the image
    // was encoded.
    QVERIFY(decoded.loadFromData(pane->attachmentData.value_or(QByteArray()), "PNG"));
    QCOMPARE(decoded.size(), picture.size());
    QVERIFY(pane->attachButton()->isEnabled());
    // A load failure: busy hidden, an error alert.
    tap(pane->browseButton());
    // An empty image is how the fake library reports a failed load.
    QVERIFY(library.pick(QImage()));
    QCOMPARE(busy.last().type(), QString(BusyIndicatorEvent::HIDE_BUSY_INDICATOR));
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.last().title + u'|' + alerts.last().message, u"Error|Image Load Failed"_s);
    // iOS without a library: an information alert and no chooser.
    library.browsable = false;
    // With no library to browse, iOS must stop at the alert, while Android further down goes on to
    // the file chooser.
    tap(pane->browseButton());
    QCOMPARE(alerts.size(), 2);
    QCOMPARE(
        alerts.last().title + u'|' + alerts.last().message, u"Browse Error|Image Browsing not supported"_s);
    QVERIFY(alerts.last().isInfoAlert);
    QVERIFY(!chooser.isOpen());
    // Android without a library falls back to the chooser; with one it browses it.
    AuditConstants::setDeviceType(ZorvikUtils::DEVICE_ANDROID);
    tap(pane->browseButton());
    QVERIFY(chooser.isOpen());
    QVERIFY(chooser.cancel());
    library.browsable = true;
    tap(pane->browseButton());
    QVERIFY(library.dismiss());
    // The library has been opened three times: for the picked image, for the failed one and once
    // on Android. Attempts without a library are not counted.
    QCOMPARE(library.sizes().size(), 3);
    // Windows always takes the chooser.
    AuditConstants::setDeviceType(ZorvikUtils::DEVICE_WIN);
    tap(pane->browseButton());
    QVERIFY(chooser.isOpen());
    QVERIFY(chooser.cancel());
    // Still three, so Windows did not open the library even though it could be browsed.
    QCOMPARE(library.sizes().size(), 3);
}

void tst_EvidencePanes::libraryImageIsNamedByTheTimeItWasPicked_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("name");
    // The parts of the date and time are joined without leading zeros, so the names differ in
    // length.
    QTest::newRow("morning") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)) << u"IMG202435973"_s;
    QTest::newRow("year's last second")
        << QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)) << u"IMG20201231235959"_s;
    // Midnight adds a single 0 each for hour, minute and second: 2021, 1, 1, 0, 0, 0 gives
    // IMG202111000.
    QTest::newRow("year's first second") << QDateTime(QDate(2021, 1, 1), QTime(0, 0, 0)) << u"IMG202111000"_s;
}

void tst_EvidencePanes::libraryImageIsNamedByTheTimeItWasPicked()
{
    QFETCH(QDateTime, at);
    QFETCH(QString, name);
    QCOMPARE(QTXAttachmentComp::libraryImageName(at), name);
}

void tst_EvidencePanes::typeFieldReportsTheChosenType()
{
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host, {}, true);
    QTRY_VERIFY(pane->typeField()->isVisible());
    // The demo's three audit attachment types, by their sort key; the first is chosen.
    QCOMPARE(pane->typeObj, 0);
    QCOMPARE(pane->typeObjLbl.value_or(QString()), u"TEMPLOG"_s);
    MobileDropDown *dd = pane->typeField()->dropDown();
    QVERIFY(dd);
    QTRY_COMPARE(dd->dataProvider().size(), 3);
    // Chooses an entry as a user does. The menu's state is awaited before and after the click,
    // since an entry can only be hit once the menu is open, and the next pick needs it parked
    // again.
    const auto pick = [&](int index) {
        QTest::mouseClick(dd, Qt::LeftButton, {}, QPoint(20, dd->height() / 2));
        MobileMenu *menu = dd->dropDownMenu();
        QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
        QListWidget *list = menu->list();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
        QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
    };
    pick(2);
    QTRY_COMPARE(pane->typeObj, 2);
    QCOMPARE(pane->typeObjLbl.value_or(QString()), u"AUDITREPORT"_s);
    pick(2); // the same again changes nothing
    QCOMPARE(pane->typeObj, 2);
    // The types were read from the database once, not again for each choice.
    QCOMPARE(pane->typeReads(), 1);
    // Without the type field nothing of it shows.
    PaneHost questionHost;
    // The second pane needs a host of its own, so that the first one's layout cannot affect it.
    QTXAttachmentComp *questionPane = attachmentPane(questionHost, {}, false);
    QVERIFY(!questionPane->typeField()->isVisible());
}

void tst_EvidencePanes::emptyTypeListReportsNoType()
{
    // Renaming the domain hides the audit types from the lookup without deleting them, so the
    // guard can bring them back by the reverse rename.
    write(
        {u"UPDATE norvan_ref_codes SET RV_DOMAIN = 'ATTACHMENTTYPE_OFF' WHERE RV_DOMAIN = 'ATTACHMENTTYPE_AU'"_s});
    const auto restore = qScopeGuard([this] {
        write(
            {u"UPDATE norvan_ref_codes SET RV_DOMAIN = 'ATTACHMENTTYPE_AU' WHERE RV_DOMAIN = 'ATTACHMENTTYPE_OFF'"_s});
    });
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host, {}, true);
    // With no entries the position is -1 and the code is left unset, which is not the same as an
    // empty text.
    QCOMPARE(pane->typeObj, -1);
    QVERIFY(!pane->typeObjLbl);
}

void tst_EvidencePanes::rowsShowTheirTypeAndDeleteByKey()
{
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // An empty list goes through the queue too, and write() still expects it to finish without an
    // error.
    write({});
    // Serves as a template: each row below binds its own values on a copy.
    SqlStatement insert(
        u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, "
        "DESCRIPTION, ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) VALUES "
        "(:id, 'AUDIT', 'A1001', :type, :name, :desc, :bytes, :size, 'QUESTION', :q)"_s);
    QList<SqlStatement> inserts;
    // The three rows cover a picture with a type label, a document that is not a picture, and a
    // type for which no label is shown.
    const QList<QVariantList> rows{{u"jdoe1"_s, u"PHOTO"_s, u"Back door.png"_s, u"Gap under the door"_s, png},
        {u"jdoe2"_s, u"OTHER"_s, u"Pest report.pdf"_s, QString(), QByteArray("%PDF-1.4")},
        {u"jdoe3"_s, u"NOLABEL"_s, u"Shelf.png"_s, u"Top shelf"_s, png}};
    for (const QVariantList &row : rows) {
        SqlStatement s = insert;
        s.bind(u":id"_s, row.at(0)).bind(u":type"_s, row.at(1)).bind(u":name"_s, row.at(2));
        s.bind(u":desc"_s, row.at(3)).bind(u":bytes"_s, row.at(4)).bind(u":size"_s, 1.5);
        s.bind(u":q"_s, QString::fromLatin1(HAND_WASHING));
        inserts << s;
    }
    QVERIFY(runQueued(inserts));
    // In LIKE the underscore stands for exactly one character, so this removes jdoe1 to jdoe3.
    const auto cleanupRows
        = qScopeGuard([this] { write({u"DELETE FROM nv_attachments WHERE ID LIKE 'jdoe_'"_s}); });
    // The attachments are read back through the application's query and conversion, with the same
    // question key that the rows were stored under.
    const QList<AttachmentVO> vos = PerformUtil::getAttachmentVOFromObject(
        m_demo.device->db
            .executeQuery(AuditMasterSql::GET_ATTACHMENT, {u":seq"_s, u":mode"_s},
                {QString::fromLatin1(HAND_WASHING), u"QUESTION"_s})
            .toMaps());
    QCOMPARE(vos.size(), 3);
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host, {}, false);
    pane->setAttachments(vos);
    pane->validateNow();
    const QList<PAAttachmentsRenderer *> list = rowsOf<PAAttachmentsRenderer>(pane->list());
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->typeLabel()->text(), u"Type: Photo"_s);
    QCOMPARE(list.at(1)->typeLabel()->text(), u"Type: Other document"_s);
    QVERIFY(!list.at(2)->typeLabel()->isVisible());
    QCOMPARE(list.at(0)->commentLabel()->text(), u"Gap under the door"_s);
    // The second row has the grey background, as in the notes list.
    QCOMPARE(list.at(1)->palette().color(QPalette::Window), QColor(0xF1F1F1));
    QCOMPARE(list.at(0)->deleteIcon()->scColor(), 0xFF0000u);
    QCOMPARE(list.at(0)->deleteIcon()->size(), QSize(44, 44));
    QCOMPARE(list.at(0)->deleteTapArea()->size(), QSize(88, 88));
    // Thumbnails are decoded at their square's size, a document's stays empty.
    // Scrolled into sight, they are decoded as they are painted.
    pane->scroller()->verticalScrollBar()->setValue(pane->scroller()->verticalScrollBar()->maximum());
    // Decoding waits for painting, so the pixmap is awaited. The count of one shows that painting
    // again does not decode again.
    QTRY_VERIFY(!list.at(0)->thumbnailPixmap().isNull());
    QCOMPARE(list.at(0)->decodes(), 1);
    QVERIFY(list.at(0)->thumbnailPixmap().width() <= list.at(0)->thumbnail()->width());
    QVERIFY(list.at(1)->thumbnailPixmap().isNull());

    EventSpy<Event> deletes(pane, QTXAttachmentComp::DELETE_FILE);
    // The tap area reaches beyond the icon.
    QWidget *area = list.at(1)->deleteTapArea();
    // The point (4, 4) is near the corner of the 88 x 88 area. The key of the tapped row must be
    // set by the time the event arrives, as the host reads it to know what to delete.
    QTest::mouseClick(area, Qt::LeftButton, {}, {4, 4});
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(pane->currentDeleteID, u"jdoe2"_s);
    // Setting no list at all must clear the rows, just as an empty list would.
    pane->setAttachments(std::nullopt);
    pane->validateNow();
    QVERIFY(rowsOf<PAAttachmentsRenderer>(pane->list()).isEmpty());
}

void tst_EvidencePanes::viewerGrowsFromTheTapAndClosesOnATap()
{
    // The picture is wider than the 1024 wide host, so showing it whole means scaling it down.
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    // Built by hand and given straight to the pane, so this test stores nothing in the database.
    AttachmentVO vo;
    vo.attachmentID = u"v1"_s;
    vo.attachmentName = u"Red wall.jpg"_s;
    vo.attachmentBytes = jpeg;
    PaneHost host;
    QTXAttachmentComp *pane = attachmentPane(host, {}, false);
    pane->setAttachments(QList<AttachmentVO>{vo});
    pane->validateNow();
    // value(0) gives nullptr for an empty list instead of failing inside the list, and the next
    // check reports it.
    PAAttachmentsRenderer *row = rowsOf<PAAttachmentsRenderer>(pane->list()).value(0);
    QVERIFY(row);
    // As the pop-over does: a viewer grows from the tap to the whole host.
    QPointer<QTXImageViewer> viewer;
    // Started in the listener just before the growth begins, so it measures the growth alone.
    QElapsedTimer clock;
    EventTarget::addEventListener(
        pane, QString(PAAttachmentsRenderer::DISPLAY_IMAGE), &host.window, [&](Event &event) {
            // The event's target is the tapped row, which supplies both the image bytes and the
            // place of the tap.
            auto *tapped = qobject_cast<PAAttachmentsRenderer *>(event.target());
            viewer = new QTXImageViewer(&host.window);
            viewer->setImgSrc(tapped->attachment().attachmentBytes);
            viewer->show();
            clock.start();
            // The growth starts from an empty rectangle at the tap, given in the window's
            // coordinates because the viewer is the window's child.
            viewer->growFrom(QRect(tapped->mapTo(&host.window, tapped->lastTapPosition()), QSize(0, 0)),
                host.window.rect());
        });
    // Deleting the viewer clears the guarded pointer, which is how the last check sees that it has
    // closed.
    EventTarget::addEventListener(
        &host.window, QString(QTXImageViewer::CLOSE_VIEWER), &host.window, [&](Event &) { delete viewer; });
    tap(row->thumbnail());
    QVERIFY(viewer);
    // Read directly after the tap, when the growth has hardly begun.
    QVERIFY(viewer->width() < 50);
    QTRY_VERIFY(!viewer->isGrowing());
    // The growth must be visible as a movement of about half a second and not a jump to the final
    // size.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(viewer->geometry(), host.window.rect());
    // The image is decoded once for the whole growth, not again at each size on the way.
    QCOMPARE(viewer->decodes(), 1);
    // Fitted whole: decoded no larger than the host, red in the centre.
    QVERIFY(viewer->shownImage().width() <= host.window.width());
    const QImage shown = test::rendered(viewer.data());
    // The picture and the host are both 4:3, so the picture fills the viewer. The tolerance allows
    // for the loss in JPEG.
    QVERIFY(test::near(shown.pixel(shown.width() / 2, shown.height() / 2), 0xFF0000, 24));
    tap(viewer);
    QVERIFY(!viewer);
}

QTEST_MAIN(tst_EvidencePanes)
#include "tst_EvidencePanes.moc"
