/*
 * Maps a token kind to a printable name by using the kind as an index into a fixed table.
 */
#include "scoring/formula/TokenType.h"

#include <array>

using namespace Qt::StringLiterals;

namespace qtx {

QString TokenType::typeToString(qint32 kind)
{
    // Order matters: each name sits at the index equal to its constant, so LESS_THAN, 11, reads
    // names[11].
    static constexpr std::array<QLatin1StringView, 19> names{
        "NULL"_L1,
        "ADD"_L1,
        "SUB"_L1,
        "MUL"_L1,
        "DIV"_L1,
        "NUM"_L1,
        "IDENT"_L1,
        "LEFT_PAR"_L1,
        "RIGHT_PAR"_L1,
        "COMMA"_L1,
        "EQUALITY"_L1,
        "LESS_THAN"_L1,
        "LESS_THAN_EQUAL"_L1,
        "GREATER_THAN"_L1,
        "GREATER_THAN_EQUAL"_L1,
        "NOT_EQUAL"_L1,
        "LITERAL"_L1,
        "LOGICAL_AND"_L1,
        "LOGICAL_OR"_L1,
    };
    // Catches EOF_ (-1) before the cast below would turn it into a huge index.
    if (kind < 0 || kind >= qint32(names.size()))
        return u"EOF"_s;
    return names[std::size_t(kind)];
}

} // namespace qtx
