#include "database/DatabaseFailure.h"

#include <initializer_list>
#include <sqlite3.h>

namespace qtx {

namespace {
// The reasons carry SQLite's own texts, sometimes inside a longer message.
bool saysAnyOf(const QString &reason, std::initializer_list<int> codes)
{
    for (const int code : codes) {
        if (reason.contains(QString::fromUtf8(sqlite3_errstr(code)), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

DatabaseFailure::Kind DatabaseFailure::kindOf(const QString &reason)
{
    // "malformed database schema" is SQLite's other wording of a damaged file.
    if (saysAnyOf(reason, {SQLITE_CORRUPT, SQLITE_NOTADB})
        || reason.contains(QLatin1StringView("malformed database schema"), Qt::CaseInsensitive))
        return Kind::Damaged;
    if (saysAnyOf(reason, {SQLITE_FULL}))
        return Kind::StorageFull;
    if (saysAnyOf(reason, {SQLITE_READONLY, SQLITE_PERM, SQLITE_CANTOPEN}))
        return Kind::NotWritable;
    if (saysAnyOf(reason, {SQLITE_BUSY, SQLITE_LOCKED}))
        return Kind::InUse;
    return Kind::Other;
}

} // namespace qtx
