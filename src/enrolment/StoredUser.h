#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace qtx {

class Database;

// The device's own user as the `users` row keeps it, for the screens that
// show the stored user and synchronise or check the password for it.
struct StoredUser {
    QString username;
    QString pin; // the stored form, never the PIN itself
    QDateTime lastSyncDate; // invalid before the first synchronisation
    QString syncCode;
    QString syncUrl;

    // The first row; nothing without a database, a row, or a readable one.
    [[nodiscard]] static std::optional<StoredUser> read(Database *database);
    // The date of the last synchronisation as shown in the interface language:
    // "4 May 2026" in English, "2026年5月4日" in Japanese; empty without one.
    [[nodiscard]] static QString lastSyncText(const QDateTime &date, const QLocale &language);
};

} // namespace qtx
