/*
 * Provides the one shared system clock, built on first use.
 */
#include "platform/core/Clock.h"

namespace qtx {

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace qtx
