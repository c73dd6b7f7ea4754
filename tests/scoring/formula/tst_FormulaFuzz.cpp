/*
 * Stress-tests formula evaluation with random and oversized input, checking that each formula ends
 * in the expected value or error on a small stack. outcome() turns one call of
 * Parser::evaluateFormula into a text marked as number, text or error, and the tests compare these
 * texts. onSmallStack() runs the comparisons on a worker thread and hands findings back, so that
 * QVERIFY2 runs on the test's own thread. soup() and characters() supply arbitrary text,
 * generate() supplies valid formulas with a known answer, and a data table lists extreme shapes
 * with fixed results.
 */
#include "platform/core/NumberText.h"
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Far less than any platform's main-thread stack: a formula that recursed without bound would
// overflow this long before it could on the UI thread. Address-sanitised and unoptimised
// frames are several times larger, so such builds get a proportionally larger stack.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr uint kSmallStack = 4 * 512 * 1024;
#else
constexpr uint kSmallStack = 512 * 1024;
#endif

// The outcome of one formula as text, so two runs and two failures can be compared.
QString outcome(const QString &formula)
{
    try {
        const QVariant value = Parser::evaluateFormula(formula);
        if (value.typeId() == QMetaType::Double)
            return u"number "_s + NumberText::toText(value.toDouble());
        if (value.typeId() == QMetaType::QString)
            return u"text "_s + value.toString();
        // A result has to be a double or a string; another type gets the BAD prefix, which
        // arbitraryTextEndsInValueOrError() looks for. The normal prefixes are number, text and
        // error, so the two groups cannot be confused.
        return u"BAD RESULT TYPE "_s + QString::fromLatin1(value.typeName());
    } catch (const ExpressionError &error) {
        if (error.message().isEmpty())
            return u"BAD EMPTY ERROR"_s;
        return u"error "_s + error.message();
    }
}

// Runs the work on a thread with a small stack; QtTest macros are not for other threads, so the
// work reports its findings as texts.
QStringList onSmallStack(const std::function<QStringList()> &work)
{
    QStringList findings;
    // The lambda refers to findings and work, which stay valid because this function does not
    // return before wait() has seen the thread finish.
    QThread *thread = QThread::create([&findings, &work] { findings = work(); });
    thread->setStackSize(kSmallStack);
    thread->start();
    // wait() must come before the delete and the return: destroying a running QThread aborts the
    // program, and findings may be read here once the thread no longer writes it.
    thread->wait();
    delete thread;
    return findings;
}

QString pick(QRandomGenerator &random, const QStringList &from)
{
    return from[random.bounded(int(from.size()))];
}

// A random well-formed formula with the value and text form it must have, built without the
// parser: fully parenthesised, so the expected tree is the generated one.
struct Generated {
    QString formula;
    double value = 0;
    QString textForm;
    // True for a bare number of value 0, not for a computed zero such as (1 - 1). Dividing by the
    // former prints as DIV 0, dividing by the latter prints the operands, so the two have to be
    // told apart.
    bool isZeroNumber = false;
};

// Builds from the leaves up: each call makes a number, a signed operand or a two-operand node and
// combines formula, value and text form side by side. depth falls by one per level and 0 forces a
// number, so the recursion ends.
Generated generate(QRandomGenerator &random, int depth)
{
    if (depth == 0 || random.bounded(4) == 0) {
        static const QStringList numbers{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"0.5"_s, u"2.25"_s, u"10"_s,
            u"007"_s, u"5."_s, u".75"_s, u"1000000"_s, u"0.0000001"_s};
        const QString text = pick(random, numbers);
        const double value = NumberText::toNumber(text).value_or(0);
        // The text form comes from the value, not from the spelling: 007 prints as 7 and 5. prints
        // as 5.
        return {text, value, NumberText::toText(value), value == 0};
    }
    if (random.bounded(6) == 0) {
        Generated operand = generate(random, depth - 1);
        const bool minus = random.bounded(2) == 0;
        // The parentheses bind the sign to the whole operand. Even -(0) is not marked as a zero
        // number, because the sign makes it a tree node: 0 / -(0) prints its operands instead of
        // DIV 0.
        return {(minus ? u"-("_s : u"+("_s) + operand.formula + u")"_s,
            minus ? -operand.value : operand.value, operand.textForm + (minus ? u" - "_s : u" + "_s), false};
    }
    // Drawing left and right in separate statements fixes their order, so a seed yields the same
    // formula with any compiler; as two function arguments their order would be unspecified.
    Generated left = generate(random, depth - 1);
    Generated right = generate(random, depth - 1);
    static const QStringList operators{
        u"+"_s, u"-"_s, u"*"_s, u"/"_s, u"="_s, u"!="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"AND"_s, u"OR"_s};
    const QString op = pick(random, operators);
    const double l = left.value;
    const double r = right.value;
    double value = 0;
    // Plain double arithmetic gives the expected value: 1 / 0 is infinity, 0 / 0 is not-a-number,
    // and a comparison turns into 1 or 0. AND and OR count exactly 1 as true, so 2 AND 1 gives 0.
    if (op == u"+")
        value = l + r;
    else if (op == u"-")
        value = l - r;
    else if (op == u"*")
        value = l * r;
    else if (op == u"/")
        value = l / r;
    else if (op == u"=")
        value = l == r;
    else if (op == u"!=")
        value = l != r;
    else if (op == u"<")
        value = l < r;
    else if (op == u"<=")
        value = l <= r;
    else if (op == u">")
        value = l > r;
    else if (op == u">=")
        value = l >= r;
    else if (op == u"AND")
        value = l == 1 && r == 1;
    else
        value = l == 1 || r == 1;
    QString textForm = left.textForm + u' ' + right.textForm + u' ' + op + u' ';
    // This text replaces the whole division, dividend included, while value keeps the computed
    // result. Thus (1 + (0 / 0)) has the text form "1 DIV 0 + ".
    if (op == u"/" && right.isZeroNumber)
        textForm = u"DIV 0"_s;
    return {u"("_s + left.formula + u" "_s + op + u" "_s + right.formula + u")"_s, value, textForm, false};
}

QString soup(QRandomGenerator &random)
{
    static const QStringList fragments{
        u"1"_s,
        u"0"_s,
        u"2.5"_s,
        u"."_s,
        u"5."_s,
        u"99999999999999999999999"_s,
        u"+"_s,
        u"-"_s,
        u"*"_s,
        u"/"_s,
        u"("_s,
        u")"_s,
        u","_s,
        u"="_s,
        u"!="_s,
        u"!"_s,
        u"<"_s,
        u"<="_s,
        u">"_s,
        u">="_s,
        u"\""_s,
        u"\"a\""_s,
        u"\"\""_s,
        u"and"_s,
        u"OR"_s,
        u"if"_s,
        u"then"_s,
        u"else"_s,
        u"else if"_s,
        u"end if"_s,
        u"IF"_s,
        u"End If"_s,
        u"x"_s,
        u"[t]"_s,
        u"{SUMNC()}"_s,
        u"\u0130"_s,
        u"\u00df"_s,
        u"\n"_s,
        u"\t"_s,
        u" "_s,
        u"  "_s,
        u"%"_s,
        u"\u0000"_s,
        u"\xd83d"_s,
        u"gift"_s,
        u"_"_s,
    };
    QString formula;
    const int count = random.bounded(120);
    for (int i = 0; i < count; ++i) {
        formula += pick(random, fragments);
        if (random.bounded(3) == 0)
            formula += u' ';
    }
    return formula;
}

QString characters(QRandomGenerator &random)
{
    static const QString alphabet = u"0123456789.+-*/(),=!<>\" andorifthenlsEDIFNTHLSA_x\n\t\r[]{}%\u0130"_s;
    QString formula;
    const int count = random.bounded(300);
    for (int i = 0; i < count; ++i)
        formula += alphabet[random.bounded(int(alphabet.size()))];
    return formula;
}

} // namespace

class tst_FormulaFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init() runs before each test row, and the pattern .* matches any message, so a single Qt
    // warning fails the row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    // Random texts over the language's own pieces and characters end in a value or the
    // language's error, the same each time, on a stack far smaller than the UI thread's.
    void arbitraryTextEndsInValueOrError()
    {
        const QStringList findings = onSmallStack([] {
            QStringList found;
            // The fixed seed makes each run try the same formulas, so a finding can be reproduced.
            QRandomGenerator random(8101);
            for (int i = 0; i < 60000 && found.size() < 10; ++i) {
                const QString formula = i % 2 ? soup(random) : characters(random);
                const QString first = outcome(formula);
                if (first.startsWith(u"BAD"))
                    found << formula + u" -> "_s + first;
                else if (outcome(formula) != first)
                    found << formula + u" -> not repeatable"_s;
            }
            return found;
        });
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    // Well-formed random formulas give the value and text form of the tree they were built from.
    void generatedFormulasMatchTheirTree()
    {
        const QStringList findings = onSmallStack([] {
            QStringList found;
            QRandomGenerator random(9102);
            for (int i = 0; i < 5000 && found.size() < 10; ++i) {
                const Generated generated = generate(random, 1 + random.bounded(7));
                const QString expected = std::isnan(generated.value)
                    ? u"text "_s + generated.textForm
                    : u"number "_s + NumberText::toText(generated.value);
                if (outcome(generated.formula) != expected)
                    found << generated.formula + u" -> "_s + outcome(generated.formula) + u", expected "_s
                            + expected;
                // The same formula as a block's condition and as its chosen part.
                if (!std::isnan(generated.value)) {
                    // Not-a-number is left out because it does not equal itself: the condition
                    // would be false and the block would give 0. For other values, infinity
                    // included, the condition holds and the then-part has to return the formula's
                    // own value.
                    const QString block = u"if "_s + generated.formula + u" = "_s + generated.formula
                        + u" then "_s + generated.formula + u" else 0 end if"_s;
                    if (outcome(block) != expected)
                        found << block + u" -> "_s + outcome(block) + u", expected "_s + expected;
                }
            }
            return found;
        });
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    void adversarialInputs_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("result");
        const QString tooDeep = u"error Error: Formula nested too deeply"_s;
        QTest::newRow("deep parentheses")
            << u"("_s.repeated(100000) + u"1"_s + u")"_s.repeated(100000) << tooDeep;
        QTest::newRow("unbalanced parentheses") << u"("_s.repeated(100000) << tooDeep;
        QTest::newRow("deep blocks") << u"if 1 = 1 then "_s.repeated(3000) + u"1"_s
                + u" end if"_s.repeated(3000)
                                     << tooDeep;
        QTest::newRow("deep conditions")
            << u"if "_s.repeated(3000) + u"1 = 1"_s + u" then 1 end if = 1"_s.repeated(3000) << tooDeep;
        QTest::newRow("blocks at the nesting limit") << u"if 1 = 1 then "_s.repeated(Parser::MaxNestingDepth)
                + u"7"_s + u" end if"_s.repeated(Parser::MaxNestingDepth)
                                                     << u"number 7"_s;
        // 0 / 0 makes two levels and each + 1 adds one, so MaxTreeDepth - 2 additions fill the
        // limit exactly. The sum is not a number, hence the result is its text form, passed out
        // through the blocks unchanged.
        QTest::newRow("deepest tree inside the deepest blocks")
            << u"if 1 = 1 then "_s.repeated(Parser::MaxNestingDepth - 1) + u"0 / 0"_s
                + u" + 1"_s.repeated(Parser::MaxTreeDepth - 2)
                + u" end if"_s.repeated(Parser::MaxNestingDepth - 1)
            << u"text DIV 0"_s + u" 1 + "_s.repeated(Parser::MaxTreeDepth - 2);
        QTest::newRow("text form at the tree limit")
            << u"0 / 0"_s + u" + 1"_s.repeated(Parser::MaxTreeDepth - 2)
            << u"text DIV 0"_s + u" 1 + "_s.repeated(Parser::MaxTreeDepth - 2);
        QTest::newRow("deep blocks under parentheses")
            << u"(if 1 = 1 then "_s.repeated(500) + u"1"_s + u" end if)"_s.repeated(500) << tooDeep;
        QTest::newRow("many signs") << u"-"_s.repeated(200000) + u"1"_s << tooDeep;
        // Depth needs no parentheses: a sum is left associative, so each further term puts the
        // tree built so far one level down.
        QTest::newRow("long sum") << u"1"_s + u" + 1"_s.repeated(200000) << tooDeep;
        // Has about as many ones as the row above, but in 200 groups of 1000. The first group
        // gives 1000 levels and the products add 200, which is accepted, and 1000 to the power of
        // 200 overflows to infinity.
        QTest::newRow("long sum in parentheses")
            << (u"("_s + u"1"_s + u" + 1"_s.repeated(999) + u")"_s + u" * "_s).repeated(200) + u"1"_s
            << u"number Infinity"_s;
        // 5000 open blocks are past the nesting limit too, yet the missing 'end if' is the error
        // reported.
        QTest::newRow("unbalanced blocks")
            << u"if 1 = 1 then "_s.repeated(5000) << u"error Error: 'if' without subsequent 'end if'"_s;
        QTest::newRow("false unbalanced blocks")
            << u"if 0 = 1 then "_s.repeated(5000) << u"error Error: 'if' without subsequent 'end if'"_s;
        QTest::newRow("end ifs alone") << u"end if "_s.repeated(
            5000) << u"error Error: Improper string literal near end, use double quotes instead"_s;
        QTest::newRow("long else-if chain")
            << u"if 0 = 1 then 0 "_s + u"else if 0 = 1 then 1 "_s.repeated(50000) + u"else 7 end if"_s
            << u"number 7"_s;
        QTest::newRow("many blocks in a row")
            << u"if 0 = 1 then 1 end if "_s.repeated(50000) + u"3"_s << u"number 3"_s;
        QTest::newRow("huge number") << u"9"_s.repeated(100000) << u"number Infinity"_s;
        QTest::newRow("huge fraction") << u"0."_s + u"0"_s.repeated(100000) + u"1"_s << u"number 0"_s;
        QTest::newRow("long literal")
            << u"\""_s + u"a"_s.repeated(1000000) + u"\" = \"b\""_s << u"number 0"_s;
        QTest::newRow("long blanks") << u" "_s.repeated(1000000) + u"2"_s << u"number 2"_s;
        QTest::newRow("many ifs") << u"if"_s.repeated(100000)
                                  << u"error Error: 'if' without subsequent 'then'"_s;
        QTest::newRow("many ifs with a then")
            << u"if"_s.repeated(100000) + u" then"_s << u"error Error: 'if' without subsequent 'end if'"_s;
    }
    void adversarialInputs()
    {
        QFETCH(QString, formula);
        QFETCH(QString, result);
        const QStringList findings = onSmallStack([&formula, &result] {
            const QString actual = outcome(formula);
            // An outcome can be very long, as a text form grows with its formula, so the finding
            // is cut to 300 characters.
            return actual == result ? QStringList() : QStringList{actual.left(300)};
        });
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_FormulaFuzz)
#include "tst_FormulaFuzz.moc"
