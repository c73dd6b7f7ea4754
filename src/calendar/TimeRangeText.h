#pragma once

#include <QString>
#include <QTime>

namespace qtx {

// The time texts of blackouts and daily windows: two clock times of the
// 24-hour day, "HH:MM-HH:MM".
class TimeRangeText
{
public:
    enum class Kind {
        NoRange, // no "-": the whole day (a blackout) or the default window
        Range,
        Unreadable, // a piece that is no clock time
    };

    struct Parsed {
        Kind kind = Kind::NoRange;
        QTime start;
        QTime end;
        // The end came before the start and was moved to 23:59.
        bool endMoved = false;
    };

    TimeRangeText() = delete;

    // A blackout's time: an empty start hour or minute is 0, an empty end
    // hour 23 and an empty end minute 59 ("09:00-" blocks the rest of the day).
    [[nodiscard]] static Parsed parseBlackout(const QString &text);
    // A daily window: the same, but an end without minutes is on the hour.
    [[nodiscard]] static Parsed parseWindow(const QString &text);

private:
    static Parsed parse(const QString &text, int defaultEndMinute);
};

} // namespace qtx
