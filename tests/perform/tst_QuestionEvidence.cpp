/*
 * Drives the evidence pop-over of an audit question through real widget taps and checks the
 * results in the widgets and in the device database. One enrolled device is started for the whole
 * run and shared by the tests, so a test that adds rows deletes them again before it ends. Each
 * test takes the same path: open the Receiving section, open question 1.1, tap a button of its
 * option bar, work in the pop-over that appears. File choice, photo library and camera frames come
 * from fakes that the test triggers or counts itself. Storing and recounting finish after the tap
 * has returned, so results are mostly polled with the QTRY macros.
 */
#include "answers/widgets/CamContainer.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXCloseIcon.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/PerformScreens.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/EnrolmentDevice.h"
#include "support/FakePhotoLibrary.h"
#include "support/ListRows.h"
#include "support/PerformWalk.h"
#include "support/RecordingFileChooser.h"
#include "support/RecordingFileReader.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::rowsOf;
using test::tap;

constexpr auto AUDIT = "A1001";
constexpr auto RECEIVING = "A1001-1001-10001-1"; // 1.1: three notes, one chosen on the server

QString receiving()
{
    return QString::fromLatin1(RECEIVING);
}

// Joins title and trimmed message as "title|message", so one comparison covers both. With no alert
// open it returns a null string, which lets callers poll it until the expected alert turns up.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text().trimmed()
        : QString();
}

// Finds a visible row by the part of its header before the first colon: a header "1.1: Is it
// cold?" yields "1.1". Only the end of that part is compared, so a prefix before the number does
// no harm, and the first match in list order wins. Returns null while no row matches, which
// callers use to poll.
PAQuestionRendererNew *rowOf(QTXVerticalList *list, const QString &displayId)
{
    // The list is laid out first so that the loop sees the rows that belong to its present data.
    list->validateNow();
    for (QTXListItemRenderer *row : list->itemRenderers()) {
        auto *question = static_cast<PAQuestionRendererNew *>(row);
        if (question->isVisible() && question->headerText().section(u':', 0, 0).endsWith(displayId))
            return question;
    }
    return nullptr;
}

// An image that compresses badly, so its PNG is well above 200 KB.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed makes the image, and so its encoded size, the same on every run.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A linear congruential step; the unsigned product wraps at 32 bits, which is well
            // defined. The shift below drops the low byte, whose bits repeat with short periods,
            // and leaves 24 bits for red, green and blue. At side 400 that is 160,000 pixels or
            // 480,000 bytes of noise, far above 204,800 even after PNG compression.
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}
} // namespace

// The question list's evidence: the option bar's four requests open the
// pop-over, and what comes back is stored, counted and shown, driven through
// the widgets on a device enrolled against the stand-in services.
class tst_QuestionEvidence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test runs these slots in the order of declaration, so moving one changes the state of the
    // shared device that the others find.
    void policiesOpenOverThePanelAndBackClosesThem();
    void notesSaveOnOkAndOnBackAndThePanelRecounts();
    void attachmentsAreCheckedStoredAndCounted_data();
    void attachmentsAreCheckedStoredAndCounted();
    void oneBackClosesTheViewerAndThePopOver();
    void photoFromTheCameraIsStoredAsJpegAndCounted();
    void failedWritesAreShownWithTheirMessage();
    // Last: it replaces the device's database.
    void deletedAttachmentStaysGoneAfterASynchronisation();

private:
    PAQuestionViewNew *receivingSection();
    QTXQuestionDetailViewPopOver *openQuestion(PAQuestionViewNew *view, const QString &displayId);
    // The returned pop-over belongs to the view and is gone once it closes; a pointer kept from
    // before must not be used after that.
    QuestionPopOverView *request(PAQuestionViewNew *view, QTXIconBtn *button);
    bool back(PAQuestionViewNew *view);
    void write(const QString &sql);
    QList<QVariantMap> attachments(const QString &seq);

    test::DemoDevice m_demo;
    // The fakes are handed to the screens by address, so they have to stay alive as long as the
    // screens can call them.
    test::RecordingFileChooser m_chooser;
    test::RecordingFileReader m_reader;
    test::FakePhotoLibrary m_library;
    // Counts the frame sources handed out over the whole run. It isn't reset between tests, so a
    // test compares it with a value it took beforehand.
    int m_launches = 0;
    QTemporaryDir m_files;
};

// Runs once; if a check in here fails, Qt Test runs none of the test functions.
void tst_QuestionEvidence::initTestCase()
{
    test::dropOffscreenSizeHintNotice();
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // The slide time of 0 spares the tests the panel's animation. There is no still camera, so
    // pictures come from the frame source: each call of the lambda counts one launch and passes a
    // new fake to the caller, who owns it. The lambda captures this, so the test object must
    // outlive the screens.
    PerformScreens::registerScreens(m_demo.device->app,
        ScreenServices{
            .database = m_demo.device->db, .session = m_demo.device->session, .fileChooser = &m_chooser},
        {.panelSlideMs = 0,
            .evidence = {.attachments
                = {.fileReader = &m_reader, .photoLibrary = &m_library, .desktopFileDialog = false},
                .camera = {.stillCamera = nullptr, .frameSource = [this]() -> std::unique_ptr<FrameSource> {
                               ++m_launches;
                               return std::make_unique<FakeFrameSource>();
                           }}}});
    m_demo.enrol();
}

void tst_QuestionEvidence::cleanupTestCase()
{
    m_demo.stop();
}

void tst_QuestionEvidence::init()
{
    // The pattern matches any text, so one warning logged during a test fails it. Qt Test drops
    // such a setting when a test function ends, which is why it is made here, before each one, and
    // not once in initTestCase.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // A phone: Browse takes the photo library when it has one, else the files.
    AuditConstants::setDeviceType(ZorvikUtils::DEVICE_ANDROID);
}

void tst_QuestionEvidence::cleanup()
{
    // This also runs after a test that failed half way. A failed check returns at once and may
    // leave an alert, a message box or the library switch behind, and the next test would then tap
    // into the wrong window or browse the wrong source.
    AlertManager::closeAlert();
    for (QWidget *box : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(box))
            box->close();
    m_library.browsable = true;
}

// Runs a statement and waits until the pending writes are done, so a read that follows sees its
// effect. A failed QVERIFY only leaves this helper: the test is marked as failed, but the caller
// carries on.
void tst_QuestionEvidence::write(const QString &sql)
{
    m_demo.device->db.executeNonQuery(sql);
    QVERIFY(m_demo.device->db.waitForWrites());
}

// Reads the stored attachments of one question, oldest first, with the ID settling equal dates.
// Callers rely on that order when they take last() as the row just added.
QList<QVariantMap> tst_QuestionEvidence::attachments(const QString &seq)
{
    return m_demo.device->db
        .executeQuery(u"SELECT * FROM nv_attachments WHERE NVAT_ATTRIBUTE2 = 'QUESTION' AND "
                      "NVAT_ATTRIBUTE3 = :seq ORDER BY CREATE_DATE, ID"_s,
            {u":seq"_s}, {seq})
        .toMaps();
}

PAQuestionViewNew *tst_QuestionEvidence::receivingSection()
{
    return test::openSection(*m_demo.device, QString::fromLatin1(AUDIT), u"Receiving"_s);
}

// Taps the question's row and returns its detail panel once it can be used: open, with its answer
// control built and its blocker hidden. Returns null if either wait runs out, so callers check the
// result before going on.
QTXQuestionDetailViewPopOver *tst_QuestionEvidence::openQuestion(
    PAQuestionViewNew *view, const QString &displayId)
{
    PAQuestionRendererNew *row = nullptr;
    // The row is looked up afresh in each poll, because the list may still be filling when the
    // section has just opened.
    if (!QTest::qWaitFor([&] { return (row = rowOf(view->list(), displayId)) != nullptr; }))
        return nullptr;
    tap(row);
    QTXQuestionDetailViewPopOver *panel = nullptr;
    if (!QTest::qWaitFor([&] {
            return (panel = view->detailPanel()) && panel->isOpen() && panel->answerControl()
                && !panel->blocker()->isVisible();
        }))
        return nullptr;
    return panel;
}

// Taps a button of the option bar and waits for the view to show an open evidence pop-over, or
// returns null on timeout. The layout is forced before returning, so callers can measure and tap
// its children at once.
QuestionPopOverView *tst_QuestionEvidence::request(PAQuestionViewNew *view, QTXIconBtn *button)
{
    tap(button);
    QuestionPopOverView *pop = nullptr;
    if (!QTest::qWaitFor([&] { return (pop = view->evidencePanel()) && pop->isOpen(); }))
        return nullptr;
    pop->validateNow();
    return pop;
}

bool tst_QuestionEvidence::back(PAQuestionViewNew *view)
{
    // QPointer turns null when the pop-over is destroyed. The wait therefore ends only when the
    // view has let go of it and the object itself is gone, not merely hidden.
    QPointer<QuestionPopOverView> pop = view->evidencePanel();
    tap(view->backIcon());
    return QTest::qWaitFor([&] { return !view->evidencePanel() && !pop; });
}

void tst_QuestionEvidence::policiesOpenOverThePanelAndBackClosesThem()
{
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    QuestionPopOverView *pop = request(view, panel->optionBar()->policyButton());
    QVERIFY(pop);
    QVERIFY(pop->isForPolicy() && !pop->isForPN());
    // The pop-over fills the whole view and so also covers the detail panel, which the geometry
    // check below confirms.
    QCOMPARE(pop->size(), view->size());
    QTRY_COMPARE(pop->policyPane()->blocks().size(), 1);
    QVERIFY(pop->geometry().contains(panel->geometry()));
    // Copy Same does nothing.
    QVERIFY(back(view));
    // The same pointer as before shows that the panel was kept underneath and not built anew.
    QCOMPARE(view->detailPanel(), panel);
    QVERIFY(panel->isVisible());
}

void tst_QuestionEvidence::notesSaveOnOkAndOnBackAndThePanelRecounts()
{
    // Gives the stored notes as "CODE=text", sorted by code, so that two snapshots can be compared
    // as plain lists.
    const auto stored = [this] {
        QStringList notes;
        for (const QVariantMap &row :
            m_demo.device->db
                .executeQuery(u"SELECT PN_CODE, ADDL_NOTES FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = :q "
                              "ORDER BY PN_CODE"_s,
                    {u":q"_s}, {receiving()})
                .toMaps())
            notes << row.value(u"PN_CODE"_s).toString() + u'=' + row.value(u"ADDL_NOTES"_s).toString();
        return notes;
    };
    const QStringList before = stored();
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->optionBar()->pnCount(), 1);
    QuestionPopOverView *pop = request(view, panel->optionBar()->notesButton());
    QVERIFY(pop);
    // The panel is hidden while the notes are open.
    QVERIFY(!panel->isVisible());
    PAPreDefNotedRenderer *temperature = nullptr;
    // The row is found by its code and not by its position, so the order of the notes in the list
    // doesn't matter.
    for (auto *row : rowsOf<PAPreDefNotedRenderer>(pop->notesPane()->list()))
        if (row->note()->value(u"CODE"_s).toString() == u"TEMP_HIGH"_s)
            temperature = row;
    QVERIFY(temperature);
    tap(temperature->checkBox());
    // OK stores the choice and the text at once; the pop-over stays.
    tap(temperature->notesBox());
    QVERIFY(pop->noteEditor());
    QTest::keyClicks(pop->noteEditor()->ta()->textArea(), u"Read 9 degrees"_s);
    tap(pop->noteEditor()->okBtn());
    QTRY_VERIFY(stored().contains(u"TEMP_HIGH=Read 9 degrees"_s));
    QCOMPARE(view->evidencePanel(), pop);
    // Saving shows the busy indicator; the next tap waits until it has gone.
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // Back saves again, closes, and the panel comes back with its new count.
    tap(temperature->checkBox());
    // The second tap has cleared TEMP_HIGH again, so the save made by Back must remove the row
    // that OK stored. The table then equals the first snapshot and the count is back at 1.
    QVERIFY(back(view));
    QTRY_COMPARE(stored(), before);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->optionBar()->pnCount(), 1);
    // Opened again the choice is as stored.
    pop = request(view, panel->optionBar()->notesButton());
    QVERIFY(pop);
    pop->paneHeader()->validateNow();
    // One note chosen out of three.
    QCOMPARE(pop->paneHeader()->fieldTxt(), u"1/3"_s);
    tap(rowsOf<PAPreDefNotedRenderer>(pop->notesPane()->list()).first()->checkBox());
    QVERIFY(back(view));
    // Ticking one more note raises the count from 1 to 2. It is polled, since the recount may
    // arrive after the pop-over has closed.
    QTRY_COMPARE(panel->optionBar()->pnCount(), 2);
    // As the server has it for the other cases.
    write(
        u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A1001-1001-10001-1' AND PN_CODE <> 'NO_PROBE'"_s);
}

// Each row names a file, its size, the name to type, and either the refusal expected or the type
// to be stored. An empty refusal means that the attachment goes through, so the type column
// matters only then.
void tst_QuestionEvidence::attachmentsAreCheckedStoredAndCounted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size"); // -1: a photo from the library
    QTest::addColumn<QString>("typedName"); // null: the name the pane proposes
    QTest::addColumn<QString>("refusal"); // the alert, or the pane's message with a leading '!'
    QTest::addColumn<QString>("type");
    const QString title = test::text("AuditPerformAttachmentMessageAlertTitle");
    const QString tooLarge = test::text("AuditPerformAttachmentMessageSizeError");
    // The limit is inclusive: 200 * 1024 = 204,800 bytes pass, and the next row's 204,801 do not.
    QTest::newRow("200 KiB") << u"dock.png"_s << 200 * 1024 << QString() << QString() << u"PHOTO"_s;
    QTest::newRow("one byte more, refused unread")
        << u"dock.png"_s << 200 * 1024 + 1 << QString() << u"!"_s + tooLarge << QString();
    // A library picture has no file size to check beforehand, so this refusal comes as an alert
    // after Attach and not as the pane's own message.
    QTest::newRow("library image above the limit")
        << QString() << -1 << QString() << title + u'|' + tooLarge << QString();
    // The two sides of the name limit: 63 characters are stored, 64 are refused.
    QTest::newRow("name of 63") << u"a.jpg"_s << 100 << QString(63, u'n') << QString() << u"PHOTO"_s;
    QTest::newRow("name of 64") << u"a.jpg"_s << 100 << QString(64, u'n')
                                << title + u'|' + test::text("AuditPerformAttachmentMessageAttachFilename")
                                << QString();
    QTest::newRow("empty name") << u"a.jpg"_s << 100 << u""_s << QString() << u"PHOTO"_s;
    // The type follows the extension, whatever its case. The test files hold nothing but the
    // letter p, so their content can't decide it.
    QTest::newRow("JPG in capitals") << u"SHELF.JPG"_s << 100 << QString() << QString() << u"PHOTO"_s;
    QTest::newRow("pdf") << u"invoice.pdf"_s << 100 << QString() << QString() << u"OTHER"_s;
}

void tst_QuestionEvidence::attachmentsAreCheckedStoredAndCounted()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(QString, typedName);
    QFETCH(QString, refusal);
    QFETCH(QString, type);
    const QList<QVariantMap> before = attachments(receiving());
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    QTXQuestionOptions *bar = panel->optionBar();
    QCOMPARE(bar->attachmentCount(), before.size());
    QuestionPopOverView *pop = request(view, bar->attachmentsButton());
    QVERIFY(pop);
    QTXAttachmentComp *pane = pop->attachmentPane();
    QVERIFY(pane);
    QCOMPARE(rowsOf<PAAttachmentsRenderer>(pane->list()).size(), before.size());

    // A negative size selects the photo library; any other size switches it off, so that Browse
    // falls back to the file chooser.
    m_library.browsable = size < 0;
    tap(pane->browseButton());
    if (size < 0) {
        QVERIFY(m_library.pick(noise(400)));
    } else {
        const QString path = m_files.filePath(file);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, 'p'));
        // Closed before it is chosen, so that all bytes are on disk when the size is looked at.
        out.close();
        QVERIFY(m_chooser.choose(path));
    }
    if (refusal.startsWith(u'!')) {
        // The pane says it in the host's words and reads nothing.
        QTRY_VERIFY(pane->messageBox() && pane->messageBox()->isVisible());
        QCOMPARE(pane->messageBox()->text(), refusal.mid(1));
        // Still empty, which shows that the file was turned down by its size without being loaded.
        QVERIFY(!pane->attachmentData);
        pane->messageBox()->close();
        QVERIFY(back(view));
        QCOMPARE(attachments(receiving()), before);
        return;
    }
    // Attach becomes available only once the chosen content has been taken in.
    QTRY_VERIFY(pane->attachButton()->isEnabled());
    if (!typedName.isNull()) {
        // Cleared as a person clears it, then typed.
        QWidget *input = pane->nameField()->nativeInput();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, typedName);
        // Proves that the field took the whole name. Without it, a field that cut 64 characters
        // short would hide the check made by Attach.
        QCOMPARE(pane->nameField()->text(), typedName);
    }
    tap(pane->attachButton());
    if (!refusal.isEmpty()) {
        QTRY_COMPARE(alertText(), refusal);
        AlertManager::closeAlert();
        // Nothing is stored and the pane stays for another choice.
        QTest::qWait(50);
        // The short wait gives an unwanted write or close time to show itself before the state is
        // compared.
        QCOMPARE(view->evidencePanel(), pop);
        QCOMPARE(attachments(receiving()), before);
        QVERIFY(back(view));
        return;
    }
    // Stored: the pop-over closes, and the count follows 300 ms later.
    QTRY_VERIFY(!view->evidencePanel());
    const QList<QVariantMap> after = attachments(receiving());
    QCOMPARE(after.size(), before.size() + 1);
    const QVariantMap added = after.last();
    QCOMPARE(added.value(u"ATTACHMENT_TYPE"_s).toString(), type);
    QCOMPARE(added.value(u"ATTACHMENT_NAME"_s).toString(), typedName.isNull() ? file : typedName);
    // A file is stored byte for byte, so its size must not change.
    QCOMPARE(added.value(u"ATTACHMENT"_s).toByteArray().size(), size);
    QCOMPARE(added.value(u"OBJECT_REF"_s).toString(), QString::fromLatin1(AUDIT));
    QCOMPARE(added.value(u"FACILITY_CODE"_s).toString(), u"F-301"_s);
    QCOMPARE(added.value(u"CREATE_USER"_s).toString(), u"jdoe"_s);
    // The new count has to reach three places: the option bar, the badge on its button and the
    // question's own record, which holds it as text.
    QTRY_COMPARE(bar->attachmentCount(), after.size());
    QCOMPARE(bar->attachmentsButton()->count(), after.size());
    QCOMPARE(view->openQuestion()->text(u"ATTACH_COUNT"_s), QString::number(after.size()));
    write(u"DELETE FROM nv_attachments WHERE ID = '"_s + added.value(u"ID"_s).toString() + u'\'');
}

void tst_QuestionEvidence::oneBackClosesTheViewerAndThePopOver()
{
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    QuestionPopOverView *pop = request(view, panel->optionBar()->attachmentsButton());
    QVERIFY(pop);
    const QList<PAAttachmentsRenderer *> rows = rowsOf<PAAttachmentsRenderer>(pop->attachmentPane()->list());
    QVERIFY(!rows.isEmpty());
    tap(rows.first()->thumbnail());
    // Tracked with a QPointer, because the viewer is destroyed together with the pop-over and is
    // tested for that below.
    QPointer<QTXImageViewer> viewer = pop->imageViewer();
    QVERIFY(viewer && pop->isImageViewerOpen());
    QVERIFY(back(view));
    QTRY_VERIFY(!viewer);
    QCOMPARE(view->detailPanel(), panel);
}

void tst_QuestionEvidence::photoFromTheCameraIsStoredAsJpegAndCounted()
{
    const QList<QVariantMap> before = attachments(receiving());
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    // Earlier tests may have started the camera already, so only the difference counts.
    const int launches = m_launches;
    QuestionPopOverView *pop = request(view, panel->optionBar()->cameraButton());
    QVERIFY(pop);
    CamContainer *camera = pop->camera();
    QVERIFY(camera);
    QTRY_COMPARE(m_launches, launches + 1);
    // A turn while the camera is open lays it out again; nothing starts anew.
    const int inset = QuestionPopOverView::PANE_INSET;
    // The pane is centred with half the inset on each side and takes the full height. With an
    // inset of 40, for example, a view 1024 wide would give x = 20 and a width of 984.
    QTRY_COMPARE(camera->geometry(), QRect(inset / 2, 0, 1024 - inset, pop->height()));
    m_demo.device->app.resize(768, 1024);
    QTRY_COMPARE(pop->width(), 768);
    QTRY_COMPARE(camera->geometry(), QRect(inset / 2, 0, 768 - inset, pop->height()));
    // Twice the resize delay, so that a late reaction to the turn would have happened before the
    // launches are counted again.
    QTest::qWait(PAQuestionViewNew::RESIZE_DELAY_MS * 2);
    QCOMPARE(m_launches, launches + 1);
    QCOMPARE(camera->launches(), 1);
    // The window is shared with the tests that follow, so it goes back to its first size.
    m_demo.device->app.resize(1024, 768);
    QTRY_COMPARE(pop->width(), 1024);
    QTRY_COMPARE(camera->geometry(), QRect(inset / 2, 0, 1024 - inset, pop->height()));

    QTRY_VERIFY(camera->captureIcon() && camera->captureIcon()->isEnabled());
    tap(camera->captureIcon());
    const qint64 from = QDateTime::currentMSecsSinceEpoch();
    tap(camera->acceptIcon());
    QTRY_VERIFY(!view->evidencePanel());
    QTRY_COMPARE(attachments(receiving()).size(), before.size() + 1);
    const QVariantMap photo = attachments(receiving()).last();
    const QString name = photo.value(u"ATTACHMENT_NAME"_s).toString();
    QVERIFY2(name.startsWith(u"zorvikcap_"_s) && name.endsWith(u".png"_s), qPrintable(name));
    // The prefix has 10 characters and ".png" has 4, so the number is what remains after taking
    // off 14. A name of 27 characters leaves 13 digits, a time in milliseconds.
    const qint64 stamp = name.mid(10, name.size() - 14).toLongLong();
    // The second of slack admits a stamp taken at the capture, just before the start time was
    // read. Text that is no number converts to 0 and fails the lower bound.
    QVERIFY(stamp >= from - 1000 && stamp <= QDateTime::currentMSecsSinceEpoch());
    // JPEG bytes under the ".png" name; 'PHOTO' whatever the name says.
    QVERIFY(photo.value(u"ATTACHMENT"_s).toByteArray().startsWith("\xFF\xD8\xFF"));
    QCOMPARE(photo.value(u"ATTACHMENT_TYPE"_s).toString(), u"PHOTO"_s);
    QTRY_COMPARE(panel->optionBar()->attachmentCount(), before.size() + 1);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    write(u"DELETE FROM nv_attachments WHERE ID = '"_s + photo.value(u"ID"_s).toString() + u'\'');
}

// Makes the database itself refuse writes and checks that its message reaches the user for a file,
// a removal, a photo and a note. RAISE(ABORT) undoes the statement and returns the given text as
// the error.
void tst_QuestionEvidence::failedWritesAreShownWithTheirMessage()
{
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    write(u"CREATE TRIGGER refuse_attachments BEFORE INSERT ON nv_attachments "
          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    write(u"CREATE TRIGGER refuse_removals BEFORE DELETE ON nv_attachments "
          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    write(u"CREATE TRIGGER refuse_notes BEFORE INSERT ON nv_audit_qdtl_adnl_note "
          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s);
    // Dropped on every way out, including a failed check; otherwise the triggers would go on
    // blocking the tests that follow.
    const auto dropTriggers = qScopeGuard([this] {
        write(u"DROP TRIGGER refuse_attachments"_s);
        write(u"DROP TRIGGER refuse_removals"_s);
        write(u"DROP TRIGGER refuse_notes"_s);
    });
    const QString title = test::text("AuditPerformAttachmentMessageAlertTitle");
    const QString full = u"the disk is full"_s;

    // A file.
    QuestionPopOverView *pop = request(view, panel->optionBar()->attachmentsButton());
    QVERIFY(pop);
    m_library.browsable = false;
    tap(pop->attachmentPane()->browseButton());
    const QString path = m_files.filePath(u"fails.jpg"_s);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("jpeg");
    out.close();
    QVERIFY(m_chooser.choose(path));
    QTRY_VERIFY(pop->attachmentPane()->attachButton()->isEnabled());
    tap(pop->attachmentPane()->attachButton());
    QTRY_VERIFY(alertText().startsWith(title + u'|') && alertText().contains(full));
    AlertManager::closeAlert();
    // A refused write closes the attachment pop-over just as a successful one does, so it has to
    // be requested again for the next step.
    QTRY_VERIFY(!view->evidencePanel());

    // A removal.
    pop = request(view, panel->optionBar()->attachmentsButton());
    QVERIFY(pop);
    const QList<PAAttachmentsRenderer *> rows = rowsOf<PAAttachmentsRenderer>(pop->attachmentPane()->list());
    QVERIFY(!rows.isEmpty());
    const int count = rows.size();
    tap(rows.first()->deleteTapArea());
    QTRY_VERIFY(alertText().startsWith(title + u'|') && alertText().contains(full));
    AlertManager::closeAlert();
    QTRY_VERIFY(!view->evidencePanel());
    // The row is still there: the number of rows listed before the tap equals the number stored
    // after it.
    QCOMPARE(attachments(receiving()).size(), count);

    // A photo.
    pop = request(view, panel->optionBar()->cameraButton());
    QVERIFY(pop);
    QTRY_VERIFY(pop->camera()->captureIcon() && pop->camera()->captureIcon()->isEnabled());
    tap(pop->camera()->captureIcon());
    tap(pop->camera()->acceptIcon());
    QTRY_VERIFY(alertText().startsWith(title + u'|') && alertText().contains(full));
    AlertManager::closeAlert();
    QCOMPARE(attachments(receiving()).size(), count);

    // Predefined notes: OK keeps the pop-over for another try, Back closes and says so.
    pop = request(view, panel->optionBar()->notesButton());
    QVERIFY(pop);
    PAPreDefNotedRenderer *first = rowsOf<PAPreDefNotedRenderer>(pop->notesPane()->list()).first();
    tap(first->notesBox());
    tap(pop->noteEditor()->okBtn());
    // Notes report under the title "Error", not under the one used for attachments.
    QTRY_VERIFY(alertText().startsWith(u"Error|"_s) && alertText().contains(full));
    AlertManager::closeAlert();
    QCOMPARE(view->evidencePanel(), pop);
    // Closing doesn't depend on the save: Back succeeds, and the alert with the database's text
    // follows.
    QVERIFY(back(view));
    QTRY_VERIFY(alertText().contains(test::text("AuditPerformPredefinedNotesNotSaved")));
    QVERIFY(alertText().contains(full));
    AlertManager::closeAlert();
}

void tst_QuestionEvidence::deletedAttachmentStaysGoneAfterASynchronisation()
{
    const QList<QVariantMap> before = attachments(receiving());
    QVERIFY(!before.isEmpty());
    PAQuestionViewNew *view = receivingSection();
    QVERIFY(view);
    QTXQuestionDetailViewPopOver *panel = openQuestion(view, u"1.1"_s);
    QVERIFY(panel);
    QuestionPopOverView *pop = request(view, panel->optionBar()->attachmentsButton());
    QVERIFY(pop);
    const QList<PAAttachmentsRenderer *> rows = rowsOf<PAAttachmentsRenderer>(pop->attachmentPane()->list());
    QCOMPARE(rows.size(), before.size());
    // Copied before the tap, because the row widget goes away with the pop-over.
    const QString removed = rows.first()->attachment().attachmentID;
    tap(rows.first()->deleteTapArea());
    QTRY_COMPARE(alertText(), u"File Operation|Delete Successful"_s);
    AlertManager::closeAlert();
    QTRY_VERIFY(!view->evidencePanel());
    QTRY_COMPARE(panel->optionBar()->attachmentCount(), before.size() - 1);

    // The deletion has so far been made on the device only. After the synchronisation the server's
    // own table is asked for the ID, and the device's table is counted again to see that the row
    // was not brought back.
    QVERIFY(m_demo.synchronise());
    SqlResult server;
    QString error;
    QVERIFY2(m_demo.services->database().connection().query(
                 u"SELECT ID FROM nv_attachments WHERE ID = :id"_s, {u":id"_s}, {removed}, &server, &error),
        qPrintable(error));
    QVERIFY(server.toMaps().isEmpty());
    QCOMPARE(attachments(receiving()).size(), before.size() - 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_QuestionEvidence)
#include "tst_QuestionEvidence.moc"
