/*
 * Drives a support request from send() to the folder in which the test environment's server files
 * the report, then checks the comment, log and database copy found there. Other tests take the
 * database snapshot directly and inspect its raw bytes or open it as a database of its own. The
 * shared pattern is to attach a signal spy, send, wait for the finished signal and only then look
 * at what the server received. Every test starts from a fresh environment with one stored user,
 * one committed note and a known log file.
 */
#include "database/SqliteConnection.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/LogFileTarget.h"
#include "settings/SupportRequest.h"
#include "settings/SupportSnapshot.h"
#include "support/LogCapture.h"
#include "sync/SyncTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// A file that is absent or unreadable yields the text <missing>, so the caller's check fails with
// an ordinary mismatch instead of reading an empty optional.
QString readIssueText(const QString &folder)
{
    return QString::fromUtf8(WholeFile::read(QDir(folder).filePath(u"issue.txt"_s)).value_or("<missing>"));
}

// What a copy of the database says about itself once opened on its own.
struct Opened {
    // Holds the first row of the integrity check, which SQLite gives as "ok" for a sound file. It
    // stays empty if the copy could not be opened.
    QString integrity;
    // One entry per row in users, so a single empty string means the user row was kept and only
    // its PIN was blanked.
    QStringList pins;
    QStringList comments;
};

// Errors are not returned: a failed open or query leaves its fields empty, and the callers'
// comparisons with "ok" and the expected lists then fail.
Opened openCopy(const QString &path)
{
    Opened opened;
    SqliteConnection copy;
    QString error;
    if (!copy.openReadOnly(path, &error))
        return opened;
    SqlResult rows;
    if (copy.query(u"PRAGMA integrity_check"_s, {}, {}, &rows, &error, false) && !rows.isEmpty())
        opened.integrity = rows.first().first().toString();
    rows = {};
    if (copy.query(u"SELECT pin FROM users"_s, {}, {}, &rows, &error, true))
        for (const SqlRow &row : rows)
            opened.pins.append(row.value(u"pin"_s).toString());
    rows = {};
    if (copy.query(u"SELECT note FROM support_notes ORDER BY id"_s, {}, {}, &rows, &error, true))
        for (const SqlRow &row : rows)
            opened.comments.append(row.value(u"note"_s).toString());
    return opened;
}

} // namespace

// Each test function and data row gets its own init() and cleanup(), so reports filed by one are
// not counted by the next.
class tst_SupportRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::SyncTestEnvironment>();
        QString error;
        QVERIFY2(m_env->start(&error), qPrintable(error));
        QVERIFY(m_env->storeUser());
        QVERIFY(m_env->write(u"CREATE TABLE support_notes (id INTEGER PRIMARY KEY, note TEXT)"_s));
        QVERIFY(m_env->write(u"INSERT INTO support_notes (note) VALUES ('committed')"_s));
        // The log is 11 + 300000 + 11 = 300022 bytes, with a distinct line at each end, so a log
        // cut at the front, at the back or to a size limit fails the byte comparison.
        m_log = QByteArray("first line\n") + QByteArray(300000, 'x') + "\nlast line\n";
        QVERIFY(WholeFile::write(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE)), m_log));
    }

    void cleanup() { m_env.reset(); }

    void sendsCommentAndWholeLog_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::newRow("without the database") << false;
        QTest::newRow("with the database") << true;
    }
    // Runs once per data row. The comment and the log must arrive in both, while the database must
    // arrive only when it was asked for.
    void sendsCommentAndWholeLog()
    {
        QFETCH(bool, withDatabase);
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        // The spy has to be connected before send(), or an early finished signal would be missed.
        QSignalSpy finished(&request, &SupportRequest::finished);
        request.send({.comment = u"Camera does not open"_s,
            .password = QString(test::SyncTestEnvironment::PASSWORD),
            .withDatabase = withDatabase});
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        const QStringList issues = m_env->services->support().issues();
        QCOMPARE(issues.size(), 1);
        const QString folder = issues.first();
        QVERIFY(readIssueText(folder).contains(u"comment: Camera does not open"_s));
        QCOMPARE(WholeFile::read(QDir(folder).filePath(u"log.txt"_s)).value_or("<missing>"), m_log);
        const QString sentDb = QDir(folder).filePath(u"norvan.db"_s);
        // Checks both directions: the file is present when requested and absent when not.
        QCOMPARE(QFile::exists(sentDb), withDatabase);
        if (!withDatabase)
            return;
        const Opened opened = openCopy(sentDb);
        QCOMPARE(opened.integrity, u"ok"_s);
        // The list still has one entry, so blanking clears the column without dropping the user.
        QCOMPARE(opened.pins, QStringList{QString()});
        QCOMPARE(opened.comments, QStringList{u"committed"_s});
        // The device's own file keeps its PIN.
        QCOMPARE(m_env->value(u"SELECT pin FROM users"_s).toString(),
            QString(test::SyncTestEnvironment::PIN_HASH));
    }

    // Taken while writes stream through the gate, the snapshot is still one
    // whole committed state.
    void snapshotIsOneCommittedState()
    {
        // The queue is deliberately not drained before the snapshot, so that it is taken while
        // writes may still be under way.
        for (int i = 0; i < 50; ++i)
            m_env->db->executeNonQuery(u"INSERT INTO support_notes (note) VALUES ('queued')"_s);
        QString error;
        const std::optional<QByteArray> bytes = SupportSnapshot::take(m_env->db->liveFilePath(), &error);
        QVERIFY2(bytes, qPrintable(error));
        // Draining comes after the snapshot. How many 'queued' rows the copy holds depends on
        // timing, so the checks below ask only for soundness and for the first note, committed in
        // init().
        QVERIFY(m_env->db->waitForWrites());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"copy.db"_s);
        QVERIFY(WholeFile::write(path, *bytes));
        const Opened opened = openCopy(path);
        QCOMPARE(opened.integrity, u"ok"_s);
        QCOMPARE(opened.pins, QStringList{QString()});
        QVERIFY(!opened.comments.isEmpty());
        QCOMPARE(opened.comments.first(), u"committed"_s);
    }

    // Neither the PIN nor an earlier one that the file's free space still
    // holds goes with the snapshot.
    void snapshotHoldsNoPinAnywhere()
    {
        // Longer than the PIN that follows it, so the shorter cell leaves part of it behind.
        const QByteArray earlier = "pbkdf2$an-earlier-pin-" + QByteArray(180, 'e');
        // The first 40 bytes are the 22-byte prefix and 18 of the 180 filler characters, which is
        // enough to recognise a remnant without needing the whole old value to survive.
        const QByteArray earlierPart = earlier.left(40);
        {
            // As an engine built without zeroing what it deletes leaves it.
            SqliteConnection writer;
            // A connection of its own is needed because secure_delete is a per-connection setting.
            // The block ends the writer's life before the raw file is read.
            QVERIFY(writer.open(m_env->db->liveFilePath()));
            QVERIFY(writer.execute(u"PRAGMA secure_delete = OFF"_s));
            QVERIFY(writer.execute(u"UPDATE users SET pin = '%1'"_s.arg(QString::fromLatin1(earlier))));
            QVERIFY(
                writer.execute(u"UPDATE users SET pin = '%1'"_s.arg(test::SyncTestEnvironment::PIN_HASH)));
            QVERIFY(writer.execute(u"INSERT INTO support_notes (note) VALUES ('after the PIN')"_s));
        }
        // Proves the setup worked: unless the live file really holds the old bytes, their absence
        // from the snapshot would show nothing.
        QVERIFY(WholeFile::read(m_env->db->liveFilePath()).value_or(QByteArray()).contains(earlierPart));
        QString error;
        const std::optional<QByteArray> bytes = SupportSnapshot::take(m_env->db->liveFilePath(), &error);
        QVERIFY2(bytes, qPrintable(error));
        // Searches the raw bytes rather than querying, since a query cannot see what lies in free
        // space.
        QVERIFY(!bytes->contains(earlierPart));
        QVERIFY(!bytes->contains(QByteArray(
            test::SyncTestEnvironment::PIN_HASH.data(), test::SyncTestEnvironment::PIN_HASH.size())));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"copy.db"_s);
        QVERIFY(WholeFile::write(path, *bytes));
        const Opened opened = openCopy(path);
        QCOMPARE(opened.integrity, u"ok"_s);
        // Scrubbing must not cost any data: both notes come through, in id order.
        QCOMPARE(opened.comments, (QStringList{u"committed"_s, u"after the PIN"_s}));
    }

    // A commit that holds the file locked keeps the request waiting, not the
    // caller: the snapshot is read beside the UI thread and sent once the
    // lock is gone.
    void lockedDatabaseDoesNotHoldTheCaller()
    {
        SqliteConnection holder;
        QVERIFY(holder.open(m_env->db->liveFilePath()));
        // EXCLUSIVE takes the lock at once, whereas a plain BEGIN would wait for the first
        // statement that needs one.
        QVERIFY(holder.execute(u"BEGIN EXCLUSIVE"_s));
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        request.send({.comment = u"c"_s,
            .password = QString(test::SyncTestEnvironment::PASSWORD),
            .withDatabase = true});
        // Checked before any event loop runs, so send() itself must have returned without
        // finishing the request.
        QCOMPARE(finished.count(), 0);
        // Runs the event loop for 300 ms, giving a request that ignored the lock time to finish or
        // to reach the server.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_env->services->support().issues().isEmpty());
        QVERIFY(holder.execute(u"ROLLBACK"_s));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        const QStringList issues = m_env->services->support().issues();
        QCOMPARE(issues.size(), 1);
        QCOMPARE(openCopy(QDir(issues.first()).filePath(u"norvan.db"_s)).pins, QStringList{QString()});
    }

    // What an earlier release left in the temporary folder when it stopped
    // between copying and blanking is removed; nothing else is.
    void staleSnapshotFoldersAreRemoved()
    {
        QTemporaryDir temp;
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        // On Unix, Qt takes the temporary folder from TMPDIR, so the cleanup works on this private
        // folder instead of the machine's real one.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QString app = QCoreApplication::applicationName();
        const QDir root(temp.path());
        const auto make = [&root](const QString &folder, const QStringList &files) {
            QVERIFY(root.mkpath(folder));
            for (const QString &file : files)
                QVERIFY(WholeFile::write(root.filePath(folder + u'/' + file), "copy"));
        };
        // The first two folders are to go: the application name, a six-character suffix as
        // QTemporaryDir makes it, and nothing inside but the database and its journal. The other
        // four each break one condition: an extra file, no database, another program's name, or a
        // suffix of the wrong form.
        make(app + u"-a1B2c3"_s, {u"norvan.db"_s});
        make(app + u"-x9Y8z7"_s, {u"norvan.db"_s, u"norvan.db-journal"_s});
        make(app + u"-k3p4q5"_s, {u"norvan.db"_s, u"notes.txt"_s});
        make(app + u"-z0z0z0"_s, {u"other.txt"_s});
        make(u"another-a1B2c3"_s, {u"norvan.db"_s});
        make(app + u"-long-name"_s, {u"norvan.db"_s});
        SupportSnapshot::removeStale();
        // Sorting by name fixes the order for the comparison, which also relies on the application
        // name sorting after "another".
        const QStringList left = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Written back before the comparison, because a failing QCOMPARE leaves the function at
        // once.
        qputenv("TMPDIR", tmpBefore);
        QCOMPARE(left,
            (QStringList{
                u"another-a1B2c3"_s, app + u"-k3p4q5"_s, app + u"-long-name"_s, app + u"-z0z0z0"_s}));
    }

    // A refused login must end in finished(false), file no report and leave exactly one matching
    // error in the log.
    void wrongPasswordIsLoggedAndReported()
    {
        // Capturing starts before the request exists, so nothing it logs is missed.
        test::LogCapture capture;
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        request.send({.comment = u"c"_s, .password = u"wrong"_s});
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(m_env->services->support().issues().isEmpty());
        int lines = 0;
        // Level, category and the start of the message must all match; the text after "message="
        // is left open.
        for (const LogEvent &event : capture.events())
            lines += event.level == LogLevel::Error && event.category == u"org.qtx.views.ContactSupport"_s
                    && event.message.startsWith(u"ContactSupport: Error contacting support, message="_s)
                ? 1
                : 0;
        QCOMPARE(lines, 1);
    }

    // Without its log the request is given up as a whole: it reports failure once and does not
    // send the comment alone.
    void unreadableLogSendsNothing()
    {
        QVERIFY(QFile::remove(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE))));
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        request.send({.comment = u"c"_s, .password = QString(test::SyncTestEnvironment::PASSWORD)});
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        // Leaves time for a report that might still arrive after the failure was signalled.
        QTest::qWait(200);
        QVERIFY(m_env->services->support().issues().isEmpty());
    }

private:
    // Requests refer to this environment's database, so they are locals of the tests and are gone
    // before cleanup() resets it.
    std::unique_ptr<test::SyncTestEnvironment> m_env;
    // The exact bytes written as the log, kept for comparison with what the server received.
    QByteArray m_log;
};

// No widgets are involved, so a core application suffices; its event loop is what lets the signal
// spies wait.
QTEST_GUILESS_MAIN(tst_SupportRequest)
#include "tst_SupportRequest.moc"
