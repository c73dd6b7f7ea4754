/*
 * Checks how formula text becomes tokens, how tokens and errors print, and that numbers written as
 * text scan back bit for bit. scanAll() pulls tokens from one Scanner until the end of the text
 * and describe() renders each as kind and value, so the tables can list them as plain texts. An if
 * block yields no tokens of its own: the scanner evaluates it and delivers the chosen part as one
 * token, or none, which is why parser messages turn up here too. Other tests step through a
 * scanner by hand for push-back, repeated end of text and its normalised source.
 */
#include "platform/core/NumberText.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/NorvanStringUtil.h"
#include "scoring/formula/Scanner.h"
#include "scoring/formula/Token.h"
#include "scoring/formula/TokenType.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// "NUM 2", "LITERAL Pass", "GREATER_THAN_EQUAL": the kind with the value as scanned, so a NUM 0
// still shows its value (Token::toString would hide it).
QString describe(const Token &token)
{
    QString text = TokenType::typeToString(token.type());
    if (token.value().typeId() == QMetaType::Double)
        text += u' ' + NumberText::toText(token.value().toDouble());
    else if (token.value().isValid())
        text += u' ' + token.value().toString();
    return text;
}

QStringList scanAll(const QString &formula)
{
    Scanner scanner(formula);
    QStringList tokens;
    // The bound keeps a scanner that fails to reach its end from hanging the test; the tokens
    // gathered so far are returned for the comparison.
    for (int guard = 0; guard < 1000; ++guard) {
        const Token token = scanner.nextToken();
        if (token.type() == TokenType::EOF_)
            return tokens;
        tokens << describe(token);
    }
    return tokens;
}

QString nested(int levels)
{
    // nested(2) is "if 1 = 1 then if 1 = 1 then 7 end if end if": the conditions are true
    // throughout, so 7 has to come out through each level.
    return u"if 1 = 1 then "_s.repeated(levels) + u"7"_s + u" end if"_s.repeated(levels);
}

} // namespace

class tst_Scanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void typeNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        // A name's place in the list is the kind's number, from 0 for NULL to 18 for LOGICAL_OR,
        // so the order must follow the TokenType constants.
        const QStringList names{u"NULL"_s, u"ADD"_s, u"SUB"_s, u"MUL"_s, u"DIV"_s, u"NUM"_s, u"IDENT"_s,
            u"LEFT_PAR"_s, u"RIGHT_PAR"_s, u"COMMA"_s, u"EQUALITY"_s, u"LESS_THAN"_s, u"LESS_THAN_EQUAL"_s,
            u"GREATER_THAN"_s, u"GREATER_THAN_EQUAL"_s, u"NOT_EQUAL"_s, u"LITERAL"_s, u"LOGICAL_AND"_s,
            u"LOGICAL_OR"_s};
        for (int kind = 0; kind < names.size(); ++kind)
            QTest::addRow("%d", kind) << kind << names[kind];
        QTest::newRow("EOF constant") << int(TokenType::EOF_) << u"EOF"_s;
        // The list ends at 18, so 19 is the first number without a kind; this one and the negative
        // one read as EOF instead of failing.
        QTest::newRow("past the last kind") << 19 << u"EOF"_s;
        QTest::newRow("far negative") << -42 << u"EOF"_s;
    }
    void typeNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(TokenType::typeToString(kind), name);
    }

    void tokenText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << int(TokenType::NUM) << QVariant(2.0) << u"<NUM, 2>"_s;
        QTest::newRow("fraction") << int(TokenType::NUM) << QVariant(0.5) << u"<NUM, 0.5>"_s;
        // Zero, not-a-number and an empty text are left out of the token text, which is why a
        // parser message can read just NUM. The 0 in a literal is shown, since its value is a
        // string.
        QTest::newRow("zero hides its value") << int(TokenType::NUM) << QVariant(0.0) << u"NUM"_s;
        QTest::newRow("not-a-number hides its value")
            << int(TokenType::NUM) << QVariant(std::numeric_limits<double>::quiet_NaN()) << u"NUM"_s;
        QTest::newRow("large number") << int(TokenType::NUM) << QVariant(1e21) << u"<NUM, 1e+21>"_s;
        QTest::newRow("literal") << int(TokenType::LITERAL) << QVariant(u"Pass"_s) << u"<LITERAL, Pass>"_s;
        QTest::newRow("literal 0 is a text, not zero")
            << int(TokenType::LITERAL) << QVariant(u"0"_s) << u"<LITERAL, 0>"_s;
        QTest::newRow("empty literal") << int(TokenType::LITERAL) << QVariant(u""_s) << u"LITERAL"_s;
        QTest::newRow("stray character") << int(TokenType::NULL_) << QVariant(u"["_s) << u"<NULL, [>"_s;
        QTest::newRow("operator") << int(TokenType::COMMA) << QVariant() << u"COMMA"_s;
        QTest::newRow("end") << int(TokenType::EOF_) << QVariant() << u"EOF"_s;
    }
    void tokenText()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(Token(kind, value).toString(), text);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("tokens");

        QTest::newRow("comparison without blanks")
            << u"2>=1"_s << QStringList{u"NUM 2"_s, u"GREATER_THAN_EQUAL"_s, u"NUM 1"_s};
        QTest::newRow("comparison with blanks")
            << u"2 >= 1"_s << QStringList{u"NUM 2"_s, u"GREATER_THAN_EQUAL"_s, u"NUM 1"_s};
        QTest::newRow("not equal") << u"2!=1"_s << QStringList{u"NUM 2"_s, u"NOT_EQUAL"_s, u"NUM 1"_s};
        // A following = extends < to <=, but a minus does not, so it becomes a token of its own.
        QTest::newRow("less than minus")
            << u"3<-1"_s << QStringList{u"NUM 3"_s, u"LESS_THAN"_s, u"SUB"_s, u"NUM 1"_s};
        QTest::newRow("less, greater and equal")
            << u"1<2<=3>4="_s
            << QStringList{u"NUM 1"_s, u"LESS_THAN"_s, u"NUM 2"_s, u"LESS_THAN_EQUAL"_s, u"NUM 3"_s,
                   u"GREATER_THAN"_s, u"NUM 4"_s, u"EQUALITY"_s};
        QTest::newRow("single characters") << u"+-*/(),="_s
                                           << QStringList{u"ADD"_s, u"SUB"_s, u"MUL"_s, u"DIV"_s,
                                                  u"LEFT_PAR"_s, u"RIGHT_PAR"_s, u"COMMA"_s, u"EQUALITY"_s};
        QTest::newRow("line feed, tab, carriage return")
            << u"1\n+\t2\r"_s << QStringList{u"NUM 1"_s, u"ADD"_s, u"NUM 2"_s};
        // Characters outside the language are no error at this stage: each becomes a NULL token
        // with the character as its value, and the parser is what refuses it.
        QTest::newRow("characters outside the language")
            << u"[5]%"_s << QStringList{u"NULL ["_s, u"NUM 5"_s, u"NULL ]"_s, u"NULL %"_s};
        QTest::newRow("form feed is no blank") << u"\f"_s << QStringList{u"NULL \f"_s};
        QTest::newRow("connectives in any case")
            << u"1 AnD 2 oR 3"_s
            << QStringList{u"NUM 1"_s, u"LOGICAL_AND"_s, u"NUM 2"_s, u"LOGICAL_OR"_s, u"NUM 3"_s};
        QTest::newRow("number runs into a keyword")
            << u"5and 1"_s << QStringList{u"NUM 5"_s, u"LOGICAL_AND"_s, u"NUM 1"_s};
        QTest::newRow("literals keep their case and blanks")
            << u"\"Pass\" \" MiXeD \""_s << QStringList{u"LITERAL Pass"_s, u"LITERAL  MiXeD "_s};
        QTest::newRow("two quotes are an empty literal") << u"\"\""_s << QStringList{u"LITERAL "_s};
        QTest::newRow("keywords inside a literal are text")
            << u"\"and or\""_s << QStringList{u"LITERAL and or"_s};
        QTest::newRow("trailing point") << u"5."_s << QStringList{u"NUM 5"_s};
        QTest::newRow("leading point") << u".5"_s << QStringList{u"NUM 0.5"_s};
        QTest::newRow("point alone") << u"."_s << QStringList{u"NUM NaN"_s};
        // A number takes one point. The second one ends 1.2 and starts a new number, .3.
        QTest::newRow("two points") << u"1.2.3"_s << QStringList{u"NUM 1.2"_s, u"NUM 0.3"_s};
        QTest::newRow("leading zeros") << u"007"_s << QStringList{u"NUM 7"_s};
        QTest::newRow("huge integer") << u"1"_s + u"0"_s.repeated(400) << QStringList{u"NUM Infinity"_s};
        // A 1 in the 401st decimal place is below the smallest positive double, so it reads as 0;
        // the row above overflows in the other direction.
        QTest::newRow("tiny fraction") << u"0."_s + u"0"_s.repeated(400) + u"1"_s << QStringList{u"NUM 0"_s};
        QTest::newRow("empty") << u""_s << QStringList{};
        QTest::newRow("null text") << QString() << QStringList{};
        QTest::newRow("blanks only") << u" \t\r\n "_s << QStringList{};

        // The condition 1 = 1 gives 1, so the then-part is evaluated and its 5 replaces the whole
        // block: the caller sees one NUM token and no trace of the if.
        QTest::newRow("if then else") << u"if 1 = 1 then 5 else 6 end if"_s << QStringList{u"NUM 5"_s};
        QTest::newRow("false condition takes else")
            << u"if 0 = 1 then 5 else 6 end if"_s << QStringList{u"NUM 6"_s};
        QTest::newRow("else if in capitals")
            << u"IF 0 = 1 THEN 5 ELSE IF 1 = 1 THEN 7 ELSE 6 END IF"_s << QStringList{u"NUM 7"_s};
        QTest::newRow("chosen literal") << u"if 1 = 1 then \"A\" end if"_s << QStringList{u"LITERAL A"_s};
        // Without a chosen part the scanner moves on to what follows the block, so the caller
        // still gets a token, here the +.
        QTest::newRow("no chosen part yields the next token")
            << u"if 0 = 1 then 5 end if + 3"_s << QStringList{u"ADD"_s, u"NUM 3"_s};
        QTest::newRow("blocks in a row without chosen parts")
            << u"if 0 = 1 then 1 end if if 0 = 1 then 2 end if 4"_s << QStringList{u"NUM 4"_s};
        QTest::newRow("block inside an expression")
            << u"2 * if 1 = 1 then 3 end if + 1"_s
            << QStringList{u"NUM 2"_s, u"MUL"_s, u"NUM 3"_s, u"ADD"_s, u"NUM 1"_s};
        QTest::newRow("condition holding a block")
            << u"if if 1 = 1 then 2 else 3 end if = 2 then 10 else 20 end if"_s << QStringList{u"NUM 10"_s};
        QTest::newRow("then-part holding a block")
            << u"if 1 = 1 then if 0 = 1 then 1 else 2 end if end if"_s << QStringList{u"NUM 2"_s};
        // The end if of the inner block must not close the outer one; otherwise the else would be
        // missed and 9 not found.
        QTest::newRow("false condition skips a nested block")
            << u"if 0 = 1 then if 1 = 1 then 1 end if else 9 end if"_s << QStringList{u"NUM 9"_s};
        // A later condition that is neither 1 nor 0 counts as not met, unlike the first one, where
        // if 2 is an error in failures_data().
        QTest::newRow("else if with a non-logical condition is passed over")
            << u"if 0 = 1 then 5 else if 2 then 6 else 7 end if"_s << QStringList{u"NUM 7"_s};
        QTest::newRow("second else if")
            << u"if 0 = 1 then 5 else if 0 = 1 then 6 else if 1 = 1 then 8 else 7 end if"_s
            << QStringList{u"NUM 8"_s};
        QTest::newRow("no branch and no else")
            << u"if 0 = 1 then 5 else if 0 = 1 then 6 end if 1"_s << QStringList{u"NUM 1"_s};
        QTest::newRow("text condition reading 1") << u"if \"1\" then 2 end if"_s << QStringList{u"NUM 2"_s};
        QTest::newRow("empty text condition reads 0")
            << u"if \"\" then 1 else 2 end if"_s << QStringList{u"NUM 2"_s};
        QTest::newRow("end if across a line break")
            << u"if 1 = 1 then 5 end\nif"_s << QStringList{u"NUM 5"_s};
        // The part evaluates to the text DIV 0, so the block comes back as a LITERAL rather than a
        // NUM.
        QTest::newRow("non-numeric part yields its text form")
            << u"if 1 = 1 then 0 / 0 end if"_s << QStringList{u"LITERAL DIV 0"_s};
        // Under full lower-casing the two dotted capital letters would each grow by one character,
        // so a position taken from such a copy would be two off when used in the written text.
        QTest::newRow("positions survive characters whose lower case is longer")
            << u"\"\u0130\u0130\" = if 1 = 1 then \"x\" end if"_s
            << QStringList{u"LITERAL \u0130\u0130"_s, u"EQUALITY"_s, u"LITERAL x"_s};
        QTest::newRow("blocks nested to the limit") << nested(100) << QStringList{u"NUM 7"_s};
    }
    void tokens()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, tokens);
        QCOMPARE(scanAll(formula), tokens);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        QTest::newRow("unbounded literal") << u"\"abc"_s << u"Error: Unbounded literal"_s;
        QTest::newRow("bang alone") << u"1 ! 2"_s << u"Error: Unknown literal '!', maybe you meant '!='?"_s;
        QTest::newRow("bang at the end")
            << u"1 !"_s << u"Error: Unknown literal '!', maybe you meant '!='?"_s;
        QTest::newRow("bare word")
            << u"Pass"_s << u"Error: Improper string literal near Pass, use double quotes instead"_s;
        QTest::newRow("word beginning like if")
            << u"item"_s << u"Error: Improper string literal near item, use double quotes instead"_s;
        QTest::newRow("no word boundary after and")
            << u"1 andx"_s << u"Error: Improper string literal near x, use double quotes instead"_s;
        // Keywords are matched without looking at what follows, so or is taken from order and der
        // is left as the bare word.
        QTest::newRow("no word boundary after or")
            << u"order"_s << u"Error: Improper string literal near der, use double quotes instead"_s;
        QTest::newRow("no exponents")
            << u"1e5"_s << u"Error: Improper string literal near e5, use double quotes instead"_s;
        QTest::newRow("underscores and digits belong to the word")
            << u"_a1_ + 2"_s << u"Error: Improper string literal near _a1_, use double quotes instead"_s;
        QTest::newRow("if without then")
            << u"if 1 = 1 5 end if"_s << u"Error: 'if' without subsequent 'then'"_s;
        QTest::newRow("else if without then")
            << u"if 0 = 1 then 5 else if 1 = 1 6 end if"_s << u"Error: 'if' without subsequent 'then'"_s;
        QTest::newRow("condition neither 1 nor 0")
            << u"if 2 then 1 end if"_s << u"Error: if clause is not a logical expression"_s;
        QTest::newRow("text condition")
            << u"if \"x\" then 1 end if"_s << u"Error: if clause is not a logical expression"_s;
        QTest::newRow("not-a-number condition")
            << u"if 0 / 0 then 1 end if"_s << u"Error: if clause is not a logical expression"_s;
        // The condition is parsed as a formula of its own; with nothing between if and then that
        // formula is empty, and it fails with the same message as one.
        QTest::newRow("empty condition") << u"if then 5 end if"_s << u"Unexpected token EOF"_s;
        QTest::newRow("empty part") << u"if 1 = 1 then end if"_s << u"Unexpected token EOF"_s;
        // The message depends on the condition: a true block without its end gives the parser's
        // message, while the false one below gives the scanner's about 'end if'.
        QTest::newRow("true block without end if") << u"if 1 = 1 then 5"_s << u"Unexpected token EOF"_s;
        QTest::newRow("false block without end if")
            << u"if 0 = 1 then 5"_s << u"Error: 'if' without subsequent 'end if'"_s;
        QTest::newRow("false block with else but without end if")
            << u"if 0 = 1 then 5 else 6"_s << u"Error: 'if' without subsequent 'end if'"_s;
        QTest::newRow("else if chain without end if") << u"if 0 = 1 then 5 else if 0 = 1 then 6 else 7"_s
                                                      << u"Error: 'if' without subsequent 'end if'"_s;
        QTest::newRow("nested block without end if")
            << u"if 1 = 1 then if 1 = 1 then 2"_s << u"Error: 'if' without subsequent 'end if'"_s;
        // The then belongs to the inner block; the outer if does not accept it as its own.
        QTest::newRow("then only inside a nested block")
            << u"if if 1 = 1 then 2 end if = 2 3"_s << u"Error: 'if' without subsequent 'then'"_s;
        QTest::newRow("part that does not parse")
            << u"if 1 = 1 then 1 2 end if"_s << u"Unexpected token: <NUM, 2>"_s;
        QTest::newRow("bare word inside a part")
            << u"if 1 = 1 then Pass end if"_s
            << u"Error: Improper string literal near Pass, use double quotes instead"_s;
        // 100 levels pass in tokens_data(), so that row and this one mark both sides of the limit
        // and have to change together with it.
        QTest::newRow("blocks nested past the limit") << nested(101) << u"Error: Formula nested too deeply"_s;
    }
    void failures()
    {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        try {
            const QStringList tokens = scanAll(formula);
            QFAIL(qPrintable(u"scanned without failure: "_s + tokens.join(u", ")));
        } catch (const ExpressionError &error) {
            QCOMPARE(error.message(), message);
            QCOMPARE(error.id(), 0);
            // what() carries the same text as message(), as UTF-8 bytes, and the id is 0 for the
            // errors in this table.
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void endOfTextRepeats()
    {
        Scanner scanner(u"7"_s);
        QCOMPARE(scanner.nextToken().value().toDouble(), 7.0);
        // After the last token the scanner keeps answering EOF, so a caller may ask again without
        // a check of its own.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(scanner.nextToken().type(), TokenType::EOF_);
    }

    void pushedBackTokensComeFirstInOrder()
    {
        Scanner scanner(u"1 + 2"_s);
        QCOMPARE(scanner.nextToken().value().toDouble(), 1.0);
        // Pushed-back tokens form a queue, not a stack: LITERAL a went in first and comes out
        // first. Reading of the text then resumes after the 1, at the +.
        scanner.pushBack(Token(TokenType::LITERAL, u"a"_s));
        scanner.pushBack(Token(TokenType::MUL));
        QCOMPARE(describe(scanner.nextToken()), u"LITERAL a"_s);
        QCOMPARE(describe(scanner.nextToken()), u"MUL"_s);
        QCOMPARE(describe(scanner.nextToken()), u"ADD"_s);
        QCOMPARE(describe(scanner.nextToken()), u"NUM 2"_s);
    }

    // Values from the database enter formulas as text; whatever their magnitude, the scanner must
    // read back the very value that was spliced in.
    void splicedValuesScanBackExactly()
    {
        QRandomGenerator random(20261226);
        for (int i = 0; i < 50000; ++i) {
            // Clears the sign bit, since a minus would scan as a separate SUB token. The other 63
            // bits are random, so the values range across the magnitudes a double can have.
            const quint64 bits = random.generate64() & ~(quint64(1) << 63);
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            // Infinity and not-a-number have no digits to read back, and zero is left out as well.
            if (!std::isfinite(value) || value == 0)
                continue;
            // The plain form is needed because the scanner reads no exponents: 1e5 would stop
            // after the 1.
            const QString text = NumberText::toPlainText(value);
            Scanner scanner(text);
            const Token token = scanner.nextToken();
            QVERIFY2(token.type() == TokenType::NUM, qPrintable(text));
            const double back = token.value().toDouble();
            // Comparing the bytes demands the exact value, with no tolerance; the EOF check below
            // makes sure that the text was one number to its end.
            QVERIFY2(std::memcmp(&back, &value, sizeof value) == 0, qPrintable(text));
            QCOMPARE(scanner.nextToken().type(), TokenType::EOF_);
        }
    }

    void sourceIsLowerCaseWithTheSamePositions()
    {
        const QString written = u"IF \u0130 Then\n\"\u00c4B\""_s;
        Scanner scanner(written);
        // ASCII letters turn lower-case and the line feed becomes a blank, while U+0130 and U+00C4
        // stay as they are. Each character maps to one, so a position in source() is valid in the
        // written text.
        QCOMPARE(scanner.source(), u"if \u0130 then \"\u00c4b\""_s);
        QCOMPARE(scanner.source().size(), written.size());
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("every occurrence") << u"a.b.c"_s << u"."_s << u"::"_s << u"a::b::c"_s;
        QTest::newRow("no pattern syntax") << u"(a)*(a)"_s << u"(a)*"_s << u"x"_s << u"x(a)"_s;
        QTest::newRow("case counts") << u"Aa"_s << u"a"_s << u"b"_s << u"Ab"_s;
        QTest::newRow("removal") << u"1 000 000"_s << u" "_s << u""_s << u"1000000"_s;
        QTest::newRow("empty search leaves the text") << u"abc"_s << u""_s << u"x"_s << u"abc"_s;
        QTest::newRow("empty text gives nothing") << u""_s << u"a"_s << u"b"_s << QString();
        QTest::newRow("null text gives nothing") << QString() << u"a"_s << u"b"_s << QString();
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        const QString replaced = NorvanStringUtil::replaceAll(text, search, replacement);
        QCOMPARE(replaced, result);
        // QCOMPARE treats null and empty strings as equal, so nullness is checked apart: an empty
        // input has to give a null string.
        QCOMPARE(replaced.isNull(), result.isNull());
    }
};

QTEST_GUILESS_MAIN(tst_Scanner)
#include "tst_Scanner.moc"
