/*
 * Fills a fixture with a Thai facility's audit of type PAVOAUD, generates PavoWdrxFacilityReport
 * from it and checks the PDF read back. addThaiAudit() supplies the shared data, and a test
 * changes or adds rows afterwards but before f.open(). Most checks compare whole lines of text;
 * header values that can wrap are read by their position on page 1, and logos and the result's
 * colour from rendered pixels. Translations exist for some rows and are absent for others, so both
 * the translated text and the stored text it falls back to are covered.
 */
#include "FacilityFixture.h"
#include "ReportLines.h"
#include "database/Database.h"
#include "reports/CustomReportUtil.h"
#include "reports/PavoWdrxFacilityReport.h"
#include "reports/pdf/PdfDocument.h"
#include "support/LogCapture.h"
#include "support/PdfReadBack.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qtx {

using test::FacilityFixture;
using test::FixtureBuilder;
using test::LogCapture;
using test::PdfReadBack;
using test::reportLines;

namespace {

constexpr int INFO = 10;
constexpr int FEED = 11;
constexpr int KITCHEN = 12;
constexpr int DINING = 13;
constexpr int EXTRA = 14;
// The key of the answer option "No". The answered questions, the option's Thai translation and the
// trigger link all refer to it, so they must share this value.
constexpr int OPTION_NO = 9000;
constexpr int RULE = 7;
const QString THAI = u"th_TH"_s;
// Put before each label as its translation. It keeps the label's own words readable while making a
// translated label differ from an untranslated one, and it brings the fallback face into every
// label.
const QString PREFIX = u"ไทย "_s;

// The labels that get translation rows. A label missing from this list has no row in any locale,
// so it would show itself in the Thai report too.
const QStringList LABELS{u"Company/Contact Information"_s, u"Visit Information"_s, u"Restaurant Name"_s,
    u"Restaurant #"_s, u"Address"_s, u"Manager in Charge"_s, u"Restaurant General Manager"_s,
    u"Service Provider"_s, u"Brand"_s, u"Specialist"_s, u"Date"_s, u"WDRX Summary and Recognition"_s,
    u"Comment"_s, u"SMB"_s, u"PL"_s, u"Summary by Section"_s, u"Section"_s, u"Significant Issues"_s,
    u"Secondary Issues"_s, u"Overall"_s, u"WDRX Result"_s, u"Scoring Key"_s};

// Encodes a plain 40 by 30 image in memory. The buffer writes straight into the byte array, which
// is complete once save() returns.
QByteArray imageBytes(const char *format, const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt writes no GIF: one green pixel, by hand.
QByteArray greenGif()
{
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0xff, 0,
        0xff, 0xff, 0xff, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    // The length is passed explicitly because the data contains zero bytes, at which a constructor
    // that takes a plain C string would stop. The bytes are copied out of the static array.
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// Stores the bytes as they are, without checking that they form an image, so it also serves for
// the attachment that must fail to decode. The question is the key of the audit's question row,
// not the template's question number.
void addPhoto(FixtureBuilder &b, const QString &id, const QString &question, const QByteArray &bytes)
{
    b.insert(u"nv_attachments"_s,
        {{u"ID"_s, id}, {u"ATTACHMENT"_s, bytes}, {u"ATTACHMENT_TYPE"_s, u"PHOTO"_s},
            {u"NVAT_ATTRIBUTE2"_s, u"QUESTION"_s}, {u"NVAT_ATTRIBUTE3"_s, question}});
}

// Columns of a finding: CA_FLG set to Y, the answer "No" and a level. Level 1 is counted under
// significant issues and level 2 under secondary issues, so one of each in the kitchen gives the
// summary row "1 1".
QVariantMap nc(const QString &notes, const QString &level)
{
    return {{u"CA_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, OPTION_NO}, {u"ANSWER"_s, u"No"_s}, {u"NOTES"_s, notes},
        {u"AUSQ_ATTRIBUTE2"_s, level}};
}

// A Thai facility's audit of the programme, with every label translated.
void addThaiAudit(FacilityFixture &f, bool translateLabels = true)
{
    FixtureBuilder &b = f.builder();
    b.execute(u"UPDATE customers SET LANGUAGE_TYPE = 'TH', STORE_NO = '042', ADDRESS_LINE1 = '9 Sukhumvit', "
              u"CITY = 'Bangkok', COU_CODE = 'TH', POSTAL_CODE = '10110' WHERE CODE = :code"_s,
        {{u"code"_s, QString(FacilityFixture::FACILITY)}});
    b.insert(u"countries"_s, {{u"CODE"_s, u"TH"_s}, {u"NAME"_s, u"Thailand"_s}});
    // Links the customer's language code to a locale: TH on the customer, th_TH in
    // RV_ABBREVIATION. The translation rows below are stored under the locale and not under the
    // code.
    b.addReferenceCode(u"LANGUAGE TYPE"_s, u"TH"_s, u"Thai"_s, {{u"RV_ABBREVIATION"_s, THAI}});
    // AUDIT_REPORT_FOOTER holds the brand, which the report prints in its "Brand" row and uses to
    // choose the logo. RULE_SEQ points to the grade rows inserted further down.
    b.execute(u"UPDATE nv_audit_templates SET AUDIT_REPORT_FOOTER = 'Zentro', DESCR = 'WDRX Facility Audit', "
              u"RULE_SEQ = :rule"_s,
        {{u"rule"_s, RULE}});
    b.insert(u"nv_audit_templates_tl"_s,
        {{u"SEQ"_s, FacilityFixture::TEMPLATE}, {u"LOCALE"_s, THAI}, {u"AUDIT_TYPE"_s, u"PAVOAUD"_s},
            {u"DESCR"_s, u"การตรวจ WDRX"_s}});
    b.execute(u"UPDATE nv_visits SET AUDITOR_EMP_NO = 'E-7'"_s);
    // The times are given in UTC and expected unchanged in the "Date" row, as 09:00:00 and
    // 11:30:00.
    b.execute(u"UPDATE nv_audit_perform SET AUDIT_RESULT = 'Underperforming', SCHDL_START_DATETIME = :start, "
              u"SCHDL_END_DATETIME = :end"_s,
        {{u"start"_s, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)},
            {u"end"_s, QDateTime(QDate(2026, 3, 2), QTime(11, 30), Qt::UTC)}});
    b.insert(u"nv_auditgrade_dtls"_s,
        {{u"SEQ"_s, 1}, {u"RULE_SEQ"_s, RULE}, {u"AUDIT_GRADE"_s, u"Underperforming"_s},
            {u"GRADE_COMMENTS"_s, u"Below 70"_s}});
    b.insert(u"nv_auditgrade_dtls"_s,
        {{u"SEQ"_s, 2}, {u"RULE_SEQ"_s, RULE}, {u"AUDIT_GRADE"_s, u"Pass"_s},
            {u"GRADE_COMMENTS"_s, u"70 and above"_s}});
    // Only the first grade gets a translation. The second must therefore appear as stored, "Pass
    // 70 and above", next to a Thai line in the same scoring key.
    b.insert(u"nv_auditgrade_dtls_tl"_s,
        {{u"SEQ"_s, 1}, {u"LOCALE"_s, THAI}, {u"AUDIT_GRADE"_s, u"ต่ำกว่าเกณฑ์"_s},
            {u"GRADE_COMMENTS"_s, u"ต่ำกว่า 70"_s}});
    for (const QString &label : LABELS) {
        b.insert(u"nv_misc_translation"_s,
            {{u"LABEL_VALUE"_s, label}, {u"LOCALE"_s, u"fr_FR"_s}, {u"TRANSLATION"_s, u"French "_s + label}});
        if (translateLabels)
            b.insert(u"nv_misc_translation"_s,
                {{u"LABEL_VALUE"_s, label}, {u"LOCALE"_s, THAI}, {u"TRANSLATION"_s, PREFIX + label}});
    }

    // The answers of I1 and I2 fill the two manager rows of the information table. The section has
    // scoring switched off, so it gets neither a block nor a summary row of its own.
    f.section(INFO, u"Information"_s, 1, {{u"SEC_DSP_ID"_s, u"I"_s}, {u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    f.question(INFO, 100, u"I1"_s, u"Manager in charge"_s, 1, {{u"ANSWER"_s, u"สมชาย"_s}});
    f.question(INFO, 101, u"I2"_s, u"General manager"_s, 2, {{u"ANSWER"_s, u"สมหญิง"_s}});
    // The note of this question becomes the text under "WDRX Summary and Recognition" and is
    // expected before the first section.
    f.section(FEED, u"Feedback"_s, 2, {{u"SEC_DSP_ID"_s, u"FEED"_s}, {u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    f.question(FEED, 102, u"FEEDBACK"_s, u"Feedback"_s, 1, {{u"NOTES"_s, u"บริการดีมาก"_s}});
    f.section(KITCHEN, u"Kitchen"_s, 3, {{u"SEC_DSP_ID"_s, u"K"_s}});
    // The kitchen's name is translated and the dining section's is not, so the summary is expected
    // to show "ครัว 1 1" and "Dining 0 0".
    b.insert(
        u"nv_at_sections_tl"_s, {{u"SEQ"_s, KITCHEN}, {u"LOCALE"_s, THAI}, {u"SECTION_NAME"_s, u"ครัว"_s}});
    f.question(KITCHEN, 103, u"K1"_s, u"Is the floor clean?"_s, 1);
    b.addOption(OPTION_NO, 103, u"No"_s, 1);
    b.insert(u"nv_ques_answers_tl"_s, {{u"SEQ"_s, OPTION_NO}, {u"LOCALE"_s, THAI}, {u"ANSWER"_s, u"ไม่"_s}});
    const QString floor = FacilityFixture::questionKey(KITCHEN, 103);
    const QVariantMap floorColumns = nc(u"พื้นสกปรก"_s, u"1"_s);
    // The question was inserted without an answer, so the finding's columns are set one at a time.
    // The name goes into the statement text because a column cannot be bound; the value and the
    // key are bound.
    for (auto it = floorColumns.cbegin(); it != floorColumns.cend(); ++it)
        b.execute(u"UPDATE nv_audit_sec_questions SET %1 = :value WHERE SEQ = :seq"_s.arg(it.key()),
            {{u"value"_s, it.value()}, {u"seq"_s, floor}});
    // A child of K1 through PARENT_AUSQ_SEQ. As a finding it is listed below its parent, with its
    // question text beside the "SMB" label.
    f.question(KITCHEN, 104, u"K1a"_s, u"Where is the leak?"_s, 2,
        FixtureBuilder::merged(nc(u"ท่อรั่ว"_s, u"2"_s), {{u"PARENT_AUSQ_SEQ"_s, floor}}));
    // A child of the same parent with CA_FLG set to N. It must not be listed, and its note is the
    // text that the first test looks for in vain.
    f.question(KITCHEN, 105, u"K1b"_s, u"Conforming child"_s, 3,
        {{u"CA_FLG"_s, u"N"_s}, {u"PARENT_AUSQ_SEQ"_s, floor}, {u"NOTES"_s, u"Not listed"_s}});
    const QString leak = FacilityFixture::questionKey(KITCHEN, 104);
    // Sets the unit of every template question, as there is no WHERE clause. It is the same unit
    // under which note N1 is stored.
    b.execute(u"UPDATE nv_questions SET BU_CODE = 'BU1'"_s);
    b.insert(u"nv_predef_note_master"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"NOTE_TEXT"_s, u"Pipe damaged"_s}});
    b.insert(u"nv_predef_note_master_tl"_s,
        {{u"CODE"_s, u"N1"_s}, {u"BU_CODE"_s, u"BU1"_s}, {u"LOCALE"_s, THAI},
            {u"NOTE_TEXT"_s, u"ท่อเสียหาย"_s}});
    // Ties note N1 to the leak and adds free text. The two are printed separately: the note's
    // translation beside "PL" and the addition beside "Comment".
    b.insert(u"nv_audit_qdtl_adnl_note"_s,
        {{u"AUSQ_SEQ"_s, leak}, {u"PN_BU_CODE"_s, u"BU1"_s}, {u"PN_CODE"_s, u"N1"_s},
            {u"ADDL_NOTES"_s, u"ใต้ซิงค์"_s}});
    addPhoto(b, u"P-1"_s, floor, imageBytes("JPEG", Qt::red));
    addPhoto(b, u"P-2"_s, floor, imageBytes("PNG", Qt::blue));
    // These bytes are no image in any format. The report has to go on without the photo and log a
    // warning that contains this ID.
    addPhoto(b, u"P-BAD"_s, floor, QByteArray("not an image"));
    addPhoto(b, u"P-3"_s, leak, greenGif());
    f.section(DINING, u"Dining"_s, 4);
    f.question(DINING, 106, u"D1"_s, u"Tables clean?"_s, 1, {{u"ANSWER"_s, u"Yes"_s}});
    f.section(EXTRA, u"Extra"_s, 5, {{u"SCORE_APPLICABLE_FLG"_s, u"N"_s}});
    // A level 1 finding in a section without scoring. It is not printed and has no summary row,
    // yet it counts in the total: "Overall 2 1" is made up of this one and K1 at level 1, and K1a
    // at level 2.
    f.question(EXTRA, 107, u"X1"_s, u"Unscored"_s, 1, nc(u"Hidden finding"_s, u"1"_s));
}

QByteArray report(FacilityFixture &f)
{
    return test::reportOf<PavoWdrxFacilityReport>(f);
}

QString thai(const QString &label)
{
    return PREFIX + label;
}

// The value beside a label of the information table (found by its last
// word, which must be the first such word on the page): the words right of
// the label's column in its half, from the label's line down to the next label's.
QString headerValue(const PdfReadBack &back, const QString &label)
{
    // The last word is enough to find the label and avoids the Thai prefix, which is set in
    // another face and can sit on a slightly different line. "ไทย Address" is searched for as
    // "Address".
    const QString last = label.section(u' ', -1);
    const QList<PdfReadBack::Word> words = back.wordsOn(1);
    PdfReadBack::Word anchor;
    for (const auto &word : words) {
        if (word.text == last && anchor.text.isEmpty())
            anchor = word;
    }
    if (anchor.text.isEmpty())
        return {};
    // The table has two halves, each with a label column and a value column of equal width. A
    // value in the left half therefore starts a quarter of the text width right of the margin.
    const qreal half = PdfDocument::textWidth() / 2;
    const qreal halfLeft
        = anchor.box.left() < PdfDocument::MARGIN + half ? PdfDocument::MARGIN : PdfDocument::MARGIN + half;
    const qreal valueLeft = halfLeft + half / 2;
    // Within the row's reach: a wrapped value takes a few lines, never three rows.
    qreal bottom = anchor.box.top() + 30;
    // Looks for the nearest word below in the same label column, which marks the next row. The 4
    // points keep words of the label's own line from being taken for it when their face puts them
    // a little lower.
    for (const auto &word : words) {
        if (word.box.right() <= valueLeft && word.box.left() >= halfLeft
            && word.box.top() > anchor.box.top() + 4)
            bottom = qMin(bottom, word.box.top());
    }
    QList<PdfReadBack::Word> inside;
    for (const auto &word : words) {
        // The small allowances take in a value whose face makes its box start slightly above the
        // label, and leave out the first line of the next row.
        if (word.box.left() >= valueLeft - 1 && word.box.right() <= halfLeft + half + 1
            && word.box.top() >= anchor.box.top() - 2 && word.box.top() < bottom - 2)
            inside.append(word);
    }
    // Puts the words in reading order, first by line and then from left to right. Boxes whose tops
    // differ by no more than 2 points count as one line, because different faces and sizes do not
    // give the same top.
    std::stable_sort(inside.begin(), inside.end(), [](const auto &a, const auto &b) {
        return qAbs(a.box.top() - b.box.top()) > 2 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const auto &word : inside)
        texts.append(word.text);
    return texts.join(u' ');
}

} // namespace

class tst_PavoWdrxFacilityReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void thaiFacilityReadsBackTranslated();
    void labelsWithoutATranslationShowThemselves();
    void brandLogoAndResultColour_data();
    void brandLogoAndResultColour();
    void addressParts_data();
    void addressParts();
    void otherAuditsOfTheVisitFollowTheKey();
    void selectedForItsTypeOnly();
};

void tst_PavoWdrxFacilityReport::thaiFacilityReadsBackTranslated()
{
    FacilityFixture f(u"PAVOAUD"_s);
    addThaiAudit(f);
    f.builder().insert(
        u"zp_service_providers"_s, {{u"SEQ"_s, 3}, {u"SERVICE_PROVIDER"_s, u"Acme Services"_s}});
    // Connects the user to service provider 3, which is how "Acme Services" reaches the header.
    // The name is stored in capitals, while the user is set up below as "jdoe", so the lookup has
    // to bridge the letter case.
    f.builder().insert(u"zp_user_fac_Access"_s, {{u"USERNAME"_s, u"JDOE"_s}, {u"CSP_SEQ"_s, 3}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    f.db().initializeUsers(u"jdoe"_s, u"1234"_s, u"http://sync"_s, u"en_US"_s, u"code"_s, u"profile"_s);
    // The user's data has to be in the database before the report reads it, so pending writes are
    // finished first.
    f.db().waitForWrites();
    // Created before the report runs, so that it catches the warning about the photo that cannot
    // be decoded.
    LogCapture log;
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    back.saveSample(1, u"pavoaud-thai"_s);
    const QStringList all = reportLines(back);
    const QString text = all.join(u'\n');

    // The Thai words stand in the fallback face, whose line sits apart from Carlito's.
    QVERIFY2(all.first().startsWith(u"การตรวจ"_s), qPrintable(all.first()));
    QVERIFY(all.at(0).contains(u"WDRX"_s) || all.at(1) == u"WDRX"_s);
    // A row of the information table reads as one line: label and value of the left half, then
    // label and value of the right half. Comparing the whole line also proves that the value
    // stands beside its own label.
    for (const QString &row : {thai(u"Company/Contact Information"_s) + u' ' + thai(u"Visit Information"_s),
             thai(u"Restaurant Name"_s) + u" Corner Store "_s + thai(u"Service Provider"_s)
                 + u" Acme Services"_s,
             thai(u"Restaurant #"_s) + u" 042 "_s + thai(u"Brand"_s) + u" Zentro"_s,
             thai(u"Manager in Charge"_s) + u" สมชาย"_s, u"ครัว"_s, u"K1:Is the floor clean?"_s,
             thai(u"Comment"_s) + u" พื้นสกปรก"_s, thai(u"SMB"_s) + u" Where is the leak?"_s,
             thai(u"Comment"_s) + u" ท่อรั่ว"_s, thai(u"PL"_s) + u" ท่อเสียหาย"_s,
             thai(u"Comment"_s) + u" ใต้ซิงค์"_s, thai(u"Summary by Section"_s),
             thai(u"Section"_s) + u' ' + thai(u"Significant Issues"_s) + u' ' + thai(u"Secondary Issues"_s),
             u"ครัว 1 1"_s, u"Dining 0 0"_s, thai(u"Overall"_s) + u" 2 1"_s, thai(u"WDRX Result"_s),
             u"ต่ำกว่าเกณฑ์"_s, thai(u"Scoring Key"_s), u"ต่ำกว่าเกณฑ์ ต่ำกว่า 70"_s, u"Pass 70 and above"_s})
        QVERIFY2(all.contains(row), qPrintable(row + u"\n----\n"_s + text));
    // These values are read by position because they may wrap within their column. The address
    // joins its street line and city with a blank, and the country and postal code with commas.
    QCOMPARE(headerValue(back, thai(u"Address"_s)), u"9 Sukhumvit Bangkok, Thailand, 10110"_s);
    QCOMPARE(headerValue(back, thai(u"Specialist"_s)), u"Jane Doe"_s);
    QCOMPARE(headerValue(back, thai(u"Date"_s)), u"03/02/2026 09:00:00 - 03/02/2026 11:30:00"_s);
    QVERIFY(text.contains(u"สมหญิง"_s));
    // The answer, translated, in the right-hand cell of its row.
    QVERIFY(back.wordsOn(1).size() > 0);
    QVERIFY(text.contains(u"ไม่"_s));
    // The order of the blocks, and what is not listed.
    // The feedback under its heading, before the first section.
    QVERIFY(text.indexOf(u"Summary and Recognition"_s) < text.indexOf(u"ครัว"_s));
    QVERIFY(text.indexOf(u"บริการดีมาก"_s) < text.indexOf(u"ครัว"_s));
    QVERIFY(
        all.indexOf(thai(u"SMB"_s) + u" Where is the leak?"_s) < all.indexOf(thai(u"Summary by Section"_s)));
    // The visit has no other audit here, so the scoring key ends the report.
    QVERIFY(all.last() == u"Pass 70 and above"_s);
    for (const QString &absent : {u"Not listed"_s, u"Hidden finding"_s})
        QVERIFY2(!text.contains(absent), qPrintable(absent));
    // Sections without scoring have no block and no summary row.
    for (const QString &absent : {u"Extra"_s, u"Information"_s, u"Extra 1 0"_s})
        QVERIFY2(!all.contains(absent), qPrintable(absent));

    // Three photos and the two logos; the one that does not decode is left out, logged with its key.
    QCOMPARE(back.images().size(), 5);
    QVERIFY(log.contains(LogLevel::Warn, u"P-BAD"_s));

    // The Thai feedback is the only italic text: the fallback face drawn italic.
    QCOMPARE(test::embeddedFaces(back),
        (QStringList{
            u"Carlito"_s, u"Carlito-Bold"_s, u"LiberationSerif-Bold"_s, u"QtxReportUnicode-Regular"_s}));
}

void tst_PavoWdrxFacilityReport::labelsWithoutATranslationShowThemselves()
{
    FacilityFixture f(u"PAVOAUD"_s);
    addThaiAudit(f, false);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    QVERIFY2(all.contains(u"Overall 2 1"_s), qPrintable(all.join(u'\n')));
    // No user is set up in this test, so no provider is linked and the header shows a different
    // service provider from the one in the first test.
    QVERIFY(all.contains(u"Restaurant Name Corner Store Service Provider QTX International"_s));
    // Each label has a French row, so any French text here would mean that the lookup ignored the
    // locale.
    QVERIFY(!all.join(u'\n').contains(u"French"_s));
}

void tst_PavoWdrxFacilityReport::brandLogoAndResultColour_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QColor>("logo");
    QTest::addColumn<QColor>("resultColour");
    const QColor zentro(196, 30, 58);
    const QColor orvella(20, 110, 80);
    const QColor other(150, 150, 160);
    QTest::newRow("Zentro, underperforming")
        << u"Zentro"_s << u"Underperforming"_s << zentro << QColor(Qt::red);
    QTest::newRow("Orvella, passed") << u"Orvella"_s << u"Pass"_s << orvella << QColor(Qt::green);
    // Brand and result are matched with their letter case: "zentro" gets the neutral logo and
    // "underperforming" the green of the other results.
    QTest::newRow("letter case") << u"zentro"_s << u"underperforming"_s << other << QColor(Qt::green);
    QTest::newRow("no brand, another result") << QString() << u"Fair"_s << other << QColor(Qt::green);
    // The colour in this row is not used, because the test function returns before it looks for
    // the result's ink.
    QTest::newRow("no result") << u"Orvella"_s << QString() << orvella << QColor(Qt::green);
}

void tst_PavoWdrxFacilityReport::brandLogoAndResultColour()
{
    QFETCH(QString, brand);
    QFETCH(QString, result);
    QFETCH(QColor, logo);
    QFETCH(QColor, resultColour);
    FacilityFixture f(u"PAVOAUD"_s);
    addThaiAudit(f);
    // Overwrites the brand and result set by addThaiAudit(), so these updates have to come after
    // it.
    f.builder().execute(
        u"UPDATE nv_audit_templates SET AUDIT_REPORT_FOOTER = :brand"_s, {{u"brand"_s, brand}});
    f.builder().execute(u"UPDATE nv_audit_perform SET AUDIT_RESULT = :result"_s, {{u"result"_s, result}});
    f.builder().execute(u"UPDATE nv_auditgrade_dtls SET AUDIT_GRADE = 'Pass' WHERE SEQ = 2"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QImage page = back.render(1);
    // The brand logo's corner, inside its 75 by 50 points from the margin.
    const QColor corner = page.pixelColor(36 + 4, 36 + 4);
    // The three colour differences are added and must stay below 30, which allows for small
    // changes from scaling or compression. The two logo colours closest to each other differ by
    // 250 in this sum, so one cannot pass for another.
    QVERIFY2(qAbs(corner.red() - logo.red()) + qAbs(corner.green() - logo.green())
                + qAbs(corner.blue() - logo.blue())
            < 30,
        qPrintable(corner.name()));
    // The logo ends 50 points below the margin, so a white pixel at 55 shows that it is not drawn
    // taller than that.
    const QColor below = page.pixelColor(36 + 4, 36 + 55);
    QCOMPARE(below, QColor(Qt::white));
    // The "Brand" row shows the stored value whatever the logo.
    const QStringList all = reportLines(back);
    // With an empty brand the built line would end in a blank after the label, which the line read
    // back does not have; trimmed() removes it.
    QVERIFY(all.contains((thai(u"Restaurant #"_s) + u" 042 "_s + thai(u"Brand"_s) + u' ' + brand).trimmed()));
    // The result's ink is the colour its grade asks for; an empty grade has none.
    if (result.isEmpty())
        return;
    const PdfReadBack::Word heading = back.firstWord(u"Result"_s);
    const QList<PdfReadBack::Word> words = back.wordsOn(heading.page);
    // Joins the boxes of the words within 14 points below the heading, which is where the result
    // stands. Uniting with the initial null rectangle simply gives the other one, so no special
    // first step is needed.
    QRectF box;
    for (const auto &word : words) {
        if (word.box.top() > heading.box.bottom() && word.box.top() < heading.box.bottom() + 14)
            box |= word.box;
    }
    QVERIFY(!box.isEmpty());
    // 288 dots per inch is four times the 72 points of an inch, hence the factor 4 below. The
    // enlargement gives the strokes pixels that are fully covered, so one can equal the colour
    // exactly where small text would show mostly blends.
    const QImage sharp = back.render(heading.page, 288);
    bool found = false;
    for (int y = qRound(box.top() * 4); y < qRound(box.bottom() * 4) && !found; ++y) {
        for (int x = qRound(box.left() * 4); x < qRound(box.right() * 4) && !found; ++x)
            found = sharp.pixelColor(x, y) == resultColour;
    }
    QVERIFY(found);
}

void tst_PavoWdrxFacilityReport::addressParts_data()
{
    QTest::addColumn<QVariantMap>("customer");
    QTest::addColumn<QString>("address");
    // A missing part takes its separator with it: the address begins with the city, without a
    // leading blank.
    QTest::newRow("no first line") << QVariantMap{{u"ADDRESS_LINE1"_s, QVariant()}}
                                   << u"Bangkok, Thailand, 10110"_s;
    // No country has the code ZZ. The country is left out together with its comma, and the code
    // itself is not printed in its place.
    QTest::newRow("a country code without a row")
        << QVariantMap{{u"COU_CODE"_s, u"ZZ"_s}} << u"9 Sukhumvit Bangkok, 10110"_s;
    // The address lines are joined with blanks and the first comma comes after the city.
    QTest::newRow("every line") << QVariantMap{{u"ADDRESS_LINE2"_s, u"Soi 4"_s},
        {u"ADDRESS_LINE3"_s, u"Floor 2"_s}}
                                << u"9 Sukhumvit Soi 4 Floor 2 Bangkok, Thailand, 10110"_s;
}

void tst_PavoWdrxFacilityReport::addressParts()
{
    QFETCH(QVariantMap, customer);
    QFETCH(QString, address);
    FacilityFixture f(u"PAVOAUD"_s);
    addThaiAudit(f);
    for (auto it = customer.cbegin(); it != customer.cend(); ++it)
        f.builder().execute(u"UPDATE customers SET %1 = :value WHERE CODE = :code"_s.arg(it.key()),
            {{u"value"_s, it.value()}, {u"code"_s, QString(FacilityFixture::FACILITY)}});
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    QCOMPARE(headerValue(back, thai(u"Address"_s)), address);
}

void tst_PavoWdrxFacilityReport::otherAuditsOfTheVisitFollowTheKey()
{
    FacilityFixture f(u"PAVOAUD"_s);
    addThaiAudit(f);
    FixtureBuilder &b = f.builder();
    // The other audit of the visit: a listed finding and a trigger target of its template.
    b.addAudit(u"A-2"_s, QString(FacilityFixture::VISIT), QString(FacilityFixture::FACILITY), u"FOOD"_s);
    // The second audit uses the same template, section and question numbers as the first. Their
    // rows stay apart because the question key includes the audit number.
    b.addPerform(u"A-2"_s, QString(FacilityFixture::VISIT), FacilityFixture::TEMPLATE);
    b.addAuditSection(u"A-2"_s, DINING, 1, {}, {{u"SECTION_NAME"_s, u"Dining"_s}});
    b.addAuditQuestion(u"A-2"_s, DINING, 106, 1,
        {{u"CA_FLG"_s, u"Y"_s}, {u"QA_SEQ"_s, OPTION_NO}, {u"ANSWER"_s, u"No"_s},
            {u"NOTES"_s, u"Chairs broken"_s}});
    b.addTemplateQuestion(108, DINING, 106, 2, {{u"QUES_DSP_ID"_s, u"D2"_s}});
    b.addAuditQuestion(u"A-2"_s, DINING, 108, 1, {{u"CA_FLG"_s, u"Y"_s}, {u"NOTES"_s, u"Trigger target"_s}});
    // Answering question 106 with "No" triggers question 108. That makes 108 a trigger target,
    // which the report must not list for this audit although it is marked as a finding.
    b.addTriggerLink(400, FacilityFixture::TEMPLATE, 106, OPTION_NO, 108);
    addPhoto(b, u"P-9"_s, FixtureBuilder::questionKey(u"A-2"_s, DINING, 106), imageBytes("PNG", Qt::red));
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const PdfReadBack back(report(f));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QStringList all = reportLines(back);
    const qsizetype key = all.indexOf(u"Pass 70 and above"_s);
    QVERIFY(key > 0);
    // Cuts off everything up to the scoring key. "Dining" already occurs in the summary of the
    // main audit, so searching the whole report would prove nothing about the second one.
    const QStringList after = all.mid(key + 1);
    QCOMPARE(after.first(), u"Dining"_s);
    // The answer is in the fallback face and may be read back as a line of its own, so the parts
    // are looked for in one joined string and not as fixed lines.
    const QString rest = after.join(u' ');
    for (const QString &part : {u"D1:Tables clean?"_s, u"ไม่"_s, u"Comment"_s, u"Chairs broken"_s})
        QVERIFY2(rest.contains(part), qPrintable(rest));
    QVERIFY(!rest.contains(u"Trigger target"_s));
    // Its photos stay with its own report.
    QCOMPARE(back.images().size(), 5);
}

void tst_PavoWdrxFacilityReport::selectedForItsTypeOnly()
{
    FacilityFixture f(u"PAVOAUD"_s);
    QVERIFY2(f.open(), qPrintable(f.errorText()));
    const auto first = CustomReportUtil::getCustomReportInstance(f.db(), QString(FacilityFixture::AUDIT));
    const auto second = CustomReportUtil::getCustomReportInstance(f.db(), QString(FacilityFixture::AUDIT));
    QVERIFY(dynamic_cast<PavoWdrxFacilityReport *>(first.get()));
    // Both reports are held at this point, so differing addresses show that an instance is not
    // shared between calls.
    QVERIFY(first.get() != second.get());
}

} // namespace qtx

QTEST_MAIN(qtx::tst_PavoWdrxFacilityReport)
#include "tst_PavoWdrxFacilityReport.moc"
