/*
 * Runs a real ScoreGradeReportClient under its wait windows and checks what the user sees while it
 * scores, grades or writes a report, and when that fails. Each run opens the window as a pop-up
 * over a plain screen widget, hands it the client with setControl(), starts the client and waits
 * for its last event. The window must get the client before the tests add their own listeners,
 * because those read the window after it has reacted to the same event. Scoring runs against a
 * database built per test, reports against a shell script that takes the place of the Java
 * runtime.
 */
#include "controls/widgets/QtxProgressBar.h"
#include "database/Database.h"
#include "platform/core/NativeServices.h"
#include "platform/i18n/ResourceManager.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/widgets/CustomReportWaitWindow.h"
#include "scoring/widgets/ScoreGradeWaitWindow.h"
#include "shell/widgets/ModalPopUp.h"
#include "support/ClientEventLog.h"
#include "support/FakeJavaRuntime.h"
#include "support/LogCapture.h"
#include "support/RenderChecks.h"
#include "support/ScoringDatabase.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ClientEventLog;
using qtx::test::FakeRuntime;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Sets up one section with one question whose score formula is the constant 4, and a grade rule
// under number 8. The database must be created with RULE_SEQ 8 for that rule to apply. The
// condition decides the outcome: the default passes for a score of zero or more, while an
// incomplete expression such as "1 +" lets scoring finish and grading fail.
void buildScoredAudit(ScoringDatabase &db, const QString &gradeCondition = u"[AUD] >= 0"_s)
{
    db.scoring().addFormula(1, u"4"_s);
    db.scoring().addTag(
        u"AUD"_s, u"AUDIT"_s, u"SELECT FINAL_SCORE FROM nv_audit_perform WHERE AUDIT_NO = :parameter"_s);
    db.scoring().addGradeRule(8, gradeCondition, u"PASS"_s);
    db.section(11, 1);
    db.question(11, 111, 1, {{u"QUESTION_SCORE_FORMULA"_s, 1}});
}

// What a window shows after each event of its client: "state level/total".
class WindowTrace : public QObject
{
public:
    WindowTrace(ScoreGradeReportClient *client, const StepWaitWindow *window)
        : m_window(window)
    {
        // One listener for each way a client event can end up on screen, so lines gets one entry
        // per event, in the order sent.
        for (const QLatin1StringView type : {ScoreGradeReportClientEvent::PROGRESS,
                 ScoreGradeReportClientEvent::COMPLETE, ScoreGradeReportClientEvent::FAILED}) {
            // Heard after the window, which subscribed first.
            EventTarget::listen<ScoreGradeReportClientEvent>(
                client, QString(type), this, [this](ScoreGradeReportClientEvent &) { take(); });
        }
    }
    QStringList lines;
    // Stays true once the bar has reached its total at some event, even if a later event resets
    // the bar.
    bool full = false;

private:
    void take()
    {
        // On completion the window has already left the screen by the time this listener runs. It
        // may be hidden and waiting for deletion or gone altogether, and both are noted as
        // "removed".
        if (!m_window || m_window->isHidden()) {
            lines << u"removed"_s;
            return;
        }
        const QtxProgressBar *bar = m_window->progressBar();
        full = full || bar->progressLevel() >= bar->progressTotal();
        lines << u"%1 %2/%3"_s.arg(m_window->currentState())
                     .arg(bar->progressLevel())
                     .arg(bar->progressTotal());
    }
    // Guarded because the window is deleted during the test while the trace lives on to its end.
    QPointer<const StepWaitWindow> m_window;
};

} // namespace

class tst_ScoringWaitWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The opener is shared by the whole process, and the ones set below capture local
        // variables by reference. Clearing it here keeps a later test from calling into a stack
        // frame that has gone.
        NativeServices::setDefaultApplicationOpener({});
    }

    void followsAWholeRunAndGoesOnCompletion();
    void showsItsErrorViewWhenGradingFails();
    void opensTheNamedReportAndGoes_data();
    void opensTheNamedReportAndGoes();
    void showsItsErrorViewWhenTheReportFails();
    void fitsPhoneAndTablet_data() { test::addPhoneAndTabletRows(); }
    void fitsPhoneAndTablet();
};

void tst_ScoringWaitWindows::followsAWholeRunAndGoesOnCompletion()
{
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}});
    buildScoredAudit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    QWidget screen;
    screen.resize(1024, 768);
    screen.show();
    // Made with new and not deleted here: once removed from the screen it is destroyed through the
    // pop-up handling, which the guarded pointer lets the test confirm.
    auto *window = new ScoreGradeWaitWindow;
    QPointer<ScoreGradeWaitWindow> alive(window);
    QVERIFY(ModalPopUp::open(window, &screen));
    QCOMPARE(window->currentState(), u"score"_s);
    QVERIFY(window->stepEnabled(0) && window->stepEnabled(1));
    QVERIFY(window->closeButton()->isHidden());
    // Must come before WindowTrace is created. With the order swapped, the trace would note the
    // state from before each event.
    window->setControl(&client);
    WindowTrace trace(&client, window);
    QSignalSpy removed(window, &StepWaitWindow::removed);
    QStringList states;
    // The marks are read inside the handler, so the test also proves that steps and bar are
    // already switched when the signal goes out.
    connect(window, &StepWaitWindow::stateChange, this, [&](const QString &state) {
        states << u"%1 marked %2 enabled %3 bar %4"_s.arg(state)
                      .arg(window->stepMarked(0))
                      .arg(window->stepEnabled(0))
                      .arg(window->barStep());
    });
    ClientEventLog log(&client);
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    // Scoring is shown from 0 to 6 of 7. The next event already finds the window in the grade
    // state with its bar at 0/100, and the ones after it count to 4 of 5. Completion then takes
    // the window away, so neither 7/7 nor 5/5 is seen.
    QCOMPARE(trace.lines,
        (QStringList{u"score 0/7"_s, u"score 1/7"_s, u"score 2/7"_s, u"score 3/7"_s, u"score 4/7"_s,
            u"score 5/7"_s, u"score 6/7"_s, u"grade 0/100"_s, u"grade 0/5"_s, u"grade 1/5"_s, u"grade 2/5"_s,
            u"grade 3/5"_s, u"grade 4/5"_s, u"removed"_s}));
    QVERIFY(!trace.full);
    // One entry only: completing the run removes the window without a further state change.
    QCOMPARE(states, QStringList{u"grade marked 1 enabled 0 bar 1"_s});
    QCOMPARE(removed.count(), 1);
    // The removed signal comes first and the deletion follows from the event loop, so this has to
    // poll.
    QTRY_VERIFY(alive.isNull());
}

void tst_ScoringWaitWindows::showsItsErrorViewWhenGradingFails()
{
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}});
    // The condition breaks off after the plus sign, so the failure comes from grading and not from
    // scoring.
    buildScoredAudit(db, u"1 +"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    QWidget screen;
    screen.resize(360, 640);
    screen.show();
    auto *popUp = new ScoreGradeWaitWindow;
    ScoreGradeWaitWindow &window = *popUp;
    QPointer<ScoreGradeWaitWindow> alive(popUp);
    QVERIFY(ModalPopUp::open(popUp, &screen));
    window.setControl(&client);
    ClientEventLog log(&client);
    // Nothing reads it; it only has to live while the client runs, as a failing run writes to the
    // log.
    test::LogCapture captured;
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    QVERIFY2(log.lines.last().startsWith(u"failed"_s), qPrintable(log.lines.join(u'\n')));
    QCOMPARE(window.currentState(), u"error"_s);
    QCOMPARE(window.errorDisplay(), text(u"AuditReviewScoreWindowErrorMessage"_s));
    // The client's own words are for the log.
    QCOMPARE(window.noticeLabel()->text(), window.errorDisplay());
    QCOMPARE(window.title(), text(u"ScoreWindowErrorTitle"_s));
    // Entering the grade state marks step 0, as the completed run shows, so the error view has to
    // be free of that mark as well.
    QVERIFY(!window.stepMarked(0) && !window.stepEnabled(0) && !window.stepEnabled(1));
    QVERIFY(window.progressBar()->isHidden());
    QSignalSpy removed(&window, &StepWaitWindow::removed);
    QVERIFY(window.closeButton()->isVisible());
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
    // The reference is still valid here because deletion waits for the event loop. This check has
    // to stay ahead of the polling one below, after which the window is gone.
    QVERIFY(window.isHidden());
    QTRY_VERIFY(alive.isNull());
    QVERIFY(ModalPopUp::openOver(&screen).isEmpty());
}

void tst_ScoringWaitWindows::opensTheNamedReportAndGoes_data()
{
    QTest::addColumn<QString>("writes");
    QTest::addColumn<bool>("opened");
    // The script gets the report name as its fourth argument and the target folder as its sixth.
    // The doubled percent sign is printf's escape, so the file holds %PDF.
    QTest::newRow("the file is written") << u"printf '%%PDF' > \"$6/$4.PDF\"; "_s << true;
    // The script still reports Complete, so the run succeeds and the window goes, but there is
    // nothing to open.
    QTest::newRow("no file") << QString() << false;
}

void tst_ScoringWaitWindows::opensTheNamedReportAndGoes()
{
    QFETCH(QString, writes);
    QFETCH(bool, opened);
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // The report name is made from the clock: 42 milliseconds give report42, the name expected
    // below.
    db.clock().setNow(QDateTime::fromMSecsSinceEpoch(42));
    FakeRuntime runtime(u"mkdir -p \"$6\"; "_s + writes + u"echo Complete"_s);
    QStringList openedFiles;
    // Records the path in place of starting a viewer, and returns true to report that the file was
    // opened.
    NativeServices::setDefaultApplicationOpener([&openedFiles](const QString &path) {
        openedFiles << path;
        return true;
    });
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    QWidget screen;
    screen.resize(1024, 768);
    screen.show();
    auto *window = new CustomReportWaitWindow;
    QPointer<CustomReportWaitWindow> alive(window);
    QVERIFY(ModalPopUp::open(window, &screen));
    QCOMPARE(window->currentState(), u"report"_s);
    // A report run has no steps to count, so the bar is shown without a level.
    QVERIFY(window->progressBar()->isVisible() && window->progressBar()->indeterminate());
    window->setControl(&client);
    QSignalSpy removed(window, &StepWaitWindow::removed);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.generateCustomReport(u"RVL_TIMESHEET"_s, {{u"auditor"_s, u"E-1"_s}});
    QVERIFY(log.waitForEnd());
    QCOMPARE(removed.count(), 1);
    // The opener must be given an absolute path, built from the folder and name the script
    // received.
    QCOMPARE(openedFiles,
        opened ? QStringList{QFileInfo(runtime.path(u"reports/report42.PDF"_s)).absoluteFilePath()}
               : QStringList());
    QTRY_VERIFY(alive.isNull());
}

void tst_ScoringWaitWindows::showsItsErrorViewWhenTheReportFails()
{
    ScoringDatabase db;
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // Writes to the error stream and does not print Complete, so the client takes the run as
    // failed and uses this text as its reason.
    FakeRuntime runtime(u"echo 'cannot read the template' >&2"_s);
    bool opened = false;
    // The assignment is also the return value, so the opener would report success if it were
    // called.
    NativeServices::setDefaultApplicationOpener([&opened](const QString &) { return opened = true; });
    ScoreGradeReportClient client(db.db(), db.clock(), runtime.options);
    QWidget screen;
    screen.resize(1024, 768);
    screen.show();
    auto *popUp = new CustomReportWaitWindow;
    CustomReportWaitWindow &window = *popUp;
    QVERIFY(ModalPopUp::open(popUp, &screen));
    window.setControl(&client);
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.generateCustomReport(u"RVL_TIMESHEET"_s, {});
    QVERIFY(log.waitForEnd());
    // The client's event carries the script's own words, while the window shows a text from the
    // resources instead.
    QCOMPARE(log.lines, QStringList{u"failed cannot read the template"_s});
    QCOMPARE(window.currentState(), u"error"_s);
    QCOMPARE(window.errorDisplay(), text(u"AuditReviewReportWaitErrorMessage"_s));
    QVERIFY(!window.stepEnabled(0) && window.progressBar()->isHidden());
    QVERIFY(!opened);
    QSignalSpy removed(&window, &StepWaitWindow::removed);
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QCOMPARE(removed.count(), 1);
}

// Takes pictures of the score, grade and error views in one run. Grading is made to fail on
// purpose: a successful run would remove the window and leave no last view to check.
void tst_ScoringWaitWindows::fitsPhoneAndTablet()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    // Declared ahead of the widgets so that it outlives them and they are laid out and destroyed
    // under the same density.
    test::DensityScope scope(density);
    ScoringDatabase db({{u"RULE_SEQ"_s, 8}});
    buildScoredAudit(db, u"1 +"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    ScoreGradeReportClient client(db.db(), db.clock(), {});
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QWidget screen;
    screen.resize(size);
    screen.show();
    auto *window = new ScoreGradeWaitWindow;
    QVERIFY(ModalPopUp::open(window, &screen));
    window->setControl(&client);
    QStringList problems;
    // Pending events are handled first so the layout has settled before it is measured. Clipped
    // labels are collected and judged at the end, so one bad view does not cost the pictures of
    // the others. A failing QVERIFY in here leaves only the lambda, not the test.
    const auto shoot = [&](const QString &what) {
        QCoreApplication::processEvents();
        problems += test::clippedLabels(&screen);
        QVERIFY(window->geometry().right() <= screen.width() && window->width() > 0);
        test::keepScreenshot(test::rendered(&screen), u"scoregradewait-%1-%2"_s.arg(what, tag));
    };
    shoot(u"score"_s);
    bool graded = false;
    EventTarget::listen<ScoreGradeReportClientEvent>(&client, QString(ScoreGradeReportClientEvent::PROGRESS),
        this, [&](ScoreGradeReportClientEvent &event) {
            if (event.progressCode == ScoreGradeReportClientEvent::CODE_GRADE_PROGRESS && !graded) {
                // Set before the picture is taken, because shoot() handles pending events and a
                // further grade event could arrive inside it. Only the first grade event gets a
                // picture.
                graded = true;
                shoot(u"grade"_s);
            }
        });
    ClientEventLog log(&client);
    test::LogCapture captured;
    client.scoreAndGradeAudit(QString(ScoringDatabase::AUDIT));
    QVERIFY(log.waitForEnd());
    QCOMPARE(window->currentState(), u"error"_s);
    shoot(u"error"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

} // namespace qtx

QTEST_MAIN(qtx::tst_ScoringWaitWindows)
#include "tst_ScoringWaitWindows.moc"
