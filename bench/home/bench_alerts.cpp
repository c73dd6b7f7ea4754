// The home screen's alert statements over a large generated organisation:
// each alert's count through the project's read path (stored-statement check
// included) beside the same SQL stepped through raw sqlite3 on a connection of
// its own; each alert's rows read the same two ways; and the rows shaped
// for the detail list (definition, captions, rows and shaping together); the
// fixed statements around them the same two ways; and the home screen pushed
// until its first alert row is painted, offscreen. Only the generated alert
// definitions are kept. Prints medians; asserts nothing.
//
//     bench_alerts [visits] [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/StoredSql.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "home/AlertDetailQuery.h"
#include "home/HomeAlerts.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "platform/events/EventTarget.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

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
using bench::stepRaw;
using bench::timeMs;

// Notes the first paint of a home alert row.
class PaintWatch : public QObject
{
public:
    // Set by the filter and cleared by main() before each push.
    bool painted = false;

protected:
    // Installed on the application, so it sees the events of every object. Returning false lets
    // each event go on to its receiver, so the row is still painted.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QTXHomeAlertRenderer *>(watched))
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // A platform set by the caller is kept, so the bench can also run on a real display. This must
    // come before QApplication, which loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int visits = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;

    // Both directories are declared before the database so that they are removed only after it has
    // been closed.
    QTemporaryDir work;
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        BenchmarkDataGenerator::Options options;
        options.visits = visits;
        options.startedAudits = 0;
        options.targetBytes = 0;
        if (!bench::generateDevice(work.path(), live, options))
            return 1;
    }
    {
        // The edit uses a connection of its own that is closed before the project's database opens
        // the file. Without the create flag, a missing file is an error and not a new empty
        // database.
        sqlite3 *edit = nullptr;
        char *message = nullptr;
        if (sqlite3_open_v2(live.toUtf8().constData(), &edit, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(edit,
                   "DELETE FROM nv_alert_master WHERE ALERT_ID < 1000; "
                   "DELETE FROM nv_alert_columns WHERE ALERT_ID < 1000;",
                   nullptr, nullptr, &message)
                != SQLITE_OK) {
            // The message is still null when the open itself failed, hence the fallback to an
            // empty text.
            std::fprintf(stderr, "keeping the generated alerts failed: %s\n", message ? message : "");
            return 1;
        }
        sqlite3_close(edit);
    }

    Database db(storage.path());
    if (!openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    // The comparison runs on a separate read-only connection to the same file, so both ways read
    // the same rows and the raw side cannot change them.
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }

    const SqlResult definitions = db.executeQuery(
        u"SELECT ALERT_ID, ALERT_NAME, SQL_SELECT, SQL_WHERE FROM nv_alert_master WHERE ALERT_ID >= 1000 "
        "ORDER BY ALERT_ID"_s);
    std::printf("%d visits, %lld alert definitions, median of %d rounds (ms)\n", visits,
        qint64(definitions.size()), rounds);
    std::printf("%-40s %9s %9s %6s %9s %9s %6s %9s\n", "alert", "count", "raw", "ratio", "rows", "raw",
        "ratio", "listed");
    for (const SqlRow &definition : definitions) {
        const QString id = definition.text(u"ALERT_ID"_s);
        const QString select = definition.text(u"SQL_SELECT"_s);
        const QString body = definition.text(u"SQL_WHERE"_s);
        // The count is built from the same two stored parts as the full statement, so both cover
        // the same alert. The blank between the parts below keeps the last word of one from
        // running into the first of the other.
        const QString count = HomeAlerts::countStatement(select, body);
        const QString full = select + u' ' + body + u' ';
        std::vector<double> ours, plain, rowsOurs, rowsPlain, shaped;
        qsizetype listed = 0;
        // The five timings take turns in each round, so a change in the machine's load does not
        // fall on one column alone.
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(timeMs([&] { (void)StoredSql::run(db, count, {}, {}); }));
            plain.push_back(timeMs([&] { (void)stepRaw(raw, count); }));
            rowsOurs.push_back(timeMs([&] { (void)StoredSql::run(db, full, {}, {}); }));
            rowsPlain.push_back(timeMs([&] { (void)stepRaw(raw, full); }));
            // The query object is made anew inside the clock, so its construction counts too. The
            // number of rows is kept from the last round for the printed line.
            shaped.push_back(timeMs([&] { listed = AlertDetailQuery(db).rows(id, u"en_US"_s).size(); }));
        }
        const double o = median(ours), p = median(plain), ro = median(rowsOurs), rp = median(rowsPlain);
        // The name is cut to 40 characters to fit its column. A raw median of 0 prints a ratio of
        // 0 and avoids a division by zero.
        std::printf("%-40s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %9.2f  (%lld rows)\n",
            qPrintable(definition.text(u"ALERT_NAME"_s).left(40)), o, p, p > 0 ? o / p : 0, ro, rp,
            rp > 0 ? ro / rp : 0, median(shaped), qint64(listed));
    }
    // The fixed statements around the stored ones, with their parameters bound.
    const QString firstId = definitions.isEmpty() ? QString() : definitions.first().text(u"ALERT_ID"_s);
    // The two lists run in parallel: the value at an index belongs to the name at the same index.
    struct Fixed {
        const char *name;
        QString sql;
        QStringList names;
        QStringList values;
    };
    const QList<Fixed> fixed{
        {"home: definitions", QString(HomeAlerts::DEFINITIONS_SQL), {u":language"_s}, {u"en_US"_s}},
        {"detail: definition", QString(AlertDetailQuery::DEFINITION_SQL), {u":id"_s, u":language"_s},
            {firstId, u"en_US"_s}},
        {"detail: columns", QString(AlertDetailQuery::COLUMNS_SQL), {u":id"_s}, {firstId}},
    };
    for (const Fixed &statement : fixed) {
        std::vector<double> ours, plain;
        for (int round = 0; round < rounds; ++round) {
            // Turning the values into a QVariantList happens inside the clock and is therefore
            // part of our figure.
            ours.push_back(timeMs([&] {
                (void)db.executeQuery(statement.sql, statement.names,
                    QVariantList(statement.values.begin(), statement.values.end()));
            }));
            plain.push_back(
                timeMs([&] { (void)stepRaw(raw, statement.sql, statement.names, statement.values); }));
        }
        const double o = median(ours), p = median(plain);
        std::printf("%-40s %9.3f %9.3f %6.2f\n", statement.name, o, p, p > 0 ? o / p : 0);
    }

    // One load covers the definitions query and all counts, so this is the database share of
    // opening the home screen.
    std::vector<double> loads;
    for (int round = 0; round < rounds; ++round)
        loads.push_back(timeMs([&] { (void)HomeAlerts(db).load(u"en_US"_s); }));
    std::printf("all home counts (definitions query and every count): %9.2f ms\n", median(loads));
    sqlite3_close(raw);

    // The home screen pushed on a phone-sized navigator until its first
    // alert row has been painted, a new screen each round as the navigator
    // builds one whenever home comes back.
    NorvanHolder::setDatabase(&db);
    NorvanHolder::setLanguage(u"en_US"_s);
    Session session(db);
    QtxViewNavigator nav;
    // No transition, so the figure holds building, loading and painting but no animation.
    nav.setTransitionDuration(0);
    // The lambda keeps references to db and session. Both are declared before the navigator and so
    // outlive it.
    nav.registerView(
        QString(ScreenNames::HOME_VIEW), [&db, &session] { return new QTXHomeView(db, session); });
    nav.resize(360, 640);
    // The empty navigator is shown before the rounds begin, which keeps opening the window out of
    // the first figure.
    nav.show();
    PaintWatch watch;
    app.installEventFilter(&watch);
    std::vector<double> shown;
    qsizetype listed = 0;
    for (int round = 0; round < rounds; ++round) {
        // Cleared before the push, since rows of the previous round may have been painted after
        // its clock was read.
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        nav.pushView(QString(ScreenNames::HOME_VIEW));
        // Events are handled in slices of about 5 ms so that the flag is checked often. If no
        // alert row ever appears, the round ends after 60 seconds and is recorded with that time.
        while (!watch.painted && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shown.push_back(timer.nsecsElapsed() / 1e6);
        if (auto *home = qobject_cast<QTXHomeView *>(nav.activeView()))
            listed = home->alertRows().size();
        // The screen is taken off and pending events are handled outside the clock, so this work
        // does not count towards the next round.
        nav.popAll(false);
        QCoreApplication::processEvents();
    }
    std::printf("home pushed to its first alert row painted (%lld alerts listed): %9.2f ms\n", qint64(listed),
        median(shown));
    return 0;
}
