#include "enrolment/StoredUser.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace qtx {

std::optional<StoredUser> StoredUser::read(Database *database)
{
    if (!database)
        return std::nullopt;
    const SqlResult rows = database->executeQuery(AuditMasterSql::SQL_GET_USER);
    if (rows.isEmpty())
        return std::nullopt;
    const SqlRow row = rows.first();
    return StoredUser{.username = row.value(u"username"_s).toString(),
        .pin = row.value(u"pin"_s).toString(),
        .lastSyncDate = row.value(u"last_sync_date"_s).toDateTime(),
        .syncCode = row.value(u"sync_code"_s).toString(),
        .syncUrl = row.value(u"sync_url"_s).toString()};
}

QString StoredUser::lastSyncText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale(QLocale::English).toString(date.toLocalTime().date(), u"d MMMM yyyy"_s);
}

} // namespace qtx
