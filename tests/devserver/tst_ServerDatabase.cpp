/*
 * Checks ServerDatabase directly, with no network: which uploads it accepts, how it stores them
 * and what the file built for a user contains. One database is created from the demo data in
 * initTestCase() and shared by the tests, which change it as they go. The order therefore matters:
 * the refused deletions are checked against the original row counts before later tests remove and
 * add rows. Expected counts such as 18 visits come from the demo data and have to change with it.
 */
#include "database/SqliteConnection.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "sync/wire/Column.h"
#include "sync/wire/DeleteStatementText.h"
#include "sync/wire/SyncDateFormatter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The stand-in server's own data: uploads applied by name against its
// schema, recorded deletions run only in their one recorded form, and the
// auditor's file built clean with its upload triggers.
class tst_ServerDatabase : public QObject
{
    Q_OBJECT

private:
    // Declared before the database, so it is destroyed after it and the folder outlives the files
    // in use.
    QTemporaryDir m_folder;
    ServerDatabase m_db;

    // Returns the first value of the first row. A failed query or an empty result gives an invalid
    // QVariant, which toInt() turns into 0.
    QVariant value(const QString &sql)
    {
        SqlResult rows;
        if (!m_db.connection().query(sql, {}, {}, &rows) || rows.isEmpty() || rows.first().isEmpty())
            return {};
        return rows.first().first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_db.create(m_folder.path(), DemoData::builtInFolder(), &error), qPrintable(error));
        QCOMPARE(value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 18);
    }

    void deletionsOnlyInTheRecordedForm_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("runs");
        QTest::newRow("by key") << DeleteStatementText::format(u"nv_attachments"_s, u"ID"_s, u"none"_s)
                                << true;
        // Table and column names are matched without regard to case.
        QTest::newRow("key in other case") << u"DELETE FROM NV_CONTACT_ADDRESS WHERE seq = 'x'"_s << true;
        QTest::newRow("not the key") << u"DELETE FROM nv_visits WHERE KQ_JOB_NO = 'J-5001'"_s << false;
        // The key of this table has two columns, ATSQ_SEQ and QA_SEQ. Naming only one could match
        // several rows, so the statement is refused.
        QTest::newRow("part of a composite key")
            << u"DELETE FROM nv_at_sec_ques_dtls WHERE ATSQ_SEQ = '10001'"_s << false;
        // Two conditions, as many as the key has columns, but QA_SEQ is missing; counting the
        // conditions would not be enough.
        QTest::newRow("one key column twice")
            << u"DELETE FROM nv_at_sec_ques_dtls WHERE ATSQ_SEQ = '10001' AND ATSQ_SEQ = '7001'"_s << false;
        // The full key is there, yet one more condition already departs from the recorded form.
        QTest::newRow("a composite key and more")
            << u"DELETE FROM nv_at_sec_ques_dtls WHERE ATSQ_SEQ = '10001' AND QA_SEQ = '7001' AND ANS_SCORE = '10'"_s
            << false;
        QTest::newRow("unknown table") << u"DELETE FROM no_table WHERE SEQ = '1'"_s << false;
        QTest::newRow("every row") << u"DELETE FROM nv_visits"_s << false;
        QTest::newRow("always true") << u"DELETE FROM nv_visits WHERE VISIT_NO = 'x' OR 1 = 1"_s << false;
        QTest::newRow("two statements")
            << u"DELETE FROM nv_visits WHERE VISIT_NO = 'x'; DROP TABLE nv_visits"_s << false;
    }

    void deletionsOnlyInTheRecordedForm()
    {
        QFETCH(QString, statement);
        QFETCH(bool, runs);
        const ServerDatabase::ApplyResult result = m_db.applyUpload({statement}, {});
        // An accepted statement counts as one deletion with no error, a refused one as no deletion
        // with one error.
        QCOMPARE(result.deletions, runs ? 1 : 0);
        QCOMPARE(result.errors.size(), runs ? 0 : 1);
        // Counts the two tables that the refused statements aim at, to show that none of them
        // removed a row before being refused.
        QCOMPARE(value(u"SELECT COUNT(*) FROM nv_visits"_s).toInt(), 18);
        QCOMPARE(value(u"SELECT COUNT(*) FROM nv_at_sec_ques_dtls"_s).toInt(), 388);
    }

    void deletionRemovesExactlyItsRow()
    {
        // A deletion that hits a real row, unlike the rows above: afterwards six addresses are
        // left.
        const QString statement
            = DeleteStatementText::format(u"nv_contact_address"_s, u"SEQ"_s, u"C-303-1"_s);
        const ServerDatabase::ApplyResult result = m_db.applyUpload({statement}, {});
        QCOMPARE(result.deletions, 1);
        QCOMPARE(value(u"SELECT COUNT(*) FROM nv_contact_address"_s).toInt(), 6);

        // A table keyed by several columns: the whole key, in any order.
        const QString note = DeleteStatementText::format(u"nv_audit_qdtl_adnl_note"_s,
            {u"PN_CODE"_s, u"AUSQ_SEQ"_s, u"PN_BU_CODE"_s},
            {u"NO_PROBE"_s, u"A1001-1001-10001-1"_s, u"FOOD"_s});
        QCOMPARE(m_db.applyUpload({note}, {}).deletions, 1);
        QCOMPARE(
            value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A1001-1001-10001-1'"_s)
                .toInt(),
            0);
    }

    void uploadedRowsByColumnName()
    {
        // A table arrives by columns: the values at the same position in each column form one row.
        // V7001 gets the start time and V7002 a null. The upper-case table name still finds
        // nv_visits.
        Table visits;
        visits.name = u"NV_VISITS"_s;
        const QDateTime start(QDate(2025, 2, 3), QTime(14, 30, 0));
        Column key{u"VISIT_NO"_s, u"VARCHAR2(30)"_s, {u"V7001"_s, u"V7002"_s}};
        Column when{u"SCHDL_START_DATETIME"_s, u"DATE"_s, {SyncDateFormatter::formatDate(start), QVariant()}};
        Column stray{u"NOT_A_COLUMN"_s, u"VARCHAR2(1)"_s, {u"x"_s, u"y"_s}};
        visits.columns = {key, when, stray};
        Table unknown;
        unknown.name = u"no_table"_s;
        unknown.columns = {key};
        const ServerDatabase::ApplyResult result = m_db.applyUpload({}, {visits, unknown});
        // Both visits are stored although one of their columns was rejected, so an unknown column
        // costs only its own values and not the row.
        QCOMPARE(result.rows, 2);
        QCOMPARE(result.errors.size(), 2); // the stray column and the unknown table
        SqlResult rows;
        QVERIFY(m_db.connection().query(
            u"SELECT SCHDL_START_DATETIME FROM nv_visits WHERE VISIT_NO = 'V7001'"_s, {}, {}, &rows));
        QCOMPARE(rows.first().value(u"SCHDL_START_DATETIME"_s).toDateTime(), start);
        // typeof() names SQLite's storage class. "real" shows that the date is kept as a
        // floating-point number, and the comparison above that it reads back as the same time.
        QCOMPARE(value(u"SELECT typeof(SCHDL_START_DATETIME) FROM nv_visits WHERE VISIT_NO = 'V7001'"_s)
                     .toString(),
            u"real"_s);
    }

    void builtFileIsCleanAndMarksChanges()
    {
        const QString path = m_folder.filePath(u"jdoe-1.db"_s);
        QString error;
        QVERIFY2(m_db.buildUserFile(path, &error), qPrintable(error));
        SqliteConnection file;
        QVERIFY(file.open(path));
        SqlResult rows;
        // Clears the shared result first, so a failed query cannot return the value of the one
        // before.
        const auto first = [&](const QString &sql) {
            rows.clear();
            return file.query(sql, {}, {}, &rows) && !rows.isEmpty() ? rows.first().first() : QVariant();
        };
        QCOMPARE(first(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QVERIFY(first(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"_s).toInt() > 0);
        QCOMPARE(first(u"SELECT COUNT(*) FROM nv_visits WHERE DIRTY_FLG = 'Y'"_s).toInt(), 0);
        // The archive of earlier reports stays on the server.
        QCOMPARE(first(u"SELECT COUNT(*) FROM nv_reports"_s).toInt(), 4);
        // The statement does not touch DIRTY_FLG, so the 'Y' read next must come from a trigger in
        // the built file. Only this file changes, not the server's database.
        QVERIFY(file.execute(u"UPDATE nv_visits SET TENTATIVE_FLG = 'Y' WHERE VISIT_NO = 'V1001'"_s));
        QCOMPARE(first(u"SELECT DIRTY_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s).toString(), u"Y"_s);
    }

    void reportsOfAVisit()
    {
        QString error;
        const QList<Table> tables = m_db.reportsForVisit(u"V1002"_s, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.first().name, u"nv_reports"_s);
        // The first column holds a single value, so exactly one report, 9104, belongs to this
        // visit.
        QCOMPARE(tables.first().columns.first().values, QVariantList{9104});
        // A visit without reports gives an empty list, not a table without rows.
        QVERIFY(m_db.reportsForVisit(u"no such visit"_s, &error).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_ServerDatabase)
#include "tst_ServerDatabase.moc"
