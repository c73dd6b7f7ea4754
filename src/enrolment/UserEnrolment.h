#pragma once

#include "database/Transaction.h"

#include <QDateTime>
#include <QString>

namespace qtx {

// The writes of the login flow to the application's own `users` row.
class UserEnrolment
{
public:
    static constexpr QLatin1StringView SQL_INSERT_AFTER_LOGIN{
        "INSERT INTO users (username,loggedindate,last_sync_date,locale,sync_url,sync_code,sync_profile,"
        "language) VALUES (:username,:loggedindate,:lastsync,:locale,:sync_url,:sync_code,:sync_profile,"
        ":language)"};
    static constexpr QLatin1StringView SQL_DELETE_USERS{"DELETE FROM users"};
    static constexpr QLatin1StringView SQL_INSERT_WITH_PIN{
        "INSERT INTO users (username,pin,loggedindate,last_sync_date,locale,sync_url,sync_code,sync_profile,"
        "language) VALUES (:username,:pin,:loggedindate,:lastsync,:locale,:sync_url,:sync_code,"
        ":sync_profile,:language)"};
    static constexpr QLatin1StringView SQL_RESET_PIN{"UPDATE users SET pin = :pin"};
    static constexpr QLatin1StringView SQL_STORE_ACTIVATION{
        "UPDATE users SET sync_url = :sync_url, sync_code = :sync_code"};

    struct Row {
        QString username = {};
        QString pin = {}; // the stored form, never the PIN itself
        QDateTime now = {};
        QString locale = {};
        QString syncUrl = {};
        QString syncCode = {};
        QString language = {};
    };

    UserEnrolment() = delete;

    // The row a first login leaves when no profile is known yet: without a PIN.
    [[nodiscard]] static Transaction insertAfterLogin(const Row &row);
    // The whole row of an enrolled user, replacing whatever row was there.
    [[nodiscard]] static Transaction replaceWithPin(const Row &row);
    // A new PIN for every row.
    [[nodiscard]] static Transaction resetPin(const QString &storedPin);
    // A new activation of an enrolled device that goes straight home: the
    // stored row takes the new address and code, or the next start would go
    // on with the old ones.
    [[nodiscard]] static Transaction storeActivation(const QString &syncUrl, const QString &syncCode);
};

} // namespace qtx
