/*
 * Drives the perform-visit screen through its own widgets and checks both what it shows and what
 * lands in the database. open() gives a test a fresh demo device, session and navigator, pushes
 * home and then the screen; openAudits() and row() lead on to the audits of the visit. Much of the
 * screen's work ends on a later turn of the event loop, so a plain QVERIFY or QCOMPARE right after
 * a tap checks what happens at once, while the QTRY_ forms wait for a deferred result. cleanup()
 * takes everything down again, users of the database before the database itself, and clears the
 * process-wide state that the next test would otherwise inherit.
 */
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "perform/PerformAuditPackage.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "reports/CustomReportUtil.h"
#include "reports/ReportFiles.h"
#include "review/ReviewAuditPackage.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "submission/widgets/QTXSignaturePopOverView.h"
#include "submission/widgets/QTXVisitInfoComp.h"
#include "submission/widgets/SignatureCapture.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "submission/widgets/VisitSignature.h"
#include "support/LogCapture.h"
#include "support/PdfReadBack.h"
#include "support/RecordingFileChooser.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "visit/AuditAttachments.h"
#include "visit/AuditDetailPackage.h"
#include "visit/PerformVisitPackage.h"
#include "visit/VisitDemoDevice.h"
#include "visit/VisitTabEvents.h"
#include "visit/widgets/AuditDetailView.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/PerformVisitListRenderer.h"
#include "visit/widgets/QTXAttemptedPopUp.h"
#include "visit/widgets/QTXAuditDetailsComponent.h"
#include "visit/widgets/QTXAuditsListView.h"
#include "visit/widgets/QTXNotesPopOverView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

// Expected texts come from the resource bundle, so they follow the locale chain that
// initTestCase() sets. Tests that spell a text out instead pin its exact wording.
QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// The wait comes before the click and nothing runs the event loop after it, so a caller can check
// the state the click handler itself left behind. A failed check returns from this helper only:
// the test function carries on with its next line.
void tap(QWidget *widget)
{
    QVERIFY(widget);
    // A row's buttons are shown by its deferred commit, a turn after the row
    // itself: tapped as a person would, once they show.
    QTRY_VERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Looks once, without waiting. The overlay may be gone after a few turns of the event loop, so
// call this straight after the tap that raises it.
bool busyShows(const QString &message)
{
    return BusyIndicatorManager::isVisibleOnScreen() && BusyIndicatorManager::overlay()
        && BusyIndicatorManager::overlay()->messageLabel()->text() == message;
}

// A tab body whose save succeeds, fails or is refused as the test says.
class TestBody : public VisitTabBody
{
public:
    // Saved and Failed both start a save and report by event later on; Refused makes save() return
    // false, and no event follows.
    enum class Outcome { Saved, Failed, Refused };
    Outcome outcome = Outcome::Saved;
    // Kept by the test, since the screen discards a body as its tab is left.
    int *saves = nullptr;

    // Needs the saves pointer to be set first, which the factory in open() does as it makes the
    // body.
    bool save() override
    {
        // Counted before the outcome is looked at, so refused and failed tries count too: a
        // failed, a refused and a good save make 3.
        ++*saves;
        if (outcome == Outcome::Refused)
            return false;
        // Later, as a body's own write queue answers.
        QTimer::singleShot(10, this, [this] {
            // The outcome is read when the timer fires, about 10 ms after save(), so a test must
            // not change it while a save is under way. With the body as the timer's context, a
            // body deleted meanwhile announces nothing.
            announce(QString(
                outcome == Outcome::Saved ? VisitTabEvents::SAVE_SUCCESSFUL : VisitTabEvents::SAVE_ERROR));
        });
        // True means that the save has started, not that it succeeded; the event tells that.
        return true;
    }
};

// A screen that stands in for one of another library, keeping what it was pushed with.
class StandIn : public QTXMobileView
{
public:
    explicit StandIn(const QString &name) { setTitle(name); }
};

} // namespace

// The perform-visit screen and what its Audits tab opens, driven through
// their widgets on the stand-in server's demo visit.
class tst_PVMainView : public QObject
{
    Q_OBJECT

private:
    // The session, the navigator and the screens work on this database, so it is made first and
    // reset last.
    std::optional<VisitDemoDevice> m_device;
    std::optional<Session> m_session;
    std::optional<QtxViewNavigator> m_nav;
    // Indexed by tab number. A pointer turns null once the screen deletes that body, which lets a
    // test see that a left tab was really discarded.
    QPointer<TestBody> m_bodies[4];
    // Saves per tab. The counters live here and not in the bodies, so they add up over the
    // successive bodies of one tab until open() or the test sets them back to 0.
    int m_saves[4] = {};
    // Handed to every perform-visit screen the test opens.
    ReportMaker m_ncForms;
    // Screens get a plain pointer to this, so it belongs to the test object and outlasts the
    // navigator that cleanup() destroys.
    RecordingFileChooser m_chooser;
    // Shared by the tests of one run: a file picked again under the same name is overwritten.
    QTemporaryDir m_files;

    Database &db() { return *m_device->db; }
    // Null while another screen is on top. Going back to the visit builds a new screen, so ask
    // again after navigating instead of keeping the old pointer.
    PVMainView *screen() { return qobject_cast<PVMainView *>(m_nav->activeView()); }

    // Home, then the perform-visit screen pushed with the data.
    bool open(const QVariant &data, bool testBodies = false)
    {
        // Qt Test runs the test functions on one object, so counts from an earlier test would
        // still be here.
        std::fill(std::begin(m_saves), std::end(m_saves), 0);
        m_device.emplace();
        if (!m_device->open())
            return false;
        // The holder is shared by the whole process; it is emptied before it follows the new
        // database so that nothing from an earlier one remains.
        NorvanHolder::resetForTesting();
        NorvanHolder::follow(db());
        m_session.emplace(db());
        m_session->setUsername(u"jdoe"_s);
        m_nav.emplace();
        // Without a transition, tests can compare the active view's name directly after a push or
        // pop.
        m_nav->setTransitionDuration(0);
        const QString home(ScreenNames::HOME_VIEW);
        m_nav->registerView(home, [home] { return new StandIn(home); });
        // The section and review screens are replaced by plain views, which are enough to read
        // back the package they were pushed with through data().
        for (const QLatin1StringView name : {ScreenNames::SECTION_VIEW, ScreenNames::RA_MAIN_VIEW}) {
            const QString screenName(name);
            m_nav->registerView(screenName, [screenName] { return new StandIn(screenName); });
        }
        // Left empty, the factory lets the screen build its real tab bodies. With testBodies set,
        // the tabs that ask for one get a TestBody, while the Audits tab still lists its real
        // rows, as the tests using openAudits() in this mode rely on.
        VisitTabBodyFactory bodies;
        if (testBodies) {
            bodies = [this](int tab) -> VisitTabBody * {
                auto *body = new TestBody;
                // The tab number indexes both four-element arrays, so it has to stay within 0 to
                // 3.
                body->saves = &m_saves[tab];
                m_bodies[tab] = body;
                return body;
            };
        }
        // The factory is captured by value because this function outlives open(): it runs again
        // whenever the screen is pushed or returned to. m_ncForms, in contrast, is read from the
        // test object at each run, so a test can change it and push the screen again to have it
        // used.
        m_nav->registerView(QString(ScreenNames::PV_MAIN_VIEW), [this, bodies]() -> QTXMobileView * {
            auto *view = new PVMainView(db(), *m_session, Clock::system(), bodies);
            // Panels open and close without a slide, which keeps the waits for them short.
            view->setPanelSlideDuration(0);
            view->setNCFormMaker(m_ncForms);
            view->setFileChooser(&m_chooser);
            return view;
        });
        m_nav->registerView(QString(ScreenNames::AUDIT_DETAIL_VIEW), [] { return new AuditDetailView; });
        m_nav->resize(360, 640);
        // The layout constants are given the same 360 x 640 portrait size as the navigator, before
        // the screen is pushed. aTurnedDeviceReLaysTheRows() later changes both sides together.
        AuditConstants::setAppWidth(360);
        AuditConstants::setAppHeight(640);
        AuditConstants::setAppOrientation(QString(AuditConstants::PORTRAIT_MODE));
        m_nav->show();
        // Home goes below the visit screen so that Back, the home button and a finished submission
        // have a screen to return to.
        m_nav->pushView(home);
        m_nav->pushView(QString(ScreenNames::PV_MAIN_VIEW), data);
        return screen() != nullptr;
    }

    // Waits for two rows, so it suits visits that hold exactly two audits, as V1001 and V1005 do.
    // The overlay must be gone as well before a row can be tapped or a later overlay told apart
    // from this one.
    void openAudits()
    {
        tap(screen()->tabButtons().at(PVMainView::AUDITS));
        QTRY_VERIFY(screen()->auditsBody() && screen()->auditsBody()->rows().size() == 2);
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    }

    // Searches the rows of the Audits tab as it stands now, so openAudits() has to come first;
    // null when no row has the audit number. Ask again after the tab is rebuilt, since its rows
    // are new widgets then.
    PerformVisitListRenderer *row(const QString &audit)
    {
        for (PerformVisitListRenderer *r : screen()->auditsBody()->rows()) {
            if (r->data().value(u"AUDIT_NO"_s).toString() == audit)
                return r;
        }
        return nullptr;
    }

    // Looks among the visible elements only, so null also means that the bar has the button but
    // does not show it. The submit test uses this to prove that no submit button is offered.
    QWidget *barElement(QTXActionBar *bar, const QString &name)
    {
        for (QWidget *w : bar->visibleElements()) {
            if (w->objectName() == name)
                return w;
        }
        return nullptr;
    }

    // Closes the alert afterwards without pressing a button, so that a later wait for an open
    // alert cannot be met by this one.
    void expectAlert(const QString &title, const QString &message)
    {
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->title(), title);
        QCOMPARE(AlertManager::currentPopUp()->message(), message);
        AlertManager::closeAlert();
    }

    // The alert is left open for the test to answer.
    void expectAlertButtons(const QString &title, const QString &message)
    {
        QTRY_VERIFY(AlertManager::isOpen());
        QTXAlertPopUp *alert = AlertManager::currentPopUp();
        QCOMPARE(alert->title(), title);
        QCOMPARE(alert->message(), message);
        // A question is an info alert with Yes as its main button, Cancel as the auxiliary one and
        // the close icon. Tests answer it through button() or auxButton().
        QVERIFY(alert->isInfoType());
        QCOMPARE(alert->button()->label(), u"Yes"_s);
        QVERIFY(alert->auxButton() && alert->auxButton()->isVisible());
        QCOMPARE(alert->auxButton()->label(), u"Cancel"_s);
        QVERIFY(alert->closeButton() && alert->closeButton()->isVisible());
    }

    // Picks the file through the pane's Browse, as the auditor would; false when it was not taken.
    bool pickFile(QTXAttachmentComp *pane, const QString &name, qint64 size)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        // Resizing makes a file of the exact length without real content, so size limits can be
        // tested to the byte; the .pdf ending is a name and nothing more.
        if (!out.open(QIODevice::WriteOnly) || !out.resize(size))
            return false;
        out.close();
        // Browse has to be clicked before choose(), which hands the path to the request that the
        // click made.
        QTest::mouseClick(pane->browseButton(), Qt::LeftButton);
        return m_chooser.choose(path);
    }

    // Needs the Audits tab open. Returns null when the panel does not open in time. The device
    // type set here lasts until cleanup() resets the device state.
    QuestionPopOverView *openAttachmentsOf(const QString &audit)
    {
        // A desktop: Browse opens the file chooser.
        AuditConstants::setDeviceType(ZorvikUtils::DEVICE_WIN);
        tap(row(audit)->button(QString(PerformVisitListRenderer::VIEW_ADD_ATTACHMENTS)));
        QuestionPopOverView *pop = nullptr;
        // The panel is fetched anew at each poll, because the tap may return before the screen has
        // made it.
        if (!QTest::qWaitFor([&] { return (pop = screen()->attachmentsPopOver()) && pop->isOpen(); }))
            return nullptr;
        // Forces the pending layout of the panel and then of its pane, so that the caller finds
        // the pane's buttons and list in place.
        pop->validateNow();
        pop->attachmentPane()->validateNow();
        return pop;
    }

    // Lays the panel and the list out first, then takes the visible renderers only, as the list
    // can also hold hidden ones. The result is a snapshot: call it again after an attachment was
    // added or removed.
    QList<PAAttachmentsRenderer *> listed(QuestionPopOverView *pop)
    {
        pop->validateNow();
        QTXVerticalList *list = pop->attachmentPane()->list();
        list->validateNow();
        QList<PAAttachmentsRenderer *> rows;
        for (QTXListItemRenderer *r : list->itemRenderers())
            if (r->isVisible())
                rows << static_cast<PAAttachmentsRenderer *>(r);
        return rows;
    }

    // Reads the table directly, so tests can compare what is stored with what the panel lists.
    // Only files of audit A1001 are found. LENGTH of a blob counts bytes, so BYTES can be held
    // against the size of the picked file.
    QList<QVariantMap> auditAttachments()
    {
        return db()
            .executeQuery(u"SELECT ID, ATTACHMENT_TYPE, ATTACHMENT_NAME, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE4, "
                          "FACILITY_CODE, LENGTH(ATTACHMENT) AS BYTES FROM nv_attachments "
                          "WHERE NVAT_ATTRIBUTE2 = 'AUDIT' AND NVAT_ATTRIBUTE3 = 'A1001' ORDER BY ID"_s)
            .toMaps();
    }

private Q_SLOTS:
    void initTestCase()
    {
        useApplicationStyles(160);
        dropOffscreenSizeHintNotice();
        // text() and the literal English texts in the tests both depend on this locale.
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // The pattern matches any text, so an unexpected warning fails the test, including the one
    // VisitDemoDevice::open() prints when it cannot build its file. Qt Test drops the filter after
    // each test function, hence init() and not initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // Runs after a failed test too, so each step copes with a test that stopped half-way, such as
    // one where open() failed before the navigator was made.
    void cleanup()
    {
        AlertManager::closeAlert();
        BusyIndicatorManager::hideBusyIndic();
        if (m_nav)
            m_nav->popAll(false);
        // Gives events that the popped screens left behind a turn while the session and the
        // database still exist.
        QCoreApplication::processEvents();
        // Navigator, session, device: the reverse of the order in open(), since the screens refer
        // to the other two. Destroying the device also waits for writes still in the queue.
        m_nav.reset();
        m_session.reset();
        m_device.reset();
        // Tests set the form maker before open(), so it is cleared here and not there; otherwise a
        // later test would find one it did not ask for.
        m_ncForms = {};
        NorvanHolder::resetForTesting();
        AuditConstants::resetDeviceState();
    }

    // The screen accepts a bare visit number or a package carrying it, and both must lead to the
    // same visit.
    void opensOnInfoAndListsTheAuditsOnceThePreparingRunHasEnded_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::newRow("visit number") << QVariant(u"V1001"_s);
        QTest::newRow("calendar package")
            << QVariant::fromValue(PerformVisitPackage{u"V1001"_s, u"audits"_s});
    }

    void opensOnInfoAndListsTheAuditsOnceThePreparingRunHasEnded()
    {
        QFETCH(QVariant, data);
        QVERIFY(open(data));
        PVMainView *view = screen();
        QCOMPARE(view->visitNumber(), u"V1001"_s);
        QCOMPARE(view->title(), u"Perform Visit"_s);
        QCOMPARE(view->currentTab(), int(PVMainView::INFO));
        QVERIFY(view->tabButtons().at(0)->isSelected());
        QVERIFY(view->tabBody(PVMainView::INFO));
        QVERIFY(qobject_cast<QTXVisitInfoComp *>(view->tabBody(PVMainView::INFO)));
        // Nothing has run the event loop since the push, so the preparing run is still under way
        // here. The checks up to the overlay's text depend on that.
        QVERIFY(view->isPreparing());
        // The Audits tab waits for the run under the overlay.
        tap(view->tabButtons().at(PVMainView::AUDITS));
        QCOMPARE(view->currentTab(), int(PVMainView::AUDITS));
        QVERIFY(!view->auditsBody());
        QVERIFY(busyShows(text("Loading")));
        QTRY_VERIFY(view->auditsBody() && view->auditsBody()->rows().size() == 2);
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        // The sanitation audit was instantiated by the run.
        QCOMPARE(
            m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1002'"_s), u"2"_s);

        PerformVisitListRenderer *foodSafety = row(u"A1001"_s);
        PerformVisitListRenderer *sanitation = row(u"A1002"_s);
        QVERIFY(foodSafety && sanitation);
        QCOMPARE(foodSafety->numberLabel()->text(), u"Audit Number:A1001"_s);
        QVERIFY(foodSafety->detailsLabel()->text().contains(u"FOODSAFE"_s));
        QVERIFY(foodSafety->detailsLabel()->text().endsWith(u"Completed: N"_s));
        // The count includes disabled buttons: the row keeps all seven and greys out what the
        // template does not allow yet.
        QCOMPARE(foodSafety->buttons().size(), 7);
        // Report and the non-conformity form: only the sanitation template allows them before completion.
        for (const auto *event :
            {&PerformVisitListRenderer::GEN_REPORT, &PerformVisitListRenderer::GEN_NC_FORM}) {
            QVERIFY(!foodSafety->button(QString(*event))->isEnabled());
            QVERIFY(sanitation->button(QString(*event))->isEnabled());
        }
        // The Audits tab has no buttons of its own.
        QVERIFY(view->actionBar()->visibleElements().isEmpty());
    }

    void storedCompletionIsRecomputedAtOpening()
    {
        QVERIFY(open(u"V1001"_s));
        // The first run has to end before the test writes; otherwise it could overwrite the flag
        // set below and the check would prove nothing.
        QTRY_VERIFY(!screen()->isPreparing());
        QVERIFY(
            m_device->write({u"UPDATE nv_audit_perform SET COMPLETED_FLG = 'Y' WHERE AUDIT_NO = 'A1001'"_s}));
        // Coming back to the screen prepares the visit again.
        m_nav->popView(false);
        m_nav->pushView(QString(ScreenNames::PV_MAIN_VIEW), u"V1001"_s);
        openAudits();
        // Both places are checked: a row could show N from a fresh computation while the stored Y
        // stayed behind.
        QVERIFY(row(u"A1001"_s)->detailsLabel()->text().endsWith(u"Completed: N"_s));
        QCOMPARE(m_device->value(u"SELECT COMPLETED_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s),
            u"N"_s);
    }

    // The rush visit: its sanitation audit was finished on another device (it
    // has client data) and takes the completion path, its food safety audit
    // is instantiated.
    void anAuditWithClientDataIsRecomputedNotInstantiated()
    {
        // Stored as not completed, with every question answered; performed
        // now, as the visit view's Perform Now schedules it.
        QVERIFY(open(u"V1005"_s));
        // Lets the first preparing run finish, so that the new dates are in place for a whole
        // second run and not for part of this one.
        QTRY_VERIFY(!screen()->isPreparing());
        // The visit and its audits get the same window, from now to three hours ahead, in one
        // transaction.
        QVERIFY(m_device->write({u"UPDATE nv_visits SET SCHDL_START_DATETIME = julianday('now'), "
                                 "SCHDL_END_DATETIME = julianday('now', '+3 hours') WHERE VISIT_NO = 'V1005'"_s,
            u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = julianday('now'), SCHDL_END_DATETIME = julianday('now', '+3 hours') WHERE VISIT_NO = 'V1005'"_s}));
        m_nav->popView(false);
        m_nav->pushView(QString(ScreenNames::PV_MAIN_VIEW), u"V1005"_s);
        openAudits();
        QVERIFY(row(u"A1007"_s)->detailsLabel()->text().endsWith(u"Completed: Y"_s));
        QCOMPARE(m_device->value(u"SELECT COMPLETED_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'A1007'"_s),
            u"Y"_s);
        // A1007 still has its two sections and three questions after the run, while A1006 has
        // gained sections of its own.
        QCOMPARE(
            m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1007'"_s), u"2"_s);
        QCOMPARE(m_device->value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE AUDIT_NO = 'A1007'"_s),
            u"3"_s);
        QVERIFY(m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1006'"_s).toInt()
            > 0);
        QVERIFY(row(u"A1006"_s)->detailsLabel()->text().endsWith(u"Completed: N"_s));
    }

    void performAndReviewOpenTheirScreensAfterTheOverlay()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::PERFORM_AUDIT)));
        // The tap raises the overlay at once but leaves the visit screen active; the push comes on
        // a later turn, hence the waiting comparison two lines on.
        QVERIFY(busyShows(text("Loading")));
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        QTRY_COMPARE(m_nav->activeViewName(), QString(ScreenNames::SECTION_VIEW));
        const auto perform = m_nav->activeView()->data().value<PerformAuditPackage>();
        QCOMPARE(perform.auditNumber, u"A1001"_s);
        // The package lists both audits of the visit, the one being performed included.
        QCOMPARE(perform.relatedAudits.size(), 2);

        // Back builds the screen anew, on its Info tab.
        m_nav->popView(false);
        QVERIFY(screen());
        QCOMPARE(screen()->currentTab(), int(PVMainView::INFO));
        openAudits();
        tap(row(u"A1002"_s)->button(QString(PerformVisitListRenderer::REVIEW_AUDIT)));
        QTRY_COMPARE(m_nav->activeViewName(), QString(ScreenNames::RA_MAIN_VIEW));
        QCOMPARE(m_nav->activeView()->data().value<ReviewAuditPackage>().auditNumber, u"A1002"_s);
    }

    void auditNumberOpensTheDetailScreen()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        tap(row(u"A1002"_s)->numberLabel());
        // At once, without the overlay.
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::AUDIT_DETAIL_VIEW));
        auto *detail = qobject_cast<AuditDetailView *>(m_nav->activeView());
        QVERIFY(detail);
        QCOMPARE(detail->title(), u"Perform Visit"_s);
        // Fields are filled during layout, so it is forced before they are read.
        detail->details()->validateNow();
        QStringList captions;
        QStringList values;
        for (LabelledLabel *field : detail->details()->fields()) {
            captions.append(field->lblTxt());
            values.append(field->fieldTxt());
        }
        QCOMPARE(captions,
            QStringList({u"Audit Number:"_s, u"Type:"_s, u"Completed:"_s, u"Special Instructions:"_s}));
        // The stored flag, and an empty value where the audit has no instructions.
        QCOMPARE(values, QStringList({u"A1002"_s, u"SANITATION"_s, u"N"_s, QString()}));

        // From the detail screen the push happens within the tap, so the checks here do not wait,
        // unlike those for the row buttons.
        tap(barElement(detail->actionBar(), u"perform"_s));
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::SECTION_VIEW));
        const auto perform = m_nav->activeView()->data().value<PerformAuditPackage>();
        QCOMPARE(perform.auditNumber, u"A1002"_s);
        QCOMPARE(perform.relatedAudits.size(), 2);
        m_nav->popView(false);
        // Looked up again because the earlier pointer belongs to the screen as it was before Back.
        detail = qobject_cast<AuditDetailView *>(m_nav->activeView());
        QVERIFY(detail);
        tap(barElement(detail->actionBar(), u"review"_s));
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::RA_MAIN_VIEW));
        QCOMPARE(m_nav->activeView()->data().value<ReviewAuditPackage>().auditNumber, u"A1002"_s);
        // Two steps back: from review to the detail screen, then from there to the visit.
        m_nav->popView(false);
        m_nav->popView(false);
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        QCOMPARE(screen()->currentTab(), int(PVMainView::INFO));
    }

    void laterStepsSayTheyAreNotAvailable()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        // The sanitation row is used because both buttons are disabled on A1001. No form maker is
        // set in this test, so the form button gives the same answer as Report.
        PerformVisitListRenderer *sanitation = row(u"A1002"_s);
        for (const QLatin1StringView event :
            {PerformVisitListRenderer::GEN_REPORT, PerformVisitListRenderer::GEN_NC_FORM}) {
            QTXActionButton *button = sanitation->button(QString(event));
            tap(button);
            QTRY_VERIFY(AlertManager::isOpen());
            QVERIFY(AlertManager::currentPopUp()->isInfoType());
            // The alert is titled with the label of the button that was tapped.
            expectAlert(button->text(), text("ShellStepNotAvailable"));
        }
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    }

    void auditAttachmentsAreStoredDeletedAndReadAgainInTheOpenPopOver()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        QuestionPopOverView *pop = openAttachmentsOf(u"A1001"_s);
        QVERIFY(pop);
        QTXAttachmentComp *pane = pop->attachmentPane();
        QVERIFY(pane->isForAudit());
        QVERIFY(listed(pop).isEmpty());

        // The first type, left as it was offered, and the largest file there may be.
        QVERIFY(pickFile(pane, u"Temperatures.pdf"_s, AuditAttachments::MAX_FILE_BYTES));
        // The file is read after it was picked, and the button stays disabled until the pane has
        // it.
        QTRY_VERIFY(pane->attachButton()->isEnabled());
        tap(pane->attachButton());
        QTRY_COMPARE(listed(pop).size(), 1);
        // The list was read again inside the same panel; it was not closed and reopened.
        QCOMPARE(screen()->attachmentsPopOver(), pop);
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QList<QVariantMap> stored = auditAttachments();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value(u"ATTACHMENT_TYPE"_s).toString(), u"TEMPLOG"_s);
        // Compared as text, so the stored formatting with its two decimals is checked and not just
        // the number.
        QCOMPARE(stored.first().value(u"NVAT_ATTRIBUTE1"_s).toString(), u"15728.64"_s);
        QCOMPARE(stored.first().value(u"NVAT_ATTRIBUTE4"_s).toString(), u"E100"_s);
        QCOMPARE(stored.first().value(u"FACILITY_CODE"_s).toString(), u"F-301"_s);
        QCOMPARE(stored.first().value(u"BYTES"_s).toLongLong(), AuditAttachments::MAX_FILE_BYTES);
        QCOMPARE(listed(pop).first()->nameLabel()->text(), u"Temperatures.pdf"_s);

        // One byte more is refused by the pane, unread.
        QVERIFY(pickFile(pane, u"Too big.pdf"_s, AuditAttachments::MAX_FILE_BYTES + 1));
        // This refusal comes from the pane's own message box, not from AlertManager, so
        // expectAlert() would not see it.
        QTRY_VERIFY(pane->messageBox() && pane->messageBox()->isVisible());
        QCOMPARE(pane->messageBox()->text(), QString(AuditAttachments::TOO_LARGE_ERROR));
        QVERIFY(!pane->attachmentData);
        pane->messageBox()->close();

        // A delete asks first; Cancel keeps the file, Yes removes it and tells the server.
        tap(listed(pop).first()->deleteTapArea());
        expectAlertButtons(u"Alert"_s, u"Are you sure you want to delete?"_s);
        tap(AlertManager::currentPopUp()->auxButton());
        QTRY_VERIFY(!AlertManager::isOpen());
        // Waits past the time at which the list is read again, so that a delete started in spite
        // of Cancel would show in the count.
        QTest::qWait(PVMainView::ATTACHMENT_REREAD_DELAY_MS + 50);
        QCOMPARE(auditAttachments().size(), 1);
        tap(listed(pop).first()->deleteTapArea());
        expectAlertButtons(u"Alert"_s, u"Are you sure you want to delete?"_s);
        tap(AlertManager::currentPopUp()->button());
        QTRY_VERIFY(listed(pop).isEmpty());
        QVERIFY(auditAttachments().isEmpty());
        QCOMPARE(screen()->attachmentsPopOver(), pop);
        // The server is told, so the next synchronisation does not bring the file back.
        QCOMPARE(db().executeQuery(u"SELECT DELETE_STATEMENT FROM user_deletes"_s)
                     .toMaps()
                     .value(0)
                     .value(u"DELETE_STATEMENT"_s)
                     .toString(),
            u"DELETE FROM nv_attachments WHERE ID = '"_s + stored.first().value(u"ID"_s).toString() + u'\'');
        // Done closes it.
        tap(pane->cancelButton());
        QTRY_VERIFY(!screen()->attachmentsPopOver());
    }

    void auditAttachmentsShowRefusalsAndFailedWrites()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        // Without attachment types there is nothing to pick.
        QVERIFY(m_device->write({u"UPDATE norvan_ref_codes SET RV_DOMAIN = 'ATTACHMENTTYPE_OFF' "
                                 "WHERE RV_DOMAIN = 'ATTACHMENTTYPE_AU'"_s}));
        // The panel is opened after the types were renamed away, and opened anew after they are
        // put back below, so each half works with its own set of types.
        QuestionPopOverView *pop = openAttachmentsOf(u"A1001"_s);
        QVERIFY(pop);
        QVERIFY(pickFile(pop->attachmentPane(), u"log.pdf"_s, 100));
        QTRY_VERIFY(pop->attachmentPane()->attachButton()->isEnabled());
        tap(pop->attachmentPane()->attachButton());
        expectAlert(u"Error"_s, QString(AuditAttachments::NO_TYPE_ERROR));
        QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QVERIFY(auditAttachments().isEmpty());
        tap(screen()->backIcon());
        QTRY_VERIFY(!screen()->attachmentsPopOver());

        // A write that fails is shown once the list is read again; the pop-over stays.
        QVERIFY(m_device->write({u"UPDATE norvan_ref_codes SET RV_DOMAIN = 'ATTACHMENTTYPE_AU' "
                                 "WHERE RV_DOMAIN = 'ATTACHMENTTYPE_OFF'"_s,
            u"CREATE TRIGGER refuse_attachments BEFORE INSERT ON nv_attachments "
            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s}));
        // From here the trigger aborts every insert into the attachments table, and its text must
        // reach the user through the alert.
        pop = openAttachmentsOf(u"A1001"_s);
        QVERIFY(pop);
        QVERIFY(pickFile(pop->attachmentPane(), u"log.pdf"_s, 100));
        QTRY_VERIFY(pop->attachmentPane()->attachButton()->isEnabled());
        tap(pop->attachmentPane()->attachButton());
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->title(), u"Error"_s);
        QVERIFY(AlertManager::currentPopUp()->message().contains(u"the disk is full"_s));
        AlertManager::closeAlert();
        QCOMPARE(screen()->attachmentsPopOver(), pop);
        QVERIFY(auditAttachments().isEmpty());
        // A removal that fails likewise.
        QVERIFY(m_device->write({u"DROP TRIGGER refuse_attachments"_s,
            u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, "
            "ATTACHMENT, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) VALUES ('jdoe7', 'AUDIT', 'A1001', 'TEMPLOG', "
            "'Wall.png', X'89504E47', 'AUDIT', 'A1001')"_s,
            u"CREATE TRIGGER refuse_removals BEFORE DELETE ON nv_attachments "
            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"_s}));
        tap(screen()->backIcon());
        QTRY_VERIFY(!screen()->attachmentsPopOver());
        // The attachment was inserted straight into the table, so the panel has to be opened anew
        // to list it.
        pop = openAttachmentsOf(u"A1001"_s);
        QVERIFY(pop);
        QCOMPARE(listed(pop).size(), 1);
        tap(listed(pop).first()->deleteTapArea());
        QTRY_VERIFY(AlertManager::isOpen());
        tap(AlertManager::currentPopUp()->button());
        // The title is part of the condition because the confirmation just answered may still be
        // open for a moment; an open alert alone could be that one.
        QTRY_VERIFY(AlertManager::isOpen() && AlertManager::currentPopUp()->title() == u"Error"_s);
        QVERIFY(AlertManager::currentPopUp()->message().contains(u"the disk is full"_s));
        AlertManager::closeAlert();
        // The file is still listed, as the aborted delete left its row in place.
        QCOMPARE(listed(pop).size(), 1);

        // With the viewer open, Back and Done close the viewer only; the next one closes the pop-over.
        tap(listed(pop).first()->thumbnail());
        QVERIFY(pop->isImageViewerOpen());
        tap(screen()->backIcon());
        // The viewer closes within the click, while the panel itself takes some turns to go, hence
        // the waiting check after the last Back.
        QVERIFY(!pop->isImageViewerOpen());
        QCOMPARE(screen()->attachmentsPopOver(), pop);
        tap(listed(pop).first()->thumbnail());
        QVERIFY(pop->isImageViewerOpen());
        QTest::mouseClick(pop->attachmentPane()->cancelButton(), Qt::LeftButton);
        QVERIFY(!pop->isImageViewerOpen());
        QCOMPARE(screen()->attachmentsPopOver(), pop);
        tap(screen()->backIcon());
        QTRY_VERIFY(!screen()->attachmentsPopOver());
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    }

    void ncFormIsMadeAfterTheOverlayAndSavedAsAReportFile()
    {
        TestStorage storage;
        // Set before open(), because a screen receives its form maker when it is built.
        m_ncForms = &CustomReportUtil::getNCFormInstance;
        QVERIFY(open(u"V1001"_s));
        openAudits();
        tap(row(u"A1002"_s)->button(QString(PerformVisitListRenderer::GEN_NC_FORM)));
        QVERIFY(busyShows(u"Generating  Non Conformance Form..."_s));
        // Right after the tap there is no report folder yet: the form is made once the overlay is
        // up.
        QVERIFY(!QDir(ReportFiles::folder()).exists());
        // No viewer here, so the screen says where the file is.
        QTRY_VERIFY(AlertManager::isOpen());
        QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QVERIFY(AlertManager::currentPopUp()->isInfoType());
        // The file name is not known beforehand, so it is found by pattern; exactly one match
        // shows that a single tap made a single file.
        const QStringList files = QDir(ReportFiles::folder()).entryList({u"report*.pdf"_s}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString path = QDir(ReportFiles::folder()).filePath(files.first());
        QCOMPARE(AlertManager::currentPopUp()->message(),
            u"The non-conformity form is saved as %1"_s.arg(QDir::toNativeSeparators(path)));
        // The file is read back as a PDF, so a damaged or empty one fails here even though it
        // exists.
        const PdfReadBack pdf(TestStorage::fileBytes(path));
        QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
        const QString content = pdf.text();
        QVERIFY2(content.contains(u"Non Conformity Form"_s), qPrintable(content));
        QVERIFY2(content.contains(u"Page 1 of 1"_s), qPrintable(content));
        AlertManager::closeAlert();
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
    }

    void ncFormWithoutAGeneratorOrAFileOnlyHidesTheOverlayOrSaysSo()
    {
        TestStorage storage;
        LogCapture logged;
        // Tells a maker that was asked and gave nothing from one that was not asked; both would
        // leave the screen looking the same.
        int asked = 0;
        m_ncForms = [&asked](Database &, const QString &) -> std::unique_ptr<ReportBase> {
            ++asked;
            return {};
        };
        QVERIFY(open(u"V1001"_s));
        openAudits();
        tap(row(u"A1002"_s)->button(QString(PerformVisitListRenderer::GEN_NC_FORM)));
        QVERIFY(busyShows(u"Generating  Non Conformance Form..."_s));
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QCOMPARE(asked, 1);
        QVERIFY(logged.contains(LogLevel::Warn, u"A1002 has no audit row"_s));
        // A maker that returns nothing leaves a warning in the log but shows the user no alert.
        QVERIFY(!AlertManager::isOpen());
        QVERIFY(!QDir(ReportFiles::folder()).exists());

        // A file where the folder should be: nothing can be written, and the screen says so.
        m_ncForms = &CustomReportUtil::getNCFormInstance;
        // The screen on show keeps the maker it was built with, so it is popped and pushed again
        // to get the new one.
        m_nav->popView(false);
        m_nav->pushView(QString(ScreenNames::PV_MAIN_VIEW), u"V1001"_s);
        openAudits();
        // The temporary QFile creates an empty file and closes it at the end of the statement. Its
        // path is the one the report folder would take, so the folder cannot be made.
        QVERIFY(QFile(ReportFiles::folder()).open(QIODevice::WriteOnly));
        tap(row(u"A1002"_s)->button(QString(PerformVisitListRenderer::GEN_NC_FORM)));
        QTRY_VERIFY(AlertManager::isOpen());
        QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QVERIFY(AlertManager::currentPopUp()->isErrorType());
        QVERIFY(AlertManager::currentPopUp()->message().startsWith(
            u"The non-conformity form could not be made: "_s));
        QVERIFY(QFileInfo(ReportFiles::folder()).isFile());
        QVERIFY(logged.contains(LogLevel::Error, u"makeNCForm:A1002: "_s));
    }

    void noteIsSavedCancelledAndSavedAgainAfterAFailure()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::VIEW_ADD_NOTES)));
        QTXNotesPopOverView *notes = screen()->notesPopUp();
        QVERIFY(notes);
        QTRY_VERIFY(notes->isOpen());
        QCOMPARE(notes->txtNote()->text(), u"Manager on leave; ask for the deputy."_s);
        // Cancel writes nothing.
        notes->txtNote()->textArea()->selectAll();
        QTest::keyClicks(notes->txtNote()->textArea(), u"Changed"_s);
        tap(notes->cancelButton());
        QTRY_VERIFY(!screen()->notesPopUp());
        QCOMPARE(m_device->value(u"SELECT AUDIT_NOTE FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s),
            u"Manager on leave; ask for the deputy."_s);

        // The trigger refuses one exact text, so the same panel can fail with "Deputy met" and
        // succeed with a longer note without the trigger being dropped.
        QVERIFY(m_device->write(
            {u"CREATE TRIGGER refuse_note BEFORE UPDATE OF AUDIT_NOTE ON nv_audit_perform "
             "WHEN NEW.AUDIT_NOTE = 'Deputy met' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::VIEW_ADD_NOTES)));
        notes = screen()->notesPopUp();
        QTRY_VERIFY(notes && notes->isOpen());
        notes->txtNote()->textArea()->selectAll();
        QTest::keyClicks(notes->txtNote()->textArea(), u"Deputy met"_s);
        tap(notes->saveButton());
        QTRY_VERIFY(notes->lblMessage()->isVisible());
        QCOMPARE(notes->lblMessage()->text(), text("VisitPerformAuditPaneAuditNoteErrorMessage"));
        // After a failed save the panel stays open with the typed text, so the user can try again.
        QCOMPARE(screen()->notesPopUp(), notes);
        QCOMPARE(notes->txtNote()->text(), u"Deputy met"_s);
        // The second try, with another text, is stored and closes the panel.
        QTest::keyClicks(notes->txtNote()->textArea(), u" at noon"_s);
        // The text was not selected this time, so the typing went on the end: "Deputy met" and "
        // at noon" give the note compared below.
        tap(notes->saveButton());
        QTRY_VERIFY(!screen()->notesPopUp());
        QCOMPARE(m_device->value(u"SELECT AUDIT_NOTE FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s),
            u"Deputy met at noon"_s);
    }

    void attemptedRefusesBlankReasonsAndMarksTheAudit()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        QStringList alerts;
        // Listens on this one screen and collects what it announces, so alerts can be counted even
        // after they have closed. The list is captured by reference and must outlast the events.
        EventTarget::listen<AlertEvent>(screen(), QString(AlertEvent::SHOW_ALERT), screen(),
            [&alerts](AlertEvent &alert) { alerts.append(alert.title + u": "_s + alert.message); });
        tap(row(u"A1002"_s)->button(QString(PerformVisitListRenderer::MARK_COMPLETED)));
        QTXAttemptedPopUp *attempted = screen()->attemptedPopUp();
        QVERIFY(attempted);
        QTRY_VERIFY(attempted->isOpen());
        QCOMPARE(attempted->auditNumber(), u"A1002"_s);
        QCOMPARE(attempted->lblInfo()->fieldTxt(), u"A1002"_s);
        const QString required = text("AuditAttemptedWindowReasonRequiredError");
        // An empty reason and one of three spaces are both refused, which gives the two alerts
        // compared after the loop.
        for (const QString &reason : {QString(), u"   "_s}) {
            attempted->txtReason()->textArea()->clear();
            QTest::keyClicks(attempted->txtReason()->textArea(), reason);
            tap(attempted->confirmButton());
            QVERIFY(attempted->lblMessage()->isVisible());
            QCOMPARE(attempted->lblMessage()->text(), required);
        }
        QCOMPARE(alerts, QStringList({u"Error: "_s + required, u"Error: "_s + required}));
        // Neither refused try has written anything.
        QCOMPARE(m_device->value(u"SELECT ATTEMPTED_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'A1002'"_s),
            u"N"_s);

        attempted->txtReason()->textArea()->clear();
        QTest::keyClicks(attempted->txtReason()->textArea(), u"  Kitchen closed"_s);
        tap(attempted->confirmButton());
        QTRY_VERIFY(!screen()->attemptedPopUp());
        // "YY|" is attempted and completed. The two spaces before the reason show that trimming
        // serves the blank check only and the text is stored as typed.
        QCOMPARE(m_device->value(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG || '|' || ATTEMPTED_REASON "
                                 "FROM nv_audit_perform WHERE AUDIT_NO = 'A1002'"_s),
            u"YY|  Kitchen closed"_s);
        // The two sections that the preparing run made for this audit are gone again.
        QCOMPARE(
            m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1002'"_s), u"0"_s);
        // The row keeps the flag it was read with until the tab is loaded again.
        QVERIFY(row(u"A1002"_s)->detailsLabel()->text().endsWith(u"Completed: N"_s));

        // The food safety agreement names an attempted-audit type: performed again on its template.
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::MARK_COMPLETED)));
        attempted = screen()->attemptedPopUp();
        QTRY_VERIFY(attempted && attempted->isOpen());
        QTest::keyClicks(attempted->txtReason()->textArea(), u"Manager refused entry"_s);
        tap(attempted->confirmButton());
        QTRY_VERIFY(!screen()->attemptedPopUp());
        // "YN300" reads as attempted Y, completed N, AT_SEQ 300. Unlike A1002, this audit stays
        // open, since it is to be performed on the other template.
        QCOMPARE(m_device->value(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG || AT_SEQ FROM nv_audit_perform "
                                 "WHERE AUDIT_NO = 'A1001'"_s),
            u"YN300"_s);
        // One section of the new template stands in place of the earlier ones.
        QCOMPARE(m_device->column(u"SELECT SEQ FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s),
            QStringList{u"A1001-3001-01"_s});
        // Still the two from the blank reasons: neither successful attempt raised an alert.
        QCOMPARE(alerts.size(), 2);
    }

    void failedAttemptIsShownAndLeavesTheAuditUntouched()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        // The refused key is that of the section a successful attempt gives A1001, so the failure
        // strikes while the new sections are being written.
        QVERIFY(
            m_device->write({u"CREATE TRIGGER refuse_attempt BEFORE INSERT ON nv_audit_sections "
                             "WHEN NEW.SEQ = 'A1001-3001-01' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
        // Taken before the attempt, to prove that the old sections come back and are not just
        // partly deleted.
        const QString sections
            = m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s);
        QStringList alerts;
        EventTarget::listen<AlertEvent>(screen(), QString(AlertEvent::SHOW_ALERT), screen(),
            [&alerts](AlertEvent &alert) { alerts.append(alert.title); });
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::MARK_COMPLETED)));
        QTXAttemptedPopUp *attempted = screen()->attemptedPopUp();
        QTRY_VERIFY(attempted && attempted->isOpen());
        QTest::keyClicks(attempted->txtReason()->textArea(), u"Closed"_s);
        tap(attempted->confirmButton());
        // The panel closes on failure as well, unlike the notes panel, and the alert carries the
        // error.
        QTRY_VERIFY(!screen()->attemptedPopUp());
        QCOMPARE(alerts, QStringList{u"Error"_s});
        // "NN100" holds the values from before the attempt, so the flags and the template change
        // were undone together with the sections.
        QCOMPARE(m_device->value(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG || AT_SEQ FROM nv_audit_perform "
                                 "WHERE AUDIT_NO = 'A1001'"_s),
            u"NN100"_s);
        QCOMPARE(
            m_device->value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s), sections);
    }

    void leavingATabSavesItsChangesFirst()
    {
        QVERIFY(open(u"V1001"_s, true));
        PVMainView *view = screen();
        // The tab changes below are to be held up by saves alone, not by the preparing run.
        QTRY_VERIFY(!view->isPreparing());
        QPointer<TestBody> info = m_bodies[PVMainView::INFO];
        QVERIFY(info);
        QWidget *save = barElement(view->actionBar(), u"saveBtn"_s);
        QVERIFY(save);
        QVERIFY(!save->isEnabled());
        info->setHasDataChanged(true);
        QTRY_VERIFY(save->isEnabled());

        // A failed save keeps Info, marked, with its changes.
        info->outcome = TestBody::Outcome::Failed;
        tap(view->tabButtons().at(PVMainView::CONTACTS));
        QVERIFY(busyShows(u"Saving Info..."_s));
        // Also closes the alert, which the check for no open alert after the refused save depends
        // on.
        expectAlert(u"Save"_s, QString(PVMainView::INFO_SAVE_ERROR));
        QCOMPARE(view->currentTab(), int(PVMainView::INFO));
        QVERIFY(view->tabButtons().at(PVMainView::INFO)->isSelected());
        QVERIFY(!view->tabButtons().at(PVMainView::CONTACTS)->isSelected());
        QCOMPARE(view->tabBody(PVMainView::INFO), info);
        QVERIFY(info->hasDataChanged());

        // A refused save (start after end) closes the overlay and keeps Info too.
        info->outcome = TestBody::Outcome::Refused;
        tap(view->tabButtons().at(PVMainView::AUDITS));
        // No wait is needed: save() returned false, so the overlay is taken down within the tap.
        QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QCOMPARE(view->currentTab(), int(PVMainView::INFO));
        QVERIFY(!AlertManager::isOpen());

        info->outcome = TestBody::Outcome::Saved;
        tap(view->tabButtons().at(PVMainView::CONTACTS));
        QTRY_COMPARE(view->currentTab(), int(PVMainView::CONTACTS));
        QTRY_VERIFY(view->tabBody(PVMainView::CONTACTS));
        // The failed, the refused and the good try.
        QCOMPARE(m_saves[PVMainView::INFO], 3);
        // The left body is deleted on a later turn, and the guarded pointer then turns null.
        QTRY_VERIFY(!info);

        // Unchanged Info is left without a save; the Save icon saves it on the tab itself.
        tap(view->tabButtons().at(PVMainView::INFO));
        // Returning to Info made a new body; the counter is shared with the old one and is
        // therefore set back to 0 below.
        QPointer<TestBody> fresh = m_bodies[PVMainView::INFO];
        QTRY_VERIFY(fresh && view->tabBody(PVMainView::INFO) == fresh);
        m_saves[PVMainView::INFO] = 0;
        fresh->setHasDataChanged(true);
        QTRY_VERIFY(barElement(view->actionBar(), u"saveBtn"_s)->isEnabled());
        tap(barElement(view->actionBar(), u"saveBtn"_s));
        QTRY_COMPARE(m_saves[PVMainView::INFO], 1);
        QTRY_VERIFY(!barElement(view->actionBar(), u"saveBtn"_s)->isEnabled());
        QCOMPARE(view->tabBody(PVMainView::INFO), fresh);
        // Marked unchanged by hand, so that leaving for Audits has nothing to save and the count
        // must stay at 1.
        fresh->setHasDataChanged(false);
        tap(view->tabButtons().at(PVMainView::AUDITS));
        QTRY_VERIFY(view->auditsBody());
        QCOMPARE(m_saves[PVMainView::INFO], 1);

        // Sign & Submit: a failed save keeps the tab; a good one goes on.
        tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
        QTRY_VERIFY(m_bodies[PVMainView::SIGN_SUBMIT] && view->tabBody(PVMainView::SIGN_SUBMIT));
        // Opening this tab checks the visit, and the alert about open findings would stand in the
        // way of the taps that follow.
        AlertManager::closeAlert();
        QPointer<TestBody> sign = m_bodies[PVMainView::SIGN_SUBMIT];
        sign->setHasDataChanged(true);
        sign->outcome = TestBody::Outcome::Failed;
        tap(view->tabButtons().at(PVMainView::CONTACTS));
        QVERIFY(busyShows(u"Saving Signature Info..."_s));
        QTRY_COMPARE(view->currentTab(), int(PVMainView::SIGN_SUBMIT));
        QVERIFY(view->tabButtons().at(PVMainView::SIGN_SUBMIT)->isSelected());
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        QCOMPARE(view->tabBody(PVMainView::SIGN_SUBMIT), sign);
        sign->outcome = TestBody::Outcome::Saved;
        tap(view->tabButtons().at(PVMainView::CONTACTS));
        QTRY_COMPARE(view->currentTab(), int(PVMainView::CONTACTS));
        // One failed and one good save.
        QCOMPARE(m_saves[PVMainView::SIGN_SUBMIT], 2);
    }

    void signAndSubmitOffersSubmitOnlyWhenTheValidatorsFindNothing()
    {
        QVERIFY(open(u"V1001"_s));
        PVMainView *view = screen();
        tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
        QTRY_VERIFY(view->tabBody(PVMainView::SIGN_SUBMIT));
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->title(), u"Cannot Submit"_s);
        QVERIFY(!view->findings().isEmpty());
        AlertManager::closeAlert();
        QVERIFY(!barElement(view->actionBar(), u"snsSubmit"_s));
        QVERIFY(barElement(view->actionBar(), u"snsSave"_s));

        // Every question answered and the audit report the food safety template asks for attached.
        QVERIFY(m_device->write({u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7001 "
                                 "WHERE ANSWER IS NULL AND AUDIT_NO IN ('A1001', 'A1002')"_s,
            u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, NVAT_ATTRIBUTE2, "
            "NVAT_ATTRIBUTE3) VALUES ('jdoe1', 'AUDIT', 'A1001', 'AUDITREPORT', 'AUDIT', 'A1001')"_s}));
        // The findings are worked out on entering the tab, so it is left and entered again after
        // the data was completed.
        tap(view->tabButtons().at(PVMainView::CONTACTS));
        tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
        QTRY_VERIFY(view->tabBody(PVMainView::SIGN_SUBMIT));
        // Gives a deferred alert the chance to appear before the test claims that there is none.
        QCoreApplication::processEvents();
        QVERIFY2(view->findings().isEmpty(), qPrintable(view->findings().value(0).toString()));
        QVERIFY(!AlertManager::isOpen());
        QWidget *submit = barElement(view->actionBar(), u"snsSubmit"_s);
        QVERIFY(submit && submit->isEnabled());

        // The confirmation's second button submits nothing.
        tap(submit);
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->title(), u"Submit"_s);
        QCOMPARE(AlertManager::currentPopUp()->message(), text("VisitPerformSubmitConfirmExpText"));
        QVERIFY(!AlertManager::currentPopUp()->closeButton()
            || !AlertManager::currentPopUp()->closeButton()->isVisible());
        tap(AlertManager::currentPopUp()->auxButton());
        QTRY_VERIFY(!AlertManager::isOpen());
        // A submission started by mistake would need some time to show, so the absence is checked
        // after a short wait.
        QTest::qWait(50);
        QVERIFY(!AlertManager::isOpen());
        QCOMPARE(m_device->value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V1001' "
                                 "AND AUDIT_STATUS = 'SUBMITTED'"_s),
            u"0"_s);
        // The first button scores and grades every audit of the visit, submits it and opens home.
        tap(submit);
        QTRY_VERIFY(AlertManager::isOpen());
        tap(AlertManager::currentPopUp()->button());
        QTRY_VERIFY(!ModalPopUp::openOver(&*m_nav).isEmpty());
        auto *window = qobject_cast<SubmitAuditWindow *>(ModalPopUp::openOver(&*m_nav).first()->content());
        QVERIFY(window);
        // Waits for either end state, so a failed submission is reported by the next comparison at
        // once and does not use up the 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            window->currentState() == u"complete"_s || window->currentState() == u"error"_s, 30000);
        QCOMPARE(window->currentState(), u"complete"_s);
        QVERIFY(!AlertManager::isOpen());
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::HOME_VIEW));
        // Compared with the number of audits in the visit, so one audit left unsubmitted,
        // incomplete or not marked dirty fails the test.
        QCOMPARE(
            m_device->value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V1001' "
                            "AND AUDIT_STATUS = 'SUBMITTED' AND COMPLETED_FLG = 'Y' AND DIRTY_FLG = 'Y'"_s),
            m_device->value(u"SELECT COUNT(*) FROM nv_audits WHERE VISIT_NO = 'V1001'"_s));
        // As many status history rows as audits: one more or one fewer in total fails.
        QCOMPARE(m_device->value(u"SELECT COUNT(*) FROM NV_AUDIT_STATUS_HISTORY h JOIN nv_audits a "
                                 "ON a.AUDIT_NO = h.AUDIT_NO WHERE a.VISIT_NO = 'V1001'"_s),
            m_device->value(u"SELECT COUNT(*) FROM nv_audits WHERE VISIT_NO = 'V1001'"_s));
        // The window stays over the home screen until it is closed.
        tap(window->closeButton());
        QTRY_VERIFY(ModalPopUp::openOver(&*m_nav).isEmpty());
    }

    void backFromTheCapturePanelLeavesTheSignatureAsItWas()
    {
        QVERIFY(open(u"V1001"_s));
        PVMainView *view = screen();
        QTRY_VERIFY(!view->isPreparing());
        tap(view->tabButtons().at(PVMainView::SIGN_SUBMIT));
        QTRY_VERIFY(view->tabBody(PVMainView::SIGN_SUBMIT));
        AlertManager::closeAlert();
        auto *pane = view->tabBody(PVMainView::SIGN_SUBMIT)->findChild<VisitSignature *>();
        QVERIFY(pane);
        tap(pane->captureButton());
        QTRY_VERIFY(view->signaturePopUp() && view->signaturePopUp()->isOpen());
        auto *panel = qobject_cast<QTXSignaturePopOverView *>(view->signaturePopUp());
        // A stroke is drawn but not confirmed, so there is something that Back has to throw away.
        QTest::mousePress(panel->signature(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(panel->signature(), Qt::LeftButton, {}, QPoint(90, 60));
        view->popView();
        // Waits until the panel is deleted, not just hidden, so a late hand-over of the stroke
        // would already have happened.
        QTRY_VERIFY(!view->findChild<QTXPopOverView *>());
        // The screen stays, and the pane shows and holds nothing new.
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        QCOMPARE(pane->skinState(), u"normal"_s);
        QVERIFY(pane->signatureData().isEmpty());
        QVERIFY(!view->tabBody(PVMainView::SIGN_SUBMIT)->hasDataChanged());
    }

    void backClosesThePanelsFirstAndHomeSavesNothing()
    {
        QVERIFY(open(u"V1001"_s, true));
        openAudits();
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::MARK_COMPLETED)));
        QTRY_VERIFY(screen()->attemptedPopUp() && screen()->attemptedPopUp()->isOpen());
        // Guarded because the screen lets go of the panel at once while the widget lives on until
        // it has slid out.
        QPointer<QTXAttemptedPopUp> attempted = screen()->attemptedPopUp();
        screen()->popView();
        QVERIFY(!screen()->attemptedPopUp());
        // It slides out empty and is gone once out.
        QVERIFY(attempted && attempted->auditNumber().isEmpty());
        QTRY_VERIFY(!attempted);
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        tap(row(u"A1001"_s)->button(QString(PerformVisitListRenderer::VIEW_ADD_NOTES)));
        QTRY_VERIFY(screen()->notesPopUp());
        screen()->popView();
        QVERIFY(!screen()->notesPopUp());
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        // With no panel left, the same call now leaves the screen: three calls close the attempted
        // panel, the notes panel and the visit in turn.
        screen()->popView();
        QCOMPARE(m_nav->activeViewName(), QString(ScreenNames::HOME_VIEW));

        // Home leaves unsaved Info changes unsaved.
        m_nav->pushView(QString(ScreenNames::PV_MAIN_VIEW), u"V1001"_s);
        QVERIFY(m_bodies[PVMainView::INFO]);
        m_bodies[PVMainView::INFO]->setHasDataChanged(true);
        // Leaving through the home button skips the save that a tab change would make, and the
        // count of 0 below proves it.
        screen()->onHomeClick();
        QCOMPARE(m_nav->stackNames(), QStringList{QString(ScreenNames::HOME_VIEW)});
        QCOMPARE(m_saves[PVMainView::INFO], 0);
    }

    void aTurnedDeviceReLaysTheRows()
    {
        QVERIFY(open(u"V1001"_s));
        openAudits();
        QTXActionButton *perform = row(u"A1001"_s)->button(QString(PerformVisitListRenderer::PERFORM_AUDIT));
        // Two buttons share the portrait width: 360 / 2 - 20 = 160.
        QCOMPARE(perform->width(), 360 / 2 - 20);
        AuditConstants::setAppWidth(640);
        AuditConstants::setAppHeight(360);
        AuditConstants::setAppOrientation(QString(AuditConstants::LANDSCAPE_MODE));
        // The resize comes after the constants, so the layout it sets off finds the landscape
        // values.
        m_nav->resize(640, 360);
        // Four to a line in landscape: 640 / 4 - 20 = 140. The button fetched before the turn is
        // measured again, so the rows are laid out anew and not replaced.
        QTRY_COMPARE(perform->width(), 640 / 4 - 20);
        QCOMPARE(screen()->auditsBody()->rows().size(), 2);
    }
};

} // namespace qtx::test

// Supplies main() with an application object and runs the private slots as tests. The moc file has
// to be included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(qtx::test::tst_PVMainView)
#include "tst_PVMainView.moc"
