/*
 * Turns the scanner's tokens into an expression tree by recursive descent with one token of
 * lookahead in m_token. parse() loads the first token, parseLevel() joins operands with
 * two-operand nodes and parseFactor() reads signs, numbers, texts and parentheses. Each operand
 * carries its tree depth upwards, so a limit can be checked before a deeper node is built. The
 * nesting count lives in the scanner instead, because a conditional block is evaluated by a fresh
 * scanner and parser that continue from it.
 */
#include "scoring/formula/Parser.h"

#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Scanner.h"
#include "scoring/formula/expressions/AddExpression.h"
#include "scoring/formula/expressions/DivExpression.h"
#include "scoring/formula/expressions/LiteralExpression.h"
#include "scoring/formula/expressions/MulExpression.h"
#include "scoring/formula/expressions/NumberExpression.h"
#include "scoring/formula/expressions/SubExpression.h"
#include "scoring/formula/expressions/UnaryMinusExpression.h"
#include "scoring/formula/expressions/UnaryPlusExpression.h"
#include "scoring/formula/logicalexpressions/EqualsExpression.h"
#include "scoring/formula/logicalexpressions/GreaterThanEqualsExpression.h"
#include "scoring/formula/logicalexpressions/GreaterThanExpression.h"
#include "scoring/formula/logicalexpressions/LessThanEqualsExpression.h"
#include "scoring/formula/logicalexpressions/LessThanExpression.h"
#include "scoring/formula/logicalexpressions/LogicalAndExpression.h"
#include "scoring/formula/logicalexpressions/LogicalOrExpression.h"
#include "scoring/formula/logicalexpressions/NotEqualsExpression.h"

#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qtx {

// A node together with the depth of the tree below it. Evaluating, printing and destroying a
// tree all recurse through it, so the parser refuses trees deeper than the stack can carry.
struct Parser::Operand {
    std::unique_ptr<IExpression> node;
    // A single leaf counts as 1; a parenthesised operand keeps its inner depth, as parentheses add
    // no node.
    int depth = 1;
};

namespace {

[[noreturn]] void failTooDeep()
{
    throw ExpressionError(u"Error: Formula nested too deeply"_s);
}

// Gives every node class a function of the same signature, so the tables below can return plain
// pointers.
template <typename Node>
std::unique_ptr<IExpression> makeBinary(std::unique_ptr<IExpression> left, std::unique_ptr<IExpression> right)
{
    return std::make_unique<Node>(std::move(left), std::move(right));
}

using BinaryFactory
    = std::unique_ptr<IExpression> (*)(std::unique_ptr<IExpression>, std::unique_ptr<IExpression>);

// AND and OR share one level, so "1 or 0 and 0" groups as (1 or 0) and 0. As in the other tables,
// nullptr means the token does not belong to this level and ends its loop.
BinaryFactory logicalFactory(qint32 type)
{
    switch (type) {
    case TokenType::LOGICAL_AND:
        return &makeBinary<LogicalAndExpression>;
    case TokenType::LOGICAL_OR:
        return &makeBinary<LogicalOrExpression>;
    default:
        return nullptr;
    }
}

// Comparisons chain like other operators: "3 > 2 > 1" becomes (3 > 2) > 1.
BinaryFactory statementFactory(qint32 type)
{
    switch (type) {
    case TokenType::EQUALITY:
        return &makeBinary<EqualsExpression>;
    case TokenType::NOT_EQUAL:
        return &makeBinary<NotEqualsExpression>;
    case TokenType::LESS_THAN:
        return &makeBinary<LessThanExpression>;
    case TokenType::LESS_THAN_EQUAL:
        return &makeBinary<LessThanEqualsExpression>;
    case TokenType::GREATER_THAN:
        return &makeBinary<GreaterThanExpression>;
    case TokenType::GREATER_THAN_EQUAL:
        return &makeBinary<GreaterThanEqualsExpression>;
    default:
        return nullptr;
    }
}

BinaryFactory expressionFactory(qint32 type)
{
    switch (type) {
    case TokenType::ADD:
        return &makeBinary<AddExpression>;
    case TokenType::SUB:
        return &makeBinary<SubExpression>;
    default:
        return nullptr;
    }
}

BinaryFactory termFactory(qint32 type)
{
    switch (type) {
    case TokenType::MUL:
        return &makeBinary<MulExpression>;
    case TokenType::DIV:
        return &makeBinary<DivExpression>;
    default:
        return nullptr;
    }
}

} // namespace

Parser::Parser(Scanner &scanner)
    : m_scanner(scanner)
{ }

Parser::~Parser() = default;

CompiledExpression Parser::parse()
{
    advance();
    Operand root = parseLevel(0);
    // parseLevel() stops at the first token no level accepts, so leftovers surface here: "1 2"
    // fails on the second number.
    if (m_token.type() != TokenType::EOF_)
        throw ExpressionError(u"Unexpected token: "_s + m_token.toString());
    return CompiledExpression(std::move(root.node), std::move(m_symbols));
}

QVariant Parser::evaluateFormula(const QString &formula)
{
    return evaluateFormula(formula, 0, nullptr);
}

QVariant Parser::evaluateFormula(const QString &formula, int depth, bool *failedArithmetic)
{
    // Blocks recurse through here from the scanner, one deeper each time; depth 100 still passes
    // and 101 fails.
    if (depth > MaxNestingDepth)
        failTooDeep();
    // The parser holds only a reference to the scanner, so the scanner is declared first and
    // outlives it.
    Scanner scanner(formula, depth);
    Parser parser(scanner);
    CompiledExpression expression = parser.parse();
    QVariant value = expression.execute();
    // For "0 / 0" the value is a text but the root is no literal, so the flag is set; a quoted
    // text leaves it false.
    if (failedArithmetic)
        *failedArithmetic = value.typeId() != QMetaType::Double && !expression.isTextByDesign();
    return value;
}

// Fetching one token may evaluate a whole conditional block, so this can throw and recurse into
// evaluateFormula().
void Parser::advance()
{
    m_token = m_scanner.nextToken();
}

Parser::Operand Parser::parseLevel(int level)
{
    // Loosest first; each level's operands come from the level below it.
    static constexpr BinaryFactory (*factories[])(qint32) = {
        &logicalFactory,
        &statementFactory,
        &expressionFactory,
        &termFactory,
    };
    const auto parseOperand = [this, level] {
        return level + 1 < int(std::size(factories)) ? parseLevel(level + 1) : parseFactor();
    };
    Operand left = parseOperand();
    // In "1 + 2 * 3" the term level returns 1 on seeing the plus, the additive level takes the
    // plus, and its right operand comes back as the finished 2 * 3.
    while (const BinaryFactory make = factories[level](m_token.type())) {
        advance();
        Operand right = parseOperand();
        // "1 + 2 + 3" reaches depth 2 and then 3, so a long chain hits the limit even without
        // parentheses.
        const int depth = std::max(left.depth, right.depth) + 1;
        if (depth > MaxTreeDepth)
            failTooDeep();
        left = Operand{make(std::move(left.node), std::move(right.node)), depth};
    }
    return left;
}

Parser::Operand Parser::parseFactor()
{
    // Signs are collected in a list rather than by recursion, so a long run costs no stack.
    QList<qint32> signs;
    while (m_token.type() == TokenType::ADD || m_token.type() == TokenType::SUB) {
        signs.append(m_token.type());
        advance();
        // A leaf has depth 1, so 1999 signs give exactly 2000 and the 2000th sign can be refused
        // before any node exists.
        if (signs.size() >= MaxTreeDepth)
            failTooDeep();
    }

    Operand operand;
    switch (m_token.type()) {
    case TokenType::NUM:
        operand.node = std::make_unique<NumberExpression>(m_token.value().toDouble());
        advance();
        break;
    case TokenType::LITERAL:
        operand.node
            = std::make_unique<LiteralExpression>(m_token.value().toString(), m_token.isFailedArithmetic());
        advance();
        break;
    case TokenType::LEFT_PAR:
        if (m_scanner.m_depth >= MaxNestingDepth)
            failTooDeep();
        // Must come before advance(), which may already evaluate a block just inside the
        // parenthesis, and that block has to start from the deeper count. The decrement likewise
        // precedes the advance() past the closing parenthesis.
        ++m_scanner.m_depth;
        advance();
        operand = parseLevel(0);
        --m_scanner.m_depth;
        if (m_token.type() != TokenType::RIGHT_PAR)
            throw ExpressionError(u"Unexpected token "_s + m_token.toString() + u", expecting )"_s);
        advance();
        break;
    default:
        // An empty formula ends up here too, with the end token as the unexpected one.
        throw ExpressionError(u"Unexpected token "_s + m_token.toString());
    }

    // The sign nearest the operand wraps it first.
    for (auto sign = signs.crbegin(); sign != signs.crend(); ++sign) {
        // Checked again because a parenthesised operand may already be deep: depth 1500 with 600
        // signs passes the run check but fails here.
        if (++operand.depth > MaxTreeDepth)
            failTooDeep();
        if (*sign == TokenType::ADD)
            operand.node = std::make_unique<UnaryPlusExpression>(std::move(operand.node));
        else
            operand.node = std::make_unique<UnaryMinusExpression>(std::move(operand.node));
    }
    return operand;
}

} // namespace qtx
