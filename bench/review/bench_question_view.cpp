// The inline-edit question screen over an audit of the stand-in server's
// generator with a section of 200 questions, every question instantiated:
// the screen pushed as a review tap pushes it until its rows are painted
// (no deferrals), beside the same reads (traced from the screen's own
// connection, values bound as it bound them) stepped through raw sqlite3 plus
// a plain widget list of as many rows painted; and the save of all 200 rows,
// one transaction per row through the write gate, beside the same statements
// through raw sqlite3 on a connection of its own committed as the gate
// commits them (in groups of its group size). One run; prints medians and
// the ratio; asserts nothing.
//
//     bench_question_view [rounds]

#include "bench/BenchSupport.h"
#include "bench/perform/PerformBenchSupport.h"
#include "bench/review/ReviewBenchSupport.h"
#include "database/Database.h"
#include "database/WriteGate.h"
#include "perform/PerformAuditPackage.h"
#include "platform/core/Clock.h"
#include "platform/ui/ApplicationStyles.h"
#include "review/QuestionViewSave.h"
#include "review/QuestionWriteQueue.h"
#include "review/widgets/PAQuestionRenderer.h"
#include "review/widgets/PAQuestionView.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::StatementTrace;

constexpr int QUESTIONS = 200;

void bind(sqlite3_stmt *stmt, const SqlStatement &statement)
{
    for (qsizetype i = 0; i < statement.names.size(); ++i) {
        QString name = statement.names.at(i);
        if (!name.startsWith(u':'))
            name.prepend(u':');
        const int at = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
        const QVariant &value = statement.values.at(i);
        if (at == 0)
            continue;
        if (value.isNull())
            sqlite3_bind_null(stmt, at);
        else if (value.metaType() == QMetaType::fromType<QDateTime>())
            sqlite3_bind_double(stmt, at, value.toDateTime().toMSecsSinceEpoch() / 86400000.0 + 2440587.5);
        else if (value.metaType() == QMetaType::fromType<int>()
            || value.metaType() == QMetaType::fromType<double>())
            sqlite3_bind_double(stmt, at, value.toDouble());
        else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// The transactions' statements, committed in groups as the gate groups them.
void writeRaw(sqlite3 *db, const QList<Transaction> &transactions)
{
    for (qsizetype i = 0; i < transactions.size(); ++i) {
        if (i % WriteGate::MAX_GROUP_SIZE == 0)
            bench::execRaw(db, "BEGIN");
        for (const SqlStatement &statement : transactions.at(i).statements) {
            sqlite3_stmt *stmt = nullptr;
            const QByteArray sql = statement.text.toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
                continue;
            }
            bind(stmt, statement);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        if (i % WriteGate::MAX_GROUP_SIZE == WriteGate::MAX_GROUP_SIZE - 1 || i == transactions.size() - 1)
            bench::execRaw(db, "COMMIT");
    }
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
    if (!device.generate(3, QUESTIONS) || !device.open(SQLITE_OPEN_READWRITE))
        return 1;
    Database &db = device.db();
    sqlite3 *raw = device.raw();

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const Clock &clock = Clock::system();
    nav.registerView(QString(ScreenNames::PA_QUESTION_VIEW),
        [&] { return new PAQuestionView(db, clock, {.panelSlideMs = 0, .deferrals = false}); });
    nav.resize(1024, 768);
    nav.show();
    QWidget plainHost;
    plainHost.resize(1024, 768);
    plainHost.show();

    // As a review tap hands it over: the section, the question, no section list.
    PerformAuditPackage package;
    package.auditNumber = QString::fromLatin1(bench::REVIEW_AUDIT);
    package.currentSectionSeq = package.auditNumber + u"-900000-01"_s;
    package.currentSectionName = u"Generated section 1"_s;

    StatementTrace trace;
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &StatementTrace::record, &trace);
    std::vector<double> shown, plain;
    qsizetype statements = 0;
    PAQuestionView *view = nullptr;
    for (int round = 0; round < rounds; ++round) {
        nav.popAll(false);
        trace.statements.clear();
        trace.on = true;
        QElapsedTimer timer;
        timer.start();
        nav.pushView(QString(ScreenNames::PA_QUESTION_VIEW), QVariant::fromValue(package));
        view = qobject_cast<PAQuestionView *>(nav.activeView());
        while (!view->isListPopulated() || view->rows().isEmpty())
            QCoreApplication::processEvents();
        (void)nav.grab();
        shown.push_back(timer.nsecsElapsed() / 1e6);
        trace.on = false;
        statements = trace.statements.size();
        timer.restart();
        bench::stepRaw(raw, trace.statements);
        bench::paintPlainRows(&plainHost, 12, u"Yes   No   Not applicable"_s);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);
    std::printf(
        "median of %d rounds (ms)\n%-44s %9s %9s %6s %6s\n", rounds, "", "ours", "raw", "ratio", "stmts");
    const auto print = [](const char *what, double ours, double base, qsizetype count) {
        std::printf(
            "%-44s %9.2f %9.2f %6.2f %6lld\n", what, ours, base, base > 0 ? ours / base : 0, qint64(count));
    };
    print("tap to painted, 200 questions", median(shown), median(plain), statements);

    // The save: the rows' transactions through the screen's queue and the gate.
    if (view->questions().size() != QUESTIONS)
        std::fprintf(stderr, "the section shows %lld rows\n", qint64(view->questions().size()));
    QuestionViewSave save(db, clock, {});
    QuestionWriteQueue queue(db);
    std::vector<double> gate, direct;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<QList<Transaction>> transactions = save.commitContentNew(view->questions(), {});
        if (!transactions)
            return 1;
        QEventLoop loop;
        QElapsedTimer timer;
        timer.start();
        queue.add(*transactions);
        queue.afterDrain([&](bool, const QString &) { loop.quit(); });
        loop.exec();
        gate.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        writeRaw(raw, *transactions);
        direct.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("save of 200 rows, one transaction each", median(gate), median(direct), QUESTIONS);
    return 0;
}
