// The perform screens over an audit of the stand-in server's generator, every
// question instantiated and answered: the section list of 40 sections of 50
// questions pushed until its rows are painted, a section's question list of
// 200 questions likewise, and the navigator opened until its sections are
// painted. Each is set beside the same statements (traced from the screen's
// own reads, values bound as it bound them) stepped through raw sqlite3 on a
// connection of its own, plus a plain widget list of as many rows painted,
// in one run. Prints medians, the ratio and the statements of one build;
// asserts nothing. The question list's time includes the deferral after
// which the screen builds its list; it is also printed without it.
//
//     bench_perform_screens [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "bench/perform/PerformBenchSupport.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "perform/PerformAuditPackage.h"
#include "perform/panels/NavigationContainer.h"
#include "perform/panels/NavigationTree.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/PASectionView.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/ApplicationStyles.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QScrollArea>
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

using bench::median;
using bench::openDatabase;
using bench::StatementTrace;
using bench::stepRaw;

// A plain list of as many rows of two labels, built and painted.
void plainList(QWidget *host, int rows, bool allRows)
{
    auto *scroller = new QScrollArea(host);
    scroller->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // A list that keeps only the rows in view builds about a screen's worth.
    const int built = allRows ? rows : std::min(rows, 12);
    for (int i = 0; i < built; ++i) {
        auto *a = new QLabel(u"%1: Generated question %1: is the checked item within its limits?"_s.arg(i));
        a->setWordWrap(true);
        column->addWidget(a);
        column->addWidget(new QLabel(u"Answer: Yes"_s));
    }
    scroller->setWidget(content);
    scroller->setGeometry(host->rect());
    scroller->show();
    (void)host->grab();
    delete scroller;
}

bool generate(const QString &folder, const QString &live, int sections, int perSection)
{
    BenchmarkDataGenerator::Options options;
    options.visits = 2;
    options.startedAudits = 1;
    options.sectionsPerTemplate = sections;
    options.questionsPerSection = perSection;
    options.targetBytes = 0;
    options.alerts = 0;
    return bench::generateDevice(folder, live, options);
}

struct Figures {
    double oursMs = 0;
    double plainMs = 0;
    qsizetype statements = 0;
};

void print(const char *what, const Figures &f)
{
    std::printf("%-44s %9.2f %9.2f %6.2f %6lld\n", what, f.oursMs, f.plainMs,
        f.plainMs > 0 ? f.oursMs / f.plainMs : 0, qint64(f.statements));
}

// One measured screen: `show` builds it until painted, with the statements traced.
Figures measure(Database &db, sqlite3 *raw, QWidget *host, int rounds, int rows, bool allRows,
    const std::function<void()> &show)
{
    StatementTrace trace;
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &StatementTrace::record, &trace);
    std::vector<double> ours, plain;
    QStringList statements;
    for (int round = 0; round < rounds; ++round) {
        trace.statements.clear();
        trace.on = true;
        QElapsedTimer timer;
        timer.start();
        show();
        ours.push_back(timer.nsecsElapsed() / 1e6);
        trace.on = false;
        statements = trace.statements;
        timer.restart();
        stepRaw(raw, statements);
        plainList(host, rows, allRows);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);
    return {median(ours), median(plain), statements.size()};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;

    // 40 sections of 50 questions for the section list and the navigator; 10 of
    // 200 for the question list of a 200-question section.
    QTemporaryDir work[2];
    QTemporaryDir storage[2];
    const int shapes[2][2] = {{40, 50}, {10, 200}};
    for (int i = 0; i < 2; ++i)
        if (!generate(work[i].path(), storage[i].filePath(QString::fromLatin1(Database::LIVE_FILE)),
                shapes[i][0], shapes[i][1]))
            return 1;

    std::printf("median of %d rounds (ms)\n%-44s %9s %9s %6s %6s\n", rounds, "", "screen", "raw+list",
        "ratio", "stmts");
    const QString audit = u"GA000001"_s;
    for (int i = 0; i < 2; ++i) {
        Database db(storage[i].path());
        if (!openDatabase(db)) {
            std::fprintf(stderr, "the database did not open\n");
            return 1;
        }
        sqlite3 *raw = nullptr;
        if (sqlite3_open_v2(qPrintable(storage[i].filePath(QString::fromLatin1(Database::LIVE_FILE))), &raw,
                SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK)
            return 1;
        QtxViewNavigator nav;
        nav.setTransitionDuration(0);
        const Clock &clock = Clock::system();
        nav.registerView(QString(ScreenNames::SECTION_VIEW), [&] { return new PASectionView(db, clock); });
        nav.registerView(QString(ScreenNames::QUESTION_VIEW),
            [&] { return new PAQuestionViewNew(db, clock, {.panelSlideMs = 0}); });
        nav.resize(1024, 768);
        nav.show();
        QWidget plainHost;
        plainHost.resize(1024, 768);
        plainHost.show();
        PerformAuditPackage package;
        package.auditNumber = audit;
        if (i == 0) {
            const Figures sections = measure(db, raw, &plainHost, rounds, 40, true, [&] {
                nav.popAll(false);
                nav.pushView(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(package));
                auto *view = qobject_cast<PASectionView *>(nav.activeView());
                while (view->rows().size() < 40)
                    QCoreApplication::processEvents();
                (void)nav.grab();
            });
            print("section list, 40 sections of 2,000 questions", sections);
            // The navigator over the question screen of the first section.
            package.currentSectionSeq = u"GA000001-900000-01"_s;
            package.currentSectionName = u"Generated section 1"_s;
            nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
            auto *host = qobject_cast<PAQuestionViewNew *>(nav.activeView());
            while (!host->isListPopulated())
                QCoreApplication::processEvents();
            const Figures navigator = measure(db, raw, &plainHost, rounds, 40, true, [&] {
                QTXNavPopOverView panel(db);
                panel.setSlideDuration(0);
                panel.auditNumber = audit;
                panel.resize(1024, 768);
                panel.open(QString(QTXPopOverView::DIRECTION_UP), {}, host);
                while (!panel.container() || panel.container()->lstTree()->rows().size() < 40)
                    QCoreApplication::processEvents();
                (void)nav.grab();
            });
            print("navigator opened to its 40 sections", navigator);
        } else {
            package.currentSectionSeq = u"GA000001-900000-01"_s;
            package.currentSectionName = u"Generated section 1"_s;
            const Figures questions = measure(db, raw, &plainHost, rounds, 200, false, [&] {
                nav.popAll(false);
                nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
                auto *view = qobject_cast<PAQuestionViewNew *>(nav.activeView());
                while (!view->isListPopulated() || view->list()->itemRenderers().isEmpty())
                    QCoreApplication::processEvents();
                (void)nav.grab();
            });
            print("question list of a 200-question section", questions);
            // The screen builds its list a set time after it is pushed, so its bar is drawn first.
            Figures work = questions;
            work.oursMs -= PAQuestionViewNew::BUILD_DELAY_MS;
            print("  the same less its 150 ms build deferral", work);
        }
        sqlite3_close(raw);
    }
    return 0;
}
