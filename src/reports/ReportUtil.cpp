#include "reports/ReportUtil.h"

namespace qtx {

namespace {
std::function<bool()> &installedTest()
{
    static std::function<bool()> s_test;
    return s_test;
}
} // namespace

bool ReportUtil::isReportingInstalled()
{
    return installedTest() && installedTest()();
}

void ReportUtil::setInstalledTest(std::function<bool()> test)
{
    installedTest() = std::move(test);
}

} // namespace qtx
