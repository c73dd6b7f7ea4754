#include "database/SqliteConnection.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/log/LogFileTarget.h"
#include "settings/SupportRequest.h"
#include "support/LogCapture.h"
#include "sync/SyncTestEnvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

QString readIssueText(const QString &folder)
{
    return QString::fromUtf8(WholeFile::read(QDir(folder).filePath(u"issue.txt"_s)).value_or("<missing>"));
}

// What a copy of the database says about itself once opened on its own.
struct Opened {
    QString integrity;
    QStringList pins;
    QStringList comments;
};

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
    void sendsCommentAndWholeLog()
    {
        QFETCH(bool, withDatabase);
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        QVERIFY(request.send({.comment = u"Camera does not open"_s,
            .password = QString(test::SyncTestEnvironment::PASSWORD),
            .withDatabase = withDatabase}));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);

        const QStringList issues = m_env->services->support().issues();
        QCOMPARE(issues.size(), 1);
        const QString folder = issues.first();
        QVERIFY(readIssueText(folder).contains(u"comment: Camera does not open"_s));
        QCOMPARE(WholeFile::read(QDir(folder).filePath(u"log.txt"_s)).value_or("<missing>"), m_log);
        const QString sentDb = QDir(folder).filePath(u"norvan.db"_s);
        QCOMPARE(QFile::exists(sentDb), withDatabase);
        if (!withDatabase)
            return;
        const Opened opened = openCopy(sentDb);
        QCOMPARE(opened.integrity, u"ok"_s);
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
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        for (int i = 0; i < 50; ++i)
            m_env->db->executeNonQuery(u"INSERT INTO support_notes (note) VALUES ('queued')"_s);
        QString error;
        const std::optional<QByteArray> bytes = request.databaseSnapshot(&error);
        QVERIFY2(bytes, qPrintable(error));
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

    void wrongPasswordIsLoggedAndReported()
    {
        test::LogCapture capture;
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        QVERIFY(request.send({.comment = u"c"_s, .password = u"wrong"_s}));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(m_env->services->support().issues().isEmpty());
        int lines = 0;
        for (const LogEvent &event : capture.events())
            lines += event.level == LogLevel::Error && event.category == u"org.qtx.views.ContactSupport"_s
                    && event.message.startsWith(u"ContactSupport: Error contacting support, message="_s)
                ? 1
                : 0;
        QCOMPARE(lines, 1);
    }

    void unreadableLogSendsNothing()
    {
        QVERIFY(QFile::remove(StoragePaths::filePath(QString(LogFileTarget::LOG_FILE))));
        SupportRequest request(
            *m_env->db, m_env->server->syncUrl(), QString(test::SyncTestEnvironment::USER));
        QSignalSpy finished(&request, &SupportRequest::finished);
        QVERIFY(!request.send({.comment = u"c"_s, .password = QString(test::SyncTestEnvironment::PASSWORD)}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QTest::qWait(200);
        QVERIFY(m_env->services->support().issues().isEmpty());
    }

private:
    std::unique_ptr<test::SyncTestEnvironment> m_env;
    QByteArray m_log;
};

QTEST_GUILESS_MAIN(tst_SupportRequest)
#include "tst_SupportRequest.moc"
