/*
 * Turns a wire date into a local date-time by splitting it at blanks, slashes and colons,
 * converting the pieces to a 24-hour clock and letting Qt check the ranges. Failures throw
 * ParseError with the full text.
 */
#include "sync/wire/QTXDateFormatter.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
int number(const QString &piece, const QString &text)
{
    bool ok = false;
    const int v = piece.toInt(&ok, 10);
    // An empty piece fails here too, as it holds no number.
    if (!ok)
        throw QTXDateFormatter::ParseError("not a wire date: " + text.toStdString());
    return v;
}
} // namespace

QDateTime QTXDateFormatter::dateStringToObject(const QString &text)
{
    const QStringList pieces = text.split(u' ');
    if (pieces.size() < 3)
        throw ParseError("wire date without time or meridian: " + text.toStdString());
    const QStringList date = pieces.at(0).split(u'/');
    const QStringList time = pieces.at(1).split(u':');
    if (date.size() < 3 || time.size() < 3)
        throw ParseError("not a wire date: " + text.toStdString());

    int hour = number(time.at(0), text);
    // 12 PM stays 12, 3 PM becomes 15 and 12 AM becomes 0.
    if (pieces.at(2) == "PM"_L1) {
        if (hour != 12)
            hour += 12;
    } else if (hour == 12) {
        hour = 0;
    }
    // The wire order is month, day, year: 3/7/2024 is 7 March.
    const QDate day(number(date.at(2), text), number(date.at(0), text), number(date.at(1), text));
    const QTime clock(hour, number(time.at(1), text), number(time.at(2), text));
    if (!day.isValid() || !clock.isValid())
        throw ParseError("not a wire date: " + text.toStdString());
    return QDateTime(day, clock, Qt::LocalTime);
}

} // namespace qtx
