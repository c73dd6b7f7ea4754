#include "scoring/formula/Scanner.h"

#include "platform/core/NumberText.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Parser.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr auto kIf = "if"_L1;
constexpr auto kThen = "then"_L1;
constexpr auto kElse = "else"_L1;
constexpr auto kElseIf = "else if"_L1;
constexpr auto kEndIf = "end if"_L1;

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// QString::toLower changes the length of some characters; keywords are ASCII, so only ASCII
// letters are folded and every position stays the same as in the text as written.
QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    }
    return lower;
}

[[noreturn]] void failNoThen()
{
    throw ExpressionError(u"Error: 'if' without subsequent 'then'"_s);
}

[[noreturn]] void failNoEndIf()
{
    throw ExpressionError(u"Error: 'if' without subsequent 'end if'"_s);
}

} // namespace

Scanner::Scanner(const QString &text)
    : Scanner(text, 0)
{ }

Scanner::Scanner(const QString &text, int depth)
    : m_text(text.isNull() ? QString(u""_s) : text)
    , m_depth(depth)
{
    m_text.replace(u'\n', u' ');
    m_source = asciiLower(m_text);
}

void Scanner::pushBack(const Token &token)
{
    m_pool.append(token);
}

Token Scanner::nextToken()
{
    if (!m_pool.isEmpty())
        return m_pool.takeFirst();

    const qsizetype size = m_text.size();
    // A block that yields no token of its own leaves the scanner to go on after it, so this
    // loops rather than recursing once per block.
    for (;;) {
        while (m_position < size
            && (m_text[m_position] == u' ' || m_text[m_position] == u'\t' || m_text[m_position] == u'\r'))
            ++m_position;
        if (m_position >= size)
            return Token(TokenType::EOF_);

        const qsizetype start = m_position++;
        const QChar c = m_text[start];
        switch (c.unicode()) {
        case u'+':
            return Token(TokenType::ADD);
        case u'-':
            return Token(TokenType::SUB);
        case u'*':
            return Token(TokenType::MUL);
        case u'/':
            return Token(TokenType::DIV);
        case u'(':
            return Token(TokenType::LEFT_PAR);
        case u')':
            return Token(TokenType::RIGHT_PAR);
        case u',':
            return Token(TokenType::COMMA);
        case u'=':
            return Token(TokenType::EQUALITY);
        case u'"': {
            const qsizetype close = m_text.indexOf(u'"', m_position);
            if (close < 0)
                throw ExpressionError(u"Error: Unbounded literal"_s);
            const QString literal = m_text.mid(m_position, close - m_position);
            m_position = close + 1;
            return Token(TokenType::LITERAL, literal);
        }
        case u'<':
        case u'>': {
            const bool isLess = c == u'<';
            if (m_position < size && m_text[m_position] == u'=') {
                ++m_position;
                return Token(isLess ? TokenType::LESS_THAN_EQUAL : TokenType::GREATER_THAN_EQUAL);
            }
            return Token(isLess ? TokenType::LESS_THAN : TokenType::GREATER_THAN);
        }
        case u'!':
            if (m_position < size && m_text[m_position] == u'=') {
                ++m_position;
                return Token(TokenType::NOT_EQUAL);
            }
            throw ExpressionError(u"Error: Unknown literal '!', maybe you meant '!='?"_s);
        default:
            break;
        }

        // Keywords carry no word boundary: "andx" is AND followed by the word x.
        const QChar lower = m_source[start];
        if (lower == u'a' && startsWith(m_position, "nd"_L1)) {
            m_position += 2;
            return Token(TokenType::LOGICAL_AND);
        }
        if (lower == u'o' && startsWith(m_position, "r"_L1)) {
            m_position += 1;
            return Token(TokenType::LOGICAL_OR);
        }
        if (lower == u'i' && startsWith(m_position, "f"_L1)) {
            m_position += 1;
            Token token;
            if (resolveBlock(token))
                return token;
            continue;
        }
        if (isDigit(c) || c == u'.')
            return scanNumber(start);
        if (isLetter(c) || c == u'_') {
            qsizetype end = m_position;
            while (end < size && (isLetter(m_text[end]) || isDigit(m_text[end]) || m_text[end] == u'_'))
                ++end;
            throw ExpressionError(u"Error: Improper string literal near "_s + m_text.mid(start, end - start)
                + u", use double quotes instead"_s);
        }
        return Token(TokenType::NULL_, QString(c));
    }
}

Token Scanner::scanNumber(qsizetype start)
{
    const qsizetype size = m_text.size();
    qsizetype end = start;
    while (end < size && isDigit(m_text[end]))
        ++end;
    if (end < size && m_text[end] == u'.') {
        ++end;
        while (end < size && isDigit(m_text[end]))
            ++end;
    }
    m_position = end;
    const QString digits = m_text.mid(start, end - start);
    if (digits == u".")
        return Token(TokenType::NUM, std::numeric_limits<double>::quiet_NaN());
    // Only digits and at most one point reach here, which always read as a number.
    return Token(TokenType::NUM, NumberText::toNumber(digits).value_or(0));
}

bool Scanner::startsWith(qsizetype at, QLatin1StringView keyword) const
{
    // The first character decides almost every call, and the block searches ask at every position.
    return at >= 0 && at + keyword.size() <= m_source.size() && m_source[at] == QLatin1Char(keyword.front())
        && QStringView(m_source).sliced(at, keyword.size()) == keyword;
}

qsizetype Scanner::matchEndIf(qsizetype ifAt) const
{
    // Every "if" met on the way, even inside a word or a quoted text, opens a deeper block;
    // counted rather than recursed, so deep nesting costs no stack.
    qsizetype at = ifAt + kIf.size();
    int open = 1;
    while (at < m_source.size()) {
        if (startsWith(at, kEndIf)) {
            at += kEndIf.size();
            if (--open == 0)
                return at;
        } else if (startsWith(at, kIf)) {
            at += kIf.size();
            ++open;
        } else {
            ++at;
        }
    }
    failNoEndIf();
}

QString Scanner::copyPart(qsizetype &at, bool untilThen) const
{
    QString part;
    qsizetype runStart = at;
    const auto flushRun = [&] {
        if (at > runStart)
            part += QStringView(m_text).sliced(runStart, at - runStart);
    };
    while (at < m_text.size()) {
        if (untilThen ? startsWith(at, kThen) : (startsWith(at, kElse) || startsWith(at, kEndIf))) {
            flushRun();
            return part;
        }
        if (startsWith(at, kIf)) {
            // A nested block goes into the part whole; the character after its end if is dropped.
            flushRun();
            const qsizetype end = matchEndIf(at);
            part += QStringView(m_text).sliced(at, end - at);
            at = end + 1;
            runStart = at;
            continue;
        }
        ++at;
    }
    if (untilThen)
        failNoThen();
    at = m_text.size();
    return part;
}

QVariant Scanner::evaluatePart(const QString &part, bool *failedArithmetic) const
{
    return Parser::evaluateFormula(part, m_depth + 1, failedArithmetic);
}

Token Scanner::partToken(const QString &part) const
{
    // A block's value enters the surrounding formula as one token of the matching kind; a text
    // that is only failed arithmetic stays marked, so a score never takes it for a meant text.
    bool failedArithmetic = false;
    const QVariant value = evaluatePart(part, &failedArithmetic);
    if (value.typeId() == QMetaType::Double)
        return Token(TokenType::NUM, value);
    if (failedArithmetic)
        return Token::failedArithmetic(value.toString());
    return Token(TokenType::LITERAL, value.toString());
}

std::optional<bool> Scanner::truthOf(const QString &condition) const
{
    const QVariant value = evaluatePart(condition);
    const std::optional<double> number = value.typeId() == QMetaType::Double
        ? std::optional<double>(value.toDouble())
        : NumberText::toNumber(value.toString());
    if (number == 1.0)
        return true;
    if (number == 0.0)
        return false;
    return std::nullopt;
}

Token Scanner::takeChosenPart(qsizetype partStart)
{
    qsizetype at = partStart;
    QString part = copyPart(at, false);
    const qsizetype endIf = m_source.indexOf(kEndIf, at);
    if (endIf < 0) {
        // A block without its end if has no chosen part, which then fails as an empty formula.
        part.clear();
        m_position = m_text.size();
    } else {
        m_position = endIf + kEndIf.size();
    }
    return partToken(part);
}

bool Scanner::resolveBlock(Token &token)
{
    // m_position stands just after the letters "if"; the character after each keyword is dropped.
    if (m_source.indexOf(kThen, m_position) < 0)
        failNoThen();
    qsizetype at = m_position + 1;
    const QString condition = copyPart(at, true);
    const qsizetype thenAt = at;

    const std::optional<bool> holds = truthOf(condition);
    if (!holds)
        throw ExpressionError(u"Error: if clause is not a logical expression"_s);
    if (*holds) {
        token = takeChosenPart(thenAt + kThen.size() + 1);
        return true;
    }

    // Pass over the then-part to the first else or end if outside nested blocks.
    at = thenAt + kThen.size();
    for (;;) {
        if (at >= m_source.size())
            failNoEndIf();
        if (startsWith(at, kElse) || startsWith(at, kEndIf))
            break;
        at = startsWith(at, kIf) ? matchEndIf(at) : at + 1;
    }
    if (startsWith(at, kEndIf)) {
        m_position = at + kEndIf.size();
        return false;
    }

    // The else-if chain; the next end if is kept while the search position stays before it, so a
    // long chain costs one pass over the text rather than one per branch.
    qsizetype position = at;
    qsizetype endIf = -1;
    const auto nextEndIf = [&] {
        if (endIf < position) {
            endIf = m_source.indexOf(kEndIf, position);
            if (endIf < 0)
                failNoEndIf();
        }
        return endIf;
    };
    for (;;) {
        const qsizetype elseIf = m_source.indexOf(kElseIf, position);
        if (elseIf < 0 || elseIf > nextEndIf())
            break;
        qsizetype conditionAt = elseIf + kElseIf.size() + 1;
        if (m_source.indexOf(kThen, conditionAt) < 0)
            failNoThen();
        const QString branchCondition = copyPart(conditionAt, true);
        const qsizetype branchThen = conditionAt;
        if (truthOf(branchCondition) == true) {
            token = takeChosenPart(branchThen + kThen.size() + 1);
            return true;
        }
        position = branchThen - 1;
    }

    const qsizetype blockEnd = nextEndIf();
    const qsizetype elseAt = m_source.indexOf(kElse, position);
    m_position = blockEnd + kEndIf.size();
    if (elseAt >= 0 && elseAt < blockEnd) {
        // Nested blocks are not recognised here: the part ends at the first end if.
        const qsizetype partStart = elseAt + kElse.size() + 1;
        const QString part = partStart < blockEnd ? m_text.mid(partStart, blockEnd - partStart) : QString();
        token = partToken(part);
        return true;
    }
    return false;
}

} // namespace qtx
