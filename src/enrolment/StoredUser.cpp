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
    return StoredUser{.username = row.text(u"username"_s),
        .pin = row.text(u"pin"_s),
        .lastSyncDate = row.dateTime(u"last_sync_date"_s),
        .syncCode = row.text(u"sync_code"_s),
        .syncUrl = row.text(u"sync_url"_s)};
}

QString StoredUser::lastSyncText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale(QLocale::English).toString(date.toLocalTime().date(), u"d MMMM yyyy"_s);
}

} // namespace qtx
