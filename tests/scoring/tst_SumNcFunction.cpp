/*
 * Checks the count SumNcFunction returns for a scope (audit, section, category, group or question)
 * and a comma-separated filter list. One section tree is built before the first test and shared by
 * the table rows, whose expected numbers are sums over that tree, so a question added to it can
 * shift several rows at once. The loop test builds a database of its own, because its questions
 * would otherwise raise the audit counts.
 */
#include "scoring/SumNcFunction.h"
#include "support/LogCapture.h"
#include "support/ScoringDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

class tst_SumNcFunction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any text, so a warning of whatever kind fails the running row. Qt drops
    // such patterns after each test function, which is why this sits in init() and not in
    // initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }

    void countsByScopeAndFilter_data();
    void countsByScopeAndFilter();
    void stopsAtSectionLinksThatLoop();

private:
    std::unique_ptr<ScoringDatabase> m_db;
};

namespace {
const QVariantMap confidential{{u"CONFIDENTIAL_FLG"_s, u"Y"_s}};
const QVariantMap open{{u"CONFIDENTIAL_FLG"_s, u"N"_s}};
// Goes into the second map of section(), while the confidential flag goes into the first.
const QVariantMap na{{u"NA_FLG"_s, u"Y"_s}};

// Gives the fields of a question that counts as an NC. Values in more have to win over the
// defaults: question 111 passes ANSWER No over the Yes set here, and the row filtering on "no"
// expects to find exactly that one.
QVariantMap nc(const QString &critical, const QVariantMap &more = {})
{
    return test::FixtureBuilder::merged(
        {{u"CA_FLG"_s, u"Y"_s}, {u"CRITICAL_FLG"_s, critical}, {u"ANSWER"_s, u"Yes"_s}}, more);
}
} // namespace

void tst_SumNcFunction::initTestCase()
{
    // A (11) holds A1 (12) holding A1a (13), and the confidential A2 (14)
    // holding A2a (15). B (16) is confidential, C (17) is N/A with its child
    // C1 (18). D (19) holds the N/A D1 (20), which holds D1a (21).
    m_db = std::make_unique<ScoringDatabase>();
    auto &db = *m_db;
    db.section(11, 1, {{u"CONFIDENTIAL_FLG"_s, u"N"_s}, {u"SECTION_CATEGORY"_s, u"CAT1"_s}});
    db.section(12, 2, open, {}, 11).section(13, 3, open, {}, 12);
    db.section(14, 4, confidential, {}, 11).section(15, 5, open, {}, 14);
    db.section(16, 6, {{u"CONFIDENTIAL_FLG"_s, u"Y"_s}, {u"SECTION_CATEGORY"_s, u"CAT1"_s}});
    db.section(17, 7, {{u"CONFIDENTIAL_FLG"_s, u"N"_s}, {u"SECTION_CATEGORY"_s, u"CAT1"_s}}, na);
    db.section(18, 8, open, {}, 17);
    db.section(19, 9, open).section(20, 10, open, na, 19).section(21, 11, open, {}, 20);

    // Tied to question 111 by the answer number 1, which that question stores as QA_SEQ. The MAJOR
    // severity is reached only through this pair.
    db.builder().addAnswerDetail(111, 1, {{u"ATSQD_ATTRIBUTE1"_s, u"MAJOR"_s}});
    db.question(11, 111, 1, {{u"QUES_IMPORTANCE_LEVEL"_s, u"HIGH"_s}},
        nc(u"Y"_s, {{u"ANSWER"_s, u"No"_s}, {u"QA_SEQ"_s, 1}}));
    // CA_FLG N keeps this question out although it is critical; if it counted, the "critical Y"
    // row would give 4 instead of 3.
    db.question(11, 112, 2, {}, {{u"CA_FLG"_s, u"N"_s}, {u"CRITICAL_FLG"_s, u"Y"_s}});
    // A null CA_FLG still counts, as the group row shows: G1 has this question and 114 and expects
    // 2. Without a CRITICAL_FLG it drops out under a critical filter.
    db.question(11, 113, 3, {{u"QUESTION_GROUP"_s, u"G1"_s}}, {{u"CA_FLG"_s, QString()}});
    db.question(11, 114, 4, {{u"QUESTION_GROUP"_s, u"G1"_s}}, nc(u"N"_s));
    db.question(12, 121, 1, {}, nc(u"Y"_s));
    db.question(13, 131, 1, {}, nc(u"N"_s));
    db.question(14, 141, 1, {}, nc(u"Y"_s));
    db.question(15, 151, 1, {}, nc(u"Y"_s));
    db.question(16, 161, 1, {}, nc(u"Y"_s));
    db.question(17, 171, 1, {}, nc(u"Y"_s));
    db.question(18, 181, 1, {}, nc(u"Y"_s));
    db.question(19, 191, 1, {}, nc(u"Y"_s));
    // Questions 201 and 211 would count by their own fields; the N/A flag of section 20 alone
    // keeps both out.
    db.question(20, 201, 1, {}, nc(u"Y"_s));
    db.question(21, 211, 1, {}, nc(u"Y"_s));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
}

void tst_SumNcFunction::countsByScopeAndFilter_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("additionalKey");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("count");

    const QString audit = QString(ScoringDatabase::AUDIT);
    const QString a = ScoringDatabase::sectionKey(11);
    // Six is 111, 113 and 114 in A, 121 in A1, 131 in A1a and 191 in D. A2 and B drop out as
    // confidential, C and D1 as N/A, each with what lies below it.
    QTest::newRow("audit: open top-level and child sections")
        << u"AUDIT"_s << audit << QString() << QString() << u"6"_s;
    QTest::newRow("audit: all NULL is no filter")
        << u"AUDIT"_s << audit << QString() << u"NULL,null,NULL,NULL"_s << u"6"_s;
    // 111, 121 and 191 remain; 114 and 131 are N, and 113 has no critical flag.
    QTest::newRow("audit: critical Y") << u"AUDIT"_s << audit << QString() << u"Y,NULL,NULL,NULL"_s << u"3"_s;
    QTest::newRow("audit: critical filter keeps letter case")
        << u"AUDIT"_s << audit << QString() << u"y,NULL,NULL,NULL"_s << u"0"_s;
    QTest::newRow("audit: answer ignores letter case")
        << u"AUDIT"_s << audit << QString() << u"NULL,NULL,no,NULL"_s << u"1"_s;
    // The list may stop early: the two filters left out here do not restrict anything.
    QTest::newRow("audit: importance") << u"AUDIT"_s << audit << QString() << u"NULL,HIGH"_s << u"1"_s;
    QTest::newRow("audit: severity of the chosen answer")
        << u"AUDIT"_s << audit << QString() << u"NULL,NULL,NULL,MAJOR"_s << u"1"_s;
    // The second value is " NULL" with its blank, so it is taken as an importance level that no
    // question has.
    QTest::newRow("audit: blank after comma is part of the value")
        << u"AUDIT"_s << audit << QString() << u"Y, NULL"_s << u"0"_s;
    // The fifth and sixth values replace key and component. An empty fifth value still replaces
    // the key and does not fall back to the audit passed in.
    QTest::newRow("audit: empty key argument matches nothing")
        << u"AUDIT"_s << audit << QString() << u"NULL,NULL,NULL,NULL,,AUDIT"_s << u"0"_s;
    QTest::newRow("section: with children, not its confidential child")
        << u"SECTION"_s << a << QString() << QString() << u"5"_s;
    QTest::newRow("section: a confidential section given directly")
        << u"SECTION"_s << ScoringDatabase::sectionKey(14) << QString() << QString() << u"2"_s;
    QTest::newRow("section: N/A section")
        << u"SECTION"_s << ScoringDatabase::sectionKey(17) << QString() << QString() << u"0"_s;
    QTest::newRow("section: N/A child and everything below it")
        << u"SECTION"_s << ScoringDatabase::sectionKey(19) << QString() << QString() << u"1"_s;
    // Three from A and one from B make 4. C has the category too but is N/A, and the questions of
    // A1 and A1a are left out because only top-level sections are looked at.
    QTest::newRow("category: top-level only, confidential included")
        << u"CATEGORY"_s << u"CAT1"_s << audit << QString() << u"4"_s;
    QTest::newRow("group of a section") << u"GROUP"_s << u"G1"_s << a << QString() << u"2"_s;
    QTest::newRow("question formula counts nothing")
        << u"QUESTION"_s << ScoringDatabase::questionKey(11, 111) << QString() << QString() << u"0"_s;
    // Same call as the row before except for the key and component in the list, which turn 0 into
    // the 5 of section A.
    QTest::newRow("question formula naming a section")
        << u"QUESTION"_s << ScoringDatabase::questionKey(11, 111) << QString()
        << u"NULL,NULL,NULL,NULL,"_s + a + u",SECTION"_s << u"5"_s;
    QTest::newRow("unknown component") << u"PROGRAMME"_s << audit << QString() << QString() << u"0"_s;
}

void tst_SumNcFunction::countsByScopeAndFilter()
{
    QFETCH(QString, component);
    QFETCH(QString, key);
    QFETCH(QString, additionalKey);
    QFETCH(QString, arguments);
    QFETCH(QString, count);
    SumNcFunction function(m_db->db());
    // The call takes key, additional key, component, arguments, which is not the column order of
    // the table.
    QCOMPARE(function.performFunction(key, additionalKey, component, arguments), count);
}

void tst_SumNcFunction::stopsAtSectionLinksThatLoop()
{
    ScoringDatabase db;
    // 31 is a child of the top-level 30 and of 32, which is its own child: a loop below 30.
    db.section(30, 1, open).section(31, 2, open, {}, 30).section(32, 3, open, {}, 31);
    db.builder().nestSection(32, 31);
    db.question(30, 301, 1, {}, nc(u"Y"_s))
        .question(31, 311, 1, {}, nc(u"Y"_s))
        .question(32, 321, 1, {}, nc(u"Y"_s));
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    // Has to exist before the call, since the warning it looks for is written during the count.
    test::LogCapture log;
    SumNcFunction function(db.db());
    // Each of the three sections adds its one question once. Following the link from 32 back to 31
    // again would give more than 3 or not end.
    QCOMPARE(function.performFunction(QString(ScoringDatabase::AUDIT), {}, u"AUDIT"_s, {}), u"3"_s);
    QVERIFY(log.contains(LogLevel::Warn, u"lead back to section"_s));
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_SumNcFunction)
#include "tst_SumNcFunction.moc"
