/*
 * These tests build the demo server's data, write one user's file from it into a device folder,
 * and perform audits on that file with the real preparation and saving code. initTestCase() does
 * the building once, and the three tests then work on the same Database, so what one writes is
 * there for the next. Transactions go through run(), which waits for the queue to finish, and
 * results are read back with column() or with the application's own queries. Each test prepares
 * the audits it needs itself, which works again on an audit that is already prepared.
 */
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseTransactionManager.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionCounter.h"
#include "perform/QuestionSave.h"
#include "platform/core/Clock.h"
#include "support/EventSpy.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// The stand-in server's demo visit, as an auditor's device receives it,
// prepared for performing: both audits of the first visit.
class tst_DemoVisit : public QObject
{
    Q_OBJECT

private:
    // The folders are declared before m_db, and members are destroyed in reverse order. The
    // database is therefore closed before its folder is removed.
    QTemporaryDir m_server;
    QTemporaryDir m_device;
    std::unique_ptr<Database> m_db;

    // Runs one transaction to its end and returns false if it failed or did not finish within 10
    // seconds. Tests must wait like this before reading, since the work is done through a queue.
    bool run(const Transaction &transaction)
    {
        DatabaseTransactionManager queue(m_db.get());
        // The spy has to listen before the transaction is added, or a quick completion could be
        // missed and the wait would run into its timeout.
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        queue.addTransaction(transaction);
        return done.wait(10000) && !done.first().errorEncountered();
    }

    // Returns the first column of each row as text; further columns are ignored and a NULL becomes
    // an empty string. The audit is bound to ":a", so the SQL passed in has to use that name.
    QStringList column(const QString &sql, const QString &audit)
    {
        QStringList values;
        for (const auto &row : m_db->executeQuery(sql, {u":a"_s}, {audit}))
            values.append(row.first().toString());
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ServerDatabase server;
        QString error;
        QVERIFY2(server.create(m_server.path(), DemoData::builtInFolder(), &error), qPrintable(error));
        // The file is written under the name Database uses for its live file, and before the
        // Database is created on that folder.
        QVERIFY2(server.buildUserFile(m_device.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error),
            qPrintable(error));
        m_db = std::make_unique<Database>(m_device.path());
        QVERIFY(initDatabase(*m_db));
    }

    void cleanupTestCase()
    {
        // m_db is still empty if the setup stopped before creating it. Otherwise pending writes
        // are finished before the database and its folder go away.
        if (m_db)
            m_db->waitForWrites();
    }

    void bothAuditsOfTheFirstVisitArePrepared()
    {
        // The clock stays at this moment for the whole test, so preparation works with one fixed
        // time.
        const ManualClock clock(QDateTime::currentDateTimeUtc());
        PerformAuditPrepper prepper(*m_db, clock, u"jdoe"_s);
        for (const QString &audit : {u"A1001"_s, u"A1002"_s})
            QVERIFY(run(prepper.getPrepperTransaction(audit)));

        // The food safety audit keeps the work started on another device and
        // gets what was missing; the trigger target stays out until triggered.
        QCOMPARE(column(u"SELECT SEQ FROM nv_audit_sections WHERE AUDIT_NO = :a ORDER BY SEQ"_s, u"A1001"_s),
            QStringList({u"A1001-1001-01"_s, u"A1001-1002-01"_s, u"A1001-1003-01"_s, u"A1001-1004-01"_s,
                u"A1001-1005-01"_s, u"A1001-1006-01"_s, u"A1001-1006-02"_s, u"A1001-1007-01"_s,
                u"A1001-1008-01"_s}));
        // The key alone would find the row; the audit is in the condition because column() binds
        // ":a" in every query.
        QCOMPARE(
            column(
                u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = 'A1001-1001-10001-1' AND AUDIT_NO = :a"_s,
                u"A1001"_s),
            QStringList{u"Yes"_s});
        QVERIFY(!column(u"SELECT SEQ FROM nv_audit_sec_questions WHERE AUDIT_NO = :a"_s, u"A1001"_s)
                     .contains(u"A1001-1001-10002-1"_s));

        // The sanitation audit: a repeatable section, question groups, no trigger target yet.
        QCOMPARE(column(u"SELECT SECTION_NAME FROM nv_audit_sections WHERE AUDIT_NO = :a ORDER BY SEQ"_s,
                     u"A1002"_s),
            QStringList({u"Kitchen surfaces-01"_s, u"Waste handling"_s}));
        // The key and the group are joined in SQL because column() returns a single column.
        QCOMPARE(column(u"SELECT SEQ || ' ' || GROUP_NAME FROM nv_audit_sec_questions WHERE AUDIT_NO = :a "
                        "ORDER BY SEQ"_s,
                     u"A1002"_s),
            QStringList({u"A1002-2001-20001-1 Surfaces"_s, u"A1002-2002-20002-1 Bins"_s,
                u"A1002-2002-20003-1 Hand washing"_s}));

        // Its bins question answered non-conforming brings in the follow-up question.
        QVERIFY(
            run(prepper.getTrigggerQuestionTransaction(u"A1002"_s, u"A1002-2002-20002-1"_s, 20002, 7032)));
        // The child row points to the question that triggered it. This link is how the follow-up
        // is tied to its parent.
        QCOMPARE(
            column(u"SELECT PARENT_AUSQ_SEQ FROM nv_audit_sec_questions WHERE SEQ = 'A1002-2002-20004-1' "
                   "AND AUDIT_NO = :a"_s,
                u"A1002"_s),
            QStringList{u"A1002-2002-20002-1"_s});
        const auto rows = QuestionCounter(*m_db).getQuestionMatrix(u"A1002"_s, {}, true);
        QVERIFY(rows);
        // Four question rows are stored for this audit by now, the follow-up included, yet the
        // total is 3: the counter does not simply count rows.
        QCOMPARE(rows->last().value(QString(QuestionCounter::QUESTIONS_TOTAL)).toInt(), 3);
    }
    // The Spanish market's audit: its questions and drop-down options come in the
    // customer's language, and the hand-washing "No" begun elsewhere saves again on
    // the strength of the predefined note chosen there, with no notes typed.
    void spanishAuditIsTranslatedAndKeepsItsChosenNote()
    {
        const ManualClock clock(QDateTime::currentDateTimeUtc());
        PerformAuditPrepper prepper(*m_db, clock, u"asmith"_s);
        QVERIFY(run(prepper.getPrepperTransaction(u"A1012"_s)));

        // The query is put together from its base and the condition for one question. It gets the
        // question key and the clock's time, and should find exactly one row.
        const auto dryGoods
            = m_db->executeQuery(
                      AuditMasterSql::GET_QUESTIONS_FROM_SECTION + AuditMasterSql::SQL_QUESTION_WHERE,
                      {AuditMasterSql::PARAMETER, u":mod_date"_s}, {u"A1012-1002-10003-1"_s, clock.now()})
                  .toMaps();
        QCOMPARE(dryGoods.size(), 1);
        QCOMPARE(dryGoods.first().value(u"ANSWER_TYPE"_s).toString(), u"DROPDOWN"_s);
        QCOMPARE(
            dryGoods.first().value(u"QUES_TEXT"_s).toString(), u"¿Cómo se almacenan los productos secos?"_s);
        QStringList options;
        // The options are asked for by question number and by the key of the performed question.
        // The order of the expected list is the order in which the query returns them.
        for (const QVariantMap &option : m_db->executeQuery(AuditMasterSql::QUERY_ANSWER_OPTIONS,
                                                 {u":seq"_s, u":oasq_seq"_s}, {5003, u"A1012-1002-10003-1"_s})
                                             .toMaps())
            options.append(option.value(u"ANSWER"_s).toString());
        QCOMPARE(options,
            QStringList(
                {u"En estantes, sin tocar el suelo"_s, u"En el suelo"_s, u"Junto a productos químicos"_s}));

        const auto hands
            = m_db->executeQuery(
                      AuditMasterSql::GET_QUESTIONS_FROM_SECTION + AuditMasterSql::SQL_QUESTION_WHERE,
                      {AuditMasterSql::PARAMETER, u":mod_date"_s}, {u"A1012-1004-10005-1"_s, clock.now()})
                  .toMaps();
        QCOMPARE(hands.size(), 1);
        // A copy of the stored row serves as the input for saving, as if the question had been
        // opened and saved again without a change.
        QVariantMap row = hands.first();
        QCOMPARE(row.value(u"QUES_TEXT"_s).toString(),
            u"¿Se lava el personal las manos antes de manipular alimentos?"_s);
        QCOMPARE(row.value(u"ANSWER"_s).toString(), u"No"_s);
        // With no typed notes, the chosen predefined note is the one thing left that can satisfy
        // the demand for a note on this "No".
        QVERIFY(row.value(u"NOTES"_s).toString().isEmpty());
        // The translation function hands back the key itself, so a refusal can be compared with
        // the constant below and not with translated text.
        QuestionSave save(*m_db, clock, [](const QString &key) { return key; });
        QString refusal;
        QVERIFY2(save.commitContentNew(row, {}, &refusal).has_value(), qPrintable(refusal));

        // Without the chosen note the same answer is refused.
        Transaction unchoose;
        // The note is deleted from the shared device file and stays deleted for the tests that
        // follow.
        unchoose.addStatement(SqlStatement(
            u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = 'A1012-1004-10005-1'"_s, QVariantMap()));
        QVERIFY(run(unchoose));
        // The row is the same as in the accepted save, so the note missing from the database is
        // what makes the difference.
        QVERIFY(!save.commitContentNew(row, {}, &refusal).has_value());
        QCOMPARE(refusal, QString::fromLatin1(QuestionSave::NO_NOTES_KEY));
    }
    // The market's hand-wash check repeats its station section once; answering the
    // shared hand-washing question at the first station answers it in the food safety
    // audit of the same visit, and leaves the second station to its own answer.
    void aSharedAnswerReachesTheOtherAuditButNotTheRepeatedStation()
    {
        const ManualClock clock(QDateTime::currentDateTimeUtc());
        PerformAuditPrepper prepper(*m_db, clock, u"asmith"_s);
        // A1012 may have been prepared by the test before; doing it again here lets this test run
        // alone too.
        for (const QString &audit : {u"A1012"_s, u"A1014"_s})
            QVERIFY(run(prepper.getPrepperTransaction(audit)));
        QCOMPARE(column(u"SELECT SEQ FROM nv_audit_sections WHERE AUDIT_NO = :a ORDER BY SEQ"_s, u"A1014"_s),
            QStringList({u"A1014-2101-01"_s, u"A1014-2101-02"_s}));

        const auto rows
            = m_db->executeQuery(
                      AuditMasterSql::GET_QUESTIONS_FROM_SECTION + AuditMasterSql::SQL_QUESTION_WHERE,
                      {AuditMasterSql::PARAMETER, u":mod_date"_s}, {u"A1014-2101-21001-1"_s, clock.now()})
                  .toMaps();
        QCOMPARE(rows.size(), 1);
        QVariantMap row = rows.first();
        // SAME_FLG marks the question as shared. Checking it first makes sure the save below
        // really takes the path that spreads an answer.
        QCOMPARE(row.value(u"SAME_FLG"_s).toString(), u"Y"_s);
        // Answer, option and the conforming flag are set together, since the save takes its values
        // from this row.
        row.insert(u"ANSWER"_s, u"Yes"_s);
        row.insert(u"QA_SEQ"_s, 7021);
        row.insert(u"CA_FLG"_s, u"N"_s);
        QuestionSave save(*m_db, clock, [](const QString &key) { return key; });
        // The second argument lists the audits of the visit as rows with their AUDIT_NO, the
        // question's own audit included.
        QVERIFY(
            run(save.saveTransaction(row, {{{u"AUDIT_NO"_s, u"A1012"_s}}, {{u"AUDIT_NO"_s, u"A1014"_s}}})));

        // column() binds a single audit, so the second one is written into the SQL. IFNULL is
        // needed because joining text with NULL gives NULL in SQL: the unanswered station would
        // come back empty and not as "A1014-2101-02=". A1012 has the question in two sections, and
        // both take the answer.
        QCOMPARE(column(u"SELECT AUS_SEQ || '=' || IFNULL(ANSWER, '') FROM nv_audit_sec_questions "
                        "WHERE QUES_SEQ = 5005 AND AUDIT_NO IN (:a, 'A1014') ORDER BY SEQ"_s,
                     u"A1012"_s),
            QStringList({u"A1012-1004-01=Yes"_s, u"A1012-1005-01=Yes"_s, u"A1014-2101-01=Yes"_s,
                u"A1014-2101-02="_s}));
    }
};

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_DemoVisit)
#include "tst_DemoVisit.moc"
