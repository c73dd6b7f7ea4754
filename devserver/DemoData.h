#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qtx {

// The demo's users, passwords and activation codes, read from
// "demo-users.json" of the data folder; nothing of it lives in code.
class DemoData
{
public:
    static constexpr QLatin1StringView USERS_FILE{"demo-users.json"};

    struct DemoUser {
        QString name;
        QString password;
        bool auditor = true;
        bool admin = false;
        bool locked = false;
        bool activationExpired = false;
        QString activationCode;
        QString syncProfile;
        QString language;
    };
    struct ActivationCode {
        QString code;
        bool expired = false;
        QString profile;
        // How many acknowledged synchronisations the code serves before it
        // expires, as a code does that lapses while a device is enrolled with
        // it; below 0 without a limit.
        int synchronisations = -1;
    };

    // Reads the folder's users file; false and a reason when it cannot be read.
    bool load(const QString &folder, QString *error = nullptr);
    bool loadJson(const QByteArray &json, QString *error = nullptr);

    // The folder compiled into the devserver's resources (":/devserver/data").
    [[nodiscard]] static QString builtInFolder();

    [[nodiscard]] const QString &folder() const { return m_folder; }
    [[nodiscard]] const QList<DemoUser> &users() const { return m_users; }
    [[nodiscard]] std::optional<DemoUser> findUser(const QString &name) const;
    [[nodiscard]] const QList<ActivationCode> &activationCodes() const { return m_codes; }
    [[nodiscard]] std::optional<ActivationCode> findActivationCode(const QString &code) const;
    // One synchronisation acknowledged with the code: a code with a limit
    // comes nearer to it, and expires on reaching it.
    void recordSynchronisation(const QString &code);

    // The credential pair the activation service expects of its channel.
    [[nodiscard]] const QString &activationUsername() const { return m_activationUsername; }
    [[nodiscard]] const QString &activationPassword() const { return m_activationPassword; }

    // The whole file, for services that keep their own sections in it.
    [[nodiscard]] const QJsonObject &json() const { return m_json; }

private:
    QString m_folder;
    QJsonObject m_json;
    QList<DemoUser> m_users;
    QList<ActivationCode> m_codes;
    QString m_activationUsername;
    QString m_activationPassword;
};

} // namespace qtx
