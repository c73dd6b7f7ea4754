#pragma once

namespace qtx {

// Where the toolkit measures text through fontconfig, the first text
// measured waits for fontconfig to read its whole configuration: dozens of
// files, several milliseconds of a cold start. Begun on a thread of its own
// as the process starts, that reading overlaps the toolkit's own start-up,
// and whatever registers the first font waits for it first. Elsewhere both
// calls do nothing.
class FontConfigWarmUp
{
public:
    // At most once a process; later calls do nothing.
    static void begin();
    // Returns once begin()'s reading has ended, at once when none was begun.
    static void wait();
};

} // namespace qtx
