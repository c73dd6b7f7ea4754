/*
 * Asks SQLite's table_info for a column's declared type and takes the length from the text.
 */
#include "submission/ColumnLength.h"

#include "database/Database.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx {

int ColumnLength::declared(Database &db, const QString &table, const QString &column)
{
    const SqlResult rows
        = db.executeQuery(u"SELECT type FROM pragma_table_info(:table) WHERE name = :column"_s,
            {u":table"_s, u":column"_s}, {table, column});
    if (rows.isEmpty())
        return 0;
    // Nothing has to follow the digits, so "VARCHAR2(240 CHAR)" also gives 240, while "NUMBER(10)"
    // does not match and ends as 0.
    static const QRegularExpression length(u"^\\s*(?:VARCHAR2?|N?CHAR|NVARCHAR2?)\\s*\\(\\s*(\\d+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(rows.first().valueAt(0).toString());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace qtx
