#pragma once

#include "platform/camera/FrameSource.h"

#include <QLatin1StringView>

#include <functional>
#include <memory>

namespace qtx {

// Which live camera the camera pane opens, from the setting "camera/source":
// "fake" gives the drawn test card (tests, the demo), anything else the
// default camera through Qt Multimedia.
class CameraSourceChoice
{
public:
    using Factory = std::function<std::unique_ptr<FrameSource>()>;

    static constexpr QLatin1StringView SETTING{"camera/source"};
    static constexpr QLatin1StringView FAKE{"fake"};

    CameraSourceChoice() = delete;

    [[nodiscard]] static Factory factoryFor(const QString &settingValue);
    // The factory the setting in settings.ini names.
    [[nodiscard]] static Factory fromSettings();
};

} // namespace qtx
