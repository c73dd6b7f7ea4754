// The perform-visit screen over a visit of four generated audits of 2,000
// questions each: two finished on another device (every question
// instantiated, client data present: the completion path) and two to be
// instantiated at every opening (their instance rows are removed between
// rounds, untimed):
//
// - the screen pushed and its Audits tab tapped until the four rows are
//   listed (every deferral 0), beside the preparing transactions through the
//   write gate plus the audit rows' statement stepped through raw sqlite3;
// - the Sign & Submit tab entered until its findings are shown, beside the
//   pre-submission validators run alone;
// - an audit attachment of 15 MiB stored through the write queue and read
//   back through the read path, beside a raw insert and select.
//
// Prints medians and ratios; asserts nothing.
//
//     bench_perform_visit [rounds]

#include "bench/BenchSupport.h"
#include "bench/GeneratedDevice.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/WriteGate.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "scoring/PreSubmissionValidators.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "visit/AuditAttachments.h"
#include "visit/VisitAudits.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/QTXAuditsListView.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using bench::execRaw;
using bench::median;
using bench::stepRaw;
using bench::timeMs;

namespace {

// The SQL below spells these numbers out again, so a change here has to be made there as well.
// AUDITS is read only for its size, which tells the Audits tab's wait how many rows to expect.
const QString VISIT = u"GV000001"_s;
const QStringList AUDITS{u"GA000001"_s, u"GA000002"_s, u"GA000003"_s, u"GA000004"_s};

// The first four generated audits (the first two started) on the first visit.
bool gatherTheVisit(const QString &file)
{
    // Works on a connection of its own, opened and closed before the Database takes the file.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    // One transaction, so the visit is gathered whole or not at all: if a statement fails, closing
    // the connection rolls back what came before. GA000001 is left out of the first update but
    // gets the visit's start time like the others. Only the first two receive a client data row,
    // which is what sets them apart from the two that are instantiated each time.
    const bool ok = execRaw(db,
        "BEGIN;"
        "UPDATE nv_audits SET VISIT_NO = 'GV000001' WHERE AUDIT_NO IN ('GA000002', 'GA000003', 'GA000004');"
        "UPDATE nv_audit_perform SET VISIT_NO = 'GV000001', AUDIT_STATUS = 'CREATED', SCHDL_START_DATETIME = "
        "(SELECT SCHDL_START_DATETIME FROM nv_visits WHERE VISIT_NO = 'GV000001') "
        "WHERE AUDIT_NO IN ('GA000001', 'GA000002', 'GA000003', 'GA000004');"
        "INSERT INTO nv_audit_clientdata (SEQ, AUDIT_NO) VALUES (1, 'GA000001'), (2, 'GA000002');"
        "COMMIT;");
    sqlite3_close(db);
    return ok;
}

// Submits one transaction and blocks until it is written. The result arrives through the callback,
// so `ok` may be read only after waitForWrites(); the order of the two operands below matters.
// `context` lives to the end of the function, past the callback.
bool runThroughGate(Database &db, const Transaction &transaction)
{
    bool ok = false;
    QObject context;
    db.writeGate()->submit(transaction, &context, [&ok](const WriteResult &result) { ok = result.ok; });
    return db.waitForWrites() && ok;
}

// The two audits to instantiate lose their instance rows again.
void resetInstances(Database &db)
{
    // Both deletions go in one transaction, questions before the sections, so no round starts with
    // only half of the rows gone. A failure is reported and the run goes on.
    Transaction reset;
    for (const QString &table : {u"nv_audit_sec_questions"_s, u"nv_audit_sections"_s})
        reset.addStatement(u"DELETE FROM %1 WHERE AUDIT_NO IN ('GA000003', 'GA000004')"_s.arg(table));
    if (!runThroughGate(db, reset))
        std::fprintf(stderr, "the instance rows were not removed\n");
}

} // namespace

// Builds a device database and measures three things on it in turn. The plain cost of the
// preparing work is taken first, without a screen, and is the divisor for the Audits tab; the
// validators and the raw attachment are timed inside the same rounds as what they are compared
// with.
int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which picks its platform then. A value
    // already in the environment wins, so the screen can be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;

    QTemporaryDir work;
    QTemporaryDir storage;
    qputenv("QTX_STORAGE_DIR", storage.path().toUtf8());
    // The generator writes to the very path the Database opens afterwards.
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        BenchmarkDataGenerator::Options options;
        options.visits = 200;
        options.startedAudits = 2;
        options.targetBytes = 0;
        if (!bench::generateDevice(work.path(), live, options))
            return 1;
        // Done while no Database is open, so the file is edited without another connection on it.
        if (!gatherTheVisit(live)) {
            std::fprintf(stderr, "gathering the visit failed\n");
            return 1;
        }
    }
    Database db(storage.path());
    if (!bench::openDatabase(db)) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    // A second connection to the same file for the plain counterparts. It is writable because the
    // last stage inserts and deletes through it.
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(live.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    NorvanHolder::setDatabase(&db);
    NorvanHolder::setLanguage(u"en_US"_s);
    Session session(db);
    session.setUsername(u"jdoe"_s);

    // The preparing transactions and the audit rows, without the screen.
    std::vector<double> prepared;
    for (int round = 0; round < rounds; ++round) {
        // Outside the timed part. Without it only the first round would have GA000003 and GA000004
        // to instantiate, and the later ones would measure less work.
        resetInstances(db);
        // Each transaction is waited for before the next is submitted, then the audit rows are
        // stepped on the raw connection, so one sample covers the writes and the read after them.
        prepared.push_back(timeMs([&] {
            for (const Transaction &t :
                VisitAudits(db, Clock::system(), u"jdoe"_s).preparingTransactions(VISIT))
                if (!runThroughGate(db, t))
                    std::fprintf(stderr, "a preparing transaction failed\n");
            (void)stepRaw(raw, AuditMasterSql::GET_AUDIT_INFO, {u":param"_s}, {VISIT});
        }));
    }

    // A check on the set-up: with all four audits instantiated at 2,000 questions each, the count
    // is 8000. A lower figure means the rounds above did less than they should.
    const SqlResult instances
        = db.executeQuery(u"SELECT COUNT(*) AS N FROM nv_audit_sec_questions WHERE AUDIT_NO IN "
                          "('GA000001', 'GA000002', 'GA000003', 'GA000004')"_s);
    std::printf("instance questions of the visit after preparing: %lld\n",
        instances.isEmpty() ? 0LL : qint64(instances.first().integer(u"N"_s)));

    QtxViewNavigator nav;
    // No transition, so the timings hold work and not animation; the panel's slide is set to 0 for
    // the same reason.
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::PV_MAIN_VIEW), [&db, &session] {
        auto *view = new PVMainView(db, session, Clock::system());
        view->setPanelSlideDuration(0);
        return view;
    });
    nav.resize(1024, 768);
    nav.show();
    // Sends a real click to the middle of the button, in the button's own coordinates, so the tap
    // takes the same way through the event handling as a user's.
    const auto tapTab = [](PVMainView *view, int tab) {
        QWidget *button = view->tabButtons().at(tab);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    std::vector<double> listed, entered, validated;
    for (int round = 0; round < rounds; ++round) {
        resetInstances(db);
        // Declared outside the first timed part because the second one taps a tab of the same
        // view.
        PVMainView *view = nullptr;
        listed.push_back(timeMs([&] {
            nav.pushView(QString(ScreenNames::PV_MAIN_VIEW), VISIT);
            view = qobject_cast<PVMainView *>(nav.activeView());
            tapTab(view, PVMainView::AUDITS);
            QElapsedTimer limit;
            limit.start();
            // The body is tested for null before its rows, as it may not exist yet after the tap.
            // After 60 seconds the wait gives up, and the sample then holds about 60000 ms.
            while ((!view->auditsBody() || view->auditsBody()->rows().size() < AUDITS.size())
                && limit.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }));
        entered.push_back(timeMs([&] {
            tapTab(view, PVMainView::SIGN_SUBMIT);
            QElapsedTimer limit;
            limit.start();
            // Two things can end this wait: an alert opens, or the tab's body is created.
            // Whichever comes first counts as shown.
            while (
                !AlertManager::isOpen() && !view->tabBody(PVMainView::SIGN_SUBMIT) && limit.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }));
        // The alert has to go and the view be popped before the next round, which pushes a new
        // one. A leftover alert would end the next Sign & Submit wait at once.
        AlertManager::closeAlert();
        nav.popAll(false);
        QCoreApplication::processEvents();
        // Runs in the same round, with the audits still instantiated, so it checks the data the
        // screen has just checked. Constructing it is not timed.
        PreSubmissionValidators validators(db);
        validated.push_back(timeMs([&] { (void)validators.run(VISIT); }));
    }
    std::printf(
        "visit of four 2,000-question audits, two instantiated at each opening; median of %d rounds (ms)\n",
        rounds);
    // The last column is the quotient of the two medians, not the median of the rounds' quotients:
    // 120 ms beside 100 ms prints 1.20.
    std::printf("%-44s %9.2f %9.2f %6.2f\n", "pushed to Audits listed / preparing + rows", median(listed),
        median(prepared), median(listed) / median(prepared));
    std::printf("%-44s %9.2f %9.2f %6.2f\n", "Sign & Submit entered / validators alone", median(entered),
        median(validated), median(entered) / median(validated));

    // An audit attachment of 15 MiB through the queue and the read path, beside raw sqlite3.
    AuditAttachments attachments(Clock::system(), u"jdoe"_s);
    AuditAttachments::File file;
    file.typeValue = u"TEMPLOG"_s;
    file.fileName = u"report.pdf"_s;
    // Exactly as long as the class's own limit, so this is the largest size that limit names.
    file.data = QByteArray(int(AuditAttachments::MAX_FILE_BYTES), 'x');
    std::vector<double> stored, plain;
    for (int round = 0; round < rounds; ++round) {
        Transaction clear;
        clear.addStatement(u"DELETE FROM nv_attachments WHERE NVAT_ATTRIBUTE3 = 'GA000003'"_s);
        // Removes the last round's attachment untimed, so the read below finds just the one stored
        // in this round.
        runThroughGate(db, clear);
        stored.push_back(timeMs([&] {
            DatabaseTransactionManager queue(&db, true);
            QEventLoop loop;
            // The listener is in place before the transaction is added. The completion has to be
            // delivered by the loop itself, since a quit() before exec() has no effect.
            EventTarget::addEventListener(&queue,
                QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), &loop,
                [&loop](Event &) { loop.quit(); });
            queue.addTransaction(attachments.insertTransaction({.auditNumber = u"GA000003"_s}, file));
            loop.exec();
            // The read belongs to the sample. Comparing sizes makes sure the whole content came
            // back, not just a row.
            const SqlResult rows
                = db.executeQuery(AuditMasterSql::GET_ATTACHMENTS_PVA, {u":audit_no"_s}, {u"GA000003"_s});
            if (rows.isEmpty()
                || rows.first().value(u"ATTACHMENT"_s).toByteArray().size() != file.data.size())
                std::fprintf(stderr, "the attachment was not read back\n");
        }));
        execRaw(raw, "DELETE FROM nv_attachments WHERE ID = 'raw-bench'");
        // The plain counterpart. Its row is filed under GA000004, out of reach of the deletion for
        // GA000003 above. No transaction is open on this connection, so the insert commits by
        // itself and the commit is part of the time.
        plain.push_back(timeMs([&] {
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(raw,
                "INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT, NVAT_ATTRIBUTE2, "
                "NVAT_ATTRIBUTE3) VALUES ('raw-bench', 'AUDIT', 'GA000004', ?, 'AUDIT', 'GA000004')",
                -1, &insert, nullptr);
            // SQLITE_STATIC makes SQLite use the buffer without copying it, so file.data has to
            // stay unchanged until the statement is finalized.
            sqlite3_bind_blob(insert, 1, file.data.constData(), int(file.data.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_finalize(insert);
            (void)stepRaw(raw, u"SELECT ATTACHMENT FROM nv_attachments WHERE ID = 'raw-bench'"_s);
        }));
    }
    std::printf("%-44s %9.2f %9.2f %6.2f\n", "15 MiB attachment stored and read / raw", median(stored),
        median(plain), median(stored) / median(plain));
    sqlite3_close(raw);
    return 0;
}
