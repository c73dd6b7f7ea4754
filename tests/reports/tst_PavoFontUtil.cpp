/*
 * Checks how PavoFontUtil cuts a text into runs of a primary face and a Unicode fallback face, and
 * how size, colour and style reach those runs. The first tests look at the Phrase objects
 * directly, and one asks PdfFaces whether the fallback face has glyphs for whole ranges of
 * characters. The last two put phrases into a table, let TableReport make a PDF of it, and measure
 * word boxes or count coloured pixels. Several of them create phrases with different settings
 * before using any, which would expose font state shared between calls.
 */
#include "reports/PavoFontUtil.h"
#include "reports/ReportBase.h"
#include "reports/pdf/PdfFaces.h"
#include "support/PdfReadBack.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

// One expected run: its text and whether it is in the fallback face.
struct Run {
    QString text;
    bool fallback = false;
    friend bool operator==(const Run &a, const Run &b)
    {
        return a.text == b.text && a.fallback == b.fallback;
    }
};

// Keeps just the text and the face of each run. Size, colour and style are left out on purpose, so
// one expected list fits the normal, bold and italic calls alike.
QList<Run> runsOf(const Phrase &phrase)
{
    QList<Run> runs;
    for (const TextRun &run : phrase.runs())
        runs.append({run.text, run.font.face == ReportFace::Unicode});
    return runs;
}

// Writes runs in the form "primary:Store  | fallback:北京". The array comes from qstrdup() and
// belongs to the caller, who releases it with delete[]. The function stands in Run's namespace,
// where argument-dependent lookup for a QList<Run> can find it.
char *toString(const QList<Run> &runs)
{
    QStringList parts;
    for (const Run &r : runs)
        parts.append((r.fallback ? u"fallback:"_s : u"primary:"_s) + r.text);
    return qstrdup(parts.join(u" | "_s).toUtf8().constData());
}

namespace {

using Role = Phrase (*)(const QString &, qreal, const QColor &);

// A report of one table, built as a variant builds its content.
class TableReport : public ReportBase
{
public:
    // The table is taken by value and moved in. A caller that passes a named table keeps its own,
    // and later changes to that one do not reach the report.
    explicit TableReport(PdfTable table)
        : ReportBase(nullptr)
        , m_table(std::move(table))
    { }
    // The order matters: the base class call comes first, the content is added next, and pdfBytes
    // is read only after cleanUp(). The base is given a null database, so this works for content
    // that needs no query.
    QByteArray generateReport(const QString &auditNumber) override
    {
        ReportBase::generateReport(auditNumber);
        addTableToDocument(m_table);
        cleanUp();
        return pdfBytes;
    }

private:
    PdfTable m_table;
};

} // namespace

class tst_PavoFontUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void splitsIntoRuns_data();
    void splitsIntoRuns();
    void everyRunTakesTheCallsSizeAndColour_data();
    void everyRunTakesTheCallsSizeAndColour();
    void fallbackFaceHoldsTheScripts_data();
    void fallbackFaceHoldsTheScripts();
    void phrasesKeepTheirSizesInOneTable();
    void redPhraseStaysRedBesideBlackOnes();
};

void tst_PavoFontUtil::splitsIntoRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("runs");
    // Two characters beyond U+FFFF, each a surrogate pair in a QString. The fallback face has the
    // first and neither face has the second, so the pair must be looked up as one character and
    // not as two halves.
    const QString deseret = QString::fromUcs4(U"\U00010400");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // An empty text gives no runs at all, rather than one run with empty text.
    QTest::newRow("empty") << QString() << QList<Run>{};
    QTest::newRow("all in the primary face")
        << u"Facility 12 – café €5"_s << QList<Run>{{u"Facility 12 – café €5"_s}};
    // The face is chosen character by character: the blanks on both sides of the Chinese word
    // belong to the primary runs.
    QTest::newRow("Chinese between Latin words")
        << u"Store 北京 open"_s << QList<Run>{{u"Store "_s}, {u"北京"_s, true}, {u" open"_s}};
    QTest::newRow("Thai and Hangul in turn")
        << u"ไทย and 한국"_s << QList<Run>{{u"ไทย"_s, true}, {u" and "_s}, {u"한국"_s, true}};
    // Leaving a character out does not cut the run around it: "ok" and "fine" come back as one
    // run.
    QTest::newRow("a character in neither face is left out")
        << u"ok"_s + emoji + u"fine"_s << QList<Run>{{u"okfine"_s}};
    QTest::newRow("a lone surrogate is left out") << u"a"_s + QChar(0xD800) + u"b"_s << QList<Run>{{u"ab"_s}};
    QTest::newRow("a surrogate pair from the fallback face")
        << u"A"_s + deseret + u"B"_s << QList<Run>{{u"A"_s}, {deseret, true}, {u"B"_s}};
    QTest::newRow("a line feed stays inside the run") << u"two\nlines"_s << QList<Run>{{u"two\nlines"_s}};
    // A line break does not choose a face. At the start of a text it waits for the first character
    // and takes that one's face; later it stays with the run before it. With nothing but breaks,
    // the run is in the primary face.
    QTest::newRow("breaks before the first character join its run")
        << u"\n\r\n中文 x"_s << QList<Run>{{u"\n\r\n中文"_s, true}, {u" x"_s}};
    QTest::newRow("a break after a fallback run stays with it")
        << u"中\nA"_s << QList<Run>{{u"中\n"_s, true}, {u"A"_s}};
    QTest::newRow("only line breaks") << u"\n\n"_s << QList<Run>{{u"\n\n"_s}};
    QTest::newRow("only characters no face has") << emoji << QList<Run>{};
}

void tst_PavoFontUtil::splitsIntoRuns()
{
    QFETCH(QString, text);
    QFETCH(QList<Run>, runs);
    // The split must not depend on the style, so each of the three functions has to give the same
    // runs.
    for (Role role :
        {&PavoFontUtil::processNormalText, &PavoFontUtil::processBoldText, &PavoFontUtil::processIcalicText})
        QCOMPARE(runsOf(role(text, 10, Qt::black)), runs);
}

void tst_PavoFontUtil::everyRunTakesTheCallsSizeAndColour_data()
{
    // An index into the roles array of the test function, so the rows here and the array there
    // must keep the same order.
    QTest::addColumn<int>("role");
    QTest::addColumn<ReportFace>("primary");
    QTest::addColumn<bool>("drawnBold");
    QTest::addColumn<bool>("drawnItalic");
    QTest::newRow("normal") << 0 << ReportFace::Calibri << false << false;
    QTest::newRow("bold") << 1 << ReportFace::CalibriBold << true << false;
    QTest::newRow("italic") << 2 << ReportFace::CalibriItalic << false << true;
}

void tst_PavoFontUtil::everyRunTakesTheCallsSizeAndColour()
{
    QFETCH(int, role);
    QFETCH(ReportFace, primary);
    QFETCH(bool, drawnBold);
    QFETCH(bool, drawnItalic);
    const Role roles[] = {
        &PavoFontUtil::processNormalText, &PavoFontUtil::processBoldText, &PavoFontUtil::processIcalicText};
    const QColor red(200, 0, 0);
    // Gives three runs, "Name ", "名前" and " ok", so index 0 is a primary run and index 1 the
    // fallback run examined below.
    const Phrase phrase = roles[role](u"Name 名前 ok"_s, 13, red);
    QCOMPARE(phrase.runs().size(), 3);
    for (const TextRun &run : phrase.runs()) {
        QCOMPARE(run.font.size, 13.0);
        QCOMPARE(run.font.colour, red);
    }
    // The primary face is drawn as its file defines it; the fallback takes the role's look.
    const ReportFont first = phrase.runs().at(0).font;
    QCOMPARE(first.face, primary);
    // CalibriBold and CalibriItalic carry their style in the font file, so drawing the effect on
    // top would apply it twice.
    QVERIFY(!first.drawnBold && !first.drawnItalic);
    const ReportFont fallback = phrase.runs().at(1).font;
    QCOMPARE(fallback.face, ReportFace::Unicode);
    QCOMPARE(fallback.drawnBold, drawnBold);
    QCOMPARE(fallback.drawnItalic, drawnItalic);
    // A later call at another size leaves this phrase as it was.
    const Phrase later = roles[role](u"Name 名前 ok"_s, 8, Qt::black);
    QCOMPARE(later.runs().at(0).font.size, 8.0);
    QCOMPARE(phrase.runs().at(0).font.size, 13.0);
}

void tst_PavoFontUtil::fallbackFaceHoldsTheScripts_data()
{
    QTest::addColumn<char32_t>("first");
    QTest::addColumn<char32_t>("last");
    QTest::newRow("Hangul syllables") << char32_t(0xAC00) << char32_t(0xD7A3);
    QTest::newRow("Hangul jamo") << char32_t(0x1100) << char32_t(0x1112);
    QTest::newRow("Thai consonants and vowels") << char32_t(0x0E01) << char32_t(0x0E3A);
    // Thai is split into two ranges because U+0E3B to U+0E3E are unassigned, and one range across
    // them would report gaps that are no fault of the font.
    QTest::newRow("Thai signs and digits") << char32_t(0x0E3F) << char32_t(0x0E5B);
    QTest::newRow("Hebrew letters") << char32_t(0x05D0) << char32_t(0x05EA);
    QTest::newRow("Hebrew points") << char32_t(0x05B0) << char32_t(0x05BC);
    QTest::newRow("hiragana") << char32_t(0x3041) << char32_t(0x3094);
    QTest::newRow("katakana") << char32_t(0x30A1) << char32_t(0x30F6);
    QTest::newRow("CJK unified ideographs") << char32_t(0x4E00) << char32_t(0x9FA5);
    QTest::newRow("CJK punctuation") << char32_t(0x3001) << char32_t(0x3003);
    QTest::newRow("full-width forms") << char32_t(0xFF01) << char32_t(0xFF5E);
}

void tst_PavoFontUtil::fallbackFaceHoldsTheScripts()
{
    QFETCH(char32_t, first);
    QFETCH(char32_t, last);
    QString error;
    QVERIFY2(PdfFaces::ensureLoaded(ReportFace::Unicode, &error), qPrintable(error));
    // The gaps are gathered over the whole range before the comparison, so a failure shows how
    // many characters are missing and not just that one is. The ideograph row alone covers 20902
    // code points.
    QList<uint> missing;
    for (char32_t c = first; c <= last; ++c) {
        if (!PdfFaces::hasGlyph(ReportFace::Unicode, c))
            missing.append(uint(c));
    }
    QCOMPARE(missing, QList<uint>{});
}

void tst_PavoFontUtil::phrasesKeepTheirSizesInOneTable()
{
    PdfTable table(2);
    // Both phrases are made before the table is laid out.
    table.addCell(PavoFontUtil::processNormalText(u"Thirteen"_s, 13));
    table.addCell(PavoFontUtil::processNormalText(u"Eleven"_s, 11));
    TableReport report(table);
    const test::PdfReadBack back(report.generateReport(u"A"_s));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    // Carlito's ascent and descent make up one em: a word's box is as high as its size.
    QCOMPARE(back.firstWord(u"Thirteen"_s).box.height(), 13.0);
    QCOMPARE(back.firstWord(u"Eleven"_s).box.height(), 11.0);
}

void tst_PavoFontUtil::redPhraseStaysRedBesideBlackOnes()
{
    PdfTable table(3);
    table.setWidthPercentage(100);
    table.addCell(PavoFontUtil::processNormalText(u"MMMMMM"_s, 30));
    table.addCell(PavoFontUtil::processNormalText(u"MMMMMM"_s, 30, QColor(255, 0, 0)));
    table.addCell(PavoFontUtil::processNormalText(u"MMMMMM"_s, 30));
    TableReport report(table);
    const test::PdfReadBack back(report.generateReport(u"A"_s));
    QVERIFY2(back.isValid(), qPrintable(back.error()));
    const QImage page = back.render(1);
    back.saveSample(1, u"colours"_s);
    // The table fills the text width with three equal columns, so a third of that width leads from
    // one cell to the next. The rendered page is indexed as one pixel per point.
    const int column = qRound(PdfDocument::textWidth() / 3);
    auto count = [&](int cell, auto test) {
        int n = 0;
        for (int y = 40; y < 70; ++y) {
            // The scanned strip stops 10 pixels short of the next cell's strip: cell 0 ends at 30
            // + column and cell 1 starts at 40 + column. Ink at a cell's edge is therefore not
            // counted for its neighbour.
            for (int x = 40 + cell * column; x < 30 + (cell + 1) * column; ++x)
                n += test(QColor(page.pixel(x, y))) ? 1 : 0;
        }
        return n;
    };
    // The limits leave out blended edge pixels. Half-covered red on white is about (255, 128,
    // 128), which is neither red nor black here.
    auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto isBlack = [](const QColor &c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    for (int cell : {0, 2}) {
        QCOMPARE(count(cell, isRed), 0);
        // The lower limit proves that the scanned strip holds text. Without it, a strip that
        // missed the word would also pass the check for no red.
        QVERIFY(count(cell, isBlack) > 300);
    }
    QVERIFY(count(1, isRed) > 300);
    QCOMPARE(count(1, isBlack), 0);
}

} // namespace qtx

QTEST_MAIN(qtx::tst_PavoFontUtil)
#include "tst_PavoFontUtil.moc"
