/*
 * Maps a runtime version string to a device kind, derives the status bar height from a stored
 * screen height, and shifts dates by fractional minutes.
 */
#include "platform/core/ZorvikUtils.h"

#include "platform/core/AuditConstants.h"
#include "platform/core/RuntimeInfo.h"

#include <cmath>

namespace qtx {

namespace {
int &screenResolutionY()
{
    static int y = 0;
    return y;
}
} // namespace

int ZorvikUtils::deviceTypeFor(const QString &runtimeVersion)
{
    if (runtimeVersion.contains(u"MAC"))
        return DEVICE_MAC;
    if (runtimeVersion.contains(u"WIN"))
        return DEVICE_WIN;
    if (runtimeVersion.contains(u"LNX"))
        return DEVICE_IOS;
    if (runtimeVersion.contains(u"iPhone") || runtimeVersion.contains(u"IOS"))
        return DEVICE_IOS;
    // Whatever matches none of the markers, an empty string included, counts as Android.
    return DEVICE_ANDROID;
}

int ZorvikUtils::getDeviceType()
{
    return deviceTypeFor(RuntimeInfo::runtimeVersion());
}

int ZorvikUtils::getStatusBarHeight()
{
    // Relies on setScreenResolutionY() having run before; until then the stored height is 0.
    return screenResolutionY() - AuditConstants::APP_HEIGHT();
}

void ZorvikUtils::setScreenResolutionY(int pixels)
{
    screenResolutionY() = pixels;
}

QString ZorvikUtils::getDeviceOS()
{
    return RuntimeInfo::deviceOS();
}

QDateTime ZorvikUtils::getNewDateByMinutes(const QDateTime &date, double minutes)
{
    // 1.5 minutes become 90000 ms; a fraction of a millisecond is cut toward zero.
    return date.addMSecs(static_cast<qint64>(std::trunc(minutes * 60000.0)));
}

} // namespace qtx
