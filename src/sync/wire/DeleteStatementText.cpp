#include "sync/wire/DeleteStatementText.h"

#include "database/SqlIdentifier.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Reads `word` (case-insensitively) at `pos`, followed by at least one blank
// unless it ends the text.
bool takeKeyword(const QString &text, qsizetype &pos, QLatin1StringView word)
{
    if (text.size() - pos < word.size())
        return false;
    if (QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    pos += word.size();
    return true;
}

bool takeBlanks(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    return pos > start;
}

QString takeIdentifier(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && SqlIdentifier::isPlainChar(text.at(pos), pos == start))
        ++pos;
    return text.mid(start, pos - start);
}

} // namespace

QString DeleteStatementText::format(const QString &table, const QString &keyColumn, const QString &value)
{
    if (!SqlIdentifier::isPlain(table) || !SqlIdentifier::isPlain(keyColumn))
        return {};
    QString quoted = value;
    quoted.replace(u"'"_s, u"''"_s);
    return u"DELETE FROM %1 WHERE %2 = '%3'"_s.arg(table, keyColumn, quoted);
}

std::optional<DeleteStatementText::Parts> DeleteStatementText::parse(const QString &statement)
{
    const QString text = statement.trimmed();
    qsizetype pos = 0;
    Parts parts;
    if (!takeKeyword(text, pos, "DELETE"_L1) || !takeBlanks(text, pos))
        return std::nullopt;
    if (!takeKeyword(text, pos, "FROM"_L1) || !takeBlanks(text, pos))
        return std::nullopt;
    parts.table = takeIdentifier(text, pos);
    if (parts.table.isEmpty() || !takeBlanks(text, pos))
        return std::nullopt;
    if (!takeKeyword(text, pos, "WHERE"_L1) || !takeBlanks(text, pos))
        return std::nullopt;
    parts.keyColumn = takeIdentifier(text, pos);
    if (parts.keyColumn.isEmpty())
        return std::nullopt;
    takeBlanks(text, pos);
    if (pos >= text.size() || text.at(pos) != u'=')
        return std::nullopt;
    ++pos;
    takeBlanks(text, pos);
    if (pos >= text.size() || text.at(pos) != u'\'')
        return std::nullopt;
    ++pos;
    QString value;
    for (;;) {
        if (pos >= text.size())
            return std::nullopt; // the literal never closes
        const QChar c = text.at(pos++);
        if (c != u'\'') {
            value.append(c);
            continue;
        }
        if (pos < text.size() && text.at(pos) == u'\'') {
            value.append(u'\'');
            ++pos;
            continue;
        }
        break;
    }
    parts.value = value;
    // Only an optional statement end may follow: a second condition, a
    // second statement or a comment is not the recorded form.
    takeBlanks(text, pos);
    if (pos < text.size() && text.at(pos) == u';')
        ++pos;
    if (pos != text.size())
        return std::nullopt;
    return parts;
}

} // namespace qtx
