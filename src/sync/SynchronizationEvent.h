#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// The one event with which every client of the synchronisation reports to its
// caller: progress while it works, then exactly one completion or failure.
class SynchronizationEvent
{
public:
    static constexpr auto SYNC_COMPLETE = "SyncComplete";
    static constexpr auto SYNC_FAILED = "SyncFailed";
    static constexpr auto SYNC_PROGRESS = "SyncProgressEvent";

    static constexpr int PROGRESS_CODE_DATA_SENT = 1;
    static constexpr int PROGRESS_CODE_RESPONSE_RECEIVED = 2;
    static constexpr int PROGRESS_CODE_DATA_PROCESSED = 4;
    static constexpr int PROGRESS_CODE_RESPONSE_LOAD = 5;
    static constexpr int PROGRESS_CODE_RESPONSE_UNZIP = 6;

    SynchronizationEvent() = default;
    explicit SynchronizationEvent(QString type, bool bubbles = false, bool cancelable = false);

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] bool bubbles() const { return m_bubbles; }
    [[nodiscard]] bool cancelable() const { return m_cancelable; }
    [[nodiscard]] bool isType(const char *type) const { return m_type == QLatin1String(type); }

    QVariant data;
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

private:
    QString m_type;
    bool m_bubbles = false;
    bool m_cancelable = false;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::SynchronizationEvent)
