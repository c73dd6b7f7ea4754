// A full update synchronisation of a generated database of about 100 MB over
// loopback, against a stand-in server running as its own process, with the
// share of each step, and beside them a plain `cp` of the file and SQLite's
// own PRAGMA integrity_check on it.
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Log.h"
#include "state/NorvanHolder.h"
#include "sync/CompleteSyncClient.h"
#include "sync/PostSyncClient.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/wire/DeleteStatementText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <mutex>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Shared by the helpers' callers for the whole report; each line ends in Qt::endl, which also
// flushes, so progress shows while a long stage is still running.
QTextStream out(stdout);

// The moment each of a few log lines was first written.
class Marks : public LogTarget
{
public:
    // Keeps a reference to the caller's clock, not a copy, so the clock has to outlive this
    // object. Sharing it puts the log marks on the same time line as the stamps taken in runSuite,
    // and the two can be subtracted directly.
    explicit Marks(const QElapsedTimer &clock)
        : m_clock(clock)
    { }
    // The whole message text is the key. A line logged again keeps its first time until clear() is
    // called, so a repeat cannot move the end of a step.
    void logEvent(const LogEvent &event) override
    {
        // The lock lets a line be logged on one thread while another reads or clears the map.
        std::lock_guard lock(m_mutex);
        if (!m_at.contains(event.message))
            m_at.insert(event.message, m_clock.nsecsElapsed() / 1e6);
    }
    // Gives milliseconds on the shared clock, or -1 if the message was not logged since the last
    // clear(). A step computed from -1 is not a duration.
    double at(const QString &message)
    {
        std::lock_guard lock(m_mutex);
        return m_at.value(message, -1);
    }
    // Has to run before each measured run: because the first time wins, marks left from the
    // enrolment would otherwise hide those of the update.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_at.clear();
    }

private:
    const QElapsedTimer &m_clock;
    std::mutex m_mutex;
    QHash<QString, double> m_at;
};

// Keeps the calling thread's event loop turning until done() holds, because the flags it tests are
// set by handlers that this loop delivers. Gives false after timeoutMs, ten minutes by default.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 600000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Times the check on a read-only connection of its own and gives -1 if the file cannot be opened.
// Opening and closing are left out of the time. The rows the check returns are dropped, so this
// measures its cost and says nothing of its verdict.
double integrityCheckMs(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

// The time includes starting the `cp` process, and with durable the `sync` process too, since
// execute() blocks until each has ended.
double cpMs(const QString &from, const QString &to, bool durable)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(u"cp"_s, {from, to});
    // The database's copies are flushed to the disk before they count; `sync FILE` does the same for cp's.
    if (durable)
        QProcess::execute(u"sync"_s, {to});
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// Generates the server's data, starts the server on it, enrols with a first full download, makes
// local changes and then times a second synchronisation. Only that second run supplies the printed
// steps; the enrolment gives one overall time.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 targetMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    // Resolved from the executable's own folder, so the working directory does not matter but the
    // layout of the build tree does.
    const QString devserver = QCoreApplication::applicationDirPath() + u"/../../devserver/zorvik-devserver"_s;

    // `storage` belongs to the client side and `work` to the server. Both are declared before the
    // process and its guard, so they are removed only after the server has been stopped.
    QTemporaryDir storage;
    QTemporaryDir work;
    // Set before the Database below, which is constructed without a path.
    qputenv("QTX_STORAGE_DIR", storage.path().toUtf8());

    // The organisation's data, generated once.
    QElapsedTimer phase;
    phase.start();
    {
        // Lives only in this block, so it is destroyed before the server process is started on the
        // same folder.
        ServerDatabase data;
        QString error;
        BenchmarkDataGenerator::Options options;
        // The argument counts units of 1024 * 1024 bytes: the default 100 becomes 104857600.
        options.targetBytes = targetMb * 1024 * 1024;
        if (!data.create(work.path(), DemoData::builtInFolder(), &error)
            || !BenchmarkDataGenerator::generate(data, options, &error)) {
            out << "generation failed: " << error << Qt::endl;
            return 1;
        }
    }
    out << "generated server data in " << phase.elapsed() << " ms" << Qt::endl;

    QProcess server;
    // The server's error output goes straight to this process's, which leaves its standard output
    // for the address line read below.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(devserver, {u"--work"_s, work.path(), u"--existing-data"_s});
    // Stopped by SIGTERM on every way out, so it removes its temporary folders;
    // QProcess's own clean-up would kill it and leave them behind.
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        server.waitForFinished(5000);
    });
    // The first output doubles as the sign that the server is up, so nothing is sent to it before
    // then.
    if (!server.waitForReadyRead(60000)) {
        out << "the stand-in server did not start: " << server.errorString() << Qt::endl;
        return 1;
    }
    // The first line is the base address. The path is appended without a separator, so the base
    // has to end in a slash.
    const QString base = QString::fromUtf8(server.readLine()).trimmed();
    const QString syncUrl = base + u"zorvik/messagebroker/amf"_s;

    QElapsedTimer clock;
    clock.start();
    Marks marks(clock);
    Log::addTarget(&marks);

    Database db;
    NorvanHolder::follow(db);
    DatabaseResponder responder;
    bool opened = false;
    // Registered before init(), so the result cannot be missed; the wait below then delivers it.
    EventTarget::addEventListener(
        &responder, QString(DatabaseEvent::RESULT_EVENT), &responder, [&](Event &) { opened = true; });
    db.init(&responder);
    waitFor([&] { return opened; });

    // Runs one synchronisation with a new suite; `start` chooses which kind. The result maps step
    // names to milliseconds on the shared clock, and is empty after a failure or a timeout, which
    // is what both callers test.
    const auto runSuite = [&](const std::function<void(SynchronizationSuiteClient &)> &start) {
        SynchronizationSuiteClient suite(db);
        suite.setUrl(syncUrl);
        suite.setCode(u"ZRV-DEMO-2024"_s);
        suite.setCredentials(u"jdoe"_s, u"Audit-2024"_s);
        QHash<QString, double> at;
        bool done = false;
        bool ok = false;
        // Also the guard that stops a later response from being stamped. As a QPointer it becomes
        // null by itself if the suite deletes the client.
        QPointer<CompleteSyncClient> download;
        // The steps' own listeners are removed by the suite's context; these keep their own.
        QObject probe;
        suite.addEventListener(SynchronizationEvent::SYNC_PROGRESS, &suite, [&](SynchronizationEvent &event) {
            if (event.code != SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED || download)
                return;
            // insert() replaces, so a response that arrives while another kind of client is
            // current is overwritten by the next one, until a CompleteSyncClient is found.
            at.insert(u"answered"_s, clock.nsecsElapsed() / 1e6);
            download = qobject_cast<CompleteSyncClient *>(suite.currentClient());
            if (!download)
                return;
            QObject::connect(download, &CompleteSyncClient::downloaded, &probe,
                [&] { at.insert(u"downloaded"_s, clock.nsecsElapsed() / 1e6); });
            download->addEventListener(
                SynchronizationEvent::SYNC_COMPLETE, &probe, [&](SynchronizationEvent &) {
                    // Stamped before the next client is looked up. If the suite's current client
                    // is the post-sync one by now, its acknowledgement is followed too; this is
                    // the first point at which the listener can reach it.
                    at.insert(u"checked"_s, clock.nsecsElapsed() / 1e6);
                    if (auto *post = qobject_cast<PostSyncClient *>(suite.currentClient()))
                        QObject::connect(post, &PostSyncClient::acknowledged, &probe,
                            [&] { at.insert(u"acknowledged"_s, clock.nsecsElapsed() / 1e6); });
                });
        });
        for (QLatin1StringView type :
            {SynchronizationEvent::SYNC_COMPLETE, SynchronizationEvent::SYNC_FAILED})
            suite.addEventListener(type, &suite, [&, type](SynchronizationEvent &event) {
                // Either outcome ends the wait; `type` is captured by value because the loop
                // variable changes before the event arrives.
                done = true;
                ok = QLatin1String(type) == SynchronizationEvent::SYNC_COMPLETE;
                if (!ok)
                    out << "sync failed: " << event.data.toString() << Qt::endl;
            });
        marks.clear();
        at.insert(u"start"_s, clock.nsecsElapsed() / 1e6);
        start(suite);
        waitFor([&] { return done; });
        at.insert(u"end"_s, clock.nsecsElapsed() / 1e6);
        return ok ? at : QHash<QString, double>();
    };

    // Enrolment: the first download of the whole database.
    phase.restart();
    if (runSuite([](SynchronizationSuiteClient &suite) { suite.initialSynchronize(); }).isEmpty())
        return 1;
    db.initializeUsers(u"jdoe"_s, u"pin"_s, syncUrl, u"en_US"_s, u"ZRV-DEMO-2024"_s, u"TWOWEEKS"_s);
    // Queued writes have to finish first, so that they count in the printed time and do not run
    // into the next stage.
    db.waitForWrites();
    out << "initial sync in " << phase.elapsed() << " ms" << Qt::endl;

    // A day's work: 400 answers changed and one recorded deletion.
    db.executeNonQuery(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', NOTES = 'Seen on the day' "
                       "WHERE rowid IN (SELECT rowid FROM nv_audit_sec_questions LIMIT 400)"_s);
    db.executeNonQuery(
        u"INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE) VALUES (:u, :s, :d)"_s,
        {u":u"_s, u":s"_s, u":d"_s},
        {u"jdoe"_s, DeleteStatementText::format(u"nv_attachments"_s, u"ID"_s, u"gen1"_s),
            QDateTime::currentDateTime()});
    // Both changes have to be in the database before the synchronisation starts, or its assembly
    // could miss them.
    db.waitForWrites();

    // One hour back, so that the changes just made lie after it.
    const QDateTime lastSync = QDateTime::currentDateTime().addSecs(-3600);
    const QHash<QString, double> at
        = runSuite([&](SynchronizationSuiteClient &suite) { suite.synchronize(lastSync); });
    if (at.isEmpty())
        return 1;
    // These texts have to match the log lines letter for letter, since Marks looks up whole
    // messages.
    const double backupStart = marks.at(u"Now setting backup table"_s);
    const double backupEnd = marks.at(u"Backup created"_s);
    const double swapEnd = marks.at(u"DB switch complete, now initializing database"_s);
    const double total = at.value(u"end"_s) - at.value(u"start"_s);
    struct Share {
        const char *name;
        double ms;
    };
    // Each step starts where the one before ends, so the eight add up to the total: assembly plus
    // backup is backupEnd minus start, and so on. The order matters twice, as the ratios at the
    // end pick backup, check and swap by index 1, 4 and 6.
    const Share shares[] = {
        {"assembly", backupStart - at.value(u"start"_s)},
        {"backup", backupEnd - backupStart},
        {"request", at.value(u"answered"_s) - backupEnd},
        {"download", at.value(u"downloaded"_s) - at.value(u"answered"_s)},
        {"check", at.value(u"checked"_s) - at.value(u"downloaded"_s)},
        {"acknowledge", at.value(u"acknowledged"_s) - at.value(u"checked"_s)},
        {"swap", swapEnd - at.value(u"acknowledged"_s)},
        {"restore", at.value(u"end"_s) - swapEnd},
    };

    const QString live = db.liveFilePath();
    const qint64 size = QFileInfo(live).size();
    const double cp = cpMs(live, storage.filePath(u"cp-copy.db"_s), false);
    const double cpSync = cpMs(live, storage.filePath(u"cp-copy-synced.db"_s), true);
    const double pragma = integrityCheckMs(db.syncFilePath());

    out << Qt::endl
        << "full update sync of " << QString::number(size / 1048576.0, 'f', 1) << " MB, 400 rows up"
        << Qt::endl;
    out << QStringLiteral("  %1 %2 ms").arg(u"total"_s, -12).arg(total, 9, 'f', 1) << Qt::endl;
    // A step of 250 ms in a total of 1000 ms prints as 25.0 %. The last percent sign has no digit
    // after it, so arg() leaves it alone.
    for (const Share &share : shares)
        out << QStringLiteral("  %1 %2 ms  %3 %")
                   .arg(QString::fromLatin1(share.name), -12)
                   .arg(share.ms, 9, 'f', 1)
                   .arg(100.0 * share.ms / total, 5, 'f', 1)
            << Qt::endl;
    out << QStringLiteral("  %1 %2 ms").arg(u"cp"_s, -12).arg(cp, 9, 'f', 1) << Qt::endl;
    out << QStringLiteral("  %1 %2 ms").arg(u"cp + sync"_s, -12).arg(cpSync, 9, 'f', 1) << Qt::endl;
    out << QStringLiteral("  %1 %2 ms").arg(u"integrity"_s, -12).arg(pragma, 9, 'f', 1) << Qt::endl;
    out << "backup / cp: " << QString::number(shares[1].ms / cp, 'f', 2)
        << "   swap / cp: " << QString::number(shares[6].ms / cp, 'f', 2)
        << "   swap / cp + sync: " << QString::number(shares[6].ms / cpSync, 'f', 2)
        << "   check / PRAGMA integrity_check: " << QString::number(shares[4].ms / pragma, 'f', 2)
        << Qt::endl;

    // The log was given a pointer to a local object, so it has to let go of it before main
    // returns.
    Log::removeTarget(&marks);
    return 0;
}
