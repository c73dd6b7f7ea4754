// Evaluates typical section formulas the way the scoring passes do and sets the
// figures beside a hand-written evaluator of the same texts. A run substitutes
// few distinct values, so the texts repeat; the engine's cost on a text it has
// never seen is printed too.

#include "bench/BenchSupport.h"
#include "platform/core/NumberText.h"
#include "scoring/ScoreArithmetic.h"
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

using bench::median;

// With 40 variants each text comes up 2,500 times in a pass. The odd number of rounds gives a true
// middle round.
constexpr int kRuns = 100000;
constexpr int kRounds = 7;
// Distinct substituted texts per formula: one audit's sections and their answer states.
constexpr int kVariants = 40;

// A section formula after its tags have been replaced by values (each set between blanks).
QString sectionFormula(int variant)
{
    // Variants 0 to 39 give 40 to 49.75. Adding 25.25 puts each of them above 60, so the first
    // branch is chosen every time: variant 0 gives 65.25 / 80 * 100 = 81.5625.
    const QString a = NumberText::toText(40 + variant * 0.25);
    return u"if  "_s + a + u"  +  17  +  8.25  >=  60 AND  3  <  5 then ( "_s + a
        + u"  +  17  +  8.25 ) /  80  * 100 else if  "_s + a + u"  >  40 then 50 else 0 end if"_s;
}

// The same kind of arithmetic without a block.
QString plainFormula(int variant)
{
    // The comparison in brackets counts as the number 1, so variant 0 gives 81.5625 - 6 + 1 =
    // 76.5625.
    return u"( "_s + NumberText::toText(40 + variant * 0.25)
        + u"  +  17  +  8.25 ) /  80  * 100 - ( 3  *  2 ) + ( 1  >=  0 )"_s;
}

// The baseline: a direct recursive-descent evaluator of these formulas over the
// text's bytes, with no tree, no tokens kept and no text results.
class DirectEvaluator
{
public:
    // The cursor and end pointers point into m_bytes, the evaluator's own Latin-1 copy, so the
    // text passed in need not outlive the constructor.
    explicit DirectEvaluator(const QString &text)
        : m_bytes(text.toLatin1())
        , m_at(m_bytes.constData())
        , m_end(m_at + m_bytes.size())
    { }

    // Evaluation moves the cursor and nothing sets it back, so an evaluator serves one call. Text
    // left after the statement is not looked at.
    double evaluate() { return statement(); }

private:
    void skipBlanks()
    {
        while (m_at < m_end && *m_at == ' ')
            ++m_at;
    }

    // Takes the word if it comes next and otherwise moves past blanks only, so the caller can try
    // another word. The word must be given in lower case: setting bit 0x20 turns the text's
    // capitals into small letters, as 'A' (0x41) into 'a' (0x61).
    bool keyword(std::string_view word)
    {
        skipBlanks();
        if (m_end - m_at < qsizetype(word.size()))
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if ((m_at[i] | 0x20) != word[i])
                return false;
        }
        m_at += word.size();
        return true;
    }

    // Tries one character, or two when second is given. If the second does not fit, the cursor
    // still stands on the first, so '>' can be tried after '>=' has failed.
    bool symbol(char first, char second = 0)
    {
        skipBlanks();
        if (m_at >= m_end || *m_at != first)
            return false;
        if (second) {
            if (m_at + 1 >= m_end || m_at[1] != second)
                return false;
            ++m_at;
        }
        ++m_at;
        return true;
    }

    // Both branches are evaluated whatever the condition says: with no tree, reading a branch is
    // the only way to move the cursor past it. The result of the branch not chosen is dropped.
    double statement()
    {
        if (!keyword("if"))
            return logical();
        // Only exactly 1 counts as true, which is what comparisons, "and" and "or" yield; a
        // condition of 2 is false.
        const bool condition = logical() == 1.0;
        keyword("then");
        const double chosen = statement();
        // A block without "else" yields 0 when its condition fails.
        double otherwise = 0;
        if (keyword("else"))
            otherwise = statement();
        // The closing words are optional. In "else if" chains the inner statement takes the single
        // "end if", and the outer one then finds none.
        if (keyword("end"))
            keyword("if");
        return condition ? chosen : otherwise;
    }

    // "and" and "or" have equal rank and go from left to right: 1 or 0 and 0 is (1 or 0) and 0,
    // which is 0. The right side is read even when the left already decides, to move the cursor
    // on.
    double logical()
    {
        double left = comparison();
        for (;;) {
            if (keyword("and")) {
                const double right = comparison();
                left = (left == 1.0 && right == 1.0) ? 1 : 0;
            } else if (keyword("or")) {
                const double right = comparison();
                left = (left == 1.0 || right == 1.0) ? 1 : 0;
            } else {
                return left;
            }
        }
    }

    double comparison()
    {
        double left = sum();
        for (;;) {
            // Two-character signs are tried first; otherwise '>' would match the start of '>=' and
            // leave '=' where a number should begin. Chains compare the previous result: 5 > 3 > 2
            // becomes 1 > 2, which is 0.
            if (symbol('>', '='))
                left = left >= sum() ? 1 : 0;
            else if (symbol('<', '='))
                left = left <= sum() ? 1 : 0;
            else if (symbol('!', '='))
                left = left != sum() ? 1 : 0;
            else if (symbol('>'))
                left = left > sum() ? 1 : 0;
            else if (symbol('<'))
                left = left < sum() ? 1 : 0;
            else if (symbol('='))
                left = left == sum() ? 1 : 0;
            else
                return left;
        }
    }

    // Looping rather than recursing on the right keeps subtraction left to right: 10 - 3 - 2 is 5,
    // not 9.
    double sum()
    {
        double left = product();
        for (;;) {
            if (symbol('+'))
                left += product();
            else if (symbol('-'))
                left -= product();
            else
                return left;
        }
    }

    // Division follows double arithmetic, so a zero divisor gives an infinity or NaN and no error.
    double product()
    {
        double left = factor();
        for (;;) {
            if (symbol('*'))
                left *= factor();
            else if (symbol('/'))
                left /= factor();
            else
                return left;
        }
    }

    double factor()
    {
        // Brackets hold a whole statement, so a comparison or a conditional block can stand as an
        // operand.
        if (symbol('(')) {
            const double value = statement();
            symbol(')');
            return value;
        }
        if (symbol('-'))
            return -factor();
        // from_chars accepts no leading blanks, so they are skipped first.
        skipBlanks();
        double value = 0;
        // Where no number stands, from_chars leaves value at 0 and returns the position it was
        // given, so a missing operand reads as 0 and the cursor stays.
        const auto [next, ec] = std::from_chars(m_at, m_end, value);
        m_at = next;
        return value;
    }

    // Must stay ahead of the two pointers: members are initialised in the order declared, and the
    // pointers are taken from these bytes.
    QByteArray m_bytes;
    const char *m_at;
    const char *m_end;
};

// Turns the time of one pass of kRuns evaluations into a rate: 50,000,000 ns gives 2,000,000 per
// second. A time of 0 gives 0 instead of a division by zero.
double perSecond(qint64 nanoseconds)
{
    return nanoseconds > 0 ? kRuns * 1e9 / double(nanoseconds) : 0;
}

// Nanoseconds per pass, indexed by round, so that equal indexes belong to the same round.
struct Figures {
    std::vector<double> engine, fresh, direct;
};

// Each pass builds its own text, so every evaluation gets a new copy of one of the variants.
qint64 timeRuns(const QStringList &texts, const std::function<double(const QString &)> &evaluate, double *sum)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRuns; ++i) {
        // QString copies share their buffer, so the text is built from pointer and length to get
        // characters of its own.
        const QString &variant = texts.at(i % texts.size());
        *sum += evaluate(QString(variant.constData(), variant.size()));
    }
    return timer.nsecsElapsed();
}

void measure(QTextStream &out, const char *label, const std::function<QString(int)> &make)
{
    QStringList texts;
    for (int v = 0; v < kVariants; ++v)
        texts.append(make(v));
    // The engine and the baseline must agree before their times mean anything.
    for (const QString &text : std::as_const(texts)) {
        // The uncached call makes the engine really work the text out. The doubles are compared
        // exactly, so both sides must round alike at every step.
        const double engine = ScoreArithmetic::evaluateUncached(text).value.toDouble();
        const double direct = DirectEvaluator(text).evaluate();
        if (engine != direct) {
            out << "the evaluators differ on " << text << ": " << engine << " and " << direct << Qt::endl;
            std::exit(1);
        }
    }
    Figures figures;
    double sum = 0;
    // The three ways take turns within each round, so a slow spell of the machine tends to touch
    // all of them.
    for (int round = 0; round < kRounds; ++round) {
        figures.engine.push_back(double(timeRuns(
            texts, [](const QString &text) { return ScoreArithmetic::evaluate(text).value.toDouble(); },
            &sum)));
        figures.fresh.push_back(double(timeRuns(
            texts,
            [](const QString &text) { return ScoreArithmetic::evaluateUncached(text).value.toDouble(); },
            &sum)));
        figures.direct.push_back(double(timeRuns(
            texts, [](const QString &text) { return DirectEvaluator(text).evaluate(); }, &sum)));
    }
    std::vector<double> ratios, freshRatios;
    for (int round = 0; round < kRounds; ++round) {
        // Ratios are formed within a round and their median is taken afterwards, which is not the
        // same as dividing the two medians.
        ratios.push_back(figures.engine[round] / figures.direct[round]);
        freshRatios.push_back(figures.fresh[round] / figures.direct[round]);
    }
    const auto range = [](const std::vector<double> &values) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return u"%1-%2"_s.arg(*low, 0, 'f', 2).arg(*high, 0, 'f', 2);
    };
    out << label << ", " << kVariants << " texts, " << kRuns << " evaluations, " << kRounds
        << " rounds (medians):" << Qt::endl;
    out << "  as the passes evaluate (results kept by text): "
        << qRound64(perSecond(qint64(median(figures.engine)))) << " evaluations/s" << Qt::endl;
    out << "  every text scanned, parsed and executed anew:  "
        << qRound64(perSecond(qint64(median(figures.fresh)))) << " evaluations/s" << Qt::endl;
    out << "  hand-written direct evaluator:                 "
        << qRound64(perSecond(qint64(median(figures.direct)))) << " evaluations/s" << Qt::endl;
    out << "  ratio passes / direct:  " << QString::number(median(ratios), 'f', 2) << " (range "
        << range(ratios) << ")" << Qt::endl;
    out << "  ratio anew / direct:    " << QString::number(median(freshRatios), 'f', 2) << " (range "
        << range(freshRatios) << ")" << Qt::endl;
    // The sum covers all three ways over every round, 2,100,000 results per formula. Printing it
    // keeps the results in use, so the work cannot be dropped as unused.
    out << "  checksum " << NumberText::toText(sum) << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    try {
        measure(out, "section formula with a conditional block", sectionFormula);
        measure(out, "plain formula", plainFormula);

        // Scanning and parsing happen once, outside the clock, which leaves the cost of execution
        // alone. At 76.5625 each, 100,000 executions should sum to 7,656,250.
        Scanner scanner(plainFormula(0));
        Parser parser(scanner);
        CompiledExpression compiled = parser.parse();
        QElapsedTimer timer;
        timer.start();
        double sum = 0;
        for (int i = 0; i < kRuns; ++i)
            sum += compiled.execute().toDouble();
        const qint64 executeNs = timer.nsecsElapsed();
        out << "plain formula, parsed once and executed: " << qRound64(perSecond(executeNs))
            << " executions/s, sum " << NumberText::toText(sum) << Qt::endl;
    } catch (const ExpressionError &error) {
        out << "formula failed: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
