#include "home/HomeAlerts.h"

#include "controls/AlertRows.h"
#include "database/Database.h"
#include "database/StoredSql.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.home.HomeAlerts"_s);
    return logger;
}

void replaceFirst(QString &text, QLatin1StringView what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}
} // namespace

HomeAlerts::HomeAlerts(Database &database)
    : m_database(database)
{ }

HomeAlerts::Listing HomeAlerts::load(const QString &language) const
{
    Listing listing;
    const SqlResult definitions
        = m_database.executeQuery(QString(DEFINITIONS_SQL), {u":language"_s}, {language});
    listing.hasDefinitions = !definitions.isEmpty();
    for (const SqlRow &definition : definitions) {
        const QString id = AlertRows::valueText(definition.value(u"id"_s));
        const QString sql = countStatement(definition.text(u"head"_s), definition.text(u"body"_s));
        const SqlResult counted = StoredSql::run(m_database, sql, {}, {});
        if (counted.isEmpty()) {
            log().warn(u"Alert {0} left out: its count did not run"_s, id);
            continue;
        }
        bool ok = false;
        const qint64 count = counted.first().value(u"numAlerts"_s).toLongLong(&ok);
        if (!ok || count <= 0)
            continue;
        listing.alerts.append({labelText(definition.text(u"name"_s)), QString::number(count), id, count});
    }
    return listing;
}

QString HomeAlerts::labelText(const QString &name)
{
    QString label = name;
    replaceFirst(label, COUNT_PLACEHOLDER, QString());
    replaceFirst(label, DAYS_PLACEHOLDER, QString(DAYS_TEXT));
    return label;
}

QString HomeAlerts::countStatement(const QString &select, const QString &body)
{
    // The definition is one statement that the detail list runs as it stands,
    // so it may end in semicolons or a line comment; neither may break the
    // count around it, or home would leave out an alert its list shows.
    QString inner = select + u' ' + body;
    while (!inner.isEmpty() && (inner.back().isSpace() || inner.back() == u';'))
        inner.chop(1);
    return u"SELECT COUNT(*) as numAlerts FROM (%1\n)"_s.arg(inner);
}

} // namespace qtx
