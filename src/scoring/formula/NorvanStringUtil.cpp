#include "scoring/formula/NorvanStringUtil.h"

namespace qtx {

QString NorvanStringUtil::replaceAll(const QString &text, const QString &search, const QString &replacement)
{
    if (text.isEmpty())
        return {};
    // QString::replace would match an empty search text between all characters and insert the
    // replacement there.
    if (search.isEmpty())
        return text;
    QString result = text;
    return result.replace(search, replacement, Qt::CaseSensitive);
}

} // namespace qtx
