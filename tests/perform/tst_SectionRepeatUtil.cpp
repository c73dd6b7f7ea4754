/*
 * Repeats sections of a prepared audit and reads back the sections and questions that result.
 * repeatSection() works out the new key and hands its statements to a transaction feeder; the copy
 * appears in the database once the fixture runs that transaction. The cases cover numbering,
 * nested sections, what follows the source or the template, and failure midway. Section keys carry
 * the copy number with two digits and question keys without padding: copy 2 of section 10 is
 * AUD-1-10-02, and its question 200 is AUD-1-10-200-2.
 */
#include "database/Database.h"
#include "database/TransactionList.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/SectionRepeatUtil.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

QString sectionKey(int section, int copy = 1)
{
    return FixtureBuilder::sectionKey(PerformDatabase::audit1(), section, copy);
}

// Repeats the section through a list as the question screen's queue observes it.
QString repeat(PerformDatabase &fixture, const QString &section, bool *ok)
{
    TransactionList feeder;
    SectionRepeatUtil util(fixture.db(), PerformDatabase::user());
    // The feeder has to be set before the call; without one the key is still returned, but no
    // transaction is queued.
    util.transactionFeeder = &feeder;
    // The key is known before anything is written, so it is returned even if the run fails. For ok
    // the feeder must hold exactly one transaction, which means that a section and its nested
    // sections are queued together; the size test also keeps at(0) from reading an empty list.
    const QString key = util.repeatSection(section, PerformDatabase::audit1());
    *ok = feeder.size() == 1 && fixture.run(feeder.at(0));
    return key;
}

QVariantMap sectionRow(PerformDatabase &fixture, const QString &key)
{
    const QList<QVariantMap> rows = fixture.rows(
        u"SELECT SECTION_NAME, PARENT_AUS_SEQ, NA_FLG, MODIFY_DATE FROM nv_audit_sections WHERE SEQ = :s"_s,
        {{u":s"_s, key}});
    // A missing section gives an empty map, which failedCopyLeavesNothing() uses to tell that no
    // row was left.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QStringList questionsOf(PerformDatabase &fixture, const QString &sectionKey)
{
    // Each question becomes "key answer flag", such as "AUD-1-10-200-2 Yes N". In SQL, joining
    // text with NULL gives NULL, so without IFNULL an unanswered question would lose its whole
    // line.
    QStringList result;
    for (const QVariantMap &row :
        fixture.rows(u"SELECT SEQ || ' ' || IFNULL(ANSWER, '-') || ' ' || AUSQ_ATTRIBUTE1 "
                     "AS Q FROM nv_audit_sec_questions WHERE AUS_SEQ = :s ORDER BY SEQ"_s,
            {{u":s"_s, sectionKey}}))
        result.append(row.value(u"Q"_s).toString());
    return result;
}
} // namespace

class tst_SectionRepeatUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void repeatCopiesTheSectionAndItsNestedSections();
    void copyNumbersComeFromTheKeys_data();
    void copyNumbersComeFromTheKeys();
    void nestedSectionKeepsItsOwnCount();
    void naSectionGivesAnNACopy();
    void failedCopyLeavesNothing();
    void withoutAFeederNothingIsQueued();
};

void tst_SectionRepeatUtil::repeatCopiesTheSectionAndItsNestedSections()
{
    PerformDatabase fixture;
    // The source's answer differs from the template default.
    QVERIFY2(fixture.openPrepared(
                 {u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 5001 WHERE ATSQ_SEQ = 200"_s}),
        qPrintable(fixture.errorText()));
    bool ok = false;
    const QString key = repeat(fixture, sectionKey(S::SECTION_STORAGE), &ok);
    QVERIFY2(ok, qPrintable(fixture.errorText()));
    QCOMPARE(key, sectionKey(S::SECTION_STORAGE, 2));
    const QVariantMap copy = sectionRow(fixture, key);
    QCOMPARE(copy.value(u"SECTION_NAME"_s).toString(), u"Storage-02"_s);
    QVERIFY(copy.value(u"PARENT_AUS_SEQ"_s).isNull());
    // The engine's own "now" is written in the same date form as bound dates.
    QVERIFY(copy.value(u"MODIFY_DATE"_s).toDateTime().isValid());
    // The source says No and the copy Yes: a copy starts from the template's answer, not from the
    // one given in the source.
    QCOMPARE(questionsOf(fixture, key), QStringList({u"AUD-1-10-200-2 Yes N"_s}));
    const QVariantMap nested = sectionRow(fixture, sectionKey(S::SECTION_COLD, 2));
    QCOMPARE(nested.value(u"SECTION_NAME"_s).toString(), u"Cold storage-02"_s);
    QCOMPARE(nested.value(u"PARENT_AUS_SEQ"_s).toString(), key);
    QCOMPARE(questionsOf(fixture, sectionKey(S::SECTION_COLD, 2)), QStringList({u"AUD-1-11-202-2 - N"_s}));
    QCOMPARE(
        fixture
            .value(u"SELECT CREATE_USER FROM nv_audit_sec_questions WHERE AUS_SEQ = :s"_s, {{u":s"_s, key}})
            .toString(),
        PerformDatabase::user().left(30));
}

void tst_SectionRepeatUtil::copyNumbersComeFromTheKeys_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("from the first") << QList<int>{} << 1 << u"AUD-1-12-02"_s;
    QTest::newRow("from the first again") << QList<int>{2, 3} << 1 << u"AUD-1-12-04"_s;
    // Copies 1, 2 and 5 exist and 2 is the source. The next number is the highest plus one, 6,
    // neither the free 3 nor a number counted from the source.
    QTest::newRow("gaps are not filled") << QList<int>{2, 5} << 2 << u"AUD-1-12-06"_s;
    QTest::newRow("tenth copy") << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 9 << u"AUD-1-12-10"_s;
}

void tst_SectionRepeatUtil::copyNumbersComeFromTheKeys()
{
    QFETCH(QList<int>, present);
    QFETCH(int, source);
    QFETCH(QString, expected);
    PerformDatabase fixture;
    QStringList copies;
    // These rows get no SECTION_NAME and no questions, yet a copy made from one of them is
    // expected to have both, so neither can be read from the source row.
    for (int copy : present)
        copies.append(
            u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, NA_FLG) VALUES ('%1', 'AUD-1', 12, 'N')"_s
                .arg(sectionKey(S::SECTION_HYGIENE, copy)));
    QVERIFY2(fixture.openPrepared(copies), qPrintable(fixture.errorText()));
    bool ok = false;
    QCOMPARE(repeat(fixture, sectionKey(S::SECTION_HYGIENE, source), &ok), expected);
    QVERIFY(ok);
    const QString copy = expected.section(u'-', -1);
    QCOMPARE(sectionRow(fixture, expected).value(u"SECTION_NAME"_s).toString(), u"Hygiene-"_s + copy);
    // The number is parsed to drop the padding: "06" from the section key becomes "6" for the
    // question keys, while "10" stays as it is.
    const QString plain = QString::number(copy.toInt());
    QCOMPARE(questionsOf(fixture, expected),
        QStringList({u"AUD-1-12-203-%1 - N"_s.arg(plain), u"AUD-1-12-204-%1 - N"_s.arg(plain)}));
}

void tst_SectionRepeatUtil::nestedSectionKeepsItsOwnCount()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    bool ok = false;
    // Repeating the nested section alone puts its count ahead of its parent's, so that the two
    // numbers differ in the second repeat.
    QCOMPARE(repeat(fixture, sectionKey(S::SECTION_COLD), &ok), sectionKey(S::SECTION_COLD, 2));
    QVERIFY(ok);
    // A copy of a nested section stays under its source's parent.
    QCOMPARE(sectionRow(fixture, sectionKey(S::SECTION_COLD, 2)).value(u"PARENT_AUS_SEQ"_s).toString(),
        sectionKey(S::SECTION_STORAGE));
    QCOMPARE(repeat(fixture, sectionKey(S::SECTION_STORAGE), &ok), sectionKey(S::SECTION_STORAGE, 2));
    QVERIFY(ok);
    // The nested template already has two copies, so its copy under the new parent is the third.
    QCOMPARE(sectionRow(fixture, sectionKey(S::SECTION_COLD, 3)).value(u"PARENT_AUS_SEQ"_s).toString(),
        sectionKey(S::SECTION_STORAGE, 2));
}

void tst_SectionRepeatUtil::naSectionGivesAnNACopy()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared({u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 12"_s}),
        qPrintable(fixture.errorText()));
    bool ok = false;
    const QString key = repeat(fixture, sectionKey(S::SECTION_HYGIENE), &ok);
    QVERIFY(ok);
    // Unlike the answers, the NA flag follows the source section.
    QCOMPARE(sectionRow(fixture, key).value(u"NA_FLG"_s).toString(), u"Y"_s);
}

void tst_SectionRepeatUtil::failedCopyLeavesNothing()
{
    PerformDatabase fixture;
    // The trigger can exist before the preparation because question keys of a first copy end in
    // -1; it refuses those of a second copy. In SQLite, RAISE(ABORT) undoes just the failing
    // statement, so section rows inserted earlier in the same transaction disappear only if the
    // whole transaction is rolled back.
    fixture.builder().execute(u"CREATE TRIGGER refuse_copy BEFORE INSERT ON nv_audit_sec_questions "
                              "WHEN NEW.SEQ LIKE '%-2' BEGIN SELECT RAISE(ABORT, 'no copies'); END"_s);
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    // Starts as true, so the check below passes only if repeat() has set it to false.
    bool ok = true;
    const QString key = repeat(fixture, sectionKey(S::SECTION_STORAGE), &ok);
    QVERIFY(!ok);
    QVERIFY(sectionRow(fixture, key).isEmpty());
    QVERIFY(sectionRow(fixture, sectionKey(S::SECTION_COLD, 2)).isEmpty());
}

void tst_SectionRepeatUtil::withoutAFeederNothingIsQueued()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    SectionRepeatUtil util(fixture.db(), PerformDatabase::user());
    QCOMPARE(util.repeatSection(sectionKey(S::SECTION_STORAGE), PerformDatabase::audit1()),
        sectionKey(S::SECTION_STORAGE, 2));
    // Pending writes are finished first; otherwise a copy written in the background could be
    // missed by the count below.
    QVERIFY(fixture.db().waitForWrites());
    // The three are Storage, Cold storage and Hygiene as prepared. A repeat of Storage would take
    // its nested section along and make it five.
    QCOMPARE(fixture.keys(u"nv_audit_sections"_s, PerformDatabase::audit1()).size(), 3);
    QVERIFY(util.nestedSectionsExist(sectionKey(S::SECTION_STORAGE)));
    QVERIFY(!util.nestedSectionsExist(sectionKey(S::SECTION_HYGIENE)));
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_SectionRepeatUtil)
#include "tst_SectionRepeatUtil.moc"
