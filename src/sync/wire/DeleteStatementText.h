#pragma once

#include <QString>

#include <optional>

namespace qtx {

// The one text form of a deletion that the device records in `user_deletes`
// for the server to repeat:
//     DELETE FROM <table> WHERE <key column> = '<value, quotes doubled>'
// The writers build it here and the server reads it back here, so a text in
// any other shape is refused instead of being run.
class DeleteStatementText
{
public:
    struct Parts {
        QString table;
        QString keyColumn;
        QString value;
    };

    // Empty when the table or column is not a plain identifier.
    [[nodiscard]] static QString format(const QString &table, const QString &keyColumn, const QString &value);
    // The three parts of a text of exactly that form; nothing for any other text.
    [[nodiscard]] static std::optional<Parts> parse(const QString &statement);
};

} // namespace qtx
