#pragma once

#include <QString>

namespace qtx {

// Token kinds of the formula lexer. NULL and EOF are macros of the C library, so those two
// constants carry a trailing underscore; typeToString still names them "NULL" and "EOF".
class TokenType
{
public:
    static constexpr qint32 NULL_ = 0;
    static constexpr qint32 ADD = 1;
    static constexpr qint32 SUB = 2;
    static constexpr qint32 MUL = 3;
    static constexpr qint32 DIV = 4;
    static constexpr qint32 NUM = 5;
    static constexpr qint32 IDENT = 6;
    static constexpr qint32 LEFT_PAR = 7;
    static constexpr qint32 RIGHT_PAR = 8;
    static constexpr qint32 COMMA = 9;
    static constexpr qint32 EQUALITY = 10;
    static constexpr qint32 LESS_THAN = 11;
    static constexpr qint32 LESS_THAN_EQUAL = 12;
    static constexpr qint32 GREATER_THAN = 13;
    static constexpr qint32 GREATER_THAN_EQUAL = 14;
    static constexpr qint32 NOT_EQUAL = 15;
    static constexpr qint32 LITERAL = 16;
    static constexpr qint32 LOGICAL_AND = 17;
    static constexpr qint32 LOGICAL_OR = 18;
    static constexpr qint32 EOF_ = -1;

    // The constant's name for 0 to 18, "EOF" for every other value.
    [[nodiscard]] static QString typeToString(qint32 kind);
};

} // namespace qtx
