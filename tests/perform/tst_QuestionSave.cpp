/*
 * Drives the saving of one answered question against a prepared database with two audits. The
 * validation cases ask commitContentNew() whether a non-conforming answer is explained well
 * enough, and expect either a refusal text or a transaction. The others build a transaction with
 * saveTransaction(), run it through the fixture and read the rows back. Each run sets up its own
 * PerformDatabase, and the fixture's clock is moved by hand, so dates can be compared exactly.
 */
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionSave.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// Supplies the message texts to QuestionSave. One text has the placeholder twice: the refusal
// expected for it shows the first replaced by the display number and the second left as written.
QString text(const QString &key)
{
    if (key == QLatin1StringView(QuestionSave::NO_NOTES_KEY))
        return u"Question %DISPLAY_NUMBER% needs notes or a predefined note (%DISPLAY_NUMBER%)"_s;
    return u"Question %DISPLAY_NUMBER% needs notes"_s;
}

const QString cleanKey
    = FixtureBuilder::questionKey(QString::fromLatin1(S::AUDIT_1), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
const QString handsKey
    = FixtureBuilder::questionKey(QString::fromLatin1(S::AUDIT_1), S::SECTION_HYGIENE, S::TQ_HYGIENE_HANDS);

// Both audits instantiated, a repeated copy of Storage in the first with its
// own CLEAN row, and a chosen predefined note of Hygiene's CLEAN.
bool prepared(PerformDatabase &fixture)
{
    // The extra question shares audit and template question with the row being saved, so an update
    // that picked its rows by those two would overwrite 'Copy'. The note hangs on AUD-1-12-204-1,
    // and the case with a chosen note has to save that same question.
    return fixture.openPrepared(
        {u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
         "ANSWER) VALUES ('AUD-1-10-200-2', 'AUD-1', 'AUD-1-10-02', 200, 1000, 'Copy')"_s,
            u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) "
            "VALUES ('AUD-1-12-204-1', 'BU1', 'N1')"_s},
        {PerformDatabase::audit1(), PerformDatabase::audit2()});
}

QVariantMap row(const QString &seq, const QVariantMap &extra)
{
    QVariantMap result{{u"SEQ"_s, seq}, {u"AUDIT_NO"_s, PerformDatabase::audit1()},
        {u"QUES_DSP_ID"_s, u"1.1"_s}, {u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"NOTES"_s, QString()},
        {u"CA_FLG"_s, u"N"_s}, {u"PREDEF_COUNT"_s, 0}};
    // insert() replaces a value that is already there, so extra wins over the defaults: naming
    // just CA_FLG turns the conforming row into a non-conforming one.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}
} // namespace

class tst_QuestionSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void validation_data();
    void validation();
    void sameAnswerCopiesSkipTheOwnAudit_data();
    void sameAnswerCopiesSkipTheOwnAudit();
    void emptyNAFlagIsWrittenAsN();
};

void tst_QuestionSave::validation_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("NC, no notes, no predefined notes offered")
        << row(cleanKey, {{u"CA_FLG"_s, u"Y"_s}}) << u"Question 1.1 needs notes"_s;
    // PREDEF_COUNT tells how many notes are offered, not that one is chosen. With 2 instead of 0
    // the row is still refused, but with the other text.
    QTest::newRow("NC, no notes, none of the offered chosen")
        << row(cleanKey, {{u"CA_FLG"_s, u"Y"_s}, {u"PREDEF_COUNT"_s, 2}})
        << u"Question 1.1 needs notes or a predefined note (%DISPLAY_NUMBER%)"_s;
    // Flag and count are the same as in the case before; what differs is the question, for which
    // prepared() stored a chosen note. The choice is thus found in the database, not in the row
    // passed in.
    QTest::newRow("NC, a chosen predefined note") << row(
        FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN),
        {{u"CA_FLG"_s, u"Y"_s}, {u"PREDEF_COUNT"_s, 2}})
                                                  << QString();
    QTest::newRow("NC with notes") << row(cleanKey, {{u"CA_FLG"_s, u"Y"_s}, {u"NOTES"_s, u"Dusty"_s}})
                                   << QString();
    // Notes are empty here too; the option in QA_SEQ is what sets this row apart from the first,
    // refused one.
    QTest::newRow("NC whose answer triggers questions")
        << row(cleanKey, {{u"CA_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, S::OPTION_CLEAN_NO}}) << QString();
    // CA_FLG keeps its default N, so the critical flag alone does not demand notes.
    QTest::newRow("critical without the NC flag")
        << row(handsKey, {{u"CRITICAL_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, S::OPTION_HANDS_NO}}) << QString();
    // The flag is compared by case: "y" does not count as non-conforming, so missing notes are
    // accepted.
    QTest::newRow("lower-case NC flag") << row(cleanKey, {{u"CA_FLG"_s, u"y"_s}}) << QString();
}

void tst_QuestionSave::validation()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, refusal);
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    QuestionSave save(fixture.db(), fixture.clock(), text);
    QString message;
    const std::optional<Transaction> transaction = save.commitContentNew(row, {}, &message);
    QCOMPARE(message, refusal);
    QCOMPARE(transaction.has_value(), refusal.isEmpty());
}

void tst_QuestionSave::sameAnswerCopiesSkipTheOwnAudit_data()
{
    QTest::addColumn<QString>("sameFlag");
    QTest::addColumn<bool>("withRelated");
    QTest::addColumn<int>("statements");
    QTest::addColumn<QString>("otherAudit");
    // The list names both audits, yet two statements are expected and not three: one for the saved
    // question and one for the other audit.
    QTest::newRow("answered alike") << u"Y"_s << true << 2 << u"No"_s;
    // With any spelling but the upper-case one the other audit keeps the Yes it was prepared with.
    QTest::newRow("lower-case flag") << u"y"_s << true << 1 << u"Yes"_s;
    QTest::newRow("no related audits") << u"Y"_s << false << 1 << u"Yes"_s;
}

void tst_QuestionSave::sameAnswerCopiesSkipTheOwnAudit()
{
    QFETCH(QString, sameFlag);
    QFETCH(bool, withRelated);
    QFETCH(int, statements);
    QFETCH(QString, otherAudit);
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    const QList<QVariantMap> related = withRelated
        ? QList<QVariantMap>{{{u"AUDIT_NO"_s, PerformDatabase::audit1()}},
            {{u"AUDIT_NO"_s, PerformDatabase::audit2()}}}
        : QList<QVariantMap>{};
    QuestionSave save(fixture.db(), fixture.clock(), text);
    const Transaction transaction = save.saveTransaction(
        row(cleanKey,
            {{u"SAME_FLG"_s, sameFlag}, {u"ANSWER"_s, u"No"_s}, {u"QA_SEQ"_s, S::OPTION_CLEAN_NO},
                {u"CA_FLG"_s, u"Y"_s}, {u"NOTES"_s, u"Dusty"_s}, {u"QUES_NA"_s, u"N"_s}}),
        related);
    QCOMPARE(transaction.statements.size(), statements);
    fixture.clock().advanceMs(60000);
    QVERIFY(fixture.run(transaction));
    const auto answerOf = [&](const QString &seq) {
        return fixture.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = :s"_s, {{u":s"_s, seq}})
            .toString();
    };
    QCOMPARE(answerOf(cleanKey), u"No"_s);
    QCOMPARE(answerOf(FixtureBuilder::questionKey(
                 PerformDatabase::audit2(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN)),
        otherAudit);
    // The repeated copy in the audit itself keeps its own answer.
    QCOMPARE(answerOf(u"AUD-1-10-200-2"_s), u"Copy"_s);
}

void tst_QuestionSave::emptyNAFlagIsWrittenAsN()
{
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    QuestionSave save(fixture.db(), fixture.clock(), text);
    // The clock moves on after the preparation and before the transaction is built. A date stamped
    // during the preparation would be a minute behind and fail the MODIFY_DATE check.
    fixture.clock().advanceMs(60000);
    QVERIFY(fixture.run(
        save.saveTransaction(row(handsKey, {{u"ANSWER"_s, u"Yes"_s}, {u"QUES_NA"_s, u""_s}}), {})));
    // first() needs a non-empty list; handsKey belongs to the prepared first audit, so one row is
    // found.
    const QVariantMap saved
        = fixture
              .rows(u"SELECT AUSQ_ATTRIBUTE1, MODIFY_DATE, MODIFY_USER FROM nv_audit_sec_questions "
                    "WHERE SEQ = :s"_s,
                  {{u":s"_s, handsKey}})
              .first();
    QCOMPARE(saved.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"N"_s);
    QCOMPARE(saved.value(u"MODIFY_DATE"_s).toDateTime(), fixture.clock().now());
    // The save leaves the modifying user as the instantiation wrote it.
    QCOMPARE(saved.value(u"MODIFY_USER"_s).toString(), PerformDatabase::user().left(30));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionSave)
#include "tst_QuestionSave.moc"
