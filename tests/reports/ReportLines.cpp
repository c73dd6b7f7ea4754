/*
 * Turns the positioned words of a PDF back into lines of text that tests can compare. Words are
 * sorted from top to bottom, gathered into a line while they fit its height, then sorted from left
 * to right and joined when the line is closed. Two small helpers find a line by its beginning and
 * list the fonts, marking those not embedded.
 */
#include "ReportLines.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

constexpr qreal SAME_LINE = 4;

} // namespace

QStringList reportLines(const PdfReadBack &back, int page)
{
    QList<PdfReadBack::Word> words = page > 0 ? back.wordsOn(page) : back.words();
    std::stable_sort(words.begin(), words.end(), [](const auto &a, const auto &b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    QStringList lines;
    QList<PdfReadBack::Word> line;
    auto flush = [&] {
        if (line.isEmpty())
            return;
        // Words arrive ordered by their tops, so cells of one row may come in any sideways order
        // until this sort.
        std::stable_sort(line.begin(), line.end(),
            [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const auto &word : line)
            texts.append(word.text);
        QString text = texts.join(u' ');
        // Removes the invisible marks that steer text direction, which would make equal looking
        // lines compare as different.
        text.remove(QRegularExpression(u"[\\x{202A}-\\x{202E}]"_s));
        lines.append(text.simplified());
        line.clear();
    };
    QRectF lineBox;
    for (const auto &word : words) {
        // Faces of one line differ in ascent: a word whose middle lies within
        // the line's height belongs to it too.
        const qreal middle = word.box.center().y();
        // With a first word from 100 to 110, a word whose top is at 104 joins by the first test.
        // One from 105 to 113 fails it, but its middle, 109, is within the line and it joins too.
        const bool sameLine = !line.isEmpty() && word.page == line.first().page
            && (word.box.top() - line.first().box.top() <= SAME_LINE
                || (middle >= lineBox.top() && middle <= lineBox.bottom()));
        if (!sameLine) {
            flush();
            lineBox = QRectF();
        }
        line.append(word);
        lineBox = lineBox.isNull() ? word.box : lineBox.united(word.box);
    }
    // The loop closes a line only when the next one begins, so the last line is still open here.
    flush();
    return lines;
}

QString lineStarting(const QStringList &lines, const QString &start)
{
    for (const QString &line : lines) {
        if (line.startsWith(start))
            return line;
    }
    return {};
}

QStringList embeddedFaces(const PdfReadBack &back)
{
    QStringList names;
    for (const PdfReadBack::Font &font : back.fonts())
        names.append(font.embedded ? font.name : font.name + u" (not embedded)"_s);
    names.sort();
    return names;
}

} // namespace qtx::test
