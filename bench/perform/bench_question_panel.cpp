// The question detail panel over a section of 200 questions of the stand-in
// server's generator, every question a five-option RADIO: stepping next (the
// panel's save, the list's save, the hand-over and the new answer control
// built and painted), and a non-conforming pick that brings in 20 trigger
// questions (the trigger transaction, the children read, listed in the panel
// and spliced into the list, painted). Each is set beside the same write
// transactions through the write gate, the same reads (traced from the
// panel's and the list's own, values bound as they bound them) stepped
// through raw sqlite3 on a connection of its own, and a plain widget of five
// buttons (or of 20 rows) built and painted, in one run. Prints medians and
// the ratio; asserts nothing.
//
//     bench_question_panel [steps]

#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "bench/perform/PerformBenchSupport.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "perform/PerformAuditPackage.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionSave.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/ApplicationStyles.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

const QString AUDIT = u"GA000001"_s;
// The middle part, 900000, is the ATS_SEQ whose questions generate() changes, so the key and the
// script have to be changed together.
const QString SECTION = u"GA000001-900000-01"_s;
// Sets the number of linked rows inserted, the number the pick waits for and the number of plain
// rows, so all three stay equal.
constexpr int CHILDREN = 20;

// A plain widget of as many buttons or rows, built and painted.
void plainWidget(QWidget *host, int items, bool rows)
{
    auto *content = new QWidget(host);
    auto *column = new QVBoxLayout(content);
    for (int i = 0; i < items; ++i) {
        if (rows) {
            auto *label
                = new QLabel(u"%1: Generated question %1: is the checked item within its limits?"_s.arg(i));
            label->setWordWrap(true);
            column->addWidget(label);
        } else {
            column->addWidget(new QPushButton(u"Option %1"_s.arg(i + 1)));
        }
    }
    content->setGeometry(host->rect());
    content->show();
    (void)host->grab();
    // Only the content is deleted, which leaves the host empty for the next round. grab() paints
    // before it returns, so nothing is still to be drawn.
    delete content;
}

// Ten sections of 200; the first section's questions all RADIO with five
// options, and its first question's "No" linking 20 trigger questions that
// have no rows yet.
bool generate(const QString &folder, const QString &live)
{
    BenchmarkDataGenerator::Options options;
    options.visits = 2;
    options.startedAudits = 1;
    options.sectionsPerTemplate = 10;
    options.questionsPerSection = 200;
    options.targetBytes = 0;
    options.alerts = 0;
    if (!bench::generateDevice(folder, live, options))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open(qPrintable(live), &db) != SQLITE_OK)
        return false;
    // An added answer's key is the question's times ten plus 3 or 4: question 100000 gets 1000003
    // and 1000004. The details rows use the same sums for QA_SEQ, which is what joins them to the
    // answers. These inserts run before the trigger questions are added to section 900000, so the
    // trigger questions get no details rows from them.
    QString script = uR"(BEGIN;
UPDATE nv_questions SET ANSWER_TYPE = 'RADIO' WHERE SEQ BETWEEN 100000 AND 100199;
INSERT INTO nv_ques_answers (SEQ, QUES_SEQ, ANSWER, DSP_SEQ_NBR)
    SELECT SEQ * 10 + 3, SEQ, 'Partly', 4 FROM nv_questions WHERE SEQ BETWEEN 100000 AND 100199;
INSERT INTO nv_ques_answers (SEQ, QUES_SEQ, ANSWER, DSP_SEQ_NBR)
    SELECT SEQ * 10 + 4, SEQ, 'Unknown', 5 FROM nv_questions WHERE SEQ BETWEEN 100000 AND 100199;
INSERT INTO nv_at_sec_ques_dtls (ATSQ_SEQ, QA_SEQ, ANS_SCORE, CA_APPLICABLE_FLG)
    SELECT SEQ, (QUES_SEQ * 10) + 3, 5, 'N' FROM nv_at_sec_questions WHERE ATS_SEQ = 900000;
INSERT INTO nv_at_sec_ques_dtls (ATSQ_SEQ, QA_SEQ, ANS_SCORE, CA_APPLICABLE_FLG)
    SELECT SEQ, (QUES_SEQ * 10) + 4, 0, 'N' FROM nv_at_sec_questions WHERE ATS_SEQ = 900000;
)"_s;
    // The first child is row 9099000 for question 100001, shown as 1.1.1; the last is 9099019 for
    // question 100020, shown as 1.1.20.
    for (int c = 0; c < CHILDREN; ++c) {
        const int atsq = 9099000 + c;
        script += u"INSERT INTO nv_at_sec_questions (SEQ, ATS_SEQ, QUES_SEQ, DSP_SEQ_NBR, QUES_DSP_ID, "
                  "QUES_MAX_SCORE) VALUES (%1, 900000, %2, %3, '1.1.%4', 0);\n"_s.arg(atsq)
                      .arg(100000 + 1 + c)
                      .arg(1000 + c)
                      .arg(c + 1);
        // Links each child to answer 1000001, that is 100000 * 10 + 1, of the section's row
        // 9000000. This is the answer that the timed pick has to choose.
        script += u"INSERT INTO nv_atsqd_atsq_xref (SEQ, AT_SEQ, ATSQ_SEQ, QA_SEQ, LINKED_ATSQ_SEQ) "
                  "VALUES (%1, 900, 9000000, 1000001, %2);\n"_s.arg(90000 + c)
                      .arg(atsq);
    }
    script += u"COMMIT;"_s;
    char *message = nullptr;
    // Execution stops at the first statement that fails, so COMMIT is not reached and closing the
    // connection rolls the whole script back.
    const bool ok = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "the bench's additions failed: %s\n", message);
    // The text was allocated by SQLite and must go back through its own function, which accepts
    // null when there was no error.
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

// The handlers of both events have run when this returns, but saves and rebuilds they start may
// still be under way, so callers follow it with waitFor.
void tap(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

// True once the panel is idle and can take the next tap. The order of the tests matters, as each
// pointer is checked before it is used. It requires a toggle with tiles, so it stays false on a
// question answered in another way; that is why the section is made all RADIO.
bool settled(QTXQuestionDetailViewPopOver *panel)
{
    return panel && panel->isOpen() && panel->answerControl() && panel->answerControl()->toggle()
        && !panel->answerControl()->toggle()->tiles().isEmpty() && !panel->isSaving()
        && !panel->blocker()->isVisible() && !panel->handlingTriggerChange;
}

// Has no time limit: a condition that never comes true keeps the bench running, so callers must
// wait only for states that the tap before is bound to bring.
void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The same writes as one step or pick, through a queue of the gate, until done.
void runThroughGate(Database &db, const QList<Transaction> &transactions)
{
    // With nothing queued there would be no work to bring on the completion event waited for
    // below.
    if (transactions.isEmpty())
        return;
    TransactionList list;
    // Declared after the list it works on, so it is destroyed first.
    DatabaseTransactionManager queue(&db, true);
    queue.setControl(&list);
    bool done = false;
    // The listener is in place before the first transaction is appended, so a completion cannot
    // come unheard.
    EventTarget::addEventListener(&queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE),
        &queue, [&](Event &) { done = true; });
    for (const Transaction &transaction : transactions)
        list.append(transaction);
    waitFor([&] { return done; });
}

struct Figures {
    double oursMs = 0;
    double plainMs = 0;
    qsizetype statements = 0;
};

void print(const char *what, const Figures &f)
{
    std::printf("%-48s %9.2f %9.2f %6.2f %6lld\n", what, f.oursMs, f.plainMs,
        f.plainMs > 0 ? f.oursMs / f.plainMs : 0, qint64(f.statements));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    // At least 3 rounds, also when the argument is not a number, which atoi reads as 0. Each round
    // moves one question on from the first, so the section's 200 questions allow 199 steps.
    const int steps = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;

    QTemporaryDir work;
    QTemporaryDir storage;
    if (!generate(work.path(), storage.filePath(QString::fromLatin1(Database::LIVE_FILE))))
        return 1;
    Database db(storage.path());
    if (!bench::openDatabase(db))
        return 1;
    sqlite3 *raw = nullptr;
    // Read-only, since this connection only replays traced reads; the plain side's writes go
    // through the gate on the other one.
    if (sqlite3_open_v2(qPrintable(storage.filePath(QString::fromLatin1(Database::LIVE_FILE))), &raw,
            SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return 1;
    const Clock &clock = Clock::system();
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::QUESTION_VIEW),
        [&] { return new PAQuestionViewNew(db, clock, {.panelSlideMs = 0}); });
    nav.resize(1024, 768);
    nav.show();
    QWidget plainHost;
    plainHost.resize(1024, 768);
    plainHost.show();

    // The audit is listed as its own related audit, and the same list is passed to the plain
    // side's save, so both write for the same audits.
    PerformAuditPackage package;
    package.auditNumber = AUDIT;
    package.currentSectionSeq = SECTION;
    package.currentSectionName = u"Generated section 1"_s;
    package.relatedAudits = {{{u"AUDIT_NO"_s, AUDIT}}};
    nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
    auto *view = qobject_cast<PAQuestionViewNew *>(nav.activeView());
    waitFor([&] { return view->isListPopulated() && !view->list()->itemRenderers().isEmpty(); });
    view->list()->validateNow();
    tap(view->list()->itemRenderers().first());
    waitFor([&] { return settled(view->detailPanel()); });
    QTXQuestionDetailViewPopOver *panel = view->detailPanel();

    bench::StatementTrace trace;
    // Registered on the read connection alone, so the list holds the panel's and the list's reads
    // and not their writes. Recording is switched on just for the timed stretch.
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &bench::StatementTrace::record, &trace);
    const QuestionSave save(db, clock, {});

    // Stepping next through the section.
    std::vector<double> ours, plain;
    qsizetype statements = 0;
    for (int i = 0; i < steps; ++i) {
        // The shared row is kept past the step: the wait compares it with the newly opened one,
        // and the plain side builds its save from its values.
        const SharedQuestionRow left = view->openQuestion();
        const int from = panel->curretQuesIndex;
        trace.statements.clear();
        trace.on = true;
        QElapsedTimer timer;
        timer.start();
        tap(panel->nextArrow());
        // The panel is still settled just after the tap, so that test alone could pass too early.
        // The panel's index, the view's index and the open row must all have moved on as well.
        waitFor([&] {
            return panel->curretQuesIndex == from + 1 && view->currentQuesIndex() == from + 1
                && settled(panel) && view->openQuestion() != left;
        });
        (void)nav.grab();
        ours.push_back(timer.nsecsElapsed() / 1e6);
        // Switched off before the plain side starts, so that its work adds nothing to the
        // statements.
        trace.on = false;
        const QStringList reads = trace.statements;
        statements = reads.size();
        timer.restart();
        const Transaction write = save.saveTransaction(left->values, package.relatedAudits);
        // The same transaction goes in twice, once for the panel's save and once for the list's.
        runThroughGate(db, {write, write});
        bench::stepRaw(raw, reads);
        plainWidget(&plainHost, 5, false);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("median of %d (ms)\n%-48s %9s %9s %6s %6s\n", steps, "", "panel", "plain", "ratio", "reads");
    print("step next, 200-question section, five options",
        {bench::median(ours), bench::median(plain), statements});

    // A pick that brings in 20 trigger questions, pick to shown, on the first question.
    ours.clear();
    plain.clear();
    // A quarter of the steps, but at least 3: the default 21 gives 5.
    const int rounds = std::max(3, steps / 4);
    // Back on the first question: the panel closed (its save) and opened again there.
    view->popView();
    waitFor([&] { return !view->detailPanel(); });
    // Stepping may have scrolled the list, and its first renderer is then not the first question.
    // Row 0 is brought into view before the tap, and the wait below confirms that index 0 was
    // opened.
    view->list()->ensureIndexIsVisible(0);
    view->list()->validateNow();
    tap(view->list()->itemRenderers().first());
    waitFor([&] { return settled(view->detailPanel()) && view->detailPanel()->curretQuesIndex == 0; });
    // The earlier panel was closed, so its pointer must not be used again.
    panel = view->detailPanel();
    for (int round = 0; round < rounds; ++round) {
        // Conforming first, so the pick brings the children in again.
        QTXToggle *toggle = panel->answerControl()->toggle();
        toggle->validateNow();
        tap(toggle->tiles().at(0));
        // The timed pick waits for exactly 20 children, so those of the round before must be gone
        // first, or its wait could end before the pick had done its work.
        waitFor([&] { return settled(panel) && panel->triggerQuestions().isEmpty(); });
        trace.statements.clear();
        trace.on = true;
        QElapsedTimer timer;
        timer.start();
        tap(toggle->tiles().at(1));
        // The count alone is not enough: the time runs until the children's list is also visible
        // and the panel is idle.
        waitFor([&] {
            return settled(panel) && panel->triggerQuestions().size() == CHILDREN
                && panel->triggerList()->isVisible();
        });
        (void)nav.grab();
        ours.push_back(timer.nsecsElapsed() / 1e6);
        trace.on = false;
        const QStringList reads = trace.statements;
        statements = reads.size();
        timer.restart();
        // Taken after the pick, so the transaction below is built from the question's row as the
        // pick left it.
        const SharedQuestionRow row = view->openQuestion();
        runThroughGate(db,
            {PerformAuditPrepper(db, clock, {})
                    .getTrigggerQuestionTransaction(
                        AUDIT, row->text(u"SEQ"_s), row->value(u"ATSQ_SEQ"_s), row->value(u"QA_SEQ"_s))});
        bench::stepRaw(raw, reads);
        plainWidget(&plainHost, CHILDREN, true);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("pick bringing 20 trigger questions, to shown",
        {bench::median(ours), bench::median(plain), statements});
    // The hook holds a pointer to the trace, which is destroyed before the navigator and the
    // database, so it is removed while the trace still exists.
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);
    sqlite3_close(raw);
    return 0;
}
