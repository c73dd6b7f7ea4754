#pragma once

namespace qtx {

// Template data can link sections or trigger questions back onto themselves;
// every descent stops at an element already on its path and at this depth.
struct ScoringLimits {
    static constexpr int MaxDepth = 64;
};

} // namespace qtx
