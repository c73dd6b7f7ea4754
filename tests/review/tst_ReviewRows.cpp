/*
 * Checks the rows a review lists for an audit: a band for each section with something to show,
 * followed by its questions, with stored children directly after their parent. Each test copies
 * the sample audits into a database, stores one trigger child through the prepper, applies SQL
 * edits and then reads the rows back. The mode picks all, unanswered or non-conforming questions.
 * The last test turns a listed row into the package that opens its question.
 */
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionCounter.h"
#include "review/ReviewRows.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
using Mode = QLatin1StringView;

// One line per row: "[text]" for a band, else "text | id | answer | flag | score"
// with the section key checked separately.
QStringList describe(const QList<ReviewSectionVO> &rows)
{
    QStringList lines;
    for (const ReviewSectionVO &row : rows) {
        if (row.isBand()) {
            lines.append(u"[%1]"_s.arg(row.sectionText));
            continue;
        }
        // Dereferencing is fine only after the band check above, as bands are described by their
        // section text alone.
        const QVariantMap &data = *row.sectionData;
        lines.append(u"%1 | %2 | %3 | %4 | %5"_s.arg(row.sectionText, data.value(u"QUES_DSP_ID"_s).toString(),
            data.value(u"ANSWER"_s).toString(), data.value(u"CA_FLG"_s).toString(),
            data.value(u"SCORE"_s).toString()));
    }
    return lines;
}

const QString audit = PerformDatabase::audit1();
// The clean question answered No, flagged, which links the pest question.
const QStringList cleanNo = {
    u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 5001, CA_FLG = 'Y' WHERE ATSQ_SEQ = 200"_s};
const QString pestFlagged = u"UPDATE nv_audit_sec_questions SET CA_FLG = 'Y' WHERE ATSQ_SEQ = 201"_s;
} // namespace

class tst_ReviewRows : public QObject
{
    Q_OBJECT

private:
    // The sample audits with the clean question's trigger child stored under
    // it, then the edits.
    bool openWithChild(PerformDatabase &fixture, const QStringList &edits)
    {
        // Order matters: the prepper needs the prepared audits, and the edits need the child row
        // to exist, since some of them update it.
        if (!fixture.openPrepared({}, {PerformDatabase::audit1(), PerformDatabase::audit2()}))
            return false;
        PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
        if (!fixture.run(prepper.getTrigggerQuestionTransaction(audit,
                FixtureBuilder::questionKey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN),
                S::TQ_STORAGE_CLEAN, S::OPTION_CLEAN_NO)))
            return false;
        Transaction changes;
        for (const QString &sql : edits)
            changes.addStatement(sql);
        // With no edits the empty transaction is not run at all, and the fixture counts as ready.
        return edits.isEmpty() || fixture.run(changes);
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void tabsListBandsQuestionsAndChildren_data();
    void tabsListBandsQuestionsAndChildren();
    void rowsCarryTheirSectionAndOneStatementPerStep();
    void nothingIsReadWithoutAuditOrKnownMode();
    void tappedRowOpensItsQuestionWithTheOtherAudits();
};

void tst_ReviewRows::tabsListBandsQuestionsAndChildren_data()
{
    // QFETCH finds these columns by name, so they must match the variable names in the test
    // function below.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");

    const QString storage = u"[1: Storage-01]"_s;
    // The edits change the answer and the flag but not the stored score, so a question answered No
    // still reads 10/10 here.
    const QString clean = u"1: Storage-01 | 1.1 | No | Y | 10/10"_s;
    const QString cleanAnswered = u"1: Storage-01 | 1.1 | Yes | N | 10/10"_s;
    // A newly stored child has no score yet.
    const QString pest = u"1: Storage-01 | 1.2 |  | N | "_s;
    const QString hygiene = u"[2: Hygiene]"_s;
    const QString hands = u"2: Hygiene | 2.1 |  | N | 0/5"_s;
    const QString hygieneClean = u"2: Hygiene | 2.2 |  | N | 0/10"_s;

    QTest::newRow("all: child directly after its parent")
        << cleanNo << QString(ReviewRows::FETCH_ALL_QUESTION)
        << QStringList{storage, clean, pest, hygiene, hands, hygieneClean};
    // Stored children are listed on All whatever the parent's answer now is.
    QTest::newRow("all: stored child of a parent whose answer no longer links it")
        << QStringList{} << QString(ReviewRows::FETCH_ALL_QUESTION)
        << QStringList{storage, cleanAnswered, pest, hygiene, hands, hygieneClean};
    // Pest has no answer of its own but is left out because its parent has one. Storage then has
    // no row to show, so its band goes too.
    QTest::newRow("unanswered: child of an answered parent left out")
        << cleanNo << QString(ReviewRows::FETCH_UA_QUESTION) << QStringList{hygiene, hands, hygieneClean};
    // ANSWER is cleared while QA_SEQ is set to the value used in cleanNo: the parent counts as
    // unanswered by its ANSWER alone.
    QTest::newRow("unanswered: unanswered parent brings its unanswered child")
        << QStringList{u"UPDATE nv_audit_sec_questions SET ANSWER = NULL, QA_SEQ = 5001 WHERE ATSQ_SEQ = 200"_s}
        << QString(ReviewRows::FETCH_UA_QUESTION)
        << QStringList{storage, u"1: Storage-01 | 1.1 |  | N | 10/10"_s, pest, hygiene, hands, hygieneClean};
    // The child is listed with an empty answer, so on this tab its flag decides, not whether it
    // was answered.
    QTest::newRow("non-conformance: flagged parent and flagged child")
        << (cleanNo + QStringList{pestFlagged}) << QString(ReviewRows::FETCH_NC_QUESTION)
        << QStringList{storage, clean, u"1: Storage-01 | 1.2 |  | Y | "_s};
    QTest::newRow("non-conformance: unflagged child not listed")
        << cleanNo << QString(ReviewRows::FETCH_NC_QUESTION) << QStringList{storage, clean};
    // With no flagged question there are no bands either, so the list is empty.
    QTest::newRow("non-conformance: nothing flagged")
        << QStringList{} << QString(ReviewRows::FETCH_NC_QUESTION) << QStringList{};
    QTest::newRow("N/A section on no tab")
        << (cleanNo + QStringList{u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 12"_s})
        << QString(ReviewRows::FETCH_ALL_QUESTION) << QStringList{storage, clean, pest};
    // The update goes by audit number, so it answers the stored child along with the other
    // questions.
    QTest::newRow("every question answered: nothing unanswered")
        << QStringList{u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes' WHERE AUDIT_NO = 'AUD-1'"_s}
        << QString(ReviewRows::FETCH_UA_QUESTION) << QStringList{};
    QTest::newRow("section without display id: its name alone")
        << QStringList{u"UPDATE nv_at_sections SET SEC_DSP_ID = NULL WHERE SEQ = 12"_s}
        << QString(ReviewRows::FETCH_UA_QUESTION)
        << QStringList{u"[Hygiene]"_s, u"Hygiene | 2.1 |  | N | 0/5"_s, u"Hygiene | 2.2 |  | N | 0/10"_s};
    // One Hygiene question loses its maximum and the other its score. Either gap leaves the whole
    // score text empty, with no half-filled text such as "0/".
    QTest::newRow("missing score or maximum score: no score text")
        << QStringList{u"UPDATE nv_at_sec_questions SET QUES_MAX_SCORE = NULL WHERE SEQ = 203"_s,
               u"UPDATE nv_audit_sec_questions SET SCORE = NULL WHERE ATSQ_SEQ = 204"_s}
        << QString(ReviewRows::FETCH_UA_QUESTION)
        << QStringList{hygiene, u"2: Hygiene | 2.1 |  | N | "_s, u"2: Hygiene | 2.2 |  | N | "_s};
}

void tst_ReviewRows::tabsListBandsQuestionsAndChildren()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    PerformDatabase fixture;
    QVERIFY2(openWithChild(fixture, edits), qPrintable(fixture.errorText()));
    ReviewRows reader(fixture.db());
    // Comparing the whole list checks order, bands and omissions in one go.
    QCOMPARE(describe(reader.questionRows(audit, mode)), rows);
}

void tst_ReviewRows::rowsCarryTheirSectionAndOneStatementPerStep()
{
    PerformDatabase fixture;
    // Marking Hygiene N/A leaves one section to read, which is what makes the statement count
    // below predictable.
    QVERIFY2(openWithChild(fixture,
                 cleanNo + QStringList{u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 12"_s}),
        qPrintable(fixture.errorText()));
    ReviewRows reader(fixture.db());
    const QList<ReviewSectionVO> rows = reader.questionRows(audit, ReviewRows::FETCH_ALL_QUESTION);
    QCOMPARE(rows.size(), 3);
    // Sections, the one section's information and questions, the one parent's children.
    QCOMPARE(reader.statementCount(), 4);
    const QString storageKey = FixtureBuilder::sectionKey(audit, S::SECTION_STORAGE);
    // The child row is checked too: it carries the key and display id of the section it is listed
    // under, like its parent.
    for (const ReviewSectionVO &row : rows) {
        QCOMPARE(row.sectionSeq, storageKey);
        QCOMPARE(row.secDSPID, u"1"_s);
        QCOMPARE(row.inType,
            QString(row.isBand() ? ReviewSectionVO::DATA_TYPE_SECTION : ReviewSectionVO::DATA_TYPE_QUESTION));
    }
    // Row 0 is the band, row 1 the clean question and row 2 its child, so the parent's key and its
    // one trigger are looked for at index 1.
    QCOMPARE(rows.at(1).sectionData->value(u"SEQ"_s).toString(),
        FixtureBuilder::questionKey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN));
    QCOMPARE(rows.at(1).sectionData->value(u"NUM_TRIGGERS"_s).toInt(), 1);

    // The N/A section the tabs leave out still counts on General.
    const auto matrix = QuestionCounter(fixture.db()).getQuestionMatrix(audit, {}, true);
    QVERIFY(matrix);
    QCOMPARE(matrix->size(), 3);
    QCOMPARE(matrix->at(1).value(QString(QuestionCounter::ROOT_SECTION)).toString(), u"2: Hygiene"_s);
}

void tst_ReviewRows::nothingIsReadWithoutAuditOrKnownMode()
{
    PerformDatabase fixture;
    QVERIFY2(openWithChild(fixture, {}), qPrintable(fixture.errorText()));
    ReviewRows reader(fixture.db());
    // An empty audit number and an unknown mode both return before the first statement, which the
    // unchanged count of 0 proves. The unknown audit number at the end is only required to give no
    // rows.
    QVERIFY(reader.questionRows({}, ReviewRows::FETCH_ALL_QUESTION).isEmpty());
    QCOMPARE(reader.statementCount(), 0);
    QVERIFY(reader.questionRows(audit, u"everything").isEmpty());
    QCOMPARE(reader.statementCount(), 0);
    QVERIFY(reader.questionRows(u"NO-SUCH-AUDIT"_s, ReviewRows::FETCH_ALL_QUESTION).isEmpty());
}

void tst_ReviewRows::tappedRowOpensItsQuestionWithTheOtherAudits()
{
    PerformDatabase fixture;
    QVERIFY2(openWithChild(fixture, cleanNo), qPrintable(fixture.errorText()));
    ReviewRows reader(fixture.db());
    const QList<ReviewSectionVO> rows = reader.questionRows(audit, ReviewRows::FETCH_ALL_QUESTION);
    // Stops the test here if the list is short, because at(2) below asserts on a missing index.
    QVERIFY(rows.size() > 2);

    // A band has no question to open, so it gives no package.
    QVERIFY(!reader.packageFor(audit, rows.at(0)));

    // The child opens on the band it is listed under.
    const auto child = reader.packageFor(audit, rows.at(2));
    QVERIFY(child);
    QCOMPARE(child->auditNumber, audit);
    QCOMPARE(child->goToSpecificQuestion, rows.at(2).sectionData->value(u"SEQ"_s).toString());
    // The key must be the child's own; opening the parent instead would show the right section but
    // the wrong question.
    QVERIFY(child->goToSpecificQuestion
        != FixtureBuilder::questionKey(audit, S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN));
    QCOMPARE(child->currentSectionSeq, FixtureBuilder::sectionKey(audit, S::SECTION_STORAGE));
    QCOMPARE(child->currentSectionName, u"1: Storage-01"_s);
    QCOMPARE(child->relatedAudits.size(), 1);
    QCOMPARE(child->relatedAudits.first().value(u"AUDIT_NO"_s).toString(), PerformDatabase::audit2());
    // The package names its question by key only: the section list stays empty and the question
    // index stays at 0.
    QVERIFY(child->sections.isEmpty());
    QCOMPARE(child->currentQuestionIndex, 0);

    // The only audit of its visit has no related audits.
    Transaction alone;
    // Moving the second audit to another visit leaves the first one alone in its own. The same
    // reader and the rows read earlier are used again, so the empty result shows that related
    // audits are looked up at each call.
    alone.addStatement(u"UPDATE nv_audits SET VISIT_NO = 'V-ALONE' WHERE AUDIT_NO = 'AUD-2'"_s);
    QVERIFY(fixture.run(alone));
    const auto only = reader.packageFor(audit, rows.at(1));
    QVERIFY(only);
    QVERIFY(only->relatedAudits.isEmpty());
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_ReviewRows)
#include "tst_ReviewRows.moc"
