// The home search over a generated organisation: 100,000 audits over 50,000
// visits, 5,000 facilities in 20 countries and 400 states, 50 clients, ten
// audit types and their periods, rounds and statuses. A facility-name
// substring typed and a country and an audit type picked on the Audits tab;
// Submit tapped until the result panel's first rows are painted (every
// deferral set to 0), set beside the screen's two statements (traced from its
// own reads, values bound as it bound them) stepped through raw sqlite3 on a
// connection of its own plus a plain list of as many rows; then the same
// search without the audit type. Prints medians, the ratios, the rows and
// each select's query plan; asserts nothing.
//
//     bench_home_search [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "bench/perform/PerformBenchSupport.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/Database.h"
#include "platform/ui/ApplicationStyles.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXHomeSearchView.h"
#include "search/widgets/QTXSearchAuditPopOver.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::StatementTrace;

const QString FACILITY_TEXT = u"Deli"_s;
const QString COUNTRY = u"Country 01"_s;
const QString AUDIT_TYPE = u"FOODSAFE"_s;

void tap(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

// The row of the drop-down whose label is the text, picked as a tap on it would.
bool pick(QTXLabelledMobileDropDown *dropDown, const QString &label)
{
    for (int row = 0; row < dropDown->dataProvider().size(); ++row)
        if (dropDown->dataProvider().at(row).toMap().value(u"label"_s) == label) {
            dropDown->setSelectedIndex(row);
            dropDown->setSelectedItem(dropDown->dataProvider().at(row));
            return true;
        }
    std::fprintf(stderr, "no %s in the list\n", qPrintable(label));
    return false;
}

// A plain list of the rows' texts, built and painted.
void plainList(QWidget *host, const QStringList &rows)
{
    auto *scroller = new QScrollArea(host);
    scroller->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (const QString &row : rows) {
        auto *label = new QLabel(row);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    scroller->setWidget(content);
    scroller->setGeometry(host->rect());
    scroller->show();
    (void)host->grab();
    delete scroller;
}

// The rows of the traced select as one text each, read raw.
QStringList rowTexts(sqlite3 *db, const QString &sql)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        return rows;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < columns; ++c)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
        rows << values.join(u"  "_s);
    }
    sqlite3_finalize(stmt);
    return rows;
}

void printPlan(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = (u"EXPLAIN QUERY PLAN "_s + sql).toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plan: %s\n", sqlite3_errmsg(db));
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        std::printf("  %3d %3d  %s\n", sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;

    QTemporaryDir work;
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    BenchmarkDataGenerator::Options options;
    options.visits = 50000;
    options.auditsPerVisit = 2;
    options.facilityCustomers = 5000;
    options.countries = 20;
    options.statesPerCountry = 20;
    options.clients = 50;
    options.auditTypes = 10;
    options.periods = 4;
    options.rounds = 6;
    options.statuses = 5;
    options.sectionsPerTemplate = 2;
    options.questionsPerSection = 5;
    options.startedAudits = 0;
    options.targetBytes = 0;
    options.alerts = 0;
    options.blackouts = 0;
    options.genericBlackouts = 0;
    QElapsedTimer generation;
    generation.start();
    if (!bench::generateDevice(work.path(), live, options))
        return 1;
    std::printf("device generated in %.1f s\n", generation.nsecsElapsed() / 1e9);
    Database db(storage.path());
    if (!bench::openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(qPrintable(live), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::HOME_SEARCH_VIEW),
        [&db] { return new QTXHomeSearchView(db, {.renderMs = 0, .searchMs = 0, .panelSlideMs = 0}); });
    nav.resize(1024, 768);
    nav.show();
    nav.pushView(QString(ScreenNames::HOME_SEARCH_VIEW));
    auto *view = qobject_cast<QTXHomeSearchView *>(nav.activeView());
    while (!view->auditSearchView() || !view->auditSearchView()->isVisible())
        QCoreApplication::processEvents();
    QTXAuditSearchComp *form = view->auditSearchView();
    // Typed as keys: the field takes only what is typed into it.
    QTest::keyClicks(form->snInput->nativeInput(), FACILITY_TEXT);
    if (!pick(form->countryDD, COUNTRY) || !pick(form->auditTypeDD, AUDIT_TYPE))
        return 1;
    QCoreApplication::processEvents();
    auto *submit = view->actionBar()->findChild<QTXActionButton *>(u"searchSubmit"_s);
    if (!submit)
        return 1;
    QWidget plainHost;
    plainHost.resize(1024, 768);
    plainHost.show();

    StatementTrace trace;
    sqlite3_trace_v2(db.readConnection().handle(), SQLITE_TRACE_STMT, &StatementTrace::record, &trace);
    std::printf("median of %d rounds (ms)\n%-58s %9s %9s %6s %6s\n", rounds, "", "screen", "direct", "ratio",
        "stmts");
    QStringList plans;
    // The search as asked, then without the audit type: the country alone narrows the audits.
    for (const bool withType : {true, false}) {
        if (!withType)
            form->auditTypeDD->clearSelection();
        std::vector<double> ours, direct, statementsOnly;
        QStringList statements;
        qsizetype rows = 0;
        for (int round = 0; round < rounds; ++round) {
            trace.statements.clear();
            trace.on = true;
            QElapsedTimer timer;
            timer.start();
            tap(submit);
            QTXSearchAuditPopOver *panel = nullptr;
            while (!(panel = view->auditsSearchPopOver()) || !panel->isOpen() || panel->rows().isEmpty())
                QCoreApplication::processEvents();
            (void)nav.grab();
            ours.push_back(timer.nsecsElapsed() / 1e6);
            trace.on = false;
            statements = trace.statements;
            rows = panel->listData().size();
            // Back closes the panel: the next Submit opens a new one.
            view->popView();
            while (view->auditsSearchPopOver())
                QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            timer.restart();
            // The count, then the select with its every value read as the list's text.
            bench::stepRaw(raw, statements.mid(0, statements.size() - 1));
            const QStringList texts = rowTexts(raw, statements.value(statements.size() - 1));
            statementsOnly.push_back(timer.nsecsElapsed() / 1e6);
            plainList(&plainHost, texts);
            direct.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double a = median(ours), b = median(direct);
        const QString what = withType ? u"\"%1\", %2, %3"_s.arg(FACILITY_TEXT, COUNTRY, AUDIT_TYPE)
                                      : u"\"%1\", %2"_s.arg(FACILITY_TEXT, COUNTRY);
        std::printf("%-58s %9.2f %9.2f %6.2f %6lld\n",
            qPrintable(u"Submit to painted, %1: %2 rows"_s.arg(what).arg(rows)), a, b, b > 0 ? a / b : 0,
            qint64(statements.size()));
        std::printf("%-58s %9s %9.2f\n", "  of which the two statements", "", median(statementsOnly));
        plans << what << statements.value(statements.size() - 1);
    }
    sqlite3_trace_v2(db.readConnection().handle(), 0, nullptr, nullptr);
    for (qsizetype i = 0; i + 1 < plans.size(); i += 2) {
        std::printf("query plan of the select, %s:\n", qPrintable(plans.at(i)));
        printPlan(raw, plans.at(i + 1));
    }
    sqlite3_close(raw);
    return 0;
}
