// The visit view over the stand-in server's generated organisation, with a
// large report table added (thirty thousand reports over the three demo
// facilities, nine in ten of them AR and CAR reports) and attachments of every object kind:
//
// - each statement the Information and Related tabs run for the demo visit,
//   through the project's read path beside the same SQL stepped through raw
//   sqlite3 on a connection of its own;
// - the screen pushed until its last audit block is painted, and the Related
//   tab tapped until its last document row is painted (every deferral 0),
//   beside the statements of that tab alone through the read path;
// - a stored report of 5 MB opened as an iOS device opens it (read, written
//   beside and renamed, copied into the documents folder) beside a raw blob
//   read written to a file plus `cp`.
//
// Prints medians and ratios; asserts nothing.
//
//     bench_visit_view [visits] [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "visit/BUPerformCutoffUtil.h"
#include "visit/StoredReports.h"
#include "visit/widgets/QTXViewVisitAuditIem.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"
#include "visit/widgets/VisitMainView.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using bench::execRaw;
using bench::median;
using bench::stepRaw;
using bench::timeMs;

namespace {

// The parameters of the statement lists below, such as A1001 and J-5001, are written out
// separately and have to be changed together with this number.
const QString VISIT = u"V1001"_s;

// One query to measure. names and values belong together by position, so both lists need the same
// length; name is only the printed label.
struct Statement {
    const char *name;
    QString sql;
    QStringList names;
    QStringList values;
};

// Notes the paint of the last row of the kind the round waits for.
class PaintWatch : public QObject
{
public:
    // Replaced before each wait with a test for the row that ends it. While it is empty, no paint
    // counts.
    std::function<bool(QObject *)> isLast;
    bool painted = false;

protected:
    // Installed on the application, so it sees the events of all its widgets. The filter runs
    // before the widget gets the event, and the waiting loop looks at the flag after
    // processEvents() returns.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && isLast && isLast(watched))
            painted = true;
        // False passes the event on; true would swallow the paint being waited for.
        return false;
    }
};

// Reports of every kind and attachments of every object kind, on top of the generator's rows.
bool addDocuments(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // Of every twenty reports one is ARF, one PEST, nine AR and nine CAR: over 30000 rows that is
    // 1500, 1500, 13500 and 13500. Divisions are whole-numbered, so i = 7 gives SEQ 100007, CAR,
    // FOODSAFE (7 / 2 = 3, rest 0), facility 302 (7 / 6 = 1) and a date seven days back. The 6000
    // attachments fall into three groups of 2000: i = 3 goes to visit GV000003, i = 1 to
    // SANITATION, and i = 2 to customer F-303.
    const bool ok = execRaw(db,
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, JOB_NAME, REPORT, CREATE_DATE) "
        "SELECT 100000 + i, CASE i % 20 WHEN 0 THEN 'ARF' WHEN 1 THEN 'PEST' ELSE CASE i % 2 WHEN 0 THEN "
        "'AR' "
        "ELSE 'CAR' END END, CASE (i / 2) % 3 WHEN 0 THEN 'FOODSAFE' WHEN 1 THEN 'SANITATION' ELSE "
        "'ALLERGEN' END, "
        "300 + (i / 6) % 3 + 1, 'GJ-' || i, zeroblob(1024), "
        "julianday('now', '-' || (i % 900) || ' days') FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_NAME, DESCRIPTION, ATTACHMENT, "
        "NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
        "SELECT 'bench' || i, CASE i % 3 WHEN 0 THEN 'VISIT' WHEN 1 THEN 'AUDITTYPE' ELSE 'CUSTOMER' END, "
        "CASE i % 3 WHEN 0 THEN 'GV' || printf('%06d', i) WHEN 1 THEN 'SANITATION' ELSE 'F-30' || (i % 3 + "
        "1) "
        "END, 'Document ' || i, 'Generated document', zeroblob(512), 'JOB', 'GJ-' || i FROM n;"
        "COMMIT;");
    sqlite3_close(db);
    return ok;
}

} // namespace

// Measures from the inside out: first each statement alone, then each tab's statements together,
// then the screen that runs them, and last the opening of a report. The tab totals are the
// divisors for the screen's times, so they are taken before any view exists.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The iOS kind, whose open writes the file and copies it into the documents.
    qputenv("QTX_RUNTIME_VERSION", "IOS 6.4");
    QApplication app(argc, argv);
    const int visits = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;

    QTemporaryDir work;
    QTemporaryDir storage;
    qputenv("QTX_STORAGE_DIR", storage.path().toUtf8());
    // Generated, filled with documents and then opened by the Database under this one path, in
    // that order.
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        BenchmarkDataGenerator::Options options;
        options.visits = visits;
        options.startedAudits = 0;
        options.targetBytes = 0;
        if (!bench::generateDevice(work.path(), live, options))
            return 1;
        // The extra rows go in before the Database opens the file, so its first read already sees
        // them.
        if (!addDocuments(live)) {
            std::fprintf(stderr, "adding the documents failed\n");
            return 1;
        }
    }
    Database db(storage.path());
    if (!bench::openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    sqlite3 *raw = nullptr;
    // Read-only is enough here, as the raw side only selects; the one later insert opens a
    // connection of its own.
    if (sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }

    const QStringList visit{VISIT};
    const QList<Statement> info{
        {"info: master", AuditMasterSql::MASTER_QUERY, {u":visit_no"_s}, visit},
        {"info: cut-off reference", QString(BUPerformCutoffUtil::CHECK_REFS), {u":bu"_s}, {u"FOOD"_s}},
        {"info: audit days", AuditMasterSql::AUDIT_DAYS_QUERY, {u":visit_no"_s}, visit},
        {"info: audits", AuditMasterSql::AUDITS_QUERY, {u":visit_no"_s}, visit},
    };
    // The job attachments have to stay last: the tab's total below leaves out the final entry,
    // because that query runs on a tap and not when the tab is shown.
    const QList<Statement> related{
        {"related: audits with facility", AuditMasterSql::GET_AUDITS_VV, {u":visit_no"_s}, visit},
        {"related: AR ids (A1001)", AuditMasterSql::RELATED_DOCS_AR_QUERY, {u":audit_no"_s}, {u"A1001"_s}},
        {"related: CAR ids (A1001)", AuditMasterSql::RELATED_DOCS_CAR_QUERY, {u":audit_no"_s}, {u"A1001"_s}},
        {"related: AR ids (A1002)", AuditMasterSql::RELATED_DOCS_AR_QUERY, {u":audit_no"_s}, {u"A1002"_s}},
        {"related: CAR ids (A1002)", AuditMasterSql::RELATED_DOCS_CAR_QUERY, {u":audit_no"_s}, {u"A1002"_s}},
        {"related: misc reports", AuditMasterSql::GET_MISC_REPORTS, {u":facility_code"_s}, {u"301"_s}},
        {"related: misc attachments", AuditMasterSql::GET_MISC_ATTACHMENTS, {u":visit_no"_s}, visit},
        {"job attachments (on tap)", AuditMasterSql::GET_ATTACHMENTS_VIEW_VISIT, {u":job_no"_s},
            {u"J-5001"_s}},
    };
    // Runs a statement through the read path and gives its number of rows. The values are turned
    // into variants inside the timed call, so that small cost counts too.
    const auto ours = [&db](const Statement &s) {
        return db.executeQuery(s.sql, s.names, QVariantList(s.values.begin(), s.values.end())).size();
    };
    std::printf("%d generated visits; median of %d rounds (ms)\n", visits, rounds);
    std::printf("%-34s %9s %9s %6s %6s\n", "statement", "ours", "raw", "ratio", "rows");
    for (const QList<Statement> *tab : {&info, &related}) {
        for (const Statement &s : *tab) {
            std::vector<double> o, p;
            qsizetype rows = 0;
            // The two ways take turns within a round, so a slow spell of the machine falls on both
            // rather than on one.
            for (int round = 0; round < rounds; ++round) {
                o.push_back(timeMs([&] { rows = ours(s); }));
                p.push_back(timeMs([&] { (void)stepRaw(raw, s.sql, s.names, s.values); }));
            }
            // A raw median of zero prints a ratio of 0 instead of dividing by it.
            std::printf("%-34s %9.3f %9.3f %6.2f %6lld\n", s.name, median(o), median(p),
                median(p) > 0 ? median(o) / median(p) : 0, qint64(rows));
        }
    }
    // Times all statements of a tab as one sample and takes the median of those sums, which is not
    // the same as adding up the single medians above.
    const auto statementsOf = [&](const QList<Statement> &tab) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            times.push_back(timeMs([&] {
                for (const Statement &s : tab)
                    (void)ours(s);
            }));
        return median(times);
    };
    const double infoStatements = statementsOf(info);
    // Seven of the eight entries, without the query on tap.
    const double relatedStatements = statementsOf(related.mid(0, related.size() - 1));

    // The screen, a new one each round, on a tablet-sized navigator.
    NorvanHolder::setDatabase(&db);
    NorvanHolder::setLanguage(u"en_US"_s);
    Session session(db);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::VISIT_MAIN_VIEW), [&db, &session] {
        // A new view for every push, with all seven delays at 0, so no deferral is counted as
        // work.
        return new VisitMainView(db, session, Clock::system(), VisitMainView::Delays{0, 0, 0, 0, 0, 0, 0});
    });
    nav.resize(1024, 768);
    nav.show();
    PaintWatch watch;
    // On the application rather than on a view, because the rows to watch for do not exist yet and
    // belong to a new view each round.
    app.installEventFilter(&watch);
    // Gives the milliseconds since the timer was started, once the watched row is painted. After
    // 60 seconds it gives up and returns the time so far, so a paint that never comes shows as a
    // sample of about 60000.
    const auto waitForPaint = [&](const QElapsedTimer &timer) {
        while (!watch.painted && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return timer.nsecsElapsed() / 1e6;
    };
    std::vector<double> infoShown, relatedShown;
    for (int round = 0; round < rounds; ++round) {
        // Flag and test are both set before the push, so a paint delivered during the push itself
        // counts, and the one from the round before does not.
        watch.painted = false;
        watch.isLast = [](QObject *o) {
            auto *block = qobject_cast<QTXViewVisitAuditIem *>(o);
            // Index 1 stands for the last block, which ties the benchmark to the number of audits
            // the demo visit has. A missing block would run into the time limit.
            return block && block->auditIndex() == 1;
        };
        QElapsedTimer timer;
        timer.start();
        nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), VISIT);
        infoShown.push_back(waitForPaint(timer));
        auto *view = qobject_cast<VisitMainView *>(nav.activeView());
        // The second wait reuses the watch, so the flag has to be cleared; otherwise waitForPaint
        // would return at once.
        watch.painted = false;
        watch.isLast = [](QObject *o) {
            auto *row = qobject_cast<QTXViewVisitDocsRenderer *>(o);
            return row && row->itemIndex() == 1;
        };
        // Restarted just before the tap, so the time to push the screen is not counted again.
        timer.restart();
        QWidget *tab = view->tabButtons().at(VisitMainView::RELATED_TAB);
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        relatedShown.push_back(waitForPaint(timer));
        // The view goes before the next round, so each push builds its screen anew instead of
        // finding an old one.
        nav.popAll(false);
        QCoreApplication::processEvents();
    }
    std::printf("%-34s %9.2f %9.2f %6.2f\n", "pushed to last block painted", median(infoShown),
        infoStatements, median(infoShown) / infoStatements);
    std::printf("%-34s %9.2f %9.2f %6.2f\n", "Related to last row painted", median(relatedShown),
        relatedStatements, median(relatedShown) / relatedStatements);

    // A report of 5 MB, opened as iOS opens it, beside a raw read, a write and cp.
    {
        // A short writable connection, since the raw one is read-only. It is closed before the
        // rounds, so only the stored report remains of it. The size is 5 * 1024 * 1024 = 5242880
        // bytes, filled at random.
        sqlite3 *edit = nullptr;
        sqlite3_open_v2(live.toUtf8().constData(), &edit, SQLITE_OPEN_READWRITE, nullptr);
        execRaw(edit,
            "INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, REPORT, CREATE_DATE) VALUES "
            "(99999999, 'AR', 'FOODSAFE', 301, randomblob(5242880), julianday('now'))");
        sqlite3_close(edit);
    }
    // Taken after the runtime version was set at the top of main, and before the first report is
    // opened.
    AuditConstants::setDeviceType(ZorvikUtils::getDeviceType());
    QTemporaryDir documents;
    QTemporaryDir plainDir;
    // Points the documents folder to a temporary one, so the copies do not land in the user's own.
    NativeServices::setDocumentsDirectory(documents.path());
    // Has to be the name the opening gives its copy, built from the report's SEQ; the loop below
    // waits for exactly this file.
    const QString copy = QDir(documents.path()).filePath(u"report99999999.pdf"_s);
    std::vector<double> opened, plain;
    for (int round = 0; round < rounds; ++round) {
        // Without this the file of the round before would still be there, and the wait below would
        // end at once.
        QFile::remove(copy);
        opened.push_back(timeMs([&] {
            const StoredReports::Result result = StoredReports::open(db, u"99999999"_s);
            if (result.outcome != StoredReports::Outcome::Opened)
                std::fprintf(stderr, "the report did not open\n");
            // The copy may appear after open() has returned, so events are handled until it exists
            // and the sample covers the copying too.
            while (!QFileInfo::exists(copy))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }));
        const QString file = QDir(plainDir.path()).filePath(u"report.pdf"_s);
        plain.push_back(timeMs([&] {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(raw, "SELECT REPORT FROM nv_reports WHERE SEQ = 99999999", -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                // The blob belongs to the statement and is valid only until it is stepped again or
                // finalized, so it is written out first. The file closes at the end of this block,
                // which flushes it before cp reads it.
                QFile out(file);
                if (out.open(QIODevice::WriteOnly))
                    out.write(static_cast<const char *>(sqlite3_column_blob(stmt, 0)),
                        sqlite3_column_bytes(stmt, 0));
            }
            sqlite3_finalize(stmt);
            // The time includes starting the cp process, which weighs more the smaller the file
            // is.
            QProcess::execute(u"cp"_s, {file, QDir(plainDir.path()).filePath(u"copy.pdf"_s)});
        }));
    }
    std::printf("%-34s %9.2f %9.2f %6.2f\n", "5 MB report opened / read+cp", median(opened), median(plain),
        median(opened) / median(plain));
    // Set back before the temporary folder is removed at the end of main, so the setting does not
    // outlive the folder it names.
    NativeServices::setDocumentsDirectory({});
    sqlite3_close(raw);
    return 0;
}
