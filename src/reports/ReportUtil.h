#pragma once

#include <functional>

namespace qtx {

// What the login flow asks of the report subsystem before it offers the
// report-install prompt. Custom reporting is switched off; the report
// generator's installer fills in its own installed test when it arrives.
class ReportUtil
{
public:
    ReportUtil() = delete;

    [[nodiscard]] static bool useCustomReporting() { return false; }
    // Whether the desktop report generator and its runtime are installed;
    // no until an installed test is set.
    [[nodiscard]] static bool isReportingInstalled();
    static void setInstalledTest(std::function<bool()> test);
};

} // namespace qtx
