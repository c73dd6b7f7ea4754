#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace qtx {

// Reads a wire date text ("3/7/2024 9:5:3 AM") back into a local date-time.
class QTXDateFormatter
{
public:
    class ParseError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws ParseError when the text has no time or no meridian piece, or a
    // piece that is not a number.
    [[nodiscard]] static QDateTime dateStringToObject(const QString &text);
};

} // namespace qtx
