/*
 * Runs the submission window and the report window against a real scoring client and a fixture
 * database, then reads the outcome back with SQL. A host object puts the submission window over a
 * navigator and records each state change with the audit shown at that moment. A submission test
 * fills the database before opening it, starts the run with a visit number and, where there are
 * audits to process, waits for one of the two end states. It lets pending writes finish before
 * querying. The report window is driven differently: the client is started directly and the window
 * just follows it.
 */
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QtxProgressBar.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "submission/ActualTimes.h"
#include "submission/PendingSignature.h"
#include "submission/widgets/ActualTimesPane.h"
#include "submission/widgets/ReportWaitWindow.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {

// Forty characters, longer than the 30 that are kept when a row is stamped, so a test with this
// user also checks the cut.
const QString forty = u"jdoe_with_a_very_long_user_name_of_forty"_s;

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// A visit of three audits (A-1 of the scoring fixture, A-2 and A-3), each
// scored by one question; A-2's template grades with a broken rule when asked.
void buildVisit(ScoringDatabase &db, bool secondFails = false)
{
    auto &b = db.builder();
    // Formula 1 is the constant 4, which is why the tests expect a FINAL_SCORE of 4 for question
    // 111.
    db.scoring().addFormula(1, u"4"_s);
    // The expression lacks its right operand and cannot be evaluated. The rule is always stored,
    // but it matters only when a template refers to it through RULE_SEQ 9.
    db.scoring().addGradeRule(9, u"1 +"_s, u"X"_s);
    db.section(11, 1);
    db.question(11, 111, 1, {{u"QUESTION_SCORE_FORMULA"_s, 1}});
    b.addTemplate(2, u"OTHER"_s, secondFails ? QVariantMap{{u"RULE_SEQ"_s, 9}} : QVariantMap{});
    // A-3 goes in before A-2, so a run that handles A-2 first shows that the order comes from the
    // query and not from insertion. A-3 also starts as SUBMITTED, where A-2 starts as CREATED.
    for (const QString &audit : {u"A-3"_s, u"A-2"_s}) {
        b.addAudit(audit, QString(ScoringDatabase::VISIT), QString(ScoringDatabase::FACILITY), u"OTHER"_s);
        b.addPerform(audit, QString(ScoringDatabase::VISIT), 2,
            {{u"AUDIT_STATUS"_s, audit == u"A-3"_s ? u"SUBMITTED"_s : u"CREATED"_s}});
    }
    // Three rows separate what a submission may touch: SEQ 1 is an open row of this visit and
    // should become S, SEQ 2 of the same visit has status X and must keep its user, and SEQ 3
    // belongs to another visit.
    b.insert(u"nvi_epsf_dtls"_s,
        {{u"SEQ"_s, 1}, {u"VISIT_NO"_s, QString(ScoringDatabase::VISIT)}, {u"RECORD_STATUS_FLG"_s, u"C"_s}});
    b.insert(u"nvi_epsf_dtls"_s,
        {{u"SEQ"_s, 2}, {u"VISIT_NO"_s, QString(ScoringDatabase::VISIT)}, {u"RECORD_STATUS_FLG"_s, u"X"_s},
            {u"MODIFY_USER"_s, u"BACKOFFICE"_s}});
    b.insert(
        u"nvi_epsf_dtls"_s, {{u"SEQ"_s, 3}, {u"VISIT_NO"_s, u"V-OTHER"_s}, {u"RECORD_STATUS_FLG"_s, u"C"_s}});
}

// A signature whose bytes the test sets directly, without any drawing or widget. The extension
// ends up in the attachment names, as in AU-SIG-A-1.png.
struct FixedSignature : PendingSignature {
    QByteArray data;
    QByteArray signatureData() const override { return data; }
    QString signatureExtension() const override { return u".png"_s; }
};

// A screen with a navigator, the window over it, and what the window went through.
struct Host {
    explicit Host(ScoringDatabase &db, const QString &user = forty)
        : client(db.db(), db.clock(), {})
    {
        // Without a transition time, a view change can be checked right after it happens.
        navigator.setTransitionDuration(0);
        navigator.registerView(QString(ScreenNames::HOME_VIEW), [] { return new QTXMobileView; });
        navigator.registerView(u"PV"_s, [] { return new QTXMobileView; });
        navigator.resize(1024, 768);
        navigator.show();
        // One view is on the stack from here on. A length of 1 after a run means the window left
        // the screen alone, and 2 means that home was pushed.
        navigator.pushView(u"PV"_s);
        window = new SubmitAuditWindow(db.db(), db.clock(), user);
        window->setControl(&client);
        window->setNavigator(&navigator);
        // Connected before any run starts, so the first change is recorded too. The label is read
        // at the moment of the change, giving entries such as "score A-1 [FOOD]". The lambda holds
        // this, so a Host must stay where it was built.
        QObject::connect(window.data(), &StepWaitWindow::stateChange, window.data(),
            [this](const QString &state) { states << state + u' ' + window->auditLabel(); });
        // Over the navigator: the window outlives the screen it was opened from.
        ModalPopUp::open(window, &navigator);
    }
    // Runs the event loop until the window reaches either end state, or gives up after 30 seconds
    // and returns false. True does not mean success: the caller still has to check which of the
    // two states it was.
    [[nodiscard]] bool waitForEnd()
    {
        return QTest::qWaitFor(
            [this] {
                return window->currentState() == u"complete"_s || window->currentState() == u"error"_s;
            },
            30000);
    }

    // Declared before the navigator and therefore destroyed after it, so the client is still there
    // while the navigator and its children go.
    ScoreGradeReportClient client;
    QtxViewNavigator navigator;
    // Becomes null by itself once the window is deleted, which lets a test wait for the deletion.
    QPointer<SubmitAuditWindow> window;
    QStringList states;
};

} // namespace

class tst_SubmitAuditWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // Any warning logged during a test makes it fail. Qt Test drops the pattern when a test
    // function ends, so it is set for each test here and once more in cleanup.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void scoresEveryAuditThenSubmitsTheVisit();
    void submitsNothingWhenAnAuditFails();
    void writesNothingForAVisitWithoutAudits();
    void addsTheTimesAndThePendingSignature();
    void refusesTimesWhoseStartIsAfterTheEnd();
    void reportWindowFollowsScoringGradingAndTheReport_data();
    void reportWindowFollowsScoringGradingAndTheReport();
};

void tst_SubmitAuditWindow::scoresEveryAuditThenSubmitsTheVisit()
{
    ScoringDatabase db;
    buildVisit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Host host(db);
    // The window already stands at "score" before a run. The recorded list still begins with
    // "score A-1", which arrives after beginSubmit.
    QCOMPARE(host.window->currentState(), u"score"_s);
    host.window->beginSubmit(QString(ScoringDatabase::VISIT));
    QVERIFY(host.waitForEnd());
    // Each audit in the order the query gives them, scored then graded, then one submission.
    QCOMPARE(host.states,
        (QStringList{u"score A-1 [FOOD]"_s, u"grade A-1 [FOOD]"_s, u"score A-2 [OTHER]"_s,
            u"grade A-2 [OTHER]"_s, u"score A-3 [OTHER]"_s, u"grade A-3 [OTHER]"_s, u"submit A-3 [OTHER]"_s,
            u"complete A-3 [OTHER]"_s}));
    QCOMPARE(host.window->title(), text(u"SubmitWindowCompleteTitle"_s));
    // Step indexes start at 0, so 2 is the third step.
    QVERIFY(host.window->subjectMarked() && host.window->stepMarked(2) && !host.window->subjectEnabled());
    // The home screen is on top of the perform-visit screen, which stays.
    QCOMPARE(host.navigator.length(), 2);
    QCOMPARE(host.navigator.activeViewName(), QString(ScreenNames::HOME_VIEW));

    // The end state alone is not taken as proof that the rows are written, so pending writes are
    // waited for before the queries.
    db.db().waitForWrites();
    // Rows carry the user in upper case, cut to 30 characters: JDOE_WITH_A_VERY_LONG_USER_NAM.
    const QString user = forty.toUpper().left(30);
    for (const QString &audit : {u"A-1"_s, u"A-2"_s, u"A-3"_s}) {
        const QVariantMap p{{u"a"_s, audit}};
        QCOMPARE(
            db.value(
                u"SELECT COMPLETED_FLG || '/' || AUDIT_STATUS || '/' || MODIFY_USER FROM nv_audit_perform "
                "WHERE AUDIT_NO = :a"_s,
                p),
            QVariant(u"Y/SUBMITTED/"_s + user));
        // A submitted audit is recorded from "CREATED" too.
        QCOMPARE(db.value(u"SELECT GROUP_CONCAT(FROM_STATUS || '>' || TO_STATUS || ' ' || CHANGED_BY) "
                          "FROM NV_AUDIT_STATUS_HISTORY WHERE AUDIT_NO = :a"_s,
                     p),
            QVariant(u"CREATED>SUBMITTED "_s + user));
    }
    QCOMPARE(db.questionColumn(11, 111, u"FINAL_SCORE"_s).toInt(), 4);
    // IFNULL is needed because joining a NULL user gives NULL, and GROUP_CONCAT would then skip
    // row 3 altogether. The subquery fixes the order of the rows.
    QCOMPARE(db.value(u"SELECT GROUP_CONCAT(SEQ || RECORD_STATUS_FLG || IFNULL(MODIFY_USER, '-'), ',') FROM "
                      "(SELECT * FROM nvi_epsf_dtls ORDER BY SEQ)"_s),
        QVariant(u"1S"_s + user + u",2XBACKOFFICE,3C-"_s));
    // Just SEQ 1 is marked for upload; the two untouched rows stay out.
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nvi_epsf_dtls WHERE DIRTY_FLG = 'Y'"_s).toInt(), 1);

    QSignalSpy removed(host.window.data(), &StepWaitWindow::removed);
    QTest::mouseClick(host.window->closeButton(), Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
    // The signal is there right after the click, while the deletion may need further turns of the
    // event loop.
    QTRY_VERIFY(host.window.isNull());
}

void tst_SubmitAuditWindow::submitsNothingWhenAnAuditFails()
{
    ScoringDatabase db;
    buildVisit(db, true);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Host host(db);
    test::LogCapture captured;
    host.window->beginSubmit(QString(ScoringDatabase::VISIT));
    QVERIFY(host.waitForEnd());
    // A-2 refers to the broken rule, so the run stops while grading it, after A-1 has been scored
    // and graded.
    QCOMPARE(host.window->currentState(), u"error"_s);
    QCOMPARE(host.states.last(), u"error A-2 [OTHER]"_s);
    QCOMPARE(host.window->errorDisplay(), text(u"VisitPerformSubmitWindowErrorMessage"_s));
    QVERIFY(host.window->closeButton()->isVisible());
    QCOMPARE(host.navigator.length(), 1);
    db.db().waitForWrites();
    // The first audit keeps its new score; nothing is submitted.
    QCOMPARE(db.questionColumn(11, 111, u"FINAL_SCORE"_s).toInt(), 4);
    // A-1 passed, yet it is not completed either: submission is one step after the last audit, not
    // something done audit by audit.
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE COMPLETED_FLG = 'Y'"_s).toInt(), 0);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM NV_AUDIT_STATUS_HISTORY"_s).toInt(), 0);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nvi_epsf_dtls WHERE RECORD_STATUS_FLG = 'S'"_s).toInt(), 0);
    // A-3 was never started.
    QVERIFY(!host.states.join(u' ').contains(u"A-3"_s));
}

void tst_SubmitAuditWindow::writesNothingForAVisitWithoutAudits()
{
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Host host(db);
    host.window->beginSubmit(u"V-EMPTY"_s);
    // Checked without waiting: an empty visit is refused inside beginSubmit itself, before
    // anything is queued.
    QCOMPARE(host.window->currentState(), u"error"_s);
    QCOMPARE(host.window->errorDisplay(), text(u"SubmitWindowNoAudits"_s));
    QVERIFY(!host.window->queue()->isProcessing());
    QCOMPARE(host.navigator.length(), 1);
}

void tst_SubmitAuditWindow::addsTheTimesAndThePendingSignature()
{
    ScoringDatabase db;
    buildVisit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Host host(db, u"jsmith"_s);
    auto *pane = new ActualTimesPane(db.db(), db.clock(), u"jsmith"_s, &host.navigator);
    pane->setVisitNumber(QString(ScoringDatabase::VISIT));
    const QDateTime start(QDate(2024, 3, 4), QTime(9, 0));
    pane->setScheduledStartDate(start);
    pane->setScheduledEndDate(start.addSecs(3600));
    FixedSignature signature;
    // The length is given explicitly: one byte for the escape and 13 for the text, without the
    // closing zero.
    signature.data = QByteArray("\x89PNG signature", 14);
    // FixedSignature is not a QObject, so a separate one is handed over with it. Being declared
    // later, it is destroyed before the signature.
    QObject owner;
    host.window->setActualTimesPane(pane);
    host.window->setSignaturePane(&signature, &owner);
    host.window->beginSubmit(QString(ScoringDatabase::VISIT));
    QVERIFY(host.waitForEnd());
    QCOMPARE(host.window->currentState(), u"complete"_s);
    db.db().waitForWrites();
    QCOMPARE(db.value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits"_s), QVariant(u"YY"_s));
    QCOMPARE(
        db.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE SCHDL_START_DATETIME IS NOT NULL"_s).toInt(),
        3);
    // One row per audit, each named after its audit. The user appears as given here, not in upper
    // case as in MODIFY_USER.
    QCOMPARE(
        db.value(u"SELECT GROUP_CONCAT(ATTACHMENT_NAME || ' ' || CREATE_USER, ',') FROM "
                 "(SELECT * FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE' ORDER BY OBJECT_REF)"_s),
        QVariant(u"AU-SIG-A-1.png jsmith,AU-SIG-A-2.png jsmith,AU-SIG-A-3.png jsmith"_s));
    // Three rows but one distinct content: the audits share the same signature bytes.
    QCOMPARE(db.value(u"SELECT COUNT(DISTINCT ATTACHMENT) FROM nv_attachments"_s).toInt(), 1);
}

void tst_SubmitAuditWindow::refusesTimesWhoseStartIsAfterTheEnd()
{
    ScoringDatabase db;
    buildVisit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Host host(db);
    auto *pane = new ActualTimesPane(db.db(), db.clock(), forty, &host.navigator);
    pane->setVisitNumber(QString(ScoringDatabase::VISIT));
    const QDateTime start(QDate(2024, 3, 4), QTime(10, 5));
    pane->setScheduledStartDate(start);
    // The start is 10:05 and the end 300 seconds earlier, at 10:00.
    pane->setScheduledEndDate(start.addSecs(-300));
    host.window->setActualTimesPane(pane);
    host.window->beginSubmit(QString(ScoringDatabase::VISIT));
    QVERIFY(host.waitForEnd());
    QCOMPARE(host.window->currentState(), u"error"_s);
    QCOMPARE(host.window->errorDisplay(), QString(ActualTimes::START_AFTER_END));
    // The times are refused at the submit step, after every audit has been scored and graded, so
    // the label still shows the last audit.
    QCOMPARE(host.states.mid(host.states.size() - 2),
        (QStringList{u"submit A-3 [OTHER]"_s, u"error A-3 [OTHER]"_s}));
    // Gives a write that is wrongly queued late the chance to show up before the tables are
    // checked.
    QTest::qWait(100);
    db.db().waitForWrites();
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM NV_AUDIT_STATUS_HISTORY"_s).toInt(), 0);
    QCOMPARE(host.navigator.length(), 1);
}

// Qt Test finds this table by its name, the test's name plus _data, and runs the test once for
// each row.
void tst_SubmitAuditWindow::reportWindowFollowsScoringGradingAndTheReport_data()
{
    QTest::addColumn<bool>("builds");
    QTest::newRow("the report is made") << true;
    QTest::newRow("the report fails") << false;
}

void tst_SubmitAuditWindow::reportWindowFollowsScoringGradingAndTheReport()
{
    QFETCH(bool, builds);
    ScoringDatabase db;
    buildVisit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    QTemporaryDir storage;
    QStringList opened;
    ScoreGradeReportClient::Options options;
    options.storageDirectory = storage.path();
    // Takes the place of real report building. Failure is signalled by an empty array together
    // with an error text.
    options.reportBuilder = [builds](const QString &, QString *error) {
        if (!builds)
            *error = u"no face"_s;
        return builds ? QByteArray("%PDF-1.4") : QByteArray();
    };
    // Records the file instead of opening a viewer. The list is captured by reference and is
    // declared before the client, so it outlives it.
    options.openReport = [&opened](const QString &file) { opened << file; };
    ScoreGradeReportClient client(db.db(), db.clock(), options);
    QWidget screen;
    screen.resize(360, 640);
    screen.show();
    auto *window = new ReportWaitWindow;
    QVERIFY(ModalPopUp::open(window, &screen));
    QCOMPARE(window->title(), QString(ReportWaitWindow::TITLE));
    window->setControl(&client);
    QStringList states;
    connect(window, &StepWaitWindow::stateChange, this, [&states](const QString &state) { states << state; });
    test::LogCapture captured;
    // The run starts on the client; the window learns of it through setControl alone.
    client.scoreAndGenerateReport(QString(ScoringDatabase::AUDIT));
    QTRY_VERIFY_WITH_TIMEOUT(
        window->currentState() == u"complete"_s || window->currentState() == u"error"_s, 20000);
    if (builds) {
        // No change is reported for scoring, so the list begins with "grade".
        QCOMPARE(states, (QStringList{u"grade"_s, u"report"_s, u"complete"_s}));
        QCOMPARE(window->title(), QString(ReportWaitWindow::TITLE_COMPLETE));
        QVERIFY(window->stepMarked(0) && window->stepMarked(1) && window->stepMarked(2));
        QCOMPARE(opened.size(), 1);
    } else {
        QCOMPARE(states, (QStringList{u"grade"_s, u"report"_s, u"error"_s}));
        QCOMPARE(window->title(), QString(ReportWaitWindow::TITLE_ERROR));
        QCOMPARE(window->errorDisplay(), QString(ReportWaitWindow::ERROR_TEXT));
        // The run got as far as the report, yet after an error not even the first step is marked.
        QVERIFY(!window->stepMarked(0));
        QVERIFY(opened.isEmpty());
    }
    QVERIFY(window->closeButton()->isVisible() && window->iconCloseButton()->isVisible());
    QSignalSpy removed(window, &StepWaitWindow::removed);
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
}

} // namespace qtx

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(qtx::tst_SubmitAuditWindow)
#include "tst_SubmitAuditWindow.moc"
