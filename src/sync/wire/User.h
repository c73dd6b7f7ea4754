#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qtx {

class AmfObject;

// The first element of every sync request: who syncs, from which device and
// since when.
class User
{
public:
    User(); // lastSyncDate holds the time of creation until the request sets it

    QString name;
    QDateTime lastSyncDate;
    QString systemPlatform;
    QString versionNo;
    QString activationCode;
    QString previousUser; // null except in a switch-user sync
    QString syncProfile;
    QString syncLanguage;

    // Midnight at the start of 1 January 2000, local time: the last-sync date
    // of every request but an update sync.
    [[nodiscard]] static QDateTime initialSyncDate();

    [[nodiscard]] AmfObject toAmf() const;
    [[nodiscard]] QVariant toVariant() const;
    [[nodiscard]] static User fromAmf(const QVariant &value);
};

} // namespace qtx
