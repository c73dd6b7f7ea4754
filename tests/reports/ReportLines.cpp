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
        std::stable_sort(line.begin(), line.end(),
            [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const auto &word : line)
            texts.append(word.text);
        QString text = texts.join(u' ');
        text.remove(QRegularExpression(u"[\\x{202A}-\\x{202E}]"_s));
        lines.append(text.simplified());
        line.clear();
    };
    for (const auto &word : words) {
        if (!line.isEmpty()
            && (word.page != line.first().page || word.box.top() - line.first().box.top() > SAME_LINE))
            flush();
        line.append(word);
    }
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

} // namespace qtx::test
