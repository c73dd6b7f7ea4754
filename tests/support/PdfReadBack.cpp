/*
 * Writes the given bytes to a file in a temporary directory and has poppler's command-line tools
 * read it, parsing what they print. The queries go through run(), which starts a new process each
 * time; nothing is cached, so words() or firstWord() in a loop extracts the whole document again
 * and again. A failing tool leaves its message in m_error, which a later success does not clear,
 * and the caller still gets whatever was printed.
 */
#include "support/PdfReadBack.h"

#include "support/ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace qtx::test {

PdfReadBack::PdfReadBack(const QByteArray &pdf)
{
    m_file = m_dir.filePath(u"document.pdf"_s);
    QFile file(m_file);
    m_valid = !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
    // Closed before pageCount(), because pdfinfo opens the file from another process and must find
    // the buffered bytes in it.
    file.close();
    if (m_valid && pageCount() < 1) {
        m_valid = false;
        m_error = u"poppler reads no page: "_s + m_error;
    }
}

QString PdfReadBack::run(const QString &program, const QStringList &arguments) const
{
    const ProcessRun result = ProcessRun::of(program, arguments);
    if (result.exitCode != 0)
        m_error = program + u": "_s + result.err;
    return result.out;
}

int PdfReadBack::pageCount() const
{
    // The count is on a line of its own among others, hence the multiline match: "Pages: 3" gives
    // 3. No such line gives 0, which the constructor takes as unreadable.
    const QString info = run(u"pdfinfo"_s, {m_file});
    const QRegularExpressionMatch m
        = QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString PdfReadBack::pageText(int page) const
{
    // The same number as first and last page limits the output to that page; the closing "-" sends
    // it to standard output, where run() collects it.
    return run(
        u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), m_file, u"-"_s});
}

QString PdfReadBack::text() const
{
    return run(u"pdftotext"_s, {m_file, u"-"_s});
}

QList<PdfReadBack::Word> PdfReadBack::words() const
{
    QList<Word> found;
    QXmlStreamReader xml(run(u"pdftotext"_s, {u"-bbox"_s, m_file, u"-"_s}));
    int page = 0;
    // atEnd() also turns true on a parse error, so broken or empty output ends the loop with the
    // words found so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            // Word elements carry no page number, so it is counted from the page elements that
            // enclose them.
            ++page;
        } else if (xml.name() == u"word") {
            // Read before readElementText(), which moves the reader on to the word's end tag.
            const auto a = xml.attributes();
            const QPointF topLeft(a.value(u"xMin"_s).toDouble(), a.value(u"yMin"_s).toDouble());
            const QPointF bottomRight(a.value(u"xMax"_s).toDouble(), a.value(u"yMax"_s).toDouble());
            found.append({xml.readElementText(), QRectF(topLeft, bottomRight), page});
        }
    }
    return found;
}

QList<PdfReadBack::Word> PdfReadBack::wordsOn(int page) const
{
    QList<Word> found;
    for (const Word &w : words()) {
        if (w.page == page)
            found.append(w);
    }
    return found;
}

PdfReadBack::Word PdfReadBack::firstWord(const QString &text) const
{
    for (const Word &w : words()) {
        if (w.text == text)
            return w;
    }
    // A miss has page 0, which no found word has, since their pages start at 1.
    return {};
}

QList<PdfReadBack::Font> PdfReadBack::fonts() const
{
    QList<Font> found;
    const QStringList lines = run(u"pdffonts"_s, {m_file}).split(u'\n');
    // name, type (which may hold blanks), encoding, emb, sub, uni, object, generation: read from the right.
    for (const QString &line : lines.mid(2)) {
        const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
        const qsizetype n = parts.size();
        if (n < 8)
            continue;
        Font font;
        font.name = parts.first();
        // "ABCDEF+Sans CID TrueType Identity-H yes yes yes 12 0" has n = 9: two parts from index 1
        // make the type "CID TrueType", index 3 is the encoding and index 4 the emb column.
        font.type = parts.mid(1, n - 7).join(u' ');
        font.encoding = parts.at(n - 6);
        font.embedded = parts.at(n - 5) == u"yes";
        found.append(font);
    }
    return found;
}

QList<PdfReadBack::Image> PdfReadBack::images() const
{
    QList<Image> found;
    const QStringList lines = run(u"pdfimages"_s, {u"-list"_s, m_file}).split(u'\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
        // A soft mask is listed as a row of its own; skipping it keeps an image with transparency
        // from counting twice. Columns 3 and 4 are width and height.
        if (parts.size() < 5 || parts.at(2) == u"smask")
            continue;
        found.append({parts.at(3).toInt(), parts.at(4).toInt()});
    }
    return found;
}

QImage PdfReadBack::render(int page, int dpi) const
{
    // pdftoppm adds ".png" to this name, and -singlefile keeps the page number out of it, so the
    // path read below is known.
    const QString base = m_dir.filePath(u"page"_s);
    // What it prints is of no use here: the page is in the file it writes.
    static_cast<void>(run(u"pdftoppm"_s,
        {u"-png"_s, u"-r"_s, QString::number(dpi), u"-f"_s, QString::number(page), u"-l"_s,
            QString::number(page), u"-singlefile"_s, m_file, base}));
    return QImage(base + u".png"_s).convertToFormat(QImage::Format_RGB32);
}

QString PdfReadBack::saveSample(int page, const QString &name, int dpi) const
{
    const QString dir = qEnvironmentVariable("QTX_BINARY_DIR", QDir::tempPath()) + u"/pdf-samples"_s;
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + u".png"_s;
    render(page, dpi).save(path);
    return path;
}

} // namespace qtx::test
