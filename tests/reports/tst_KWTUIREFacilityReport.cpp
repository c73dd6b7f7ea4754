/*
 * Builds audits of type KWTRIRE in a fixture, has KWTUIREFacilityReport turn them into PDF bytes,
 * and checks the lines, faces and images read back from those bytes. Rows go in through the
 * fixture first, then f.open() is called, and the report is generated or selected after that. The
 * section constants serve as keys that tie sections, questions and notes together, so one number
 * must mean the same section throughout a test. The last test generates nothing: it checks which
 * report class an audit's type selects.
 */
#include "FacilityFixture.h"
#include "ReportLines.h"
#include "database/Database.h"
#include "reports/CustomReportUtil.h"
#include "reports/DefaultFacilityReport.h"
#include "reports/KWTUIREFacilityReport.h"
#include "support/PdfReadBack.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

using test::FacilityFixture;
using test::FixtureBuilder;
using test::lineStarting;
using test::PdfReadBack;
using test::reportLines;

namespace {

constexpr int STORAGE = 10;
constexpr int HYGIENE = 11;
constexpr int INFO = 12;
constexpr int EMPTY = 13;
constexpr int ZERO = 14;

// The six column headings as one line, because reportLines() gives a table row as a single string
// with its cells joined by blanks. An empty cell adds nothing to that string, which is why a row
// can be as short as "Nothing asked 10".
const QString SUMMARY_HEADINGS = u"Section Category Earned Points Possible Points Category Score Result"_s;

// Each section stands for one case of the summary or the detail. The exact rows expected in
// summaryThenDetailOnANewPage() depend on these values, so a change here has to be carried over
// there.
void addCategories(FacilityFixture &f)
{
    FixtureBuilder &b = f.builder();
    b.insert(
        u"nv_audit_type_master"_s, {{u"AUDIT_TYPE"_s, u"KWTRIRE"_s}, {u"DESCR"_s, u"Retail inspection"_s}});
    // MAX_SECTION_SCORE is in hundredths while SEC_FINAL_SCORE is already a percentage: 2550 is
    // expected as 25.5, and 86.5 as 87%.
    f.section(STORAGE, u"Storage"_s, 1, {},
        {{u"SCORE"_s, 80}, {u"MAX_SECTION_SCORE"_s, 2550}, {u"SEC_FINAL_SCORE"_s, 86.5},
            {u"SEC_RESULT"_s, u"Pass"_s}});
    // There is no SEC_FINAL_SCORE here, and the row is expected to read 0%, unlike the sections
    // that have no result to show.
    f.section(HYGIENE, u"Hygiene"_s, 2, {},
        {{u"SCORE"_s, 40.5}, {u"MAX_SECTION_SCORE"_s, 1250}, {u"SEC_RESULT"_s, u"Underperforming"_s}});
    f.section(INFO, u"Site notes"_s, 3, {{u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    // Without a question the section keeps its summary row, with 1000 read as 10 points, but gets
    // no block in the detail.
    f.section(EMPTY, u"Nothing asked"_s, 4, {}, {{u"MAX_SECTION_SCORE"_s, 1000}});
    // A score and final score of 0 leave their cells blank, and the stored result is not shown
    // either: the expected row is just "Zero scored 5".
    f.section(ZERO, u"Zero scored"_s, 5, {},
        {{u"SCORE"_s, 0}, {u"MAX_SECTION_SCORE"_s, 500}, {u"SEC_FINAL_SCORE"_s, 0},
            {u"SEC_RESULT"_s, u"Gone"_s}});
    f.question(STORAGE, 100, u"S0"_s, u"Is the floor clean?"_s, 1,
        {{u"ANSWER"_s, u"地板很脏"_s}, {u"NOTES"_s, u"ห้องเย็น"_s}});
    f.question(INFO, 101, u"I1"_s, u"Who met the auditor?"_s, 1, {{u"ANSWER"_s, u"The manager"_s}});
    f.question(HYGIENE, 102, u"H1"_s, u"Are hands washed?"_s, 1, {{u"NOTES"_s, u"Sink blocked"_s}});
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, u"No soap"_s}});
    // The same code under another unit. A note is identified by code and unit together, so a
    // lookup by N1 alone could bring in this text, which the test requires to be absent.
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU2"_s}, {u"NOTE_TEXT"_s, u"Other unit text"_s}});
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N2"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, u"אין מגבת"_s}});
    const QString hands = FacilityFixture::questionKey(HYGIENE, 102);
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, hands}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N1"_s},
            {u"ADDL_NOTES"_s, u"at the sink"_s}});
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, hands}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N2"_s}});
    b.insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, 102}, {u"PN_CODE"_s, u"N1"_s}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"DSP_SEQ_NBR"_s, 1}});
    b.insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, 102}, {u"PN_CODE"_s, u"N2"_s}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"DSP_SEQ_NBR"_s, 2}});
}

QByteArray report(FacilityFixture &f)
{
    return test::reportOf<KWTUIREFacilityReport>(f);
}

} // namespace

class tst_KWTUIREFacilityReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any message, so a single Qt warning fails the test. QTest drops such
    // patterns when a test function ends, hence the call before each one.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void summaryThenDetailOnANewPage();
    void overallRow_data();
    void overallRow();
    void noScoreApplicableSectionLeavesTheHeadingsAlone();
    void selectedForItsTypeOnly();
};

void tst_KWTUIREFacilityReport::summaryThenDetailOnANewPage()
{
    FacilityFixture f(u"KWTRIRE"_s, {{u"ADDRESS_LINE3"_s, u"Rear yard"_s}}, {});
    addCategories(f);
    // The audit's own figures are in hundredths and print as whole numbers: 8549 is 85.49 and
    // gives 85%, and 2550 is 25.5 and gives 26, although the Storage row shows the same maximum as
    // 25.5.
    f.builder().execute(
        u"UPDATE nv_audit_perform SET SCORE = 120.5, FINAL_SCORE = 8549, MAX_AUDIT_SCORE = 2550, "
        u"AUDIT_RESULT = 'Pass'"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"kwtrire-summary"_s);
    back.saveSample(2, u"kwtrire-sections"_s);
    QCOMPARE(back.pageCount(), 2);

    const QStringList first = reportLines(back, 1);
    QCOMPARE(first.mid(0, 3),
        (QStringList{u"QTX INTERNATIONAL AUDIT REPORT"_s, u"KWTRIRE - Retail inspection"_s,
            u"Company Information Audit Information"_s}));
    QVERIFY(first.contains(u"Address 2 Rear yard"_s));
    const qsizetype summary = first.indexOf(u"Summary By Category"_s);
    QVERIFY(summary > 0);
    // Comparing everything up to the end of the page also proves what is absent: "Site notes",
    // which has scoring switched off, has no row.
    QCOMPARE(first.mid(summary + 1),
        (QStringList{SUMMARY_HEADINGS, u"Storage 80 25.5 87% Pass"_s,
            u"Hygiene 40.5 12.5 0% Underperforming"_s, u"Nothing asked 10"_s, u"Zero scored 5"_s,
            u"Overall Score 120.5 26 85% Pass"_s}));

    // The detail starts on its own page, under its banner; a section without questions is not in it.
    const QStringList second = reportLines(back, 2);
    QCOMPARE(second.first(), u"Sections"_s);
    QCOMPARE(second.mid(1),
        (QStringList{u"Storage"_s, u"Question S0 Is the floor clean?"_s, u"Answer 地板很脏"_s,
            u"Notes ห้องเย็น"_s, u"Hygiene"_s, u"Question H1 Are hands washed?"_s, u"Answer"_s,
            u"Notes Sink blocked"_s, u"No soap at the sink"_s, second.at(10), u"Site notes"_s,
            u"Question I1 Who met the auditor?"_s, u"Answer The manager"_s, u"Notes"_s}));
    // The Hebrew note, with its blank and no addition, is the third line of the Notes cell.
    QVERIFY2(second.at(10).contains(u"מ"_s), qPrintable(second.at(10)));
    QVERIFY(back.text().contains(u"מגבת"_s));
    QVERIFY(!back.text().contains(u"Other unit text"_s));

    QCOMPARE(test::embeddedFaces(back),
        (QStringList{u"Carlito"_s, u"Carlito-Bold"_s, u"LiberationMono"_s, u"LiberationMono-Bold"_s,
            u"QtxReportUnicode-Regular"_s}));
    QCOMPARE(back.images().size(), 1);
}

void tst_KWTUIREFacilityReport::overallRow_data()
{
    QTest::addColumn<QVariantMap>("perform");
    QTest::addColumn<QString>("row");
    // Both halves round up: 8550 is 85.5 and becomes 86%, 1250 is 12.5 and becomes 13.
    QTest::newRow("a final score of 85.5 rounds up, a maximum of 1250 is 13") << QVariantMap{{u"SCORE"_s, 12},
        {u"FINAL_SCORE"_s, 8550}, {u"MAX_AUDIT_SCORE"_s, 1250},
        {u"AUDIT_RESULT"_s, u"Pass"_s}} << u"Overall Score 12 13 86% Pass"_s;
    QTest::newRow("zeros and nothing read as -") << QVariantMap{{u"SCORE"_s, 0}, {u"FINAL_SCORE"_s, 0},
        {u"MAX_AUDIT_SCORE"_s, QVariant()}, {u"AUDIT_RESULT"_s, QString()}}
                                                 << u"Overall Score - - - -"_s;
}

void tst_KWTUIREFacilityReport::overallRow()
{
    QFETCH(QVariantMap, perform);
    QFETCH(QString, row);
    FacilityFixture f(u"KWTRIRE"_s);
    f.section(STORAGE, u"Storage"_s, 1, {}, {{u"SCORE"_s, 12}, {u"MAX_SECTION_SCORE"_s, 1250}});
    // A column name cannot be a bound value, so it is put into the statement text while the value
    // is bound. That also lets a null QVariant through as SQL NULL.
    for (auto it = perform.cbegin(); it != perform.cend(); ++it)
        f.builder().execute(
            u"UPDATE nv_audit_perform SET %1 = :value"_s.arg(it.key()), {{u"value"_s, it.value()}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(lineStarting(reportLines(back, 1), u"Overall Score"_s), row);
}

void tst_KWTUIREFacilityReport::noScoreApplicableSectionLeavesTheHeadingsAlone()
{
    FacilityFixture f(u"KWTRIRE"_s);
    f.section(INFO, u"Site notes"_s, 1, {{u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList first = reportLines(back, 1);
    // The headings are the last line of the page, so there is neither a section row nor an
    // "Overall Score" row when no section is scored.
    QCOMPARE(first.mid(first.size() - 2), (QStringList{u"Summary By Category"_s, SUMMARY_HEADINGS}));
    QCOMPARE(back.pageCount(), 2);
    // The section has no question, so the detail page holds its banner and nothing else.
    QCOMPARE(reportLines(back, 2), QStringList{u"Sections"_s});
}

void tst_KWTUIREFacilityReport::selectedForItsTypeOnly()
{
    FacilityFixture f(u"KWTRIRE"_s);
    // The second audit's type differs from the first only in letter case. It must get the default
    // report, so the match on the type is case-sensitive.
    f.builder().addAudit(
        u"A-2"_s, QString(FacilityFixture::VISIT), QString(FacilityFixture::FACILITY), u"kwtrire"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const auto first = CustomReportUtil::getCustomReportInstance(f.db(), QString(FacilityFixture::AUDIT));
    const auto second = CustomReportUtil::getCustomReportInstance(f.db(), QString(FacilityFixture::AUDIT));
    QVERIFY(dynamic_cast<KWTUIREFacilityReport *>(first.get()));
    // Both instances are still held here, so different addresses mean that each call made its own
    // object.
    QVERIFY(first.get() != second.get());
    const auto other = CustomReportUtil::getCustomReportInstance(f.db(), u"A-2"_s);
    QVERIFY(dynamic_cast<DefaultFacilityReport *>(other.get()));
}

} // namespace qtx

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included after it for
// the test to link.
QTEST_MAIN(qtx::tst_KWTUIREFacilityReport)
#include "tst_KWTUIREFacilityReport.moc"
