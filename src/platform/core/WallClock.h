#pragma once

#include <QDateTime>

namespace qtx {

// A day and a wall-clock time as one date-time, the way a person reads a
// clock. A time the clocks skip at a spring-forward change does not exist; it
// is moved on by the length of the gap (02:30 becomes 03:30) instead of
// giving no date-time at all.
class WallClock
{
public:
    // In the time zone or offset of `like`; in local time when it is not valid.
    [[nodiscard]] static QDateTime at(QDate day, QTime time, const QDateTime &like = {});
};

} // namespace qtx
