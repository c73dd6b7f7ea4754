#pragma once

#include <QString>

namespace qtx {

class SyncProfileUtil
{
public:
    static constexpr auto DEFAULT_SYNC_PROFILE = "TWOWEEKS";

    // The sync profile sent when the `users` row holds none, and the one a
    // newly enrolled user is stored with.
    [[nodiscard]] static QString getDefaultSyncProfile() { return QString::fromLatin1(DEFAULT_SYNC_PROFILE); }
};

} // namespace qtx
