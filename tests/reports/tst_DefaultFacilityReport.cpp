/*
 * Builds small audit databases, makes the default facility report from them, and reads the PDF
 * back to check its lines, order, fonts and logo. Each test has its own FacilityFixture: rows go
 * in first, then open() is called, and only then is a report made from f.db(). addScoredAudit
 * supplies the shared rich audit, while the address and missing-row tests rely on the fixture's
 * plain rows. Most checks compare whole lines of text from reportLines, so a changed label or
 * value in the fixture or the report shows up here. The last test looks only at which report class
 * is chosen for an audit.
 */
#include "FacilityFixture.h"
#include "ReportLines.h"
#include "database/Database.h"
#include "reports/CustomReportUtil.h"
#include "reports/DefaultFacilityReport.h"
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

// Keys of the sections in addScoredAudit. They tie questions to their section; the order in the
// report comes from the separate sequence argument, 1 to 6.
constexpr int STORAGE = 10;
constexpr int HYGIENE = 11;
constexpr int INFO = 12;
constexpr int EMPTY = 13;
constexpr int UNSCORED = 14;
constexpr int ZERO = 15;

// A scored audit with every kind of section the report treats apart.
void addScoredAudit(FacilityFixture &f)
{
    FixtureBuilder &b = f.builder();
    b.insert(u"nv_audit_type_master"_s, {{u"AUDIT_TYPE"_s, u"FOOD"_s}, {u"DESCR"_s, u"Food safety"_s}});
    b.insert(u"nv_contact_address"_s,
        {{u"SEQ"_s, u"C-1"_s}, {u"CUSPX_SEQ"_s, FacilityFixture::COMPANY_SEQ}, {u"PRIMARY_FLG"_s, u"Y"_s},
            {u"FIRST_NAME"_s, u"Ann"_s}, {u"LAST_NAME"_s, u"Lee"_s}});
    // Maxima are stored in hundredths but scores are not: 2550 prints as 25.5 while 80 stays 80.
    // The final scores 86.5 and 86.4 sit on either side of the rounding limit and print as 87 and
    // 86.
    f.section(STORAGE, u"Storage"_s, 1, {},
        {{u"SCORE"_s, 80}, {u"MAX_SECTION_SCORE"_s, 2550}, {u"SEC_FINAL_SCORE"_s, 86.5},
            {u"SEC_RESULT"_s, u"Pass"_s}});
    f.section(HYGIENE, u"Hygiene"_s, 2, {},
        {{u"SCORE"_s, 40.5}, {u"MAX_SECTION_SCORE"_s, 1250}, {u"SEC_FINAL_SCORE"_s, 86.4},
            {u"SEC_RESULT"_s, u"Fail"_s}});
    // Not score-applicable, so the section must be missing from the score table, yet its question
    // still appears among the details.
    f.section(INFO, u"Site notes"_s, 3, {{u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    // The opposite case: it has scores but no questions, so its name may appear only once, in the
    // score table.
    f.section(EMPTY, u"Nothing asked"_s, 4, {}, {{u"SCORE"_s, 10}, {u"MAX_SECTION_SCORE"_s, 1000}});
    // The result texts Hidden here and Gone below are markers: with no score, or a score of 0, the
    // row must stop after the maximum, and either word in it would fail the comparison.
    f.section(
        UNSCORED, u"Not scored"_s, 5, {}, {{u"MAX_SECTION_SCORE"_s, 2500}, {u"SEC_RESULT"_s, u"Hidden"_s}});
    f.section(ZERO, u"Zero scored"_s, 6, {},
        {{u"SCORE"_s, 0}, {u"MAX_SECTION_SCORE"_s, 500}, {u"SEC_FINAL_SCORE"_s, 0},
            {u"SEC_RESULT"_s, u"Gone"_s}});

    // Template order puts Q2 before Q1 whatever the keys say.
    f.question(STORAGE, 101, u"S1"_s, u"Is the cold room at temperature?"_s, 2,
        {{u"ANSWER"_s, u"冷藏良好"_s}, {u"NOTES"_s, u"สะอาดดี"_s}});
    // This question has no free notes of its own, so its Notes cell starts directly with the
    // predefined ones added below.
    f.question(STORAGE, 100, u"S0"_s, u"Is the floor clean?"_s, 1, {{u"ANSWER"_s, u"No"_s}});
    f.question(INFO, 102, u"I1"_s, u"Who met the auditor?"_s, 1, {{u"ANSWER"_s, u"The manager"_s}});
    // Neither an answer nor notes, which gives the empty Notes cell that a later test looks for.
    f.question(HYGIENE, 103, u"H1"_s, u"Are hands washed?"_s, 1);

    // One code in two business units: only the question's own unit's text shows.
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, u"Floor dirty"_s}});
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU2"_s}, {u"NOTE_TEXT"_s, u"Other unit text"_s}});
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N2"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, u"שלום"_s}});
    // Notes chosen in an audit hang on the key of the audit's own question row, whereas the
    // template's nv_ques_notes rows below use the plain question number 100.
    const QString floor = FacilityFixture::questionKey(STORAGE, 100);
    // The additional text follows the predefined one on the same line, giving "Floor dirty near
    // door".
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, floor}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N1"_s},
            {u"ADDL_NOTES"_s, u"near door"_s}});
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, floor}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N2"_s}});
    // The template offers N2 before N1.
    b.insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, 100}, {u"PN_CODE"_s, u"N2"_s}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"DSP_SEQ_NBR"_s, 1}});
    b.insert(u"nv_ques_notes"_s,
        {{u"QUES_SEQ"_s, 100}, {u"PN_CODE"_s, u"N1"_s}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"DSP_SEQ_NBR"_s, 2}});
}

} // namespace

class tst_DefaultFacilityReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test forgets this setting after each test function, so it is set again before every one.
    // The pattern matches any message, so a single warning from the database, the fonts or the PDF
    // code fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void scoredAuditReadsBackInOrder();
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once per row, so the two names must stay in step.
    void scoreRowsFollowTheStoredScores_data();
    void scoreRowsFollowTheStoredScores();
    void notesJoinTheQuestionsOwnUnitsPredefinedNotes();
    void everyFaceIsEmbeddedAndScriptsShow();
    void addressRows_data();
    void addressRows();
    void missingRowsLeaveOutWhatTheyFeed();
    void selectionGivesANewDefaultReportForOtherTypes_data();
    void selectionGivesANewDefaultReportForOtherTypes();
};

void tst_DefaultFacilityReport::scoredAuditReadsBackInOrder()
{
    // Both optional address lines are given, so they must share one row, joined by a comma: "Unit
    // 4,Rear yard".
    FacilityFixture f(u"FOOD"_s, {{u"ADDRESS_LINE2"_s, u"Unit 4"_s}, {u"ADDRESS_LINE3"_s, u"Rear yard"_s}});
    addScoredAudit(f);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    DefaultFacilityReport report(f.db());
    const QByteArray pdf = report.generateReport(QString(FacilityFixture::AUDIT));
    QVERIFY2(!pdf.isEmpty(), qPrintable(report.errorString()));
    const PdfReadBack back(pdf);
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"default-facility-report"_s);

    const QStringList all = reportLines(back);
    const QStringList expected{u"QTX INTERNATIONAL AUDIT REPORT"_s, u"FOOD - Food safety"_s,
        u"Company Information Audit Information"_s,
        u"Section Score Earned Maximum Score Final Score Result"_s, u"Storage"_s, u"Question S0"_s,
        u"Question S1"_s, u"Hygiene"_s, u"Question H1"_s, u"Site notes"_s, u"Question I1"_s};
    // Each search begins after the previous match, so the expected lines must come in this order
    // but may have others between them. If Question S1 were printed before Question S0, nothing
    // would be found after S0, found would stay -1, and the check found > at would fail.
    qsizetype at = -1;
    for (const QString &start : expected) {
        qsizetype found = -1;
        for (qsizetype i = at + 1; i < all.size() && found < 0; ++i) {
            // A prefix is enough, so "Storage" can already match its score row "Storage 80 25.5 87
            // Pass". "Hygiene" is sought only after Question S1, which puts its match among the
            // details.
            if (all.at(i).startsWith(start))
                found = i;
        }
        QVERIFY2(found > at, qPrintable(start + u" after line "_s + QString::number(at)));
        at = found;
    }
    // The rows of the information blocks, both columns side by side.
    for (const QString &row :
        {u"Facility Name Corner Store Audit# A-1"_s, u"Facility# FAC-1 Auditor Name Jane Doe"_s,
            u"Facility Address 1 Main Street"_s, u"Address 2 Unit 4,Rear yard"_s, u"City Portland"_s,
            u"State Oregon"_s, u"Postal Code 97201"_s, u"Phone 555-0100"_s, u"Fax 555-0101"_s,
            u"Email store@example.org"_s, u"Corporate Name Acme Holdings"_s, u"Corporate Contact Ann Lee"_s})
        QVERIFY2(all.contains(row), qPrintable(row + u"\n"_s + all.join(u'\n')));
    // A section without question rows has no detail rows.
    QCOMPARE(all.filter(u"Nothing asked"_s).size(), 1);
    // The logo, at 75 points square.
    const QList<PdfReadBack::Image> images = back.images();
    QCOMPARE(images.size(), 1);
    // Measured from the top of the page: the logo starts at 36 and is 75 high, so with a gap of 6
    // the lower edge of the title's first word must lie beyond 117.
    const PdfReadBack::Word title = back.firstWord(u"QTX"_s);
    // The title's line starts below the logo.
    QVERIFY2(title.box.bottom() > 36 + 75 + 6, qPrintable(QString::number(title.box.bottom())));
    // The logo's navy at its centre, within what JPEG coding changes.
    const QColor centre = back.render(1).pixelColor(36 + 37, 36 + 37);
    // The three channel differences are added up. A pixel of 34, 58, 126 is off by 3 + 3 + 4 = 10
    // and passes; one of 36, 66, 127 is off by 15 and fails.
    QVERIFY2(qAbs(centre.red() - 31) + qAbs(centre.green() - 61) + qAbs(centre.blue() - 122) < 12,
        qPrintable(centre.name()));
}

void tst_DefaultFacilityReport::scoreRowsFollowTheStoredScores_data()
{
    // Holds the complete expected line, from which the test also takes the section's name.
    QTest::addColumn<QString>("row");
    QTest::newRow("final 86.5 rounds up, maximum 2550 is 25.5") << u"Storage 80 25.5 87 Pass"_s;
    QTest::newRow("final 86.4 rounds down, maximum 1250 is 12.5") << u"Hygiene 40.5 12.5 86 Fail"_s;
    // The stored maximum of 1000 prints as 10. The missing final score becomes 0, and the missing
    // result adds nothing to the line.
    QTest::newRow("no final score shows 0") << u"Nothing asked 10 10 0"_s;
    QTest::newRow("no score shows only the maximum") << u"Not scored 25"_s;
    QTest::newRow("a score of 0 counts as none") << u"Zero scored 5"_s;
}

void tst_DefaultFacilityReport::scoreRowsFollowTheStoredScores()
{
    QFETCH(QString, row);
    FacilityFixture f;
    addScoredAudit(f);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(test::reportOf<DefaultFacilityReport>(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    // Takes the first word for Storage and Hygiene and the first two for the others, so "Nothing
    // asked 10 10 0" gives "Nothing asked". A new section with a name of another length needs its
    // own case here.
    const QString name
        = row.section(u' ', 0, row.startsWith(u"Storage"_s) || row.startsWith(u"Hygiene"_s) ? 0 : 1);
    // The blank after the name asks for a line with values, so a bare section heading does not
    // match. The whole line is compared, which also catches a value too many at its end.
    QCOMPARE(lineStarting(all, name + u' '), row);
    // The section that is not score-applicable has no score row.
    QVERIFY(lineStarting(all, u"Site notes "_s).isEmpty());
}

void tst_DefaultFacilityReport::notesJoinTheQuestionsOwnUnitsPredefinedNotes()
{
    FacilityFixture f;
    addScoredAudit(f);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(test::reportOf<DefaultFacilityReport>(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    const QString text = all.join(u'\n');
    QVERIFY(!text.contains(u"Other unit text"_s));
    // The code N1 exists in two units; a join on the code alone would bring in the other unit's
    // row as well.
    QCOMPARE(text.count(u"Floor dirty"_s), 1);
    // The template's order: the Hebrew note on the Notes row, then N1 with its text on the next line.
    const qsizetype n1 = all.indexOf(u"Floor dirty near door"_s);
    // indexOf wants the exact line and gives -1 if there is none. 0 is refused too, because the
    // next check reads the line before it.
    QVERIFY2(n1 > 0, qPrintable(text));
    // Only one letter is looked for, since lines put together by position need not keep
    // right-to-left letters in reading order. The whole word is checked in the running text
    // instead.
    QVERIFY2(all.at(n1 - 1).startsWith(u"Notes "_s) && all.at(n1 - 1).contains(u"ם"_s), qPrintable(text));
    // Read as a viewer's text extraction gives it, the Hebrew word is whole.
    QVERIFY(back.text().contains(u"שלום"_s));
    // The free notes come before the predefined ones.
    QVERIFY(all.contains(u"Notes สะอาดดี"_s));
    QVERIFY(all.contains(u"Answer 冷藏良好"_s));
    // A question without notes has an empty Notes cell.
    QVERIFY(all.contains(u"Notes"_s));
}

// The fixture brings Chinese, Thai and Hebrew text into one report. The list is compared as a
// whole, so an additional face fails the test just as a missing one does.
void tst_DefaultFacilityReport::everyFaceIsEmbeddedAndScriptsShow()
{
    FacilityFixture f;
    addScoredAudit(f);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(test::reportOf<DefaultFacilityReport>(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    // Hebrew stays in Liberation Mono, which has it; Chinese and Thai come from the fallback.
    QCOMPARE(test::embeddedFaces(back),
        (QStringList{u"Carlito"_s, u"Carlito-Bold"_s, u"LiberationMono"_s, u"LiberationMono-Bold"_s,
            u"QtxReportUnicode-Regular"_s}));
}

void tst_DefaultFacilityReport::addressRows_data()
{
    // These values go to the fixture as changes to its facility row. The present column holds
    // whole lines, the absent column only row labels.
    QTest::addColumn<QVariantMap>("facility");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // With one of the two optional lines missing, the other stands alone without a comma,
    // whichever of them it is.
    QTest::newRow("third line alone") << QVariantMap{{u"ADDRESS_LINE3"_s, u"Rear yard"_s}}
                                      << QStringList{u"Address 2 Rear yard"_s} << QStringList{};
    QTest::newRow("second line alone") << QVariantMap{{u"ADDRESS_LINE2"_s, u"Unit 4"_s}}
                                       << QStringList{u"Address 2 Unit 4"_s} << QStringList{};
    // A null QVariant clears the column. Fax keeps its label with an empty value, while City,
    // State, Postal Code and Address 2 lose the whole row.
    QTest::newRow("no optional parts")
        << QVariantMap{{u"CITY"_s, QVariant()}, {u"STATE_CODE"_s, QVariant()}, {u"POSTAL_CODE"_s, QVariant()},
               {u"FAX"_s, QVariant()}}
        << QStringList{u"Fax"_s, u"Facility Address 1 Main Street"_s}
        << QStringList{u"Address 2"_s, u"City"_s, u"State"_s, u"Postal Code"_s};
    // A code with no matching state row drops the State row instead of printing the bare code ZZ.
    QTest::newRow("state code without a row") << QVariantMap{{u"STATE_CODE"_s, u"ZZ"_s}}
                                              << QStringList{u"City Portland"_s} << QStringList{u"State"_s};
}

void tst_DefaultFacilityReport::addressRows()
{
    QFETCH(QVariantMap, facility);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    FacilityFixture f(u"FOOD"_s, facility);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(test::reportOf<DefaultFacilityReport>(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    for (const QString &row : present)
        QVERIFY2(all.contains(row), qPrintable(row + u"\n"_s + all.join(u'\n')));
    // A label could remain with a value after it or all by itself, so both forms are ruled out.
    for (const QString &name : absent)
        QVERIFY2(lineStarting(all, name + u' ').isEmpty() && !all.contains(name), qPrintable(name));
}

void tst_DefaultFacilityReport::missingRowsLeaveOutWhatTheyFeed()
{
    // No type row, no primary contact, and an audit number that has no row at all.
    FacilityFixture f(u"UNKNOWN"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    // The same report object makes both PDFs below, so the second one also shows that no values of
    // the first audit are carried over.
    DefaultFacilityReport report(f.db());
    const PdfReadBack withRow(report.generateReport(QString(FacilityFixture::AUDIT)));
    QVERIFY2(withRow.isValid(), qPrintable(withRow.error()));
    QStringList all = reportLines(withRow);
    // Without a type row there is no title line, and the information heading comes first.
    QCOMPARE(all.first(), u"Company Information Audit Information"_s);
    QVERIFY(all.contains(u"Corporate Contact"_s));
    QVERIFY(all.contains(u"Section Score Earned Maximum Score Final Score Result"_s));

    // An audit number without a row is not an error: the result is still a valid PDF, with the
    // fixed labels and table heading but no values.
    const PdfReadBack none(report.generateReport(u"NO-SUCH"_s));
    QVERIFY2(none.isValid(), qPrintable(none.error()));
    all = reportLines(none);
    QCOMPARE(all,
        (QStringList{u"Company Information Audit Information"_s, u"Facility Name Audit#"_s,
            u"Facility# Auditor Name"_s, u"Facility Address"_s, u"Phone"_s, u"Fax"_s, u"Email"_s,
            u"Corporate Name"_s, u"Corporate Contact"_s,
            u"Section Score Earned Maximum Score Final Score Result"_s}));
    QCOMPARE(none.pageCount(), 1);
}

void tst_DefaultFacilityReport::selectionGivesANewDefaultReportForOtherTypes_data()
{
    // The rows include near misses of type codes: a difference in letter case or a trailing blank
    // must not count as a match, and an empty type falls to the default as well.
    QTest::addColumn<QString>("type");
    QTest::newRow("another type") << u"FOOD"_s;
    QTest::newRow("letter case") << u"kwtrire"_s;
    QTest::newRow("trailing blank") << u"PAVOAUD "_s;
    QTest::newRow("empty type") << QString();
}

void tst_DefaultFacilityReport::selectionGivesANewDefaultReportForOtherTypes()
{
    QFETCH(QString, type);
    FacilityFixture f(u"FOOD"_s, {}, {{u"AUDIT_TYPE"_s, type}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    // The second number has no audit row, so the choice must also fall to the default when there
    // is no type to read.
    for (const QString &audit : {QString(FacilityFixture::AUDIT), u"NO-SUCH"_s}) {
        const std::unique_ptr<ReportBase> first = CustomReportUtil::getCustomReportInstance(f.db(), audit);
        const std::unique_ptr<ReportBase> second = CustomReportUtil::getCustomReportInstance(f.db(), audit);
        // dynamic_cast gives null for a report of another class, which fails the check.
        QVERIFY(dynamic_cast<DefaultFacilityReport *>(first.get()));
        QVERIFY(dynamic_cast<DefaultFacilityReport *>(second.get()));
        // Both objects are still alive here, so different addresses prove that two instances were
        // made and none was shared.
        QVERIFY(first.get() != second.get());
    }
}

} // namespace qtx

// This stands outside the namespace, so the class name is qualified.
QTEST_MAIN(qtx::tst_DefaultFacilityReport)
#include "tst_DefaultFacilityReport.moc"
