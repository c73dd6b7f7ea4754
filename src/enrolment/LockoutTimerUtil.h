#pragma once

#include <QString>

namespace qtx {

// The countdown text of a lock-out: the text of "LockoutCountdown" with the
// minutes and seconds that remain.
class LockoutTimerUtil
{
public:
    static constexpr QLatin1StringView COUNTDOWN_KEY{"LockoutCountdown"};

    LockoutTimerUtil() = delete;

    // remaining = total - elapsed seconds; the first "_min_" becomes the whole
    // minutes and the first "_sec_" the seconds left over, without leading zeros.
    [[nodiscard]] static QString convertRemainingTime(int total, int elapsed);
    // The same for the text of another key.
    [[nodiscard]] static QString convertRemainingTime(int total, int elapsed, const QString &key);
};

} // namespace qtx
