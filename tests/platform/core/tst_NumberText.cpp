/*
 * Checks the conversion between doubles and text in both directions. toText switches to an
 * exponent for very large and very small values, toPlainText writes those out in full, and
 * toNumber reads either form back or gives an empty optional. Tables fix the edges of each rule,
 * and a last test sends random doubles through both forms and compares the bits.
 */
#include "platform/core/NumberText.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;
using namespace qtx;

// Lets an optional serve as a column type in the test data, where values are stored as QVariant.
Q_DECLARE_METATYPE(std::optional<double>)

class tst_NumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void toText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // The sign of a negative zero is dropped, which the round trip at the end has to allow
        // for.
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("integer") << 5.0 << u"5"_s;
        QTest::newRow("hundred") << 100.0 << u"100"_s;
        QTest::newRow("half") << 0.5 << u"0.5"_s;
        QTest::newRow("negative") << -12.34 << u"-12.34"_s;
        QTest::newRow("no trailing zeros") << 85.50 << u"85.5"_s;
        // The sum is a different double from 0.3, so it takes 17 digits to tell them apart; 0.1
        // alone needs just one.
        QTest::newRow("shortest that reads back") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        QTest::newRow("third") << 1.0 / 3 << u"0.3333333333333333"_s;
        QTest::newRow("1.005 as stored") << 1.005 << u"1.005"_s;
        QTest::newRow("2^53") << 9007199254740992.0 << u"9007199254740992"_s;
        QTest::newRow("largest plain") << 1e20 << u"100000000000000000000"_s;
        // The 17 significant digits are followed by four zeros to reach the 21 places of the
        // number.
        QTest::newRow("plain with padding zeros") << 1.2345678901234568e20 << u"123456789012345680000"_s;
        // Still 21 digits, the longest whole number written plainly; 1e21 would need 22.
        QTest::newRow("just below 1e21") << 999999999999999900000.0 << u"999999999999999900000"_s;
        QTest::newRow("1e21 switches to exponent") << 1e21 << u"1e+21"_s;
        QTest::newRow("exponent with digits") << 1.5e22 << u"1.5e+22"_s;
        // The lower edge: 1e-6 is written out, while 1e-7 below takes the exponent form.
        QTest::newRow("smallest plain") << 1e-6 << u"0.000001"_s;
        QTest::newRow("plain small with digits") << 1.234e-6 << u"0.000001234"_s;
        QTest::newRow("1e-7 switches to exponent") << 1e-7 << u"1e-7"_s;
        QTest::newRow("small with digits") << 1.5e-7 << u"1.5e-7"_s;
        QTest::newRow("negative small") << -1e-7 << u"-1e-7"_s;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << u"1.7976931348623157e+308"_s;
        // One digit is enough here, since no other double lies nearer to 5e-324.
        QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << u"5e-324"_s;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"NaN"_s;
        QTest::newRow("infinity") << inf << u"Infinity"_s;
        QTest::newRow("negative infinity") << -inf << u"-Infinity"_s;
    }
    void toText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::toText(value), text);
    }

    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("number");
        const double inf = std::numeric_limits<double>::infinity();
        const std::optional<double> none;
        // Text without content counts as the number 0, not as a failure; none is kept for text
        // that is no number.
        QTest::newRow("empty reads 0") << u""_s << std::optional<double>(0);
        QTest::newRow("blanks read 0") << u" \t "_s << std::optional<double>(0);
        QTest::newRow("null reads 0") << QString() << std::optional<double>(0);
        QTest::newRow("integer") << u"5"_s << std::optional<double>(5);
        QTest::newRow("surrounding blanks") << u" 5 "_s << std::optional<double>(5);
        QTest::newRow("signed") << u"-0.5"_s << std::optional<double>(-0.5);
        QTest::newRow("plus sign") << u"+3"_s << std::optional<double>(3);
        QTest::newRow("exponent") << u"1e3"_s << std::optional<double>(1000);
        QTest::newRow("exponent form it prints") << u"1.5e-7"_s << std::optional<double>(1.5e-7);
        QTest::newRow("capital exponent") << u"2E+2"_s << std::optional<double>(200);
        QTest::newRow("leading point") << u".5"_s << std::optional<double>(0.5);
        QTest::newRow("trailing point") << u"5."_s << std::optional<double>(5);
        QTest::newRow("infinity") << u"Infinity"_s << std::optional<double>(inf);
        QTest::newRow("negative infinity") << u"-Infinity"_s << std::optional<double>(-inf);
        // Too large is not an error either: the value becomes infinite and keeps its sign.
        QTest::newRow("overflow") << u"1e400"_s << std::optional<double>(inf);
        QTest::newRow("negative overflow") << u"-1e400"_s << std::optional<double>(-inf);
        // A 1 with 400 zeros is 1e400, past the largest double of about 1.8e308, so the same rule
        // must hold without an exponent.
        QTest::newRow("long integer overflow") << u"1"_s + u"0"_s.repeated(400) << std::optional<double>(inf);
        QTest::newRow("underflow") << u"1e-400"_s << std::optional<double>(0);
        // This is 1e-401, far below the smallest denormal, and so reads as 0.
        QTest::newRow("long fraction underflow")
            << u"0."_s + u"0"_s.repeated(400) + u"1"_s << std::optional<double>(0);
        QTest::newRow("word") << u"abc"_s << none;
        // The text must be a number to its end; a valid beginning is not enough.
        QTest::newRow("trailing garbage") << u"5x"_s << none;
        QTest::newRow("two numbers") << u"1 2"_s << none;
        // Neither 16 nor the leading 0 is taken from this.
        QTest::newRow("hex") << u"0x10"_s << none;
        // Infinity is accepted as a full word, but not in the short form that C functions read.
        QTest::newRow("C infinity") << u"inf"_s << none;
        // toText writes NaN, yet it does not read back, so this is the one result of toText in
        // these tables that toNumber refuses.
        QTest::newRow("not a number") << u"NaN"_s << none;
        QTest::newRow("point alone") << u"."_s << none;
        QTest::newRow("sign alone") << u"-"_s << none;
        QTest::newRow("exponent alone") << u"e5"_s << none;
        QTest::newRow("exponent without digits") << u"1e"_s << none;
        QTest::newRow("text form of a division") << u"DIV 0"_s << none;
        // An Arabic-Indic digit one, which Unicode counts as a digit but toNumber does not.
        QTest::newRow("non-Latin digits") << u"\u0661"_s << none;
    }
    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, number);
        // An empty optional differs from one holding 0, so a refused text cannot pass for a zero.
        QCOMPARE(NumberText::toNumber(text), number);
    }

    void toPlainText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside the plain range as toText") << 85.5 << u"85.5"_s;
        QTest::newRow("1e21") << 1e21 << u"1000000000000000000000"_s;
        QTest::newRow("large with digits") << 1.5e22 << u"15000000000000000000000"_s;
        QTest::newRow("1e-7") << 1e-7 << u"0.0000001"_s;
        // The residue is about 5.55e-17, hence 16 zeros after the point before the first digit.
        QTest::newRow("sum residue") << 0.1 + 0.2 - 0.3 << u"0.00000000000000005551115123125783"_s;
        QTest::newRow("negative small") << -1.5e-7 << u"-0.00000015"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
    }
    void toPlainText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::toPlainText(value), text);
    }

    // Every finite double, whatever its magnitude, must read back bit for bit from its text.
    void textReadsBackAsTheSameValue()
    {
        // A fixed seed, so that a failing value turns up again on the next run.
        QRandomGenerator random(20261226);
        for (int i = 0; i < 200000; ++i) {
            // Random bits rather than random numbers spread the values over the whole range of
            // exponents, tiny and huge alike.
            const quint64 bits = random.generate64();
            double value = 0;
            // Copying the bytes is the defined way to view an integer's bits as a double.
            std::memcpy(&value, &bits, sizeof value);
            // About one pattern in 2048 has the exponent of infinity or NaN; NaN has no text that
            // reads back, so these are passed over.
            if (!std::isfinite(value))
                continue;
            for (const QString &text : {NumberText::toText(value), NumberText::toPlainText(value)}) {
                const std::optional<double> back = NumberText::toNumber(text);
                QVERIFY2(back.has_value(), qPrintable(text));
                // Bits are compared because == would also pass for zeros of opposite sign. Zero
                // itself is compared by value: -0.0 is written as 0 and comes back positive, with
                // other bits.
                if (value != 0)
                    QVERIFY2(std::memcmp(&*back, &value, sizeof value) == 0, qPrintable(text));
                else
                    QCOMPARE(*back, 0.0);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"
