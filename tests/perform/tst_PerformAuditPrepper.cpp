/*
 * These tests run the transactions that turn an audit's template into section and question rows,
 * swap the child questions an answer triggers, write the completion flag, and clear an audit that
 * could only be attempted. Each test owns a PerformDatabase: it seeds the tables through
 * builder(), opens the file with open() or openPrepared(), runs transactions, and reads the tables
 * back. A preparation transaction depends on what is stored when it is built, so an earlier one
 * must have run before the next is asked for. Keys are derived from audit, template row and copy
 * number, which lets the tests predict them.
 */
#include "database/Database.h"
#include "perform/CQCProcessor.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/SectionRepeatUtil.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// Gives the key of a performed section. Copies count from 1, so leaving the argument out means the
// original section and 2 means its first repetition.
QString key(const QString &audit, int section, int copy = 1)
{
    return FixtureBuilder::sectionKey(audit, section, copy);
}

// The same for a performed question; the copy is that of the section it stands in.
QString qkey(const QString &audit, int section, int tq, int copy = 1)
{
    return FixtureBuilder::questionKey(audit, section, tq, copy);
}

// Fixed dates in one month, in UTC, so that the validity windows below do not shift with the
// machine's time zone or today's date.
QDateTime day(int d, int hour = 0)
{
    return QDateTime(QDate(2026, 3, d), QTime(hour, 0), Qt::UTC);
}

} // namespace

class tst_PerformAuditPrepper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied anew before each test and data row. It also covers tests that provoke a database
    // error: even those may not print a Qt warning.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void instantiatesSectionsAndQuestionsFromTheTemplate();
    void statementCountDoesNotGrowWithTheTemplate();
    void preparingAgainKeepsAnswersAndAddsWhatIsMissing();
    void preparingAgainFillsEveryCopyOfASection();
    void templateChoiceFollowsTheValidityWindow_data();
    void templateChoiceFollowsTheValidityWindow();
    void attemptedAuditGetsNoTemplate();
    void completionStatementOnlyWhenTheStoredFlagIsStale_data();
    void completionStatementOnlyWhenTheStoredFlagIsStale();
    void completionFollowsOnlyLinkedTriggerChildren();
    void completionTransactionAlwaysWritesTheFlag();
    void failedCompletionReadNeverReportsComplete();
    void triggerTransactionSwapsChildrenAndRecordsDeletions();
    void triggerChildGoesIntoTheParentsOwnSectionCopy();
    void eachSectionCopyKeepsItsOwnTriggerChildren();
    void failedTriggerStatementLeavesNothingBehind();
    void attemptRemovesPerformedRowsAndKeepsAuditAttachments();
    void attemptedTypeInstantiatesItsTemplateWithParents();
};

void tst_PerformAuditPrepper::instantiatesSectionsAndQuestionsFromTheTemplate()
{
    // The default fixture is enough here: one visit with two audits whose type has a template with
    // three sections, one of them nested, and one trigger link.
    PerformDatabase fixture;
    // Two locales qualify for the customer's language: the name is chosen by locale order.
    fixture.builder().addReferenceCode(u"LANGUAGE TYPE"_s, QString::fromLatin1(S::LANGUAGE), u"French (CA)"_s,
        {{u"RV_ABBREVIATION"_s, u"fr_CA"_s}});
    fixture.builder().insert(u"nv_at_sections_tl"_s,
        {{u"SEQ"_s, S::SECTION_HYGIENE}, {u"LOCALE"_s, u"fr_FR"_s}, {u"SECTION_NAME"_s, u"Hygiène"_s}});
    fixture.builder().insert(u"nv_at_sections_tl"_s,
        {{u"SEQ"_s, S::SECTION_HYGIENE}, {u"LOCALE"_s, u"fr_CA"_s}, {u"SECTION_NAME"_s, u"Hygiène (CA)"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const Transaction transaction = prepper.getPrepperTransaction(audit);
    // The whole template is brought in by five statements, however many rows they write. A sixth
    // is added when a stored completion flag has to be corrected.
    QCOMPARE(transaction.statements.size(), 5);
    QVERIFY2(fixture.run(transaction), qPrintable(fixture.errorText()));

    // The whole visit's unbound audits take the template, this one's rows only come.
    QCOMPARE(fixture
                 .value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE AT_SEQ = :t AND MARK_NUMBER = :t"_s,
                     {{u":t"_s, S::TEMPLATE}})
                 .toInt(),
        2);
    // The second audit has its template bound, but its sections wait until it is prepared itself.
    QVERIFY(fixture.keys(u"nv_audit_sections"_s, PerformDatabase::audit2()).isEmpty());

    // Sorting by key gives a fixed order, which the positions 0 to 2 below rely on.
    const QList<QVariantMap> sections
        = fixture.rows(u"SELECT SEQ, ATS_SEQ, SECTION_NAME, PARENT_AUS_SEQ, NA_FLG, SCORE, CATG_LABEL, "
                       u"CREATE_USER, CREATE_DATE "
                       "FROM nv_audit_sections WHERE AUDIT_NO = :a ORDER BY SEQ"_s,
            {{u":a"_s, audit}});
    QCOMPARE(sections.size(), 3);
    QCOMPARE(sections.at(0).value(u"SEQ"_s).toString(), key(audit, S::SECTION_STORAGE));
    // Storage can be repeated, so its first copy already carries the number 01. "Cold storage"
    // below has no number.
    QCOMPARE(sections.at(0).value(u"SECTION_NAME"_s).toString(), u"Storage-01"_s);
    QCOMPARE(sections.at(0).value(u"CATG_LABEL"_s).toString(), u"Premises"_s);
    // A top-level section has no parent. The nested one below points to the performed key of
    // Storage, not to its template row.
    QVERIFY(sections.at(0).value(u"PARENT_AUS_SEQ"_s).isNull());
    QCOMPARE(sections.at(1).value(u"SECTION_NAME"_s).toString(), u"Cold storage"_s);
    QCOMPARE(sections.at(1).value(u"PARENT_AUS_SEQ"_s).toString(), key(audit, S::SECTION_STORAGE));
    // Both fr_CA and fr_FR have a name for this section. fr_CA sorts first, so its name is taken,
    // and the section is stored once and not once per translation.
    QCOMPARE(sections.at(2).value(u"SECTION_NAME"_s).toString(), u"Hygiène (CA)"_s);
    for (const QVariantMap &section : sections) {
        QCOMPARE(section.value(u"NA_FLG"_s).toString(), u"N"_s);
        QCOMPARE(section.value(u"CREATE_USER"_s).toString(), PerformDatabase::user().left(30));
        // The time comes from the fixture's clock and not from SQLite, which makes an exact
        // comparison possible.
        QCOMPARE(section.value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());
    }

    // One row per template question that no trigger link targets, with the default answer.
    const QList<QVariantMap> questions = fixture.rows(
        u"SELECT SEQ, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER, CA_FLG, CRITICAL_FLG, SCORE, "
        "MAX_QUESTION_SCORE, AUSQ_ATTRIBUTE1, INFORMATION_NOTE, PARENT_AUSQ_SEQ FROM nv_audit_sec_questions "
        "WHERE AUDIT_NO = :a ORDER BY SEQ"_s,
        {{u":a"_s, audit}});
    QStringList seqs;
    for (const QVariantMap &question : questions)
        seqs.append(question.value(u"SEQ"_s).toString());
    // The pest question of Storage is missing on purpose: a trigger link targets it, so it enters
    // the audit through an answer.
    QCOMPARE(seqs,
        QStringList({qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN),
            qkey(audit, S::SECTION_COLD, S::TQ_COLD_TEMPERATURE),
            qkey(audit, S::SECTION_HYGIENE, S::TQ_HYGIENE_HANDS),
            qkey(audit, S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN)}));
    const QVariantMap clean = questions.at(0);
    QCOMPARE(clean.value(u"AUS_SEQ"_s).toString(), key(audit, S::SECTION_STORAGE));
    QCOMPARE(clean.value(u"QUES_SEQ"_s).toInt(), S::QUESTION_CLEAN);
    // A template default is stored as a full answer, with its option, text and score, just as if
    // it had been picked.
    QCOMPARE(clean.value(u"QA_SEQ"_s).toInt(), S::OPTION_CLEAN_YES);
    QCOMPARE(clean.value(u"ANSWER"_s).toString(), u"Yes"_s);
    QCOMPARE(clean.value(u"SCORE"_s).toDouble(), 10.0);
    QCOMPARE(clean.value(u"INFORMATION_NOTE"_s).toString(), u"Look behind the shelves."_s);
    // Without a default: unanswered, conforming, not N/A, nothing scored.
    const QVariantMap hands = questions.at(2);
    // Answer and option are NULL and not empty text or 0, so an untouched question can be told
    // apart from an answered one.
    QVERIFY(hands.value(u"ANSWER"_s).isNull());
    QVERIFY(hands.value(u"QA_SEQ"_s).isNull());
    QCOMPARE(hands.value(u"CA_FLG"_s).toString(), u"N"_s);
    QCOMPARE(hands.value(u"CRITICAL_FLG"_s).toString(), u"N"_s);
    QCOMPARE(hands.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"N"_s);
    QCOMPARE(hands.value(u"SCORE"_s).toDouble(), 0.0);
    QCOMPARE(hands.value(u"MAX_QUESTION_SCORE"_s).toDouble(), 0.0);
}

void tst_PerformAuditPrepper::statementCountDoesNotGrowWithTheTemplate()
{
    PerformDatabase fixture;
    // Forty extra questions on top of the usual four make 44 rows. If preparation worked question
    // by question, the statement count would rise with them.
    for (int i = 0; i < 40; ++i)
        fixture.builder().addTemplateQuestion(700 + i, S::SECTION_HYGIENE, S::QUESTION_HANDS, 10 + i);
    // Question 700 gets a default answer that is excluded from the calculation, a case the other
    // 39 do not have.
    fixture.builder().addAnswerDetail(
        700, S::OPTION_HANDS_NO, {{u"DEFAULT_ANS_FLG"_s, u"Y"_s}, {u"EXCL_QUES_FRM_CALC_FLG"_s, u"Y"_s}});
    fixture.builder().execute(u"UPDATE nv_at_sec_questions SET QUES_MAX_SCORE = 7 WHERE SEQ = 700"_s);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const Transaction transaction = prepper.getPrepperTransaction(PerformDatabase::audit1());
    // Still the same five statements as with the small template.
    QCOMPARE(transaction.statements.size(), 5);
    QVERIFY(fixture.run(transaction));
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1()).size(), 44);
    // A default excluded from calculation keeps its maximum in hundredths and marks the question N/A.
    const QVariantMap excluded
        = fixture
              .rows(u"SELECT MAX_QUESTION_SCORE, AUSQ_ATTRIBUTE1 FROM nv_audit_sec_questions "
                    "WHERE ATSQ_SEQ = 700"_s)
              .first();
    // The template maximum of 7 is stored as 7 * 100 = 700, so it is kept even though the question
    // does not count.
    QCOMPARE(excluded.value(u"MAX_QUESTION_SCORE"_s).toDouble(), 700.0);
    QCOMPARE(excluded.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"Y"_s);
}

void tst_PerformAuditPrepper::preparingAgainKeepsAnswersAndAddsWhatIsMissing()
{
    PerformDatabase fixture;
    // openPrepared() leaves the first audit already prepared, with three sections and four
    // questions, as the counts at the end show.
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const QString hands = qkey(audit, S::SECTION_HYGIENE, S::TQ_HYGIENE_HANDS);
    const QString temperature = qkey(audit, S::SECTION_COLD, S::TQ_COLD_TEMPERATURE);
    Transaction edit;
    // Two changes are made: one question is answered by hand and another is removed. The second
    // preparation must leave the first alone and restore the second.
    edit.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = :qa WHERE SEQ = :seq"_s,
        QVariantMap{{u":qa"_s, S::OPTION_HANDS_NO}, {u":seq"_s, hands}});
    edit.addStatement(
        u"DELETE FROM nv_audit_sec_questions WHERE SEQ = :seq"_s, QVariantMap{{u":seq"_s, temperature}});
    QVERIFY(fixture.run(edit));

    QVERIFY(fixture.run(prepper.getPrepperTransaction(audit)));
    QCOMPARE(fixture.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, hands}})
                 .toString(),
        u"No"_s);
    // Four again means that the removed question is back and that no existing one was added twice.
    // The section count below shows the same for sections.
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, audit).size(), 4);
    QCOMPARE(fixture.keys(u"nv_audit_sections"_s, audit).size(), 3);
}

void tst_PerformAuditPrepper::preparingAgainFillsEveryCopyOfASection()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // A repeated copy of Storage, then the template gains a question in it.
    SectionRepeatUtil repeat(fixture.db(), PerformDatabase::user());
    // The repetition gives Storage a second performed copy with copy number 2.
    QVERIFY(fixture.run(repeat.repeatTransaction(key(audit, S::SECTION_STORAGE), audit)));
    Transaction gained;
    // The database is open by now, so the new template question goes in through a transaction and
    // not through the builder.
    gained.addStatement(
        u"INSERT INTO nv_at_sec_questions (SEQ, ATS_SEQ, QUES_SEQ, DSP_SEQ_NBR) VALUES (299, :s, :q, 9)"_s,
        QVariantMap{{u":s"_s, S::SECTION_STORAGE}, {u":q"_s, S::QUESTION_HANDS}});
    QVERIFY(fixture.run(gained));

    QVERIFY(fixture.run(prepper.getPrepperTransaction(audit)));
    // The new question reaches the original section under copy number 1.
    QCOMPARE(fixture
                 .value(u"SELECT AUS_SEQ FROM nv_audit_sec_questions WHERE SEQ = :s"_s,
                     {{u":s"_s, qkey(audit, S::SECTION_STORAGE, 299)}})
                 .toString(),
        key(audit, S::SECTION_STORAGE));
    // It reaches the repeated section too, under its own key with copy number 2. Filling in by
    // template section alone, without the copy, would miss this row.
    QCOMPARE(fixture
                 .value(u"SELECT AUS_SEQ FROM nv_audit_sec_questions WHERE SEQ = :s"_s,
                     {{u":s"_s, qkey(audit, S::SECTION_STORAGE, 299, 2)}})
                 .toString(),
        key(audit, S::SECTION_STORAGE, 2));
    // The second copy holds the cleaning question and question 299. The pest question is not among
    // them, since it is a trigger target.
    QCOMPARE(fixture
                 .value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE AUS_SEQ = :s"_s,
                     {{u":s"_s, key(audit, S::SECTION_STORAGE, 2)}})
                 .toInt(),
        2);
}

void tst_PerformAuditPrepper::templateChoiceFollowsTheValidityWindow_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("expected");
    // Templates of the type: 1 valid 3..5 March, 2 from 10 March without end, 3 from 12 March without end.
    QTest::newRow("one full day after the expiry") << QVariant(day(6)) << QVariant(1);
    // The window ends one day after the expiry date: for 5 March, that is 6 March at 00:00, which
    // still counts. Nine hours later it is over and no template is bound.
    QTest::newRow("later on that day") << QVariant(day(6, 9)) << QVariant();
    // The start of the window is inclusive as well: 3 March at 00:00 already gets template 1.
    QTest::newRow("on the effective day") << QVariant(day(3)) << QVariant(1);
    // An hour before midnight is still too early, so the time of day matters and not just the
    // date.
    QTest::newRow("before the first effective date") << QVariant(day(2, 23)) << QVariant();
    // On 20 March templates 2 and 3 are both valid, and the higher key wins.
    QTest::newRow("two valid: the higher key") << QVariant(day(20)) << QVariant(3);
    // On 11 March template 1 has expired and template 3 starts a day later, which leaves 2.
    QTest::newRow("open-ended only") << QVariant(day(11)) << QVariant(2);
    // Without a scheduled start there is no date to compare, so no template is chosen, not even an
    // open-ended one.
    QTest::newRow("no scheduled start") << QVariant() << QVariant();
}

void tst_PerformAuditPrepper::templateChoiceFollowsTheValidityWindow()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, expected);
    PerformDatabase fixture;
    // The three templates get a type of their own, so the fixture's usual template cannot be
    // picked in their place.
    fixture.builder().addTemplate(1, u"WIN"_s, {{u"EFF_DATE"_s, day(3)}, {u"EXP_DATE"_s, day(5)}});
    fixture.builder().addTemplate(2, u"WIN"_s, {{u"EFF_DATE"_s, day(10)}});
    fixture.builder().addTemplate(3, u"WIN"_s, {{u"EFF_DATE"_s, day(12)}});
    // The builder's execute() takes parameter names without the colon, while transactions and the
    // fixture's read functions take them with it.
    fixture.builder().execute(u"UPDATE nv_audits SET AUDIT_TYPE = 'WIN' WHERE AUDIT_NO = :a"_s,
        {{u"a"_s, PerformDatabase::audit1()}});
    // For the last data row the value is an invalid QVariant, which stores NULL as the start time.
    fixture.builder().execute(u"UPDATE nv_audit_perform SET SCHDL_START_DATETIME = :s WHERE AUDIT_NO = :a"_s,
        {{u"a"_s, PerformDatabase::audit1()}, {u"s"_s, start}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    QVERIFY(fixture.run(prepper.getPrepperTransaction(PerformDatabase::audit1())));
    const QVariantMap perform
        = fixture
              .rows(u"SELECT AT_SEQ, MARK_NUMBER FROM nv_audit_perform WHERE AUDIT_NO = :a"_s,
                  {{u":a"_s, PerformDatabase::audit1()}})
              .first();
    // NULL is compared first because toInt() would turn it into 0 and hide the difference between
    // no template and a number.
    QCOMPARE(perform.value(u"AT_SEQ"_s).isNull(), expected.isNull());
    if (!expected.isNull()) {
        QCOMPARE(perform.value(u"AT_SEQ"_s).toInt(), expected.toInt());
        // MARK_NUMBER receives the same key as AT_SEQ when the template is bound.
        QCOMPARE(perform.value(u"MARK_NUMBER"_s).toInt(), expected.toInt());
    }
}

void tst_PerformAuditPrepper::attemptedAuditGetsNoTemplate()
{
    PerformDatabase fixture;
    // The flag is set before anything is prepared, so the preparation itself has to notice it.
    fixture.builder().execute(u"UPDATE nv_audit_perform SET ATTEMPTED_FLG = 'Y' WHERE AUDIT_NO = :a"_s,
        {{u"a"_s, PerformDatabase::audit1()}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    QVERIFY(fixture.run(prepper.getPrepperTransaction(PerformDatabase::audit1())));
    // The transaction runs without an error but binds no template, and without a template no
    // sections or questions follow.
    QVERIFY(fixture
                .value(u"SELECT AT_SEQ FROM nv_audit_perform WHERE AUDIT_NO = :a"_s,
                    {{u":a"_s, PerformDatabase::audit1()}})
                .isNull());
    QVERIFY(fixture.keys(u"nv_audit_sections"_s, PerformDatabase::audit1()).isEmpty());
    QVERIFY(fixture.keys(u"nv_audit_sec_questions"_s, PerformDatabase::audit1()).isEmpty());
}

void tst_PerformAuditPrepper::completionStatementOnlyWhenTheStoredFlagIsStale_data()
{
    QTest::addColumn<QString>("storedFlag");
    QTest::addColumn<bool>("answerAll");
    QTest::addColumn<QString>("written");
    // An empty text in the last column means that no flag statement is expected, because the
    // stored value is already right.
    QTest::newRow("incomplete, stored N") << u"N"_s << false << QString();
    QTest::newRow("incomplete, stored Y") << u"Y"_s << false << u"N"_s;
    QTest::newRow("complete, stored Y") << u"Y"_s << true << QString();
    // The stored flag is compared by exact case: "y" is not taken as "Y", so it is written again
    // even though the audit is complete.
    QTest::newRow("complete, stored y") << u"y"_s << true << u"Y"_s;
}

void tst_PerformAuditPrepper::completionStatementOnlyWhenTheStoredFlagIsStale()
{
    QFETCH(QString, storedFlag);
    QFETCH(bool, answerAll);
    QFETCH(QString, written);
    PerformDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // The first preparation finds no rows yet, so it never writes the flag.
    const Transaction first = prepper.getPrepperTransaction(audit);
    QCOMPARE(first.statements.size(), 5);
    QVERIFY(fixture.run(first));
    Transaction edit;
    // The stored flag is set by hand so that it can disagree with the real state of the answers.
    edit.addStatement(u"UPDATE nv_audit_perform SET COMPLETED_FLG = :f WHERE AUDIT_NO = :a"_s,
        QVariantMap{{u":f"_s, storedFlag}, {u":a"_s, audit}});
    // Any text counts as an answer here. Without this step, the questions that have no default
    // stay unanswered and the audit is incomplete.
    if (answerAll)
        edit.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'x' WHERE AUDIT_NO = :a"_s,
            QVariantMap{{u":a"_s, audit}});
    QVERIFY(fixture.run(edit));

    const Transaction again = prepper.getPrepperTransaction(audit);
    // The flag costs one extra statement, 6 in place of 5, and only when the stored value is
    // wrong.
    QCOMPARE(again.statements.size(), written.isEmpty() ? 5 : 6);
    QVERIFY(fixture.run(again));
    // When nothing was to be written, the flag set by hand must still be there unchanged.
    QCOMPARE(
        fixture.value(u"SELECT COMPLETED_FLG FROM nv_audit_perform WHERE AUDIT_NO = :a"_s, {{u":a"_s, audit}})
            .toString(),
        written.isEmpty() ? storedFlag : written);
}

void tst_PerformAuditPrepper::completionFollowsOnlyLinkedTriggerChildren()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const QString clean = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    Transaction answers;
    // The order matters: first every question gets some answer, then the cleaning question gets
    // its real one. Swapped, the broad update would overwrite "No" with "x".
    answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'x' WHERE AUDIT_NO = :a"_s,
        QVariantMap{{u":a"_s, audit}});
    answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = :qa WHERE SEQ = :s"_s,
        QVariantMap{{u":qa"_s, S::OPTION_CLEAN_NO}, {u":s"_s, clean}});
    QVERIFY(fixture.run(answers));
    CQCProcessor processor(fixture.db());
    // "No" links the pest question, but that question has no row yet, so it cannot hold completion
    // back. Callers must run the trigger transaction before they trust the result.
    QVERIFY(processor.checkAuditCompleted(audit));

    // The non-conforming answer brings in an unanswered child.
    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    // Now the child has a row, its parent's answer links it, and it has no answer: the audit is
    // open again.
    QVERIFY(!processor.checkAuditCompleted(audit));

    // A conforming answer no longer links it: the child stays stored but is not asked.
    Transaction conforming;
    conforming.addStatement(
        u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = :qa WHERE SEQ = :s"_s,
        QVariantMap{{u":qa"_s, S::OPTION_CLEAN_YES}, {u":s"_s, clean}});
    QVERIFY(fixture.run(conforming));
    // Four questions plus the child that is still stored make five. Completion therefore follows
    // the link from the parent's current option, not the mere presence of rows.
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, audit).size(), 5);
    QVERIFY(processor.checkAuditCompleted(audit));

    // Sections marked N/A are not considered at all.
    Transaction na;
    // Removing all the answers first shows that it is the N/A flag on the sections, and not some
    // leftover answer, that makes the audit complete.
    na.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = NULL WHERE AUDIT_NO = :a"_s,
        QVariantMap{{u":a"_s, audit}});
    na.addStatement(
        u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE AUDIT_NO = :a"_s, QVariantMap{{u":a"_s, audit}});
    QVERIFY(fixture.run(na));
    QVERIFY(processor.checkAuditCompleted(audit));
    // Questions in N/A sections do not count as existing either, although their rows are still in
    // the table.
    QVERIFY(!processor.questionsExist(audit));
}

void tst_PerformAuditPrepper::completionTransactionAlwaysWritesTheFlag()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // No question rows: complete.
    const Transaction transaction = prepper.getCompletionTransaction(PerformDatabase::audit2());
    // Unlike preparation, this transaction writes the flag without comparing it first, so there is
    // one statement even if the value stays the same.
    QCOMPARE(transaction.statements.size(), 1);
    QVERIFY(fixture.run(transaction));
    const QVariantMap perform
        = fixture
              .rows(u"SELECT COMPLETED_FLG, MODIFY_USER, MODIFY_DATE FROM nv_audit_perform "
                    "WHERE AUDIT_NO = :a"_s,
                  {{u":a"_s, PerformDatabase::audit2()}})
              .first();
    QCOMPARE(perform.value(u"COMPLETED_FLG"_s).toString(), u"Y"_s);
    // Writing the flag also stamps the row with user and time. The user name is cut to 30
    // characters, as it is for created rows.
    QCOMPARE(perform.value(u"MODIFY_USER"_s).toString(), PerformDatabase::user().left(30));
    QCOMPARE(perform.value(u"MODIFY_DATE"_s).toDateTime(), fixture.clock().now());
}

void tst_PerformAuditPrepper::failedCompletionReadNeverReportsComplete()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    Transaction drop;
    // Without this cross-reference table the completion query cannot run, which gives a read error
    // in an otherwise normal database.
    drop.addStatement(u"DROP TABLE nv_atsqd_atsq_xref"_s);
    QVERIFY(fixture.run(drop));
    CQCProcessor processor(fixture.db());
    // An audit without question rows is complete, but the read that would say so fails.
    QVERIFY(!processor.checkAuditCompleted(PerformDatabase::audit2()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // After a failed read the transaction is empty, so the stored flag is left as it was. A guess
    // in either direction could overwrite a correct value.
    QVERIFY(prepper.getCompletionTransaction(PerformDatabase::audit2()).isEmpty());
}

void tst_PerformAuditPrepper::triggerTransactionSwapsChildrenAndRecordsDeletions()
{
    PerformDatabase fixture;
    // A second non-conforming option of CLEAN links another child (HANDS asked as a trigger question).
    fixture.builder().addOption(5009, S::QUESTION_CLEAN, u"Very dirty"_s, 4);
    // The flag makes option 5009 non-conforming, so the cleaning question now has two such options
    // with different children.
    fixture.builder().addAnswerDetail(S::TQ_STORAGE_CLEAN, 5009, {{u"CA_APPLICABLE_FLG"_s, u"Y"_s}});
    fixture.builder().addTemplateQuestion(205, S::SECTION_STORAGE, S::QUESTION_HANDS, 3);
    // The new child has a default answer, which is checked after the swap further down.
    fixture.builder().addAnswerDetail(205, S::OPTION_HANDS_YES, {{u"DEFAULT_ANS_FLG"_s, u"Y"_s}});
    // The link ties option 5009 of the cleaning question to child 205. From here on, 205 is a
    // trigger target and must stay out of normal preparation.
    fixture.builder().addTriggerLink(301, S::TEMPLATE, S::TQ_STORAGE_CLEAN, 5009, 205);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const QString clean = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    const QString pest = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_PEST);
    const QString hands = qkey(audit, S::SECTION_STORAGE, 205);
    // Confirms that before the child is triggered; otherwise the later check for its presence
    // would prove nothing.
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, audit).contains(hands), false);

    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    // The child names its parent by the performed key, not by the template question.
    QCOMPARE(
        fixture
            .value(u"SELECT PARENT_AUSQ_SEQ FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, pest}})
            .toString(),
        clean);
    // The child's answer, a predefined note and a photo of it.
    Transaction evidence;
    evidence.addStatement(
        u"UPDATE nv_audit_sec_questions SET ANSWER = 'Traps' WHERE SEQ = :s"_s, QVariantMap{{u":s"_s, pest}});
    // The note code contains an apostrophe, doubled here for SQL, so the recorded deletion below
    // has to quote it again.
    evidence.addStatement(
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES (:s, 'BU1', 'N''1')"_s,
        QVariantMap{{u":s"_s, pest}});
    evidence.addStatement(
        u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
        "VALUES ('PH-1', 'AUDIT', :a, 'QUESTION', :s)"_s,
        QVariantMap{{u":s"_s, pest}, {u":a"_s, audit}});
    QVERIFY(fixture.run(evidence));

    // Triggering the same child again keeps its answer.
    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    // The child was already there, so the transaction leaves its row alone and does not replace it
    // with a fresh, unanswered one.
    QCOMPARE(fixture.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, pest}})
                 .toString(),
        u"Traps"_s);
    // Nothing was taken away so far, so nothing may have been recorded for the server.
    QVERIFY(fixture.recordedDeletions().isEmpty());

    // Another non-conforming option: its own child comes, the other goes with its evidence.
    QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, 5009)));
    const QStringList keys = fixture.keys(u"nv_audit_sec_questions"_s, audit);
    // Child 205 arrives and the pest question leaves in one transaction, so the table never holds
    // a half-made swap after it.
    QVERIFY(keys.contains(hands));
    QVERIFY(!keys.contains(pest));
    // A triggered child takes its template default in the same way as a question created by
    // preparation.
    QCOMPARE(fixture.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, hands}})
                 .toString(),
        u"Yes"_s);
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note"_s).toInt(), 0);
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_attachments"_s).toInt(), 0);
    // The order is notes, attachments, then the question. What hangs on the question is deleted
    // before the question itself, and each row is recorded by its full key.
    QCOMPARE(fixture.recordedDeletions(),
        QStringList(
            {u"DELETE FROM nv_audit_qdtl_adnl_note WHERE AUSQ_SEQ = '%1' AND PN_BU_CODE = 'BU1' AND PN_CODE = 'N''1'"_s
                    .arg(pest),
                u"DELETE FROM nv_attachments WHERE ID = 'PH-1'"_s,
                u"DELETE FROM nv_audit_sec_questions WHERE SEQ = '%1'"_s.arg(pest)}));
    const QVariantMap record
        = fixture.rows(u"SELECT USERNAME, CREATE_DATE FROM user_deletes LIMIT 1"_s).first();
    // The record carries the shortened user name and the clock's time, like the audit rows do.
    QCOMPARE(record.value(u"USERNAME"_s).toString(), PerformDatabase::user().left(30));
    QCOMPARE(record.value(u"CREATE_DATE"_s).toDateTime(), fixture.clock().now());
}

void tst_PerformAuditPrepper::triggerChildGoesIntoTheParentsOwnSectionCopy()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // A second copy of Storage, with its own CLEAN question.
    Transaction copy;
    // The copy is written by hand and not through SectionRepeatUtil, so it holds just what this
    // test needs: a section and one question.
    copy.addStatement(
        u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, NA_FLG) VALUES (:s, :a, :t, 'N')"_s,
        QVariantMap{
            {u":s"_s, key(audit, S::SECTION_STORAGE, 2)}, {u":a"_s, audit}, {u":t"_s, S::SECTION_STORAGE}});
    // ATSQ_SEQ is the same as in the original section; the performed key and AUS_SEQ are what tell
    // the two questions apart.
    copy.addStatement(u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ) "
                      "VALUES (:s, :a, :aus, :tq, :q)"_s,
        QVariantMap{{u":s"_s, qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, 2)}, {u":a"_s, audit},
            {u":aus"_s, key(audit, S::SECTION_STORAGE, 2)}, {u":tq"_s, S::TQ_STORAGE_CLEAN},
            {u":q"_s, S::QUESTION_CLEAN}});
    QVERIFY(fixture.run(copy));
    // The trigger comes from the question in copy 2, and the original has not been triggered.
    QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(audit,
        qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, 2), S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    // The search goes by template question, so it would also find a child put into the wrong
    // section. Choosing the section by template alone could pick the first copy.
    QCOMPARE(fixture
                 .value(u"SELECT AUS_SEQ FROM nv_audit_sec_questions WHERE ATSQ_SEQ = :tq"_s,
                     {{u":tq"_s, S::TQ_STORAGE_PEST}})
                 .toString(),
        key(audit, S::SECTION_STORAGE, 2));
}

void tst_PerformAuditPrepper::eachSectionCopyKeepsItsOwnTriggerChildren()
{
    PerformDatabase fixture;
    // A second non-conforming option of CLEAN links HANDS instead of PEST.
    fixture.builder().addOption(5009, S::QUESTION_CLEAN, u"Very dirty"_s, 4);
    fixture.builder().addAnswerDetail(S::TQ_STORAGE_CLEAN, 5009, {{u"CA_APPLICABLE_FLG"_s, u"Y"_s}});
    // Child 205 asks the hands question inside Storage, so both children belong to the section
    // that is copied below.
    fixture.builder().addTemplateQuestion(205, S::SECTION_STORAGE, S::QUESTION_HANDS, 3);
    fixture.builder().addAnswerDetail(205, S::OPTION_HANDS_YES, {{u"DEFAULT_ANS_FLG"_s, u"Y"_s}});
    fixture.builder().addTriggerLink(301, S::TEMPLATE, S::TQ_STORAGE_CLEAN, 5009, 205);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    Transaction copy;
    // The second Storage copy starts without children. Each copy's cleaning question is then
    // triggered separately.
    copy.addStatement(
        u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, NA_FLG) VALUES (:s, :a, :t, 'N')"_s,
        QVariantMap{
            {u":s"_s, key(audit, S::SECTION_STORAGE, 2)}, {u":a"_s, audit}, {u":t"_s, S::SECTION_STORAGE}});
    copy.addStatement(u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ) "
                      "VALUES (:s, :a, :aus, :tq, :q)"_s,
        QVariantMap{{u":s"_s, qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, 2)}, {u":a"_s, audit},
            {u":aus"_s, key(audit, S::SECTION_STORAGE, 2)}, {u":tq"_s, S::TQ_STORAGE_CLEAN},
            {u":q"_s, S::QUESTION_CLEAN}});
    QVERIFY(fixture.run(copy));
    const QString clean1 = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    const QString clean2 = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN, 2);
    // The expected keys of the two pest children differ in the copy number alone; with a shared
    // key, the second child could not be stored beside the first.
    const QString pest1 = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_PEST);
    const QString pest2 = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_PEST, 2);
    // Both copies pick the same option, first the original and then the repetition, so each should
    // end up with a pest child of its own.
    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean1, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean2, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    // Shows a child's parent and section in one text. If the row is missing or either value is
    // NULL, the result is empty and the comparison fails.
    const auto childOf = [&](const QString &seq) {
        return fixture
            .value(
                u"SELECT PARENT_AUSQ_SEQ || ' in ' || AUS_SEQ FROM nv_audit_sec_questions WHERE SEQ = :s"_s,
                {{u":s"_s, seq}})
            .toString();
    };
    // The second copy's pick brought its own child, under its own key.
    QCOMPARE(childOf(pest1), clean1 + u" in "_s + key(audit, S::SECTION_STORAGE));
    QCOMPARE(childOf(pest2), clean2 + u" in "_s + key(audit, S::SECTION_STORAGE, 2));
    Transaction evidence;
    // The note and the photo belong to the child of the first copy, which the swap in the second
    // copy must not touch.
    evidence.addStatement(
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES (:s, 'BU1', 'N1')"_s,
        QVariantMap{{u":s"_s, pest1}});
    evidence.addStatement(
        u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
        "VALUES ('PH-1', 'AUDIT', :a, 'QUESTION', :s)"_s,
        QVariantMap{{u":s"_s, pest1}, {u":a"_s, audit}});
    QVERIFY(fixture.run(evidence));

    // Another answer in the second copy swaps only that copy's children.
    QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(audit, clean2, S::TQ_STORAGE_CLEAN, 5009)));
    const QStringList keys = fixture.keys(u"nv_audit_sec_questions"_s, audit);
    // The first copy's child survives even though it comes from the same template question as the
    // one removed.
    QVERIFY(keys.contains(pest1));
    QVERIFY(!keys.contains(pest2));
    // The replacement child stands in copy 2 and points to that copy's parent.
    QCOMPARE(childOf(qkey(audit, S::SECTION_STORAGE, 205, 2)),
        clean2 + u" in "_s + key(audit, S::SECTION_STORAGE, 2));
    // The first copy did not choose option 5009, so it must not receive child 205.
    QVERIFY(!keys.contains(qkey(audit, S::SECTION_STORAGE, 205)));
    // The note and the photo attached to the first copy's child are still there.
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note"_s).toInt(), 1);
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_attachments"_s).toInt(), 1);
    // One deletion is recorded, because the second copy's pest child had no notes or photos of its
    // own.
    QCOMPARE(fixture.recordedDeletions(),
        QStringList{u"DELETE FROM nv_audit_sec_questions WHERE SEQ = '%1'"_s.arg(pest2)});
}

void tst_PerformAuditPrepper::failedTriggerStatementLeavesNothingBehind()
{
    PerformDatabase fixture;
    // The attachment deletion fails, after the child insert has run in the same transaction.
    fixture.builder().execute(u"CREATE TRIGGER refuse_delete BEFORE DELETE ON nv_attachments "
                              "BEGIN SELECT RAISE(ABORT, 'attachments are locked'); END"_s);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const QString clean = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    // This trigger transaction still succeeds: SQLite fires the refusing trigger per deleted row,
    // and there is no attachment to delete yet.
    QVERIFY(fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)));
    const QString pest = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_PEST);
    Transaction photo;
    // The photo gives the next transaction a row that the refusing trigger will protect.
    photo.addStatement(
        u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
        "VALUES ('PH-1', 'AUDIT', :a, 'QUESTION', :s)"_s,
        QVariantMap{{u":s"_s, pest}, {u":a"_s, audit}});
    // The note would be deleted without trouble on its own, so its survival shows that finished
    // steps are undone too.
    photo.addStatement(
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES (:s, 'BU1', 'N1')"_s,
        QVariantMap{{u":s"_s, pest}});
    QVERIFY(fixture.run(photo));
    // Taken after the child has come in, so the later comparison expects that child to be there.
    const QStringList before = fixture.keys(u"nv_audit_sec_questions"_s, audit);

    // The N/A option does not link the pest question, so the transaction tries to remove the child
    // with its evidence and runs into the refused deletion.
    QVERIFY(!fixture.run(
        prepper.getTrigggerQuestionTransaction(audit, clean, S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NA)));
    // Checks the reason as well, so that a failure from some other statement does not pass as the
    // expected one.
    QVERIFY(fixture.errorText().contains(u"attachments are locked"_s));
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, audit), before);
    // The note is back after the rollback, although only the attachment was refused.
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note"_s).toInt(), 1);
    // The deletion records are written in the same transaction as the deletions. If they outlived
    // the rollback, the server would be told to delete rows that still exist.
    QVERIFY(fixture.recordedDeletions().isEmpty());
}

void tst_PerformAuditPrepper::attemptRemovesPerformedRowsAndKeepsAuditAttachments()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    const QString clean = qkey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
    Transaction evidence;
    // Two attachments with the same OBJECT_REF: Q-1 belongs to a question and A-1 to the audit
    // itself. NVAT_ATTRIBUTE2 is what separates them.
    evidence.addStatement(
        u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
        "VALUES ('Q-1', 'AUDIT', :a, 'QUESTION', :s), ('A-1', 'AUDIT', :a, 'AUDIT', :a)"_s,
        QVariantMap{{u":s"_s, clean}, {u":a"_s, audit}});
    evidence.addStatement(
        u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) VALUES (:s, 'BU1', 'N1')"_s,
        QVariantMap{{u":s"_s, clean}});
    // A result and a score from the performed audit are stored, to see that they do not outlive
    // the rows they were worked out from.
    evidence.addStatement(
        u"UPDATE nv_audit_perform SET AUDIT_RESULT = 'PASS', FINAL_SCORE = 900 WHERE AUDIT_NO = :a"_s,
        QVariantMap{{u":a"_s, audit}});
    QVERIFY(fixture.run(evidence));

    QVERIFY(fixture.run(prepper.getAuditAttemptedTransaction(audit, u"Closed for renovation"_s)));
    QVERIFY(fixture.keys(u"nv_audit_sections"_s, audit).isEmpty());
    QVERIFY(fixture.keys(u"nv_audit_sec_questions"_s, audit).isEmpty());
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_audit_qdtl_adnl_note"_s).toInt(), 0);
    // GROUP_CONCAT lists every remaining ID in one value, so this checks both that A-1 stayed and
    // that Q-1 is gone.
    QCOMPARE(fixture.value(u"SELECT GROUP_CONCAT(ID) FROM nv_attachments"_s).toString(), u"A-1"_s);
    const QVariantMap perform
        = fixture
              .rows(u"SELECT ATTEMPTED_FLG, ATTEMPTED_REASON, COMPLETED_FLG, AUDIT_RESULT, "
                    "FINAL_SCORE FROM nv_audit_perform WHERE AUDIT_NO = :a"_s,
                  {{u":a"_s, audit}})
              .first();
    QCOMPARE(perform.value(u"ATTEMPTED_FLG"_s).toString(), u"Y"_s);
    QCOMPARE(perform.value(u"ATTEMPTED_REASON"_s).toString(), u"Closed for renovation"_s);
    // With its questions removed, there is nothing left to answer, and the attempted audit is
    // stored as complete.
    QCOMPARE(perform.value(u"COMPLETED_FLG"_s).toString(), u"Y"_s);
    // Result and score go back to NULL and not to 0, which would read as a real score.
    QVERIFY(perform.value(u"AUDIT_RESULT"_s).isNull());
    QVERIFY(perform.value(u"FINAL_SCORE"_s).isNull());
    // Every removed server row is recorded: 1 attachment, 1 note, 4 questions, 3 sections.
    QCOMPARE(fixture.recordedDeletions().size(), 9);
}

void tst_PerformAuditPrepper::attemptedTypeInstantiatesItsTemplateWithParents()
{
    PerformDatabase fixture;
    // The active agreement connects the audit's normal type with the type "ATT", whose template is
    // used once the audit is marked as attempted.
    fixture.builder().insert(u"nv_agreements"_s,
        {{u"AUDIT_TYPE"_s, QString::fromLatin1(S::AUDIT_TYPE)}, {u"ATTEMPTED_AUDIT_TYPE"_s, u"ATT"_s},
            {u"ACTIVE_FLG"_s, u"Y"_s}});
    fixture.builder().addTemplate(500, u"ATT"_s);
    // Section 50 is marked as repeatable and section 51 is nested in it, so the test covers both
    // the naming and the parent link.
    fixture.builder().addSection(50, 500, u"Reason"_s, 1, {{u"REPEATED_FLG"_s, u"Y"_s}});
    fixture.builder().addSection(51, 500, u"Details"_s, 2);
    fixture.builder().nestSection(50, 51);
    fixture.builder().addTemplateQuestion(550, 51, S::QUESTION_PEST, 1);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // This has to run first: it removes the rows of the normal template and sets the attempted
    // flag. The next transaction then fills the audit from the special template.
    QVERIFY(fixture.run(prepper.getAuditAttemptedTransaction(audit, u"No access"_s)));
    QVERIFY(fixture.run(prepper.getAuditSpecialTemplateTransactions(audit)));

    // The lists are compared in full, so a section or question left over from the normal template
    // would fail the test.
    QCOMPARE(fixture.keys(u"nv_audit_sections"_s, audit), QStringList({key(audit, 50), key(audit, 51)}));
    QCOMPARE(fixture.keys(u"nv_audit_sec_questions"_s, audit), QStringList({qkey(audit, 51, 550)}));
    // The name stays "Reason" without 01, although the section is repeatable. Normal preparation
    // would add the number, as it does for Storage.
    QCOMPARE(fixture
                 .value(u"SELECT SECTION_NAME FROM nv_audit_sections WHERE SEQ = :s"_s,
                     {{u":s"_s, key(audit, 50)}})
                 .toString(),
        u"Reason"_s);
    // The parent is the performed key of section 50 in this audit, so the nesting of the template
    // carries over.
    QCOMPARE(fixture
                 .value(u"SELECT PARENT_AUS_SEQ FROM nv_audit_sections WHERE SEQ = :s"_s,
                     {{u":s"_s, key(audit, 51)}})
                 .toString(),
        key(audit, 50));
    const QVariantMap perform = fixture
                                    .rows(u"SELECT AT_SEQ, MARK_NUMBER, ATTEMPTED_FLG, COMPLETED_FLG FROM "
                                          "nv_audit_perform WHERE AUDIT_NO = :a"_s,
                                        {{u":a"_s, audit}})
                                    .first();
    // AT_SEQ changes to the special template 500, while MARK_NUMBER below still names the template
    // the audit was first bound to. Code that needs the original template can read it there.
    QCOMPARE(perform.value(u"AT_SEQ"_s).toInt(), 500);
    QCOMPARE(perform.value(u"MARK_NUMBER"_s).toInt(), S::TEMPLATE);
    QCOMPARE(perform.value(u"ATTEMPTED_FLG"_s).toString(), u"Y"_s);
    // The attempt had set this flag to Y. With an unanswered question from the new template in
    // place, the audit is open again, while the attempted flag stays.
    QCOMPARE(perform.value(u"COMPLETED_FLG"_s).toString(), u"N"_s);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_PerformAuditPrepper)
#include "tst_PerformAuditPrepper.moc"
