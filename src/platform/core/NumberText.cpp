/*
 * Converts doubles to their shortest round-trip decimal text and back. Both text forms go through
 * format(), which takes the digits and exponent from std::to_chars and lays them out itself.
 * toNumber() checks the grammar by hand before std::from_chars computes the value, and overflows()
 * settles the results that a double cannot hold.
 */
#include "platform/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Decimal point position beyond which plain notation would need more than 21 digits, and the
// smallest one that still prints as 0.000001: the same bounds scripting runtimes use, so stored
// texts match what the server side prints.
constexpr int kPlainMaxPoint = 21;
// 0.000001 has exponent -6 and so point -5, the last plain case; 1e-7 gives -6 and takes exponent
// notation.
constexpr int kPlainMinPoint = -5;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The magnitude a syntactically valid decimal that from_chars found out of range stands for:
// true when it overflows, false when it underflows.
bool overflows(std::string_view text)
{
    qsizetype i = 0;
    if (i < qsizetype(text.size()) && (text[i] == '+' || text[i] == '-'))
        ++i;
    // "123.4" gives 3 and "0.001" gives -2.
    qint64 magnitude = 0; // decimal exponent of the first significant digit, plus one
    bool seenSignificant = false;
    bool afterPoint = false;
    for (; i < qsizetype(text.size()) && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (!seenSignificant) {
            if (text[i] != '0') {
                seenSignificant = true;
                if (!afterPoint)
                    magnitude = 1;
            } else if (afterPoint) {
                // Each zero between the point and the first significant digit lowers the magnitude
                // by one.
                --magnitude;
            }
        } else if (!afterPoint && magnitude < std::numeric_limits<qint32>::max()) {
            ++magnitude;
        }
    }
    qint64 exponent = 0;
    bool negativeExponent = false;
    if (i < qsizetype(text.size())) {
        ++i;
        if (text[i] == '+' || text[i] == '-')
            negativeExponent = text[i++] == '-';
        for (; i < qsizetype(text.size()); ++i) {
            // Stops growing once past the 32-bit range, so a very long exponent cannot overflow
            // the 64-bit sum below.
            if (exponent < std::numeric_limits<qint32>::max())
                exponent = exponent * 10 + (text[i] - '0');
        }
    }
    // "1e400" gives 1 + 400, above zero, so it overflows; "1e-400" gives 1 - 400, so it
    // underflows.
    return magnitude + (negativeExponent ? -exponent : exponent) > 0;
}

} // namespace

QString NumberText::toText(double value)
{
    return format(value, false);
}

QString NumberText::toPlainText(double value)
{
    return format(value, true);
}

QString NumberText::format(double value, bool plainOnly)
{
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value > 0 ? u"Infinity"_s : u"-Infinity"_s;
    // Negative zero also compares equal to 0, so it loses its sign here.
    if (value == 0)
        return u"0"_s;

    // Shortest round-trip digits in scientific form, e.g. "-1.2345e+02".
    std::array<char, 64> buffer{};
    // The longest shortest-form double, such as "-1.7976931348623157e+308", takes 24 characters,
    // so the buffer always suffices.
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view scientific(buffer.data(), result.ptr - buffer.data());
    const bool negative = scientific.front() == '-';
    const auto ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePos)) {
        if (isDigit(c))
            digits.push_back(c);
    }
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(scientific.data() + ePos + 1 + (scientific[ePos + 1] == '+' ? 1 : 0),
        scientific.data() + scientific.size(), exponent);

    const int count = int(digits.size());
    const int point = exponent + 1; // digits before the decimal point
    std::string out;
    if (negative)
        out.push_back('-');
    // Whole numbers: 1500 has digits "15" and point 4, so two zeros are appended.
    if (count <= point && (plainOnly || point <= kPlainMaxPoint)) {
        out += digits;
        out.append(std::size_t(point - count), '0');
    } else if (0 < point && (plainOnly || point <= kPlainMaxPoint)) {
        // The point falls inside the digits: 123.45 has point 3, giving "123", "." and "45".
        out += digits.substr(0, std::size_t(point));
        out.push_back('.');
        out += digits.substr(std::size_t(point));
    } else if ((plainOnly || kPlainMinPoint <= point) && point <= 0) {
        out += "0.";
        // 0.00015 has digits "15" and point -3, so three zeros go between "0." and the digits.
        out.append(std::size_t(-point), '0');
        out += digits;
    } else {
        // Reached only when plainOnly is false, as the branches above then cover every point.
        // std::to_string writes the exponent without padding: "1.5e-7", not "1.5e-07".
        out.push_back(digits.front());
        if (count > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        out += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::optional<double> NumberText::toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;

    const QByteArray latin = trimmed.toLatin1();
    std::string_view view(latin.constData(), std::size_t(latin.size()));
    bool negative = false;
    std::string_view body = view;
    // The sign is taken off here because from_chars rejects a plus. A second sign stays in the
    // body and fails the digit check, so "--5" is no number.
    if (view.front() == '+' || view.front() == '-') {
        negative = view.front() == '-';
        body = view.substr(1);
    }
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Validate the whole text first: from_chars alone would accept "inf", "nan" and hex forms.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < body.size() && isDigit(body[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." and "e5" do not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < body.size() && isDigit(body[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left over, as in "12px", makes the whole text no number.
    if (i != body.size())
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // from_chars leaves value untouched when out of range, so the result is chosen here: infinity
    // or zero.
    if (result.ec == std::errc::result_out_of_range)
        value = overflows(body) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc() || result.ptr != body.data() + body.size())
        return std::nullopt;
    // The sign applies to zero and infinity too, so "-0" reads as negative zero.
    return negative ? -value : value;
}

} // namespace qtx
