#pragma once

#include <QDateTime>
#include <QString>

namespace qtx {

class ZorvikUtils
{
public:
    static constexpr int DEVICE_ANDROID = 1001;
    static constexpr int DEVICE_IOS = 1002;
    static constexpr int DEVICE_MAC = 1003;
    static constexpr int DEVICE_WIN = 1004;

    // The device kind of the running runtime.
    [[nodiscard]] static int getDeviceType();
    // The device kind a runtime version string stands for. "LNX" maps to the
    // iOS kind on purpose: a Linux build takes the iOS paths by default.
    [[nodiscard]] static int deviceTypeFor(const QString &runtimeVersion);

    [[nodiscard]] static int getStatusBarHeight();
    static void setScreenResolutionY(int pixels);
    [[nodiscard]] static QString getDeviceOS();
    [[nodiscard]] static QDateTime getNewDateByMinutes(const QDateTime &date, double minutes);
};

} // namespace qtx
