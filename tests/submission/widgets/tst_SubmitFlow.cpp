/*
 * Takes a demo visit through the real screens, from enrolment and login to signing, submission and
 * synchronisation, with a development server running in the same process. Setup starts the server
 * first, because the device is enrolled with the address and credentials the server provides. The
 * tests then share helpers that open the visit, answer its questions by SQL, submit it and
 * synchronise. Results are read on both sides, from the device's database and from the server's. A
 * failed check inside a helper leaves just that helper, so callers have to ask whether the test
 * has already failed.
 */
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "database/DatabaseFiles.h"
#include "database/SqliteConnection.h"
#include "devserver/DevServer.h"
#include "devserver/ServerDatabase.h"
#include "devserver/SyncServices.h"
#include "enrolment/ActivationClient.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "platform/core/AppSettings.h"
#include "platform/core/AuditConstants.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "submission/widgets/QTXSignSubmitComp.h"
#include "submission/widgets/QTXSignaturePopOverView.h"
#include "submission/widgets/SignatureCapture.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "submission/widgets/VisitSignature.h"
#include "support/EnrolmentDevice.h"
#include "support/LogCapture.h"
#include "support/RecordingFileChooser.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/widgets/SyncBusyWindow.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/VisitScreens.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using test::tap;

namespace {

// Some SQL texts below spell this number out again, along with audits A1004 and A1005, so they
// have to change together with it.
const QString VISIT = u"V1003"_s;
const QString PASSWORD = u"Audit-2024"_s;

// Encodes a small single-coloured image as PNG in memory. Tests call it again for the expected
// bytes and size, so each call must give the same result: nothing random or time-dependent may go
// in.
QByteArray pngBytes()
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// V1003 signed and submitted through the screens, then sent to the stand-in
// server by an update synchronisation; submitted while the server is away,
// and refused in part by a server that takes no status history. Each test enrols a
// device of its own on a server of its own.
class tst_SubmitFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init();
    void cleanup();
    void signsSubmitsAndUploadsTheVisit();
    void submittedOfflineIsUploadedWhenTheServerIsBack();
    void refusedRowsStayInTheBackupKeptAside();

private:
    PVMainView *openVisit();
    QWidget *barElement(QTXActionBar *bar, const QString &name);
    void answerTheVisit();
    // Signs in the capture panel and submits through the window, which ends on home.
    void signAndSubmit();
    // Submit, its confirmation and the window, up to its Close on home.
    void submitThroughTheWindow(PVMainView *view);
    void synchronise();
    QStringList server(const QString &sql);
    QStringList device(const QString &sql);
    void write(const QString &sql);
    // The stand-in on `port` (0: any) with the data of its work folder (`existing`) or fresh.
    bool startServer(quint16 port, bool existing, QString *error);
    void stopServer();

    // Members are destroyed in reverse order, which matches cleanup: the device goes before the
    // server, the services before the server they were built on, and the folders last.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_serverWork;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SyncServices> m_services;
    // A plain member, so it outlives the device that receives its address. It is shared by all
    // tests, not rebuilt in init.
    test::RecordingFileChooser m_chooser;
    std::unique_ptr<test::EnrolmentDevice> m_device;
};

// Builds and starts the server and its services, then stores the address and credentials for the
// device. Stop a running server first: m_server is replaced before m_services, so the old services
// would briefly outlive the server they were built on. On failure it returns false with the text
// in error, and the half-started objects remain until stopServer.
bool tst_SubmitFlow::startServer(quint16 port, bool existing, QString *error)
{
    DevServer::Options options;
    options.port = port;
    m_server = std::make_unique<DevServer>(options);
    m_services = std::make_unique<SyncServices>(*m_server);
    SyncServices::Options services;
    services.workFolder = m_serverWork->path();
    services.useExistingData = existing;
    // The services start only if the server did, so the error text comes from the first step that
    // failed.
    if (!m_server->start(error) || !m_services->start(services, error))
        return false;
    // Written after the start because with port 0 the real port, and with it the address, is not
    // known earlier.
    AppSettings::setValue(QString(ActivationClient::SETTING_URL), m_server->baseUrl().toString());
    AppSettings::setValue(QString(ActivationClient::SETTING_USERNAME), m_server->data().activationUsername());
    AppSettings::setValue(QString(ActivationClient::SETTING_PASSWORD), m_server->data().activationPassword());
    return true;
}

// The services were built on the server and go first. The work folder is left alone, so a later
// startServer can pick up the same data.
void tst_SubmitFlow::stopServer()
{
    m_services.reset();
    m_server.reset();
}

void tst_SubmitFlow::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // These holders are global to the process, so whatever an earlier test left in them has to be
    // cleared before a new device is built.
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_storage = std::make_unique<test::TestStorage>();
    m_serverWork = std::make_unique<QTemporaryDir>();
    QString error;
    // Needs m_serverWork for its path and must come before the device, which is activated with the
    // settings stored here.
    QVERIFY2(startServer(0, false, &error), qPrintable(error));
    m_device = std::make_unique<test::EnrolmentDevice>(m_storage->path(),
        test::DeviceOptions{.pinIterations = 2000, .fileChooser = &m_chooser},
        test::DeviceStart{.size = {1024, 768}});
    // The visit screens must be registered before openVisit can push one.
    VisitScreens::registerScreens(m_device->app,
        ScreenServices{.database = m_device->db, .session = m_device->session, .fileChooser = &m_chooser});
    // The device is activated first; the user then logs in and sets a PIN.
    test::activate(*m_device, u"ZRV-DEMO-2024"_s);
    test::logInAndSetPin(*m_device, u"jdoe"_s, PASSWORD, u"Ab12"_s);
    m_device->nav()->setTransitionDuration(0);
}

void tst_SubmitFlow::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // A test that failed halfway can leave an alert open, which would otherwise still be there for
    // the next one.
    AlertManager::closeAlert();
    // The device goes while the server and the storage folder still exist, and the folders go
    // after everything that works in them.
    m_device.reset();
    stopServer();
    m_serverWork.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
}

// Runs a statement on the device and waits for it, so the next read sees the change.
void tst_SubmitFlow::write(const QString &sql)
{
    m_device->db.executeNonQuery(sql);
    QVERIFY(m_device->db.waitForWrites());
}

// Returns the first column of each row as text; queries that need more join their columns with ||.
// A failed query gives a single entry starting with "error: ", so the comparison that follows
// prints the SQL message.
QStringList tst_SubmitFlow::server(const QString &sql)
{
    SqlResult rows;
    QString error;
    if (!m_services->database().connection().query(sql, {}, {}, &rows, &error))
        return {u"error: "_s + error};
    QStringList values;
    for (const SqlRow &row : rows)
        values << row.first().toString();
    return values;
}

QStringList tst_SubmitFlow::device(const QString &sql)
{
    QStringList values;
    for (const SqlRow &row : m_device->db.executeQuery(sql))
        values << row.first().toString();
    return values;
}

// Searches the visible elements only, so a hidden button gives null just like a missing one, and
// the caller's check catches both.
QWidget *tst_SubmitFlow::barElement(QTXActionBar *bar, const QString &name)
{
    for (QWidget *w : bar->visibleElements()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// Pushes the visit's screen and waits until it has finished preparing. Returns null after 20
// seconds, so callers check the pointer before using it.
PVMainView *tst_SubmitFlow::openVisit()
{
    m_device->nav()->pushView(QString(ScreenNames::PV_MAIN_VIEW), VISIT);
    PVMainView *view = nullptr;
    // The view is looked up anew on each poll, since it may not be the current screen yet, and the
    // pointer is kept once it is found.
    if (!QTest::qWaitFor(
            [&] { return (view = m_device->view<PVMainView>()) && !view->isPreparing(); }, 20000))
        return nullptr;
    view->setPanelSlideDuration(0);
    return view;
}

// Synchronises through the screens as a user would. It starts by going back to home, so it can be
// called from any screen on the stack.
void tst_SubmitFlow::synchronise()
{
    m_device->nav()->popToFirstView();
    QTXHomeView *home = nullptr;
    // The tiles can appear later than the view itself, so both are waited for before the first
    // tile, which opens the synchronisation, is tapped.
    QVERIFY(QTest::qWaitFor(
        [&] { return (home = m_device->view<QTXHomeView>()) && !home->actionItems()->tiles().isEmpty(); }));
    tap(home->actionItems()->tiles().first());
    QTXSynchronizeView *sync = nullptr;
    QTRY_VERIFY((sync = m_device->view<QTXSynchronizeView>()) != nullptr);
    // The server's list keeps growing, so the count is taken before the tap. A second run in the
    // same test starts from 1 and waits for 2.
    const int acknowledged = int(m_services->data().acknowledgedFiles().size());
    test::type(sync->passwordField(), PASSWORD);
    tap(sync->syncButton());
    QTRY_VERIFY_WITH_TIMEOUT(m_services->data().acknowledgedFiles().size() == acknowledged + 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->view<QTXHomeView>() != nullptr, 30000);
    // Home can be showing while the busy indicator still covers it, and a tap would then not reach
    // the screen.
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_SubmitFlow::answerTheVisit()
{
    // Every question of the visit answered with its best option, as the auditor would.
    write(u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = (SELECT d.QA_SEQ FROM "
          u"nv_at_sec_ques_dtls d "
          "WHERE d.ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ ORDER BY d.ANS_SCORE DESC LIMIT 1) "
          "WHERE AUDIT_NO IN (SELECT AUDIT_NO FROM nv_audits WHERE VISIT_NO = 'V1003')"_s);
}

void tst_SubmitFlow::signAndSubmit()
{
    PVMainView *view = openVisit();
    QVERIFY(view);
    answerTheVisit();
    tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
    QTXSignSubmitComp *tab = nullptr;
    // The tab body may be created after the tap, so the cast is repeated until it succeeds.
    QTRY_VERIFY((tab = qobject_cast<QTXSignSubmitComp *>(view->tabBody(PVMainView::SIGN_SUBMIT))) != nullptr);
    // An alert left open here could later be mistaken for the submit confirmation, because
    // submitThroughTheWindow taps whichever alert is open.
    AlertManager::closeAlert();
    tap(tab->signature()->captureButton());
    QTRY_VERIFY(view->signaturePopUp() && view->signaturePopUp()->isOpen());
    auto *panel = qobject_cast<QTXSignaturePopOverView *>(view->signaturePopUp());
    QVERIFY(panel);
    // Press, move and release at three different points make one stroke.
    QTest::mousePress(panel->signature(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(panel->signature(), QPoint(160, 90));
    QTest::mouseRelease(panel->signature(), Qt::LeftButton, {}, QPoint(260, 60));
    tap(panel->saveButton());
    // The panel closes once the signature is taken over. The pane's own Save is not pressed here.
    QTRY_VERIFY(!view->signaturePopUp());
    // Submit saves the new signature first.
    submitThroughTheWindow(view);
}

void tst_SubmitFlow::submitThroughTheWindow(PVMainView *view)
{
    QWidget *submit = barElement(view->actionBar(), u"snsSubmit"_s);
    QVERIFY(submit && submit->isEnabled());
    tap(submit);
    QTRY_VERIFY(AlertManager::isOpen());
    // The alert's button confirms the submission; the window opens only after that.
    tap(AlertManager::currentPopUp()->button());
    QTRY_VERIFY_WITH_TIMEOUT(!ModalPopUp::openOver(m_device->nav()).isEmpty(), 10000);
    // Taking the first pop-up relies on the wait above, which has shown that the list is not
    // empty.
    auto *window
        = qobject_cast<SubmitAuditWindow *>(ModalPopUp::openOver(m_device->nav()).first()->content());
    QVERIFY(window);
    // Waits for either end state, so that a failed submission is reported at once by the
    // comparison below and not after the full 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        window->currentState() == u"complete"_s || window->currentState() == u"error"_s, 30000);
    QCOMPARE(window->currentState(), u"complete"_s);
    // Home is already the current screen while the window is still open over it.
    QCOMPARE(m_device->screen(), QString(ScreenNames::HOME_VIEW));
    tap(window->closeButton());
    QTRY_VERIFY(ModalPopUp::openOver(m_device->nav()).isEmpty());
    // Callers query the tables next, so the writes have to be finished.
    QVERIFY(m_device->db.waitForWrites());
}

void tst_SubmitFlow::submittedOfflineIsUploadedWhenTheServerIsBack()
{
    // Read before stopServer destroys the server object that knows it. The same port is needed
    // later, because the device keeps the address it was given at enrolment.
    const quint16 port = m_server->port();
    stopServer();
    // Nothing of the submission needs the server.
    signAndSubmit();
    // The checks in signAndSubmit return from that function only, so without this test the rest
    // would run on a visit that was not submitted.
    if (QTest::currentTestFailed())
        return;
    // Submitted locally and still marked dirty: the rows wait on the device for the next
    // synchronisation.
    QCOMPARE(
        device(u"SELECT AUDIT_STATUS || '/' || DIRTY_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"SUBMITTED/Y"_s});
    QCOMPARE(
        device(u"SELECT FROM_STATUS || '>' || TO_STATUS || ' ' || DIRTY_FLG FROM NV_AUDIT_STATUS_HISTORY "
               "WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"CREATED>SUBMITTED Y"_s});

    // Back on the address the device knows, with the data it had.
    QString error;
    QVERIFY2(startServer(port, true, &error), qPrintable(error));
    synchronise();
    QCOMPARE(server(u"SELECT AUDIT_STATUS FROM nv_audit_perform WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"SUBMITTED"_s});
    QCOMPARE(server(u"SELECT FROM_STATUS || '>' || TO_STATUS FROM NV_AUDIT_STATUS_HISTORY "
                    "WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"CREATED>SUBMITTED"_s});
    // One signature for each of the audits A1004 and A1005.
    QCOMPARE(server(u"SELECT COUNT(*) FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE'"_s),
        QStringList{u"2"_s});
    // Sent once: the device's rows are clean after the server-built file came down.
    QCOMPARE(
        device(u"SELECT COUNT(*) FROM NV_AUDIT_STATUS_HISTORY WHERE DIRTY_FLG = 'Y'"_s), QStringList{u"0"_s});
}

void tst_SubmitFlow::refusedRowsStayInTheBackupKeptAside()
{
    signAndSubmit();
    if (QTest::currentTestFailed())
        return;
    // A server that refuses the status history's rows, as one without the
    // table would; the stand-in still needs the table to build the device's file.
    QString error;
    // RAISE(ABORT) undoes the insert and passes its message on as the SQL error. Other tables are
    // not affected, so the rest of the upload can still succeed.
    QVERIFY2(m_services->database().connection().execute(
                 u"CREATE TRIGGER refuse_history BEFORE INSERT ON NV_AUDIT_STATUS_HISTORY "
                 "BEGIN SELECT RAISE(ABORT, 'no such table: NV_AUDIT_STATUS_HISTORY'); END"_s,
                 &error),
        qPrintable(error));

    // The synchronisation as its window shows it.
    SynchronizationSuiteClient suite(m_device->db);
    suite.setUrl(m_server->syncUrl().toString());
    suite.setCode(u"ZRV-DEMO-2024"_s);
    suite.setCredentials(u"jdoe"_s, PASSWORD);
    auto *window = new SyncBusyWindow;
    window->setControl(&suite);
    ModalPopUp::open(window, m_device->nav());
    suite.synchronize(QDateTime::currentDateTime().addSecs(-60));
    // Both error states end the wait, but only the one that completed with errors is accepted
    // below.
    QTRY_VERIFY_WITH_TIMEOUT(window->currentState() == QString(SyncBusyWindow::STATE_COMPLETE_WITH_ERROR)
            || window->currentState() == QString(SyncBusyWindow::STATE_ERROR),
        60000);
    QCOMPARE(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE_WITH_ERROR));
    auto *notice = window->findChild<QLabel *>(u"syncBusyNotice"_s);
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), ResourceManager::instance().getString(u"SyncWindowRequestErrorsNotice"_s));
    // What the server took is there; the history row is not.
    QCOMPARE(server(u"SELECT AUDIT_STATUS FROM nv_audit_perform WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"SUBMITTED"_s});
    QCOMPARE(server(u"SELECT COUNT(*) FROM NV_AUDIT_STATUS_HISTORY"_s), QStringList{u"0"_s});

    // The device's file from before the run is kept aside, with the row the server refused.
    const QStringList kept
        = QDir(m_storage->path()).entryList({QString(DatabaseFiles::KEPT_BACKUP_PREFIX) + u'*'}, QDir::Files);
    // Exactly one file: the single run of this test left one backup.
    QCOMPARE(kept.size(), 1);
    SqliteConnection backup;
    // Opened read-only, so that looking at the kept file cannot change it.
    QVERIFY2(backup.openReadOnly(QDir(m_storage->path()).filePath(kept.first()), &error), qPrintable(error));
    SqlResult rows;
    QVERIFY2(backup.query(u"SELECT FROM_STATUS || '>' || TO_STATUS || ' ' || DIRTY_FLG FROM "
                          "NV_AUDIT_STATUS_HISTORY WHERE AUDIT_NO = 'A1004'"_s,
                 {}, {}, &rows, &error),
        qPrintable(error));
    QCOMPARE(rows.size(), 1);
    // The row is still marked dirty in the backup, so the refused change and its pending state are
    // both preserved.
    QCOMPARE(rows.first().first().toString(), u"CREATED>SUBMITTED Y"_s);
    window->continueButton()->click();
}

void tst_SubmitFlow::signsSubmitsAndUploadsTheVisit()
{
    test::LogCapture captured;
    PVMainView *view = openVisit();
    QVERIFY(view);
    answerTheVisit();

    // Signed in the capture panel and stored with the pane's Save.
    tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
    auto *tab = qobject_cast<QTXSignSubmitComp *>(view->tabBody(PVMainView::SIGN_SUBMIT));
    QTRY_VERIFY((tab = qobject_cast<QTXSignSubmitComp *>(view->tabBody(PVMainView::SIGN_SUBMIT))) != nullptr);
    // With every question answered the visit has no findings. If there are some, the first one is
    // printed as the reason.
    QVERIFY2(view->findings().isEmpty(), qPrintable(view->findings().value(0).toString()));
    AlertManager::closeAlert();
    VisitSignature *pane = tab->signature();
    QCOMPARE(pane->skinState(), u"normal"_s);
    tap(pane->captureButton());
    QTRY_VERIFY(view->signaturePopUp() && view->signaturePopUp()->isOpen());
    auto *panel = qobject_cast<QTXSignaturePopOverView *>(view->signaturePopUp());
    QVERIFY(panel);
    QTest::mousePress(panel->signature(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(panel->signature(), QPoint(160, 90));
    QTest::mouseRelease(panel->signature(), Qt::LeftButton, {}, QPoint(260, 60));
    tap(panel->saveButton());
    QTRY_VERIFY(!view->signaturePopUp());
    // The drawn bytes are available in the pane as soon as the panel closes, before its Save has
    // stored anything.
    const QByteArray drawn = pane->signatureData();
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(pane->skinState(), u"loaded"_s);
    tap(pane->saveButton());
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), u"Save Successful"_s);
    AlertManager::closeAlert();
    QVERIFY(m_device->db.waitForWrites());
    // One signature is stored once for each audit of the visit, hence two rows.
    QCOMPARE(
        m_device->db
            .executeQuery(u"SELECT COUNT(*) AS N FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE' "
                          "AND OBJECT_REF IN ('A1004', 'A1005')"_s)
            .first()
            .value(u"N"_s)
            .toInt(),
        2);
    // The stored signature reaches the server with the next synchronisation.
    synchronise();
    QCOMPARE(server(u"SELECT COUNT(*) FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE'"_s),
        QStringList{u"2"_s});

    // Back on the visit: the stored signature is cleared and an image file chosen instead.
    view = openVisit();
    QVERIFY(view);
    tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
    // The earlier tab belonged to the screen that synchronise left, so the tab and its pane have
    // to be fetched again from the new view.
    QTRY_VERIFY((tab = qobject_cast<QTXSignSubmitComp *>(view->tabBody(PVMainView::SIGN_SUBMIT))) != nullptr);
    AlertManager::closeAlert();
    pane = tab->signature();
    // The stored signature may be loaded after the tab appears, so the state is waited for.
    QTRY_COMPARE(pane->skinState(), u"loaded"_s);
    tap(pane->clearButton());
    QCOMPARE(pane->skinState(), u"normal"_s);
    QTemporaryDir files;
    const QString png = files.filePath(u"facility.png"_s);
    {
        // The inner block closes the file and flushes it to disk before the chooser hands its path
        // over.
        QFile out(png);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(pngBytes());
    }
    tap(pane->browseButton());
    // Answers the file request that the tap on Browse has just raised.
    QVERIFY(m_chooser.choose(png));
    // The chosen file's bytes are taken as they are, without being encoded again.
    QCOMPARE(pane->signatureData(), pngBytes());

    // Submit saves the tab's changes first, then scores, grades and submits.
    submitThroughTheWindow(view);
    if (QTest::currentTestFailed())
        return;

    synchronise();
    // The best options give a final score of 10 and the result PASS. The user jdoe arrives in
    // upper case.
    QCOMPARE(
        server(
            u"SELECT COMPLETED_FLG || '/' || AUDIT_STATUS || '/' || MODIFY_USER || '/' || FINAL_SCORE || '/' "
            "|| AUDIT_RESULT FROM nv_audit_perform WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"Y/SUBMITTED/JDOE/10/PASS"_s});
    QCOMPARE(
        server(u"SELECT FROM_STATUS || '>' || TO_STATUS || ' ' || CHANGED_BY FROM NV_AUDIT_STATUS_HISTORY "
               "WHERE AUDIT_NO = 'A1004'"_s),
        QStringList{u"CREATED>SUBMITTED JDOE"_s});
    // The three open rows become S, while 9004 keeps its X.
    QCOMPARE(
        server(u"SELECT SEQ || RECORD_STATUS_FLG FROM nvi_epsf_dtls WHERE VISIT_NO = 'V1003' ORDER BY SEQ"_s),
        (QStringList{u"9001S"_s, u"9002S"_s, u"9003S"_s, u"9004X"_s}));
    // The lengths are those of the chosen image, and there are still two rows: the new signature
    // has replaced the drawn one that was uploaded earlier.
    QCOMPARE(
        server(
            u"SELECT OBJECT_REF || ' ' || ATTACHMENT_NAME || ' ' || LENGTH(ATTACHMENT) FROM nv_attachments "
            "WHERE ATTACHMENT_TYPE = 'SIGNATURE' ORDER BY OBJECT_REF"_s),
        (QStringList{u"A1004 AU-SIG-A1004.png %1"_s.arg(pngBytes().size()),
            u"A1005 AU-SIG-A1005.png %1"_s.arg(pngBytes().size())}));
    QCOMPARE(
        server(
            u"SELECT COUNT(DISTINCT ATTACHMENT) FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE'"_s),
        QStringList{u"1"_s});
}

QTEST_MAIN(tst_SubmitFlow)
#include "tst_SubmitFlow.moc"
