#pragma once

#include <QString>

namespace qtx {

// Table and column names that come from data reach SQL only through here:
// checked to be a plain identifier (or against the local schema) and then
// quoted for splicing.
class SqlIdentifier
{
public:
    SqlIdentifier() = delete;

    // Letters, digits and underscores of ASCII, not starting with a digit.
    [[nodiscard]] static bool isPlain(const QString &name);
    // Whether the character may stand in a plain identifier, at its start or later.
    [[nodiscard]] static bool isPlainChar(QChar c, bool first);
    // The identifier in double quotes, inner quotes doubled.
    [[nodiscard]] static QString quoted(const QString &identifier);
};

} // namespace qtx
