// The review screen over an audit of the stand-in server's generator: 40
// sections of 50 questions, every question instantiated and answered, one in
// twenty with a stored trigger child. All Questions chosen until its rows are
// painted (its 200 ms deferral set to 0), set beside the same statements
// (traced from the screen's own reads, values bound as it bound them) stepped
// through raw sqlite3 on a connection of its own plus a plain list of a
// screen's worth of rows, which is what a list that keeps only the rows in
// view builds. And General opened until its rows are painted, set beside the
// scoring and grading passes called directly, the question matrix's
// statements stepped raw and a plain list of its rows. One run; prints
// medians, the ratios and the statements of one load; asserts nothing.
//
//     bench_review [rounds]

#include "bench/BenchSupport.h"
#include "bench/perform/PerformBenchSupport.h"
#include "bench/review/ReviewBenchSupport.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/Database.h"
#include "perform/QuestionCounter.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/ApplicationStyles.h"
#include "review/ReviewAuditPackage.h"
#include "review/widgets/RAMainView.h"
#include "scoring/GradingMaster.h"
#include "scoring/ScoringEvent.h"
#include "scoring/ScoringMaster.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::StatementTrace;
using bench::stepRaw;

const QString AUDIT = QString::fromLatin1(bench::REVIEW_AUDIT);

// One question in twenty gets the next one as its stored trigger child,
// linked from its chosen answer as the template links trigger questions.
bool addTriggerChildren(const QString &live)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(qPrintable(live), &db) != SQLITE_OK)
        return false;
    const char *children = "BEGIN;"
                           "INSERT INTO nv_atsqd_atsq_xref (SEQ, AT_SEQ, ATSQ_SEQ, QA_SEQ, LINKED_ATSQ_SEQ) "
                           "SELECT ATSQ_SEQ, 900, ATSQ_SEQ, QA_SEQ, ATSQ_SEQ + 1 FROM nv_audit_sec_questions "
                           "WHERE AUDIT_NO = 'GA000001' AND (ATSQ_SEQ - 9000000) % 20 = 0;"
                           "UPDATE nv_audit_sec_questions SET PARENT_AUSQ_SEQ = (SELECT p.SEQ FROM "
                           "nv_audit_sec_questions p WHERE p.AUDIT_NO = 'GA000001' "
                           "AND p.ATSQ_SEQ = nv_audit_sec_questions.ATSQ_SEQ - 1) "
                           "WHERE AUDIT_NO = 'GA000001' AND (ATSQ_SEQ - 9000000) % 20 = 1;"
                           "COMMIT;";
    char *message = nullptr;
    const bool ok = sqlite3_exec(db, children, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "children: %s\n", message);
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

struct Figures {
    double oursMs = 0;
    double plainMs = 0;
    qsizetype statements = 0;
};

void print(const char *what, const Figures &f)
{
    std::printf("%-46s %9.2f %9.2f %6.2f %6lld\n", what, f.oursMs, f.plainMs,
        f.plainMs > 0 ? f.oursMs / f.plainMs : 0, qint64(f.statements));
}

void tap(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

bool runPasses(Database &db, const Clock &clock)
{
    ScoringMaster scoring(db, clock);
    GradingMaster grading(db, clock);
    for (ScoringMaster *master : {&scoring, static_cast<ScoringMaster *>(&grading)}) {
        bool ended = false;
        bool failed = false;
        for (const QLatin1StringView type : {ScoringEvent::SCORING_COMPLETE, ScoringEvent::SCORING_ERROR})
            EventTarget::listen<ScoringEvent>(master, QString(type), master, [&](ScoringEvent &event) {
                ended = true;
                failed = event.type() == ScoringEvent::SCORING_ERROR;
            });
        if (master == &scoring)
            scoring.scoreAudit(AUDIT);
        else
            grading.gradeAudit(AUDIT);
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (failed)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;

    bench::ReviewDevice device;
    if (!device.generate(40, 50) || !addTriggerChildren(device.liveFile())
        || !device.open(SQLITE_OPEN_READONLY))
        return 1;
    Database &db = device.db();
    sqlite3 *raw = device.raw();
    const Clock &clock = Clock::system();
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::RA_MAIN_VIEW), [&] {
        auto *view = new RAMainView(db, clock, ScoreGradeReportClient::Options{});
        view->setAllQuestionsDelay(0);
        return view;
    });
    nav.resize(1024, 768);
    nav.show();
    QWidget plainHost;
    plainHost.resize(1024, 768);
    plainHost.show();

    StatementTrace trace;
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &StatementTrace::record, &trace);
    const auto openGeneral = [&]() -> RAMainView * {
        nav.popAll(false);
        nav.pushView(QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{AUDIT}));
        auto *view = qobject_cast<RAMainView *>(nav.activeView());
        while (!ModalPopUp::openOver(view).isEmpty() || view->list()->dataProvider().isEmpty()
            || view->list()->itemRenderers().isEmpty())
            QCoreApplication::processEvents();
        (void)nav.grab();
        return view;
    };

    // The matrix's statements as the screen runs them after the passes.
    trace.statements.clear();
    trace.on = true;
    const qsizetype matrixRows
        = QuestionCounter(db).getQuestionMatrix(AUDIT, {}, true).value_or(QList<QVariantMap>()).size();
    trace.on = false;
    const QStringList matrixStatements = trace.statements;

    // General: scored and graded behind the pop-up, then the matrix.
    std::vector<double> generalOurs, generalPlain;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        (void)openGeneral();
        generalOurs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        if (!runPasses(db, clock))
            return 1;
        stepRaw(raw, matrixStatements);
        bench::paintPlainRows(&plainHost, int(matrixRows), u"Answered: Yes   NC: N   Score: 10/10"_s);
        generalPlain.push_back(timer.nsecsElapsed() / 1e6);
    }

    // All Questions, chosen on the screen each round: it reads anew every time.
    RAMainView *view = openGeneral();
    std::vector<double> allOurs, allPlain;
    QStringList statements;
    qsizetype rows = 0;
    for (int round = 0; round < rounds; ++round) {
        trace.statements.clear();
        trace.on = true;
        QElapsedTimer timer;
        timer.start();
        tap(view->tabButtons().at(RAMainView::ALL_QUESTIONS));
        while (view->isAllQuestionsPending() || view->list()->itemRenderers().isEmpty())
            QCoreApplication::processEvents();
        (void)nav.grab();
        allOurs.push_back(timer.nsecsElapsed() / 1e6);
        trace.on = false;
        statements = trace.statements;
        rows = view->list()->dataProvider().size();
        timer.restart();
        stepRaw(raw, statements);
        bench::paintPlainRows(
            &plainHost, std::min<int>(int(rows), 12), u"Answered: Yes   NC: N   Score: 10/10"_s);
        allPlain.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);

    std::printf("median of %d rounds (ms)\n%-46s %9s %9s %6s %6s\n", rounds, "", "screen", "direct", "ratio",
        "stmts");
    print(qPrintable(u"All Questions, %1 rows of 2,000 questions"_s.arg(rows)),
        {median(allOurs), median(allPlain), statements.size()});
    print(qPrintable(u"General, %1 rows, scored and graded"_s.arg(matrixRows)),
        {median(generalOurs), median(generalPlain), matrixStatements.size()});
    return 0;
}
