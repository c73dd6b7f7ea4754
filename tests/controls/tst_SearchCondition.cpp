/*
 * Pins the SQL text and the bound parameters that a search condition makes from a table, a column
 * and a value. The value travels in the parameter and leaves the clause unchanged, while the table
 * and column names go into the clause and its placeholder and therefore have to be plain names.
 * Blank text, a missing name or a malformed name gives an empty condition with no parameters.
 */
#include "controls/SearchCondition.h"
#include "support/LogCapture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_SearchCondition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textCriterion_data();
    void textCriterion();
    void queryTextIsTheSameForEveryValue();
    void sameColumnInTwoTablesGivesTwoNames();
    void unconfiguredOrUnsafeNamesGiveNoCondition_data();
    void unconfiguredOrUnsafeNamesGiveNoCondition();
};

void tst_SearchCondition::textCriterion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matchExact");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QVariant>("value");
    // The placeholder joins table and column with an underscore, and the clause ends in a blank
    // that the comparisons expect.
    const QString like = u"a.FACILITY_NAME LIKE :a_FACILITY_NAME "_s;
    const QString equal = u"a.FACILITY_NAME = :a_FACILITY_NAME "_s;
    QTest::newRow("pattern") << u"Dock"_s << false << like << QVariant(u"%Dock%"_s);
    QTest::newRow("pattern trims both ends")
        << u"  North Dock \t"_s << false << like << QVariant(u"%North Dock%"_s);
    QTest::newRow("exact trims both ends") << u" AUD-17 "_s << true << equal << QVariant(u"AUD-17"_s);
    // Text that trims to nothing must give no condition; a pattern of bare percent signs would
    // still filter out rows whose column is null.
    QTest::newRow("only blanks") << u"   \t "_s << false << QString() << QVariant();
    QTest::newRow("empty exact") << QString() << true << QString() << QVariant();
    // Percent and underscore are not escaped, so what the user types acts as a wildcard inside the
    // added pair.
    QTest::newRow("wildcards stay wildcards") << u"5%_off"_s << false << like << QVariant(u"%5%_off%"_s);
    QTest::newRow("quote is a character of the value")
        << u"O'Brien"_s << false << like << QVariant(u"%O'Brien%"_s);
}

void tst_SearchCondition::textCriterion()
{
    QFETCH(QString, text);
    QFETCH(bool, matchExact);
    QFETCH(QString, clause);
    QFETCH(QVariant, value);
    const SearchCondition c = SearchCondition::forText(u"a"_s, u"FACILITY_NAME"_s, text, matchExact);
    QCOMPARE(c.clause(), clause);
    QCOMPARE(c.isEmpty(), clause.isEmpty());
    if (clause.isEmpty()) {
        QVERIFY(c.parameters().isEmpty());
    } else {
        QCOMPARE(c.parameters().size(), 1);
        QCOMPARE(c.parameters().first().name, u":a_FACILITY_NAME"_s);
        QCOMPARE(c.parameters().first().value, value);
    }
}

void tst_SearchCondition::queryTextIsTheSameForEveryValue()
{
    // Quotes, a statement separator and text shaped like a placeholder must all leave the clause
    // as it is for a plain x.
    const QStringList values{u"x"_s, u"'; DROP TABLE nv_visits; --"_s, u"a' OR '1'='1"_s, u":a_NAME"_s};
    for (bool exact : {false, true}) {
        const QString first = SearchCondition::forText(u"a"_s, u"NAME"_s, values.first(), exact).clause();
        for (const QString &v : values) {
            const SearchCondition c = SearchCondition::forText(u"a"_s, u"NAME"_s, v, exact);
            QCOMPARE(c.clause(), first);
            QVERIFY(!c.clause().contains(u'\''));
        }
    }
}

void tst_SearchCondition::sameColumnInTwoTablesGivesTwoNames()
{
    // Both conditions can stand in one query because the table is part of the parameter name; with
    // the column alone, the two values would compete for :STATUS.
    const auto audit = SearchCondition::equals(u"a"_s, u"STATUS"_s, u"OPEN"_s);
    const auto visit = SearchCondition::equals(u"v"_s, u"STATUS"_s, u"OPEN"_s);
    QCOMPARE(audit.clause(), u"a.STATUS = :a_STATUS "_s);
    QCOMPARE(visit.clause(), u"v.STATUS = :v_STATUS "_s);
    QVERIFY(audit.parameters().first().name != visit.parameters().first().name);
}

void tst_SearchCondition::unconfiguredOrUnsafeNamesGiveNoCondition_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("warned");
    // An empty name means the criterion is not configured and passes silently, whereas a malformed
    // name is logged as a warning.
    QTest::newRow("no table") << QString() << u"NAME"_s << false;
    QTest::newRow("no field") << u"a"_s << QString() << false;
    QTest::newRow("table with a blank") << u"a b"_s << u"NAME"_s << true;
    QTest::newRow("field with SQL") << u"a"_s << u"NAME = 1 OR 1"_s << true;
}

void tst_SearchCondition::unconfiguredOrUnsafeNamesGiveNoCondition()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(bool, warned);
    test::LogCapture log;
    const SearchCondition c = SearchCondition::forText(table, field, u"Dock"_s, false);
    QVERIFY(c.isEmpty());
    QVERIFY(c.parameters().isEmpty());
    // Compares in both directions, so an unexpected warning for an empty name fails as well.
    QCOMPARE(log.contains(LogLevel::Warn, u"left out"_s), warned);
}

QTEST_GUILESS_MAIN(tst_SearchCondition)
#include "tst_SearchCondition.moc"
