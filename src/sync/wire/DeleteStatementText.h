#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qtx {

// The one text form of a deletion that the device records in `user_deletes`
// for the server to repeat:
//     DELETE FROM <table> WHERE <key column> = '<value, quotes doubled>'
// and, for a table keyed by several columns, one more
//     AND <key column> = '<value>'
// per further key column. The writers build it here (and, set-based, in
// UserDeleteRecord) and the server reads it back here, so a text in any other
// shape is refused instead of being run.
class DeleteStatementText
{
public:
    struct Parts {
        QString table;
        // In the order written; as many values as columns.
        QStringList keyColumns;
        QStringList values;
    };

    // Empty when the table or a column is not a plain identifier, or the
    // lists differ in length.
    [[nodiscard]] static QString format(const QString &table, const QString &keyColumn, const QString &value);
    [[nodiscard]] static QString format(
        const QString &table, const QStringList &keyColumns, const QStringList &values);
    // The three parts of a text of exactly that form; nothing for any other text.
    [[nodiscard]] static std::optional<Parts> parse(const QString &statement);
};

} // namespace qtx
