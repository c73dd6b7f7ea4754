#pragma once

#include "platform/events/Event.h"

#include <QByteArray>
#include <QLatin1StringView>

namespace qtx {

// One increment of a chunked write or read. It does not bubble.
class FileUtilEvent : public Event
{
public:
    // Writes and reads report under the one type.
    static constexpr QLatin1StringView WRITE_INCREMENT_COMPLETE{"FileUtilEventIncrementComplete"};
    static constexpr QLatin1StringView READ_INCREMENT_COMPLETE{"FileUtilEventIncrementComplete"};

    FileUtilEvent()
        : Event(QString(WRITE_INCREMENT_COMPLETE))
    { }

    // Bytes written (or read) so far, this increment included, of the payload's (or file's) size.
    qint64 bytesWritten = 0;
    qint64 bytesTotal = 0;
    bool isComplete = false;
    // On a read's last increment: every byte of the file, in order.
    QByteArray readFileBytes;
};

} // namespace qtx
