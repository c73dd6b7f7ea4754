#pragma once

namespace qtx {

// The colours of the enrolment screens' status lines, as 0xRRGGBB.
class StatusColorUtil
{
public:
    StatusColorUtil() = delete;

    static constexpr unsigned ERROR = 0xFF0000; // failures
    static constexpr unsigned STATUS = 0x0000FF; // progress
    static constexpr unsigned SUCCESS = 0x00FF00; // no screen shows it
};

} // namespace qtx
