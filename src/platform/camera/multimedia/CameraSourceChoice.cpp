/*
 * Maps the camera setting to a factory; no source is created until the factory is called, so
 * reading the setting opens no camera.
 */
#include "platform/camera/multimedia/CameraSourceChoice.h"

#include "platform/camera/FakeFrameSource.h"
#include "platform/camera/multimedia/MultimediaFrameSource.h"
#include "platform/core/AppSettings.h"

namespace qtx {

CameraSourceChoice::Factory CameraSourceChoice::factoryFor(const QString &settingValue)
{
    // Case and outer spaces do not count: " Fake " gives the test card.
    if (settingValue.trimmed().compare(FAKE, Qt::CaseInsensitive) == 0)
        return [] { return std::make_unique<FakeFrameSource>(); };
    return [] { return std::make_unique<MultimediaFrameSource>(); };
}

CameraSourceChoice::Factory CameraSourceChoice::fromSettings()
{
    return factoryFor(AppSettings::value(QString(SETTING)).toString());
}

} // namespace qtx
