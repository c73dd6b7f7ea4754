#pragma once

#include "sync/ResumableDownloaderClient.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace qtx::test {

// Bytes in a full range of a ranged download.
inline constexpr qint64 FULL_RANGE = ResumableDownloaderClient::SegmentLength + 1;

// The "range" header a ranged download sends for the range starting at `first`.
inline QByteArray rangeOf(qint64 first)
{
    return "bytes=" + QByteArray::number(first) + '-'
        + QByteArray::number(first + ResumableDownloaderClient::SegmentLength);
}

// A file's bytes that differ at every offset, the same for the same seed.
inline QByteArray patternBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    const qsizetype words = size / 4;
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), words);
    for (qsizetype i = words * 4; i < size; ++i)
        bytes[i] = char(generator.generate());
    return bytes;
}

} // namespace qtx::test
