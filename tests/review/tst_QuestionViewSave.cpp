/*
 * Checks that answered questions are either refused with a message or turned into database
 * transactions. Each test opens a prepared database, builds rows with row() and passes them to
 * commitContentNew(). The refusals are then compared as text, while accepted transactions are
 * counted and, in one test, run and read back.
 */
#include "database/Database.h"
#include "review/QuestionViewSave.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// Serves as the text lookup for the class under test. Each of the two wordings belongs to one
// reason for refusal, so a message also shows which reason applied; the number in it comes from
// the row's QUES_DSP_ID.
QString text(const QString &key)
{
    if (key == QLatin1StringView(QuestionSave::NO_NOTES_KEY))
        return u"%DISPLAY_NUMBER% needs notes or a chosen note"_s;
    return u"%DISPLAY_NUMBER% needs notes"_s;
}

QString cleanKey()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
}

// The same question as in cleanKey() but in another section, and the one for which prepared()
// stores a chosen note.
QString hygieneCleanKey()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_HYGIENE, S::TQ_HYGIENE_CLEAN);
}

// Both audits instantiated, one predefined note chosen for Hygiene's CLEAN.
bool prepared(PerformDatabase &fixture)
{
    // The key in this statement has to be the one hygieneCleanKey() builds. Otherwise the row with
    // a chosen note would be refused.
    return fixture.openPrepared({u"INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE) "
                                 "VALUES ('AUD-1-12-204-1', 'BU1', 'N1')"_s},
        {PerformDatabase::audit1(), PerformDatabase::audit2()});
}

// Without extras the row is valid as it stands: it has no notes, but its CA_FLG is "N", so none
// are needed.
SharedQuestionRow row(const QString &seq, const QString &display, const QVariantMap &extra = {})
{
    QVariantMap values{{u"SEQ"_s, seq}, {u"AUDIT_NO"_s, PerformDatabase::audit1()},
        {u"QUES_DSP_ID"_s, display}, {u"QUES_SEQ"_s, S::QUESTION_CLEAN}, {u"NOTES"_s, QString()},
        {u"CA_FLG"_s, u"N"_s}, {u"PREDEF_COUNT"_s, 0}};
    // Inserting a map replaces the values of keys already there, so an extra CA_FLG of "Y"
    // overrides the default "N".
    values.insert(extra);
    return SharedQuestionRow::create(values);
}

using Rows = QList<SharedQuestionRow>;
} // namespace

class tst_QuestionViewSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void validation_data();
    void validation();
    void answeredAlikeCopiesBeforeTheRowItself();
    void noRowsSaveNothing();
};

void tst_QuestionViewSave::validation_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("refusals");
    const QVariantMap nc{{u"CA_FLG"_s, u"Y"_s}};
    // PREDEF_COUNT stays 0, so there is no note to choose and the message asks for written notes
    // only.
    QTest::newRow("NC without notes, no notes offered")
        << Rows{row(cleanKey(), u"1.1"_s, nc)} << QStringList{u"1.1 needs notes"_s};
    QTest::newRow("NC, notes offered, none chosen")
        << Rows{row(cleanKey(), u"1.1"_s, {{u"CA_FLG"_s, u"Y"_s}, {u"PREDEF_COUNT"_s, 2}})}
        << QStringList{u"1.1 needs notes or a chosen note"_s};
    // The count is given as text here and as a number in the row above, and both forms have to
    // work. The note stored by prepared() stands in place of written notes.
    QTest::newRow("NC, a chosen predefined note")
        << Rows{row(hygieneCleanKey(), u"2.2"_s, {{u"CA_FLG"_s, u"Y"_s}, {u"PREDEF_COUNT"_s, u"2"_s}})}
        << QStringList{};
    QTest::newRow("NC with notes") << Rows{row(
        cleanKey(), u"1.1"_s, {{u"CA_FLG"_s, u"Y"_s}, {u"NOTES"_s, u"x"_s}})}
                                   << QStringList{};
    // Only a capital "Y" marks the row as NC, so this one needs no notes.
    QTest::newRow("lower-case NC flag")
        << Rows{row(cleanKey(), u"1.1"_s, {{u"CA_FLG"_s, u"y"_s}})} << QStringList{};
    // The trigger rows stand on the same screen, so the answer that brings
    // them in needs its notes too.
    QTest::newRow("NC whose answer triggers questions")
        << Rows{row(cleanKey(), u"1.1"_s, {{u"CA_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, S::OPTION_CLEAN_NO}})}
        << QStringList{u"1.1 needs notes"_s};
    // The check does not stop at the first refusal, and the valid row between the two adds no
    // message.
    QTest::newRow("two refused around a valid row, in list order") << Rows{row(cleanKey(), u"1.1"_s, nc),
        row(hygieneCleanKey(), u"2.2"_s),
        row(cleanKey(), u"3.3"_s, nc)} << QStringList{u"1.1 needs notes"_s, u"3.3 needs notes"_s};
}

void tst_QuestionViewSave::validation()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, refusals);
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    QuestionViewSave save(fixture.db(), fixture.clock(), text);
    // The result is all or nothing. One refused row leaves the optional empty, even if other rows
    // in the list are valid.
    const std::optional<QList<Transaction>> transactions = save.commitContentNew(rows, {});
    QCOMPARE(save.errorMessages(), refusals);
    QCOMPARE(transactions.has_value(), refusals.isEmpty());
    // An accepted list gives one transaction for each row.
    if (transactions)
        QCOMPARE(transactions->size(), rows.size());
}

void tst_QuestionViewSave::answeredAlikeCopiesBeforeTheRowItself()
{
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    QuestionViewSave save(fixture.db(), fixture.clock(), text);
    // Only the first of these audits was prepared. The other two have no stored question to
    // update, yet each still gets its own statement.
    const QList<QVariantMap> related{{{u"AUDIT_NO"_s, PerformDatabase::audit2()}},
        {{u"AUDIT_NO"_s, u"AUD-GONE"_s}}, {{u"AUDIT_NO"_s, u"AUD-OTHER"_s}}};
    const Rows rows{row(cleanKey(), u"1.1"_s,
                        {{u"SAME_FLG"_s, u"Y"_s}, {u"ANSWER"_s, u"No"_s}, {u"QA_SEQ"_s, S::OPTION_CLEAN_NO},
                            {u"NOTES"_s, u"Dusty"_s}, {u"CA_FLG"_s, u"Y"_s}, {u"QUES_NA"_s, QString()}}),
        row(hygieneCleanKey(), u"2.2"_s, {{u"SAME_FLG"_s, u"N"_s}, {u"ANSWER"_s, u"Yes"_s}})};
    const std::optional<QList<Transaction>> transactions = save.commitContentNew(rows, related);
    QVERIFY(transactions);
    QCOMPARE(transactions->size(), 2);
    // Three copies, then the row's own update; a row not answered alike has only its own.
    QCOMPARE(transactions->at(0).statements.size(), 4);
    // SAME_FLG is "N" in the second row, so the related audits are ignored for it.
    QCOMPARE(transactions->at(1).statements.size(), 1);
    // An update that finds no row is no error, so the transaction with the two unknown audits has
    // to succeed as well.
    for (const Transaction &transaction : *transactions)
        QVERIFY(fixture.run(transaction));
    // Reads the storage question from all audits at once, so the row and its copy come back
    // together.
    const QList<QVariantMap> stored = fixture.rows(u"SELECT AUDIT_NO, ANSWER, NOTES, AUSQ_ATTRIBUTE1 "
                                                   "FROM nv_audit_sec_questions WHERE QUES_SEQ = :q "
                                                   "AND ATSQ_SEQ = :tq ORDER BY AUDIT_NO"_s,
        {{u":q"_s, S::QUESTION_CLEAN}, {u":tq"_s, S::TQ_STORAGE_CLEAN}});
    // One row from each prepared audit. The unknown audits were not given new rows.
    QCOMPARE(stored.size(), 2);
    for (const QVariantMap &copy : stored) {
        QCOMPARE(copy.value(u"ANSWER"_s).toString(), u"No"_s);
        QCOMPARE(copy.value(u"NOTES"_s).toString(), u"Dusty"_s);
        // An empty N/A flag is stored as "N" in the copies and the row alike.
        QCOMPARE(copy.value(u"AUSQ_ATTRIBUTE1"_s).toString(), u"N"_s);
    }
}

void tst_QuestionViewSave::noRowsSaveNothing()
{
    PerformDatabase fixture;
    QVERIFY2(prepared(fixture), qPrintable(fixture.errorText()));
    QuestionViewSave save(fixture.db(), fixture.clock(), text);
    // An empty list also gives no transactions, but without a message. The error list is what
    // tells it apart from a refusal.
    QVERIFY(!save.commitContentNew({}, {}));
    QVERIFY(save.errorMessages().isEmpty());
}

} // namespace qtx::test

// No widgets are used, so a main function without a GUI application is enough.
QTEST_GUILESS_MAIN(qtx::test::tst_QuestionViewSave)
#include "tst_QuestionViewSave.moc"
