#pragma once

#include "platform/events/Event.h"
#include "platform/events/WindowsErrorMacro.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The end of one download of the report generator or its runtime archive.
// It does not bubble.
class ReportDownloadClientEvent : public Event
{
public:
    static constexpr QLatin1StringView COMPLETE{"ReportDownloadClientComplete"};
    static constexpr QLatin1StringView ERROR{"ReportDownloadClientError"};

    explicit ReportDownloadClientEvent(const QString &type, QString reportFile = {})
        : Event(type)
        , reportFile(std::move(reportFile))
    { }

    // On completion: the downloaded file, in the client's temporary folder.
    QString reportFile;
};

} // namespace qtx
