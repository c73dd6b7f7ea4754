/*
 * Checks the question counts and score cells that QuestionCounter and QuestionUtil give for the
 * sections of an audit. The database tests open a PerformDatabase, with SQL edits where the case
 * needs them, and ask for a matrix whose rows are maps keyed by QuestionCounter's column names,
 * closed by a totals row on request. counts() shortens such rows to text for comparison. The tests
 * on triggered questions also run a transaction from PerformAuditPrepper, which has to come before
 * the counting because it creates the rows to be counted.
 */
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionCounter.h"
#include "perform/QuestionUtil.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
using C = QuestionCounter;

// The column names are Latin-1 views, while a QVariantMap is looked up by QString.
QString k(QLatin1StringView name)
{
    return QString(name);
}

QString sectionKey(const QString &audit, int section)
{
    return FixtureBuilder::sectionKey(audit, section);
}

QString questionKey(const QString &audit, int section, int tq)
{
    return FixtureBuilder::questionKey(audit, section, tq);
}

// "completed/total" per row, in order.
QStringList counts(const QList<QVariantMap> &rows)
{
    // A row reads like "1: Storage-01 1/2"; a missing value leaves its place empty.
    QStringList result;
    for (const QVariantMap &row : rows)
        result.append(u"%1 %2/%3"_s.arg(row.value(k(C::ROOT_SECTION)).toString(),
            row.value(k(C::QUESTIONS_COMPLETED)).toString(), row.value(k(C::QUESTIONS_TOTAL)).toString()));
    return result;
}

// ANSWER and QA_SEQ change together, as they name the same option. There is no condition on the
// audit: passed as it is, the statement reaches both audits. It has to end in its WHERE clause,
// since triggeredQuestionsCountOnlyWhileLinked appends an AND to it.
const QString cleanNo
    = u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 5001 WHERE ATSQ_SEQ = 200"_s;
} // namespace

class tst_QuestionCounter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void countsDescendIntoChildSectionsAndAddTotals();
    void triggeredQuestionsCountOnlyWhileLinked_data();
    void triggeredQuestionsCountOnlyWhileLinked();
    void eachAuditCountsItsOwnTriggeredRows();
    void scoreCellsFollowTheApplicableFlag_data();
    void scoreCellsFollowTheApplicableFlag();
    void totalsRowIsGatedOnTheAuditScore();
    void noSectionsGivesNothing();
    void questionUtilCountsEachQuestionOnce();
    void positionLookupIgnoresCase();
};

void tst_QuestionCounter::countsDescendIntoChildSectionsAndAddTotals()
{
    PerformDatabase fixture;
    // Hygiene marked N/A still counts its questions.
    QVERIFY2(fixture.openPrepared({u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 12"_s},
                 {PerformDatabase::audit1(), PerformDatabase::audit2()}),
        qPrintable(fixture.errorText()));
    // Kept in a variable because the grand totals are read from the counter after the call.
    QuestionCounter counter(fixture.db());
    // An empty section key asks for the top-level sections, and true for the closing totals row.
    const auto rows = counter.getQuestionMatrix(PerformDatabase::audit1(), {}, true);
    QVERIFY(rows);
    // Storage has 2 questions because the one in its child section, counted alone further down as
    // 0/1, is included. The totals add the rows: 1 + 0 completed of 2 + 2.
    QCOMPARE(counts(*rows), QStringList({u"1: Storage-01 1/2"_s, u"2: Hygiene 0/2"_s, u"Totals 1/4"_s}));
    QCOMPARE(rows->at(0).value(k(C::SECTION_SEQ)).toString(),
        sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE));
    QCOMPARE(rows->at(2).value(k(C::AUDIT_NUMBER)).toString(), PerformDatabase::audit1());
    QCOMPARE(rows->at(2).value(k(C::SUMMARY_ROW)).toBool(), true);
    // The totals row belongs to no section and lacks the key altogether, so readers should go by
    // SUMMARY_ROW.
    QVERIFY(!rows->at(2).contains(k(C::SECTION_SEQ)));
    QCOMPARE(counter.grandCompleted, 1);
    QCOMPARE(counter.grandTotal, 4);

    // Child mode: the rows are the children of the given section.
    const auto children = counter.getQuestionMatrix(
        PerformDatabase::audit1(), sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE));
    QVERIFY(children);
    // Without the third argument no totals row follows, so the single child is the whole list.
    QCOMPARE(counts(*children), QStringList({u"1.1: Cold storage 0/1"_s}));
}

void tst_QuestionCounter::triggeredQuestionsCountOnlyWhileLinked_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("storage");
    // Storage stands at 1/2 before the trigger. The linked question raises the total to 3, and
    // answering it raises the completed count to 2.
    QTest::newRow("linked child unanswered") << QStringList{cleanNo} << u"1: Storage-01 1/3"_s;
    QTest::newRow("linked child answered")
        << QStringList{cleanNo, u"UPDATE nv_audit_sec_questions SET ANSWER = 'Traps' WHERE ATSQ_SEQ = 201"_s}
        << u"1: Storage-01 2/3"_s;
    // The statements run in this order: the child is answered, then its parent goes back to Yes.
    // The child's row keeps its answer but drops out of both numbers, 2/3 becoming 1/2.
    QTest::newRow("answer no longer links it")
        << QStringList{cleanNo, u"UPDATE nv_audit_sec_questions SET ANSWER = 'Traps' WHERE ATSQ_SEQ = 201"_s,
               u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 5000 WHERE ATSQ_SEQ = 200"_s}
        << u"1: Storage-01 1/2"_s;
}

void tst_QuestionCounter::triggeredQuestionsCountOnlyWhileLinked()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, storage);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared({}, {PerformDatabase::audit1(), PerformDatabase::audit2()}),
        qPrintable(fixture.errorText()));
    const QString audit = PerformDatabase::audit1();
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // Creates the rows that answering No brings in. It has to run before the edits, as one of them
    // updates the new row 201.
    QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(audit,
        questionKey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN), S::TQ_STORAGE_CLEAN,
        S::OPTION_CLEAN_NO)));
    Transaction edits;
    // Keeps each edit to the first audit, though both are prepared.
    for (const QString &sql : statements)
        edits.addStatement(sql + u" AND AUDIT_NO = 'AUD-1'"_s);
    QVERIFY(fixture.run(edits));
    const auto rows = QuestionCounter(fixture.db()).getQuestionMatrix(audit);
    QVERIFY(rows);
    QCOMPARE(counts(*rows).first(), storage);
}

void tst_QuestionCounter::eachAuditCountsItsOwnTriggeredRows()
{
    PerformDatabase fixture;
    // Without a condition on the audit, cleanNo answers the question No in both.
    QVERIFY2(fixture.openPrepared({cleanNo}, {PerformDatabase::audit1(), PerformDatabase::audit2()}),
        qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // Both audits get their triggered rows before either is counted. A count that mixed the audits
    // would find a row too many and miss 1/3.
    for (const QString &audit : {PerformDatabase::audit1(), PerformDatabase::audit2()})
        QVERIFY(fixture.run(prepper.getTrigggerQuestionTransaction(audit,
            questionKey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN), S::TQ_STORAGE_CLEAN,
            S::OPTION_CLEAN_NO)));
    for (const QString &audit : {PerformDatabase::audit1(), PerformDatabase::audit2()}) {
        const auto rows = QuestionCounter(fixture.db()).getQuestionMatrix(audit);
        QVERIFY(rows);
        QCOMPARE(counts(*rows).first(), u"1: Storage-01 1/3"_s);
    }
}

void tst_QuestionCounter::scoreCellsFollowTheApplicableFlag_data()
{
    QTest::addColumn<QVariant>("applicable");
    QTest::addColumn<QVariant>("maximum");
    QTest::addColumn<QVariantList>("cells"); // possible, score, deduction, grade, final
    // Stands for a cell that must be null, as opposed to the empty text expected where scoring
    // does not apply.
    const QVariant null;
    // The stored scores are the same as in the applicable cases, yet the cells come back as empty
    // text.
    QTest::newRow("not applicable") << QVariant(u"N"_s) << QVariant(1550)
                                    << QVariantList{u""_s, u""_s, u""_s, u""_s, u""_s};
    // The flag is compared exactly: a lower-case y counts as not applicable.
    QTest::newRow("lower-case flag") << QVariant(u"y"_s) << QVariant(1550)
                                     << QVariantList{u""_s, u""_s, u""_s, u""_s, u""_s};
    // A maximum of 0 takes away the possible score and the score, while deduction, grade and final
    // score stay.
    QTest::newRow("applicable, no maximum")
        << QVariant(u"Y"_s) << QVariant(0) << QVariantList{null, null, 2.5, u"B"_s, 11.0};
    // Only the maximum is scaled, 1550 / 100 = 15.5; the score of 12 is shown as stored.
    QTest::newRow("maximum in hundredths")
        << QVariant(u"Y"_s) << QVariant(1550) << QVariantList{15.5, 12.0, 2.5, u"B"_s, 11.0};
    // 1550.5 / 100 = 15.505, so the division must not go through whole numbers.
    QTest::newRow("fractional hundredths")
        << QVariant(u"Y"_s) << QVariant(1550.5) << QVariantList{15.505, 12.0, 2.5, u"B"_s, 11.0};
}

void tst_QuestionCounter::scoreCellsFollowTheApplicableFlag()
{
    QFETCH(QVariant, applicable);
    QFETCH(QVariant, maximum);
    QFETCH(QVariantList, cells);
    PerformDatabase fixture;
    // The flag belongs to the template's section, whereas the scores below are written to the
    // audit's own section.
    fixture.builder().execute(
        u"UPDATE nv_at_sections SET SCORE_APPLICABLE_FLG = :f WHERE SEQ = 12"_s, {{u"f"_s, applicable}});
    QVERIFY2(fixture.openPrepared(
                 {u"UPDATE nv_audit_sections SET MAX_SECTION_SCORE = %1, SCORE = 12, "
                  "SEC_DEDUCTION = 2.5, SEC_RESULT = 'B', SEC_FINAL_SCORE = 11 WHERE ATS_SEQ = 12"_s.arg(
                      maximum.toString())}),
        qPrintable(fixture.errorText()));
    const auto rows = QuestionCounter(fixture.db()).getQuestionMatrix(PerformDatabase::audit1());
    QVERIFY(rows);
    // Row 1 is Hygiene, the section with ATS_SEQ 12 that was edited above.
    const QVariantMap hygiene = rows->at(1);
    // The flag is passed on as stored, the lower-case y included.
    QCOMPARE(hygiene.value(k(C::SECTION_SCORE_APPLICABLE)), applicable);
    int i = 0;
    for (QLatin1StringView cell : {C::SECTION_POSSIBLE, C::SECTION_SCORE, C::SECTION_DEDUCTION,
             C::SECTION_GRADE, C::SECTION_FINAL_SCORE}) {
        const QVariant actual = hygiene.value(k(cell));
        const QVariant expected = cells.at(i++);
        // Null is tested first because toString() turns null into empty text as well, and the two
        // kinds of empty cell could not be told apart.
        if (expected.isNull())
            QVERIFY2(actual.isNull(), cell.data());
        else if (expected.typeId() == QMetaType::Double)
            QCOMPARE(actual.toDouble(), expected.toDouble());
        else
            QCOMPARE(actual.toString(), expected.toString());
    }
}

void tst_QuestionCounter::totalsRowIsGatedOnTheAuditScore()
{
    PerformDatabase fixture;
    // The first audit has a score of 0 with a final score, the second a score of 80 and no final
    // score given here.
    QVERIFY2(
        fixture.openPrepared(
            {u"UPDATE nv_audit_perform SET SCORE = 0, MAX_AUDIT_SCORE = 10000, FINAL_SCORE = 875, "
             "AUDIT_RESULT = 'PASS', AUDIT_DEDUCTION = 1 WHERE AUDIT_NO = 'AUD-1'"_s,
                u"UPDATE nv_audit_perform SET SCORE = 80, MAX_AUDIT_SCORE = 10000 WHERE AUDIT_NO = 'AUD-2'"_s},
            {PerformDatabase::audit1(), PerformDatabase::audit2()}),
        qPrintable(fixture.errorText()));
    QuestionCounter counter(fixture.db());
    const QVariantMap unscored = counter.getQuestionMatrix(PerformDatabase::audit1(), {}, true)->last();
    // A score of 0 counts as not scored: possible score and score are null in spite of the maximum
    // of 10000.
    QVERIFY(unscored.value(k(C::SECTION_POSSIBLE)).isNull());
    QVERIFY(unscored.value(k(C::SECTION_SCORE)).isNull());
    // The final score and the result do not depend on that gate. Here the final score is in
    // hundredths, 875 / 100 = 8.75, unlike a section's, which is shown as stored.
    QCOMPARE(unscored.value(k(C::SECTION_FINAL_SCORE)).toDouble(), 8.75);
    QCOMPARE(unscored.value(k(C::SECTION_GRADE)).toString(), u"PASS"_s);
    const QVariantMap scored = counter.getQuestionMatrix(PerformDatabase::audit2(), {}, true)->last();
    // The maximum is scaled, 10000 / 100 = 100, and the score of 80 is not.
    QCOMPARE(scored.value(k(C::SECTION_POSSIBLE)).toDouble(), 100.0);
    QCOMPARE(scored.value(k(C::SECTION_SCORE)).toDouble(), 80.0);
    QCOMPARE(scored.value(k(C::SECTION_FINAL_SCORE)).toDouble(), 0.0);
}

void tst_QuestionCounter::noSectionsGivesNothing()
{
    PerformDatabase fixture;
    // Opened without preparing an audit, so there are no sections to list. The result is then no
    // value, not a lone totals row, even though totals are asked for.
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QuestionCounter counter(fixture.db());
    QVERIFY(!counter.getQuestionMatrix(PerformDatabase::audit1(), {}, true));
    QVERIFY(!counter.getSectionMatrix(PerformDatabase::audit1(), {}));
}

void tst_QuestionCounter::questionUtilCountsEachQuestionOnce()
{
    PerformDatabase fixture;
    // CLEAN has a translation in both locales the customer's language names.
    fixture.builder().addReferenceCode(u"LANGUAGE TYPE"_s, QString::fromLatin1(S::LANGUAGE), u"French (CA)"_s,
        {{u"RV_ABBREVIATION"_s, u"fr_CA"_s}});
    // With two translations matching, a query returning one row per translation would count this
    // question twice.
    fixture.builder().insert(u"nv_questions_tl"_s,
        {{u"SEQ"_s, S::QUESTION_CLEAN}, {u"LOCALE"_s, u"fr_CA"_s}, {u"QUES_TEXT"_s, u"Propre ?"_s}});
    QVERIFY2(fixture.openPrepared({}, {PerformDatabase::audit1(), PerformDatabase::audit2()}),
        qPrintable(fixture.errorText()));
    // QuestionCounter's result is the yardstick: both classes have to agree on each row and on the
    // totals.
    const auto expected
        = QuestionCounter(fixture.db()).getQuestionMatrix(PerformDatabase::audit1(), {}, true);
    QuestionUtil util(fixture.db());
    const auto rows = util.getQuestionMatrix(PerformDatabase::audit1(), {}, true);
    QVERIFY(rows && expected);
    QCOMPARE(counts(*rows), counts(*expected));
    QCOMPARE(util.grandTotal, 4);
    QCOMPARE(util.grandCompleted, 1);
}

void tst_QuestionCounter::positionLookupIgnoresCase()
{
    const QList<QVariantMap> rows{
        {{u"SEQ"_s, u"a-1"_s}}, {{u"SEQ"_s, u"a-2"_s}}, {{u"SEQ"_s, u"aud-1-10-200-1"_s}}};
    // Positions count from 1, so the third row gives 3 and 0 is left to mean not found, as for an
    // unknown key or an empty list.
    QCOMPARE(QuestionUtil::getQuestionIndexBySEQ(rows, u"AUD-1-10-200-1"_s), 3);
    QCOMPARE(QuestionUtil::getQuestionIndexBySEQ(rows, u"missing"_s), 0);
    QCOMPARE(QuestionUtil::getQuestionIndexBySEQ({}, u"a-1"_s), 0);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionCounter)
#include "tst_QuestionCounter.moc"
