/*
 * Exercises the Related tab of the visit view, from a tap on a button to the bytes of the file
 * written. Most tests build a RelatedDevice, which fills its database by a first synchronization,
 * pushes the visit view through a navigator and drives the widgets with mouse clicks; two others
 * work lower down, on a lone document row and on StoredReports without a view. Expected values
 * come from the database, the resource texts and the files on disk. The documents directory, URL
 * handler, alert, PDF component and device type are shared by the whole process, so the fixtures
 * put them back in their destructors. A device must be opened before a visit is pushed, and lists
 * are polled because they fill after the tap.
 */
#include "VisitDemoDevice.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/DatabaseFixture.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/i18n/ResourceManager.h"
#include "reports/PDFOpener.h"
#include "reports/ReportFiles.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/PdfReadBack.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"
#include "visit/StoredReports.h"
#include "visit/VisitDocuments.h"
#include "visit/widgets/QTXCARDocsPopOverView.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"
#include "visit/widgets/QTXViewVisitMiscDocsComp.h"
#include "visit/widgets/QTXViewVisitMiscDocsRenderer.h"
#include "visit/widgets/QTXViewVistDocscomp.h"
#include "visit/widgets/VisitMainView.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// All seven delays are zero, so no test has to sit out a real pause. The tests still poll after a
// tap, since a zero delay does not mean that the work is done when the tap returns.
constexpr VisitMainView::Delays NO_DELAYS{0, 0, 0, 0, 0, 0, 0};

// Takes the expected wording from the resources, so a changed translation does not break a
// comparison. It depends on the locale set in initTestCase().
QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// The click is handed to the widget itself, so a test may also tap a hidden or disabled one and
// check that nothing comes of it.
void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Stands where the device's PDF viewer would be asked.
class ViewerCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by its name, given as a string to QDesktopServices::setUrlHandler(), so it must stay
    // a slot with this name and a QUrl argument.
    void open(const QUrl &url) { opened.append(url); }
};

// Runs as a device kind, the runtime's and the one recorded at start-up, and back afterwards.
class DeviceKind
{
public:
    // Both old values are read in the initializer list, before the body overwrites them. An
    // instance has to be declared ahead of whatever should run as this device kind, so that it is
    // also destroyed after it.
    explicit DeviceKind(const QString &runtimeVersion)
        : m_previous(qgetenv("QTX_RUNTIME_VERSION"))
        , m_recorded(AuditConstants::DEVICE_TYPE())
    {
        qputenv("QTX_RUNTIME_VERSION", runtimeVersion.toUtf8());
        // The variable is set first, so that the type recorded here is worked out with the new
        // runtime version in place.
        AuditConstants::setDeviceType(ZorvikUtils::getDeviceType());
    }
    ~DeviceKind()
    {
        // qgetenv() gives an empty array for an unset variable and for an empty one; both are put
        // back as unset.
        if (m_previous.isEmpty())
            qunsetenv("QTX_RUNTIME_VERSION");
        else
            qputenv("QTX_RUNTIME_VERSION", m_previous);
        AuditConstants::setDeviceType(m_recorded);
    }

private:
    QByteArray m_previous;
    int m_recorded;
};

// A device enrolled against the stand-in server on loopback, with the visit
// view and stand-ins for the screens it opens.
struct RelatedDevice {
    // Members are destroyed in reverse order, so nav goes before the clock, the session and the
    // environment that the view factory in open() hands to its views. Keep nav below them.
    SyncTestEnvironment env;
    std::unique_ptr<Session> session;
    ManualClock clock{QDateTime::currentDateTime()};
    QtxViewNavigator nav;
    QTemporaryDir documents;

    // Stops with false at the first step that fails, which callers turn into a test failure with
    // QVERIFY. Only after a true result are the session and the views ready for use.
    bool open()
    {
        QString error;
        if (!env.start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        SyncTestEnvironment::Recorder recorder;
        SynchronizationSuiteClient suite(*env.db);
        suite.setUrl(env.syncUrl());
        suite.setCode(QString(SyncTestEnvironment::CODE));
        suite.setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        // The recorder listens before the synchronization starts, so an early event is not missed.
        recorder.listen(&suite, &nav);
        suite.initialSynchronize();
        // The final event alone does not tell success from failure, so completed() is asked as
        // well. The user is stored only after a completed run, and the session below depends on
        // that order.
        if (!recorder.waitForFinal() || !recorder.completed() || !env.storeUser())
            return false;
        session = std::make_unique<Session>(*env.db);
        session->setUsername(QString(SyncTestEnvironment::USER));
        if (!session->updateProfile())
            return false;
        // Copies of opened reports land in this temporary folder, where a test can read them.
        NativeServices::setDocumentsDirectory(documents.path());
        nav.setTransitionDuration(0);
        // The factory runs at a push, later than this call, and reaches the database, session and
        // clock through this. The session must therefore be set before a visit is pushed.
        nav.registerView(QString(ScreenNames::VISIT_MAIN_VIEW),
            [this] { return new VisitMainView(*env.db, *session, clock, NO_DELAYS); });
        for (const QLatin1StringView name :
            {ScreenNames::HOME_VIEW, ScreenNames::PV_MAIN_VIEW, ScreenNames::SCHEDULER_SCREEN}) {
            const QString screen(name);
            nav.registerView(screen, [screen] { return new PlaceholderView(screen); });
        }
        nav.resize(1024, 768);
        nav.show();
        // Lies under the visit view, so that Back has a screen to return to.
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        return true;
    }

    // The body runs before the members are destroyed: the alert is closed while the navigator
    // still exists, and the documents directory is reset before its temporary folder is removed.
    ~RelatedDevice()
    {
        AlertManager::closeAlert();
        NativeServices::setDocumentsDirectory({});
        NativeServices::unregisterComponent(QString(PDFOpener::FULL_NAME));
        QDesktopServices::unsetUrlHandler(u"file"_s);
    }

    // The visit's Related tab, tapped as a person would.
    VisitMainView *openRelated(const QString &visit)
    {
        nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), visit);
        auto *view = qobject_cast<VisitMainView *>(nav.activeView());
        // Null tells the caller that the push did not lead to a visit view. A returned view may
        // still be filling its lists, so callers poll for the rows.
        if (!view)
            return nullptr;
        tap(view->tabButtons().at(VisitMainView::RELATED_TAB));
        return view;
    }

    bool write(const QString &sql) { return env.write(sql); }
};

// Gives an empty list as long as the tab has no documents component, so it can be polled from the
// moment of the tap. The pointers are good only until the rows are rebuilt.
QList<QTXViewVisitDocsRenderer *> documentRows(VisitMainView *view)
{
    QList<QTXViewVisitDocsRenderer *> rows;
    if (!view->docsComp())
        return rows;
    for (QTXListItemRenderer *row : view->docsComp()->docsList()->itemRenderers())
        rows.append(qobject_cast<QTXViewVisitDocsRenderer *>(row));
    return rows;
}

// Finds the row by the audit number in its data, not by position. Null means not listed yet; a
// test that causes a reload asks again and does not keep the old pointer.
QTXViewVisitDocsRenderer *rowOf(VisitMainView *view, const QString &audit)
{
    for (QTXViewVisitDocsRenderer *row : documentRows(view))
        if (row->data().toMap().value(u"AUDIT_NO"_s).toString() == audit)
            return row;
    return nullptr;
}

// The id 9001 gives report9001.pdf in the reports folder.
QString reportFile(const QString &id)
{
    return QDir(ReportFiles::folder()).filePath(u"report"_s + id + u".pdf"_s);
}

// The id goes into the statement without quotes, so it has to be a number.
QByteArray storedReport(RelatedDevice &device, const QString &id)
{
    return device.env.value(u"SELECT REPORT FROM nv_reports WHERE SEQ = "_s + id).toByteArray();
}

// Searches the view's descendants at any depth and returns null when no alert is up, so it serves
// both for waiting and for checking that nothing was said.
const QTXAlertPopUp *alertOver(VisitMainView *view)
{
    return view->findChild<QTXAlertPopUp *>();
}
} // namespace

class tst_VisitRelated : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the language before any test runs; several tests compare English literals such as "Get
    // Reports".
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }
    // Set here and not in initTestCase(), because Qt Test drops these patterns at the end of each
    // test function.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void documentButtonsFollowTheStoredIds_data();
    void documentButtonsFollowTheStoredIds();
    void relatedTabListsTheVisitsDocuments();
    void openingAStoredReportWritesItAndCopiesIt();
    void theDeviceKindDecidesWhereTheFileGoes_data();
    void theDeviceKindDecidesWhereTheFileGoes();
    void aReportIdThatIsNoNumberWritesNothing();
    void aFailedWriteIsShown();
    void reportsLoadWithThePasswordTypedOnce();
    void jobAttachmentsAreListedToLookAtOnly();
};

// Any one id of a kind is enough for its button: CAR_3 alone enables the first button although
// CAR_1 is missing. Without any id the first button turns into the one that fetches reports and
// the second disappears.
void tst_VisitRelated::documentButtonsFollowTheStoredIds_data()
{
    QTest::addColumn<QVariantMap>("ids");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("firstEnabled");
    QTest::addColumn<QString>("firstEvent");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<bool>("secondEnabled");
    QTest::addColumn<QString>("secondEvent");
    const QString car(QTXViewVisitDocsRenderer::CAR_CLICK);
    const QString reports(QTXViewVisitDocsRenderer::PREPORTS_CLICK);
    QTest::newRow("CAR and AR") << QVariantMap{{u"CAR_1"_s, 11}, {u"AR_2"_s, 12}} << u"CAR Reports"_s << true
                                << car << true << true << reports;
    // With ids of one kind only, the other button stays in sight but disabled, so an empty event
    // name is expected for it.
    QTest::newRow("CAR only") << QVariantMap{{u"CAR_3"_s, 13}} << u"CAR Reports"_s << true << car << true
                              << false << QString();
    QTest::newRow("AR only") << QVariantMap{{u"AR_1"_s, 14}} << u"CAR Reports"_s << false << QString() << true
                             << true << reports;
    // An empty value is no id.
    QTest::newRow("none") << QVariantMap{{u"AR_1"_s, QString()}} << u"Get Reports"_s << true
                          << QString(QTXViewVisitDocsRenderer::FETCH_CAR_CLICK) << false << false
                          << QString();
}

void tst_VisitRelated::documentButtonsFollowTheStoredIds()
{
    QFETCH(QVariantMap, ids);
    QFETCH(QString, first);
    QFETCH(bool, firstEnabled);
    QFETCH(QString, firstEvent);
    QFETCH(bool, secondShown);
    QFETCH(bool, secondEnabled);
    QFETCH(QString, secondEvent);
    QWidget host;
    auto *row = new QTXViewVisitDocsRenderer(&host);
    QStringList raised;
    // The listeners sit on the host, the row's parent, so the test also proves that the events
    // bubble up with the row as their target. The fourth type is expected by no data row; raising
    // it would spoil the comparison at the end.
    for (const QLatin1StringView type :
        {QTXViewVisitDocsRenderer::CAR_CLICK, QTXViewVisitDocsRenderer::PREPORTS_CLICK,
            QTXViewVisitDocsRenderer::FETCH_CAR_CLICK, QTXViewVisitDocsRenderer::FETCH_PREPORTS_CLICK})
        EventTarget::addEventListener(&host, QString(type), &host, [&raised, row](Event &event) {
            QCOMPARE(event.target(), row);
            raised.append(event.type());
        });
    // The row was showing another audit's buttons first: nothing of them is left.
    row->setData(QVariantMap{{u"AUDIT_NO"_s, u"A0"_s}, {u"CAR_1"_s, 1}, {u"AR_1"_s, 2}});
    // The data set just before had both kinds of id. In the "none" case a row that kept them would
    // still show "CAR Reports" and a second button.
    QVariantMap data = ids;
    data.insert(u"AUDIT_NO"_s, u"A1"_s);
    data.insert(u"AUDIT_TYPE"_s, u"FOODSAFE"_s);
    row->setData(data);
    host.resize(600, 120);
    // The row's height depends on its width, so it is asked for at the same 600 that the row is
    // given.
    row->resize(600, row->heightForWidth(600));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(row->labelText(), u"Audit Number: A1    Audit Type: FOODSAFE"_s);
    QCOMPARE(row->carButton()->labelText(), first);
    QCOMPARE(row->carButton()->isEnabled(), firstEnabled);
    QVERIFY(row->carButton()->isVisible());
    QCOMPARE(row->reportsButton()->isVisible(), secondShown);
    if (secondShown) {
        QCOMPARE(row->reportsButton()->labelText(), u"Previous Reports"_s);
        QCOMPARE(row->reportsButton()->isEnabled(), secondEnabled);
    }
    // Both buttons are tapped whatever their state, so a disabled or hidden one has to stay
    // silent. With "CAR only" the list must hold the CAR event and nothing else.
    tap(row->carButton());
    tap(row->reportsButton());
    QStringList expected;
    for (const QString &event : {firstEvent, secondEvent})
        if (!event.isEmpty())
            expected.append(event);
    QCOMPARE(raised, expected);
}

void tst_VisitRelated::relatedTabListsTheVisitsDocuments()
{
    RelatedDevice device;
    QVERIFY(device.open());
    // The Information tab's blocks are shown before Related is tapped: none of them stays.
    device.nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1001"_s);
    auto *view = qobject_cast<VisitMainView *>(device.nav.activeView());
    QVERIFY(view);
    QTRY_COMPARE(view->auditBlocks().size(), 2);
    // Gives late work of the Information tab time to run before the switch, so that the tab is
    // left when fully built.
    QTest::qWait(50);
    tap(view->tabButtons().at(VisitMainView::RELATED_TAB));
    QCOMPARE(view->currentTab(), int(VisitMainView::RELATED_TAB));
    // A check that something is absent cannot be polled, as it might pass too early. The wait lets
    // a late block appear first.
    QTest::qWait(50);
    QVERIFY(view->auditBlocks().isEmpty());
    for (QWidget *shown : view->findChildren<QWidget *>())
        if (shown->objectName() == u"visitAuditsHeader"_s)
            QVERIFY2(!shown->isVisibleTo(view), "the audits header stayed on the Related tab");
    QTRY_COMPARE(documentRows(view).size(), 2);
    // The food safety audit has its earlier report in the file, the sanitation audit none.
    QCOMPARE(documentRows(view).at(0)->data().toMap(),
        (QVariantMap{{u"AUDIT_NO"_s, u"A1001"_s}, {u"AUDIT_TYPE"_s, u"FOODSAFE"_s}, {u"AR_1"_s, 9001}}));
    // An audit without stored reports gets the fetching button, as in the "none" case above.
    QCOMPARE(rowOf(view, u"A1002"_s)->carButton()->labelText(), u"Get Reports"_s);
    QCOMPARE(view->docsComp()->hdr()->lblTxt(), text("VisitRelatedDocsHeader"));

    // The facility's pest control report, then the attachments of the visit,
    // of its first audit's type and of its customer.
    QVERIFY(view->miscDocsComp());
    QStringList misc;
    for (QTXListItemRenderer *row : view->miscDocsComp()->docsList()->itemRenderers()) {
        auto *line = qobject_cast<QTXViewVisitMiscDocsRenderer *>(row);
        // Name and description are joined into one string per row, so one comparison covers
        // content and order. The checklist has no description, hence its entry ends after the bar.
        misc.append(line->labelText() + u" | "_s + line->messageText());
    }
    QCOMPARE(misc,
        (QStringList{u"Name: FOODSAFE | Description: PEST"_s,
            u"Name: Delivery schedule.pdf | Description: Deliveries expected during the visit"_s,
            u"Name: Food safety checklist.pdf | "_s,
            u"Name: Site plan.pdf | Description: Ground floor with the cold rooms"_s}));
    // The lists are as tall as their rows: the tab scrolls, not the lists.
    const QTXVerticalList *list = view->miscDocsComp()->docsList();
    // Row 3 is the fourth and last. QRect::bottom() is the last pixel inside the rectangle, so one
    // is added: a last row from 150 with height 50 has bottom 199, and the list must be 200 tall.
    QCOMPARE(list->height(), list->itemRect(3).bottom() + 1);

    // A tap on the current tab reloads nothing; the Information tab comes back with its blocks.
    const int loads = view->loadCount();
    // A second tap must neither count as a load nor switch the selected button off.
    tap(view->tabButtons().at(VisitMainView::RELATED_TAB));
    QCOMPARE(view->loadCount(), loads);
    QVERIFY(view->tabButtons().at(VisitMainView::RELATED_TAB)->isSelected());
    tap(view->tabButtons().at(VisitMainView::INFO_TAB));
    QVERIFY(!view->docsComp());
    QTRY_COMPARE(view->auditBlocks().size(), 2);

    // A visit whose audits have no facility row has nothing on the tab.
    QVERIFY(device.write(u"UPDATE nv_audits SET FACILITY_CODE = 'F-999' WHERE VISIT_NO = 'V1002'"_s));
    VisitMainView *empty = device.openRelated(u"V1002"_s);
    QVERIFY(empty);
    // Leaves time for a component to turn up before its absence is checked.
    QTest::qWait(20);
    QVERIFY(!empty->docsComp());
    QVERIFY(!empty->miscDocsComp());
}

void tst_VisitRelated::openingAStoredReportWritesItAndCopiesIt()
{
    // Declared before the device, so this kind is in force while the device is opened, used and
    // taken down.
    const DeviceKind linux(u"LNX 6.4"_s);
    RelatedDevice device;
    QVERIFY(device.open());
    // Four earlier food safety reports at the facility: the three newest are offered, newest first.
    QVERIFY(device.write(
        u"INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, REPORT, CREATE_DATE) "
        "SELECT 9011, 'AR', 'FOODSAFE', 301, REPORT, julianday('now', '-10 days') FROM nv_reports "
        "WHERE SEQ = 9001 UNION ALL SELECT 9012, 'AR', 'FOODSAFE', 301, X'2550444621', "
        "julianday('now', '-400 days') UNION ALL SELECT 9013, 'AR', 'FOODSAFE', 301, "
        "X'25504446', julianday('now', '-20 days') UNION ALL SELECT 9014, 'AR', 'FOODSAFE', 302, "
        "X'25504446', julianday('now') UNION ALL SELECT 9015, 'AR', 'SANITATION', 301, "
        "X'25504446', julianday('now')"_s));
    VisitMainView *view = device.openRelated(u"V1001"_s);
    QTRY_VERIFY(rowOf(view, u"A1001"_s));
    QTXViewVisitDocsRenderer *row = rowOf(view, u"A1001"_s);
    // 9011 is 10 days old and 9013 is 20, so they take the first two places. 9014 and 9015 are
    // dated now and would come first if the facility or the audit type were not matched.
    QCOMPARE(row->data().toMap().value(u"AR_2"_s).toInt(), 9013);
    // The audit has earlier reports but no CAR, so this button is only shown, not usable.
    QVERIFY(!row->carButton()->isEnabled());
    tap(row->reportsButton());
    QTXCARDocsPopOverView *popOver = view->reportPopOver(QString(QTXCARDocsPopOverView::PR_REPORTS));
    QVERIFY(popOver);
    QTRY_VERIFY(popOver->isOpen());
    QCOMPARE(popOver->reportType(), QString(QTXCARDocsPopOverView::PR_REPORTS));
    // Stored reports can be opened without the server, so no login is asked for.
    QVERIFY(!popOver->isLoginIncluded());
    QVERIFY(!popOver->loginGroup()->isVisible());
    QVERIFY(popOver->reportA()->isVisible() && popOver->reportB()->isVisible()
        && popOver->reportC()->isVisible());
    QCOMPARE(popOver->reportB()->labelText(),
        text("VisitRelatedArfsOpen") + u" - "_s + text("VisitRelatedGridPrevAr2"));

    // The newest is the one the second PDF was made from; it is written and copied.
    tap(popOver->reportA());
    const QString file = reportFile(u"9011"_s);
    QCOMPARE(popOver->lastOpened(), file);
    // The insert took the content of 9011 from 9001, so the file is compared with that row.
    QCOMPARE(TestStorage::fileBytes(file), storedReport(device, u"9001"_s));
    const PdfReadBack pdf(TestStorage::fileBytes(file));
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QVERIFY(pdf.pageText(1).contains(u"food safety audit report, round 3"_s));
    const QString copy = QDir(device.documents.path()).filePath(u"report9011.pdf"_s);
    // The report file is complete when the tap returns, while its copy may follow later; only the
    // copy is polled.
    QTRY_COMPARE(TestStorage::fileBytes(copy), TestStorage::fileBytes(file));

    // Opened again after the row changed: the file and its copy are replaced.
    QVERIFY(device.write(u"UPDATE nv_reports SET REPORT = X'255044462D312E34' WHERE SEQ = 9011"_s));
    tap(popOver->reportA());
    // The new content is only eight bytes long. A rewrite that did not cut the old PDF off would
    // leave its tail behind and fail here.
    QCOMPARE(TestStorage::fileBytes(file), QByteArray("%PDF-1.4"));
    QTRY_COMPARE(TestStorage::fileBytes(copy), QByteArray("%PDF-1.4"));
    // Button B opens the second newest; the pop-over stays for more.
    tap(popOver->reportB());
    QCOMPARE(TestStorage::fileBytes(reportFile(u"9013"_s)), QByteArray("%PDF"));
    QVERIFY(popOver->isOpen());

    // A report row without content writes nothing and says nothing.
    QVERIFY(device.write(u"UPDATE nv_reports SET REPORT = NULL WHERE SEQ = 9013"_s));
    // The file from the previous tap is removed first, otherwise its presence would say nothing
    // about this one.
    QVERIFY(QFile::remove(reportFile(u"9013"_s)));
    tap(popOver->reportB());
    // The path of the last successful opening must not linger after one that yields nothing.
    QVERIFY(popOver->lastOpened().isEmpty());
    QVERIFY(!QFile::exists(reportFile(u"9013"_s)));
    QVERIFY(!alertOver(view));

    // The pop-over does not hold Back: the screen is left with it.
    QTRY_VERIFY(view->backIcon() && view->backIcon()->isVisible());
    tap(view->backIcon());
    QTRY_COMPARE(device.nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
}

void tst_VisitRelated::theDeviceKindDecidesWhereTheFileGoes_data()
{
    // The viewer column says whether the URL handler is called, the copy column whether the file
    // also reaches the documents directory. Windows and Mac expect neither, though the report file
    // itself is still written.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("copy");
    QTest::newRow("Android") << u"AND 6.4"_s << true << false;
    QTest::newRow("iOS") << u"IOS 6.4"_s << false << true;
    QTest::newRow("Windows") << u"WIN 6.4"_s << false << false;
    QTest::newRow("Mac") << u"MAC 6.4"_s << false << false;
}

void tst_VisitRelated::theDeviceKindDecidesWhereTheFileGoes()
{
    QFETCH(QString, runtime);
    QFETCH(bool, viewer);
    QFETCH(bool, copy);
    const DeviceKind kind(runtime);
    TestStorage storage;
    VisitDemoDevice device;
    QVERIFY(device.open());
    QVERIFY(device.write(
        {u"INSERT INTO nv_reports (SEQ, REPORT_TYPE, REPORT) VALUES (77, 'AR', X'25504446')"_s}));
    QTemporaryDir documents;
    ViewerCatcher catcher;
    // Declared last and thus destroyed first: the URL handler is unset before the catcher it
    // points to is gone, and the documents directory is reset before its folder is removed.
    struct Services {
        explicit Services(const QString &documents, ViewerCatcher *catcher)
        {
            NativeServices::setDocumentsDirectory(documents);
            QDesktopServices::setUrlHandler(u"file"_s, catcher, "open");
            // The client is registered for all four kinds, so a viewer that stays unasked is the
            // result of the device kind and not of a missing component.
            PDFOpener::registerDesktopClient();
        }
        ~Services()
        {
            NativeServices::setDocumentsDirectory({});
            NativeServices::unregisterComponent(QString(PDFOpener::FULL_NAME));
            QDesktopServices::unsetUrlHandler(u"file"_s);
        }
    } services(documents.path(), &catcher);

    const StoredReports::Result result = StoredReports::open(*device.db, u"77"_s);
    QCOMPARE(result.outcome, StoredReports::Outcome::Opened);
    QCOMPARE(result.path, reportFile(u"77"_s));
    QCOMPARE(TestStorage::fileBytes(result.path), QByteArray("%PDF"));
    // Compares the whole list, so a second call to the viewer would fail as well as a missing one.
    QCOMPARE(catcher.opened, viewer ? QList<QUrl>{QUrl::fromLocalFile(result.path)} : QList<QUrl>{});
    const QString copied = QDir(documents.path()).filePath(u"report77.pdf"_s);
    // Where a copy is due it is waited for. The short wait below then gives an unwanted copy the
    // chance to appear on the other kinds before its absence is checked.
    if (copy)
        QTRY_VERIFY(QFile::exists(copied));
    QTest::qWait(20);
    QCOMPARE(QFile::exists(copied), copy);
}

void tst_VisitRelated::aReportIdThatIsNoNumberWritesNothing()
{
    // Refused are a path, digits followed by a letter, a signed number, a trailing blank and an
    // empty string. The id becomes part of a file name, so it has to be digits from end to end.
    for (const QString &id : {u"../../norvan"_s, u"12a"_s, u"-5"_s, u"1 "_s, QString()})
        QVERIFY2(!StoredReports::isReportId(id), qPrintable(id));
    QVERIFY(StoredReports::isReportId(u"9001"_s));

    RelatedDevice device;
    QVERIFY(device.open());
    // A newest CAR row whose id leaves the folder if it were taken as it stands.
    QVERIFY(device.write(
        u"INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, REPORT, CREATE_DATE) "
        "VALUES ('/../../escaped', 'CAR', 'FOODSAFE', 301, X'25504446', julianday('now'))"_s));
    VisitMainView *view = device.openRelated(u"V1001"_s);
    QTRY_VERIFY(rowOf(view, u"A1001"_s));
    QTXViewVisitDocsRenderer *row = rowOf(view, u"A1001"_s);
    // The row offers the report all the same, because the id is only judged when the report is
    // opened.
    QVERIFY(row->carButton()->isEnabled());
    tap(row->carButton());
    QTXCARDocsPopOverView *popOver = view->reportPopOver(QString(QTXCARDocsPopOverView::CAR_REPORTS));
    QTRY_VERIFY(popOver && popOver->isOpen());
    QCOMPARE(popOver->reportA()->labelText(),
        text("VisitRelatedArfsOpen") + u" - "_s + text("VisitRelatedGridPrevCar1"));
    QTest::failOnWarning(QRegularExpression(u"^(?!.*no number was refused).*$"_s));
    tap(popOver->reportA());
    QTRY_VERIFY(alertOver(view));
    QCOMPARE(alertOver(view)->message(), text("VisitRelatedReportBadId"));
    QVERIFY(popOver->lastOpened().isEmpty());
    // Refusal comes before any writing, so the folder holds no file at all, not even an empty one.
    QCOMPARE(QDir(ReportFiles::folder()).entryList(QDir::Files), QStringList{});
    QVERIFY(!QFile::exists(QDir(device.env.storage.path()).filePath(u"../escaped.pdf"_s)));
}

void tst_VisitRelated::aFailedWriteIsShown()
{
    RelatedDevice device;
    QVERIFY(device.open());
    VisitMainView *view = device.openRelated(u"V1001"_s);
    QTRY_VERIFY(rowOf(view, u"A1001"_s));
    tap(rowOf(view, u"A1001"_s)->reportsButton());
    QTXCARDocsPopOverView *popOver = view->reportPopOver(QString(QTXCARDocsPopOverView::PR_REPORTS));
    QTRY_VERIFY(popOver && popOver->isOpen());
    const QString file = reportFile(u"9001"_s);
    // No report has been written yet, so the folder may not exist and the file below could not be
    // created.
    QVERIFY(QDir().mkpath(ReportFiles::folder()));
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }
    QTest::failOnWarning(QRegularExpression(u"^(?!.*could not be written).*$"_s));
    {
        // The report is written during the tap, so the limit needs to stand only for this block.
        // It is gone again before the alert is waited for.
        FileSizeLimit full(16);
        QVERIFY(full.isActive());
        tap(popOver->reportA());
    }
    QTRY_VERIFY(alertOver(view));
    QCOMPARE(alertOver(view)->title(), u"Error"_s);
    QCOMPARE(alertOver(view)->message(), text("VisitRelatedReportNoStorage"));
    QVERIFY(popOver->lastOpened().isEmpty());
    // The earlier file stands as it was, and nothing half written beside it.
    QCOMPARE(TestStorage::fileBytes(file), QByteArray("kept"));
    // The full listing is compared, so a temporary file left by the failed write would show up as
    // a second entry.
    QCOMPARE(QDir(ReportFiles::folder()).entryList(QDir::Files), QStringList{u"report9001.pdf"_s});
}

void tst_VisitRelated::reportsLoadWithThePasswordTypedOnce()
{
    RelatedDevice device;
    QVERIFY(device.open());
    // Starts after the first synchronization, so the events checked at the end cover both attempts
    // made from the tab.
    LogCapture log;
    VisitMainView *view = device.openRelated(u"V1001"_s);
    QTRY_VERIFY(rowOf(view, u"A1002"_s));
    tap(rowOf(view, u"A1002"_s)->carButton());
    QTXCARDocsPopOverView *popOver = view->reportPopOver(QString(QTXCARDocsPopOverView::CAR_REPORTS));
    QTRY_VERIFY(popOver && popOver->isOpen());
    // With no report stored for this audit, the same pop-over shows the login part in place of the
    // report buttons.
    QVERIFY(popOver->isLoginIncluded());
    QVERIFY(popOver->loginGroup()->isVisible());
    QVERIFY(!popOver->reportA()->isVisible());
    // The name comes filled in, as a label; only the password has to be typed.
    QCOMPARE(popOver->userLbl()->fieldTxt(), QString(SyncTestEnvironment::USER));
    QCOMPARE(popOver->passInput()->nativeInput()->echoMode(), QLineEdit::Password);

    // A wrong password: the pop-over goes, the error alert shows and nothing is stored.
    const QString wrong = u"Wrong-Pass-77"_s;
    QTest::keyClicks(popOver->passInput()->nativeInput(), wrong);
    tap(popOver->loadButton());
    QTRY_VERIFY(!view->reportPopOver(QString(QTXCARDocsPopOverView::CAR_REPORTS)));
    QTRY_VERIFY(alertOver(view));
    QCOMPARE(alertOver(view)->title(), text("VisitRelatedReportError"));
    QCOMPARE(alertOver(view)->message(), u"Error"_s);
    // The demo data has report 9001 and a successful load brings 9101 to 9103, so a count of zero
    // above 9100 means that nothing was fetched.
    QCOMPARE(device.env.value(u"SELECT COUNT(*) FROM nv_reports WHERE SEQ > 9100"_s).toInt(), 0);
    // Closed here so that the check for no alert at the end speaks about the second attempt alone.
    AlertManager::closeAlert();

    // A new pop-over asks again; Enter in the field loads, and the tab offers the reports.
    QTRY_VERIFY(rowOf(view, u"A1002"_s));
    tap(rowOf(view, u"A1002"_s)->carButton());
    // The first pop-over is gone, so its pointer and its fields must not be used any more. The new
    // one must start with an empty password.
    popOver = view->reportPopOver(QString(QTXCARDocsPopOverView::CAR_REPORTS));
    QTRY_VERIFY(popOver && popOver->isOpen());
    QVERIFY(popOver->passInput()->text().isEmpty());
    QTest::keyClicks(popOver->passInput()->nativeInput(), QString(SyncTestEnvironment::PASSWORD));
    QTest::keyClick(popOver->passInput()->nativeInput(), Qt::Key_Return);
    // The reload may replace the rows, so each try looks the row up again and guards against null.
    QTRY_VERIFY(rowOf(view, u"A1002"_s) && rowOf(view, u"A1002"_s)->data().toMap().contains(u"AR_1"_s));
    QCOMPARE(rowOf(view, u"A1002"_s)->data().toMap().value(u"AR_1"_s).toInt(), 9103);
    // One load serves both audits, although it was started from the row of A1002. For A1001 the
    // stored 9001 keeps first place, 9101 joins it as the second report and 9102 becomes its first
    // CAR.
    const QVariantMap food = rowOf(view, u"A1001"_s)->data().toMap();
    QCOMPARE(food.value(u"AR_1"_s).toInt(), 9001);
    QCOMPARE(food.value(u"AR_2"_s).toInt(), 9101);
    QCOMPARE(food.value(u"CAR_1"_s).toInt(), 9102);
    QVERIFY(rowOf(view, u"A1001"_s)->carButton()->isEnabled());
    QVERIFY(!alertOver(view));

    // Neither password reached the log.
    for (const LogEvent &event : log.events())
        for (const QString &secret : {wrong, QString(SyncTestEnvironment::PASSWORD)})
            QVERIFY2(!event.message.contains(secret), qPrintable(event.message));
}

void tst_VisitRelated::jobAttachmentsAreListedToLookAtOnly()
{
    RelatedDevice device;
    QVERIFY(device.open());
    // The demo job's two files, one with a type; their bytes are not read.
    QList<AttachmentVO> records = VisitDocuments::jobAttachments(*device.env.db, u"J-5001"_s);
    // Sorted by id, so the checks do not depend on the order in which the records are returned.
    std::sort(records.begin(), records.end(),
        [](const AttachmentVO &a, const AttachmentVO &b) { return a.attachmentID < b.attachmentID; });
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.first().attachmentID, u"ATT-J5001-1"_s);
    QCOMPARE(records.first().attachmentName, u"Chiller log March.pdf"_s);
    QCOMPARE(records.first().attachmentSize, u"0.02"_s);
    QCOMPARE(records.first().attachmentTypeLbl, std::optional<QString>(u"Temperature log"_s));
    // A missing type stays an unset optional and is not turned into an empty label.
    QVERIFY(!records.last().attachmentTypeLbl);
    for (const AttachmentVO &record : records)
        QVERIFY(!record.attachmentBytes);
    QVERIFY(VisitDocuments::jobAttachments(*device.env.db, u"J-0000"_s).isEmpty());

    device.nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1001"_s);
    auto *view = qobject_cast<VisitMainView *>(device.nav.activeView());
    QVERIFY(view);
    QAbstractButton *button = view->bar()->findChild<QAbstractButton *>(u"jobAttachments"_s);
    QTRY_VERIFY(button && button->isVisible() && button->isEnabled());
    tap(button);
    QuestionPopOverView *panel = nullptr;
    // The assignment is inside the macro on purpose: the condition is evaluated again on each try,
    // so panel ends up as the pointer that was found open.
    QTRY_VERIFY((panel = view->jobAttachmentsPanel()) && panel->isOpen());
    QTXAttachmentComp *pane = panel->attachmentPane();
    QVERIFY(pane);
    QVERIFY(!pane->isForAudit());
    // Rows are built during validation. It is forced for the pane first and then for its list, so
    // that the renderers exist when they are counted.
    pane->validateNow();
    pane->list()->validateNow();
    QList<PAAttachmentsRenderer *> rows;
    for (QTXListItemRenderer *row : pane->list()->itemRenderers())
        rows << static_cast<PAAttachmentsRenderer *>(row);
    QCOMPARE(rows.size(), 2);
    // No question above the list.
    panel->questionRow()->validateNow();
    QCOMPARE(panel->questionRow()->valueLabel()->text(), QString());

    // Cancel and delete change nothing: the list stays, and so do the rows.
    tap(pane->cancelButton());
    tap(rows.first()->deleteTapArea());
    QTest::qWait(50);
    QCOMPARE(view->jobAttachmentsPanel(), panel);
    // The database is asked too, since a row that stays on screen would not prove that the record
    // was kept.
    QCOMPARE(VisitDocuments::jobAttachments(*device.env.db, u"J-5001"_s).size(), 2);
    // A tap on a thumbnail opens an empty viewer; Back closes the viewer, then the list, then the screen.
    tap(rows.first()->thumbnail());
    QVERIFY(panel->isImageViewerOpen());
    tap(view->backIcon());
    QVERIFY(!panel->isImageViewerOpen());
    QCOMPARE(view->jobAttachmentsPanel(), panel);
    // The view lets go of the panel at once, but the object is deleted later. The guarded pointer
    // turns null at that moment; the plain panel pointer must not be followed after this tap.
    QPointer<QuestionPopOverView> closing = panel;
    tap(view->backIcon());
    QVERIFY(!view->jobAttachmentsPanel());
    QTRY_VERIFY(!closing);
    QCOMPARE(device.nav.activeView(), view);
    tap(view->backIcon());
    // By now the view may have been deleted, so it is compared as an address only and never
    // followed.
    QTRY_VERIFY(device.nav.activeView() != view);

    // A visit without a job number has no such button.
    QVERIFY(device.write(u"UPDATE nv_visits SET KQ_JOB_NO = '' WHERE VISIT_NO = 'V1002'"_s));
    device.nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1002"_s);
    view = qobject_cast<VisitMainView *>(device.nav.activeView());
    QTest::qWait(20);
    // Either no button or a hidden one is accepted, so the test does not tie the bar to one way of
    // leaving it out.
    button = view->bar()->findChild<QAbstractButton *>(u"jobAttachments"_s);
    QVERIFY(!button || !button->isVisible());
}

} // namespace qtx::test

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The include below is required because classes with Q_OBJECT are declared in this source
// file itself.
QTEST_MAIN(qtx::test::tst_VisitRelated)
#include "tst_VisitRelated.moc"
