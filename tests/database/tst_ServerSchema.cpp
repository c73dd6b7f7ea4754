/*
 * Checks the SQL schema supplied by ServerSchema, both as text and at work in an SQLite file. The
 * text tests look at statement splitting, the table list and the trigger SQL. The others have
 * FixtureBuilder write server.db into a fresh TestStorage, call finish(), open the file through a
 * SqliteConnection and then examine columns, views, triggers and unique keys. No data passes from
 * one test to the next, so a test can run alone.
 */
#include "database/ServerSchema.h"
#include "database/SqliteConnection.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

using test::FixtureBuilder;

// Qt Test runs the private slots as tests in the order they are declared, with init() before and
// cleanup() after each one.
class tst_ServerSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so a single warning fails the running test. Qt drops the
    // pattern when a test function ends, hence the call in init() and not once for the whole
    // class.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void splitKeepsTriggerBodiesWhole();
    void declaresTheTablesOfTheServerBuiltFile();
    void conventionsHoldForEveryColumn();
    void everyUploadTableHasItsTriggers();
    void freshFileHasNoDirtyRows();
    void triggersMarkInsertedAndUpdatedRows();
    void instanceKeysAreUnique();
    void translationViewsAreTheirTablesAndTranslations();
};

namespace {

QList<QVariantMap> read(SqliteConnection &connection, const QString &sql)
{
    SqlResult rows;
    QString error;
    // QVERIFY expands to a bare return and cannot be used in a function that returns a value.
    // qFatal ends the whole program instead, so callers never mistake a failed query for an empty
    // result.
    if (!connection.query(sql, {}, {}, &rows, &error))
        qFatal("query failed: %s", qPrintable(error));
    return rows.toMaps();
}

} // namespace

void tst_ServerSchema::splitKeepsTriggerBodiesWhole()
{
    // The text holds five semicolons outside its comments, but only three end a statement. One
    // sits inside a string literal and one ends the UPDATE within BEGIN and END.
    const QStringList statements = ServerSchema::splitStatements(uR"(-- heading
CREATE TABLE t (A TEXT, DIRTY_FLG VARCHAR2(1)); -- trailing remark
INSERT INTO t VALUES ('semi;colon', 'N');
CREATE TRIGGER t_ins AFTER INSERT ON t
BEGIN
    UPDATE t SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;
-- only a comment at the end
)"_s);
    // The three are the table, the insert and the trigger. The closing comment must not count as a
    // fourth.
    QCOMPARE(statements.size(), 3);
    QVERIFY(statements.at(1).contains(u"'semi;colon'"_s));
    QVERIFY(statements.at(2).startsWith(u"CREATE TRIGGER"_s));
    // The final semicolon stays with the trigger, and the comment after it is dropped.
    QVERIFY(statements.at(2).endsWith(u"END;"_s));
}

void tst_ServerSchema::declaresTheTablesOfTheServerBuiltFile()
{
    QStringList tables = ServerSchema::tableNames();
    // The check runs one way: each name here must be declared, while further tables in the schema
    // are allowed.
    for (const QString &name : {u"nv_audit_templates"_s, u"nv_at_sections"_s, u"nv_at_sec_xref"_s,
             u"nv_at_sec_questions"_s, u"nv_at_sec_ques_dtls"_s, u"nv_atsqd_atsq_xref"_s, u"nv_questions"_s,
             u"nv_ques_answers"_s, u"nv_policies"_s, u"nv_predef_note_master"_s, u"nv_ques_notes"_s,
             u"norvan_ref_codes"_s, u"nv_audit_sections"_s, u"nv_audit_sec_questions"_s,
             u"nv_audit_qdtl_adnl_note"_s, u"nv_attachments"_s, u"nv_visits"_s, u"nv_audits"_s,
             u"nv_audit_perform"_s, u"nv_visit_history"_s, u"nv_facility"_s, u"customers"_s, u"programs"_s,
             u"cus_prog_xref"_s, u"nv_contact_address"_s, u"employees"_s, u"nv_audit_type_master"_s,
             u"cus_std_xref"_s, u"kq_app_job_standard"_s, u"nv_reports"_s, u"nv_agreements"_s,
             u"cus_product_audits"_s, u"cus_product_master"_s, u"nv_audit_clientdata"_s, u"states"_s,
             u"countries"_s, u"nv_sync_tables"_s, u"user_deletes"_s, u"sync_nv_activation"_s,
             u"nv_profiles"_s, u"nv_profile_ui_restrictions"_s, u"nv_profile_labels"_s})
        QVERIFY2(tables.contains(name), qPrintable(name));
    // removeDuplicates() returns how many entries it took out, so 0 means that no table is named
    // twice.
    QCOMPARE(tables.removeDuplicates(), 0);
}

void tst_ServerSchema::conventionsHoldForEveryColumn()
{
    test::TestStorage storage;
    FixtureBuilder fixture(storage.filePath(u"server.db"_s));
    // finish() has to succeed before the file is opened below; its error text becomes the failure
    // message.
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));

    SqliteConnection connection;
    QVERIFY(connection.open(fixture.filePath()));
    const QList<TableSchema> schema = connection.loadSchema();
    QVERIFY(!schema.isEmpty());
    // Anchored at both ends, so VARCHAR2(1) passes while VARCHAR2 without a length, or INTEGER,
    // does not.
    static const QRegularExpression allowedType(u"^(VARCHAR2\\(\\d+\\)|NUMBER|DATE|BLOB|CLOB)$"_s);
    for (const TableSchema &table : schema) {
        for (const ColumnSchema &column : table.columns) {
            const QString where = table.name + u'.' + column.name;
            QVERIFY2(column.name == column.name.toUpper(), qPrintable(where));
            QVERIFY2(allowedType.match(column.type).hasMatch(), qPrintable(where + u' ' + column.type));
            // Columns that hold dates are declared so, and so read back as dates.
            // The weekday of a weekly blackout ("MON") keeps the name the back office gives it.
            const bool weekdayText = where == u"nv_blackout_dates.WEEKLY_BLACKOUT_DATE"_s;
            // "_DATETIME" does not end in "_DATE", so it needs its own test. The rule is not
            // applied in reverse: a DATE column may have another kind of name.
            if ((column.name.endsWith(u"_DATE"_s) || column.name.endsWith(u"_DATETIME"_s)) && !weekdayText)
                QVERIFY2(column.type == u"DATE"_s, qPrintable(where));
        }
    }

    // The translation views carry the keys, LOCALE and the texts.
    const QList<QVariantMap> view = read(connection, u"SELECT * FROM nv_policies_vw"_s);
    // No sample rows were added, so the view is empty. The query matters as much as the result:
    // SQLite resolves the tables and columns of a view when it is used, and read() would have
    // stopped the program on an error.
    QVERIFY(view.isEmpty());
    for (const QString &viewName : {u"nv_questions_vw"_s, u"nv_ques_answers_vw"_s, u"nv_policies_vw"_s,
             u"nv_predef_note_master_vw"_s, u"nv_at_sections_vw"_s, u"nv_audit_templates_vw"_s}) {
        // COUNT(*) yields one row even when nothing matches, so first() has a row to read and a
        // missing view shows up as 0.
        const QList<QVariantMap> rows = read(connection,
            u"SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'view' AND name = '%1'"_s.arg(viewName));
        QVERIFY2(rows.first().value(u"N"_s).toInt() == 1, qPrintable(viewName));
    }
}

void tst_ServerSchema::everyUploadTableHasItsTriggers()
{
    const QStringList dirty = ServerSchema::dirtyFlagTables();
    // These tables are the required minimum; the loops below cover whatever dirtyFlagTables()
    // returns, including tables not named here.
    for (const QString &name : {u"nv_audit_sections"_s, u"nv_audit_sec_questions"_s,
             u"nv_audit_qdtl_adnl_note"_s, u"nv_attachments"_s, u"nv_visits"_s, u"nv_audit_perform"_s,
             u"nv_visit_history"_s, u"nv_facility"_s, u"nv_contact_address"_s})
        QVERIFY2(dirty.contains(name), qPrintable(name));

    const QString triggers = ServerSchema::triggersSql();
    for (const QString &table : dirty) {
        for (const QString &event : {u"INSERT"_s, u"UPDATE"_s}) {
            // IS NOT also holds for a NULL flag, where <> would give NULL and the trigger would
            // not fire. A row already at 'Y' does not meet the condition. The \s+ after the table
            // name keeps a longer name with the same beginning from matching.
            const QRegularExpression trigger(
                u"CREATE TRIGGER \\w+ AFTER %1 ON %2\\s+WHEN NEW\\.DIRTY_FLG IS NOT 'Y'"_s.arg(event, table));
            QVERIFY2(trigger.match(triggers).hasMatch(), qPrintable(event + u' ' + table));
        }
    }
}

void tst_ServerSchema::freshFileHasNoDirtyRows()
{
    test::TestStorage storage;
    FixtureBuilder fixture(storage.filePath(u"server.db"_s));
    fixture.addSampleTemplate().addSampleVisit();
    // A row the server delivers without any flag at all.
    fixture.insert(u"nv_attachments"_s, {{u"ID"_s, u"srv1"_s}, {u"OBJECT_TYPE"_s, u"VISIT"_s}});
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));

    SqliteConnection connection;
    QVERIFY(connection.open(fixture.filePath()));
    // With empty tables the check for dirty rows would pass without proving anything, so the rows
    // looked at are counted too.
    int rowsSeen = 0;
    for (const QString &table : ServerSchema::dirtyFlagTables()) {
        rowsSeen
            += read(connection, u"SELECT COUNT(*) AS N FROM %1"_s.arg(table)).first().value(u"N"_s).toInt();
        // A NULL flag does not equal 'Y', so the attachment inserted without a flag may keep NULL
        // and still count as not dirty.
        const QList<QVariantMap> dirty
            = read(connection, u"SELECT COUNT(*) AS N FROM %1 WHERE DIRTY_FLG = 'Y'"_s.arg(table));
        QVERIFY2(dirty.first().value(u"N"_s).toInt() == 0, qPrintable(table));
    }
    QVERIFY(rowsSeen > 10);
}

void tst_ServerSchema::triggersMarkInsertedAndUpdatedRows()
{
    test::TestStorage storage;
    FixtureBuilder fixture(storage.filePath(u"server.db"_s));
    fixture.addSampleTemplate().addSampleVisit();
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));

    SqliteConnection connection;
    QVERIFY(connection.open(fixture.filePath()));
    // Inserted with an explicit 'N', or with nothing: both reach the upload.
    QVERIFY(
        connection.execute(SqlStatement(u"INSERT INTO nv_attachments (ID, DIRTY_FLG) VALUES ('a1', 'N')"_s)));
    // DIRTY_FLG is left out here, so the trigger has to deal with whatever the column holds by
    // default, NULL included.
    QVERIFY(connection.execute(SqlStatement(u"INSERT INTO nv_visit_history (VISIT_NO) VALUES ('V100')"_s)));
    // freshFileHasNoDirtyRows() shows that the same sample starts without a 'Y', so a 'Y' found on
    // the visit afterwards comes from this update.
    QVERIFY(connection.execute(
        SqlStatement(u"UPDATE nv_visits SET KQ_JOB_NO = 'J78' WHERE VISIT_NO = 'V100'"_s)));
    QCOMPARE(read(connection, u"SELECT DIRTY_FLG FROM nv_attachments WHERE ID = 'a1'"_s)
                 .first()
                 .value(u"DIRTY_FLG"_s),
        QVariant(u"Y"_s));
    QCOMPARE(read(connection, u"SELECT DIRTY_FLG FROM nv_visit_history"_s).first().value(u"DIRTY_FLG"_s),
        QVariant(u"Y"_s));
    QCOMPARE(read(connection, u"SELECT DIRTY_FLG FROM nv_visits"_s).first().value(u"DIRTY_FLG"_s),
        QVariant(u"Y"_s));
    // Rows nobody touched stay clean.
    QCOMPARE(read(connection, u"SELECT COUNT(*) AS N FROM nv_audit_perform WHERE DIRTY_FLG = 'Y'"_s)
                 .first()
                 .value(u"N"_s)
                 .toInt(),
        0);
    // A replaced row is a new row: it is dirty as well.
    QVERIFY(connection.execute(SqlStatement(
        u"INSERT OR REPLACE INTO nv_audit_perform (AUDIT_NO, VISIT_NO, DIRTY_FLG) VALUES ('AUD-1', 'V100', 'N')"_s)));
    // SQLite carries out OR REPLACE by deleting the conflicting row and inserting the new one. The
    // explicit 'N' therefore meets the insert trigger, not the update trigger, and reads back as
    // 'Y'.
    QCOMPARE(read(connection, u"SELECT DIRTY_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'AUD-1'"_s)
                 .first()
                 .value(u"DIRTY_FLG"_s),
        QVariant(u"Y"_s));
}

void tst_ServerSchema::instanceKeysAreUnique()
{
    test::TestStorage storage;
    FixtureBuilder fixture(storage.filePath(u"server.db"_s));
    fixture.addSampleTemplate().addSampleVisit();
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));

    SqliteConnection connection;
    QVERIFY(connection.open(fixture.filePath()));
    // Both keys come from FixtureBuilder's own key functions, so they equal those of the sample
    // audit and the inserts below collide with its rows.
    const QString section = FixtureBuilder::sectionKey(u"AUD-1"_s, FixtureBuilder::Sample::SECTION_STORAGE);
    const QString question = FixtureBuilder::questionKey(
        u"AUD-1"_s, FixtureBuilder::Sample::SECTION_STORAGE, FixtureBuilder::Sample::TQ_STORAGE_CLEAN);
    // The order matters: entries 2 and 3 are picked by index below.
    const QStringList duplicates{
        u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ) VALUES ('%1', 'AUD-1', 10)"_s.arg(section),
        u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ) "
        "VALUES ('%1', 'AUD-1', '%2', 200, 1000)"_s.arg(question, section),
        u"INSERT INTO nv_attachments (ID) VALUES ('dup')"_s,
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES ('%1', 'BU1', 'N1')"_s
            .arg(question),
    };
    // The sample already holds the section and the question, but not this attachment or note. They
    // are inserted once here so that the loop's insert is the second.
    QVERIFY(connection.execute(SqlStatement(duplicates.at(2))));
    QVERIFY(connection.execute(SqlStatement(duplicates.at(3))));
    for (const QString &sql : duplicates) {
        QString error;
        QVERIFY2(!connection.execute(SqlStatement(sql), &error), qPrintable(sql));
        // A wrong column name or a missing value would fail the insert as well; looking for UNIQUE
        // in the message ties the failure to the key.
        QVERIFY2(error.contains(u"UNIQUE"_s), qPrintable(error));
        QString insertOrIgnore = sql;
        // OR IGNORE makes SQLite skip a row that breaks a unique key and report success, so the
        // same statement must now pass.
        insertOrIgnore.replace(u"INSERT INTO"_s, u"INSERT OR IGNORE INTO"_s);
        QVERIFY2(connection.execute(SqlStatement(insertOrIgnore), &error), qPrintable(error));
    }
}

void tst_ServerSchema::translationViewsAreTheirTablesAndTranslations()
{
    test::TestStorage storage;
    FixtureBuilder fixture(storage.filePath(u"server.db"_s));
    fixture.addSampleTemplate();
    // Gives the policies at least one translation, so the checks on rows with a LOCALE do not
    // compare zero with zero for that table.
    fixture.insert(u"nv_policies_tl"_s,
        {{u"POLICY_NO"_s, u"P1"_s}, {u"LOCALE"_s, u"fr_FR"_s}, {u"POLICY_TEXT"_s, u"t"_s}});
    QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));
    SqliteConnection connection;
    QVERIFY(connection.open(fixture.filePath()));
    auto count = [&](const QString &sql) { return read(connection, sql).first().value(u"N"_s).toInt(); };

    // Each pair is a base table and its key columns. The key is pasted into a column list, which
    // lets the two-column key "BU_CODE, CODE" work like a single one.
    const QList<std::pair<QString, QString>> views{{u"nv_questions"_s, u"SEQ"_s},
        {u"nv_ques_answers"_s, u"SEQ"_s}, {u"nv_policies"_s, u"POLICY_NO"_s},
        {u"nv_predef_note_master"_s, u"BU_CODE, CODE"_s}, {u"nv_at_sections"_s, u"SEQ"_s},
        {u"nv_audit_templates"_s, u"SEQ"_s}};
    for (const auto &[table, key] : views) {
        const int untranslated = count(u"SELECT COUNT(*) AS N FROM %1"_s.arg(table));
        const int translations = count(u"SELECT COUNT(*) AS N FROM %1_tl"_s.arg(table));
        // An empty base table would let the comparison of untranslated rows pass as 0 against 0.
        QVERIFY2(untranslated > 0, qPrintable(table));
        QCOMPARE(count(u"SELECT COUNT(*) AS N FROM %1_vw WHERE LOCALE IS NULL"_s.arg(table)), untranslated);
        // Equal counts do not prove equal rows, so the next check compares keys. INTERSECT also
        // removes duplicates: it reaches this number only if each key and LOCALE pair is distinct
        // and present in both the view and the _tl table.
        QCOMPARE(
            count(u"SELECT COUNT(*) AS N FROM %1_vw WHERE LOCALE IS NOT NULL"_s.arg(table)), translations);
        // Every translated row of the view is a row of the _tl table.
        QCOMPARE(count(u"SELECT COUNT(*) AS N FROM (SELECT %2, LOCALE FROM %1_vw WHERE LOCALE IS NOT NULL "
                       "INTERSECT SELECT %2, LOCALE FROM %1_tl)"_s.arg(table, key)),
            translations);
    }
}

} // namespace qtx

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_GUILESS_MAIN(qtx::tst_ServerSchema)
#include "tst_ServerSchema.moc"
