/*
 * Sends support requests through a RemoteObject to a running DevServer with its SyncServices and
 * checks the issue folders that result. call() makes one request with its own remote object; the
 * tests then read the filed issue back from disk. One test covers what is filed within a single
 * run, the other how numbering and folders carry over when a second run opens the same work
 * folder.
 */
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "support/RemoteCall.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The support request as the device sends it: the issue is filed with the
// comment, the database when one was sent, and the log.
class tst_SupportService : public QObject
{
    Q_OBJECT

private:
    static test::RemoteCallOutcome call(
        const QUrl &endpoint, const QString &password, const QVariantList &arguments)
    {
        // A new object for each call, so no login is carried over from an earlier one. The
        // arguments go in a fixed order: user, comment, database, log.
        RemoteObject remote(u"SupportCall"_s);
        remote.setEndpoint(endpoint);
        remote.setCredentials(u"jdoe"_s, password);
        return test::callAndWait(remote, u"sendDbAndCreateIssue"_s, arguments);
    }

private Q_SLOTS:
    void filesTheIssue()
    {
        DevServer server(DevServer::Options{});
        // Built on the server and declared after it, so it is destroyed first.
        SyncServices services(server);
        QString error;
        // The server has to start first; if it fails, the services are not started and the message
        // is the server's.
        QVERIFY2(server.start(&error) && services.start({}, &error), qPrintable(error));

        // The length is given because the zero after "SQLite format 3" would otherwise end the
        // data at 15 bytes. 15 + 1 + 13 = 29 covers the whole text.
        const QByteArray database("SQLite format 3\0 and the rest", 29);
        test::RemoteCallOutcome answer = call(server.syncUrl(), u"Audit-2024"_s,
            {u"jdoe"_s, u"The sync stops at 40 %"_s, database, QByteArray("log line\r\n")});
        QVERIFY2(answer.ok, qPrintable(answer.fault.toString()));
        QCOMPARE(answer.result.toString(), u"SUP-0001"_s);
        const QDir issue(services.support().issues().first());
        // Compared byte for byte, so a file cut at the zero byte would be noticed.
        QCOMPARE(test::TestStorage::fileBytes(issue.filePath(u"norvan.db"_s)), database);
        QCOMPARE(test::TestStorage::fileBytes(issue.filePath(u"log.txt"_s)), QByteArray("log line\r\n"));
        QVERIFY(
            test::TestStorage::fileBytes(issue.filePath(u"issue.txt"_s)).contains("The sync stops at 40 %"));

        // Without the database, only the comment and the log are filed.
        answer = call(
            server.syncUrl(), u"Audit-2024"_s, {u"jdoe"_s, u"No database"_s, QVariant(), QByteArray("x")});
        QCOMPARE(answer.result.toString(), u"SUP-0002"_s);
        QVERIFY(!QFile::exists(QDir(services.support().issues().last()).filePath(u"norvan.db"_s)));

        // A wrong password files nothing.
        answer = call(server.syncUrl(), u"wrong"_s, {u"jdoe"_s, u"x"_s, QVariant(), QByteArray()});
        QVERIFY(answer.done && !answer.ok);
        QCOMPARE(answer.fault.faultCode, QString(RemoteFault::CHANNEL_AUTHENTICATION_ERROR));
        // Still the two issues from before: the refused call added no folder.
        QCOMPARE(services.support().issues().size(), 2);
    }

    // A work folder reopened by a later run keeps its issues, and a new one
    // is filed beside them, never into an earlier one's folder.
    void laterRunFilesBesideEarlierIssues()
    {
        // Declared outside the loop because its folder has to survive both runs.
        test::TestStorage storage;
        const QString work = QDir(storage.path()).filePath(u"work"_s);
        const QByteArray database("SQLite format 3\0 first", 23);
        // Each pass builds and destroys its own server and services, so the second run can know of
        // the first issue only from the work folder. The first pass starts fresh, the second opens
        // the existing data.
        for (bool reopen : {false, true}) {
            DevServer server(DevServer::Options{});
            SyncServices services(server);
            SyncServices::Options options;
            options.workFolder = work;
            options.useExistingData = reopen;
            QString error;
            QVERIFY2(server.start(&error) && services.start(options, &error), qPrintable(error));
            // Only the first run sends a database. If the second issue landed in the first one's
            // folder, or the first run's files were lost, the checks after the loop would show it.
            const test::RemoteCallOutcome answer = call(server.syncUrl(), u"Audit-2024"_s,
                {u"jdoe"_s, reopen ? u"second"_s : u"first"_s, reopen ? QVariant() : QVariant(database),
                    QByteArray("log")});
            QVERIFY2(answer.ok, qPrintable(answer.fault.toString()));
            // The number continues from the issue found on disk instead of starting again at 1.
            QCOMPARE(answer.result.toString(), reopen ? u"SUP-0002"_s : u"SUP-0001"_s);
        }
        const QDir support(QDir(work).filePath(u"support"_s));
        QCOMPARE(test::TestStorage::fileBytes(support.filePath(u"SUP-0001/norvan.db"_s)), database);
        QVERIFY(!QFile::exists(support.filePath(u"SUP-0002/norvan.db"_s)));
        QVERIFY(test::TestStorage::fileBytes(support.filePath(u"SUP-0002/issue.txt"_s)).contains("second"));
    }
};

QTEST_GUILESS_MAIN(tst_SupportService)
#include "tst_SupportService.moc"
