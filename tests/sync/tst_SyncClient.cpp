/*
 * Checks four pieces the sync clients build on: the text of recorded deletions, the match between
 * server table names and local tables, the writing of received tables, and the loading of archived
 * reports. The deletion and look-up tests work on plain values and need no server. The other two
 * call syncedDevice first, because they need a live database with the server's schema. Table data
 * then goes from processTables into a Transaction and through the write gate, and the tests read
 * it back with ordinary queries.
 */
#include "database/WriteGate.h"
#include "platform/amf/Base64Encoder.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LogCapture.h"
#include "sync/ReportLoadSyncClient.h"
#include "sync/SyncClient.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/wire/DeleteStatementText.h"
#include "sync/wire/QTXDateFormatter.h"
#include "sync/wire/SyncDateFormatter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::test::SyncTestEnvironment;

namespace {

// Values are held by column, so entry i of every column together forms row i. The lists need not
// have the same length; applyingTableRecords passes a short one on purpose.
Column column(const QString &name, const QString &type, const QVariantList &values)
{
    Column c;
    c.name = name;
    c.type = type;
    c.values = values;
    return c;
}

} // namespace

// The shared parts of the sync clients: the recorded-deletion text, the
// sync-table look-up, table application, and the report rows of a visit.
class tst_SyncClient : public QObject
{
    Q_OBJECT

private:
    // A live database that holds the server's schema (after a first sync).
    void syncedDevice(SyncTestEnvironment &env)
    {
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        SyncTestEnvironment::Recorder recorder;
        SynchronizationSuiteClient suite(*env.db);
        suite.setUrl(env.syncUrl());
        suite.setCode(QString(SyncTestEnvironment::CODE));
        suite.setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        // The recorder listens before the run starts, so that no event of it can be missed.
        recorder.listen(&suite, this);
        suite.initialSynchronize();
        // A final event also comes when a run fails, so the wait proves only that the run ended;
        // completed() tells whether it succeeded.
        QVERIFY(recorder.waitForFinal());
        QVERIFY(recorder.completed());
    }

    // Puts the statements for all the tables into one transaction, submits it and waits for the
    // outcome. The result is true only when the wait succeeds and the gate reports success. With
    // the default empty list no table is held back; a filled list limits the writing to the tables
    // it names.
    bool apply(SyncTestEnvironment &env, const QList<Table> &tables, const QStringList &allowed = {})
    {
        SyncClient client(*env.db);
        Transaction transaction;
        client.processTables(tables, 0, transaction, allowed);
        bool ok = false;
        // The callback writes to the local ok by reference, so this method must not return before
        // the write is done.
        env.db->writeGate()->submit(transaction, this, [&](const WriteResult &result) { ok = result.ok; });
        // The wait has to stand left of the &&: read first, ok could still hold its initial false.
        return env.db->waitForWrites() && ok;
    }

private Q_SLOTS:
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void deleteTextRoundTrip_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << u"nv_emp_calendar"_s << u"seq"_s << u"1234"_s;
        // Quotes inside a value are doubled, so this one is written as 'O''Brien''s' and parse has
        // to undo that.
        QTest::newRow("quote in value") << u"nv_contact_address"_s << u"SEQ"_s << u"O'Brien's"_s;
        // The quote after the x must not end the literal. Doubled, it keeps the semicolons and the
        // dashes inside the value, where they are only characters.
        QTest::newRow("statement in value")
            << u"nv_attachments"_s << u"ID"_s << u"x'; DROP TABLE users; --"_s;
        // QString() is null, but Qt compares a null and an empty string as equal, so the round
        // trip need not keep the two apart.
        QTest::newRow("empty value") << u"t"_s << u"k"_s << QString();
    }

    // Columns and values are paired by position and joined with AND in the order given. The exact
    // text is compared here, while deleteTextRoundTrip only requires that parse undoes format.
    void deleteTextOfACompositeKey()
    {
        const QString text = DeleteStatementText::format(u"nv_audit_qdtl_adnl_note"_s,
            {u"AUSQ_SEQ"_s, u"PN_BU_CODE"_s, u"PN_CODE"_s}, {u"A-1-10-200-1"_s, u"BU1"_s, u"it's"_s});
        QCOMPARE(text,
            u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A-1-10-200-1' AND PN_BU_CODE = 'BU1' "
            "AND PN_CODE = 'it''s'"_s);
        const auto parts = DeleteStatementText::parse(text);
        QVERIFY(parts);
        QCOMPARE(parts->keyColumns, QStringList({u"AUSQ_SEQ"_s, u"PN_BU_CODE"_s, u"PN_CODE"_s}));
        QCOMPARE(parts->values, QStringList({u"A-1-10-200-1"_s, u"BU1"_s, u"it's"_s}));
        // Two columns and one value cannot be paired. The result is an empty string, not a
        // statement with fewer conditions, which would delete more rows than meant.
        QVERIFY(DeleteStatementText::format(u"t"_s, {u"a"_s, u"b"_s}, {u"1"_s}).isEmpty());
        // A half-readable statement is refused as a whole: the valid first condition does not
        // rescue the dangling AND.
        QVERIFY(!DeleteStatementText::parse(u"DELETE FROM t WHERE a = '1' AND"_s));
        QVERIFY(!DeleteStatementText::parse(u"DELETE FROM t WHERE a = '1' OR b = '2'"_s));
    }

    // Uses the form of format that takes a single key and value; parse still answers with lists,
    // here of one entry each.
    void deleteTextRoundTrip()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString text = DeleteStatementText::format(table, key, value);
        const auto parts = DeleteStatementText::parse(text);
        QVERIFY(parts);
        QCOMPARE(parts->table, table);
        QCOMPARE(parts->keyColumns, QStringList{key});
        QCOMPARE(parts->values, QStringList{value});
    }

    // Several of these rows are valid SQL that a database would run. They must be refused because
    // parse accepts only the narrow form that format writes: plain names, and conditions that
    // compare a column with a quoted literal.
    void deleteTextRefusesOtherShapes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("no where") << u"DELETE FROM nv_visits"_s;
        QTest::newRow("always true") << u"DELETE FROM nv_visits WHERE 1 = 1"_s;
        QTest::newRow("second condition") << u"DELETE FROM t WHERE k = 'a' OR 1 = 1"_s;
        QTest::newRow("second statement") << u"DELETE FROM t WHERE k = 'a'; DELETE FROM u WHERE k = 'b'"_s;
        QTest::newRow("comment") << u"DELETE FROM t WHERE k = 'a' -- x"_s;
        QTest::newRow("unclosed literal") << u"DELETE FROM t WHERE k = 'a"_s;
        QTest::newRow("number literal") << u"DELETE FROM t WHERE k = 5"_s;
        QTest::newRow("quoted table") << u"DELETE FROM \"t\" WHERE k = 'a'"_s;
        QTest::newRow("other statement") << u"UPDATE t SET k = 'a' WHERE k = 'b'"_s;
        // SQLite would take main.t as a table of the main database, but a dot is not part of a
        // plain name here.
        QTest::newRow("schema prefix") << u"DELETE FROM main.t WHERE k = 'a'"_s;
    }

    void deleteTextRefusesOtherShapes()
    {
        QFETCH(QString, statement);
        QVERIFY(!DeleteStatementText::parse(statement));
    }

    // Names go into the statement without quotes, so format accepts plain identifiers only and
    // otherwise returns an empty string. 1k fails because of its leading digit, and "t; DROP"
    // because of the semicolon and the blank.
    void deleteTextRefusesBadIdentifiers()
    {
        QVERIFY(DeleteStatementText::format(u"t; DROP"_s, u"k"_s, u"v"_s).isEmpty());
        QVERIFY(DeleteStatementText::format(u"t"_s, u"1k"_s, u"v"_s).isEmpty());
        // Keywords may be in lower case and a closing semicolon is allowed, as long as no further
        // statement follows it.
        QVERIFY(DeleteStatementText::parse(u"delete from t where k = 'v';"_s));
    }

    // A match on the whole name, in any case, comes before a match on a part of it. In the pattern
    // check, a dot read as a wildcard would match the X of NVXAUDITS, so finding nothing shows
    // that it is compared as a character.
    void syncTableLookUp()
    {
        const QList<TableSchema> schema{{u"nv_audits"_s, {}}, {u"nv_audit_perform"_s, {}}, {u"visits"_s, {}}};
        test::LogCapture log;
        // The look-up reads no file: the database is never opened.
        Database unopened;
        SyncClient client(unopened);
        QCOMPARE(client.findSchemaTable(schema, u"NV_AUDIT_PERFORM"_s)->name, u"nv_audit_perform"_s);
        QVERIFY(!log.contains(LogLevel::Warn, u"has no table of its own name"_s));
        // No table of that name: a literal part of it is taken, and that is logged.
        QCOMPARE(client.findSchemaTable(schema, u"SYNC_NV_VISITS"_s)->name, u"visits"_s);
        // The log was free of this warning after the first look-up, so it belongs to
        // SYNC_NV_VISITS, which contains visits once case is ignored.
        QVERIFY(log.contains(LogLevel::Warn, u"has no table of its own name"_s));
        // Names are never read as patterns.
        QVERIFY(!client.findSchemaTable({{u"nv.audits"_s, {}}}, u"NVXAUDITS"_s));
        // Without a match the result tests as false, so callers must check it before they use the
        // table.
        QVERIFY(!client.findSchemaTable(schema, u"nothing"_s));
    }

    void applyingTableRecords()
    {
        SyncTestEnvironment env;
        syncedDevice(env);
        test::LogCapture log;
        const QDateTime created(QDate(2024, 3, 7), QTime(9, 5, 3));
        Table reports;
        reports.name = u"NV_REPORTS"_s;
        // Read across the columns, the first row is 7001, AR, the PDF bytes, the job name and the
        // date; the second is 7002 and CAR with nulls. BLOB and CLOB values arrive in Base64, and
        // a CLOB becomes UTF-8 text once decoded, hence the accented letter.
        reports.columns = {
            column(u"SEQ"_s, u"NUMBER"_s, {7001, 7002, 7003}),
            column(u"REPORT_TYPE"_s, u"VARCHAR2(30)"_s, {u"AR"_s, u"CAR"_s}), // one value short
            column(u"REPORT"_s, u"BLOB"_s, {Base64Encoder::encode("%PDF-1"), QVariant(), QVariant()}),
            column(u"JOB_NAME"_s, u"CLOB"_s,
                {Base64Encoder::encode(u"Tâche"_s.toUtf8()), QVariant(), QVariant()}),
            column(u"CREATE_DATE"_s, u"DATE"_s,
                {SyncDateFormatter::formatDate(created), QVariant(), QVariant()}),
            column(u"NO_SUCH_COLUMN"_s, u"VARCHAR2(30)"_s, {1, 2, 3}),
        };
        Table unknown;
        unknown.name = u"no_such_table"_s;
        unknown.columns = {column(u"A"_s, u"TEXT"_s, {1})};
        Table empty;
        empty.name = u"nv_visits"_s;
        // Success is expected although a column and a table are unknown and another table has no
        // columns: these are passed over and do not undo the good rows.
        QVERIFY(apply(env, {reports, unknown, empty}));

        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_reports WHERE SEQ BETWEEN 7001 AND 7003"_s).toInt(), 3);
        const SqlResult rows = env.db->executeQuery(
            u"SELECT * FROM nv_reports WHERE SEQ BETWEEN 7001 AND 7003 ORDER BY SEQ"_s);
        QCOMPARE(rows.at(0).value(u"REPORT"_s).toByteArray(), QByteArray("%PDF-1"));
        QCOMPARE(rows.at(0).value(u"JOB_NAME"_s).toString(), u"Tâche"_s);
        QCOMPARE(rows.at(0).value(u"CREATE_DATE"_s).toDateTime(), created);
        // Index 2 is SEQ 7003, for which REPORT_TYPE has no third value. The row is kept and the
        // gap becomes NULL.
        QVERIFY(rows.at(2).value(u"REPORT_TYPE"_s).isNull());
        QVERIFY(log.contains(LogLevel::Warn, u"NO_SUCH_COLUMN"_s));
        QVERIFY(log.contains(LogLevel::Error, u"no_such_table"_s));

        // Only the tables a caller accepts are written.
        Table visit;
        visit.name = u"nv_visits"_s;
        visit.columns = {column(u"VISIT_NO"_s, u"VARCHAR2(30)"_s, {u"V9"_s})};
        // A table that is held back is no failure: apply still returns true, and only the count
        // below shows that nothing was written.
        QVERIFY(apply(env, {visit}, {u"nv_reports"_s}));
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_visits WHERE VISIT_NO = 'V9'"_s).toInt(), 0);

        // Names of the local schema are quoted wherever they reach the statement,
        // also a name that is no plain identifier.
        env.db->executeNonQuery(
            u"CREATE TABLE \"odd table\" (\"SEQ\" NUMBER, \"two words, one) comma\" TEXT)"_s);
        // The table must exist before apply looks for it in the local schema.
        QVERIFY(env.db->waitForWrites());
        Table odd;
        odd.name = u"ODD TABLE"_s;
        // Unquoted, the comma and the parenthesis in this name would split or end a column list.
        odd.columns = {
            column(u"SEQ"_s, u"NUMBER"_s, {1}), column(u"two words, one) comma"_s, u"TEXT"_s, {u"kept"_s})};
        QVERIFY(apply(env, {odd}));
        QCOMPARE(env.value(u"SELECT \"two words, one) comma\" FROM \"odd table\" WHERE SEQ = 1"_s).toString(),
            u"kept"_s);

        // A date that cannot be read stops the application before anything is written.
        Table bad;
        bad.name = u"nv_reports"_s;
        bad.columns
            = {column(u"SEQ"_s, u"NUMBER"_s, {7100}), column(u"CREATE_DATE"_s, u"DATE"_s, {u"3/7/2024"_s})};
        SyncClient client(*env.db);
        Transaction transaction;
        // Unknown names are logged and skipped, but an unreadable date is thrown out of
        // processTables, so callers have to expect the exception. The transaction is never
        // submitted here.
        QVERIFY_THROWS_EXCEPTION(QTXDateFormatter::ParseError, client.processTables({bad}, 0, transaction));
    }

    void reportRowsOfAVisit()
    {
        SyncTestEnvironment env;
        syncedDevice(env);
        // Counted after the first sync, so that the later comparison measures only what this load
        // adds.
        const int before = env.value(u"SELECT COUNT(*) FROM nv_reports"_s).toInt();
        ReportLoadSyncClient client(*env.db, env.syncUrl(), QString());
        SyncTestEnvironment::Recorder recorder;
        recorder.listen(&client, this);
        client.loadReportsForVisit(u"V1001"_s, u"jdoe"_s, u"Audit-2024"_s);
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        QCOMPARE(recorder.progressCodes(), QList<int>{1});
        // The visit's facility holds three archived reports for its two audit types.
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_reports"_s).toInt(), before + 3);
        const QByteArray report
            = env.value(u"SELECT REPORT FROM nv_reports WHERE SEQ = 9102"_s).toByteArray();
        QVERIFY(report.startsWith("%PDF-1.4"));
        QVERIFY(report.contains("corrective action report, round 2"));
        QVERIFY(env.value(u"SELECT CREATE_DATE FROM nv_reports WHERE SEQ = 9102"_s).toDateTime().isValid());

        // A wrong password stores nothing.
        ReportLoadSyncClient refused(*env.db, env.syncUrl(), QString());
        // A recorder of its own keeps the final event of the successful load from being taken for
        // this one.
        SyncTestEnvironment::Recorder failed;
        failed.listen(&refused, this);
        refused.loadReportsForVisit(u"V1002"_s, u"jdoe"_s, u"wrong"_s);
        QVERIFY(failed.waitForFinal());
        QVERIFY(failed.last()->isType(SynchronizationEvent::SYNC_FAILED));
        // The event carries the finished sentence in the current language, not the resource key.
        QCOMPARE(
            failed.last()->data.toString(), ResourceManager::instance().getString(u"SyncWrongPassword"_s));
        QCOMPARE(env.value(u"SELECT COUNT(*) FROM nv_reports WHERE SEQ = 9104"_s).toInt(), 0);
    }
};

// The guiless main supplies an event loop without a display, which the network replies need. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SyncClient)
#include "tst_SyncClient.moc"
