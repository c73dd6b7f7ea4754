/*
 * Checks the arithmetic of a plus or minus step, which takes a text and returns the stepped number
 * as text, and the reading of the number to start from. Both tests run from tables, and no
 * database or widget is needed.
 */
#include "answers/StepperArithmetic.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_StepperArithmetic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void steps_data();
    void steps();
    void initialValue_data();
    void initialValue();
};

void tst_StepperArithmetic::steps_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty +") << QString() << true << u"1"_s;
    QTest::newRow("empty -") << QString() << false << u"-1"_s;
    QTest::newRow("blank counts as 0") << u"   "_s << true << u"1"_s;
    // Text that is no number is not treated like blank text: plus gives 0 here but 1 for a blank,
    // while minus gives -1 for both.
    QTest::newRow("no number +") << u"abc"_s << true << u"0"_s;
    QTest::newRow("no number -") << u"abc"_s << false << u"-1"_s;
    // The whole text must parse; reading only the leading 12 would give 13.
    QTest::newRow("number with a tail is no number") << u"12a"_s << true << u"0"_s;
    QTest::newRow("-1 +") << u"-1"_s << true << u"0"_s;
    QTest::newRow("0 -") << u"0"_s << false << u"-1"_s;
    QTest::newRow("fraction stays a fraction") << u"2.5"_s << true << u"3.5"_s;
    // In doubles 1.1 - 1 is slightly more than 0.1, and the text keeps every digit needed to read
    // the same double back.
    QTest::newRow("shortest text of the real") << u"1.1"_s << false << u"0.10000000000000009"_s;
    QTest::newRow("blanks around are ignored") << u" 7 "_s << true << u"8"_s;
    QTest::newRow("no lower bound") << u"-1000000"_s << false << u"-1000001"_s;
    QTest::newRow("exponent read as written") << u"1e3"_s << true << u"1001"_s;
}

void tst_StepperArithmetic::steps()
{
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    QCOMPARE(up ? StepperArithmetic::increment(before) : StepperArithmetic::decrement(before), after);
}

void tst_StepperArithmetic::initialValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("missing") << QString() << true << 0.0;
    QTest::newRow("empty") << u""_s << true << 0.0;
    QTest::newRow("12") << u"12"_s << true << 12.0;
    QTest::newRow("blanks around") << u" 4.25 "_s << true << 4.25;
    QTest::newRow("abc") << u"abc"_s << false << 0.0;
}

void tst_StepperArithmetic::initialValue()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // An empty optional means the text is no number, while a missing or empty text reads as 0.0,
    // so callers can tell the two apart.
    const std::optional<double> read = StepperArithmetic::initialValue(text);
    QCOMPARE(read.has_value(), isNumber);
    if (read)
        QCOMPARE(*read, value);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_StepperArithmetic)
#include "tst_StepperArithmetic.moc"
