/*
 * Builds non-conformance forms as PDFs from small seeded databases and checks the text, pages,
 * pictures and fonts that come out. A test describes its audit through FacilityFixture and the
 * FixtureBuilder behind it, then calls open(), and only afterwards hands the database to the
 * generator. The helper form() runs the generator and PdfReadBack turns the bytes back into lines
 * and word boxes, from which listRows() picks the numbered findings. The last test asks
 * CustomReportUtil for a generator instead and paints nothing.
 */
#include "FacilityFixture.h"
#include "ReportLines.h"
#include "database/Database.h"
#include "reports/CustomReportUtil.h"
#include "reports/QTXNCFormGenerator.h"
#include "support/LogCapture.h"
#include "support/PdfReadBack.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

using test::FacilityFixture;
using test::FixtureBuilder;
using test::LogCapture;
using test::PdfReadBack;
using test::reportLines;

namespace {

// Section keys. They stay clear of the question numbers, which start at 100, and of the option
// key.
constexpr int LISTED = 10;
constexpr int NOT_APPLICABLE = 11;
constexpr int LATER = 12;
// Key of the "No" answer. A row carrying it in QA_SEQ was answered by an option, and a null there
// stands for free text.
constexpr int OPTION_NO = 9000;

// The numbered rows of the list, "1 text", in the order read.
QStringList listRows(const QStringList &all)
{
    // The text part is optional because a finding without text prints as its bare number, such as
    // "2". "Page 1 of 1" does not match, as it starts with a letter.
    static const QRegularExpression numbered(u"^\\d+( .*)?$"_s);
    QStringList rows;
    bool inList = false;
    // The flag outlives page ends, so a list that runs over several pages is gathered as one.
    // Footers and page marks in between are dropped by the pattern.
    for (const QString &line : all) {
        if (line == u"List of Non Conformance"_s)
            inList = true;
        else if (line.startsWith(u"Name & Signature"_s))
            inList = false;
        else if (inList && numbered.match(line).hasMatch())
            rows.append(line);
    }
    return rows;
}

// A non-conformance: the "No" option chosen, flagged, with notes.
QVariantMap nonConforming(const QString &notes, const QVariantMap &extra = {})
{
    // The extra values come second so that they can replace a default, as the free-text question
    // does when it sets QA_SEQ back to null.
    return FixtureBuilder::merged(
        {{u"CA_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, OPTION_NO}, {u"ANSWER"_s, u"No"_s}, {u"NOTES"_s, notes}},
        extra);
}

// An empty result is reported with qWarning, which init() has turned into a test failure, so the
// generator's own error text shows up in the test output. Leaving out the visit passes no visit
// number at all.
QByteArray form(FacilityFixture &f, const std::optional<QString> &visit = {})
{
    QTXNCFormGenerator generator(f.db());
    const QByteArray pdf = generator.generateNCReport(QString(FacilityFixture::AUDIT), visit);
    if (pdf.isEmpty())
        qWarning("no form: %s", qPrintable(generator.errorString()));
    return pdf;
}

} // namespace

class tst_QTXNCFormGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test forgets the pattern when a test function ends, so it is set before each one. From
    // then on a single qWarning fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void auditWithoutNonConformancesIsOnePage();
    void listsTheNotesOfListedQuestionsInOneSequence();
    void triggerLoopEndsTheDescent();
    void visitRowSuppliesDateAndManager_data();
    void visitRowSuppliesDateAndManager();
    void longListRunsOntoThreeMarkedPages();
    void instanceOnlyForAnAuditWithARow();
};

// The question is answered "Yes" and has a note, yet nothing of it may print. Comparing the
// complete list of lines also proves that the list heading and the signature row are left out when
// there are no findings.
void tst_QTXNCFormGenerator::auditWithoutNonConformancesIsOnePage()
{
    FacilityFixture f(u"FOOD"_s, {{u"ADDRESS_LINE2"_s, u"Unit 4"_s}, {u"ADDRESS_LINE3"_s, u"Rear"_s}});
    f.section(LISTED, u"Storage"_s, 1);
    f.question(LISTED, 100, u"S1"_s, u"Clean?"_s, 1, {{u"ANSWER"_s, u"Yes"_s}, {u"NOTES"_s, u"Fine"_s}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(form(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"nc-form-empty"_s);
    QCOMPARE(back.pageCount(), 1);
    const QStringList all = reportLines(back);
    QCOMPARE(all,
        (QStringList{u"Non Conformity Form"_s, u"Audit Information"_s, u"Audit Date:"_s,
            u"Auditor Name: Jane Doe"_s, u"Store Manager:"_s, u"Store Name Corner Store"_s,
            u"Store Address 1 Main Street"_s, u"Unit 4,Rear"_s,
            u"QTX Non Conformity form on behalf of Acme Holdings"_s, u"Page 1 of 1"_s}));
    QCOMPARE(back.images().size(), 1);
    // The mark's baseline 30 points above the page's foot (its box reaches
    // down by the face's descent), 20 from its left edge.
    const PdfReadBack::Word page = back.firstWord(u"Page"_s);
    QVERIFY(qAbs(page.box.left() - 20) < 1);
    // Boxes are measured down from the top of a page 842 points high, so the baseline lies at 812
    // and the box may end between 812 and 816.
    QVERIFY2(page.box.bottom() > 842 - 30 && page.box.bottom() < 842 - 30 + 4,
        qPrintable(QString::number(page.box.bottom())));
}

// Five rows must remain, numbered across sections: the door's own note is 1, its predefined notes
// are 2 and 3, its child question is 4 and the hygiene question is 5. Left out are the conforming
// question with its child, the free-text answer and the section whose SCORE_APPLICABLE_FLG is "N".
void tst_QTXNCFormGenerator::listsTheNotesOfListedQuestionsInOneSequence()
{
    FacilityFixture f;
    FixtureBuilder &b = f.builder();
    f.section(LISTED, u"Storage"_s, 1);
    f.section(NOT_APPLICABLE, u"Site"_s, 2, {{u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    f.section(LATER, u"Hygiene"_s, 3);
    f.question(LISTED, 100, u"S1"_s, u"Door?"_s, 1);
    b.addOption(OPTION_NO, 100, u"No"_s, 1);
    // The key of the audit's question row, not of question 100 itself. The update, the child's
    // parent link and the chosen notes all refer to it.
    const QString door = FacilityFixture::questionKey(LISTED, 100);
    b.execute(
        u"UPDATE nv_audit_sec_questions SET CA_FLG = 'Y', QA_SEQ = :qa, NOTES = :notes WHERE SEQ = :seq"_s,
        {{u"qa"_s, OPTION_NO}, {u"notes"_s, u"门坏了"_s}, {u"seq"_s, door}});
    // A conforming question whose trigger child is non-conforming: neither is listed.
    f.question(LISTED, 101, u"S2"_s, u"Lights?"_s, 2, {{u"CA_FLG"_s, u"N"_s}, {u"QA_SEQ"_s, OPTION_NO}});
    f.question(LISTED, 102, u"S2a"_s, u"Which light?"_s, 3,
        nonConforming(
            u"Child of conforming"_s, {{u"PARENT_AUSQ_SEQ"_s, FacilityFixture::questionKey(LISTED, 101)}}));
    // The listed question's child comes right after its parent's rows.
    f.question(LISTED, 103, u"S1a"_s, u"Which hinge?"_s, 4,
        nonConforming(u"Child of listed"_s, {{u"PARENT_AUSQ_SEQ"_s, door}}));
    // Answered in free text, not by an option.
    f.question(
        LISTED, 104, u"S3"_s, u"Remarks?"_s, 5, nonConforming(u"Free text"_s, {{u"QA_SEQ"_s, QVariant()}}));
    f.question(NOT_APPLICABLE, 105, u"X1"_s, u"Sign?"_s, 1, nonConforming(u"Not applicable"_s));
    f.question(LATER, 106, u"H1"_s, u"Hands?"_s, 1, nonConforming(u"Second section"_s));

    // Two chosen predefined notes, one without text, and one offered only.
    b.execute(u"UPDATE nv_questions SET BU_CODE = 'BU1'"_s);
    // Each note needs a master row and a link to question 100. The links only offer a note; it
    // counts as chosen once nv_audit_qdtl_adnl_note has a row for it, which N3 never gets.
    for (const auto &[code, order, text] : {std::tuple{u"N1"_s, 1, u"Hinge"_s},
             std::tuple{u"N2"_s, 2, u"Lock"_s}, std::tuple{u"N3"_s, 3, u"Paint"_s}}) {
        b.insert(u"nv_predef_note_master"_s,
            {{u"CODE"_s, code}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, text}});
        b.insert(u"nv_ques_notes"_s,
            {{u"QUES_SEQ"_s, 100}, {u"PN_CODE"_s, code}, {u"PN_BU_CODE"_s, u"BU1"_s},
                {u"DSP_SEQ_NBR"_s, order}});
    }
    // N2 is stored before N1 on purpose of the check below: the form must list N1 first, in
    // keeping with display numbers 1 and 2, whatever the insertion order.
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, door}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N2"_s},
            {u"ADDL_NOTES"_s, u"מנעול שבור"_s}});
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, door}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N1"_s}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));

    const PdfReadBack back(form(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"nc-form-list"_s);
    const QStringList all = reportLines(back);
    QStringList rows = listRows(all);
    // pdftotext puts the Hebrew words in visual order; compare them as a set.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0), u"1 门坏了"_s);
    // N1 was chosen without additional text. It still takes a number, and its master text "Hinge"
    // is not printed in its place.
    QCOMPARE(rows.at(1), u"2"_s);
    QVERIFY2(rows.at(2).startsWith(u"3 "_s) && rows.at(2).contains(u"מ"_s), qPrintable(rows.at(2)));
    QVERIFY(back.text().contains(u"מנעול"_s));
    QCOMPARE(rows.at(3), u"4 Child of listed"_s);
    QCOMPARE(rows.at(4), u"5 Second section"_s);
    QVERIFY(all.contains(u"Name & Signature of Auditor Name & Signature of Person In Charge"_s));

    // Hebrew is Liberation Serif's own; Chinese comes from the fallback.
    QCOMPARE(test::embeddedFaces(back),
        (QStringList{u"Carlito-Bold"_s, u"LiberationMono"_s, u"LiberationMono-Bold"_s, u"LiberationSerif"_s,
            u"QtxReportUnicode-Regular"_s}));
}

// The descent from a question to its children looks for rows whose parent is that question. Here
// the row is its own child, so the descent would not end by itself; the finding must be listed
// once and a warning logged.
void tst_QTXNCFormGenerator::triggerLoopEndsTheDescent()
{
    FacilityFixture f;
    f.section(LISTED, u"Storage"_s, 1);
    f.question(LISTED, 100, u"S1"_s, u"Door?"_s, 1);
    f.builder().addOption(OPTION_NO, 100, u"No"_s, 1);
    // A row whose key and parent are both empty names itself as its trigger.
    f.builder().execute(
        u"UPDATE nv_audit_sec_questions SET SEQ = '', PARENT_AUSQ_SEQ = '', CA_FLG = 'Y', QA_SEQ = :qa, NOTES = 'Looped'"_s,
        {{u"qa"_s, OPTION_NO}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    // The capture has to exist before form() runs, since the warning is logged while the form is
    // being generated.
    LogCapture log;
    const PdfReadBack back(form(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(listRows(reportLines(back)), QStringList{u"1 Looped"_s});
    QVERIFY(log.contains(LogLevel::Warn, u"lead back to question"_s));
}

void tst_QTXNCFormGenerator::visitRowSuppliesDateAndManager_data()
{
    QTest::addColumn<bool>("withVisit");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("manager");
    // Noon UTC is still 10 March in zones from UTC-12 to just short of UTC+12, so the expected day
    // does not depend on the machine's zone within that range.
    const QVariant end = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    QTest::newRow("the form's own audit's row") << true << end << u"Tue Mar 10 2026"_s << u"Own Contact"_s;
    QTest::newRow("no scheduled end") << true << QVariant() << QString() << u"Own Contact"_s;
    // Without a visit number the date stays empty even though the visit has an end, and the
    // manager is the company's primary contact.
    QTest::newRow("no visit number") << false << end << QString() << u"Ann Lee"_s;
}

void tst_QTXNCFormGenerator::visitRowSuppliesDateAndManager()
{
    QFETCH(bool, withVisit);
    QFETCH(QVariant, end);
    QFETCH(QString, date);
    QFETCH(QString, manager);
    FacilityFixture f;
    FixtureBuilder &b = f.builder();
    b.execute(u"UPDATE nv_visits SET SCHDL_END_DATETIME = :end"_s, {{u"end"_s, end}});
    // This update has no WHERE clause, so it must run before the second audit is added; afterwards
    // it would overwrite "Other Contact" too and the two audits could not be told apart.
    b.execute(u"UPDATE nv_audit_perform SET FAC_AUDIT_CONTACT_NAME = 'Own Contact'"_s);
    // A second audit of the visit, with the lower number, has its own contact.
    b.addAudit(u"A-0"_s, QString(FacilityFixture::VISIT), QString(FacilityFixture::FACILITY), u"FOOD"_s);
    b.addPerform(u"A-0"_s, QString(FacilityFixture::VISIT), FacilityFixture::TEMPLATE,
        {{u"FAC_AUDIT_CONTACT_NAME"_s, u"Other Contact"_s}});
    b.insert(u"nv_contact_address"_s,
        {{u"SEQ"_s, u"C-1"_s}, {u"CUSPX_SEQ"_s, FacilityFixture::COMPANY_SEQ}, {u"PRIMARY_FLG"_s, u"Y"_s},
            {u"FIRST_NAME"_s, u"Ann"_s}, {u"LAST_NAME"_s, u"Lee"_s}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(
        form(f, withVisit ? std::optional<QString>(QString(FacilityFixture::VISIT)) : std::nullopt));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    // With no date expected, the label is followed by nothing and the line reads back without its
    // trailing space, hence the trim.
    QVERIFY2(all.contains((u"Audit Date: "_s + date).trimmed()), qPrintable(all.join(u'\n')));
    QVERIFY2(all.contains(u"Store Manager: "_s + manager), qPrintable(all.join(u'\n')));
}

// Runs 130 findings over three pages and checks that each page ends with the footer line and its
// own mark, and that numbering carries on across the breaks.
void tst_QTXNCFormGenerator::longListRunsOntoThreeMarkedPages()
{
    FacilityFixture f;
    f.section(LISTED, u"Storage"_s, 1);
    f.builder().addQuestion(100, u"Door?"_s, u"RADIO"_s);
    f.builder().addOption(OPTION_NO, 100, u"No"_s, 1);
    constexpr int ROWS = 130;
    for (int i = 0; i < ROWS; ++i) {
        // One question serves all rows: 130 template questions, 1000 to 1129, point at question
        // 100 and differ in their display order, which fixes the expected sequence.
        f.builder().addTemplateQuestion(1000 + i, LISTED, 100, i, {{u"QUES_DSP_ID"_s, QString::number(i)}});
        f.builder().addAuditQuestion(
            QString(FacilityFixture::AUDIT), LISTED, 1000 + i, 1, nonConforming(u"Finding %1"_s.arg(i + 1)));
    }
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(form(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(back.pageCount(), 3);
    back.saveSample(3, u"nc-form-page3"_s);
    for (int page = 1; page <= 3; ++page) {
        const QStringList all = reportLines(back, page);
        QCOMPARE(all.last(), u"Page %1 of 3"_s.arg(page));
        QCOMPARE(all.at(all.size() - 2), u"QTX Non Conformity form on behalf of Acme Holdings"_s);
    }
    const QStringList rows = listRows(reportLines(back));
    QCOMPARE(rows.size(), ROWS);
    // Both places in the pattern take the same number, from "1 Finding 1" to "130 Finding 130", so
    // a lost, repeated or swapped row shows at once.
    for (int i = 0; i < ROWS; ++i)
        QCOMPARE(rows.at(i), u"%1 Finding %1"_s.arg(i + 1));
}

// Two calls for the same audit must give two separate generators, so no state is shared between
// forms. An audit number without a row gives a null pointer.
void tst_QTXNCFormGenerator::instanceOnlyForAnAuditWithARow()
{
    FacilityFixture f(u"PAVOAUD"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const auto first = CustomReportUtil::getNCFormInstance(f.db(), QString(FacilityFixture::AUDIT));
    const auto second = CustomReportUtil::getNCFormInstance(f.db(), QString(FacilityFixture::AUDIT));
    QVERIFY(dynamic_cast<QTXNCFormGenerator *>(first.get()));
    QVERIFY(first.get() != second.get());
    QVERIFY(!CustomReportUtil::getNCFormInstance(f.db(), u"NO-SUCH"_s));
}

} // namespace qtx

// The .moc file below is needed because the Q_OBJECT class is declared in a source file; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(qtx::tst_QTXNCFormGenerator)
#include "tst_QTXNCFormGenerator.moc"
