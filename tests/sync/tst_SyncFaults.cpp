/*
 * Runs whole synchronisations against a server inside the test process while the network, the
 * downloaded file, the disk or the timing of local saves works against them. prepareDeviceWithEdit
 * enrols a device and leaves one unsent answer, makeSuite supplies a client with a recorder, and
 * the test waits for the final event before it looks at the database. A failed run must leave the
 * answer and its dirty flag as they were; a completed one gets the answer back from the server
 * with the flag cleared. Faults are armed before the run or from a progress listener, which places
 * them between two steps.
 */
#include "database/SqliteConnection.h"
#include "database/SqliteFile.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/DownloadHost.h"
#include "platform/i18n/ResourceManager.h"
#include "support/CrashedTransaction.h"
#include "support/EventSpy.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "sync/PostSyncClient.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::test::SyncTestEnvironment;
using Misbehaviour = qtx::DownloadHost::Misbehaviour;

namespace {

// SEQ of the question that stands for the auditor's unsent work. It is passed as a bound value,
// and the enrolment must have delivered a row with it.
constexpr auto EDITED_QUESTION = "A1001-1003-10004-1";

} // namespace

// Synchronisations that meet a broken network, a damaged file or a server
// that is gone: the run ends with a failure the user can act on, and the
// auditor's unsynced work is still in the live database, still marked for upload.
class tst_SyncFaults : public QObject
{
    Q_OBJECT

private:
    // Each run gets a new client, though several runs may follow each other on one database.
    // Callers declare the recorder before the suite, so it outlives the client it listens to.
    std::unique_ptr<SynchronizationSuiteClient> makeSuite(
        SyncTestEnvironment &env, SyncTestEnvironment::Recorder &recorder)
    {
        auto suite = std::make_unique<SynchronizationSuiteClient>(*env.db);
        suite->setUrl(env.syncUrl());
        suite->setCode(QString(SyncTestEnvironment::CODE));
        suite->setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        recorder.listen(suite.get(), this);
        return suite;
    }

    // An enrolled device with one answered question not yet synced.
    void prepareDeviceWithEdit(SyncTestEnvironment &env)
    {
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        suite->initialSynchronize();
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.completed());
        // The enrolment does not leave this row to the tests; it is stored here so that later
        // checks can tell whether a run kept the user in the live database.
        QVERIFY(env.storeUser());
        // The statement changes only ANSWER. The dirty flag that verifyEditStillDirty expects is
        // not set by the test, so it has to come from the write itself.
        QVERIFY(env.write(u"UPDATE nv_audit_sec_questions SET ANSWER = '4.0' WHERE SEQ = :seq"_s, {u":seq"_s},
            {QString::fromLatin1(EDITED_QUESTION)}));
    }

    // Reads through the live database. If a failed run had swapped in another file, it would show
    // as a different answer, a cleared flag or a missing user.
    void verifyEditStillDirty(SyncTestEnvironment &env)
    {
        const SqlResult rows
            = env.db->executeQuery(u"SELECT ANSWER, DIRTY_FLG FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
                {u":seq"_s}, {QString::fromLatin1(EDITED_QUESTION)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(u"ANSWER"_s).toString(), u"4.0"_s);
        QCOMPARE(rows.first().value(u"DIRTY_FLG"_s).toString(), u"Y"_s);
        QCOMPARE(env.value(u"SELECT username FROM users"_s).toString(), u"jdoe"_s);
    }

private Q_SLOTS:
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void droppedConnectionResumes()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // The enrolment has already downloaded a file, so only requests beyond this count belong
        // to the run under test.
        const int before = env.server->downloadHost()->servedRequests().size();
        // The first answer breaks off after 100 kB: the download asks again from the segment start.
        env.server->downloadHost()->misbehave(Misbehaviour::DropConnection, 1, 100000);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // At least two: the answer that broke off and the one that replaced it.
        QVERIFY(env.server->downloadHost()->servedRequests().size() - before >= 2);
        // The edit reached the server and came back; nothing is dirty now.
        QCOMPARE(env.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(EDITED_QUESTION)})
                     .toString(),
            u"4.0"_s);
        QCOMPARE(
            env.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);
        // SQLite answers with the single word ok when it finds no damage, so pieces joined wrongly
        // after the break can show up here.
        QCOMPARE(env.value(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    void corruptFileIsRefused_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("truncated") << 0;
        QTest::newRow("overwritten page") << 1;
    }

    void corruptFileIsRefused()
    {
        QFETCH(int, damage);
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // The enrolment was acknowledged as well, so the later check compares with this count and
        // not with zero.
        const int acknowledged = env.services->data().acknowledgedFiles().size();

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        // Damage the built file after the server answered, before the download starts.
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &event) {
            // The same code is also sent while bytes arrive, then with a maximum above zero. A
            // maximum of zero marks the answer itself, when the built file exists but none of it
            // has been fetched.
            if (event.code != SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED || event.progressMax != 0)
                return;
            QFile file(QDir(env.server->downloadFolder()).filePath(suite->fileName()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The first case halves the file. The second overwrites 8192 bytes from the middle on
            // and leaves the length alone, so a comparison of sizes would not find it.
            if (damage == 0) {
                QVERIFY(file.resize(file.size() / 2));
            } else {
                file.seek(file.size() / 2);
                file.write(QByteArray(8192, '\x5A'));
            }
        });
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        QCOMPARE(recorder.last()->data.toString(), u"Error downloading response"_s);
        // A path to retry is offered because the request itself was answered: only the download
        // has to be repeated.
        QVERIFY(!recorder.last()->retryPath.isEmpty());
        // The server is not told of a file the device refused, and the refused file is gone.
        QCOMPARE(env.services->data().acknowledgedFiles().size(), acknowledged);
        QVERIFY(!QFile::exists(env.db->syncFilePath()));
        verifyEditStillDirty(env);
    }

    void serverDownDuringRequest()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // A port nobody listens on.
        QTcpServer probe;
        // Without a port number the system picks a free one. It has to be read before close(),
        // because a server that no longer listens reports port 0.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        // Replaces the address that makeSuite has set; it must happen before the run starts.
        suite->setUrl(u"http://127.0.0.1:%1/zorvik/messagebroker/amf"_s.arg(port));
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        QCOMPARE(
            recorder.last()->data.toString(), ResourceManager::instance().getString(u"SyncCannotConnect"_s));
        // No answer came, so there is no built file whose download could be repeated.
        QVERIFY(recorder.last()->retryPath.isEmpty());
        // The backup was taken before the request went out.
        QVERIFY(QFile::exists(env.db->backupFilePath()));
        verifyEditStillDirty(env);
    }

    void failedDownloadRetriesIntoTheSameRun()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // Enough errors for the download to give up by itself, yet a limited number, so that the
        // retry below finds a host that serves again.
        env.server->downloadHost()->misbehave(Misbehaviour::ServerError, 6);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        QCOMPARE(recorder.last()->retryPath, suite->fileUrl());
        // Nothing of the file arrived, so the retry starts at its first byte.
        QCOMPARE(recorder.last()->retryPosition.toDouble(), 0.0);
        verifyEditStillDirty(env);

        // Remembered before the retry. When the acknowledgement names this same file, the retry
        // has continued the old run and not asked the server to build another one.
        const QString fileName = suite->fileName();
        suite->retryDownload(recorder.last()->retryPosition);
        suite->retryDownload(recorder.last()->retryPosition); // no second download of the same file
        QVERIFY(recorder.waitForFinal(2));
        // A second download started by the repeated call would need time to report its end. The
        // pause gives it that time before the final events are counted.
        QTest::qWait(100);
        QCOMPARE(recorder.finals(), 2);
        QVERIFY(recorder.completed());
        QCOMPARE(env.services->data().acknowledgedFiles().last(), fileName);
        QCOMPARE(
            env.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);
    }

    void retryResumesAtTheFailedSegment()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // A database of several segments.
        BenchmarkDataGenerator::Options bigger;
        bigger.visits = 40;
        bigger.startedAudits = 2;
        bigger.targetBytes = 8 * 1024 * 1024;
        QString error;
        // The data grows only after the enrolment, so the large file is fetched by the run under
        // test. With a target of 8 MiB and segments of about 3 MiB, it needs more than two
        // requests.
        QVERIFY2(
            BenchmarkDataGenerator::generate(env.services->database(), bigger, &error), qPrintable(error));

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        DownloadHost *host = env.server->downloadHost();
        // The first segment is served, every request after it fails. Counted
        // in requests, not armed from a progress report, so the fault lands on
        // the second segment however the bytes happen to arrive.
        host->behaveFor(1);
        host->misbehave(DownloadHost::Misbehaviour::ServerError, DownloadHost::EveryRequest);
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED),
            qPrintable(recorder.last()->data.toString()));
        // The failure names the start of the second segment: the whole first one is kept.
        const qint64 position = qint64(recorder.last()->retryPosition.toDouble());
        // The ends of an HTTP range are inclusive. The first request covers bytes 0 to 3145728,
        // which is 3145729 bytes, so the next segment starts at 3145729.
        QCOMPARE(position, 3145729);
        // The partial file stays for the retry to continue, unlike a complete file that was
        // refused as damaged, which is removed.
        QVERIFY(QFile::exists(env.db->syncFilePath()));
        verifyEditStillDirty(env);

        // The fault was set for every request and does not run out, so it has to be ended before
        // the retry.
        host->behave();
        // Forgets the earlier requests, so that first() below is the first request of the retry.
        host->clearServedRequests();
        suite->retryDownload(recorder.last()->retryPosition);
        QVERIFY(recorder.waitForFinal(2));
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // Starting at 3145729, the expected range is 3145729-6291457, again 3145729 bytes. A retry
        // from the beginning would ask for byte 0 here.
        QCOMPARE(host->rangeHeaders().first(),
            "bytes=" + QByteArray::number(position) + '-' + QByteArray::number(position + 3145728));
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 58);
        QCOMPARE(env.value(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    void failedAcknowledgementLeavesTheLiveDatabase()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        // The same endpoint answers the request and the acknowledgement. Armed before the run, the
        // single error would hit the request; armed once bytes arrive, it meets the next call.
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &event) {
            // Bytes are arriving: the request has been answered, the next call is the acknowledgement.
            if (event.code == SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED && event.progressMax != 0)
                env.server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError, 1);
        });
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        // The download itself was complete, so there is nothing to fetch again and no path is
        // offered.
        QVERIFY(recorder.last()->retryPath.isEmpty());
        QCOMPARE(env.services->data().acknowledgedFiles().size(), 1); // the enrolment's only
        // The acknowledgement comes before the swap: when it fails, the live database must still
        // be the old file.
        verifyEditStillDirty(env);
    }

    void fullDiskDuringTheDownloadIsReportedAsSuch()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        // Held by pointer because the limit has to begin in the middle of the run and end at a
        // chosen point. The check for null in the listener sets it only once, although the
        // progress code is sent repeatedly.
        std::unique_ptr<test::FileSizeLimit> full;
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &event) {
            // The server has built the file; the device has room for 16 KiB of it.
            if (event.code == SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED && !full)
                full = std::make_unique<test::FileSizeLimit>(16 * 1024);
        });
        test::LogCapture log;
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(full && full->isActive());
        // The limit is lifted here, so that the queries and the clean-up that follow do not run
        // under it.
        full.reset();
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        // A full disk has its own message, different from the general download error that a
        // damaged file gives, since the user has to free space and not just try again.
        QCOMPARE(recorder.last()->data.toString(),
            ResourceManager::instance().getString(u"SyncNotEnoughStorage"_s));
        QVERIFY(
            log.contains(LogLevel::Error, u"Error writing downloaded response trace=not enough storage: "_s));
        verifyEditStillDirty(env);
    }

    void strangerJournalBesideTheDownloadIsIgnored()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // A crash while the user row went into the previous download left its
        // journal; played into the next download it would make it another file.
        const QString syncFile = env.db->syncFilePath();
        const QString crashed = env.storage.filePath(u"crashed.db"_s);
        QString error;
        // Makes a database file whose transaction was cut off, together with its journal. The
        // statements empty one table and add 5000 rows of 200 random bytes, about 1 MB, so the
        // journal belongs to a state clearly unlike the next download.
        QVERIFY2(
            test::captureCrashedTransaction(syncFile,
                {u"DELETE FROM nv_visits"_s,
                    u"CREATE TABLE filler AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 5000) SELECT i, randomblob(200) AS b FROM n"_s},
                crashed, &error),
            qPrintable(error));
        // SQLite finds a rollback journal by its name beside the database file. Under this name it
        // would be taken for the journal of the next download, and its old pages would be written
        // back into that file.
        QVERIFY(QFile::rename(SqliteFile::journalPath(crashed), SqliteFile::journalPath(syncFile)));

        // The second run starts from what the first one left behind, so it also shows that no
        // journal of the first run disturbs the next download.
        for (int run = 0; run < 2; ++run) {
            SyncTestEnvironment::Recorder recorder;
            auto suite = makeSuite(env, recorder);
            suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
            QVERIFY(recorder.waitForFinal());
            QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
            QCOMPARE(env.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                            {QString::fromLatin1(EDITED_QUESTION)})
                         .toString(),
                u"4.0"_s);
            QCOMPARE(env.value(u"SELECT username FROM users"_s).toString(), u"jdoe"_s);
            QVERIFY(!QFile::exists(SqliteFile::journalPath(syncFile)));
        }
    }

    // A save made while a synchronisation runs lands in the server's file
    // after the swap, still marked for upload.
    void writeDuringTheRunIsKept_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("after the changes were read") << 0;
        QTest::newRow("at the server's answer") << 1;
        QTest::newRow("after the download") << 2;
    }

    void writeDuringTheRunIsKept()
    {
        QFETCH(int, step);
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // A different question from the one already edited, so that the late save and the answer
        // sent by the run can be told apart.
        constexpr auto OTHER_QUESTION = "A1001-1002-10003-1";
        // An UPDATE that matches no row still succeeds, so the row must be known to exist or the
        // save would prove nothing.
        QCOMPARE(env.value(u"SELECT count(*) FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(OTHER_QUESTION)})
                     .toInt(),
            1);
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> saved(&responder, DatabaseEvent::RESULT_EVENT);
        EventSpy<DatabaseEvent> failed(&responder, DatabaseEvent::ERROR_EVENT);
        bool submitted = false;
        // Progress events with the same code can come more than once; the flag makes sure that
        // only one save is submitted.
        auto save = [&] {
            if (submitted)
                return;
            submitted = true;
            env.db->executeNonQuery(u"UPDATE nv_audit_sec_questions SET ANSWER = '9.0' WHERE SEQ = :seq"_s,
                {u":seq"_s}, {QString::fromLatin1(OTHER_QUESTION)}, &responder);
        };
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &event) {
            if (step == 0 && event.code == SynchronizationEvent::PROGRESS_CODE_DATA_SENT)
                save();
            if (step == 1 && event.code == SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED)
                save();
        });
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        if (step == 2) {
            // This point is found by looking at the suite's current client, not by a progress
            // code. The test polls until the client of the last phase is in place. A final event
            // also ends the wait, so a run that fails early is reported below and not as a
            // time-out.
            QVERIFY(QTest::qWaitFor([&] {
                auto *post = qobject_cast<PostSyncClient *>(suite->currentClient());
                return post != nullptr || recorder.finals() > 0;
            }));
            save();
        }
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        QVERIFY(submitted);
        QVERIFY(env.db->waitForWrites());
        // Waits for either outcome, so an error ends the wait as quickly as a result. The next
        // line then demands the result.
        QTRY_COMPARE(saved.count() + failed.count(), 1);
        QCOMPARE(saved.count(), 1);
        const SqlResult rows
            = env.db->executeQuery(u"SELECT ANSWER, DIRTY_FLG FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
                {u":seq"_s}, {QString::fromLatin1(OTHER_QUESTION)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(u"ANSWER"_s).toString(), u"9.0"_s);
        // The run had already read its changes when this save was made, so the server does not
        // know it. The flag must survive the swap for a later run to send it.
        QCOMPARE(rows.first().value(u"DIRTY_FLG"_s).toString(), u"Y"_s);
        // The edit sent by the run came back from the server.
        QCOMPARE(env.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(EDITED_QUESTION)})
                     .toString(),
            u"4.0"_s);
    }

    void failedRunLetsHeldWritesGoToTheLiveFile()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> saved(&responder, DatabaseEvent::RESULT_EVENT);
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &event) {
            // Saves at the moment the changes have been sent, and not again once a save has been
            // confirmed.
            if (event.code != SynchronizationEvent::PROGRESS_CODE_DATA_SENT || saved.count() > 0)
                return;
            env.db->executeNonQuery(u"UPDATE nv_audit_sec_questions SET ANSWER = '9.0' WHERE SEQ = :seq"_s,
                {u":seq"_s}, {QString::fromLatin1(EDITED_QUESTION)}, &responder);
            // Armed after the save is submitted, so the run fails while that write is still
            // waiting for it to end.
            env.server->syncEndpoint().setMisbehaviour(AmfEndpoint::Misbehaviour::ServerError, 1);
        });
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        QVERIFY(env.db->waitForWrites());
        QCOMPARE(saved.count(), 1);
        // The save changes the same question as the earlier edit, so 9.0 in place of 4.0 shows
        // that the held write reached the live file after the failure.
        QCOMPARE(env.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(EDITED_QUESTION)})
                     .toString(),
            u"9.0"_s);
        // A failed run has to release the writes as well; otherwise later saves would go on
        // waiting for a swap that never comes.
        QVERIFY(!env.db->files().isHoldingWrites());
    }

    void initialSyncKeepsUnsentChangesAside()
    {
        SyncTestEnvironment env;
        prepareDeviceWithEdit(env);
        // Enrolment again on the same device: the request sends nothing.
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, recorder);
        suite->initialSynchronize();
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // Looks for the copy by its name pattern, because the rest of the name is not fixed.
        const QStringList kept = QDir(env.storage.path()).entryList({u"norvan_kept_*.db"_s});
        QCOMPARE(kept.size(), 1);
        // The copy is not the live database, so it gets a connection of its own, read-only to
        // leave it as the run made it.
        SqliteConnection keptFile;
        QVERIFY(keptFile.openReadOnly(env.storage.filePath(kept.first())));
        SqlResult rows;
        // The row must still carry its flag in the copy: that is what marks it as work the server
        // has not received.
        QVERIFY(keptFile.query(
            u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq AND DIRTY_FLG = 'Y'"_s, {u":seq"_s},
            {QString::fromLatin1(EDITED_QUESTION)}, &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(u"ANSWER"_s).toString(), u"4.0"_s);
        // A clean file is not copied again.
        SyncTestEnvironment::Recorder again;
        auto second = makeSuite(env, again);
        second->initialSynchronize();
        QVERIFY(again.waitForFinal());
        QVERIFY(again.completed());
        // The first repeat replaced the live data with the server's, which left nothing unsent.
        // The count therefore stays at the one copy made before.
        QCOMPARE(QDir(env.storage.path()).entryList({u"norvan_kept_*.db"_s}).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SyncFaults)
#include "tst_SyncFaults.moc"
