/*
 * Takes the synchronisation clients through whole runs and compares three views of each: the
 * request the server received, the events the client raised and the rows left in the live
 * database. Each test builds its own environment, so no device state or server data passes from
 * one to the next. Most enrol a device first, change rows to give the upload something to carry,
 * and attach a recorder before the run starts. The recorder's final event marks the point from
 * which the results may be read. The administrator tests use a different client and skip the
 * enrolment.
 */
#include "database/AuditMasterSql.h"
#include "database/UserDeleteRecord.h"
#include "devserver/DownloadHost.h"
#include "platform/amf/AmfObject.h"
#include "platform/i18n/ResourceManager.h"
#include "sync/AdminSynchronizationSuiteClient.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/UpdateSyncClient.h"
#include "sync/wire/DeleteStatementPackage.h"
#include "sync/wire/DeleteStatementText.h"
#include "sync/wire/RemoteObjectAliases.h"
#include "sync/wire/Table.h"
#include "sync/wire/User.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::test::SyncTestEnvironment;

namespace {

constexpr auto EDITED_QUESTION = "A1001-1003-10004-1";

// The class name carried by an AMF object tells the kinds of request element apart, as the request
// is a plain list of variants.
QString aliasOf(const QVariant &value)
{
    return AmfObject::fromVariant(value).className();
}

// Keeps the order of the request and passes over elements that are not tables, so comparing the
// result checks the upload order too.
QStringList tableNames(const QVariantList &request)
{
    QStringList names;
    for (const QVariant &element : request) {
        if (aliasOf(element) == RemoteObjectAliases::TABLE)
            names.append(Table::fromAmf(element).name);
    }
    return names;
}

} // namespace

// Whole synchronisations against the stand-in server over loopback: what
// the device sends, what comes back, and what the live database holds after.
class tst_SynchronizationSuiteClient : public QObject
{
    Q_OBJECT

private:
    // Returns a configured client that is not yet started, so a test can still change a setting
    // and then choose the kind of run. The client refers to *env.db, so the environment must
    // outlive it; callers also declare the recorder before the client, so it is destroyed after
    // it.
    std::unique_ptr<SynchronizationSuiteClient> makeSuite(
        SyncTestEnvironment &env, const QString &user, SyncTestEnvironment::Recorder &recorder)
    {
        auto suite = std::make_unique<SynchronizationSuiteClient>(*env.db);
        suite->setUrl(env.syncUrl());
        suite->setCode(QString(SyncTestEnvironment::CODE));
        suite->setCredentials(user, QString(SyncTestEnvironment::PASSWORD));
        suite->setSyncLanguage(u"en_US"_s);
        recorder.listen(suite.get(), this);
        return suite;
    }

    // A new device: first sync, then the row that enrolment stores.
    void enrol(SyncTestEnvironment &env)
    {
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->initialSynchronize();
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // The first synchronisation leaves `users` empty. Without this row a later query for
        // last_sync_date would find nothing, and an update run would have no enrolment to carry
        // over.
        QVERIFY(env.storeUser());
    }

private Q_SLOTS:
    // The failure tests compare event data with strings looked up in the ResourceManager, so the
    // locale must be set before they run.
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void initialSyncOfNewDevice()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->initialSynchronize();
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // One final event and the codes 1 and then 2 describe a clean run; a second final event
        // would mean that the end was reported twice.
        QCOMPARE(recorder.finals(), 1);
        QCOMPARE(recorder.progressCodes(), (QList<int>{1, 2}));
        QVERIFY(recorder.last()->data.isNull());
        QVERIFY(!recorder.last()->syncRequestErrors);

        // The User record alone, dated midnight of 1 January 2000, local time.
        const QVariantList request = env.services->data().lastRequest();
        // A new device has no edits or deletions to report, so not even an empty deletions package
        // goes along, unlike in an update run.
        QCOMPARE(request.size(), 1);
        const User user = User::fromAmf(request.first());
        QCOMPARE(user.name, u"jdoe"_s);
        // initialSynchronize takes no date, so the client itself must supply this one.
        QCOMPARE(user.lastSyncDate, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        QCOMPARE(user.activationCode, QString(SyncTestEnvironment::CODE));
        QCOMPARE(user.syncProfile, u"TWOWEEKS"_s);
        // The previous user is filled in only when users change, as changeOfUser checks.
        QVERIFY(user.previousUser.isNull());

        // The server's data is live; `users` exists but stays empty for the enrolment to fill.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 18);
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM users"_s).toInt(), 0);
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM dual"_s).toInt(), 1);
        // A row that arrived already flagged would be uploaded by the next run as if it had been
        // edited here.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);
        QCOMPARE(env.services->data().acknowledgedFiles().size(), 1);
    }

    void updateSyncUploadsEditAndDeletion()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        // Read before the edits, because it serves both as the date handed to the run and as the
        // lower bound for the new date afterwards.
        const QDateTime lastSync = env.value(u"SELECT last_sync_date FROM users"_s).toDateTime();
        QVERIFY(lastSync.isValid());

        // The auditor answers a question and removes a contact.
        QVERIFY(env.write(
            u"UPDATE nv_audit_sec_questions SET ANSWER = :answer, MODIFY_DATE = :now WHERE SEQ = :seq"_s,
            {u":answer"_s, u":now"_s, u":seq"_s},
            {u"3.5"_s, QDateTime::currentDateTime(), QString::fromLatin1(EDITED_QUESTION)}));
        // The UPDATE above does not name DIRTY_FLG, so the flag must come from the database side
        // of the write. The upload picks its tables by this flag, so without it the edit would
        // stay on the device.
        QCOMPARE(env.value(u"SELECT DIRTY_FLG FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(EDITED_QUESTION)})
                     .toString(),
            u"Y"_s);
        const QString deletion = DeleteStatementText::format(u"nv_contact_address"_s, u"SEQ"_s, u"C-302-1"_s);
        // A deleted row leaves nothing behind that could be flagged as dirty, so the statement
        // text is recorded separately and the record is what travels to the server.
        QVERIFY(env.write(
            u"INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE) VALUES (:u, :s, :d)"_s,
            {u":u"_s, u":s"_s, u":d"_s}, {u"jdoe"_s, deletion, QDateTime::currentDateTime()}));
        QVERIFY(env.write(u"DELETE FROM nv_contact_address WHERE SEQ = 'C-302-1'"_s));

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(lastSync);
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));

        // The request: User, the deletions, then only the tables with dirty rows.
        const QVariantList request = env.services->data().lastRequest();
        QCOMPARE(aliasOf(request.at(0)), QString(RemoteObjectAliases::USER));
        // Compared in whole seconds, so a difference in the milliseconds does not count.
        QCOMPARE(User::fromAmf(request.at(0)).lastSyncDate.toSecsSinceEpoch(), lastSync.toSecsSinceEpoch());
        QCOMPARE(aliasOf(request.at(1)), QString(RemoteObjectAliases::DELETE_STATEMENT_PACKAGE));
        // The text must arrive exactly as it was recorded, without being rebuilt on the way.
        QCOMPARE(DeleteStatementPackage::fromAmf(request.at(1)).statements, QStringList{deletion});
        QCOMPARE(tableNames(request), QStringList{u"NV_AUDIT_SEC_QUESTIONS"_s});
        // Index 2 follows from the fixed start of the request: the User at 0 and the deletions at
        // 1.
        const Table table = Table::fromAmf(request.at(2));
        QStringList columns;
        for (const Column &column : table.columns)
            columns.append(column.name);
        // The flag is bookkeeping of the device and must not go up; ignoring case catches either
        // spelling of the column name.
        QVERIFY(!columns.contains(u"DIRTY_FLG"_s, Qt::CaseInsensitive));
        QVERIFY(columns.contains(u"ANSWER"_s));
        // A column holds one value for each row, so a single value shows that only the edited row
        // was sent and not the whole table.
        QCOMPARE(table.columns.first().values.size(), 1);
        QVERIFY(env.services->data().lastRequestErrors().isEmpty());

        // The next database holds both, and nothing is dirty any more.
        QCOMPARE(env.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, {u":seq"_s},
                        {QString::fromLatin1(EDITED_QUESTION)})
                     .toString(),
            u"3.5"_s);
        QCOMPARE(
            env.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_contact_address WHERE SEQ = 'C-302-1'"_s).toInt(), 0);
        // Guards the check above: in a download without any contacts the deleted one would be
        // missing too.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_contact_address"_s).toInt(), 6);

        // The enrolment survived the swap, restored at the time of the restore.
        const SqlResult users = env.db->executeQuery(u"SELECT * FROM users"_s);
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().value(u"username"_s).toString(), u"jdoe"_s);
        QCOMPARE(users.first().value(u"pin"_s).toString(), QString(SyncTestEnvironment::PIN_HASH));
        QCOMPARE(users.first().value(u"locale"_s), users.first().value(u"language"_s));
        QVERIFY(users.first().value(u"last_sync_date"_s).toDateTime() > lastSync);
        // The row was already in the downloaded file before it replaced the live one.
        SqliteConnection downloaded;
        // The downloaded file is still in place after the swap. A second connection reads it
        // directly, and read-only, so looking at it cannot change it.
        QVERIFY(downloaded.openReadOnly(env.db->syncFilePath()));
        SqlResult inFile;
        QVERIFY(downloaded.query(u"SELECT username, pin FROM users WHERE id = 1"_s, {}, {}, &inFile));
        QCOMPARE(inFile.size(), 1);
        QCOMPARE(inFile.first().value(u"username"_s).toString(), u"jdoe"_s);
        QCOMPARE(inFile.first().value(u"pin"_s).toString(), QString(SyncTestEnvironment::PIN_HASH));
    }

    void removedPredefinedNoteStaysRemoved()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        const QDateTime lastSync = env.value(u"SELECT last_sync_date FROM users"_s).toDateTime();
        // Used three times: 1 before the removal, 0 after it, and still 0 once the new database
        // has replaced the old.
        const QString count
            = u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A1001-1001-10001-1'"_s;
        QCOMPARE(env.value(count).toInt(), 1);

        // The auditor unticks the note: the removal and its record, as the checklist writes them.
        const QStringList names{u":sqID"_s, u":bu"_s, u":code"_s, QString(UserDeleteRecord::USER),
            QString(UserDeleteRecord::DATE)};
        // Names and values are matched by position: the fourth value, "jdoe", belongs to
        // UserDeleteRecord::USER and the fifth to UserDeleteRecord::DATE.
        const QVariantList values{
            u"A1001-1001-10001-1"_s, u"FOOD"_s, u"NO_PROBE"_s, u"jdoe"_s, QDateTime::currentDateTime()};
        QVERIFY(env.write(AuditMasterSql::RECORD_DELETE_PREDEFINED_NOTE, names, values));
        // The removal needs only the first three parameters, so mid(0, 3) drops the user and the
        // date that the recording statement takes in addition.
        QVERIFY(env.write(AuditMasterSql::DELETE_PREDEFINED_NOTE, names.mid(0, 3), values.mid(0, 3)));
        QCOMPARE(env.value(count).toInt(), 0);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(lastSync);
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        // A deletion refused by the server would not fail the run, only show up here, so
        // completion alone does not prove that it was accepted.
        QVERIFY(env.services->data().lastRequestErrors().isEmpty());
        // The database the server built after the upload no longer brings it back.
        QCOMPARE(env.value(count).toInt(), 0);
    }

    void updateSyncWithNothingToSend()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(QDateTime::currentDateTime());
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.completed());
        const QVariantList request = env.services->data().lastRequest();
        // With nothing to report the request still has two elements: the deletions package goes up
        // empty instead of being left out, which keeps the positions in the request the same.
        QCOMPARE(request.size(), 2);
        QCOMPARE(aliasOf(request.at(1)), QString(RemoteObjectAliases::DELETE_STATEMENT_PACKAGE));
        QVERIFY(DeleteStatementPackage::fromAmf(request.at(1)).statements.isEmpty());
    }

    void tablesGoUpInSyncOrder()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        // Contacts come after questions in sync_order although the schema lists them first.
        QVERIFY(env.write(u"UPDATE nv_contact_address SET PRIM_PH = '555' WHERE SEQ = 'C-301-1'"_s));
        QVERIFY(env.write(u"UPDATE nv_audit_sec_questions SET NOTES = 'seen' WHERE SEQ = :seq"_s, {u":seq"_s},
            {QString::fromLatin1(EDITED_QUESTION)}));
        QVERIFY(env.write(u"UPDATE nv_visits SET ACTUAL_START_DATETIME = :now WHERE VISIT_NO = 'V1001'"_s,
            {u":now"_s}, {QDateTime::currentDateTime()}));

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(QDateTime::currentDateTime().addDays(-1));
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.completed());
        // Comparing the lists checks the order as well as the names.
        QCOMPARE(tableNames(env.services->data().lastRequest()),
            (QStringList{u"NV_VISITS"_s, u"NV_AUDIT_SEC_QUESTIONS"_s, u"NV_CONTACT_ADDRESS"_s}));
        // A date column goes up as the wire text and lands as the same moment.
        QVERIFY(env.value(u"SELECT ACTUAL_START_DATETIME FROM nv_visits WHERE VISIT_NO = 'V1001'"_s)
                    .toDateTime()
                    .isValid());
        // The live database is now the one downloaded from the server, so finding the edit here
        // shows that it went up and came back.
        QCOMPARE(env.value(u"SELECT PRIM_PH FROM nv_contact_address WHERE SEQ = 'C-301-1'"_s).toString(),
            u"555"_s);
    }

    void changeOfUser()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        // A deletion the previous user recorded after the last sync but
        // before the new user's login must still reach the server.
        const QString deletion = DeleteStatementText::format(u"nv_contact_address"_s, u"SEQ"_s, u"C-303-1"_s);
        // The record is dated one second ahead to place it clearly after the last sync.
        QVERIFY(env.write(
            u"INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE) VALUES (:u, :s, :d)"_s,
            {u":u"_s, u":s"_s, u":d"_s}, {u"jdoe"_s, deletion, QDateTime::currentDateTime().addSecs(1)}));
        // If the deletion is written at second 0, it is dated 1.0. After this wait the clock
        // stands at 1.1 or a little later, so the login falls at about 2.1. The two stay more than
        // a second apart, and their order holds even if the fractions are dropped.
        QTest::qWait(1100);
        const QDateTime login = QDateTime::currentDateTime().addSecs(1);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::OTHER_USER), recorder);
        // The client already carries the new user's credentials from makeSuite; the old name is
        // passed only to be reported as the previous user.
        suite->switchUsernames(u"jdoe"_s, login);
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        const QVariantList request = env.services->data().lastRequest();
        const User user = User::fromAmf(request.first());
        QCOMPARE(user.name, u"asmith"_s);
        QCOMPARE(user.previousUser, u"jdoe"_s);
        QCOMPARE(user.lastSyncDate.toSecsSinceEpoch(), login.toSecsSinceEpoch());
        // The deletion is dated before the login that goes up as lastSyncDate, so choosing the
        // deletions by that date alone would lose it.
        QCOMPARE(DeleteStatementPackage::fromAmf(request.at(1)).statements, QStringList{deletion});
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_contact_address WHERE SEQ = 'C-303-1'"_s).toInt(), 0);
    }

    void acknowledgementBringsNewAddress()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        // The added query makes the address differ from the current one, so the checks can tell a
        // stored new address from the old.
        const QString moved = env.syncUrl() + u"?moved=1"_s;
        env.services->data().setActivationUrl(moved);

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(QDateTime::currentDateTime());
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.completed());
        QCOMPARE(env.value(u"SELECT sync_url FROM users"_s).toString(), moved);
        // The address must reach both the row in `users` and the value NorvanHolder hands out, or
        // the two would disagree.
        QCOMPARE(NorvanHolder::getSyncURL(), moved);

        // An answer without an address keeps the stored one.
        env.services->data().setActivationUrl({});
        // A new recorder is needed because the first has already seen a final event, and its wait
        // could not tell the second run's end from the first's.
        SyncTestEnvironment::Recorder again;
        auto next = makeSuite(env, QString(SyncTestEnvironment::USER), again);
        next->synchronize(QDateTime::currentDateTime());
        QVERIFY(again.waitForFinal());
        QVERIFY(again.completed());
        // The first run replaced the live database and so did this one, so the address has to be
        // carried over twice to be found here.
        QCOMPARE(env.value(u"SELECT sync_url FROM users"_s).toString(), moved);
    }

    void requestErrorsKeepTheBackupAside()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        enrol(env);
        // A recorded deletion that is not the recorded form is refused by the server.
        QVERIFY(env.write(
            u"INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE) VALUES (:u, :s, :d)"_s,
            {u":u"_s, u":s"_s, u":d"_s},
            {u"jdoe"_s, u"DELETE FROM nv_visits WHERE 1 = 1"_s, QDateTime::currentDateTime()}));

        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        suite->synchronize(QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(recorder.waitForFinal());
        // A refused deletion does not fail the run: it ends as complete, and only
        // syncRequestErrors on the final event tells that something was rejected.
        QVERIFY(recorder.completed());
        QVERIFY(recorder.last()->syncRequestErrors);
        QCOMPARE(env.services->data().lastRequestErrors().size(), 1);
        // Had the server carried out the statement, whose condition is true for every row, no
        // visits would be left.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 18);
        // The wildcard finds the kept file by its prefix, so the test does not depend on the rest
        // of the name.
        const QStringList kept
            = QDir(env.storage.path()).entryList({QString(UpdateSyncClient::KEPT_BACKUP_PREFIX) + u"*"_s});
        QCOMPARE(kept.size(), 1);
        // The kept copy is the database as it was before the run, with the refused deletion in it.
        SqliteConnection copy;
        // Opened through a separate connection, since env.value reads the live database and not
        // the copy.
        QVERIFY(copy.openReadOnly(QDir(env.storage.path()).filePath(kept.first())));
        SqlResult rows;
        QVERIFY(copy.query(u"SELECT COUNT(*) AS n FROM user_deletes"_s, {}, {}, &rows));
        QCOMPARE(rows.first().value(u"n"_s).toInt(), 1);
    }

    void administratorLoadsAnAuditorsDatabase()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        // Unsynced work of the device is not uploaded by an administrator run.
        AdminSynchronizationSuiteClient suite(*env.db);
        suite.setUrl(env.syncUrl());
        suite.setCredentials(u"admin"_s, u"Admin-2024"_s);
        // Two users take part: the administrator logs in through the credentials above, while this
        // name says whose database is wanted.
        suite.setAdminUsername(u"jdoe"_s);
        SyncTestEnvironment::Recorder recorder;
        recorder.listen(&suite, this);
        suite.synchronize(QDateTime::currentDateTime());
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        QCOMPARE(recorder.progressCodes(), (QList<int>{1, 2}));
        // The request is the auditor's bare name, without the User record and deletions package
        // that an update run sends.
        QCOMPARE(env.services->data().lastRequest(), QVariantList{u"jdoe"_s});
        // An empty filter result shows that the upload call of a normal run was not made.
        QCOMPARE(env.server->syncEndpoint().callLog().filter(u"fileSync"_s).size(), 0);
        QVERIFY(!QFile::exists(env.db->backupFilePath()));
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 18);
    }

    void administratorRunForUnknownAuditorFails()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        // Taken before the run so that only downloads caused by it count; an equal number
        // afterwards means that no file was fetched.
        const int served = env.server->downloadHost()->servedRequests().size();
        AdminSynchronizationSuiteClient suite(*env.db);
        suite.setUrl(env.syncUrl());
        suite.setCredentials(u"admin"_s, u"Admin-2024"_s);
        suite.setAdminUsername(u"nobody"_s);
        SyncTestEnvironment::Recorder recorder;
        recorder.listen(&suite, this);
        // This run passes no last synchronisation date at all, while the successful one passes the
        // current time.
        suite.synchronize(std::nullopt);
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        QCOMPARE(recorder.last()->data.toString(), ResourceManager::instance().getString(u"UnknownError"_s));
        QCOMPARE(env.server->downloadHost()->servedRequests().size(), served);
        // The table exists but holds no rows, compared with 18 after a successful load, so the
        // failed run left the device's own database in place.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 0);
    }

    void wrongPasswordFailsTheRequest()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        SyncTestEnvironment::Recorder recorder;
        auto suite = makeSuite(env, QString(SyncTestEnvironment::USER), recorder);
        // Replaces the credentials makeSuite has just set; this works because the client has not
        // been started yet.
        suite->setCredentials(u"jdoe"_s, u"wrong"_s);
        suite->initialSynchronize();
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.last()->isType(SynchronizationEvent::SYNC_FAILED));
        // A refused login has a message of its own, unlike the unknown auditor above, whose run
        // ends with the general error text.
        QCOMPARE(
            recorder.last()->data.toString(), ResourceManager::instance().getString(u"SyncWrongPassword"_s));
        // The failure comes before any download, so the event offers no path for a retry and the
        // server has no file acknowledged.
        QVERIFY(recorder.last()->retryPath.isEmpty());
        QVERIFY(env.services->data().acknowledgedFiles().isEmpty());
    }
};

// A core application without a GUI is enough here, as the waits need only an event loop.
QTEST_GUILESS_MAIN(tst_SynchronizationSuiteClient)
#include "tst_SynchronizationSuiteClient.moc"
