#pragma once

#include <QString>

namespace qtx {

class SyncProfileUtil
{
public:
    static constexpr QLatin1StringView DEFAULT_SYNC_PROFILE{"TWOWEEKS"};

    // The sync profile sent when the `users` row holds none, and the one a
    // newly enrolled user is stored with.
    [[nodiscard]] static QString getDefaultSyncProfile() { return QString(DEFAULT_SYNC_PROFILE); }
};

} // namespace qtx
