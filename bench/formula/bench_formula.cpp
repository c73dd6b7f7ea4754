// Evaluates a typical section formula the way the scoring passes do (a new scanner and parser per
// evaluation, the conditional block resolved while scanning) and prints evaluations per second.

#include "platform/core/NumberText.h"
#include "scoring/formula/CompiledExpression.h"
#include "scoring/formula/ExpressionError.h"
#include "scoring/formula/Parser.h"
#include "scoring/formula/Scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// A section formula after its tags have been replaced by values (each set between blanks).
const QString kSectionFormula
    = u"if  42.5  +  17  +  8.25  >=  60 AND  3  <  5 then ( 42.5  +  17  +  8.25 ) / "
      u" 80  * 100 else if  42.5  >  40 then 50 else 0 end if"_s;
// The same kind of arithmetic without a block, whose tree can be parsed once and executed often.
const QString kPlainFormula = u"( 42.5  +  17  +  8.25 ) /  80  * 100 - ( 3  *  2 ) + ( 1  >=  0 )"_s;

constexpr int kRuns = 100000;

double perSecond(qint64 nanoseconds, int runs)
{
    return nanoseconds > 0 ? runs * 1e9 / double(nanoseconds) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    try {
        QVariant last;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRuns; ++i)
            last = Parser::evaluateFormula(kSectionFormula);
        const qint64 blockNs = timer.nsecsElapsed();
        out << "section formula with a conditional block: " << kRuns << " evaluations in "
            << blockNs / 1000000 << " ms, " << qRound64(perSecond(blockNs, kRuns)) << " evaluations/s, value "
            << CompiledExpression::resultText(last) << Qt::endl;

        timer.restart();
        for (int i = 0; i < kRuns; ++i)
            last = Parser::evaluateFormula(kPlainFormula);
        const qint64 plainNs = timer.nsecsElapsed();
        out << "plain formula, scanned and parsed each time: " << qRound64(perSecond(plainNs, kRuns))
            << " evaluations/s, value " << CompiledExpression::resultText(last) << Qt::endl;

        Scanner scanner(kPlainFormula);
        Parser parser(scanner);
        CompiledExpression compiled = parser.parse();
        timer.restart();
        double sum = 0;
        for (int i = 0; i < kRuns; ++i)
            sum += compiled.execute().toDouble();
        const qint64 executeNs = timer.nsecsElapsed();
        out << "plain formula, parsed once and executed: " << qRound64(perSecond(executeNs, kRuns))
            << " executions/s, sum " << NumberText::toText(sum) << Qt::endl;
    } catch (const ExpressionError &error) {
        out << "formula failed: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
