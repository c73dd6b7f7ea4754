/*
 * Runs the statements of AuditMasterSql against real SQLite databases. One data-driven test
 * prepares each entry but PARAMETER, alone or joined to the pieces it belongs with, and compares
 * its kind and parameters with a table kept by hand; the other tests execute statements and
 * compare the rows or changes. Each of those builds a Live, which fills a sample file, opens it
 * through Database and offers read, value and write. Its ok must be checked first, since db stays
 * null when the sample cannot be built. A write waits for its queue to finish, so reads after it
 * see the change.
 */
#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "database/ServerSchema.h"
#include "database/Transaction.h"
#include "support/EventSpy.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace qtx {

using test::FixtureBuilder;
using S = test::FixtureBuilder::Sample;
using Sql = AuditMasterSql;

namespace {

// The SQL texts and keys written out further down, such as 'AUD-2' and 'AUD-1-10-200-1', rely on
// the values of these sample names, so a change in the builder's Sample has to be carried over to
// those literals.
const QString audit1 = QString(S::AUDIT_1);
const QString audit2 = QString(S::AUDIT_2);
const QString visit = QString(S::VISIT);

// The copy defaults to 1, so a call with two arguments names the first copy: the Storage section
// of AUD-1 is AUD-1-10-01.
QString sectionKey(const QString &audit, int section, int copy = 1)
{
    return FixtureBuilder::sectionKey(audit, section, copy);
}

// The third number is the template question, not the master question it asks. AUD-1-10-200-1 is
// template question 200 in section 10, copy 1. Two template questions can ask the same master
// question, as the CLEAN ones in Storage and Hygiene do.
QString questionKey(const QString &audit, int section, int templateQuestion, int copy = 1)
{
    return FixtureBuilder::questionKey(audit, section, templateQuestion, copy);
}

// Keeps the order of the rows, so comparing its result also checks the ORDER BY of a statement. A
// null value and a column that is absent both become an empty string, which is why the tests check
// nulls and missing columns separately with isNull and contains.
QStringList column(const QList<QVariantMap> &rows, const QString &name)
{
    QStringList values;
    for (const QVariantMap &row : rows)
        values.append(row.value(name).toString());
    return values;
}

// The sample database opened the way the application opens its live file.
struct Live {
    // The extra callback runs after the sample rows exist and before finish, so it can change them
    // as well as add to them. The Database is opened only when the file was built, and ok then
    // takes the result of the start-up. The error text is taken from the builder before that, so a
    // failed start-up leaves ok false without adding a message.
    explicit Live(const std::function<void(FixtureBuilder &)> &extra = {})
    {
        FixtureBuilder fixture(storage.filePath(QString(Database::LIVE_FILE)));
        fixture.addSampleTemplate().addSampleVisit();
        if (extra)
            extra(fixture);
        ok = fixture.finish();
        error = fixture.errorText();
        if (ok) {
            db = std::make_unique<Database>(storage.path());
            ok = test::initDatabase(*db);
        }
    }

    // Names and values are passed as two lists that must match by position. QVariantMap returns
    // keys() and values() in the same key order, so they do. The db pointer is used unchecked,
    // hence the check of ok at the start of each test.
    QList<QVariantMap> read(const QString &sql, const QVariantMap &parameters = {}) const
    {
        return db->executeQuery(sql, parameters.keys(), parameters.values()).toMaps();
    }

    // Takes the first column in key order, because the row is a sorted map and no longer knows the
    // order of the select list; it is meant for statements with one column. No row gives an
    // invalid QVariant, whose isNull() is also true, so a null result alone does not prove that a
    // row was found.
    QVariant value(const QString &sql, const QVariantMap &parameters = {}) const
    {
        const QList<QVariantMap> rows = read(sql, parameters);
        return rows.isEmpty() ? QVariant() : rows.first().constBegin().value();
    }

    // Runs one transaction through a write queue and waits for its end.
    bool write(const Transaction &transaction)
    {
        // The spy is attached before the transaction is queued, so that the completion event
        // cannot be missed. False means either that nothing came within 10 seconds or that the
        // event reports an error; the two are not told apart. Each call has its own manager, so
        // transactions of separate calls never share a queue.
        DatabaseTransactionManager manager(db.get());
        EventSpy<DatabaseTransactionManagerEvent> done(
            &manager, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        manager.addTransaction(transaction);
        if (!done.wait(10000))
            return false;
        return !done.first().errorEncountered();
    }

    // Members are destroyed in reverse order of declaration, so db goes before the storage whose
    // path it was opened on. Keep storage above db.
    test::TestStorage storage;
    std::unique_ptr<Database> db;
    bool ok = false;
    QString error;
};

// Where a catalogue text is only a piece, the statement a caller builds from it.
QString composed(const QString &name, const QString &sql)
{
    // The prefix SQL_SECTION_WHERE also covers SQL_SECTION_WHERE_INCLUSIVE, and SQL_QUESTION_
    // covers both the WHERE and the TRIGGER fragment. None of them is a statement by itself, so
    // each is prepared behind the base select.
    if (name.startsWith(u"SQL_SECTION_WHERE"_s) || name.startsWith(u"SQL_QUESTION_"_s))
        return Sql::GET_QUESTIONS_FROM_SECTION + sql;
    // All three pieces give the same joined statement, so it is prepared three times, once under
    // each name, and a failure of the joined text shows up under all of them.
    if (name == u"UPDATE_QUESTION_HEAD"_s || name == u"UPDATE_COPY_QUESTION_SET"_s
        || name == u"UPDATE_COPY_QUESTION_TAIL"_s)
        return Sql::UPDATE_QUESTION_HEAD + Sql::UPDATE_COPY_QUESTION_SET + Sql::UPDATE_COPY_QUESTION_TAIL;
    // The comparison is case-sensitive: audCols, audFrom and audBaseWhere match, while complete
    // statements such as AUDITS_QUERY and AUDIT_DAYS_QUERY do not and are prepared as they stand.
    if (name.startsWith(u"aud"_s))
        return Sql::audCols + u' ' + Sql::audFrom + u' ' + Sql::audBaseWhere;
    if (name.startsWith(u"visit"_s))
        return Sql::visitCols + u' ' + Sql::visitFrom + u' ' + Sql::visitBaseWhere;
    return sql;
}

// What each statement is and which parameters it takes: R reads, W writes.
const QHash<QString, QString> &expectedStatements()
{
    // Each text starts with R or W, followed by the parameter names without their colon. Their
    // order does not matter, since both sides are sorted before the comparison, and a name used
    // several times in the SQL is written once, because SQLite gives equal names one index. The
    // three copy pieces share this list because composed() joins them.
    static const QString copy
        = u"W modify_date answer notes qa_seq nc critical nc_level na_flg information_note seq copy_audit_no"_s;
    // The base select brings mod_date and the fragment behind it brings parameter. That is why
    // GET_QUESTIONS_FROM_SECTION, prepared without a fragment, lists mod_date only.
    static const QString questionBase = u"R mod_date parameter"_s;
    static const QHash<QString, QString> expected{
        {u"GET_QUESTIONS_FROM_SECTION"_s, u"R mod_date"_s},
        {u"SQL_SECTION_WHERE"_s, questionBase},
        {u"SQL_SECTION_WHERE_INCLUSIVE"_s, questionBase},
        {u"SQL_QUESTION_WHERE"_s, questionBase},
        {u"SQL_QUESTION_TRIGGER"_s, questionBase},
        {u"QUERY_INITIALIZE"_s, u"R parameter"_s},
        {u"QUERY_SECTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"QUERY_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_SECTIONS_FROM_ROOT"_s, u"R param"_s},
        {u"GET_SECTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_TRIGGER_QUESTIONS"_s, u"R parameter"_s},
        {u"GET_AUDIT_SCORE"_s, u"R parameter"_s},
        {u"QUERY_SECTION_OPTIONS"_s, u"R parameter"_s},
        {u"QUERY_SECTION_PARENT_NA"_s, u"R parameter"_s},
        {u"QUERY_TEMPLATE"_s, u"R audit_no"_s},
        {u"SQL_GET_USER"_s, u"R"_s},
        {u"QUERY_ANSWER_OPTIONS"_s, u"R seq oasq_seq"_s},
        {u"GET_QUESTION_DETAILS"_s, u"R qa_seq seq"_s},
        {u"QUERY_POLICIES"_s, u"R question_id"_s},
        {u"QUERY_PREDEFINED_NOTES"_s, u"R parameter"_s},
        {u"INSERT_PREDEFINED_NOTE"_s, u"W sqID bu code addnotes date user"_s},
        {u"DELETE_PREDEFINED_NOTE"_s, u"W sqID bu code"_s},
        {u"RECORD_DELETE_PREDEFINED_NOTE"_s, u"W record_user record_date sqID bu code"_s},
        {u"GET_FACILITY_FROM_QUESTION"_s, u"R param"_s},
        {u"INSERT_ATTACHMENT"_s,
            u"W seq fac_code audit_no attach_type file_name description payload size_in_kb mode question_seq today user"_s},
        {u"GET_ATTACHMENT"_s, u"R seq mode"_s},
        {u"GET_ATTACHMENTS"_s, u"R seq mode"_s},
        {u"GET_QUESTION_ATTACHMENTS"_s, u"R seq mode"_s},
        {u"GET_ATTACHMENTS_PVA"_s, u"R audit_no"_s},
        {u"GET_ATTACHMENTS_VIEW_VISIT"_s, u"R job_no"_s},
        {u"UPDATE_QUESTION_MAIN"_s,
            u"W answer notes qa_seq nc critical nc_level na_flg information_note mod_date seq"_s},
        {u"UPDATE_QUESTION_HEAD"_s, copy},
        {u"UPDATE_COPY_QUESTION_SET"_s, copy},
        {u"UPDATE_COPY_QUESTION_TAIL"_s, copy},
        {u"GET_PARENT_SECTION"_s, u"R seq"_s},
        {u"GET_OTHER_SECTIONS_FROM_TEMPLATE"_s, u"R param audit_no"_s},
        {u"GET_NESTED_SECTIONS"_s, u"R seq"_s},
        {u"NV_AUDIT_SECTIONS"_s, u"W section_id suffix parent_seq"_s},
        {u"NV_AUDIT_SEC_QUESTIONS"_s, u"W section_id suffix full_suffix create_user modify_user"_s},
        {u"NESTED_SECTIONS_EXIST"_s, u"R seq"_s},
        {u"GET_SECTIONS_REVIEW"_s, u"R parameter"_s},
        {u"GET_SECTION_INFO_REVIEW"_s, u"R parameter"_s},
        {u"GET_UNANSWERED_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_NC_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_ALL_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_NC_TRIGGER_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION"_s, u"R parameter"_s},
        {u"GET_RELATED_AUDITS"_s, u"R audit_no"_s},
        {u"GET_FACILITY_INFO"_s, u"R visit_number"_s},
        {u"SUB_GET_ACTUAL_TIMES"_s, u"R parameter"_s},
        {u"GET_AUDITS"_s, u"R parameter"_s},
        {u"GET_AUDITS_FOR_SIG"_s, u"R parameter"_s},
        {u"GET_SIGNATURES_SET"_s, u"R visitNumber"_s},
        {u"GET_CONTACT_INFORMATION"_s, u"R seq"_s},
        {u"GET_CONTACT_INFO"_s, u"R seq"_s},
        {u"GET_SALUTATIONS"_s, u"R"_s},
        {u"UPDATE_AUDIT_CONTACT"_s, u"W contact user now visit_no"_s},
        {u"UPDATE_SET_ACTUAL"_s, u"W start_actual end_actual visit_number"_s},
        {u"UPDATE_SET_PERFORM"_s, u"W start_actual end_actual now user visit_number"_s},
        {u"UPDATE_FACILITY_HOURS"_s, u"W hours user now code"_s},
        {u"UPDATE_FACILITY_DIRECTIONS"_s, u"W directions user now code"_s},
        {u"DELETE_EXISTING_ATTACHMENTS"_s, u"W auditNo"_s},
        {u"RECORD_DELETE_EXISTING_ATTACHMENTS"_s, u"W record_user record_date auditNo"_s},
        {u"INSERT_ENTRY"_s,
            u"W seq cuspx_seq salutation_type first_name last_name prim_ph alt_ph1 alt_ph2 fax email_address "
            "address_line1 address_line2 address_line3 city postal_code comments job_title "
            "addr_same_as_cus_flg "
            "date user"_s},
        {u"UPDATE_ENTRY"_s,
            u"W salutation_type first_name last_name prim_ph alt_ph1 alt_ph2 fax email_address address_line1 "
            "address_line2 address_line3 city postal_code comments job_title addr_same_as_cus_flg "
            "modify_user "
            "modify_date seq"_s},
        {u"MASTER_QUERY"_s, u"R visit_no"_s},
        {u"AUDITS_QUERY"_s, u"R visit_no"_s},
        {u"AUDIT_DAYS_QUERY"_s, u"R visit_no"_s},
        {u"GET_AUDITS_VV"_s, u"R visit_no"_s},
        {u"GET_AUDITS_FOR_DOCS"_s, u"R audit_no"_s},
        {u"RELATED_DOCS_AR_QUERY"_s, u"R audit_no"_s},
        {u"RELATED_DOCS_CAR_QUERY"_s, u"R audit_no"_s},
        {u"GET_ARFS"_s, u"R facility_code"_s},
        {u"GET_MISC_REPORTS"_s, u"R facility_code"_s},
        {u"GET_MISC_ATTACHMENTS"_s, u"R visit_no"_s},
        {u"GET_FACILITY_BY_VISIT_NO"_s, u"R visit_no"_s},
        {u"GET_BASE_AUDIT"_s, u"R param"_s},
        {u"GET_AUDIT_INFO"_s, u"R param"_s},
        {u"GET_NOTES_PVA"_s, u"R audit_no"_s},
        {u"SAVE_NOTES_PVA"_s, u"W note user now audit_no"_s},
        {u"GET_FACILITY_PVA"_s, u"R audit_no"_s},
        {u"GET_EMP_NO_PVA"_s, u"R user"_s},
        {u"GET_TYPES"_s, u"R"_s},
        {u"INSERT_ATTACHMENT_PVA"_s,
            u"W id facility_code object_type object_ref attachment_type attachment_name description "
            u"attachment "
            "nvat_attribute1 nvat_attribute2 nvat_attribute3 create_date create_user nvat_attribute4"_s},
        {u"CHECK_SPECIAL"_s, u"R audit_no"_s},
        {u"GET_SEARCH_AUDIT_COUNTRIES"_s, u"R"_s},
        {u"GET_SEARCH_AUDIT_FORM_STATE"_s, u"R code"_s},
        {u"GET_SEARCH_AUDIT_TYPE"_s, u"R"_s},
        {u"GET_SEARCH_AUDIT_PERIOD"_s, u"R type"_s},
        {u"GET_SEARCH_AUDIT_ROUND"_s, u"R type"_s},
        {u"GET_SEARCH_AUDIT_STATUS"_s, u"R"_s},
        {u"audCols"_s, u"R"_s},
        {u"audFrom"_s, u"R"_s},
        {u"audBaseWhere"_s, u"R"_s},
        {u"visitCols"_s, u"R"_s},
        {u"visitFrom"_s, u"R"_s},
        {u"visitBaseWhere"_s, u"R"_s},
        {u"GET_VISIT_TIMES"_s, u"R visit_no"_s},
        {u"SQL_SAVE_STATEMENT"_s, u"W start_date end_date user visit_no"_s},
        {u"UPDATE_AUDIT_PERFORM"_s, u"W start_date end_date user visit_no"_s},
        {u"ADD_VISIT_HISTORY"_s,
            u"W visit_no from_sched_start_date to_sched_start_date from_sched_end_date to_sched_end_date now user"_s},
    };
    return expected;
}

} // namespace

// Each test but the prepare test makes its own Live, so what one writes cannot reach another. The
// prepare test shares one schema file between its rows and opens it read-only.
class tst_AuditMasterSql : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so a problem that the database code only logs as a Qt warning
    // still fails the test that caused it.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void everyStatementPreparesAgainstTheSchema_data();
    void everyStatementPreparesAgainstTheSchema();

    void sectionLists();
    void tableSectionsFoldIntoOneRow();
    void questionBaseSelectAndFragments();
    void triggerCountsAndTriggeredQuestions();
    void answerOptionsAndDetails();
    void policiesAndPredefinedNotes();
    void attachments();
    void reviewLists();
    void visitInformationAndContacts();
    void visitViewAndDocuments();
    void performVisitAuditList();
    void searchPiecesAndCriteria();

    void updateSetsDirtyFlagThroughTriggers();
    void answerCopyTouchesOnlyRelatedAudits();
    void sectionRepeatCopiesWithNestedSections();
    void performNowReschedules();
};

void tst_AuditMasterSql::everyStatementPreparesAgainstTheSchema_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const QList<Sql::Entry> entries = Sql::entries();
    // The extra one is PARAMETER, which is skipped below because it is a parameter name and not a
    // statement. Together with the lookup of each name, this count makes the test fail both when a
    // statement is added without a line in the table and when a line outlives its statement.
    QCOMPARE(entries.size(), expectedStatements().size() + 1);
    for (const Sql::Entry &entry : entries) {
        const QString name = QString::fromLatin1(entry.name);
        if (name == u"PARAMETER"_s)
            continue;
        QVERIFY2(expectedStatements().contains(name), entry.name);
        // The row is named after the catalogue entry, so a failing row tells which statement is
        // broken.
        QTest::newRow(entry.name) << composed(name, *entry.sql) << expectedStatements().value(name);
    }
}

// Preparing makes SQLite resolve tables and columns against the schema, so a misspelt name fails
// here without data or execution. The compiled statement is then asked whether it writes and which
// parameters it has, and both are compared with the table.
void tst_AuditMasterSql::everyStatementPreparesAgainstTheSchema()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(Sql::PARAMETER, u":parameter"_s);

    // Storage and path are static, so the schema file is built when the first row runs and reused
    // by the others. If it cannot be built no row could give a meaningful result, so qFatal ends
    // the program.
    static test::TestStorage storage;
    static const QString path = [] {
        const QString file = storage.filePath(u"schema.db"_s);
        FixtureBuilder fixture(file);
        if (!fixture.finish())
            qFatal("fixture: %s", qPrintable(fixture.errorText()));
        // The application's own table that the user read needs.
        QString error;
        if (!test::runSqlOnFile(file, Database::usersTableSql(), &error))
            qFatal("users: %s", qPrintable(error));
        return file;
    }();

    sqlite3 *db = nullptr;
    // Read-only access is enough even for the W statements: SQLite compiles them without touching
    // the file, and they are never stepped.
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Guards run in reverse order, so the statement is finalized before the connection is closed.
    // The other way round, sqlite3_close would refuse with SQLITE_BUSY and leave the connection
    // open.
    auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // SQLite compiles the first statement only and points tail behind it. The pointer leads into
    // text, so text has to live until tail has been checked.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail);
    // The guard captures the value of stmt, so it must be created after the prepare call. After a
    // failed prepare the value is null, which sqlite3_finalize accepts as a no-op.
    auto finalize = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
    QVERIFY2(rc == SQLITE_OK, sqlite3_errmsg(db));
    // Empty text or a lone comment prepares with SQLITE_OK but yields no statement, so the result
    // code alone is not enough.
    QVERIFY(stmt);
    // One statement, nothing left over after it.
    QVERIFY2(QByteArray(tail).trimmed().isEmpty(), tail);

    QStringList expectedNames = expected.split(u' ', Qt::SkipEmptyParts);
    // The kind letter is taken off the list here, which leaves only the parameter names for the
    // comparison below.
    const bool writes = expectedNames.takeFirst() == u"W"_s;
    QCOMPARE(!sqlite3_stmt_readonly(stmt), writes);
    QStringList names;
    // Bind positions start at 1, not 0. The first character of each name is its colon and is
    // dropped; a nameless ? would give an empty name and so fail the comparison.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
        names.append(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1));
    names.sort();
    expectedNames.sort();
    QCOMPARE(names, expectedNames);
}

// Walks the section tree of AUD-1 from the top level to the nested section and back up to its
// parent, comparing the lists that different statements give for the same sections. The template
// read comes last because it adds a second template to the database.
void tst_AuditMasterSql::sectionLists()
{
    Live live;
    QVERIFY2(live.ok, qPrintable(live.error));

    const QList<QVariantMap> top = live.read(Sql::QUERY_INITIALIZE, {{u":parameter"_s, audit1}});
    // Cold storage is part of the audit but hangs under Storage, so the top-level list must leave
    // it out. The order is the display order: Storage has display number 1 and Hygiene 2.
    QCOMPARE(column(top, u"SEQ"_s),
        (QStringList{sectionKey(audit1, S::SECTION_STORAGE), sectionKey(audit1, S::SECTION_HYGIENE)}));
    QCOMPARE(column(top, u"SECTION_NAME"_s), (QStringList{u"Storage"_s, u"Hygiene"_s}));
    QCOMPARE(top.first().value(u"NA_FLG"_s).toString(), u"N"_s);
    QCOMPARE(top.last().value(u"SEC_DSP_ID"_s).toString(), u"2"_s);

    const QList<QVariantMap> nested = live.read(
        Sql::QUERY_SECTIONS_FROM_SECTION, {{u":parameter"_s, sectionKey(audit1, S::SECTION_STORAGE)}});
    QCOMPARE(column(nested, u"SEQ"_s), QStringList{sectionKey(audit1, S::SECTION_COLD)});
    // The nested list has no NA_FLG column, unlike the top-level one. The check uses contains
    // because a null value would look the same as a missing column.
    QVERIFY(!nested.first().contains(u"NA_FLG"_s));

    // The maximum is stored as 1050 and read back as 10.5, so GET_SECTIONS_FROM_ROOT divides it by
    // 100. Code that writes this column has to store hundredths.
    QVERIFY(live.write(Transaction().addStatement(
        u"UPDATE nv_audit_sections SET MAX_SECTION_SCORE = 1050, SCORE = 7 WHERE SEQ = :seq"_s,
        QVariantMap{{u":seq"_s, sectionKey(audit1, S::SECTION_STORAGE)}})));
    const QList<QVariantMap> root = live.read(Sql::GET_SECTIONS_FROM_ROOT, {{u":param"_s, audit1}});
    // Both top-level statements must give the same sections in the same order.
    QCOMPARE(column(root, u"SEQ"_s), column(top, u"SEQ"_s));
    QCOMPARE(root.first().value(u"MAX_SECTION_SCORE"_s).toDouble(), 10.5);
    QCOMPARE(root.first().value(u"SCORE_APPLICABLE_FLG"_s).toString(), u"Y"_s);

    const QList<QVariantMap> children = live.read(
        Sql::GET_SECTIONS_FROM_SECTION, {{u":parameter"_s, sectionKey(audit1, S::SECTION_STORAGE)}});
    QCOMPARE(column(children, u"SEQ"_s), QStringList{sectionKey(audit1, S::SECTION_COLD)});
    QCOMPARE(children.first().value(u"SEC_DSP_ID"_s).toString(), u"1.1"_s);

    const QList<QVariantMap> options
        = live.read(Sql::QUERY_SECTION_OPTIONS, {{u":parameter"_s, sectionKey(audit1, S::SECTION_STORAGE)}});
    QCOMPARE(options.size(), 1);
    QCOMPARE(options.first().value(u"REPEATED_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(options.first().value(u"NA_ALLOWED_FLG"_s).toString(), u"Y"_s);

    // The ancestor walk stays inside the audit, though AUD-2 shares the template.
    const QList<QVariantMap> parents
        = live.read(Sql::QUERY_SECTION_PARENT_NA, {{u":parameter"_s, sectionKey(audit1, S::SECTION_COLD)}});
    QCOMPARE(column(parents, u"SEQ"_s), QStringList{sectionKey(audit1, S::SECTION_STORAGE)});
    // A top-level section has no ancestors, so the walk returns nothing for it, and in particular
    // not the section itself.
    QVERIFY(
        live.read(Sql::QUERY_SECTION_PARENT_NA, {{u":parameter"_s, sectionKey(audit1, S::SECTION_STORAGE)}})
            .isEmpty());

    // The latest template of the audit type, whatever its dates.
    QVERIFY(live.write(Transaction().addStatement(
        u"INSERT INTO nv_audit_templates (SEQ, AUDIT_TYPE, EFF_DATE) VALUES (101, 'FOOD', :eff)"_s,
        QVariantMap{{u":eff"_s, QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)}})));
    const QList<QVariantMap> tpl = live.read(Sql::QUERY_TEMPLATE, {{u":audit_no"_s, audit1}});
    QCOMPARE(tpl.size(), 1);
    QCOMPARE(tpl.first().value(u"SEQ"_s).toInt(), 101);
    QCOMPARE(tpl.first().value(u"AUDIT_TYPE"_s).toString(), u"FOOD"_s);
}

// A template section whose ATS_ATTRIBTE3 is TABLE is listed once however many copies the audit
// holds, while other sections get one row per copy. The six top-level rows here, one for Storage,
// two for Hygiene and three for Equipment, must come back as four.
void tst_AuditMasterSql::tableSectionsFoldIntoOneRow()
{
    Live live([](FixtureBuilder &f) {
        f.addSection(13, S::TEMPLATE, u"Equipment"_s, 4, {{u"ATS_ATTRIBTE3"_s, u"TABLE"_s}});
        f.addAuditSection(audit1, 13, 1);
        f.addAuditSection(audit1, 13, 2);
        f.addAuditSection(audit1, 13, 3);
        // A repeatable section that is no table keeps a row per copy.
        f.addAuditSection(audit1, S::SECTION_HYGIENE, 2);
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QList<QVariantMap> rows = live.read(Sql::QUERY_INITIALIZE, {{u":parameter"_s, audit1}});
    // The row for the table carries the key of its first copy, AUD-1-13-01.
    QCOMPARE(column(rows, u"SEQ"_s),
        (QStringList{sectionKey(audit1, S::SECTION_STORAGE), sectionKey(audit1, S::SECTION_HYGIENE),
            sectionKey(audit1, S::SECTION_HYGIENE, 2), sectionKey(audit1, 13)}));
    // The second Hygiene copy shows its number in its name, Hygiene-02, while first copies carry
    // the bare name.
    QCOMPARE(column(rows, u"SECTION_NAME"_s),
        (QStringList{u"Storage"_s, u"Hygiene"_s, u"Hygiene-02"_s, u"Equipment"_s}));
    QCOMPARE(rows.last().value(u"ATS_ATTRIBTE3"_s).toString(), u"TABLE"_s);
}

// GET_QUESTIONS_FROM_SECTION has no condition of its own for the section or question, so each read
// here appends one of the fragments and binds both :parameter and :mod_date. One question is
// checked column by column, then the order, the nulls and the joins that can drop a row.
void tst_AuditMasterSql::questionBaseSelectAndFragments()
{
    Live live([](FixtureBuilder &f) {
        // An attachment belongs to a question through NVAT_ATTRIBUTE2 with the value QUESTION and
        // NVAT_ATTRIBUTE3 with the question's key. This one row is what ATTACH_COUNT has to find.
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"photo1"_s}, {u"NVAT_ATTRIBUTE2"_s, u"QUESTION"_s},
                {u"NVAT_ATTRIBUTE3"_s, questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN)}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC);
    const QString storage = sectionKey(audit1, S::SECTION_STORAGE);

    const QList<QVariantMap> rows = live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_SECTION_WHERE,
        {{u":parameter"_s, storage}, {u":mod_date"_s, now}});
    // The trigger question of the section waits until an answer adds it.
    QCOMPARE(rows.size(), 1);
    // A reference into rows, valid as long as that list lives and is not changed.
    const QVariantMap &q = rows.first();
    QCOMPARE(q.value(u"SEQ"_s).toString(), questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN));
    QCOMPARE(q.value(u"AUS_SEQ"_s).toString(), storage);
    QCOMPARE(q.value(u"AUDIT_NO"_s).toString(), audit1);
    // The text is the French translation, although the answer below stays "Yes": the answer column
    // holds the untranslated value.
    QCOMPARE(q.value(u"QUES_TEXT"_s).toString(), u"La zone de stockage est-elle propre ?"_s);
    QCOMPARE(q.value(u"ANSWER"_s).toString(), u"Yes"_s);
    QCOMPARE(q.value(u"QA_SEQ"_s).toInt(), S::OPTION_CLEAN_YES);
    QCOMPARE(q.value(u"INFORMATION_NOTE"_s).toString(), u"Look behind the shelves."_s);
    QCOMPARE(q.value(u"INFORMATION_NOTE_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(q.value(u"ANSWER_TYPE"_s).toString(), u"RADIO"_s);
    QCOMPARE(q.value(u"SAME_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(q.value(u"QUES_DSP_ID"_s).toString(), u"1.1"_s);
    QCOMPARE(q.value(u"QUES_NA"_s).toString(), u"N"_s);
    QCOMPARE(q.value(u"EXCL_QUES_FRM_CALC_FLG"_s).toString(), u"N"_s);
    // One trigger is linked to the question's options in the template, but no child question
    // exists in the audit, so one is counted and none is filled.
    QCOMPARE(q.value(u"NUM_TRIGGERS"_s).toInt(), 1);
    QCOMPARE(q.value(u"NUM_FILLED_TRIGGERS"_s).toInt(), 0);
    QCOMPARE(q.value(u"NC_POSSIBLE"_s).toInt(), 1);
    QCOMPARE(q.value(u"POLICY_COUNT"_s).toInt(), 1);
    QCOMPARE(q.value(u"ALT_POLICY_COUNT"_s).toInt(), 0);
    QCOMPARE(q.value(u"ATTACH_COUNT"_s).toInt(), 1);
    // Here the count covers the predefined notes that can be chosen, N1 and N2, although none is
    // ticked yet.
    QCOMPARE(q.value(u"PREDEF_COUNT"_s).toInt(), 2);
    // The policy dates from before :mod_date.
    QCOMPARE(q.value(u"RECENT_POLICY"_s).toString(), u"N"_s);
    // Six months before 10 March 2026 is 10 September 2025. The policy is older than the first
    // date and newer than the second, so the flag turns from N to Y with nothing but :mod_date
    // changed.
    const QList<QVariantMap> early = live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_QUESTION_WHERE,
        {{u":parameter"_s, q.value(u"SEQ"_s)}, {u":mod_date"_s, now.addMonths(-6)}});
    QCOMPARE(early.size(), 1);
    QCOMPARE(early.first().value(u"RECENT_POLICY"_s).toString(), u"Y"_s);

    // Hygiene holds HANDS (no default answer) and CLEAN, in template order.
    const QList<QVariantMap> hygiene
        = live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_SECTION_WHERE_INCLUSIVE,
            {{u":parameter"_s, sectionKey(audit1, S::SECTION_HYGIENE)}, {u":mod_date"_s, now}});
    QCOMPARE(column(hygiene, u"QUES_DSP_ID"_s), (QStringList{u"2.1"_s, u"2.2"_s}));
    // These three must be null, not N or an empty text: the question has no default answer and so
    // no chosen option, and it names no policy.
    QVERIFY(hygiene.first().value(u"ANSWER"_s).isNull());
    QVERIFY(hygiene.first().value(u"EXCL_QUES_FRM_CALC_FLG"_s).isNull());
    QVERIFY(hygiene.first().value(u"RECENT_POLICY"_s).isNull());
    // Untranslated text where no translation exists.
    QCOMPARE(hygiene.first().value(u"QUES_TEXT"_s).toString(), u"Do staff wash their hands?"_s);

    // An unknown key must give an empty list. A select with counts in it could otherwise produce a
    // row of nulls and zeros, which a caller would take for a question.
    QVERIFY(live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_QUESTION_WHERE,
                    {{u":parameter"_s, u"AUD-1-10-999-1"_s}, {u":mod_date"_s, now}})
                .isEmpty());

    // Without the facility's customer row the question is never returned.
    QVERIFY(live.write(Transaction().addStatement(u"UPDATE customers SET CODE = 'GONE' WHERE SEQ = 1"_s)));
    QVERIFY(live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_SECTION_WHERE,
                    {{u":parameter"_s, storage}, {u":mod_date"_s, now}})
                .isEmpty());
}

// Uses AUD-2 so that AUD-1, which keeps its answer "Yes", can show that triggered questions do not
// leak between audits. The test reads the counts without an answer, then answers "No" together
// with the child question, and reads again.
void tst_AuditMasterSql::triggerCountsAndTriggeredQuestions()
{
    Live live([](FixtureBuilder &f) {
        // Unanswered in AUD-2, so neither option is chosen there.
        f.execute(
            u"UPDATE nv_audit_sec_questions SET QA_SEQ = NULL, ANSWER = NULL WHERE AUDIT_NO = 'AUD-2'"_s);
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QString storage2 = sectionKey(audit2, S::SECTION_STORAGE);
    const QString clean2 = questionKey(audit2, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);

    // Unanswered: the base select counts links over all options, the list
    // only those of the chosen option.
    QCOMPARE(live.value(u"SELECT NUM_TRIGGERS FROM ("_s + Sql::GET_QUESTIONS_FROM_SECTION
                         + Sql::SQL_SECTION_WHERE + u")"_s,
                     {{u":parameter"_s, storage2}, {u":mod_date"_s, QDateTime::currentDateTimeUtc()}})
                 .toInt(),
        1);
    // The same question shows 1 in the base select above and 0 here, so the two NUM_TRIGGERS
    // columns must not be used for each other.
    QList<QVariantMap> list = live.read(Sql::QUERY_QUESTIONS_FROM_SECTION, {{u":parameter"_s, storage2}});
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().value(u"NUM_TRIGGERS"_s).toInt(), 0);
    QCOMPARE(list.first().value(u"QUES_TEXT"_s).toString(), u"La zone de stockage est-elle propre ?"_s);

    // Answer "No" and add the triggered question below it.
    const QString pest2 = questionKey(audit2, S::SECTION_STORAGE, S::TQ_STORAGE_PEST);
    // The answer and its child question go into one transaction, so the database never holds an
    // option with a trigger but without the triggered question. 5001 is the option "No", and 201
    // is the template question named TQ_STORAGE_PEST.
    Transaction answer;
    answer.addStatement(
        u"UPDATE nv_audit_sec_questions SET QA_SEQ = 5001, ANSWER = 'No', AUSQ_ATTRIBUTE2 = 'MAJOR' "
        "WHERE SEQ = :seq"_s,
        QVariantMap{{u":seq"_s, clean2}});
    answer.addStatement(u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
                        "PARENT_AUSQ_SEQ, SCORE) VALUES (:seq, :audit, :aus, 201, 1002, :parent, 3)"_s,
        QVariantMap{
            {u":seq"_s, pest2}, {u":audit"_s, audit2}, {u":aus"_s, storage2}, {u":parent"_s, clean2}});
    QVERIFY(live.write(answer));

    list = live.read(Sql::QUERY_QUESTIONS_FROM_SECTION, {{u":parameter"_s, storage2}});
    // Still one row: the child has a PARENT_AUSQ_SEQ and is not listed beside its parent. NC_LEVEL
    // comes back as MAJOR, the value written to AUSQ_ATTRIBUTE2.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().value(u"NUM_TRIGGERS"_s).toInt(), 1);
    QCOMPARE(list.first().value(u"NC_LEVEL"_s).toString(), u"MAJOR"_s);

    const QList<QVariantMap> triggered = live.read(Sql::GET_TRIGGER_QUESTIONS, {{u":parameter"_s, clean2}});
    QCOMPARE(column(triggered, u"SEQ"_s), QStringList{pest2});
    QCOMPARE(triggered.first().value(u"SCORE"_s).toInt(), 3);
    // AUD-1 answered "Yes": nothing triggered, and AUD-2's child is not its own.
    QVERIFY(live.read(Sql::GET_TRIGGER_QUESTIONS,
                    {{u":parameter"_s, questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN)}})
                .isEmpty());

    // The null date bound here is enough, since only keys and counts are checked and :mod_date
    // serves the RECENT_POLICY column.
    const QList<QVariantMap> children = live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_QUESTION_TRIGGER,
        {{u":parameter"_s, clean2}, {u":mod_date"_s, QDateTime()}});
    QCOMPARE(column(children, u"SEQ"_s), QStringList{pest2});
    // NUM_FILLED_TRIGGERS counts child rows of the audit, so the insert above brings it from 0 to
    // 1.
    QCOMPARE(live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_SECTION_WHERE,
                     {{u":parameter"_s, storage2}, {u":mod_date"_s, QDateTime()}})
                 .first()
                 .value(u"NUM_FILLED_TRIGGERS"_s)
                 .toInt(),
        1);
    // Inclusive lists the child too; the plain fragment does not.
    QCOMPARE(live.read(Sql::GET_QUESTIONS_FROM_SECTION + Sql::SQL_SECTION_WHERE_INCLUSIVE,
                     {{u":parameter"_s, storage2}, {u":mod_date"_s, QDateTime()}})
                 .size(),
        2);
}

// The options of a question depend on two keys: the master question in :seq gives the answers, and
// the audit question in :oasq_seq gives the template details that say which of them apply and with
// which effect.
void tst_AuditMasterSql::answerOptionsAndDetails()
{
    Live live;
    QVERIFY2(live.ok, qPrintable(live.error));
    const QString clean1 = questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    const QList<QVariantMap> options
        = live.read(Sql::QUERY_ANSWER_OPTIONS, {{u":seq"_s, S::QUESTION_CLEAN}, {u":oasq_seq"_s, clean1}});
    QCOMPARE(column(options, u"SEQ"_s), (QStringList{u"5000"_s, u"5001"_s, u"5002"_s}));
    // "Yes" alone has a translation, so ANSWER mixes languages while RAW_ANSWER stays as defined.
    // The sample question stores "Yes" and not "Oui", so what is saved has to come from
    // RAW_ANSWER.
    QCOMPARE(column(options, u"ANSWER"_s), (QStringList{u"Oui"_s, u"No"_s, u"Not applicable"_s}));
    QCOMPARE(column(options, u"RAW_ANSWER"_s), (QStringList{u"Yes"_s, u"No"_s, u"Not applicable"_s}));
    QCOMPARE(column(options, u"CA_APPLICABLE_FLG"_s), (QStringList{u"N"_s, u"Y"_s, u"N"_s}));
    // The empty strings stand for null: column() turns both into the same text.
    QCOMPARE(column(options, u"CA_LEVEL"_s), (QStringList{QString(), u"MAJOR"_s, QString()}));
    QCOMPARE(column(options, u"QUES_NA"_s), (QStringList{u"N"_s, u"N"_s, u"Y"_s}));

    // The same master question in Hygiene has no detail for "Not applicable".
    const QList<QVariantMap> hygiene = live.read(Sql::QUERY_ANSWER_OPTIONS,
        {{u":seq"_s, S::QUESTION_CLEAN},
            {u":oasq_seq"_s, questionKey(audit1, S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN)}});
    QCOMPARE(column(hygiene, u"SEQ"_s), (QStringList{u"5000"_s, u"5001"_s}));

    // The same facts for a single option. FILLED_TRIGGERS is 1 for "No" and 0 for "Yes", although
    // AUD-1 is answered "Yes" and has no child question, so here the value follows the option
    // asked about and not the rows of the audit.
    const QList<QVariantMap> detail
        = live.read(Sql::GET_QUESTION_DETAILS, {{u":qa_seq"_s, S::OPTION_CLEAN_NO}, {u":seq"_s, clean1}});
    QCOMPARE(detail.size(), 1);
    QCOMPARE(detail.first().value(u"CA_APPLICABLE_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(detail.first().value(u"CA_LEVEL"_s).toString(), u"MAJOR"_s);
    QCOMPARE(detail.first().value(u"FILLED_TRIGGERS"_s).toInt(), 1);
    QCOMPARE(live.read(Sql::GET_QUESTION_DETAILS, {{u":qa_seq"_s, S::OPTION_CLEAN_YES}, {u":seq"_s, clean1}})
                 .first()
                 .value(u"FILLED_TRIGGERS"_s)
                 .toInt(),
        0);

    // Without the customer row reached through the facility: no options.
    QVERIFY(live.write(Transaction().addStatement(u"UPDATE nv_facility SET CUS_SEQ = 99"_s)));
    QVERIFY(live.read(Sql::QUERY_ANSWER_OPTIONS, {{u":seq"_s, S::QUESTION_CLEAN}, {u":oasq_seq"_s, clean1}})
                .isEmpty());
}

// Covers the policy list, then the life of a predefined note: offered, ticked with a text, saved
// again and unticked. Each save changes the state the next check expects, so their order matters.
void tst_AuditMasterSql::policiesAndPredefinedNotes()
{
    Live live([](FixtureBuilder &f) {
        // Both template questions that ask CLEAN name the policy now.
        f.execute(u"UPDATE nv_at_sec_questions SET POLICY_NO = 'P1' WHERE SEQ = 204"_s);
        f.insert(u"nv_policies_tl"_s,
            {{u"POLICY_NO"_s, u"P1"_s}, {u"LOCALE"_s, u"fr_FR"_s},
                {u"POLICY_TEXT"_s, u"Les zones de stockage restent propres."_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QString clean1 = questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);

    // Two template questions now name P1, but the policy must be listed once. Its text comes from
    // the fr_FR row, while the name stays untranslated.
    const QList<QVariantMap> policies = live.read(Sql::QUERY_POLICIES, {{u":question_id"_s, clean1}});
    QCOMPARE(policies.size(), 1);
    QCOMPARE(policies.first().value(u"POLICY_NAME"_s).toString(), u"Storage hygiene"_s);
    QCOMPARE(
        policies.first().value(u"POLICY_TEXT"_s).toString(), u"Les zones de stockage restent propres."_s);
    // The count is 2 for the single policy above: it counts the template questions that ask CLEAN
    // and name a policy, 200 in Storage and 204 in Hygiene. It tells whether there is a policy,
    // not how many rows the list will have.
    QCOMPARE(live.value(u"SELECT POLICY_COUNT FROM ("_s + Sql::GET_QUESTIONS_FROM_SECTION
                         + Sql::SQL_QUESTION_WHERE + u")"_s,
                     {{u":parameter"_s, clean1}, {u":mod_date"_s, QDateTime::currentDateTimeUtc()}})
                 .toInt(),
        2);
    // A question whose template question names no policy has none.
    QVERIFY(live.read(Sql::QUERY_POLICIES,
                    {{u":question_id"_s, questionKey(audit1, S::SECTION_HYGIENE, S::TQ_HYGIENE_HANDS)}})
                .isEmpty());

    // The list offers all notes of the question, ticked or not. AUSQ_SEQ says which: null means
    // unticked, the question's key means ticked. N1 appears translated, and N2 falls back to its
    // untranslated text.
    QList<QVariantMap> notes = live.read(Sql::QUERY_PREDEFINED_NOTES, {{u":parameter"_s, clean1}});
    QCOMPARE(column(notes, u"CODE"_s), (QStringList{u"N1"_s, u"N2"_s}));
    QCOMPARE(column(notes, u"NOTE_TEXT"_s), (QStringList{u"Saleté au sol"_s, u"Boxes block the aisle"_s}));
    QVERIFY(notes.first().value(u"AUSQ_SEQ"_s).isNull());

    // Save as the checklist does: tick N1 with a text, untick N2.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The delete takes only the three key parameters, so the text, date and user are bound for a
    // ticked note alone. Bind calls return the statement, which allows the chain to go on inside
    // the if.
    auto save = [&](const QString &code, bool ticked, const QVariant &text) {
        SqlStatement statement(ticked ? Sql::INSERT_PREDEFINED_NOTE : Sql::DELETE_PREDEFINED_NOTE);
        statement.bind(u":sqID"_s, clean1).bind(u":bu"_s, u"BU1"_s).bind(u":code"_s, code);
        if (ticked)
            statement.bind(u":addnotes"_s, text).bind(u":date"_s, now).bind(u":user"_s, u"jsmith"_s);
        return statement;
    };
    // N2 was never stored, so its delete finds nothing. That is no error and must not make the
    // transaction fail, since the checklist saves unticked notes this way too.
    QVERIFY(live.write(Transaction()
                           .addStatement(save(u"N1"_s, true, u"near the door"_s))
                           .addStatement(save(u"N2"_s, false, {}))));
    notes = live.read(Sql::QUERY_PREDEFINED_NOTES, {{u":parameter"_s, clean1}});
    QCOMPARE(notes.first().value(u"AUSQ_SEQ"_s).toString(), clean1);
    QCOMPARE(notes.first().value(u"ADDL_NOTES"_s).toString(), u"near the door"_s);
    QVERIFY(notes.last().value(u"AUSQ_SEQ"_s).isNull());
    // Saved again unchanged: the row is replaced, not doubled.
    QVERIFY(live.write(Transaction().addStatement(save(u"N1"_s, true, u"near the door"_s))));
    QCOMPARE(live.value(u"SELECT COUNT(*) AS N FROM nv_audit_qdtl_adnl_note"_s).toInt(), 1);
    // Unticked and saved: no row is left.
    QVERIFY(live.write(Transaction().addStatement(save(u"N1"_s, false, {}))));
    QCOMPARE(live.value(u"SELECT COUNT(*) AS N FROM nv_audit_qdtl_adnl_note"_s).toInt(), 0);
}

// Stores one question attachment, one audit attachment and two rounds of signatures, and reads
// them through the statements that select by mode, audit or job. The fixture adds the attachment
// types, of which only those abbreviated AUDIT may be offered as choices.
void tst_AuditMasterSql::attachments()
{
    Live live([](FixtureBuilder &f) {
        f.addReferenceCode(u"ATTACHMENTTYPE_AU"_s, u"PERMIT"_s, u"Permit"_s,
            {{u"RV_ABBREVIATION"_s, u"AUDIT"_s}, {u"RV_HIGH_VALUE"_s, u"2"_s}});
        f.addReferenceCode(u"ATTACHMENTTYPE_AU"_s, u"FLOOR"_s, u"Floor plan"_s,
            {{u"RV_ABBREVIATION"_s, u"AUDIT"_s}, {u"RV_HIGH_VALUE"_s, u"1"_s}});
        f.addReferenceCode(
            u"ATTACHMENTTYPE_AU"_s, u"JOBDOC"_s, u"Job document"_s, {{u"RV_ABBREVIATION"_s, u"JOB"_s}});
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"srv-job"_s}, {u"ATTACHMENT_TYPE"_s, u"JOBDOC"_s}, {u"NVAT_ATTRIBUTE2"_s, u"JOB"_s},
                {u"NVAT_ATTRIBUTE3"_s, u"J77"_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QString clean1 = questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);

    // Leads from a question's key to its facility and audit, the two values the insert below needs
    // beside the question itself.
    const QList<QVariantMap> where = live.read(Sql::GET_FACILITY_FROM_QUESTION, {{u":param"_s, clean1}});
    QCOMPARE(where.first().value(u"FACILITY_CODE"_s).toString(), u"FAC1"_s);
    QCOMPARE(where.first().value(u"AUDIT_NO"_s).toString(), audit1);

    // 1500 bytes make the two size units visible: the question insert divides by 1024 and stores
    // 1.46484375, the audit insert divides by 1000 and stores 1.5. Both land in NVAT_ATTRIBUTE1
    // and are compared as text, so neither may be rounded on the way.
    const QByteArray bytes(1500, 'x');
    SqlStatement insert(Sql::INSERT_ATTACHMENT);
    insert.bind(u":seq"_s, u"jsmith1700000000123"_s)
        .bind(u":fac_code"_s, u"FAC1"_s)
        .bind(u":audit_no"_s, audit1)
        .bind(u":attach_type"_s, u"PHOTO"_s)
        .bind(u":file_name"_s, u"shelf.jpg"_s)
        .bind(u":description"_s, u"behind the shelf"_s)
        .bind(u":payload"_s, bytes)
        .bind(u":size_in_kb"_s, bytes.size() / 1024.0)
        .bind(u":mode"_s, u"QUESTION"_s)
        .bind(u":question_seq"_s, clean1)
        .bind(u":today"_s, QDateTime::currentDateTimeUtc())
        .bind(u":user"_s, u"jsmith"_s);
    // This statement takes the mode and the reference as nvat_attribute2 and nvat_attribute3,
    // where INSERT_ATTACHMENT calls them mode and question_seq. For an audit attachment the
    // reference is the audit number.
    SqlStatement audit(Sql::INSERT_ATTACHMENT_PVA);
    audit.bind(u":id"_s, u"jsmith1700000000124"_s)
        .bind(u":facility_code"_s, u"FAC1"_s)
        .bind(u":object_type"_s, u"AUDIT"_s)
        .bind(u":object_ref"_s, audit1)
        .bind(u":attachment_type"_s, u"PERMIT"_s)
        .bind(u":attachment_name"_s, u"permit.pdf"_s)
        .bind(u":description"_s, u"the permit"_s)
        .bind(u":attachment"_s, bytes)
        .bind(u":nvat_attribute1"_s, bytes.size() / 1000.0)
        .bind(u":nvat_attribute2"_s, u"AUDIT"_s)
        .bind(u":nvat_attribute3"_s, audit1)
        .bind(u":create_date"_s, QDateTime::currentDateTimeUtc())
        .bind(u":create_user"_s, u"jsmith"_s)
        .bind(u":nvat_attribute4"_s, QVariant());
    QVERIFY(live.write(Transaction().addStatement(insert).addStatement(audit)));

    const QVariantMap scope{{u":seq"_s, clean1}, {u":mode"_s, u"QUESTION"_s}};
    const QList<QVariantMap> full = live.read(Sql::GET_ATTACHMENT, scope);
    QCOMPARE(full.size(), 1);
    QCOMPARE(full.first().value(u"ATTACHMENT"_s).toByteArray(), bytes);
    QCOMPARE(full.first().value(u"NVAT_ATTRIBUTE1"_s).toString(), u"1.46484375"_s);
    // PHOTO is expected to have no meaning among the reference codes, and the attachment must be
    // returned all the same.
    QVERIFY(full.first().value(u"RV_MEANING"_s).isNull());
    QCOMPARE(live.read(Sql::GET_ATTACHMENTS, scope).first().value(u"ATTACHMENT_NAME"_s).toString(),
        u"shelf.jpg"_s);
    // GET_QUESTION_ATTACHMENTS leaves the payload column out altogether, so a list of attachments
    // does not load their bytes.
    QVERIFY(!live.read(Sql::GET_QUESTION_ATTACHMENTS, scope).first().contains(u"ATTACHMENT"_s));

    const QList<QVariantMap> pva = live.read(Sql::GET_ATTACHMENTS_PVA, {{u":audit_no"_s, audit1}});
    QCOMPARE(pva.size(), 1);
    QCOMPARE(pva.first().value(u"RV_MEANING"_s).toString(), u"Permit"_s);
    QCOMPARE(pva.first().value(u"NVAT_ATTRIBUTE1"_s).toString(), u"1.5"_s);
    // The insert has no parameter for ATTACHMENT_CATG, so NONE is put in without the caller's
    // help.
    QCOMPARE(live.value(u"SELECT ATTACHMENT_CATG FROM nv_attachments WHERE ID = 'jsmith1700000000124'"_s)
                 .toString(),
        u"NONE"_s);
    QVERIFY(live.value(u"SELECT NVAT_ATTRIBUTE4 FROM nv_attachments WHERE ID = 'jsmith1700000000124'"_s)
                .isNull());

    const QList<QVariantMap> job = live.read(Sql::GET_ATTACHMENTS_VIEW_VISIT, {{u":job_no"_s, u"J77"_s}});
    QCOMPARE(column(job, u"ID"_s), QStringList{u"srv-job"_s});
    QCOMPARE(job.first().value(u"RV_MEANING"_s).toString(), u"Job document"_s);

    const QList<QVariantMap> types = live.read(Sql::GET_TYPES);
    // JOBDOC is missing because its abbreviation is JOB. The column names are the lower-case label
    // and value, and map keys are case-sensitive, so they have to be spelt this way.
    QCOMPARE(column(types, u"label"_s), (QStringList{u"Floor plan"_s, u"Permit"_s}));
    QCOMPARE(column(types, u"value"_s), (QStringList{u"FLOOR"_s, u"PERMIT"_s}));

    // Signatures: the old one of an audit goes, the new one is counted.
    auto signature = [&](const QString &id, const QString &auditNo) {
        // File name, description, payload, date and user are left out of the map; SQLite takes a
        // parameter that is not bound as null.
        return SqlStatement(Sql::INSERT_ATTACHMENT,
            QVariantMap{{u":seq"_s, id}, {u":fac_code"_s, u"FAC1"_s}, {u":audit_no"_s, auditNo},
                {u":attach_type"_s, u"SIGNATURE"_s}, {u":size_in_kb"_s, u"1"_s}, {u":mode"_s, u"AUDIT"_s},
                {u":question_seq"_s, auditNo}});
    };
    // The second round must replace the signatures of the first: the count stays at 2, one for
    // each audit, and does not grow to 4. The ids differ by round, sig0AUD-1 and then sig1AUD-1,
    // so a missing delete would show in the count and not as a key conflict.
    for (int round = 0; round < 2; ++round) {
        Transaction sign;
        for (const QString &auditNo : {audit1, audit2}) {
            // The delete comes before the insert in the same transaction. In the other order it
            // would take the new signature away as well.
            sign.addStatement(Sql::DELETE_EXISTING_ATTACHMENTS, QVariantMap{{u":auditNo"_s, auditNo}});
            sign.addStatement(signature(u"sig%1%2"_s.arg(round).arg(auditNo), auditNo));
        }
        QVERIFY(live.write(sign));
        QCOMPARE(live.value(Sql::GET_SIGNATURES_SET, {{u":visitNumber"_s, visit}}).toInt(), 2);
    }
    // The audit-level list shows the signature beside the audit attachment.
    QCOMPARE(live.read(Sql::GET_ATTACHMENTS_PVA, {{u":audit_no"_s, audit1}}).size(), 2);
}

// Sets up one non-conforming answer with a triggered child that has no answer, then compares the
// lists of unanswered, non-conforming and all questions, both for a section and for a parent
// question.
void tst_AuditMasterSql::reviewLists()
{
    Live live([](FixtureBuilder &f) {
        // AUD-1-10-200-1 is the CLEAN question of Storage. The option, the answer text and CA_FLG
        // are set together because different lists read different columns.
        f.execute(u"UPDATE nv_audit_sec_questions SET SCORE = 10, QA_SEQ = 5001, ANSWER = 'No', CA_FLG = 'Y' "
                  "WHERE SEQ = 'AUD-1-10-200-1'"_s);
        f.addAuditQuestion(
            audit1, S::SECTION_STORAGE, S::TQ_STORAGE_PEST, 1, {{u"PARENT_AUSQ_SEQ"_s, u"AUD-1-10-200-1"_s}});
        f.insert(u"nv_audit_qdtl_adnl_note"_s,
            {{u"AUSQ_SEQ"_s, u"AUD-1-10-200-1"_s}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N1"_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));

    // Top-level sections not marked N/A; the nested Cold storage has no heading.
    const QList<QVariantMap> sections = live.read(Sql::GET_SECTIONS_REVIEW, {{u":parameter"_s, audit1}});
    QCOMPARE(column(sections, u"SEQ"_s),
        (QStringList{sectionKey(audit1, S::SECTION_STORAGE), sectionKey(audit1, S::SECTION_HYGIENE)}));
    QCOMPARE(sections.first().value(u"AUDIT_STATUS"_s).toString(), u"CREATED"_s);

    const QList<QVariantMap> info = live.read(
        Sql::GET_SECTION_INFO_REVIEW, {{u":parameter"_s, sectionKey(audit1, S::SECTION_HYGIENE)}});
    QCOMPARE(info.first().value(u"SECTION_NAME"_s).toString(), u"Hygiene"_s);
    QCOMPARE(info.first().value(u"SEC_DSP_ID"_s).toString(), u"2"_s);
    QCOMPARE(info.first().value(u"INFORMATION_NOTE_FLG"_s).toString(), u"Y"_s);

    const QVariantMap storage{{u":parameter"_s, sectionKey(audit1, S::SECTION_STORAGE)}};
    const QList<QVariantMap> nc = live.read(Sql::GET_NC_QUESTIONS_FROM_SECTION, storage);
    QCOMPARE(nc.size(), 1);
    // The text is made of the score and its maximum, 10 out of 10, so it is not a number and
    // cannot be summed.
    QCOMPARE(nc.first().value(u"SCORE"_s).toString(), u"10/10"_s);
    QCOMPARE(nc.first().value(u"NUM_TRIGGERS"_s).toInt(), 1);
    // Only the ticked note N1 counts here, whereas PREDEF_COUNT of the base select counts the
    // notes on offer, 2 for this question.
    QCOMPARE(nc.first().value(u"PREDEF_COUNT"_s).toInt(), 1);
    QCOMPARE(nc.first().value(u"QUES_TEXT"_s).toString(), u"La zone de stockage est-elle propre ?"_s);
    QVERIFY(!nc.first().contains(u"HIDE_COLOR"_s));
    // The triggered child is listed only under its parent.
    QVERIFY(live.read(Sql::GET_UNANSWERED_QUESTIONS_FROM_SECTION, storage).isEmpty());
    const QList<QVariantMap> all = live.read(Sql::GET_ALL_QUESTIONS_FROM_SECTION, storage);
    QCOMPARE(all.size(), 1);
    // HIDE_COLOR belongs to the list of all questions only; the list of non-conforming ones above
    // must not have the column.
    QCOMPARE(all.first().value(u"HIDE_COLOR"_s).toString(), u"Y"_s);
    QCOMPARE(all.first().value(u"NUM_TRIGGERS"_s).toInt(), 1);

    const QVariantMap parent{{u":parameter"_s, u"AUD-1-10-200-1"_s}};
    // The child has neither answer nor CA_FLG, so it is found among the unanswered questions of
    // its parent and not among the non-conforming ones.
    QCOMPARE(column(live.read(Sql::GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION, parent), u"SEQ"_s),
        QStringList{u"AUD-1-10-201-1"_s});
    QVERIFY(live.read(Sql::GET_NC_TRIGGER_QUESTIONS_FROM_SECTION, parent).isEmpty());
    const QList<QVariantMap> child = live.read(Sql::GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION, parent);
    QCOMPARE(child.size(), 1);
    // No score and no maximum: the score text is null.
    QVERIFY(child.first().value(u"SCORE"_s).isNull());

    const QList<QVariantMap> hygiene = live.read(Sql::GET_UNANSWERED_QUESTIONS_FROM_SECTION,
        {{u":parameter"_s, sectionKey(audit1, S::SECTION_HYGIENE)}});
    // Both Hygiene questions are expected here, since neither has an answer in the sample.
    QCOMPARE(column(hygiene, u"QUES_DSP_ID"_s), (QStringList{u"2.1"_s, u"2.2"_s}));
    QCOMPARE(hygiene.first().value(u"NUM_TRIGGERS"_s).toInt(), 0);

    // Related audits are the others of the same visit; the audit asked about is not part of its
    // own list.
    QCOMPARE(column(live.read(Sql::GET_RELATED_AUDITS, {{u":audit_no"_s, audit1}}), u"AUDIT_NO"_s),
        QStringList{audit2});

    // A section marked N/A drops out of the review.
    QVERIFY(
        live.write(Transaction().addStatement(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = :seq"_s,
            QVariantMap{{u":seq"_s, sectionKey(audit1, S::SECTION_STORAGE)}})));
    QCOMPARE(column(live.read(Sql::GET_SECTIONS_REVIEW, {{u":parameter"_s, audit1}}), u"SEQ"_s),
        QStringList{sectionKey(audit1, S::SECTION_HYGIENE)});
}

// Reads the visit's facility and contacts, saves them as the information tab does, then creates
// and edits a contact. The facility and customer rows are deleted last, because the earlier parts
// need them.
void tst_AuditMasterSql::visitInformationAndContacts()
{
    Live live([](FixtureBuilder &f) {
        // CON-2 has no MODIFY_FLG. In SQL a null compared with 'D' is neither equal nor unequal,
        // so a plain <> 'D' would hide this contact along with the deleted CON-3.
        f.insert(u"nv_contact_address"_s,
            {{u"SEQ"_s, u"CON-2"_s}, {u"CUSPX_SEQ"_s, 1}, {u"FIRST_NAME"_s, u"Nul"_s}});
        f.insert(u"nv_contact_address"_s,
            {{u"SEQ"_s, u"CON-3"_s}, {u"CUSPX_SEQ"_s, 1}, {u"FIRST_NAME"_s, u"Gone"_s},
                {u"MODIFY_FLG"_s, u"D"_s}});
        // A second programme link of the same customer.
        f.insert(u"cus_prog_xref"_s, {{u"SEQ"_s, 2}, {u"CUS_SEQ"_s, 1}, {u"PROG_CODE"_s, u"OTHER"_s}});
        f.insert(u"nv_contact_address"_s,
            {{u"SEQ"_s, u"CON-4"_s}, {u"CUSPX_SEQ"_s, 2}, {u"FIRST_NAME"_s, u"Other"_s},
                {u"MODIFY_FLG"_s, u"Y"_s}});
        f.addReferenceCode(u"SALUTATION TYPE"_s, u"2"_s, u"Mrs."_s);
        f.addReferenceCode(u"SALUTATION TYPE"_s, u"1"_s, u"Mr."_s);
        f.addReferenceCode(u"SALUTATION TYPE"_s, u"3"_s, u"Dr."_s);
    });
    QVERIFY2(live.ok, qPrintable(live.error));

    const QList<QVariantMap> info = live.read(Sql::GET_FACILITY_INFO, {{u":visit_number"_s, visit}});
    // One row for each audit of the visit, so the facility's columns are repeated.
    QCOMPARE(info.size(), 2);
    const QVariantMap &row = info.first();
    QCOMPARE(row.value(u"FACILITY_CODE"_s).toString(), u"FAC1"_s);
    QCOMPARE(row.value(u"STORE_NO"_s).toString(), u"042"_s);
    QCOMPARE(row.value(u"CUSTOMER_NAME"_s).toString(), u"Corner Grocery"_s);
    QCOMPARE(row.value(u"CUSTOMER_SEQUENCE"_s).toInt(), 1);
    QCOMPARE(row.value(u"ABBREV"_s).toString(), u"OR"_s);
    QCOMPARE(row.value(u"HOURS_AND_CLOSING"_s).toString(), u"8 to 20"_s);
    QCOMPARE(row.value(u"SCHDL_START_DATETIME"_s).toDateTime(),
        QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));

    // Every programme link's contacts; only "D" hides one.
    const QList<QVariantMap> contacts = live.read(Sql::GET_CONTACT_INFORMATION, {{u":seq"_s, 1}});
    QStringList keys = column(contacts, u"SEQ"_s);
    keys.sort();
    QCOMPARE(keys, (QStringList{u"CON-1"_s, u"CON-2"_s, u"CON-4"_s}));
    QCOMPARE(
        live.read(Sql::GET_CONTACT_INFO, {{u":seq"_s, u"CON-1"_s}}).first().value(u"LAST_NAME"_s).toString(),
        u"Store"_s);
    // The expected order is the one in which the fixture inserted the codes, 2, 1 and 3; it
    // follows neither the code nor the ascending label.
    QCOMPARE(
        column(live.read(Sql::GET_SALUTATIONS), u"label"_s), (QStringList{u"Mrs."_s, u"Mr."_s, u"Dr."_s}));

    // The information tab's save, in its order, as one transaction.
    const QDateTime start(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC);
    const QDateTime end = start.addSecs(3 * 3600);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The actual start of 9:30 and the end of 12:30 go to the visit and to the working rows of its
    // audits through two statements with the same times. Both run in one transaction, so the two
    // tables cannot end up with different times.
    Transaction save;
    save.addStatement(Sql::UPDATE_AUDIT_CONTACT,
        QVariantMap{
            {u":contact"_s, u"Sam"_s}, {u":user"_s, u"jsmith"_s}, {u":now"_s, now}, {u":visit_no"_s, visit}});
    save.addStatement(Sql::UPDATE_SET_ACTUAL,
        QVariantMap{{u":start_actual"_s, start}, {u":end_actual"_s, end}, {u":visit_number"_s, visit}});
    save.addStatement(Sql::UPDATE_SET_PERFORM,
        QVariantMap{{u":start_actual"_s, start}, {u":end_actual"_s, end}, {u":now"_s, now},
            {u":user"_s, u"jsmith"_s}, {u":visit_number"_s, visit}});
    save.addStatement(Sql::UPDATE_FACILITY_HOURS,
        QVariantMap{{u":hours"_s, u"7 to 21"_s}, {u":user"_s, u"jsmith"_s}, {u":now"_s, now},
            {u":code"_s, u"FAC1"_s}});
    // The directions are an empty text and not null, which the save has to accept.
    save.addStatement(Sql::UPDATE_FACILITY_DIRECTIONS,
        QVariantMap{
            {u":directions"_s, u""_s}, {u":user"_s, u"jsmith"_s}, {u":now"_s, now}, {u":code"_s, u"FAC1"_s}});
    QVERIFY(live.write(save));

    // The saved actual times come back in the scheduled columns, so this save replaces the planned
    // times of the visit.
    const QList<QVariantMap> times = live.read(Sql::SUB_GET_ACTUAL_TIMES, {{u":parameter"_s, visit}});
    QCOMPARE(times.first().value(u"SCHDL_START_DATETIME"_s).toDateTime(), start);
    QCOMPARE(times.first().value(u"SCHDL_END_DATETIME"_s).toDateTime(), end);
    // Joining with || gives null as soon as one part is null, so YY proves that both flags were
    // set.
    QCOMPARE(live.value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits"_s).toString(), u"YY"_s);
    const QList<QVariantMap> audits = live.read(Sql::GET_AUDITS, {{u":parameter"_s, visit}});
    QCOMPARE(column(audits, u"FAC_AUDIT_CONTACT_NAME"_s), (QStringList{u"Sam"_s, u"Sam"_s}));
    QCOMPARE(live.read(Sql::GET_FACILITY_INFO, {{u":visit_number"_s, visit}})
                 .first()
                 .value(u"HOURS_AND_CLOSING"_s)
                 .toString(),
        u"7 to 21"_s);
    // None of the parameters carries this flag; the statements that change the facility mark the
    // row themselves.
    QCOMPARE(live.value(u"SELECT MODIFY_FLG FROM nv_facility"_s).toString(), u"Y"_s);
    QCOMPARE(column(live.read(Sql::GET_AUDITS_FOR_SIG, {{u":parameter"_s, visit}}), u"AUDIT_NO"_s).size(), 2);

    // A contact made on the device, then edited.
    const QString key = AuditKeys::formatContactKey(u"jsmith"_s, 1700000000123);
    SqlStatement insert(Sql::INSERT_ENTRY);
    insert.bind(u":seq"_s, key).bind(u":cuspx_seq"_s, 1).bind(u":first_name"_s, u"New"_s);
    insert.bind(u":last_name"_s, u"Person"_s).bind(u":addr_same_as_cus_flg"_s, u"Y"_s);
    insert.bind(u":date"_s, now).bind(u":user"_s, u"jsmith"_s);
    // Seven parameters are bound above and these 13 make up the 20 that INSERT_ENTRY takes. They
    // are bound as null explicitly, so that the update below can take over the complete list.
    for (const QString &name : {u"salutation_type"_s, u"prim_ph"_s, u"alt_ph1"_s, u"alt_ph2"_s, u"fax"_s,
             u"email_address"_s, u"address_line1"_s, u"address_line2"_s, u"address_line3"_s, u"city"_s,
             u"postal_code"_s, u"comments"_s, u"job_title"_s})
        insert.bind(u':' + name, QVariant());
    QVERIFY(live.write(Transaction().addStatement(insert)));
    // Starts from the names and values of the insert and binds the job title again, which must
    // replace the null bound before. The copied list still holds cuspx_seq, date and user, which
    // UPDATE_ENTRY does not take; the write is expected to succeed regardless.
    SqlStatement update(Sql::UPDATE_ENTRY, insert.names, insert.values);
    update.bind(u":job_title"_s, u"Manager"_s)
        .bind(u":modify_user"_s, u"jsmith"_s)
        .bind(u":modify_date"_s, now);
    QVERIFY(live.write(Transaction().addStatement(update)));
    // The address type, the primary flag and the modify flag were never bound, so these values
    // show what a contact made on the device gets without the caller's help.
    const QVariantMap made = live.read(Sql::GET_CONTACT_INFO, {{u":seq"_s, key}}).first();
    QCOMPARE(made.value(u"JOB_TITLE"_s).toString(), u"Manager"_s);
    QCOMPARE(made.value(u"ADDRESS_TYPE"_s).toString(), u"CONT"_s);
    QCOMPARE(made.value(u"PRIMARY_FLG"_s).toString(), u"N"_s);
    QCOMPARE(made.value(u"MODIFY_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(made.value(u"CREATE_USER"_s).toString(), u"jsmith"_s);

    // Without its nv_facility row, or its customer row, the audit still has
    // its information row with the visit's times.
    QVERIFY(live.write(Transaction().addStatement(u"DELETE FROM nv_facility"_s)));
    const QList<QVariantMap> bare = live.read(Sql::GET_FACILITY_INFO, {{u":visit_number"_s, visit}});
    QCOMPARE(bare.size(), 2);
    QVERIFY(bare.first().value(u"HOURS_AND_CLOSING"_s).isNull());
    // The store number survives the loss of the facility row, while the opening hours go with it,
    // so the two come from different tables.
    QCOMPARE(bare.first().value(u"STORE_NO"_s).toString(), u"042"_s);
    QVERIFY(live.write(Transaction().addStatement(u"DELETE FROM customers WHERE SEQ = 1"_s)));
    const QList<QVariantMap> orphan = live.read(Sql::GET_FACILITY_INFO, {{u":visit_number"_s, visit}});
    QCOMPARE(orphan.size(), 2);
    QVERIFY(orphan.first().value(u"CUSTOMER_SEQUENCE"_s).isNull());
    QVERIFY(orphan.first().value(u"SCHDL_START_DATETIME"_s).toDateTime().isValid());
}

// Fills the documents, standards and attachments around visit V100, then reads the statements of
// the visit view and of the document lists. The last step removes the primary contact and the
// state to see which texts remain.
void tst_AuditMasterSql::visitViewAndDocuments()
{
    Live live([](FixtureBuilder &f) {
        // The days of an audit are found over two links: job J77 points to standard link 7, and
        // that row joins customer 1 to the standard FOOD. It also carries the INTEGRATED_FLG that
        // the master read returns.
        f.insert(u"cus_std_xref"_s,
            {{u"SEQ"_s, 7}, {u"CUS_SEQ"_s, 1}, {u"STD_CODE"_s, u"FOOD"_s}, {u"INTEGRATED_FLG"_s, u"Y"_s}});
        f.insert(
            u"kq_app_job_standard"_s, {{u"JOB_NO"_s, u"J77"_s}, {u"CUSSX_SEQ"_s, 7}, {u"AUDIT_DAYS"_s, 2}});
        f.execute(
            u"UPDATE nv_audits SET DURATION_NBR = 1, DURATION_UNIT = 'DAYS' WHERE AUDIT_NO = 'AUD-2'"_s);
        // Reports 901 to 904 are dated the first of January, February, March and April 2025, so a
        // higher number also means a newer report.
        for (int i = 1; i <= 4; ++i)
            f.insert(u"nv_reports"_s,
                {{u"SEQ"_s, 900 + i}, {u"REPORT_TYPE"_s, u"AR"_s}, {u"AUDIT_TYPE"_s, u"FOOD"_s},
                    {u"FACILITY_NO"_s, 1},
                    {u"CREATE_DATE"_s, QDateTime(QDate(2025, i, 1), QTime(0, 0), Qt::UTC)}});
        f.insert(u"nv_reports"_s,
            {{u"SEQ"_s, 910}, {u"REPORT_TYPE"_s, u"ARF"_s}, {u"FACILITY_NO"_s, 1},
                {u"JOB_NAME"_s, u"J77"_s}});
        f.insert(u"nv_reports"_s,
            {{u"SEQ"_s, 911}, {u"REPORT_TYPE"_s, u"MISC"_s}, {u"FACILITY_NO"_s, 1},
                {u"AUDIT_TYPE"_s, u"FOOD"_s}});
        // The four attachments are reached in different ways: v1 through the visit, t1 through the
        // audit type and c1 through the client CLI1. The last one, c2, belongs to another client
        // and must stay out.
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"v1"_s}, {u"OBJECT_TYPE"_s, u"VISIT"_s}, {u"OBJECT_REF"_s, u"V100"_s}});
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"t1"_s}, {u"OBJECT_TYPE"_s, u"AUDITTYPE"_s}, {u"OBJECT_REF"_s, u"FOOD"_s}});
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"c1"_s}, {u"OBJECT_TYPE"_s, u"CUSTOMER"_s}, {u"OBJECT_REF"_s, u"CLI1"_s}});
        f.insert(u"nv_attachments"_s,
            {{u"ID"_s, u"c2"_s}, {u"OBJECT_TYPE"_s, u"CUSTOMER"_s}, {u"OBJECT_REF"_s, u"ELSE"_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QVariantMap byVisit{{u":visit_no"_s, visit}};

    const QList<QVariantMap> master = live.read(Sql::MASTER_QUERY, byVisit);
    // One row for each audit; the visit's own columns are the same in both.
    QCOMPARE(master.size(), 2);
    const QVariantMap &m = master.first();
    QCOMPARE(m.value(u"CUSTOMER_NAME"_s).toString(), u"Corner Grocery"_s);
    QCOMPARE(m.value(u"DESCR"_s).toString(), u"Food safety audit"_s);
    // The name is put together from salutation, first name and last name of the primary contact.
    QCOMPARE(m.value(u"CA_NAME"_s).toString(), u"Mr. Sam Store"_s);
    QCOMPARE(m.value(u"FPM_NAME"_s).toString(), u"Jane Doe"_s);
    QCOMPARE(m.value(u"BU_CODE"_s).toString(), u"BU1"_s);
    QCOMPARE(m.value(u"INTEGRATED_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(m.value(u"ABBREV"_s).toString(), u"OR"_s);
    QCOMPARE(m.value(u"KQ_JOB_NO"_s).toString(), u"J77"_s);
    QCOMPARE(m.value(u"AUTO_START_FLG"_s).toString(), u"N"_s);
    QCOMPARE(m.value(u"AUDIT_STATUS"_s).toString(), u"CREATED"_s);
    QCOMPARE(m.value(u"CUSTOMER_NO"_s).toString(), u"C-9"_s);
    // The visit's total, whatever the units; the audit's own duration beside it.
    QCOMPARE(m.value(u"DURATION_NBR"_s).toInt(), 5);
    // DURATION_NBR adds the bare numbers, 4 + 1 = 5, although one is in hours and the other in
    // days. DURATION keeps number and unit of each audit, so this is the column to show when units
    // may differ.
    QCOMPARE(column(master, u"DURATION"_s), (QStringList{u"4 HRS"_s, u"1 DAYS"_s}));
    QVERIFY(m.value(u"SCHDL_START_DATETIME"_s).toDateTime().isValid());

    const QList<QVariantMap> audits = live.read(Sql::AUDITS_QUERY, byVisit);
    QCOMPARE(audits.size(), 2);
    QCOMPARE(audits.first().value(u"DESCR"_s).toString(), u"Food safety audit"_s);
    QCOMPARE(audits.first().value(u"ANNOUNCED_FLG"_s).toString(), u"Y"_s);

    // The lower-case spelling in the statement still gives the declared key.
    const QList<QVariantMap> days = live.read(Sql::AUDIT_DAYS_QUERY, byVisit);
    QCOMPARE(days.size(), 2);
    QCOMPARE(days.first().value(u"AUDIT_TYPE"_s).toString(), u"FOOD"_s);
    QCOMPARE(days.first().value(u"AUDIT_DAYS"_s).toInt(), 2);

    const QList<QVariantMap> vv = live.read(Sql::GET_AUDITS_VV, byVisit);
    QCOMPARE(vv.first().value(u"CUS_SEQ"_s).toInt(), 1);
    QCOMPARE(vv.first().value(u"AUDIT_TYPE"_s).toString(), u"FOOD"_s);
    QCOMPARE(live.read(Sql::GET_AUDITS_FOR_DOCS, {{u":audit_no"_s, audit1}}).size(), 1);

    // The three newest of four.
    QCOMPARE(column(live.read(Sql::RELATED_DOCS_AR_QUERY, {{u":audit_no"_s, audit1}}), u"SEQ"_s),
        (QStringList{u"904"_s, u"903"_s, u"902"_s}));
    // No report of this kind was added, so the list must be empty and not fall back to the AR
    // reports.
    QVERIFY(live.read(Sql::RELATED_DOCS_CAR_QUERY, {{u":audit_no"_s, audit1}}).isEmpty());
    // In spite of its name, :facility_code takes the number stored in FACILITY_NO, here 1, and not
    // the code FAC1. GET_MISC_REPORTS below does the same.
    QCOMPARE(
        column(live.read(Sql::GET_ARFS, {{u":facility_code"_s, 1}}), u"JOB_NAME"_s), QStringList{u"J77"_s});
    const QList<QVariantMap> misc = live.read(Sql::GET_MISC_REPORTS, {{u":facility_code"_s, 1}});
    QCOMPARE(column(misc, u"SEQ"_s), QStringList{u"911"_s});
    QCOMPARE(misc.first().value(u"TYPE"_s).toString(), u"REPORT"_s);
    const QList<QVariantMap> attached = live.read(Sql::GET_MISC_ATTACHMENTS, byVisit);
    // The order is part of the result: visit, then audit type, then customer.
    QCOMPARE(column(attached, u"SEQ"_s), (QStringList{u"v1"_s, u"t1"_s, u"c1"_s}));
    QCOMPARE(column(attached, u"TYPE"_s), (QStringList{u"ATTACHMENT"_s, u"ATTACHMENT"_s, u"ATTACHMENT"_s}));
    // The facility is returned once for each audit of the visit, so a caller that wants one
    // facility takes the first row.
    QCOMPARE(column(live.read(Sql::GET_FACILITY_BY_VISIT_NO, byVisit), u"FACILITY_CODE"_s),
        (QStringList{u"FAC1"_s, u"FAC1"_s}));

    // Without a primary contact the name is two blanks; without a state, empty.
    QVERIFY(live.write(Transaction()
                           .addStatement(u"UPDATE nv_contact_address SET PRIMARY_FLG = 'N'"_s)
                           .addStatement(u"UPDATE nv_facility SET STATE_CODE = NULL"_s)));
    // With all three name parts empty, only the two separating blanks are left. Code that asks
    // whether there is a contact has to trim the text first.
    const QVariantMap bare = live.read(Sql::MASTER_QUERY, byVisit).first();
    QCOMPARE(bare.value(u"CA_NAME"_s).toString(), u"  "_s);
    QCOMPARE(bare.value(u"ABBREV"_s).toString(), QString());
    // toString gives an empty text for null too, so this second check is what tells the two apart.
    QVERIFY(!bare.value(u"ABBREV"_s).isNull());
}

// Checks the list of audits to perform. AUD-2 gets client data and two products, and AUD-3 has no
// template, which makes the rules for repeated and omitted rows visible.
void tst_AuditMasterSql::performVisitAuditList()
{
    Live live([](FixtureBuilder &f) {
        f.insert(u"nv_audit_clientdata"_s, {{u"SEQ"_s, 1}, {u"AUDIT_NO"_s, audit2}});
        // The row of AUD-1 has a null SEQ and must count as no client data, so the existence of a
        // row alone is not enough.
        f.insert(u"nv_audit_clientdata"_s, {{u"SEQ"_s, QVariant()}, {u"AUDIT_NO"_s, audit1}});
        f.insert(u"cus_product_master"_s,
            {{u"SEQ"_s, 1}, {u"PRODUCT_NAME"_s, u"Bread"_s}, {u"PROD_CODE"_s, u"BR"_s}});
        f.insert(u"cus_product_master"_s,
            {{u"SEQ"_s, 2}, {u"PRODUCT_NAME"_s, u"Milk"_s}, {u"PROD_CODE"_s, u"MI"_s}});
        f.insert(u"cus_product_audits"_s, {{u"SEQ"_s, 1}, {u"AUDIT_NO"_s, audit2}, {u"PROD_SEQ"_s, 1}});
        f.insert(u"cus_product_audits"_s, {{u"SEQ"_s, 2}, {u"AUDIT_NO"_s, audit2}, {u"PROD_SEQ"_s, 2}});
        // A third audit without a template on its working row.
        f.addAudit(u"AUD-3"_s, visit, u"FAC1"_s, u"FOOD"_s);
        f.addPerform(u"AUD-3"_s, visit, QVariant());
        f.insert(u"nv_agreements"_s,
            {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"ATTEMPTED_AUDIT_TYPE"_s, u"FOOD-ATT"_s},
                {u"ACTIVE_FLG"_s, u"Y"_s}});
        // An inactive agreement for the same audit type; CHECK_SPECIAL must skip it and return
        // FOOD-ATT only.
        f.insert(u"nv_agreements"_s,
            {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"ATTEMPTED_AUDIT_TYPE"_s, u"OLD"_s}, {u"ACTIVE_FLG"_s, u"N"_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));

    QHash<QString, int> clientData;
    for (const QVariantMap &row : live.read(Sql::GET_BASE_AUDIT, {{u":param"_s, visit}}))
        clientData.insert(row.value(u"AUDIT_NO"_s).toString(), row.value(u"CLIENTDATA"_s).toInt());
    // AUD-3 is listed here though it has no template, in contrast to GET_AUDIT_INFO below. A hash
    // is compared, so the order of the rows does not matter.
    QCOMPARE(clientData, (QHash<QString, int>{{audit1, 0}, {audit2, 1}, {u"AUD-3"_s, 0}}));

    const QList<QVariantMap> list = live.read(Sql::GET_AUDIT_INFO, {{u":param"_s, visit}});
    QStringList listed = column(list, u"AUDIT_NO"_s);
    listed.sort();
    // AUD-3 has no template yet; AUD-2 comes once per product.
    QCOMPARE(listed, (QStringList{audit1, audit2, audit2}));
    // Only columns that are alike for all audits of the sample are checked on this row.
    const QVariantMap first = list.first();
    QCOMPARE(first.value(u"DURATION_COMBINED"_s).toString(), u"4 HRS"_s);
    QCOMPARE(first.value(u"COMPLETED_FLG"_s).toString(), u"N"_s);
    QCOMPARE(first.value(u"VISIT_ACTUAL_TIMES_FLG"_s).toString(), u"N"_s);
    QCOMPARE(first.value(u"NVT_FLG2"_s).toString(), u"N"_s);
    QVERIFY(first.contains(u"SPL_INSTRUCTIONS"_s));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(live.write(Transaction().addStatement(Sql::SAVE_NOTES_PVA,
        QVariantMap{{u":note"_s, u"Back door locked"_s}, {u":user"_s, u"jsmith"_s}, {u":now"_s, now},
            {u":audit_no"_s, audit1}})));
    QCOMPARE(live.value(Sql::GET_NOTES_PVA, {{u":audit_no"_s, audit1}}).toString(), u"Back door locked"_s);
    QCOMPARE(live.value(Sql::GET_FACILITY_PVA, {{u":audit_no"_s, audit1}}).toString(), u"FAC1"_s);
    // The user name leads to the employee number, and an unknown user gives no row instead of an
    // empty number.
    QCOMPARE(live.value(Sql::GET_EMP_NO_PVA, {{u":user"_s, u"JDOE"_s}}).toString(), u"E1"_s);
    QVERIFY(live.read(Sql::GET_EMP_NO_PVA, {{u":user"_s, u"NOBODY"_s}}).isEmpty());
    QCOMPARE(column(live.read(Sql::CHECK_SPECIAL, {{u":audit_no"_s, audit1}}), u"ATTEMPTED_AUDIT_TYPE"_s),
        QStringList{u"FOOD-ATT"_s});

    // 10000 is stored and 100 read back, so the maximum of an audit is kept in hundredths like
    // that of a section.
    QVERIFY(live.write(Transaction().addStatement(
        u"UPDATE nv_audit_perform SET SCORE = 80, MAX_AUDIT_SCORE = 10000, AUDIT_RESULT = 'B' WHERE AUDIT_NO = :a"_s,
        QVariantMap{{u":a"_s, audit1}})));
    const QList<QVariantMap> score = live.read(Sql::GET_AUDIT_SCORE, {{u":parameter"_s, audit1}});
    QCOMPARE(score.first().value(u"MAX_AUDIT_SCORE"_s).toDouble(), 100.0);
    QCOMPARE(score.first().value(u"AUDIT_RESULT"_s).toString(), u"B"_s);
}

// The search statements are kept in three pieces each, so that a screen can append its criteria to
// them. The test joins them, adds one criterion and checks the columns, then removes state and
// country to see that the joins do not lose rows.
void tst_AuditMasterSql::searchPiecesAndCriteria()
{
    Live live([](FixtureBuilder &f) {
        f.execute(
            u"UPDATE nv_audits SET COCL_CODE = 'CLI1', PERIOD_NO = 'P3', AUDIT_ROUND_NAME = 'Spring'"_s);
        // Sets up the two columns in which the audits of the visit differ. The null announced flag
        // and the instructions on AUD-2 alone decide what the visit search shows for the whole
        // visit.
        f.execute(
            u"UPDATE nv_audits SET ANNOUNCED_FLG = NULL, SPL_INSTRUCTIONS = 'Ring twice' WHERE AUDIT_NO = 'AUD-2'"_s);
        f.insert(u"states"_s, {{u"CODE"_s, u"WA"_s}, {u"NAME"_s, u"Washington"_s}, {u"COU_CODE"_s, u"US"_s}});
    });
    QVERIFY2(live.ok, qPrintable(live.error));

    // The last piece already contains a WHERE, so criteria have to be appended with AND. The alias
    // nv of the audit table is part of the contract with the code that appends them.
    const QString auditSearch = Sql::audCols + u' ' + Sql::audFrom + u' ' + Sql::audBaseWhere;
    QList<QVariantMap> audits = live.read(
        auditSearch + u" AND nv.AUDIT_TYPE = :type ORDER BY NUM_AUDIT_NO"_s, {{u":type"_s, u"FOOD"_s}});
    QCOMPARE(column(audits, u"NUM_AUDIT_NO"_s), (QStringList{audit1, audit2}));
    // The audit search fills NUM_FACILITY_CODE with the store number 042, while the visit search
    // further down puts FAC1 into the column of the same name.
    QCOMPARE(audits.first().value(u"NUM_FACILITY_CODE"_s).toString(), u"042"_s);
    QCOMPARE(audits.first().value(u"VAR_STATE_NAME"_s).toString(), u"Oregon"_s);
    QCOMPARE(audits.first().value(u"VAR_COUNTRY_NAME"_s).toString(), u"United States"_s);
    // The column holds the name of another column, NUM_VISIT_NO, as plain text and not a value
    // from the row.
    QCOMPARE(audits.first().value(u"BTN_VIEW_VISIT"_s).toString(), u"NUM_VISIT_NO"_s);
    QCOMPARE(column(audits, u"FLG_SPECIAL_INSTRUCTIONS"_s), (QStringList{u"N"_s, u"Y"_s}));
    QVERIFY(audits.first().value(u"DAT_SCHDL_START_DATETIME"_s).toDateTime().isValid());

    const QString visitSearch = Sql::visitCols + u' ' + Sql::visitFrom + u' ' + Sql::visitBaseWhere;
    const QList<QVariantMap> visits = live.read(visitSearch);
    // Two audits fold into one row for the visit. Its instruction flag is Y as soon as one audit
    // has instructions.
    QCOMPARE(visits.size(), 1);
    QCOMPARE(visits.first().value(u"NUM_FACILITY_CODE"_s).toString(), u"FAC1"_s);
    QCOMPARE(visits.first().value(u"FLG_SPECIAL_INSTRUCTIONS"_s).toString(), u"Y"_s);
    // One audit's null flag makes the visit not announced.
    QCOMPARE(visits.first().value(u"FLG_ANNOUNCED_VISIT"_s).toString(), u"N"_s);
    QCOMPARE(visits.first().value(u"FLG_LOCKED"_s).toString(), u"N"_s);

    // A facility without state or country is still found.
    QVERIFY(live.write(Transaction()
                           .addStatement(u"UPDATE customers SET STATE_CODE = NULL, COU_CODE = NULL"_s)
                           .addStatement(u"UPDATE nv_facility SET STATE_CODE = NULL, COU_CODE = NULL"_s)));
    audits = live.read(auditSearch);
    QCOMPARE(audits.size(), 2);
    // The row is kept and only the state's name turns null, which takes outer joins to the state
    // and country tables.
    QVERIFY(audits.first().value(u"VAR_STATE_NAME"_s).isNull());
    QCOMPARE(live.read(visitSearch).size(), 1);

    // The country choices still offer US after all customers and facilities have lost their
    // country, so they do not depend on the facilities in use.
    QCOMPARE(column(live.read(Sql::GET_SEARCH_AUDIT_COUNTRIES), u"value"_s), QStringList{u"US"_s});
    QStringList states
        = column(live.read(Sql::GET_SEARCH_AUDIT_FORM_STATE, {{u":code"_s, u"US"_s}}), u"label"_s);
    // The order of the states is not checked, hence the sort before the comparison.
    states.sort();
    QCOMPARE(states, (QStringList{u"Oregon"_s, u"Washington"_s}));
    // Both audits have the type FOOD, but a list of choices shows each value once. The same goes
    // for period, round and status below.
    QCOMPARE(column(live.read(Sql::GET_SEARCH_AUDIT_TYPE), u"label"_s), QStringList{u"FOOD"_s});
    QCOMPARE(column(live.read(Sql::GET_SEARCH_AUDIT_PERIOD, {{u":type"_s, u"FOOD"_s}}), u"label"_s),
        QStringList{u"P3"_s});
    QCOMPARE(column(live.read(Sql::GET_SEARCH_AUDIT_ROUND, {{u":type"_s, u"FOOD"_s}}), u"label"_s),
        QStringList{u"Spring"_s});
    QCOMPARE(column(live.read(Sql::GET_SEARCH_AUDIT_STATUS), u"label"_s), QStringList{u"CREATED"_s});
}

// UPDATE_QUESTION_MAIN has no parameter for DIRTY_FLG. The flag that selects rows for upload has
// to appear by itself, through the triggers the application adds to its database.
void tst_AuditMasterSql::updateSetsDirtyFlagThroughTriggers()
{
    Live live;
    QVERIFY2(live.ok, qPrintable(live.error));
    // Filling the sample must not mark anything, or the count after the save would mean nothing.
    QCOMPARE(live.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);

    const QString clean1 = questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    SqlStatement save(Sql::UPDATE_QUESTION_MAIN);
    save.bind(u":answer"_s, u"No"_s)
        .bind(u":notes"_s, u"Dust on the top shelf"_s)
        .bind(u":qa_seq"_s, S::OPTION_CLEAN_NO)
        .bind(u":nc"_s, u"Y"_s)
        .bind(u":critical"_s, u"N"_s)
        .bind(u":nc_level"_s, u"MAJOR"_s)
        .bind(u":na_flg"_s, u"N"_s)
        .bind(u":information_note"_s, QVariant())
        .bind(u":mod_date"_s, QDateTime::currentDateTimeUtc())
        .bind(u":seq"_s, clean1);
    QVERIFY(live.write(Transaction().addStatement(save)));

    // Exactly the saved question is marked, none beside it. The value bound as :nc arrives in the
    // column CA_FLG.
    const QList<QVariantMap> dirty
        = live.read(u"SELECT SEQ, ANSWER, CA_FLG FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y'"_s);
    QCOMPARE(column(dirty, u"SEQ"_s), QStringList{clean1});
    QCOMPARE(dirty.first().value(u"ANSWER"_s).toString(), u"No"_s);
    QCOMPARE(dirty.first().value(u"CA_FLG"_s).toString(), u"Y"_s);
    // The catalogue's own writes of other tables reach the upload the same way.
    QVERIFY(live.write(Transaction().addStatement(Sql::SAVE_NOTES_PVA,
        QVariantMap{{u":note"_s, u"n"_s}, {u":user"_s, u"jsmith"_s},
            {u":now"_s, QDateTime::currentDateTimeUtc()}, {u":audit_no"_s, audit2}})));
    QCOMPARE(
        column(live.read(u"SELECT AUDIT_NO FROM nv_audit_perform WHERE DIRTY_FLG = 'Y'"_s), u"AUDIT_NO"_s),
        QStringList{audit2});
}

// Copies an answer to all audits of a visit. AUD-9 is built from the same template but belongs to
// visit V200, so it shows whether the copy stays inside the visit's audits it was given.
void tst_AuditMasterSql::answerCopyTouchesOnlyRelatedAudits()
{
    Live live([](FixtureBuilder &f) {
        // Another visit's audit asks the same master question.
        f.addVisit(u"V200"_s);
        f.addAudit(u"AUD-9"_s, u"V200"_s, u"FAC1"_s, u"FOOD"_s);
        f.addPerform(u"AUD-9"_s, u"V200"_s, S::TEMPLATE);
        f.instantiateAudit(u"AUD-9"_s);
    });
    QVERIFY2(live.ok, qPrintable(live.error));

    const QString clean1 = questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(11, 0), Qt::UTC);
    // These eight names are the ones that the copy and the main update have in common. The date is
    // not among them, because the copy calls it modify_date and the main update mod_date.
    const QVariantMap answer{{u":answer"_s, u"No"_s}, {u":notes"_s, u"Dusty"_s},
        {u":qa_seq"_s, S::OPTION_CLEAN_NO}, {u":nc"_s, u"Y"_s}, {u":critical"_s, u"N"_s},
        {u":nc_level"_s, u"MAJOR"_s}, {u":na_flg"_s, u"N"_s}, {u":information_note"_s, QVariant()}};

    // As the question screen builds it: copies to the related audits first
    // (the current one included), then the main update.
    const QString copyText
        = Sql::UPDATE_QUESTION_HEAD + Sql::UPDATE_COPY_QUESTION_SET + Sql::UPDATE_COPY_QUESTION_TAIL;
    Transaction transaction;
    // The copy takes the master question as :seq and one audit as :copy_audit_no, so it reaches
    // every question of that audit that asks the same thing. One statement is added for each
    // related audit.
    for (const QString &related : {audit1, audit2}) {
        SqlStatement copy(copyText, answer);
        copy.bind(u":modify_date"_s, now)
            .bind(u":seq"_s, S::QUESTION_CLEAN)
            .bind(u":copy_audit_no"_s, related);
        transaction.addStatement(copy);
    }
    // Here :seq is the key of the one audit question and not the master question as in the copy.
    // Mixing them up would update nothing or the wrong rows.
    SqlStatement main(Sql::UPDATE_QUESTION_MAIN, answer);
    main.bind(u":mod_date"_s, now).bind(u":seq"_s, clean1);
    transaction.addStatement(main);
    QVERIFY(live.write(transaction));

    const QList<QVariantMap> answered
        = live.read(u"SELECT SEQ FROM nv_audit_sec_questions WHERE ANSWER = 'No' ORDER BY SEQ"_s);
    // Both questions that ask CLEAN in both audits of the visit; nothing else.
    QCOMPARE(column(answered, u"SEQ"_s),
        (QStringList{questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN),
            questionKey(audit1, S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN),
            questionKey(audit2, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN),
            questionKey(audit2, S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN)}));
    // The answer could match by chance, so the dirty flag is checked too: no row of AUD-9 was
    // written at all.
    QCOMPARE(
        live.value(
                u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE AUDIT_NO = 'AUD-9' AND DIRTY_FLG = 'Y'"_s)
            .toInt(),
        0);
    QCOMPARE(live.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
                     {{u":seq"_s, questionKey(u"AUD-9"_s, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN)}})
                 .toString(),
        u"Yes"_s);
    // Other questions of the related audits stay as they were.
    QCOMPARE(
        live.value(
                u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE DIRTY_FLG = 'Y' AND QUES_SEQ <> 1000"_s)
            .toInt(),
        0);
    // The date has to come back equal to the one bound, also on a question that only the copy
    // touched.
    QCOMPARE(live.value(u"SELECT MODIFY_DATE FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
                     {{u":seq"_s, questionKey(audit2, S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN)}})
                 .toDateTime(),
        now);
}

// Repeats Storage, which has a nested section, and then Hygiene nine times. The recursion lives in
// the test; it shows how the statements and the AuditKeys functions have to be combined to get
// matching keys in sections and questions.
void tst_AuditMasterSql::sectionRepeatCopiesWithNestedSections()
{
    Live live([](FixtureBuilder &f) {
        // Copies 01 and 05 of Cold storage exist already; the source is marked N/A.
        f.addAuditSection(audit1, S::SECTION_COLD, 5, sectionKey(audit1, S::SECTION_STORAGE));
        f.execute(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'AUD-1-10-01'"_s);
        // The section of the audit now has another name than its template section, so the name of
        // the copy shows which of the two it was taken from.
        f.execute(u"UPDATE nv_audit_sections SET SECTION_NAME = 'Entrepôt' WHERE SEQ = 'AUD-1-10-01'"_s);
        // A default answer that is a non-conformance.
        f.execute(
            u"UPDATE nv_at_sec_ques_dtls SET DEFAULT_ANS_FLG = 'Y' WHERE ATSQ_SEQ = 203 AND QA_SEQ = 5004"_s);
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    const QString user = u"jsmith"_s;

    // The repeat algorithm as the question screens drive it.
    std::function<void(Transaction &, const QString &, const QVariant &)> repeat;
    // The variable is declared before the lambda is assigned because the lambda calls itself
    // through it. It captures by reference, so it may only be used while this function runs.
    repeat = [&](Transaction &transaction, const QString &section, const QVariant &parent) {
        const AuditKeys::SectionKeyParts parts = AuditKeys::parseSectionKey(section);
        // Lists the copies of the same template section within this audit; the audit number comes
        // out of the key itself.
        const QStringList copies = column(live.read(Sql::GET_OTHER_SECTIONS_FROM_TEMPLATE,
                                              {{u":param"_s, section}, {u":audit_no"_s, parts.auditNumber}}),
            u"SEQ"_s);
        // The number is taken from what the database holds now, while the statements only collect
        // in the transaction. Repeating the same section twice in one transaction would therefore
        // give both the same number.
        const int copy = AuditKeys::nextCopyNumber(copies);
        // The section row goes first, before its questions and before the nested sections that
        // name it as their parent.
        transaction.addStatement(Sql::NV_AUDIT_SECTIONS,
            QVariantMap{{u":section_id"_s, section}, {u":suffix"_s, AuditKeys::paddedCopyNumber(copy)},
                {u":parent_seq"_s, parent}});
        // Both suffixes are needed: copy 2 of Storage has the section key AUD-1-10-02, but its
        // question is AUD-1-10-200-2. Exchanging them would give questions that point to no
        // section.
        transaction.addStatement(Sql::NV_AUDIT_SEC_QUESTIONS,
            QVariantMap{{u":section_id"_s, section}, {u":suffix"_s, AuditKeys::plainCopyNumber(copy)},
                {u":full_suffix"_s, AuditKeys::paddedCopyNumber(copy)}, {u":create_user"_s, user},
                {u":modify_user"_s, user}});
        // The key is worked out and not read back, since the new section is not in the database
        // yet. It has to equal the one that NV_AUDIT_SECTIONS builds from the same suffix.
        const QString newKey = AuditKeys::siblingSectionKey(section, copy);
        // Each nested section is repeated with the new key as its parent and counts its own
        // copies, so its number can differ from that of the section around it.
        for (const QString &nested :
            column(live.read(Sql::GET_NESTED_SECTIONS, {{u":seq"_s, section}}), u"SEQ"_s))
            repeat(transaction, nested, newKey);
    };

    const QString storage = sectionKey(audit1, S::SECTION_STORAGE);
    // Storage has no parent, and the null read here is what the first call passes on, so the copy
    // becomes a top-level section too.
    QVERIFY(live.value(Sql::GET_PARENT_SECTION, {{u":seq"_s, storage}}).isNull());
    QCOMPARE(column(live.read(Sql::NESTED_SECTIONS_EXIST, {{u":seq"_s, storage}}), u"CHILD_ATS_SEQ"_s),
        QStringList{QString::number(S::SECTION_COLD)});
    Transaction transaction;
    repeat(transaction, storage, live.value(Sql::GET_PARENT_SECTION, {{u":seq"_s, storage}}));
    QVERIFY(live.write(transaction));

    const QString copy2 = sectionKey(audit1, S::SECTION_STORAGE, 2);
    const QList<QVariantMap> made = live.read(
        u"SELECT SEQ, SECTION_NAME, NA_FLG, PARENT_AUS_SEQ, CATG_LABEL, CREATE_DATE FROM nv_audit_sections WHERE SEQ = :s"_s,
        {{u":s"_s, copy2}});
    QCOMPARE(made.size(), 1);
    // Named after the untranslated template section; N/A carried over.
    QCOMPARE(made.first().value(u"SECTION_NAME"_s).toString(), u"Storage-02"_s);
    QCOMPARE(made.first().value(u"NA_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(made.first().value(u"CATG_LABEL"_s).toString(), u"Premises"_s);
    QVERIFY(made.first().value(u"PARENT_AUS_SEQ"_s).isNull());
    // The creation date was not passed in, so it is the engine's time at the write. Up to 120
    // seconds of difference are allowed in either direction.
    QVERIFY(qAbs(made.first().value(u"CREATE_DATE"_s).toDateTime().secsTo(QDateTime::currentDateTimeUtc()))
        < 120);

    // Questions of the copy: keys end in the plain number, trigger questions stay out.
    const QList<QVariantMap> questions = live.read(
        u"SELECT SEQ, ANSWER, QA_SEQ, CA_FLG, SCORE, CREATE_USER FROM nv_audit_sec_questions WHERE AUS_SEQ = :s"_s,
        {{u":s"_s, copy2}});
    // One question only: the template question TQ_STORAGE_PEST appears once an answer triggers it,
    // so a fresh copy must not contain it.
    QCOMPARE(column(questions, u"SEQ"_s),
        QStringList{questionKey(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, 2)});
    // The copy starts from the template's default answer and its score.
    QCOMPARE(questions.first().value(u"ANSWER"_s).toString(), u"Yes"_s);
    QCOMPARE(questions.first().value(u"SCORE"_s).toInt(), 10);
    QCOMPARE(questions.first().value(u"CREATE_USER"_s).toString(), user);

    // The nested copy takes the next number among its own copies (01, 05 -> 06)
    // and hangs under the new parent copy.
    const QString cold6 = sectionKey(audit1, S::SECTION_COLD, 6);
    // The highest number among Cold storage's copies was 5, so its new copy is 6 although the
    // Storage copy around it is 2.
    QCOMPARE(live.value(u"SELECT PARENT_AUS_SEQ FROM nv_audit_sections WHERE SEQ = :s"_s, {{u":s"_s, cold6}})
                 .toString(),
        copy2);
    QCOMPARE(
        column(live.read(u"SELECT SEQ FROM nv_audit_sec_questions WHERE AUS_SEQ = :s"_s, {{u":s"_s, cold6}}),
            u"SEQ"_s),
        QStringList{questionKey(audit1, S::SECTION_COLD, S::TQ_COLD_TEMPERATURE, 6)});
    // Child copies under every copy of the parent, by the template tree.
    QCOMPARE(live.read(Sql::GET_SECTIONS_FROM_SECTION, {{u":parameter"_s, copy2}}).size(), 3);

    // Repeating the same copy number again changes nothing: keys exist.
    const int before = live.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions"_s).toInt();
    // The write has to succeed although the question's key is taken: the row is passed over, and
    // neither an error nor a second row may result.
    QVERIFY(live.write(Transaction().addStatement(Sql::NV_AUDIT_SEC_QUESTIONS,
        QVariantMap{{u":section_id"_s, storage}, {u":suffix"_s, u"2"_s}, {u":full_suffix"_s, u"02"_s},
            {u":create_user"_s, u"x"_s}, {u":modify_user"_s, u"x"_s}})));
    QCOMPARE(live.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions"_s).toInt(), before);

    // Hygiene's copy starts with the non-conformance default of HANDS; the
    // tenth copy carries "10" in both keys.
    const QString hygiene = sectionKey(audit1, S::SECTION_HYGIENE);
    // Hygiene has copy 1, so nine rounds make the copies 2 to 10. Each round is written before the
    // next one starts, because the next number is read from the database.
    for (int i = 0; i < 9; ++i) {
        Transaction more;
        repeat(more, hygiene, QVariant());
        QVERIFY(live.write(more));
    }
    const QList<QVariantMap> tenth = live.read(
        u"SELECT SEQ, CA_FLG, CRITICAL_FLG, ANSWER FROM nv_audit_sec_questions WHERE AUS_SEQ = 'AUD-1-12-10' ORDER BY SEQ"_s);
    // The question keys end in the plain number 10 as well, so from the tenth copy on both
    // suffixes look alike.
    QCOMPARE(column(tenth, u"SEQ"_s), (QStringList{u"AUD-1-12-203-10"_s, u"AUD-1-12-204-10"_s}));
    QCOMPARE(tenth.first().value(u"ANSWER"_s).toString(), u"No"_s);
    // The default of HANDS, option 5004, was made a default in the fixture and is a critical
    // non-conformance, so the copy is marked at once. CLEAN in Hygiene is not marked.
    QCOMPARE(tenth.first().value(u"CA_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(tenth.first().value(u"CRITICAL_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(tenth.last().value(u"CA_FLG"_s).toString(), u"N"_s);
}

// Moves a visit to a new time and records the move. The visit starts without scheduled times, and
// AUD-2's working row names another visit, which shows how the second update finds its rows.
void tst_AuditMasterSql::performNowReschedules()
{
    Live live([](FixtureBuilder &f) {
        f.execute(u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL"_s);
        // A working row whose visit number differs from its audit's.
        f.execute(u"UPDATE nv_audit_perform SET VISIT_NO = 'V999' WHERE AUDIT_NO = 'AUD-2'"_s);
    });
    QVERIFY2(live.ok, qPrintable(live.error));
    // The old times are read before the update overwrites them, because the history row needs them
    // as its starting point.
    const QList<QVariantMap> old = live.read(Sql::GET_VISIT_TIMES, {{u":visit_no"_s, visit}});
    QCOMPARE(old.size(), 1);
    QVERIFY(old.first().value(u"SCHDL_START_DATETIME"_s).isNull());

    // 14:05 plus eight hours gives an end of 22:05 on the same day.
    const QDateTime start(QDate(2026, 3, 11), QTime(14, 5), Qt::UTC);
    const QDateTime end = start.addSecs(8 * 3600);
    // Both updates take exactly these four names, so one map serves the visit and the working
    // rows, and their times cannot differ.
    const QVariantMap times{
        {u":start_date"_s, start}, {u":end_date"_s, end}, {u":user"_s, u"jsmith"_s}, {u":visit_no"_s, visit}};
    Transaction reschedule;
    reschedule.addStatement(Sql::SQL_SAVE_STATEMENT, times);
    reschedule.addStatement(Sql::UPDATE_AUDIT_PERFORM, times);
    // The old times are null here, and the history has to accept that as a move from no date. The
    // user is given in upper case and must be stored unchanged.
    reschedule.addStatement(Sql::ADD_VISIT_HISTORY,
        QVariantMap{{u":visit_no"_s, visit},
            {u":from_sched_start_date"_s, old.first().value(u"SCHDL_START_DATETIME"_s)},
            {u":to_sched_start_date"_s, start},
            {u":from_sched_end_date"_s, old.first().value(u"SCHDL_END_DATETIME"_s)},
            {u":to_sched_end_date"_s, end}, {u":now"_s, QDateTime::currentDateTimeUtc()},
            {u":user"_s, u"JSMITH"_s}});
    QVERIFY(live.write(reschedule));

    const QList<QVariantMap> now = live.read(Sql::GET_VISIT_TIMES, {{u":visit_no"_s, visit}});
    QCOMPARE(now.first().value(u"SCHDL_START_DATETIME"_s).toDateTime(), start);
    QCOMPARE(now.first().value(u"SCHDL_END_DATETIME"_s).toDateTime(), end);
    // The engine's own "now" is a date like every bound one, and compares so.
    QCOMPARE(live.value(u"SELECT COUNT(*) FROM nv_visits WHERE MODIFY_DATE >= :d"_s,
                     {{u":d"_s, QDateTime::currentDateTimeUtc().addSecs(-120)}})
                 .toInt(),
        1);
    QCOMPARE(live.value(u"SELECT SCHDL_START_DATETIME FROM nv_audit_perform WHERE AUDIT_NO = 'AUD-1'"_s)
                 .toDateTime(),
        start);
    // The update goes by the visit number on the working row itself. AUD-2 still belongs to the
    // visit through its audit row, but its working row says V999, so it keeps its null times.
    QVERIFY(
        live.value(u"SELECT SCHDL_START_DATETIME FROM nv_audit_perform WHERE AUDIT_NO = 'AUD-2'"_s).isNull());
    const QList<QVariantMap> history = live.read(u"SELECT * FROM nv_visit_history"_s);
    // One move gives one history row, whatever the number of audits.
    QCOMPARE(history.size(), 1);
    QVERIFY(history.first().value(u"FROM_SCHED_START_DATE"_s).isNull());
    QCOMPARE(history.first().value(u"TO_SCHED_END_DATE"_s).toDateTime(), end);
    QCOMPARE(history.first().value(u"CREATE_USER"_s).toString(), u"JSMITH"_s);
    // The flag was not bound, so an inserted row is marked for upload just as a changed one is.
    QCOMPARE(history.first().value(u"DIRTY_FLG"_s).toString(), u"Y"_s);
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_AuditMasterSql)
#include "tst_AuditMasterSql.moc"
