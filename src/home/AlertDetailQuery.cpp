/*
 * Lists the rows of one alert by running the SQL stored in its definition. The definition and the
 * column captions are looked up first, and if either is missing the result is empty and nothing is
 * logged.
 */
#include "home/AlertDetailQuery.h"

#include "controls/AlertRows.h"
#include "database/Database.h"
#include "database/StoredSql.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.home.AlertDetailQuery"_s);
    return logger;
}
} // namespace

AlertDetailQuery::AlertDetailQuery(Database &database)
    : m_database(database)
{ }

QList<QTXAlertVO> AlertDetailQuery::rows(const QString &alertId, const QString &language) const
{
    const SqlResult definition
        = m_database.executeQuery(QString(DEFINITION_SQL), {u":id"_s, u":language"_s}, {alertId, language});
    if (definition.isEmpty())
        return {};
    const SqlResult columns = m_database.executeQuery(QString(COLUMNS_SQL), {u":id"_s}, {alertId});
    if (columns.isEmpty())
        return {};
    QList<AlertRows::ColumnCaption> captions;
    captions.reserve(columns.size());
    for (const SqlRow &column : columns)
        captions.append({column.text(u"COL_NAME"_s), column.text(u"COL_DISP_LABEL"_s)});

    const SqlRow first = definition.first();
    // The space between the parts keeps the last word of the select from running into the first
    // word of the condition.
    const QString sql = first.text(u"SQL_SELECT"_s) + u' ' + first.text(u"SQL_WHERE"_s) + u' ';
    const SqlResult result = StoredSql::run(m_database, sql, {}, {});
    QString error;
    QList<QTXAlertVO> rows = AlertRows::buildRows(result, captions, &error);
    // An error does not discard what was built: with 4 rows done, the log names row 5 and the 4
    // rows are still returned.
    if (!error.isEmpty())
        log().warn(
            u"Alert {0} listed up to row {1}: {2}"_s, alertId, QString::number(rows.size() + 1), error);
    return rows;
}

} // namespace qtx
