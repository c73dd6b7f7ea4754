/*
 * Checks the parser by comparing, for tables of formulas, the value, the text form or the error
 * that each one gives. Formulas mostly go through compile(), which scans and parses the text into
 * a CompiledExpression; execute() then gives the value and toString() the postfix form of the
 * tree. A formula can fail at two stages, while parse() builds the tree or while execute() runs
 * it, and the failure table names the stage along with the exact message. Further tests cover name
 * bindings, the symbol table and the printing of results.
 */
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"
#include "scoring/formula/SymbolTable.h"
#include "scoring/formula/expressions/LiteralExpression.h"
#include "scoring/formula/expressions/NumberExpression.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// The scanner and parser end with this call while the tests go on using the result, so the
// compiled expression has to stand on its own.
CompiledExpression compile(const QString &formula)
{
    Scanner scanner(formula);
    Parser parser(scanner);
    return parser.parse();
}

// Takes a double so that number(7) holds a double and not an int; results() compares the stored
// types as well as the values.
QVariant number(double value)
{
    return QVariant(value);
}

QVariant text(const QString &value)
{
    return QVariant(value);
}

} // namespace

class tst_Parser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void results_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVariant>("result");
        const double inf = std::numeric_limits<double>::infinity();

        QTest::newRow("products before sums") << u"1 + 2 * 3"_s << number(7);
        QTest::newRow("parentheses") << u"(1 + 2) * 3"_s << number(9);
        // Grouped from the left this is (10 - 2) - 3 = 5; grouping from the right would give 10 -
        // (2 - 3) = 11.
        QTest::newRow("subtraction is left associative") << u"10 - 2 - 3"_s << number(5);
        QTest::newRow("division is left associative") << u"8 / 4 / 2"_s << number(1);
        QTest::newRow("IEEE sums") << u"0.1 + 0.2"_s << number(0.1 + 0.2);
        // Left to right this is (1 OR 0) AND 0 = 0. If AND bound tighter, as it does in many
        // languages, the result would be 1.
        QTest::newRow("AND and OR share one level") << u"1 OR 0 AND 0"_s << number(0);
        QTest::newRow("comparisons share one level") << u"3 > 2 > 1"_s << number(0);
        QTest::newRow("comparisons bind tighter than connectives")
            << u"2 < 3 AND 3 <= 3 AND 4 > 3 AND 4 >= 4 AND 1 != 2 AND 2 = 2"_s << number(1);
        QTest::newRow("false comparison") << u"2 >= 3"_s << number(0);
        QTest::newRow("sign binds tighter than product") << u"-2 * 3"_s << number(-6);
        QTest::newRow("sign after an operator") << u"2 * -3"_s << number(-6);
        QTest::newRow("minus minus") << u"2 - -3"_s << number(5);
        QTest::newRow("double minus") << u"--5"_s << number(5);
        QTest::newRow("mixed signs") << u"+-+5"_s << number(-5);
        QTest::newRow("sign of a parenthesis") << u"-(2 + 3)"_s << number(-5);
        QTest::newRow("only exactly 1 is true") << u"2 AND 1"_s << number(0);
        QTest::newRow("true AND true") << u"1 AND 1"_s << number(1);
        QTest::newRow("literal counts as false") << u"\"x\" OR 1"_s << number(1);
        // The right side would fail with a literal in an addition if it ran, so the result 1
        // proves that it was not evaluated.
        QTest::newRow("OR does not evaluate a decided right side") << u"1 OR \"x\" + 1"_s << number(1);
        QTest::newRow("AND does not evaluate a decided right side") << u"0 AND (\"x\" + 1)"_s << number(0);
        QTest::newRow("same texts") << u"\"a\" = \"a\""_s << number(1);
        QTest::newRow("letter case counts") << u"\"a\" = \"A\""_s << number(0);
        // An empty text is neither equal to nor different from another text: both = and != give 0,
        // so one cannot be computed as the negation of the other.
        QTest::newRow("empty texts are never equal") << u"\"\" = \"\""_s << number(0);
        QTest::newRow("empty texts are never different") << u"\"\" != \"b\""_s << number(0);
        QTest::newRow("different texts") << u"\"a\" != \"b\""_s << number(1);
        QTest::newRow("text against number text") << u"\"5\" = 5"_s << number(1);
        // Against a text, a computed operand counts by its text form and not by its value: 2 + 3
        // reads "2 3 + ", so "5" does not match it but the text in the next row does.
        QTest::newRow("text against tree text") << u"\"5\" = 2 + 3"_s << number(0);
        QTest::newRow("text against the tree text itself") << u"\"2 3 + \" = 2 + 3"_s << number(1);
        QTest::newRow("parentheses make no node") << u"(\"Pass\") = \"Pass\""_s << number(1);
        QTest::newRow("numbers compare by value") << u"5 = 5.0"_s << number(1);
        QTest::newRow("not-a-number equals nothing") << u". = ."_s << number(0);
        QTest::newRow("not-a-number differs from everything") << u". != ."_s << number(1);
        QTest::newRow("not-a-number is not ordered") << u". < 1 OR . >= 1"_s << number(0);
        QTest::newRow("zero divisor") << u"0 / 0"_s << text(u"DIV 0"_s);
        // A computed zero does not make the division print as DIV 0. Its operands are printed
        // instead: "1 1 - " twice, with a blank after each, then the / and a last blank.
        QTest::newRow("computed zero divisor prints its tree")
            << u"(1 - 1) / (1 - 1)"_s << text(u"1 1 -  1 1 -  / "_s);
        QTest::newRow("not-a-number inside a sum") << u"1 + 0 / 0"_s << text(u"1 DIV 0 + "_s);
        QTest::newRow("positive infinity") << u"1 / 0"_s << number(inf);
        QTest::newRow("negative infinity") << u"-1 / 0"_s << number(-inf);
        QTest::newRow("literal") << u"\"Pass\""_s << text(u"Pass"_s);
        QTest::newRow("empty literal") << u"\"\""_s << text(u""_s);
        QTest::newRow("point alone") << u"."_s << text(u"NaN"_s);
        // With no part chosen the block leaves no token, and the + that is now at the front acts
        // as a sign.
        QTest::newRow("block without a chosen part") << u"if 0 = 1 then 5 end if + 3"_s << number(3);
        QTest::newRow("block in a sum") << u"10 + if 2 > 1 then 5 else 6 end if * 2"_s << number(20);
        QTest::newRow("block giving a literal")
            << u"if 1 = 1 then \"Gold\" else \"Silver\" end if"_s << text(u"Gold"_s);
        QTest::newRow("block literal compared")
            << u"if 0 = 1 then \"A\" else \"B\" end if = \"B\""_s << number(1);
        QTest::newRow("condition holding a block")
            << u"if if 1 = 1 then 2 else 3 end if = 2 then 10 else 20 end if"_s << number(10);
        QTest::newRow("parentheses to the limit")
            << u"("_s.repeated(Parser::MaxNestingDepth) + u"4"_s + u")"_s.repeated(Parser::MaxNestingDepth)
            << number(4);
        // MaxTreeDepth - 1 additions on top of the first 1 make a tree of exactly MaxTreeDepth
        // levels, and a sum of the same number.
        QTest::newRow("long sum") << u"1"_s + u" + 1"_s.repeated(Parser::MaxTreeDepth - 1)
                                  << number(Parser::MaxTreeDepth);
    }
    void results()
    {
        QFETCH(QString, formula);
        QFETCH(QVariant, result);
        const QVariant actual = compile(formula).execute();
        // The types are compared first because QVariant treats an int 7 and a double 7 as equal.
        QCOMPARE(actual.typeId(), result.typeId());
        QCOMPARE(actual, result);
        QCOMPARE(Parser::evaluateFormula(formula), result);
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("textForm");
        QTest::newRow("sum") << u"1 + 2"_s << u"1 2 + "_s;
        QTest::newRow("precedence") << u"1 + 2 * 3"_s << u"1 2 3 *  + "_s;
        QTest::newRow("left operand a tree") << u"(1 + 2) * 3"_s << u"1 2 +  3 * "_s;
        QTest::newRow("left associative chain") << u"1 - 2 - 3"_s << u"1 2 -  3 - "_s;
        QTest::newRow("minus") << u"-5"_s << u"5 - "_s;
        QTest::newRow("plus") << u"+5"_s << u"5 + "_s;
        QTest::newRow("nearest sign innermost") << u"-+5"_s << u"5 +  - "_s;
        QTest::newRow("connectives") << u"1 AND 0 OR 1"_s << u"1 0 AND  1 OR "_s;
        QTest::newRow("comparisons") << u"1 < 2 = 1 <= 3 != 0 > 1 >= 2"_s
                                     << u"1 2 <  1 =  3 <=  0 !=  1 >  2 >= "_s;
        QTest::newRow("division") << u"1 / 2"_s << u"1 2 / "_s;
        // A divisor that is itself zero turns the whole division into DIV 0. The rows below show
        // that an empty text and a text reading 0 between blanks count as zero too, while "x" does
        // not.
        QTest::newRow("zero divisor") << u"5 / 0"_s << u"DIV 0"_s;
        QTest::newRow("zero divisor written as decimal") << u"5 / 0.0"_s << u"DIV 0"_s;
        QTest::newRow("empty literal divisor") << u"5 / \"\""_s << u"DIV 0"_s;
        QTest::newRow("blank literal divisor") << u"5 / \" 0 \""_s << u"DIV 0"_s;
        QTest::newRow("text divisor") << u"5 / \"x\""_s << u"5 x / "_s;
        QTest::newRow("zero divisor nested") << u"1 + 2 / 0"_s << u"1 DIV 0 + "_s;
        QTest::newRow("literal and fraction") << u"\"a\" != 0.5"_s << u"a 0.5 != "_s;
        QTest::newRow("exponent number texts")
            << u"0.0000001 * 1000000000000000000000"_s << u"1e-7 1e+21 * "_s;
        // The block has become the number 3 before the tree is built, so no trace of its condition
        // is printed.
        QTest::newRow("resolved block") << u"2 * if 1 = 1 then 3 end if"_s << u"2 3 * "_s;
    }
    void textForms()
    {
        QFETCH(QString, formula);
        QFETCH(QString, textForm);
        // toString() works without execute(), so 5 / "x" has a text form although a division by a
        // literal fails when evaluated.
        QCOMPARE(compile(formula).toString(), textForm);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("duringParse");
        QTest::addColumn<QString>("message");
        // The colon marks a token left over after a complete formula; a token standing where an
        // operand should be is reported without it, as in the rows further down.
        QTest::newRow("token left over") << u"1 2"_s << true << u"Unexpected token: <NUM, 2>"_s;
        QTest::newRow("zero left over prints bare") << u"1 0"_s << true << u"Unexpected token: NUM"_s;
        QTest::newRow("comma") << u"1 , 2"_s << true << u"Unexpected token: COMMA"_s;
        QTest::newRow("closing parenthesis left over") << u"1)"_s << true << u"Unexpected token: RIGHT_PAR"_s;
        QTest::newRow("missing closing parenthesis")
            << u"(1 + 2"_s << true << u"Unexpected token EOF, expecting )"_s;
        QTest::newRow("wrong token instead of parenthesis")
            << u"(1 \"a\""_s << true << u"Unexpected token <LITERAL, a>, expecting )"_s;
        QTest::newRow("empty formula") << u""_s << true << u"Unexpected token EOF"_s;
        QTest::newRow("operand missing") << u"1 +"_s << true << u"Unexpected token EOF"_s;
        QTest::newRow("operator first") << u"* 2"_s << true << u"Unexpected token MUL"_s;
        QTest::newRow("closing parenthesis first") << u")"_s << true << u"Unexpected token RIGHT_PAR"_s;
        QTest::newRow("empty parentheses") << u"()"_s << true << u"Unexpected token RIGHT_PAR"_s;
        QTest::newRow("stray character") << u"[5]"_s << true << u"Unexpected token <NULL, [>"_s;
        QTest::newRow("lexer failure")
            << u"1 + x"_s << true << u"Error: Improper string literal near x, use double quotes instead"_s;
        // The four ordering comparisons refuse a literal operand while parsing. Arithmetic and
        // signs accept it there and fail when executed, as the later rows marked false show.
        QTest::newRow("literal less-than")
            << u"\"x\" < 1"_s << true << u"Error: Literal string found in less-than expression"_s;
        QTest::newRow("literal less-than-equals")
            << u"1 <= \"x\""_s << true << u"Error: Literal string found in less-than-equals expression"_s;
        QTest::newRow("literal greater-than")
            << u"\"x\" > 1"_s << true << u"Error: Literal string found in greater-than expression"_s;
        QTest::newRow("literal greater-than-equals")
            << u"\"x\" >= 1"_s << true << u"Error: Literal string found in greater-than-equals expression"_s;
        QTest::newRow("literal in parentheses is still a literal operand")
            << u"(\"x\") < 1"_s << true << u"Error: Literal string found in less-than expression"_s;
        QTest::newRow("literal addition")
            << u"\"x\" + 1"_s << false << u"Error: Literal string found in addition expression"_s;
        QTest::newRow("literal subtraction")
            << u"1 - \"x\""_s << false << u"Error: Literal string found in subtraction expression"_s;
        QTest::newRow("literal multiplication")
            << u"\"x\" * 2"_s << false << u"Error: Literal string found in multiplication expression"_s;
        QTest::newRow("literal division")
            << u"2 / \"x\""_s << false << u"Error: Literal string found in division expression"_s;
        QTest::newRow("literal unary minus")
            << u"-\"x\""_s << false << u"Error: Literal string found in unary minus expression"_s;
        QTest::newRow("literal unary plus")
            << u"+\"x\""_s << false << u"Error: Literal string found in unary plus expression"_s;
        // With 1 on the left the right side decides the result, so it is evaluated and its error
        // comes out; 0 on the left would stop before it.
        QTest::newRow("AND evaluates a right side after 1")
            << u"1 AND (\"x\" + 1)"_s << false << u"Error: Literal string found in addition expression"_s;
        // Both operands fail: the left one's error is the one reported, for every two-operand node.
        for (const auto &[symbol, name] : {std::pair{u"+"_s, u"plus"_s}, std::pair{u"-"_s, u"minus"_s},
                 std::pair{u"*"_s, u"times"_s}, std::pair{u"/"_s, u"over"_s}, std::pair{u"="_s, u"equals"_s},
                 std::pair{u"!="_s, u"differs"_s}})
            QTest::addRow("left error first: %s", qPrintable(name)) << u"(\"x\" + 1) %1 (2 - \"y\")"_s.arg(
                symbol) << false << u"Error: Literal string found in addition expression"_s;
        QTest::newRow("left error first, reversed")
            << u"(2 - \"y\") * (\"x\" + 1)"_s << false
            << u"Error: Literal string found in subtraction expression"_s;
        QTest::newRow("block literal in arithmetic")
            << u"1 + if 1 = 1 then \"A\" end if"_s << false
            << u"Error: Literal string found in addition expression"_s;
        // The block leaves no token, so the + has no right operand. Where the block comes first,
        // as in results_data(), the rest can still be a valid formula.
        QTest::newRow("block after an operator without a chosen part")
            << u"3 + if 0 = 1 then 5 end if"_s << true << u"Unexpected token EOF"_s;
        QTest::newRow("parentheses past the limit") << u"("_s.repeated(Parser::MaxNestingDepth + 1) + u"4"_s
                + u")"_s.repeated(Parser::MaxNestingDepth + 1)
                                                    << true << u"Error: Formula nested too deeply"_s;
        // The parentheses alone are at the limit; the block inside them is the one level too many.
        QTest::newRow("blocks and parentheses count together")
            << u"("_s.repeated(Parser::MaxNestingDepth) + u"if 1 = 1 then 1 end if"_s
                + u")"_s.repeated(Parser::MaxNestingDepth)
            << true << u"Error: Formula nested too deeply"_s;
        // One addition more than the long sum in results_data(), which makes the tree MaxTreeDepth
        // + 1 levels deep.
        QTest::newRow("sum past the tree limit") << u"1"_s + u" + 1"_s.repeated(Parser::MaxTreeDepth) << true
                                                 << u"Error: Formula nested too deeply"_s;
        QTest::newRow("signs past the tree limit") << u"-"_s.repeated(Parser::MaxTreeDepth) + u"1"_s << true
                                                   << u"Error: Formula nested too deeply"_s;
    }
    void failures()
    {
        QFETCH(QString, formula);
        QFETCH(bool, duringParse);
        QFETCH(QString, message);
        Scanner scanner(formula);
        Parser parser(scanner);
        try {
            CompiledExpression compiled = parser.parse();
            // A formula marked as failing in parse() must not get this far. Those marked false go
            // on to execute(), and reaching QFAIL means that neither step threw.
            QVERIFY2(!duringParse, "parse() should have failed");
            const QVariant result = compiled.execute();
            QFAIL(qPrintable(u"executed to "_s + CompiledExpression::resultText(result)));
        } catch (const ExpressionError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void bindingsFindNoNames()
    {
        CompiledExpression compiled = compile(u"2 * 3"_s);
        QCOMPARE(compiled.symbols().size(), 0);
        // The formula has no name that x could bind to, so its value has no effect and x is not
        // added to the table.
        QCOMPARE(compiled.execute({{u"x"_s, 5}}), number(6));
        QCOMPARE(compiled.symbols().size(), 0);
    }

    void literalIsTheWholeResult()
    {
        // Given a literal for the whole result, execute() returns it in place of the tree's value,
        // while toString() still prints the tree.
        CompiledExpression compiled(std::make_unique<NumberExpression>(4), SymbolTable(),
            std::make_unique<LiteralExpression>(u"Fixed"_s));
        QCOMPARE(compiled.execute(), text(u"Fixed"_s));
        QCOMPARE(compiled.toString(), u"4"_s);
    }

    void symbolTableKeepsFirstOfEachName()
    {
        SymbolTable table;
        QVERIFY(!table.find(u"a"_s));
        const auto a = table.findAndAdd(u"a"_s);
        QCOMPARE(a->id(), u"a"_s);
        QVERIFY(!a->value().isValid());
        QCOMPARE(table.findAndAdd(u"a"_s), a);
        // add() does not look for an existing entry, so the table now has two named a, and find()
        // still returns the first one.
        table.add(std::make_shared<Ident>(u"a"_s));
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.find(u"a"_s), a);
        // The table and the caller share the same Ident, so a value set through a is seen by the
        // next lookup.
        a->setValue(3);
        QCOMPARE(table.find(u"a"_s)->value(), QVariant(3));
        QCOMPARE(a->toString(), u"a"_s);
    }

    void resultText_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << number(85.5) << u"85.5"_s;
        QTest::newRow("small number") << number(1e-7) << u"1e-7"_s;
        QTest::newRow("text") << text(u"DIV 0"_s) << u"DIV 0"_s;
    }
    void resultText()
    {
        QFETCH(QVariant, result);
        QFETCH(QString, text);
        // A number is formatted as in the tree texts, so a small one gets an exponent; a text
        // comes out unchanged.
        QCOMPARE(CompiledExpression::resultText(result), text);
    }
};

QTEST_GUILESS_MAIN(tst_Parser)
#include "tst_Parser.moc"
