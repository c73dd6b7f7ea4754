/*
 * Scores and grades single elements without running a whole audit, and tests rounding, formula
 * evaluation and the stored SQL check on their own. ElementPasser lets a test choose the
 * component, and with it the tags that can be found. Most tests share one fixture, filled and
 * opened before the first of them; the formulas in the data tables refer to its tags and to
 * section 11, so changing those moves expected values. A formula may end in a text, in nothing or
 * in an exception, and the tests keep these outcomes apart.
 */
#include "database/Database.h"
#include "database/StoredSql.h"
#include "scoring/ScoreArithmetic.h"
#include "scoring/ScoringError.h"
#include "scoring/ScoringPasser.h"
#include "scoring/formula/ExpressionError.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {
// A passer of a chosen component, so one element's evaluation can be asked for directly.
class ElementPasser : public ScoringPasser
{
public:
    ElementPasser(Database &db, const Clock &clock, QString component)
        : ScoringPasser(db, clock)
        , m_component(std::move(component))
    { }
    // Tags are found by name and component together: for SECTION, the tag OTHERCOMPONENT,
    // registered for AUDIT, does not exist.
    QString applicableComponent() const override { return m_component; }
    using ScoringPasser::setAdditionalKey;

private:
    QString m_component;
};
} // namespace

class tst_ScoringPasser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }

    void scoresOneElement_data();
    void scoresOneElement();
    void storesZeroForArithmeticJunk_data();
    void storesZeroForArithmeticJunk();
    void refusesStoredSqlThatIsNotOneRead_data();
    void refusesStoredSqlThatIsNotOneRead();
    void roundsHalvesTowardPositiveInfinity_data();
    void roundsHalvesTowardPositiveInfinity();
    void rejectsMalformedFormulas_data();
    void rejectsMalformedFormulas();
    void repeatedFormulasGiveTheFirstResult_data();
    void repeatedFormulasGiveTheFirstResult();
    void bindsTheSecondKeyOnlyWhereAsked();
    void tagStoppedByTheLimitsIsAnError_data();
    void tagStoppedByTheLimitsIsAnError();
    void gradesByTheFirstMatchingRule();

private:
    // Filled once in initTestCase and used by several tests, so a test must leave its rows as they
    // are.
    std::unique_ptr<ScoringDatabase> m_db;
};

void tst_ScoringPasser::initTestCase()
{
    m_db = std::make_unique<ScoringDatabase>();
    auto &db = *m_db;
    // SCORE 7 is the value [OWN] reads, and the grade rules below are built around it.
    db.section(11, 1, {{u"CONFIDENTIAL_FLG"_s, u"N"_s}}, {{u"SCORE"_s, 7}});
    // Both questions are non-conforming but only 111 is critical. {SUMNC(Y)} therefore gives 1 for
    // this section, and a call without arguments or with NULLs gives 2.
    db.question(11, 111, 1, {}, {{u"CA_FLG"_s, u"Y"_s}, {u"CRITICAL_FLG"_s, u"Y"_s}})
        .question(11, 112, 2, {}, {{u"CA_FLG"_s, u"Y"_s}});
    auto &scoring = db.scoring();
    scoring.addTag(u"T"_s, u"SECTION"_s, u"SELECT 42.5"_s);
    scoring.addTag(u"OWN"_s, u"SECTION"_s, u"SELECT SCORE FROM nv_audit_sections WHERE SEQ = :parameter"_s);
    // NOROW, NULLVALUE and EMPTY are three ways for a tag to have no value: no row, a NULL and an
    // empty text. They are expected to behave alike.
    scoring.addTag(u"NOROW"_s, u"SECTION"_s, u"SELECT 1 WHERE 0"_s);
    scoring.addTag(u"NULLVALUE"_s, u"SECTION"_s, u"SELECT NULL"_s);
    scoring.addTag(u"EMPTY"_s, u"SECTION"_s, u"SELECT ''"_s);
    scoring.addTag(u"NC"_s, u"SECTION"_s, u"SELECT {SUMNC(Y)} + 0.5"_s);
    // In doubles this leaves about 5.55e-17 instead of 0. Like the 3e21 of the next tag, it is a
    // value usually written with an exponent, and it has to be spliced as plain digits.
    scoring.addTag(u"RESIDUE"_s, u"SECTION"_s, u"SELECT 0.1 + 0.2 - 0.3"_s);
    scoring.addTag(u"HUGE"_s, u"SECTION"_s, u"SELECT 1e21 * 3"_s);
    scoring.addTag(u"OTHERCOMPONENT"_s, u"AUDIT"_s, u"SELECT 1000"_s);
    scoring.addTag(u"TWO"_s, u"SECTION"_s, u"SELECT 1; SELECT 2"_s);
    // Run as it stands, this would empty the table that holds the tag, which the row count in the
    // refusal test would show.
    scoring.addTag(u"WRITE"_s, u"SECTION"_s, u"DELETE FROM nv_score_tags"_s);
    scoring.addTag(u"TX"_s, u"SECTION"_s, u"BEGIN"_s);
    scoring.addTag(u"ATTACH"_s, u"SECTION"_s, u"ATTACH DATABASE ':memory:' AS other"_s);
    scoring.addTag(u"PRAGMA"_s, u"SECTION"_s, u"PRAGMA user_version"_s);
    // Packs both key lengths into one number, thousands for the first key and the rest for the
    // second, so swapped or missing keys change the result.
    scoring.addTag(u"SECOND"_s, u"GROUP"_s, u"SELECT length(:parameter) * 1000 + length(:parameter1)"_s);
    scoring.addTag(u"FIRST"_s, u"GROUP"_s, u"SELECT length(:parameter)"_s);
    // Rules 5 and 6 hold the same two conditions in opposite order. Both conditions are true for
    // SCORE 7, so the grade depends on the order alone.
    scoring.addGradeRule(5, u"[OWN] >= 5"_s, u"A"_s).addGradeRule(5, u"[OWN] >= 1"_s, u"B"_s);
    scoring.addGradeRule(6, u"[OWN] >= 1"_s, u"B"_s).addGradeRule(6, u"[OWN] >= 5"_s, u"A"_s);
    // The second row would match, but the first has a tag without a value, and that ends the
    // search with no grade.
    scoring.addGradeRule(7, u"[NOROW] = 1"_s, u"X"_s).addGradeRule(7, u"1 = 1"_s, u"Y"_s);
    scoring.addGradeRule(8, u"[OWN] > 100"_s, u"X"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
}

void tst_ScoringPasser::scoresOneElement_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QVariant>("result"); // null: nothing

    QTest::newRow("tag value spliced between blanks") << u"[T]*2"_s << QVariant(u"85"_s);
    QTest::newRow("tag bound to the element's key") << u"[OWN] + 1"_s << QVariant(u"8"_s);
    QTest::newRow("tag finding no row gives nothing") << u"[NOROW] + 1"_s << QVariant();
    QTest::newRow("tag giving NULL gives nothing") << u"[NULLVALUE]"_s << QVariant();
    QTest::newRow("tag giving an empty text gives nothing") << u"[EMPTY]"_s << QVariant();
    // SECTION has no tag of this name, so the word itself is tried as SQL and fails. The formula
    // gives nothing, not the 1000 of the AUDIT tag.
    QTest::newRow("tag of another component runs as its own text") << u"[OTHERCOMPONENT]"_s << QVariant();
    QTest::newRow("bracketed select is an inline tag") << u"[SELECT 3] * [SELECT 4]"_s << QVariant(u"12"_s);
    QTest::newRow("function block in a tag definition") << u"[NC]"_s << QVariant(u"1.5"_s);
    QTest::newRow("function block of the section")
        << u"{SUMNC(NULL,NULL,NULL,NULL)} * 10"_s << QVariant(u"20"_s);
    // Only the call inside the braces counts: its 2 plus the 1 behind the block give 3, and the 5
    // is dropped.
    QTest::newRow("text of a block outside the call is lost")
        << u"{ 5 + SUMNC() ignored } + 1"_s << QVariant(u"3"_s);
    QTest::newRow("halves toward positive infinity") << u"12.345"_s << QVariant(u"12.35"_s);
    QTest::newRow("negative halves toward positive infinity") << u"-12.345"_s << QVariant(u"-12.34"_s);
    QTest::newRow("whole number") << u"100"_s << QVariant(u"100"_s);
    // The nearest double lies slightly below 1.005 and so below the half cent, which gives 1 and
    // not 1.01.
    QTest::newRow("binary arithmetic") << u"1.005"_s << QVariant(u"1"_s);
    QTest::newRow("no trailing zeros") << u"85.50"_s << QVariant(u"85.5"_s);
    QTest::newRow("literal stays text") << u"\"Pass\""_s << QVariant(u"Pass"_s);
    QTest::newRow("block choosing a literal")
        << u"if 1 = 1 then \"Gold\" else \"Lead\" end if"_s << QVariant(u"Gold"_s);
    // An empty literal is 0, unlike a tag that returns an empty text, which gives nothing.
    QTest::newRow("empty literal reads 0") << u"\"\""_s << QVariant(u"0"_s);
    // 7.125 is exact in binary, so it is a true half and goes up to 7.13.
    QTest::newRow("literal reading as a number is rounded") << u"\"7.125\""_s << QVariant(u"7.13"_s);
    QTest::newRow("division by zero") << u"0 / 0"_s << QVariant(u"0"_s);
    QTest::newRow("tiny tag value splices in plain digits") << u"[RESIDUE] + 1"_s << QVariant(u"1"_s);
    QTest::newRow("huge tag value splices in plain digits")
        << u"[HUGE] / 1000000000000000000000"_s << QVariant(u"3"_s);
    // With 400 zeros after the point the value is smaller than the smallest double, so it reads as
    // 0 and must not be kept as text.
    QTest::newRow("literal read as the language reads numbers")
        << u"\"0."_s + u"0"_s.repeated(400) + u"1\""_s << QVariant(u"0"_s);
    // A null string stands for a missing formula; the test passes it on as std::nullopt.
    QTest::newRow("no formula") << QString() << QVariant();
}

void tst_ScoringPasser::scoresOneElement()
{
    QFETCH(QString, formula);
    QFETCH(QVariant, result);
    ElementPasser passer(m_db->db(), m_db->clock(), u"SECTION"_s);
    const auto score = passer.scoreElement(ScoringDatabase::sectionKey(11), {},
        formula.isNull() ? std::nullopt : std::optional<QString>(formula));
    // Nothing and 0 are different outcomes, so presence is compared first and the text only if
    // there is one.
    QCOMPARE(score.has_value(), !result.isNull());
    if (score)
        QCOMPARE(*score, result.toString());
}

void tst_ScoringPasser::storesZeroForArithmeticJunk_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("logged");
    // The logged text is the calculation in postfix order with DIV 0 for the failed division: 0 /
    // 0 becomes DIV 0, then 100 and the * follow.
    QTest::newRow("not-a-number tree text") << u"0 / 0 * 100"_s << u"gave no number (DIV 0 100 * )"_s;
    QTest::newRow("not-a-number of a longer tree") << u"(1 - 1) / (1 - 1)"_s << u"gave no number"_s;
    QTest::newRow("positive infinity") << u"1 / 0"_s << u"infinite"_s;
    QTest::newRow("negative infinity") << u"-5 / 0 + 1"_s << u"infinite"_s;
    // The chosen branch yields a text, as a literal would, but this one comes from failed
    // arithmetic and has to be stored as 0, while a literal such as Pass is kept. The next two
    // rows ask the same through a nested and a parenthesised block.
    QTest::newRow("block choosing failed arithmetic")
        << u"if 1 = 1 then 1 + 0 / 0 else \"x\" end if"_s << u"gave no number (1 DIV 0 + )"_s;
    QTest::newRow("nested block choosing failed arithmetic")
        << u"if 1 = 1 then if 1 = 1 then 0 / 0 * 2 end if end if"_s << u"gave no number (DIV 0 2 * )"_s;
    QTest::newRow("parenthesised block choosing failed arithmetic")
        << u"(if 0 = 1 then 1 else 0 / 0 * 3 end if)"_s << u"gave no number (DIV 0 3 * )"_s;
}

void tst_ScoringPasser::storesZeroForArithmeticJunk()
{
    QFETCH(QString, formula);
    QFETCH(QString, logged);
    test::LogCapture log;
    ElementPasser passer(m_db->db(), m_db->clock(), u"SECTION"_s);
    // Failed arithmetic still counts as a score, the text 0 and not an empty optional. The warning
    // tells it from a real 0.
    QCOMPARE(
        passer.scoreElement(ScoringDatabase::sectionKey(11), {}, formula), std::optional<QString>(u"0"_s));
    QVERIFY2(log.contains(LogLevel::Warn, logged), qPrintable(log.lines().join(u'\n')));
}

void tst_ScoringPasser::refusesStoredSqlThatIsNotOneRead_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("second statement") << u"TWO"_s;
    QTest::newRow("write") << u"WRITE"_s;
    QTest::newRow("transaction control") << u"TX"_s;
    QTest::newRow("attach") << u"ATTACH"_s;
    QTest::newRow("pragma") << u"PRAGMA"_s;
}

void tst_ScoringPasser::refusesStoredSqlThatIsNotOneRead()
{
    QFETCH(QString, tag);
    test::LogCapture log;
    ElementPasser passer(m_db->db(), m_db->clock(), u"SECTION"_s);
    // A refused tag is treated as one without a value: the formula gives nothing and no exception
    // is thrown.
    QCOMPARE(
        passer.scoreElement(ScoringDatabase::sectionKey(11), {}, u"["_s + tag + u"] + 1"_s), std::nullopt);
    QVERIFY(log.contains(LogLevel::Warn, u"Stored statement refused"_s));
    // This would fail if the tag holding BEGIN had been run on the read connection.
    QVERIFY(!m_db->db().readConnection().inTransaction());
    // 16 is the number of addTag calls in initTestCase, so a tag added there changes the number
    // expected here.
    QCOMPARE(m_db->value(u"SELECT COUNT(*) FROM nv_score_tags"_s).toInt(), 16);
    // Trailing blanks, comments and semicolons are no second statement.
    QVERIFY(StoredSql::isReadOnly(m_db->db(), u"SELECT 1; -- the end\n ;"_s));
}

void tst_ScoringPasser::roundsHalvesTowardPositiveInfinity_data()
{
    QTest::addColumn<bool>("toCents");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("cents: half up") << true << 12.345 << 12.35;
    QTest::newRow("cents: negative half up") << true << -12.345 << -12.34;
    QTest::newRow("cents: 1.005 is stored below the half") << true << 1.005 << 1.0;
    // This is -0.6 cents, nearer to -1 than to 0. Cutting off the decimals would give 0.
    QTest::newRow("cents: just below a negative cent") << true << -0.006 << -0.01;
    QTest::newRow("integer: half up") << false << 84.5 << 85.0;
    QTest::newRow("integer: negative half up") << false << -2.5 << -2.0;
    QTest::newRow("integer: negative below the half") << false << -2.5000000000000004 << -3.0;
    // Adding 0.5 and taking the floor would go wrong here: in double arithmetic the sum rounds to
    // 1.0, giving 1 where 0 is right.
    QTest::newRow("integer: largest double below a half") << false << 0.49999999999999994 << 0.0;
    QTest::newRow("integer: odd integer above 2^52") << false << 4503599627370497.0 << 4503599627370497.0;
}

void tst_ScoringPasser::roundsHalvesTowardPositiveInfinity()
{
    QFETCH(bool, toCents);
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(
        toCents ? ScoreArithmetic::roundToCents(value) : ScoreArithmetic::roundToInteger(value), rounded);
}

void tst_ScoringPasser::rejectsMalformedFormulas_data()
{
    QTest::addColumn<QString>("formula");
    // Chooses the expected exception: ExpressionError for faults in the formula language,
    // ScoringError for brackets and braces that cannot be resolved into tags and function blocks.
    QTest::addColumn<bool>("formulaLanguage");
    QTest::newRow("closing bracket first") << u"1 ] + [T]"_s << false;
    QTest::newRow("bracket never closed") << u"[T + 1"_s << false;
    QTest::newRow("block without SUMNC") << u"{COUNT(Y)} + 1"_s << false;
    QTest::newRow("brace never closed") << u"{SUMNC(Y) + 1"_s << false;
    QTest::newRow("bare word") << u"Pass"_s << true;
    QTest::newRow("literal in arithmetic") << u"\"x\" + 1"_s << true;
}

void tst_ScoringPasser::rejectsMalformedFormulas()
{
    QFETCH(QString, formula);
    QFETCH(bool, formulaLanguage);
    ElementPasser passer(m_db->db(), m_db->clock(), u"SECTION"_s);
    const QString key = ScoringDatabase::sectionKey(11);
    // The exception type is a macro argument and cannot be chosen at run time, hence two branches.
    if (formulaLanguage)
        QVERIFY_THROWS_EXCEPTION(ExpressionError, (void)passer.scoreElement(key, {}, formula));
    else
        QVERIFY_THROWS_EXCEPTION(ScoringError, (void)passer.scoreElement(key, {}, formula));
}

void tst_ScoringPasser::repeatedFormulasGiveTheFirstResult_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("number") << u"( 42.5  +  17 ) /  80  * 100"_s;
    QTest::newRow("block choosing a number") << u"if 3 > 2 then 7 else 0 end if"_s;
    QTest::newRow("block choosing a literal") << u"if 1 < 0 then 7 else \"N/A\" end if"_s;
    QTest::newRow("literal") << u"\"Pass\""_s;
    QTest::newRow("tree text of a zero divisor") << u"1 + 0 / 0"_s;
    QTest::newRow("literal in arithmetic") << u"\"x\" + 1"_s;
    QTest::newRow("unbalanced") << u"( 1 + 2"_s;
}

// Results are kept by text: every later evaluation must give what a fresh
// one gives, the failures with the same message.
void tst_ScoringPasser::repeatedFormulasGiveTheFirstResult()
{
    QFETCH(QString, formula);
    // Turns an evaluation into strings so that results and failures can be compared in the same
    // way. The type name is included because a number and a text can look alike once both are
    // written out.
    const auto outcome = [](const std::function<ScoreArithmetic::Result()> &evaluate) {
        try {
            const ScoreArithmetic::Result result = evaluate();
            return QStringList{QString::fromLatin1(result.value.typeName()), result.text(),
                result.textByDesign ? u"by design"_s : u"computed"_s};
        } catch (const ExpressionError &error) {
            return QStringList{u"error"_s, error.message()};
        }
    };
    // The reference bypasses the kept results. Of the rounds below, the first may still have to
    // evaluate and store, while later ones can read what was kept, so both ways are compared with
    // it.
    const QStringList fresh = outcome([&] { return ScoreArithmetic::evaluateUncached(formula); });
    for (int round = 0; round < 3; ++round) {
        // A copy of the text, as each pass builds its own.
        const QString again = QString(formula.constData(), formula.size());
        QCOMPARE(outcome([&] { return ScoreArithmetic::evaluate(again); }), fresh);
    }
}

void tst_ScoringPasser::tagStoppedByTheLimitsIsAnError_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("reason"); // empty: the tag fails by itself and gives nothing
    // The recursion has no end condition, and count(*) would return just one row, so it is the
    // time budget that has to stop this read.
    QTest::newRow("endless") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                "SELECT count(*) FROM n"_s
                             << u"ran longer than its 200 ms"_s;
    // About 5000 rows meet a limit of 1000, so this read is stopped by its size.
    QTest::newRow("too many rows") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                      "WHERE i < 5000) SELECT i FROM n"_s
                                   << u"larger than allowed"_s;
    // The smallest 64-bit integer has no positive counterpart, so abs() fails with an overflow in
    // SQLite. It is written as a subtraction because 9223372036854775808 by itself would be read
    // as a floating-point number.
    QTest::newRow("fails by itself") << u"SELECT abs(-9223372036854775807 - 1)"_s << QString();
    QTest::newRow("no rows") << u"SELECT 1 WHERE 0"_s << QString();
}

void tst_ScoringPasser::tagStoppedByTheLimitsIsAnError()
{
    QFETCH(QString, definition);
    QFETCH(QString, reason);
    ScoringDatabase fixture;
    fixture.section(11, 1, {}, {{u"SCORE"_s, 7}});
    fixture.scoring().addTag(u"SLOW"_s, u"SECTION"_s, definition);
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    // These tight limits are set on a database of the test's own, so the shared fixture keeps its
    // limits.
    fixture.db().setStoredSqlLimits({.timeBudgetMs = 200, .maxRows = 1000});
    ElementPasser passer(fixture.db(), fixture.clock(), u"SECTION"_s);
    const QString key = ScoringDatabase::sectionKey(11);
    test::LogCapture log;
    // A tag that fails by itself or finds no rows has no value, and the formula gives nothing. A
    // tag that was stopped might have had one, so it must raise an error instead of passing for an
    // empty result.
    if (reason.isEmpty()) {
        QCOMPARE(passer.scoreElement(key, {}, u"[SLOW] + 1"_s), std::nullopt);
        return;
    }
    // Asked twice: a stopped read is not kept as the tag's value for the pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)passer.scoreElement(key, {}, u"[SLOW] + 1"_s);
            // QFAIL leaves the test at once, so a score returned on either attempt is reported as
            // a failure.
            QFAIL("a stopped tag scored");
        } catch (const ScoringError &error) {
            QVERIFY2(error.message().contains(u"[SLOW]"_s), qPrintable(error.message()));
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
    }
}

void tst_ScoringPasser::bindsTheSecondKeyOnlyWhereAsked()
{
    ElementPasser passer(m_db->db(), m_db->clock(), u"GROUP"_s);
    passer.setAdditionalKey(u"SEC-12345"_s);
    // G1 has 2 characters and SEC-12345 has 9, so the tag gives 2 * 1000 + 9 = 2009. FIRST does
    // not mention :parameter1, and the second key set on the passer must not disturb it.
    QCOMPARE(passer.scoreElement(u"G1"_s, {}, u"[SECOND]"_s), std::optional<QString>(u"2009"_s));
    QCOMPARE(passer.scoreElement(u"G1"_s, {}, u"[FIRST]"_s), std::optional<QString>(u"2"_s));
}

void tst_ScoringPasser::gradesByTheFirstMatchingRule()
{
    ElementPasser passer(m_db->db(), m_db->clock(), u"SECTION"_s);
    const QString key = ScoringDatabase::sectionKey(11); // its SCORE is 7
    // Rule 5 asks 7 >= 5 first and gives A; rule 6 asks 7 >= 1 first and gives B.
    QCOMPARE(passer.gradeElement(key, 5), std::optional<QString>(u"A"_s));
    QCOMPARE(passer.gradeElement(key, 6), std::optional<QString>(u"B"_s));
    QCOMPARE(passer.gradeElement(key, 7), std::nullopt); // the first row's tag finds nothing
    QCOMPARE(passer.gradeElement(key, 8), std::nullopt);
    // Without a rule argument the passer's own rule applies, and none is set yet. After
    // setGradeRule(6) the same call gives B.
    QCOMPARE(passer.gradeElement(key), std::nullopt);
    passer.setGradeRule(6);
    QCOMPARE(passer.gradeElement(key), std::optional<QString>(u"B"_s));
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_ScoringPasser)
#include "tst_ScoringPasser.moc"
