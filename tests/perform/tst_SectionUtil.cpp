/*
 * Checks how SectionUtil turns an audit's rows into sections with bar colours and counts, and how
 * it colours single questions. The section tests open a PerformDatabase with changed sample data,
 * read the rows with QUERY_INITIALIZE, pass them to processAuditElements and compare what comes
 * back. The question and index tests need no database and call static functions on hand-made
 * values. Changes to the sample data must be in place before the rows are read; one test breaks a
 * table afterwards to make later reads fail.
 */
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/QuestionCounter.h"
#include "perform/Section.h"
#include "perform/SectionUtil.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// Overwrites the answer of every question in the audit, so a data row that wants one question open
// again must put its NULL update after this one.
QString answerAll()
{
    return u"UPDATE nv_audit_sec_questions SET ANSWER = 'x' WHERE AUDIT_NO = 'AUD-1'"_s;
}

QString flag(int tq, const QString &column)
{
    return u"UPDATE nv_audit_sec_questions SET %1 = 'Y' WHERE ATSQ_SEQ = %2"_s.arg(column).arg(tq);
}

// The width of six is a minimum: a colour with an alpha byte would print eight digits and fail
// against texts such as ffffff/ffffff.
QString colors(const Section &section)
{
    return u"%1/%2"_s.arg(section.barColorTop, 6, 16, QLatin1Char('0'))
        .arg(section.barColorBottom, 6, 16, QLatin1Char('0'));
}
} // namespace

class tst_SectionUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test drops the pattern when a test function ends, so it is set again here, before each
    // function and data row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void statusOfTheSampleSections_data();
    void statusOfTheSampleSections();
    void withoutCountsOnlyNAIsColoured();
    void failedReadsNeverColourASectionComplete();
    void countsArePairedBySectionKey();
    void questionColors_data();
    void questionColors();
    void sectionIndexLookup();
};

// Together the rows fix the order of the decision: N/A, then unanswered, then critical, then
// non-conforming, and NORMAL if none applies. A flag on a child section's question decides the
// parent's kind as well.
void tst_SectionUtil::statusOfTheSampleSections_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("kinds"); // Storage, Hygiene
    QTest::newRow("defaults: partly answered") << QStringList{} << QStringList{u"NONE"_s, u"NONE"_s};
    QTest::newRow("all answered") << QStringList{answerAll()} << QStringList{u"NORMAL"_s, u"NORMAL"_s};
    // A lower-case y counts as an N/A mark, and it wins although Hygiene also has a critical flag.
    QTest::newRow("N/A beats critical and unanswered")
        << QStringList{flag(S::TQ_HYGIENE_HANDS, u"CRITICAL_FLG"_s),
               u"UPDATE nv_audit_sections SET NA_FLG = 'y' WHERE ATS_SEQ = 12"_s}
        << QStringList{u"NONE"_s, u"NA"_s};
    // Question 204 is opened again after answerAll(), so Hygiene is incomplete and its critical
    // flag must not show yet.
    QTest::newRow("one unanswered beats critical")
        << QStringList{answerAll(), u"UPDATE nv_audit_sec_questions SET ANSWER = NULL WHERE ATSQ_SEQ = 204"_s,
               flag(S::TQ_HYGIENE_HANDS, u"CRITICAL_FLG"_s)}
        << QStringList{u"NORMAL"_s, u"NONE"_s};
    QTest::newRow("non-conforming answer") << QStringList{answerAll(), flag(S::TQ_HYGIENE_CLEAN, u"CA_FLG"_s)}
                                           << QStringList{u"NORMAL"_s, u"CA"_s};
    QTest::newRow("critical before non-conforming") << QStringList{answerAll(),
        flag(S::TQ_HYGIENE_CLEAN, u"CA_FLG"_s), flag(S::TQ_HYGIENE_HANDS, u"CRITICAL_FLG"_s)}
                                                    << QStringList{u"NORMAL"_s, u"CRITICAL"_s};
    QTest::newRow("child section non-conforming") << QStringList{answerAll(),
        flag(S::TQ_COLD_TEMPERATURE, u"CA_FLG"_s)} << QStringList{u"CA"_s, u"NORMAL"_s};
    QTest::newRow("child section critical")
        << QStringList{answerAll(), flag(S::TQ_COLD_TEMPERATURE, u"critical_flg"_s)}
        << QStringList{u"CRITICAL"_s, u"NORMAL"_s};
    QTest::newRow("child section marked N/A is not looked at")
        << QStringList{answerAll(), u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 11"_s}
        << QStringList{u"NORMAL"_s, u"NORMAL"_s};
    QTest::newRow("nothing answered") << QStringList{u"UPDATE nv_audit_sec_questions SET ANSWER = NULL"_s}
                                      << QStringList{u"NONE"_s, u"NONE"_s};
}

void tst_SectionUtil::statusOfTheSampleSections()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, kinds);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(statements), qPrintable(fixture.errorText()));
    const QList<QVariantMap> rows
        = fixture.rows(AuditMasterSql::QUERY_INITIALIZE, {{u":parameter"_s, PerformDatabase::audit1()}});
    SectionUtil util(fixture.db());
    // The extra arguments make the builder read the counts. The two-argument call in
    // withoutCountsOnlyNAIsColoured leaves sectionInfo empty.
    const auto sections
        = util.processAuditElements(rows, PerformDatabase::audit1(), true, false, {}, false, true);
    QCOMPARE(int(sections.size()), 2);
    QStringList actual;
    for (const auto &section : sections) {
        SectionUtil walk(fixture.db());
        // The walk again, to read the kind the builder coloured the section by.
        Section copy;
        // The walk gets just the key, the N/A flag, the audit number and the counts. Equal colours
        // below show that it came to the same result as the builder, so the kind it returns can
        // stand for the builder's choice.
        copy.seq = section->seq;
        copy.naFlg = section->naFlg;
        copy.auditNumber = section->auditNumber;
        copy.sectionInfo = section->sectionInfo;
        actual.append(walk.checkColoring(copy, true));
        QCOMPARE(colors(copy), colors(*section));
    }
    QCOMPARE(actual, kinds);
    // The index is a number counted from 0, while the section number is text that starts at 1.
    QCOMPARE(sections.at(1)->sectionIndex, 1);
    QCOMPARE(sections.at(0)->sectionNumber, u"1"_s);
    QCOMPARE(sections.at(0)->questions.size(), 1);
}

void tst_SectionUtil::withoutCountsOnlyNAIsColoured()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(
                 {answerAll(), u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE ATS_SEQ = 12"_s}),
        qPrintable(fixture.errorText()));
    const QList<QVariantMap> rows
        = fixture.rows(AuditMasterSql::QUERY_INITIALIZE, {{u":parameter"_s, PerformDatabase::audit1()}});
    // Storage is fully answered, which gives NORMAL once counts are read, but without counts
    // nothing shows that it is complete and it stays white. N/A comes from the section's own flag
    // and needs no counts.
    const auto sections = SectionUtil(fixture.db()).processAuditElements(rows, PerformDatabase::audit1());
    QCOMPARE(colors(*sections.at(0)), u"ffffff/ffffff"_s);
    QVERIFY(sections.at(0)->sectionInfo.isEmpty());
    QCOMPARE(colors(*sections.at(1)), u"80b4ef/60a1eb"_s);
}

void tst_SectionUtil::failedReadsNeverColourASectionComplete()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared({answerAll()}), qPrintable(fixture.errorText()));
    // Read before the table is dropped, so that the failure happens inside processAuditElements
    // and not here.
    const QList<QVariantMap> rows
        = fixture.rows(AuditMasterSql::QUERY_INITIALIZE, {{u":parameter"_s, PerformDatabase::audit1()}});
    // Every count and question read needs the trigger links.
    Transaction drop;
    drop.addStatement(u"DROP TABLE nv_atsqd_atsq_xref"_s);
    QVERIFY(fixture.run(drop));
    const auto sections
        = SectionUtil(fixture.db())
              .processAuditElements(rows, PerformDatabase::audit1(), true, false, {}, false, true);
    // Both sections still come back, but white: a failed read must not pass for "no unanswered
    // questions". Because of init(), the reads also have to fail without a qWarning.
    QCOMPARE(int(sections.size()), 2);
    for (const auto &section : sections)
        QCOMPARE(colors(*section), u"ffffff/ffffff"_s);
}

// Display order is Hygiene, Storage and key order is Storage, Hygiene. Pairing by position would
// therefore give Hygiene the total of 4 that belongs to Storage.
void tst_SectionUtil::countsArePairedBySectionKey()
{
    PerformDatabase fixture;
    // Hygiene comes first in display order, but after Storage by key; Storage is shown as a table.
    fixture.builder().execute(u"UPDATE nv_at_sections SET DSP_SEQ_NBR = 0 WHERE SEQ = 12"_s);
    fixture.builder().execute(u"UPDATE nv_at_sections SET ATS_ATTRIBTE3 = 'TABLE' WHERE SEQ = 10"_s);
    QVERIFY2(fixture.openPrepared({}), qPrintable(fixture.errorText()));
    {
        // A second copy of Storage, as a repeat makes it.
        Transaction copy;
        copy.addStatement(AuditMasterSql::NV_AUDIT_SECTIONS,
            QVariantMap{{u":suffix"_s, u"02"_s}, {u":parent_seq"_s, QVariant()},
                {u":section_id"_s,
                    FixtureBuilder::sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE)}});
        copy.addStatement(AuditMasterSql::NV_AUDIT_SEC_QUESTIONS,
            QVariantMap{{u":suffix"_s, u"2"_s}, {u":full_suffix"_s, u"02"_s}, {u":create_user"_s, u"u"_s},
                {u":modify_user"_s, u"u"_s},
                {u":section_id"_s,
                    FixtureBuilder::sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE)}});
        QVERIFY(fixture.run(copy));
    }
    const QList<QVariantMap> rows
        = fixture.rows(AuditMasterSql::QUERY_INITIALIZE, {{u":parameter"_s, PerformDatabase::audit1()}});
    // The repeat shows up in the counts, not as a third row here.
    QCOMPARE(rows.size(), 2);
    const auto sections
        = SectionUtil(fixture.db())
              .processAuditElements(rows, PerformDatabase::audit1(), true, false, {}, false, true);
    const QString total = QString(QuestionCounter::QUESTIONS_TOTAL);
    const QString done = QString(QuestionCounter::QUESTIONS_COMPLETED);
    QCOMPARE(sections.at(0)->name, u"Hygiene"_s);
    QCOMPARE(sections.at(0)->sectionInfo.first().value(total).toInt(), 2);
    // The folded table takes the sum of its two copies: 1 of 2 each.
    QCOMPARE(sections.at(1)->seq, FixtureBuilder::sectionKey(PerformDatabase::audit1(), S::SECTION_STORAGE));
    QCOMPARE(sections.at(1)->sectionInfo.first().value(total).toInt(), 4);
    QCOMPARE(sections.at(1)->sectionInfo.first().value(done).toInt(), 2);
}

// The saved flag decides which columns are read: ANSWER, CRITICAL_FLG, CA_FLG and QUES_NA for a
// saved question, CRITICAL_ANS_FLG, CA_APPLICABLE_FLG and EXCL_QUES_FRM_CALC_FLG for an answer
// option. The NC status is true for critical and non-conforming rows.
void tst_SectionUtil::questionColors_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("colors");
    QTest::addColumn<bool>("nc");
    QTest::newRow("saved, unanswered, critical")
        << QVariantMap{{u"CRITICAL_FLG"_s, u"Y"_s}} << true << QString() << false;
    QTest::newRow("saved critical") << QVariantMap{{u"ANSWER"_s, u"No"_s}, {u"CRITICAL_FLG"_s, u"Y"_s}}
                                    << true << u"bc1515 cd0f0f"_s << true;
    QTest::newRow("saved non-conforming, lower case")
        << QVariantMap{{u"ANSWER"_s, u"No"_s}, {u"CA_FLG"_s, u"y"_s}} << true << u"9d4e0e e86e0a"_s << true;
    QTest::newRow("saved N/A") << QVariantMap{{u"ANSWER"_s, u"NA"_s}, {u"QUES_NA"_s, u"y"_s}} << true
                               << u"80b4ef 60a1eb"_s << false;
    QTest::newRow("saved conforming")
        << QVariantMap{{u"ANSWER"_s, u"Yes"_s}} << true << u"176215 287c26"_s << false;
    QTest::newRow("option critical") << QVariantMap{{u"CRITICAL_ANS_FLG"_s, u"Y"_s}} << false
                                     << u"bc1515 cd0f0f"_s << true;
    // Unlike CA_FLG on a saved question, this option flag must be an upper-case Y to count.
    QTest::newRow("option non-conforming in lower case is not")
        << QVariantMap{{u"CA_APPLICABLE_FLG"_s, u"y"_s}} << false << u"176215 287c26"_s << false;
    QTest::newRow("option excluded") << QVariantMap{{u"EXCL_QUES_FRM_CALC_FLG"_s, u"Y"_s}} << false
                                     << u"80b4ef 60a1eb"_s << false;
    // An option has no answer to wait for, so an empty row gets the conforming colours, while a
    // saved row without an answer gets none.
    QTest::newRow("missing option") << QVariantMap() << false << u"176215 287c26"_s << false;
}

void tst_SectionUtil::questionColors()
{
    QFETCH(QVariantMap, row);
    QFETCH(bool, saved);
    // This local hides the helper colors() within the function.
    QFETCH(QString, colors);
    QFETCH(bool, nc);
    QStringList actual;
    // An empty list of colours joins to an empty string, which equals the QString() expected for
    // the unanswered row.
    for (quint32 color : SectionUtil::getQuestionColors(row, saved))
        actual.append(u"%1"_s.arg(color, 6, 16, QLatin1Char('0')));
    QCOMPARE(actual.join(u' '), colors);
    QCOMPARE(SectionUtil::getQuestionNCStatus(row, saved), nc);
}

void tst_SectionUtil::sectionIndexLookup()
{
    std::vector<std::unique_ptr<Section>> sections;
    for (int i = 0; i < 3; ++i) {
        sections.push_back(std::make_unique<Section>());
        sections.back()->seq = u"a-1-1%1-01"_s.arg(i);
        sections.back()->sectionIndex = i;
    }
    // The keys are a-1-10-01 to a-1-12-01 and the search ignores case. A key without a match gives
    // 0, the same value as the first section, so the result alone can't tell the two apart.
    QCOMPARE(SectionUtil::getSectionIndexBySEQ(sections, u"A-1-12-01"_s), 2);
    QCOMPARE(SectionUtil::getSectionIndexBySEQ(sections, u"none"_s), 0);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_SectionUtil)
#include "tst_SectionUtil.moc"
