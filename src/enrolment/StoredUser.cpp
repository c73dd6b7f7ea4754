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

namespace {
bool isPatternLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// The language's own long date without its weekday: the day, the month's full
// name and the year in the order and with the words the language puts
// between them ("4 de mayo de 2026", "2026. május 4.").
QString dayMonthYearPattern(const QLocale &language)
{
    QString pattern = language.dateFormat(QLocale::LongFormat);
    const qsizetype weekday = pattern.indexOf(u"dddd"_s);
    if (weekday < 0)
        return pattern;
    qsizetype from = weekday;
    qsizetype to = weekday + 4;
    if (weekday == 0) {
        // What follows a leading weekday belongs to it: English's ", ", Thai's "the".
        while (to < pattern.size() && !isPatternLetter(pattern.at(to)) && pattern.at(to) != u'\'')
            ++to;
    } else {
        // Only the separator before a trailing weekday goes; Japanese keeps the day sign before it.
        while (from > 0 && (pattern.at(from - 1).isSpace() || pattern.at(from - 1) == u','))
            --from;
    }
    pattern.remove(from, to - from);
    return pattern.trimmed();
}
} // namespace

QString StoredUser::lastSyncText(const QDateTime &date, const QLocale &language)
{
    if (!date.isValid())
        return {};
    const QDate day = date.toLocalTime().date();
    // English keeps the day-month-year form the screens were drawn with.
    if (language.language() == QLocale::English)
        return language.toString(day, u"d MMMM yyyy"_s);
    return language.toString(day, dayMonthYearPattern(language));
}

} // namespace qtx
