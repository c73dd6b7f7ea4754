// The in-audit search panel over a generated audit of 2,000 questions in 40
// sections, every question instantiated. For a letter, a word, a display id
// found fewer than 50 times and a text found nowhere: the text's last key
// pressed in the panel's input until the panel is painted, set beside the
// panel's two statements (traced from its own reads, values bound as it bound
// them) stepped through raw sqlite3 on a connection of its own. Prints
// medians and the hits of each text; asserts nothing.
//
//     bench_inaudit_search [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "bench/perform/PerformBenchSupport.h"
#include "database/Database.h"
#include "platform/ui/ApplicationStyles.h"
#include "search/panels/QTXSearchPopOverView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::StatementTrace;

const QString AUDIT = u"GA000001"_s;

void press(QWidget *input, QChar key)
{
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(input, &down);
    QApplication::sendEvent(input, &up);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;

    QTemporaryDir work;
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    BenchmarkDataGenerator::Options options;
    options.visits = 2;
    options.startedAudits = 1;
    options.sectionsPerTemplate = 40;
    options.questionsPerSection = 50;
    options.targetBytes = 0;
    options.alerts = 0;
    if (!bench::generateDevice(work.path(), live, options))
        return 1;
    Database db(storage.path());
    if (!bench::openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(qPrintable(live), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;

    QWidget host;
    host.resize(1024, 768);
    auto *panel = new QTXSearchPopOverView(db, &host);
    panel->setAuditNumber(AUDIT);
    panel->setGeometry(host.rect());
    host.show();
    QCoreApplication::processEvents();
    QLineEdit *input = panel->searchInput();
    input->setFocus();

    struct Case {
        const char *what;
        QString text;
    };
    // The generated questions all read "Generated question n: is the checked
    // item within its limits?" and the sections "Generated section n".
    const QList<Case> cases{{"a letter", u"q"_s}, {"a word", u"limits"_s},
        {"a display id, 11 hits", u"12.3"_s}, {"no hit", u"zzq"_s}};

    StatementTrace trace;
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &StatementTrace::record, &trace);
    std::printf(
        "median of %d rounds (ms)\n%-36s %9s %9s %6s %7s\n", rounds, "", "panel", "direct", "ratio", "hits");
    for (const Case &c : cases) {
        std::vector<double> ours, direct;
        QStringList statements;
        qsizetype hits = 0;
        for (int round = 0; round < rounds; ++round) {
            input->setText(c.text.chopped(1));
            QCoreApplication::processEvents();
            (void)host.grab();
            trace.statements.clear();
            trace.on = true;
            QElapsedTimer timer;
            timer.start();
            press(input, c.text.back());
            (void)host.grab();
            ours.push_back(timer.nsecsElapsed() / 1e6);
            trace.on = false;
            statements = trace.statements;
            hits = (panel->sectionsList() ? panel->sectionsList()->dataProvider().size() : 0)
                + (panel->questionsList() ? panel->questionsList()->dataProvider().size() : 0);
            timer.restart();
            bench::stepRaw(raw, statements);
            direct.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double a = median(ours), b = median(direct);
        std::printf("%-36s %9.2f %9.2f %6.2f %7s\n",
            qPrintable(u"%1 \"%2\""_s.arg(QString::fromLatin1(c.what), c.text)), a, b, b > 0 ? a / b : 0,
            hits > 0 ? qPrintable(QString::number(hits))
                     : (panel->messageLine()->isVisible() ? "message" : "0"));
    }
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);
    sqlite3_close(raw);
    return 0;
}
