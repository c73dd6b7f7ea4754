/*
 * Builds and reads back the text of a deletion by key. format() refuses unsuitable names and
 * doubles the quotes in values; parse() walks the text once from left to right, with small helpers
 * that share and advance one position, and undoes the doubling. Whatever departs from the expected
 * shape ends in an empty optional, never in a partial result.
 */
#include "sync/wire/DeleteStatementText.h"

#include "database/SqlIdentifier.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Reads `word` (case-insensitively) at `pos`, followed by at least one blank
// unless it ends the text.
bool takeKeyword(const QString &text, qsizetype &pos, QLatin1StringView word)
{
    // The position moves only on a match. Callers check the blank after the word with
    // takeBlanks().
    if (text.size() - pos < word.size())
        return false;
    if (QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    pos += word.size();
    return true;
}

bool takeBlanks(const QString &text, qsizetype &pos)
{
    // Only the space character counts, so a tab or line break between words makes parse() fail.
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    return pos > start;
}

QString takeIdentifier(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    // The first character is tested under its own rule, which the second argument selects. The
    // result is empty when that character does not fit.
    while (pos < text.size() && SqlIdentifier::isPlainChar(text.at(pos), pos == start))
        ++pos;
    return text.mid(start, pos - start);
}

} // namespace

QString DeleteStatementText::format(const QString &table, const QString &keyColumn, const QString &value)
{
    return format(table, QStringList{keyColumn}, QStringList{value});
}

QString DeleteStatementText::format(
    const QString &table, const QStringList &keyColumns, const QStringList &values)
{
    // Columns and values are paired by index, so the lists must be equally long, and an empty key
    // is refused because the WHERE clause would have no condition.
    if (!SqlIdentifier::isPlain(table) || keyColumns.isEmpty() || keyColumns.size() != values.size())
        return {};
    QString text = u"DELETE FROM %1 WHERE "_s.arg(table);
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        if (!SqlIdentifier::isPlain(keyColumns.at(i)))
            return {};
        QString quoted = values.at(i);
        // Doubling keeps a quote inside the literal: O'Brien is written as 'O''Brien'.
        quoted.replace(u"'"_s, u"''"_s);
        if (i > 0)
            text += u" AND "_s;
        // Both markers are filled in one call, so a value that itself contains %1 is not expanded.
        text += u"%1 = '%2'"_s.arg(keyColumns.at(i), quoted);
    }
    return text;
}

namespace {

// One "<column> = '<value>'" at `pos`.
bool takeCondition(const QString &text, qsizetype &pos, QString &column, QString &value)
{
    column = takeIdentifier(text, pos);
    if (column.isEmpty())
        return false;
    // Blanks around the equals sign are optional.
    takeBlanks(text, pos);
    if (pos >= text.size() || text.at(pos) != u'=')
        return false;
    ++pos;
    takeBlanks(text, pos);
    if (pos >= text.size() || text.at(pos) != u'\'')
        return false;
    ++pos;
    value.clear();
    for (;;) {
        if (pos >= text.size())
            return false; // the literal never closes
        const QChar c = text.at(pos++);
        if (c != u'\'') {
            value.append(c);
            continue;
        }
        // Two quotes in a row stand for one in the value, and a single one closes the literal. For
        // 'O''Brien' the value is O'Brien; for '' the quote after the opening one closes it at
        // once and the value is empty.
        if (pos < text.size() && text.at(pos) == u'\'') {
            value.append(u'\'');
            ++pos;
            continue;
        }
        return true;
    }
}

} // namespace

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
    for (;;) {
        QString column;
        QString value;
        if (!takeCondition(text, pos, column, value))
            return std::nullopt;
        parts.keyColumns.append(column);
        parts.values.append(value);
        // Only "AND" and a further condition, or an optional statement end,
        // may follow: OR, a second statement or a comment is not the recorded form.
        const qsizetype before = pos;
        // A failed attempt may already have consumed blanks or the word AND, so the position goes
        // back to the end of the last condition.
        if (takeBlanks(text, pos) && takeKeyword(text, pos, "AND"_L1) && takeBlanks(text, pos))
            continue;
        pos = before;
        break;
    }
    takeBlanks(text, pos);
    if (pos < text.size() && text.at(pos) == u';')
        ++pos;
    // The whole text must be used up. With "a = '1' OR b = '2'" the position stops after the first
    // literal, and the statement is refused.
    if (pos != text.size())
        return std::nullopt;
    return parts;
}

} // namespace qtx
