// The perform-visit screen's Info and Contacts tabs over the demo organisation
// grown to a customer with 2,000 contacts and a visit of 20 audits: the
// contact list from its visit number to its painted rows beside the same
// statement and 2,000 plain labels painted; the contacts' read through the
// project's read path beside raw sqlite3; the Info tab's save beside its five
// statements in one raw transaction; the Info tab from its visit number to
// painted beside its facility read. Prints medians; asserts nothing.
//
//     bench_visit_info [contacts] [rounds]

#include "bench/BenchSupport.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "state/NorvanHolder.h"
#include "submission/widgets/QTXVisitContactsListComp.h"
#include "submission/widgets/QTXVisitInfoComp.h"
#include "visit/VisitTabEvents.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;
using bench::openDatabase;
using bench::timeMs;

// The raw SQL in main spells this visit number out again, so a change here must be made there too.
const QString VISIT = u"V1001"_s;

// Runs SQL whose rows, if any, are ignored. SQLite allocates the error text, so it is released
// with sqlite3_free. The setup code chains the result to stop at the first failure.
bool exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Steps every row and reads every column, as a caller that keeps the rows does.
qint64 stepRaw(sqlite3 *db, const QString &sql, const QByteArray &name, const QVariant &value)
{
    // Gives -1 when the statement cannot be prepared. Otherwise the result counts non-empty texts
    // and non-zero numbers, which makes each column value actually be fetched; a NULL reads as 0
    // and is not counted.
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    // The name must include its colon, as in ":seq", because SQLite looks parameters up with their
    // prefix. The value is bound as a 64-bit integer.
    sqlite3_bind_int64(stmt, sqlite3_bind_parameter_index(stmt, name.constData()), value.toLongLong());
    qint64 values = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                values += sqlite3_column_bytes(stmt, c) > 0;
            else
                values += sqlite3_column_double(stmt, c) != 0;
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

// Waits for the body's "dataLoaded", then paints it whole.
double untilPainted(QWidget &host, VisitTabBody *body)
{
    // The host must already have a layout, which takes the body in and makes the host its owner.
    // The listener is registered before the visit number is set, so an early load is not missed.
    bool loaded = false;
    EventTarget::addEventListener(
        body, QString(VisitTabEvents::DATA_LOADED), body, [&loaded](Event &) { loaded = true; });
    return timeMs([&] {
        host.layout()->addWidget(body);
        body->setVisitNumber(VISIT);
        while (!loaded)
            QCoreApplication::processEvents();
        // Layout requests are posted events. Delivering them first gives the rows their final
        // places before grab() renders the host synchronously.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        (void)host.grab();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Keeps a platform named in the environment and falls back to offscreen; this has to happen
    // before QApplication exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;

    // One folder is for generating the data, the other holds the live file that both the project's
    // database and raw SQLite open.
    QTemporaryDir work;
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        // The block ends the generator's life before the finished file is opened for editing.
        ServerDatabase data;
        QString error;
        if (!data.create(work.path(), DemoData::builtInFolder(), &error)
            || !data.buildUserFile(live, &error)) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    {
        // The deli's customer with its contacts and the first visit with 20 audits.
        sqlite3 *edit = nullptr;
        sqlite3_open_v2(live.toUtf8().constData(), &edit, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction around all the inserts spares a commit for each row. After a failure the
        // loops stop, COMMIT is skipped, and closing the connection rolls back what was written.
        bool ok = exec(edit, u"BEGIN"_s);
        // Contacts alternate between two customer sequences: even i goes to 404 and odd i to 401,
        // so 2,000 contacts split into 1,000 each. The first arg() fills each %1 with i, the
        // second fills %2.
        for (int i = 0; ok && i < contacts; ++i) {
            ok = exec(edit,
                u"INSERT INTO nv_contact_address (SEQ, CUSPX_SEQ, SALUTATION_TYPE, FIRST_NAME, LAST_NAME, "
                "JOB_TITLE, EMAIL_ADDRESS, PRIM_PH, MODIFY_FLG) VALUES ('B-%1', %2, 'Ms.', 'Contact', "
                "'Number %1', 'Supervisor', 'contact%1@example.org', '503-555-%1', 'N')"_s.arg(i)
                    .arg(i % 2 ? 401 : 404));
        }
        for (int i = 0; ok && i < 18; ++i) {
            // Pads the number to four digits, so i = 7 gives B0007.
            const QString audit = u"B%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            ok = exec(edit,
                     u"INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE) "
                     "VALUES ('%1', 'V1001', 'F-301', 'FOODSAFE')"_s.arg(audit))
                && exec(edit,
                    u"INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS) "
                    "VALUES ('%1', 'V1001', 100, 'CREATED')"_s.arg(audit));
        }
        ok = ok && exec(edit, u"COMMIT"_s);
        // The connection is closed before ok is tested, so it is released on failure as well.
        sqlite3_close(edit);
        if (!ok)
            return 1;
    }

    Database db(storage.path());
    if (!openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    NorvanHolder::follow(db);
    sqlite3 *raw = nullptr;
    // This second connection to the same file stays open through all rounds, so opening it is in
    // no measured time.
    sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);

    std::vector<double> listPainted, labelsPainted, read, rawRead, save, rawSave, infoPainted, infoRead;
    for (int round = 0; round < rounds; ++round) {
        {
            // Each round builds a new host of the same fixed size, so list and labels are painted
            // into equal areas. The host's end also destroys the tab.
            QWidget host;
            new QVBoxLayout(&host);
            host.setFixedSize(1024, 768);
            host.show();
            auto *list = new QTXVisitContactsListComp(db);
            listPainted.push_back(untilPainted(host, list));
        }
        {
            QWidget host;
            auto *column = new QVBoxLayout(&host);
            host.setFixedSize(1024, 768);
            host.show();
            labelsPainted.push_back(timeMs([&] {
                // The baseline includes the query itself and then makes one plain label for each
                // row, showing just the last name.
                const SqlResult rows
                    = db.executeQuery(AuditMasterSql::GET_CONTACT_INFORMATION, {u":seq"_s}, {301});
                for (const SqlRow &row : rows)
                    column->addWidget(new QLabel(row.value(u"LAST_NAME"_s).toString(), &host));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                (void)host.grab();
            }));
        }
        read.push_back(timeMs(
            [&] { (void)db.executeQuery(AuditMasterSql::GET_CONTACT_INFORMATION, {u":seq"_s}, {301}); }));
        // The raw read uses the same statement text and the same value, 301, so the difference
        // lies in the read path. The string is copied before the timing starts.
        QString rawSql = AuditMasterSql::GET_CONTACT_INFORMATION;
        rawRead.push_back(timeMs([&] { (void)stepRaw(raw, rawSql, ":seq", 301); }));

        {
            QWidget host;
            new QVBoxLayout(&host);
            host.setFixedSize(1024, 768);
            host.show();
            auto *info = new QTXVisitInfoComp(db, Clock::system(), u"jdoe"_s);
            infoPainted.push_back(untilPainted(host, info));
            infoRead.push_back(timeMs([&] {
                (void)db.executeQuery(AuditMasterSql::GET_FACILITY_INFO, {u":visit_number"_s}, {VISIT});
            }));
            // Marks the tab as changed without any field being edited. The listener is set before
            // save() is called, so the success event finds it waiting.
            info->setHasDataChanged(true);
            bool done = false;
            EventTarget::addEventListener(
                info, QString(VisitTabEvents::SAVE_SUCCESSFUL), info, [&done](Event &) { done = true; });
            // The same visit again, so the body counts as loaded and edited.
            save.push_back(timeMs([&] {
                if (!info->save())
                    return;
                while (!done)
                    QCoreApplication::processEvents();
            }));
        }
        // The project's writes must be finished before the raw connection starts its own: SQLite
        // allows one writer at a time on a file, and an overlap could make the raw statements fail
        // as busy.
        db.waitForWrites();
        rawSave.push_back(timeMs([&] {
            exec(raw, u"BEGIN"_s);
            // Converts Unix milliseconds to a Julian day: 86,400,000 ms make one day, and the Unix
            // epoch is day 2440587.5. One day after the epoch thus becomes 2440588.5. Eight
            // decimals resolve just under a millisecond.
            const QString now = QString::number(
                QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 2440587.5, 'f', 8);
            // The subselect reaches the perform row of each audit in the visit, so this statement
            // and the third touch many rows, while the visit update changes a single visit.
            exec(raw,
                u"UPDATE nv_audit_perform SET FAC_AUDIT_CONTACT_NAME = 'Dana Whitfield', MODIFY_USER = "
                u"'jdoe', "
                "MODIFY_DATE = %1 WHERE AUDIT_NO IN (SELECT AUDIT_NO FROM nv_audits WHERE VISIT_NO = 'V1001')"_s
                    .arg(now));
            exec(raw,
                u"UPDATE nv_visits SET SCHDL_START_DATETIME = %1, SCHDL_END_DATETIME = %1, ATTEMPTED_FLG = "
                u"'Y', "
                "TENTATIVE_FLG = 'Y' WHERE VISIT_NO = 'V1001'"_s.arg(now));
            exec(raw,
                u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = %1, SCHDL_END_DATETIME = %1, "
                u"MODIFY_DATE = %1, "
                "MODIFY_USER = 'jdoe' WHERE AUDIT_NO IN (SELECT AUDIT_NO FROM nv_audits WHERE VISIT_NO = 'V1001')"_s
                    .arg(now));
            exec(raw,
                u"UPDATE nv_facility SET HOURS_AND_CLOSING = 'Daily', MODIFY_USER = 'jdoe', MODIFY_DATE = "
                u"%1, "
                "MODIFY_FLG = 'Y' WHERE CUS_CODE = 'F-301'"_s.arg(now));
            // Updates the same facility as the statement before it but stays separate, which keeps
            // the count at five.
            exec(raw,
                u"UPDATE nv_facility SET DIRECTIONS = 'Back door', MODIFY_USER = 'jdoe', MODIFY_DATE = %1, "
                "MODIFY_FLG = 'Y' WHERE CUS_CODE = 'F-301'"_s.arg(now));
            // The commit is inside the timing, so the cost of getting the changes to the file is
            // counted.
            exec(raw, u"COMMIT"_s);
        }));
    }
    sqlite3_close(raw);

    // A baseline of zero prints ratio 0 instead of dividing by it. For example, 30 ms beside 20 ms
    // prints 1.50.
    const auto line = [](const char *what, double ours, double theirs) {
        std::printf("%-44s %9.2f ms  beside %9.2f ms  ratio %.2f\n", what, ours, theirs,
            theirs > 0 ? ours / theirs : 0);
    };
    std::printf("%d contacts, a visit of 20 audits, %d rounds (medians)\n", contacts, rounds);
    line("contacts set to painted / read + labels", median(listPainted), median(labelsPainted));
    line("contacts read / raw sqlite3", median(read), median(rawRead));
    line("info save / five statements raw", median(save), median(rawSave));
    line("info set to painted / facility read", median(infoPainted), median(infoRead));
    return 0;
}
