/*
 * Checks names against a small ASCII alphabet and quotes identifiers; quoted() does no checking
 * itself.
 */
#include "database/SqlIdentifier.h"

using namespace Qt::StringLiterals;

namespace qtx {

bool SqlIdentifier::isPlainChar(QChar c, bool first)
{
    // Must come first, since isLetter and isDigit also accept characters of other scripts.
    if (c.unicode() >= 128)
        return false;
    if (c.isLetter() || c == u'_')
        return true;
    return !first && c.isDigit();
}

bool SqlIdentifier::isPlain(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isPlainChar(name.at(i), i == 0))
            return false;
    }
    return true;
}

QString SqlIdentifier::quoted(const QString &identifier)
{
    QString text = identifier;
    // For example, a"b becomes "a""b".
    text.replace(u'"', u"\"\""_s);
    return u'"' + text + u'"';
}

} // namespace qtx
