#pragma once

#include "platform/events/Event.h"

#include <QString>
#include <QVariant>

namespace qtx {

// The one event with which every client of the synchronisation reports to its
// caller: progress while it works, then exactly one completion or failure.
class SynchronizationEvent : public Event
{
public:
    static constexpr QLatin1StringView SYNC_COMPLETE{"SyncComplete"};
    static constexpr QLatin1StringView SYNC_FAILED{"SyncFailed"};
    static constexpr QLatin1StringView SYNC_PROGRESS{"SyncProgressEvent"};

    static constexpr int PROGRESS_CODE_DATA_SENT = 1;
    static constexpr int PROGRESS_CODE_RESPONSE_RECEIVED = 2;
    static constexpr int PROGRESS_CODE_DATA_PROCESSED = 4;
    static constexpr int PROGRESS_CODE_RESPONSE_LOAD = 5;
    static constexpr int PROGRESS_CODE_RESPONSE_UNZIP = 6;

    explicit SynchronizationEvent(QString type, bool bubbles = false, bool cancelable = false);

    [[nodiscard]] bool isType(QLatin1StringView name) const { return type() == name; }

    QVariant data;
    // The remote fault's code beside its text in `data`, for callers that
    // tell a refusal of the credentials from a failed connection.
    QString faultCode;
    qint32 code = 0;
    double progressLevel = 0;
    double progressMax = 0;
    QString retryPath;
    QVariant retryPosition; // null unless a download failed
    QString syncLogSeq;
    QString syncFileName;
    QString syncFileUrl;
    bool syncRequestErrors = false;
    bool updateFound = false;
    QString updateFile;

    [[nodiscard]] static SynchronizationEvent complete(const QVariant &data = {});
    [[nodiscard]] static SynchronizationEvent failed(const QVariant &data);
    [[nodiscard]] static SynchronizationEvent progress(qint32 code, double level = 0, double max = 0);
};

} // namespace qtx
