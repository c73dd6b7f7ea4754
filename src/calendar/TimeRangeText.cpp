#include "calendar/TimeRangeText.h"

#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A piece that is empty or missing takes the default; anything else must be
// a plain whole number.
std::optional<int> number(const QStringList &pieces, qsizetype index, int fallback)
{
    const QString piece = pieces.value(index).trimmed();
    if (piece.isEmpty())
        return fallback;
    bool ok = false;
    const int value = piece.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QTime> clockTime(const QString &text, int defaultHour, int defaultMinute)
{
    const QStringList pieces = text.split(u':');
    const std::optional<int> hour = number(pieces, 0, defaultHour);
    const std::optional<int> minute = number(pieces, 1, defaultMinute);
    if (!hour || !minute)
        return std::nullopt;
    const QTime time(*hour, *minute);
    if (!time.isValid())
        return std::nullopt;
    return time;
}
} // namespace

TimeRangeText::Parsed TimeRangeText::parseBlackout(const QString &text)
{
    return parse(text, 59);
}

TimeRangeText::Parsed TimeRangeText::parseWindow(const QString &text)
{
    return parse(text, 0);
}

TimeRangeText::Parsed TimeRangeText::parse(const QString &text, int defaultEndMinute)
{
    Parsed parsed;
    if (!text.contains(u'-'))
        return parsed;
    const QStringList sides = text.split(u'-');
    const std::optional<QTime> start = clockTime(sides.value(0), 0, 0);
    const std::optional<QTime> end = clockTime(sides.value(1), 23, defaultEndMinute);
    if (!start || !end) {
        parsed.kind = Kind::Unreadable;
        return parsed;
    }
    parsed.kind = Kind::Range;
    parsed.start = *start;
    parsed.end = *end;
    // A range across midnight has no meaning here; it runs to the end of its day.
    if (parsed.end < parsed.start) {
        parsed.end = QTime(23, 59);
        parsed.endMoved = true;
    }
    return parsed;
}

} // namespace qtx
