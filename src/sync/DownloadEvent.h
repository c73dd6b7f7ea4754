#pragma once

#include "platform/events/Event.h"
#include "platform/events/WindowsErrorMacro.h"

#include <QString>

#include <optional>

namespace qtx {

// What a ResumableDownloaderClient tells its caller: progress while bytes
// arrive, and exactly one completion or failure per download.
class DownloadEvent : public Event
{
public:
    static constexpr QLatin1StringView PROGRESS{"DownloadProgress"};
    static constexpr QLatin1StringView COMPLETE{"DownloadComplete"};
    static constexpr QLatin1StringView ERROR{"DownloadError"};

    explicit DownloadEvent(const QString &type, bool bubbles = false, bool cancelable = false);
    ~DownloadEvent() override;

    DownloadEvent(const DownloadEvent &) = default;
    DownloadEvent &operator=(const DownloadEvent &) = default;

    // The file position reached, a resume offset included; on completion the
    // file's length.
    double progressLevel = 0;
    // The remote file's size, 0 until (or unless) the server has told it.
    double progressMax = 0;
    // Where a later download may resume; empty when the file itself could not
    // be written, since its content can then not be trusted.
    std::optional<double> errorPosition;
    // The file could not grow: the device has not enough storage.
    bool outOfStorage = false;
};

} // namespace qtx
