/*
 * Runs one executable in two roles: as the test, and, when started with the child flag and a URL,
 * as a single synchronisation whose exit code tells the outcome. The test enrols a device, stores
 * one edit and copies the closed storage folder as the pristine state. The child then synchronises
 * a copy of it, first undisturbed and then killed at points spread over its file operations. The
 * undisturbed run has to come first, because its count sets the range for the kills. After a kill
 * and after the rerun the parent opens the device folder itself and checks it.
 */
#include "database/SqliteConnection.h"
#include "database/SqliteFile.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "state/NorvanHolder.h"
#include "support/EventSpy.h"
#include "support/KilledChild.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::test::SyncTestEnvironment;

namespace {

// The same key selects the row for the edit and for the check after a restart, so both speak of
// one row.
constexpr auto EDITED_QUESTION = "A1001-1003-10004-1";
// Shared by the test, which passes it as the first argument, and by main, which compares against
// it.
constexpr auto CHILD_FLAG = "--sync-child";

// The child: one update synchronisation of the device in QTX_STORAGE_DIR
// against the server at `url`; the exit code says how it ended.
int runChild(const QString &url)
{
    // The child is a process of its own in which initTestCase does not run, so it sets its locale
    // itself.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    Database db;
    NorvanHolder::follow(db);
    DatabaseResponder responder;
    bool opened = false;
    bool failed = false;
    // Both listeners are in place before init, so an event raised during the call is not missed.
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::RESULT_EVENT), &responder, [&](Event &) { opened = true; });
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::ERROR_EVENT), &responder, [&](Event &) { failed = true; });
    db.init(&responder);
    // Exit code 3 covers an error event as well as ten seconds without any event.
    if (!QTest::qWaitFor([&] { return opened || failed; }, 10000) || failed)
        return 3;
    SynchronizationSuiteClient suite(db);
    suite.setUrl(url);
    suite.setCode(QString(SyncTestEnvironment::CODE));
    suite.setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
    // Stays at -1 until a final event arrives; the wait below ends at 0 for complete or 1 for
    // failed.
    int outcome = -1;
    QObject context;
    suite.addEventListener(
        SynchronizationEvent::SYNC_COMPLETE, &context, [&](SynchronizationEvent &) { outcome = 0; });
    suite.addEventListener(
        SynchronizationEvent::SYNC_FAILED, &context, [&](SynchronizationEvent &) { outcome = 1; });
    suite.synchronize(QDateTime::currentDateTime().addSecs(-60));
    // Code 4 keeps a run that reported nothing within 30 seconds apart from one that reported
    // failure, which exits with 1.
    if (!QTest::qWaitFor([&] { return outcome >= 0; }, 30000))
        return 4;
    // Returning from here ends the process, so the writes are waited for first.
    db.waitForWrites();
    return outcome;
}

// Replaces the files in `to` with those lying directly in `from`. The target is emptied first
// because QFile::copy does not overwrite, and a file left by a killed run would otherwise mix with
// the fresh state. Subfolders are not entered, which is what allows the storage folder to be
// copied into `pristine`, a folder inside it.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(to).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(to).filePath(name));
    for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

} // namespace

// A synchronisation killed at any file operation (a power cut, the system's
// task killer) leaves a device that starts again with every edit and its
// enrolment, and synchronises again.
class tst_SyncKill : public QObject
{
    Q_OBJECT

    // What a restart finds: the file opens, is whole, holds the enrolment and the edit.
    static void verifyAfterRestart(const QString &storage, const QByteArray &where)
    {
        Database db(storage);
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> result(&responder, DatabaseEvent::RESULT_EVENT);
        EventSpy<DatabaseEvent> failure(&responder, DatabaseEvent::ERROR_EVENT);
        db.init(&responder);
        // Waiting for either event ends the wait at once on failure, and the next check then shows
        // the error text.
        QVERIFY2(QTest::qWaitFor([&] { return result.count() + failure.count() > 0; }, 10000), where);
        QVERIFY2(result.count() == 1,
            where + ": " + (failure.isEmpty() ? QByteArray() : failure.first().data().toString().toUtf8()));
        // SQLite plays back the journal of an interrupted transaction when the file is next read,
        // so none may remain once the database has opened.
        QVERIFY2(!QFile::exists(SqliteFile::journalPath(db.liveFilePath())), where);
        QCOMPARE(db.executeQuery(u"PRAGMA integrity_check"_s).first().value(u"integrity_check"_s).toString(),
            u"ok"_s);
        const SqlResult users = db.executeQuery(u"SELECT username FROM users"_s);
        // An empty `users` table would also answer the query without an error, hence the check for
        // exactly one row.
        QVERIFY2(users.size() == 1 && users.first().value(u"username"_s).toString() == u"jdoe"_s, where);
        const SqlResult edit
            = db.executeQuery(u"SELECT ANSWER, DIRTY_FLG FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
                {u":seq"_s}, {QString::fromLatin1(EDITED_QUESTION)});
        // The answer must be 4.0 whether the kill came before or after the new database took the
        // place of the old one.
        QVERIFY2(edit.size() == 1 && edit.first().value(u"ANSWER"_s).toString() == u"4.0"_s, where);
        QVERIFY(db.waitForWrites());
    }

private Q_SLOTS:
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void killedAtEveryStepLosesNothing()
    {
        if (!test::KilledChild::isAvailable())
            QSKIP("the preload library was not built");
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        SyncTestEnvironment::Recorder recorder;
        {
            // This client refers to *env.db, so it lives in an inner scope and is gone before
            // env.db.reset() below.
            SynchronizationSuiteClient enrol(*env.db);
            enrol.setUrl(env.syncUrl());
            enrol.setCode(QString(SyncTestEnvironment::CODE));
            enrol.setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
            recorder.listen(&enrol, this);
            enrol.initialSynchronize();
            QVERIFY(recorder.waitForFinal());
            QVERIFY(recorder.completed());
        }
        QVERIFY(env.storeUser());
        QVERIFY(env.write(u"UPDATE nv_audit_sec_questions SET ANSWER = '4.0' WHERE SEQ = :seq"_s, {u":seq"_s},
            {QString::fromLatin1(EDITED_QUESTION)}));
        // The database is closed before its folder is copied, so the copy is not taken while a
        // connection is open.
        env.db.reset();
        const QString pristine = env.storage.filePath(u"pristine"_s);
        const QString device = env.storage.filePath(u"device"_s);
        copyFolder(env.storage.path(), pristine);

        // A whole run first: it completes and tells how many file operations it makes.
        const test::KilledChild child({QString::fromLatin1(CHILD_FLAG), env.syncUrl()});
        copyFolder(pristine, device);
        // With 0 as the kill point the child runs to its end, which the next check confirms.
        const test::ChildRun whole = child.run(device, 0);
        QVERIFY2(!whole.killed && whole.exitCode == 0, qPrintable(u"exit code %1"_s.arg(whole.exitCode)));
        // With only a few operations counted, the kills below would have hardly anything to be
        // spread over.
        QVERIFY(whole.ioCalls > 20);
        verifyAfterRestart(device, "whole run");

        // After each kill the restart finds everything and the next run completes.
        const auto restart = [&device](const QByteArray &where) { verifyAfterRestart(device, where); };
        // The same check serves after the kill and after the rerun, since the edit and the
        // enrolment must hold in both states. Preparing from `pristine` keeps the outcome of one
        // kill from becoming the starting point of another.
        child.killAtSpreadPoints(device, whole.ioCalls, 24,
            {.prepare = [&] { copyFolder(pristine, device); }, .afterKill = restart, .afterRerun = restart});
    }
};

int main(int argc, char **argv)
{
    // The child is recognised before QTest::qExec sees the arguments, as that would try to read
    // the flag as one of its own options. The three arguments are the program, the flag and the
    // URL.
    if (argc == 3 && qstrcmp(argv[1], CHILD_FLAG) == 0) {
        QCoreApplication application(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication application(argc, argv);
    tst_SyncKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SyncKill.moc"
