#include "database/UserDeleteRecord.h"

#include "database/SqlIdentifier.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString UserDeleteRecord::recordSql(
    const QString &table, const QStringList &keyColumns, const QString &condition)
{
    if (!SqlIdentifier::isPlain(table) || keyColumns.isEmpty())
        return {};
    // The text is put together by the engine, so one statement records any
    // number of rows; each value is quoted the way the deletion parser reads it.
    QString text = u"'DELETE FROM %1 WHERE "_s.arg(table);
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        const QString &column = keyColumns.at(i);
        if (!SqlIdentifier::isPlain(column))
            return {};
        if (i > 0)
            text += u" || ' AND "_s;
        text += u"%1 = ''' || replace(IFNULL(row.%1, ''), '''', '''''') || ''''"_s.arg(column);
    }
    return uR"(INSERT INTO user_deletes (USERNAME, DELETE_STATEMENT, CREATE_DATE, CREATE_USER, MODIFY_DATE,
        MODIFY_USER)
    SELECT %1, %2, %3, %1, %3, %1 FROM %4 row WHERE %5)"_s.arg(
        QLatin1StringView(USER), text, QLatin1StringView(DATE), table, condition);
}

} // namespace qtx
