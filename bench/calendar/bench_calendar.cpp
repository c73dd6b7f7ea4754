// The scheduling engine over a large generated organisation (visits with
// daily windows and a client, 300 blackout rows of which 30 generic), each
// beside the same work done plainly on raw sqlite3:
//   - 500 validations beside the window and both blackout queries stepped raw,
//     the rules' arithmetic written inline;
//   - each visit's blackout overlay asked for 42 day cells beside its queries alone;
//   - a month of visits into calendar items beside one raw join of the same
//     columns, and the time per visit from 125 to 1,000 visits;
//   - 500 reschedules through a write queue beside raw sqlite3 transactions of
//     the same statements on a copy of the file (same triggers);
//   - the export payload of 125 to 1,000 items, time per item.
// Prints medians in milliseconds and the ratios; asserts nothing.
//
//     bench_calendar [visits] [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "calendar/BlackoutProcessor.h"
#include "calendar/CalendarItemSource.h"
#include "calendar/OutlookCalendarExporter.h"
#include "calendar/QtxCalendarObject.h"
#include "calendar/SchedulingError.h"
#include "calendar/VisitReschedule.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/SqlDates.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::openDatabase;
using bench::timeMs;

// A prepared raw statement, reset and bound for each use.
class Raw
{
public:
    // Prepares once so that the loops pay only for binding and stepping. If preparing fails the
    // message is printed and the statement stays null, which sqlite3_finalize accepts.
    Raw(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
    }
    ~Raw() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Rewinds the statement before binding, since sqlite3 refuses to bind one that has been
    // stepped and not reset. Where a statement takes several values, this overload or reset()
    // therefore has to come first.
    sqlite3_stmt *bind(const char *name, const QByteArray &text)
    {
        sqlite3_reset(m_stmt);
        // SQLITE_TRANSIENT makes sqlite3 copy the text, so the caller's byte array may go away
        // before the step.
        sqlite3_bind_text(m_stmt, sqlite3_bind_parameter_index(m_stmt, name), text.constData(),
            int(text.size()), SQLITE_TRANSIENT);
        return m_stmt;
    }
    // Does not rewind, so several numbers can follow one another; call the text overload or
    // reset() first.
    sqlite3_stmt *bind(const char *name, double value)
    {
        sqlite3_bind_double(m_stmt, sqlite3_bind_parameter_index(m_stmt, name), value);
        return m_stmt;
    }
    // Rewinds but keeps the bound values, which is enough for a query without parameters.
    sqlite3_stmt *reset()
    {
        sqlite3_reset(m_stmt);
        return m_stmt;
    }
    // Every row, every column read.
    qint64 stepAll()
    {
        // Counts non-empty texts and non-zero numbers, so that each column is really fetched. A
        // NULL reads as 0 and adds nothing.
        qint64 values = 0;
        const int columns = sqlite3_column_count(m_stmt);
        while (sqlite3_step(m_stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                values += sqlite3_column_type(m_stmt, c) == SQLITE_TEXT
                    ? sqlite3_column_bytes(m_stmt, c) > 0
                    : sqlite3_column_double(m_stmt, c) != 0;
        return values;
    }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Minutes since midnight: "08:30" gives 510 and "17" gives 1020, as the hour alone is enough.
// Reading stops at a dash, so "08:30-17:00" yields its start. Null or text without a leading
// number gives -1.
int minutesOf(const char *text)
{
    int hour = 0;
    int minute = 0;
    return text && std::sscanf(text, "%d:%d", &hour, &minute) >= 1 ? hour * 60 + minute : -1;
}

// A generated visit with its times in local time, because the checks below work on the hour,
// minute and weekday.
struct Visit {
    QString number;
    QDateTime start;
    QDateTime end;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int visits = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

    // Two folders: `work` holds the server and the raw copy, `storage` only the device's own file,
    // which the Database opens by folder.
    QTemporaryDir work;
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        // Keeps everything but the visits small, so that their number sets the size of the work.
        // Options not named here keep the generator's defaults.
        BenchmarkDataGenerator::Options options;
        options.visits = visits;
        options.startedAudits = 0;
        options.sectionsPerTemplate = 2;
        options.questionsPerSection = 2;
        options.targetBytes = 0;
        options.alerts = 0;
        if (!bench::generateDevice(work.path(), live, options))
            return 1;
    }
    Database db(storage.path());
    if (!openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    sqlite3 *raw = nullptr;
    // A second, read-only connection to the same file, so the plain side cannot change what the
    // application's side reads.
    if (sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    ResourceManager &texts = ResourceManager::instance();

    // Sorted by start, which the ranges further down rely on: they take the first and the nth
    // element as their ends.
    std::vector<Visit> all;
    for (const SqlRow &row :
        db.executeQuery(u"SELECT VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME FROM "
                        "nv_visits WHERE VISIT_NO LIKE 'GV%' ORDER BY SCHDL_START_DATETIME"_s))
        all.push_back({row.text(u"VISIT_NO"_s), row.dateTime(u"SCHDL_START_DATETIME"_s).toLocalTime(),
            row.dateTime(u"SCHDL_END_DATETIME"_s).toLocalTime()});
    // At most 500 visits a round, fewer when fewer were generated.
    const std::size_t batch = std::min<std::size_t>(500, all.size());
    std::printf("%d visits generated, %lld blackout rows, median of %d rounds (ms)\n", visits,
        qint64(db.executeQuery(u"SELECT COUNT(*) AS N FROM nv_blackout_dates"_s).first().integer(u"N"_s)),
        rounds);

    // Validations.
    BlackoutProcessor rules(db, Clock::system(), texts);
    // Uses the processor's own query texts, so both sides ask sqlite3 the same questions and
    // differ only in what surrounds them.
    Raw window(raw, QString(BlackoutProcessor::QUERY_SCHEDULE_WINDOW));
    Raw specific(raw, QString(BlackoutProcessor::QUERY_BLACKOUTS));
    Raw generic(raw, QString(BlackoutProcessor::QUERY_GENERIC_BLACKOUTS));
    // Both counters restart in every round, so the printed pair describes one round and shows
    // whether the two sides agree.
    int refusedOurs = 0;
    int refusedRaw = 0;
    std::vector<double> ours, plain;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(timeMs([&] {
            refusedOurs = 0;
            for (std::size_t i = 0; i < batch; ++i) {
                // The visit number and the proposed start are all the rules are given; a refusal
                // arrives as an exception, and its cost is part of the time.
                QtxCalendarObject item;
                item.visitNumber = all[i].number;
                try {
                    rules.validateScheduleAttempt(item, all[i].start);
                } catch (const SchedulingError &) {
                    ++refusedOurs;
                }
            }
        }));
        plain.push_back(timeMs([&] {
            refusedRaw = 0;
            for (std::size_t i = 0; i < batch; ++i) {
                const QByteArray visit = all[i].number.toUtf8();
                const int startMinute = all[i].start.time().hour() * 60 + all[i].start.time().minute();
                // Julian days change at noon, so adding 0.5 before rounding down gives one number
                // for a whole UTC day: 2460310.5 (midnight) and 2460311.25 (18:00) both become
                // 2460311.
                const double day = std::floor(SqlDates::toJulianDay(all[i].start) + 0.5);
                bool refused = false;
                // -1 means that no window has been read yet.
                int low = -1;
                int high = -1;
                sqlite3_stmt *w = window.bind(":visit_no", visit);
                while (sqlite3_step(w) == SQLITE_ROW) {
                    const char *range = reinterpret_cast<const char *>(sqlite3_column_text(w, 7));
                    const char *dash = range ? std::strchr(range, '-') : nullptr;
                    // A row without a range counts as 00:00 to 23:00, that is 0 to 1380.
                    const int from = dash ? minutesOf(range) : 0;
                    const int to = dash ? minutesOf(dash + 1) : 23 * 60;
                    // Narrows to the latest start and, below, the earliest end, comparing whole
                    // hours only: after 08:30 a start of 09:00 replaces it, but 08:45 does not.
                    low = low < 0 || from / 60 > low / 60 ? from : low;
                    high = high < 0 || to / 60 < high / 60 ? to : high;
                }
                // Without a window row nothing is refused here. Both ends are allowed: with
                // 08:00-17:00 a start at minute 1020 passes and 1021 does not.
                refused = low >= 0 && (startMinute < low || startMinute > high);
                // Both statements are rewound before the first is stepped, and the generic one
                // needs no visit. Once the visit is refused, neither is read further.
                for (sqlite3_stmt *b : {specific.bind(":visit_no", visit), generic.reset()}) {
                    while (!refused && sqlite3_step(b) == SQLITE_ROW) {
                        const double date = sqlite3_column_double(b, 0);
                        const char *weekday = reinterpret_cast<const char *>(sqlite3_column_text(b, 1));
                        const char *time = reinterpret_cast<const char *>(sqlite3_column_text(b, 2));
                        // A row that names a weekday applies to every such day and its date is
                        // ignored; otherwise the date has to be the visit's own.
                        const bool onDay = weekday ? QString::fromLatin1(weekday).compare(
                                                         all[i].start.toString(u"ddd"_s), Qt::CaseInsensitive)
                                == 0
                                                   : std::floor(date + 0.5) == day;
                        const char *dash = time ? std::strchr(time, '-') : nullptr;
                        // Without a time range the whole day is blocked. With one, both ends are
                        // blocked too: "12:00-13:00" refuses minutes 720 to 780.
                        refused = onDay
                            && (!dash
                                || (startMinute >= minutesOf(time) && startMinute <= minutesOf(dash + 1)));
                    }
                }
                refusedRaw += refused;
            }
        }));
    }
    // The third figure is the rules' time over the raw time, so 2.00 means twice as slow.
    std::printf("%-46s %9.2f %9.2f %6.2f  (%d and %d refused)\n", "500 validations, rules / raw",
        median(ours), median(plain), median(ours) / median(plain), refusedOurs, refusedRaw);

    // Overlays.
    Raw bounds(raw, QString(BlackoutProcessor::SCHEDULE_BOUNDS));
    // The two lists are reused by each section; without clearing, the medians would mix different
    // measurements.
    ours.clear();
    plain.clear();
    qint64 cells = 0;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(timeMs([&] {
            cells = 0;
            for (std::size_t i = 0; i < batch; ++i) {
                // Has to come before the day questions: those name only a date, so the visit they
                // concern is the one whose collection was built last.
                rules.buildCalendarBlackoutCollection(all[i].number);
                // Six weeks, from 14 days before the visit to 27 days after it.
                const QDate first = all[i].start.date().addDays(-14);
                for (int d = 0; d < 42; ++d)
                    cells += rules.getBlackoutsForDate(QDateTime(first.addDays(d), QTime(0, 0))).has_value();
            }
        }));
        // Runs only the three queries, without any work per day, so the ratio shows what building
        // the overlay and asking for 42 cells adds.
        plain.push_back(timeMs([&] {
            for (std::size_t i = 0; i < batch; ++i) {
                const QByteArray visit = all[i].number.toUtf8();
                bounds.bind(":visit_no", visit);
                bounds.stepAll();
                // Binding also rewinds, which matters because the validations may have left this
                // statement part way through its rows.
                specific.bind(":visit_no", visit);
                specific.stepAll();
                generic.reset();
                generic.stepAll();
            }
        }));
    }
    std::printf("%-46s %9.2f %9.2f %6.2f  (%lld blocked cells)\n", "500 overlays of 42 days / their queries",
        median(ours), median(plain), median(ours) / median(plain), cells);

    // Items of a range.
    CalendarItemSource source(db, texts);
    // The left joins keep visits that have no state or agreement, and a visit with several audits
    // returns a row for each.
    Raw join(raw,
        u"SELECT v.VISIT_NO, v.SCHDL_START_DATETIME, v.SCHDL_END_DATETIME, a.AUDIT_TYPE, "
        u"a.SCHEDULE_LOCK_FLG, "
        "a.AUTOMATIC_TIMES_FLG, a.DONT_SCHDL_BEFORE_DATE, a.DEADLINE_DATE, p.AUDIT_STATUS, v.ATTEMPTED_FLG, "
        "c.NAME, "
        "f.CUS_CODE, f.ADDRESS_LINE1, f.CITY, f.POSTAL_CODE, s.ABBREV, g.MANDATORY_ADVANCE_SCHEDULE "
        "FROM nv_visits v JOIN nv_audits a ON a.VISIT_NO = v.VISIT_NO JOIN nv_audit_perform p ON p.AUDIT_NO "
        "= "
        "a.AUDIT_NO JOIN nv_facility f ON f.CUS_CODE = a.FACILITY_CODE JOIN customers c ON c.SEQ = f.CUS_SEQ "
        "LEFT JOIN states s ON s.CODE = f.STATE_CODE LEFT JOIN nv_fac_agreements fa ON fa.SEQ = a.FAGR_SEQ "
        "LEFT JOIN nv_agreements g ON g.SEQ = fa.AGR_SEQ WHERE v.SCHDL_START_DATETIME IS NOT NULL AND "
        "v.SCHDL_END_DATETIME IS NOT NULL AND v.SCHDL_START_DATETIME BETWEEN :start AND :end ORDER BY "
        "v.SCHDL_START_DATETIME, v.VISIT_NO, a.AUDIT_NO"_s);
    // Each size doubles the last, so a steady time per visit means the cost grows in proportion,
    // and a rising one that it grows faster.
    for (std::size_t count : {std::size_t(125), std::size_t(250), std::size_t(500), std::size_t(1000)}) {
        if (count > all.size())
            break;
        // Ends on the start of the nth visit. The join includes both ends and does not filter on
        // the visit number, so it can return more than the `count` visits chosen; the line printed
        // below uses the number of items actually loaded.
        const CalendarRange range{all[0].start, all[count - 1].start};
        ours.clear();
        plain.clear();
        qsizetype items = 0;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(timeMs([&] {
                // A new list each round, so every load starts from empty.
                CalendarItems loaded;
                source.loadVisits(range, loaded);
                items = loaded.size();
            }));
            plain.push_back(timeMs([&] {
                // Needed before the two numbers, whose bind does not rewind: the last round left
                // the statement stepped to its end.
                join.reset();
                join.bind(":start", SqlDates::toJulianDay(range.start));
                join.bind(":end", SqlDates::toJulianDay(range.end));
                join.stepAll();
            }));
        }
        // The lower limit of 1 avoids dividing by zero when nothing was loaded.
        std::printf("%-46s %9.2f %9.2f %6.2f  (%.4f ms a visit)\n",
            qPrintable(u"%1 visits into items / one join"_s.arg(items)), median(ours), median(plain),
            median(ours) / median(plain), median(ours) / double(std::max<qsizetype>(1, items)));
    }

    // Reschedules, on copies of the file so every round starts alike.
    const QString rawCopy = work.filePath(u"raw-writes.db"_s);
    ours.clear();
    plain.clear();
    VisitReschedule reschedule(db, Clock::system(), u"bench.auditor"_s);
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(timeMs([&] {
            // A new queue each round, so its construction is part of the time.
            DatabaseTransactionManager queue(&db);
            bool done = false;
            // Listens before the first transaction is added, so that the completion cannot be
            // missed.
            EventTarget::addEventListener(&queue,
                QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), &queue,
                [&](Event &) { done = true; });
            // The new times come from `all`, which is not updated, so each round asks for the same
            // hour's shift instead of drifting an hour further.
            for (std::size_t i = 0; i < batch; ++i)
                queue.addTransaction(*reschedule.reschedule(
                    all[i].number, all[i].start.addSecs(3600), all[i].end.addSecs(3600)));
            // Sleeps until an event arrives instead of spinning, which would take processor time
            // from the work being measured.
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }));
        // QFile::copy does not overwrite, so without this every round after the first would keep
        // the old copy.
        QFile::remove(rawCopy);
        QFile::copy(live, rawCopy);
        sqlite3 *writer = nullptr;
        sqlite3_open_v2(rawCopy.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
        // Sets a rollback journal whatever mode the copied file was in. Like the copying and
        // opening, it is off the clock.
        sqlite3_exec(writer, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        plain.push_back(timeMs([&] {
            // Prepared inside the timed work, once a round. Their scope matters too: they are
            // finalized when the lambda ends, before sqlite3_close, which refuses to close a
            // connection with open statements.
            Raw times(writer, AuditMasterSql::GET_VISIT_TIMES);
            Raw save(writer,
                u"UPDATE nv_visits SET SCHDL_START_DATETIME = :start_date, SCHDL_END_DATETIME = :end_date, "
                "MODIFY_DATE = julianday('now'), MODIFY_USER = :user WHERE VISIT_NO = :visit_no"_s);
            // Uses the same parameter names as the update above, so one loop can bind both.
            Raw perform(writer,
                u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :start_date, SCHDL_END_DATETIME = "
                u":end_date, "
                "MODIFY_USER = :user, MODIFY_DATE = julianday('now') WHERE VISIT_NO = :visit_no"_s);
            Raw history(writer, AuditMasterSql::ADD_VISIT_HISTORY);
            for (std::size_t i = 0; i < batch; ++i) {
                const QByteArray visit = all[i].number.toUtf8();
                const double start = SqlDates::toJulianDay(all[i].start.addSecs(3600));
                const double end = SqlDates::toJulianDay(all[i].end.addSecs(3600));
                // The old times are read before the updates overwrite them, as the history row
                // records both old and new.
                times.bind(":visit_no", visit);
                sqlite3_step(times.get());
                const double from = sqlite3_column_double(times.get(), 0);
                const double to = sqlite3_column_double(times.get(), 1);
                // One transaction for each visit, not one for the batch, so every reschedule pays
                // for its own commit.
                sqlite3_exec(writer, "BEGIN", nullptr, nullptr, nullptr);
                for (Raw *statement : {&save, &perform}) {
                    // The text goes first because it rewinds the statement; the numbers after it
                    // would otherwise be refused from the second visit on.
                    statement->bind(":visit_no", visit);
                    statement->bind(":start_date", start);
                    statement->bind(":end_date", end);
                    // A literal lives as long as the program, so sqlite3 need not copy it; -1
                    // makes it read up to the terminating zero.
                    sqlite3_bind_text(statement->get(),
                        sqlite3_bind_parameter_index(statement->get(), ":user"), "bench.auditor", -1,
                        SQLITE_STATIC);
                    sqlite3_step(statement->get());
                }
                history.bind(":visit_no", visit);
                history.bind(":from_sched_start_date", from);
                history.bind(":from_sched_end_date", to);
                history.bind(":to_sched_start_date", start);
                history.bind(":to_sched_end_date", end);
                history.bind(":now", SqlDates::toJulianDay(QDateTime::currentDateTime()));
                // The history row takes the user in capitals, while the two updates store it in
                // lower case.
                sqlite3_bind_text(history.get(), sqlite3_bind_parameter_index(history.get(), ":user"),
                    "BENCH.AUDITOR", -1, SQLITE_STATIC);
                sqlite3_step(history.get());
                sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
            }
        }));
        sqlite3_close(writer);
    }
    std::printf("%-46s %9.2f %9.2f %6.2f\n", "500 reschedules, queue / raw transactions", median(ours),
        median(plain), median(ours) / median(plain));

    // Export payloads.
    CalendarItems many;
    // Loaded once, off the clock, from the first to the last generated start; this needs at least
    // one generated visit.
    source.loadVisits({all.front().start, all.back().start}, many);
    for (qsizetype count : {qsizetype(125), qsizetype(250), qsizetype(500), qsizetype(1000)}) {
        if (count > many.size())
            break;
        // Cut out before timing, so only building the payload is measured.
        const CalendarItems items = many.mid(0, count);
        ours.clear();
        qsizetype bytes = 0;
        for (int round = 0; round < rounds; ++round)
            ours.push_back(timeMs([&] { bytes = OutlookCalendarExporter::buildPayload(items).size(); }));
        // There is no raw counterpart here, so the raw and ratio columns stay blank and the time
        // per item is the figure to compare between sizes.
        std::printf("%-46s %9.2f %9s %6s  (%.4f ms an item, %lld characters)\n",
            qPrintable(u"payload of %1 items"_s.arg(count)), median(ours), "", "",
            median(ours) / double(count), qint64(bytes));
    }
    sqlite3_close(raw);
    // Comes before the return, which destroys the database and then the temporary folders that
    // hold its file.
    db.waitForWrites();
    return 0;
}
