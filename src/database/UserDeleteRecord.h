#pragma once

#include <QString>
#include <QStringList>

namespace qtx {

// Device-side deletions of rows the server also holds are recorded in
// `user_deletes`, so that the next synchronisation repeats them on the server
// instead of bringing the rows back. The record is written by the same
// transaction as the deletion, set-based: one INSERT ... SELECT over the rows
// about to go, placed before the DELETE that removes them. The text is the
// one form the sync reads back:
//     DELETE FROM <table> WHERE <key> = '<value>'[ AND <key> = '<value>' ...]
// with the key columns in the order given and quotes doubled.
class UserDeleteRecord
{
public:
    UserDeleteRecord() = delete;

    static constexpr QLatin1StringView USER{":record_user"};
    static constexpr QLatin1StringView DATE{":record_date"};

    // The statement recording every row of `table` (aliased `row` in
    // `condition`) that `condition` selects. Its own parameters are USER and
    // DATE; the condition may use any others. Empty when a name is not a
    // plain identifier.
    [[nodiscard]] static QString recordSql(
        const QString &table, const QStringList &keyColumns, const QString &condition);
};

} // namespace qtx
