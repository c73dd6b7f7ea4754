#pragma once

#include <QList>
#include <QString>

namespace qtx {

// The sync servers an administrator build offers, in order, each a label
// and an address. They are settings: "adminServers/label1" and
// "adminServers/url1", then 2, 3, ... up to the first number without a
// label. Without any, the four delivered entries are offered; their hosts
// stand for the organisation's and are meant to be set on a device.
class AdminServerList
{
public:
    static constexpr QLatin1StringView SETTINGS_GROUP{"adminServers"};

    struct Entry {
        QString label;
        QString url;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    AdminServerList() = delete;

    [[nodiscard]] static QList<Entry> delivered();
    [[nodiscard]] static QList<Entry> fromSettings();
    [[nodiscard]] static QString labelKey(int number);
    [[nodiscard]] static QString urlKey(int number);
};

} // namespace qtx
