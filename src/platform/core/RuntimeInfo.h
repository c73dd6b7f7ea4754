#pragma once

#include <QString>

namespace qtx {

// What the runtime reports about itself and the device it runs on.
class RuntimeInfo
{
public:
    // A platform code followed by the runtime's version: "LNX 6.4.2" on Linux.
    // QTX_RUNTIME_VERSION overrides it, so the other device kinds' paths can be taken.
    [[nodiscard]] static QString runtimeVersion();
    [[nodiscard]] static QString deviceOS();
    // Whether the build may start native programs: not on the phone and tablet systems.
    [[nodiscard]] static bool canStartProcesses();
};

} // namespace qtx
