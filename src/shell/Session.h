#pragma once

#include <QObject>
#include <QString>

namespace qtx {

class Database;

// The signed-in auditor as the screens see them: the user name, the
// interface language, the profile and the sync server's address. The
// process-wide holders stay the record the design keeps (the composition root
// fills them at start, and the database's user and file changes reach them
// through NorvanHolder::follow); the session is how a screen reads and changes
// them, and how whatever must follow a change hears of it. One session per
// process, made by the composition root before the screens; a test makes its own.
class Session : public QObject
{
    Q_OBJECT

public:
    // Announces what the database's found user or replaced file changed, in
    // the turn after, once the holders have followed.
    explicit Session(Database &database, QObject *parent = nullptr);
    ~Session() override;

    [[nodiscard]] QString username() const;
    void setUsername(const QString &username);

    [[nodiscard]] QString language() const;
    void setLanguage(const QString &language);

    // A null text when none has been found.
    [[nodiscard]] QString profile() const;
    // Looks the profile up from the stored activation code and writes the
    // application title from it; false (with the reason) only when the title
    // file could not be written or deleted.
    bool updateProfile(QString *error = nullptr);

    // The held address, else the sync address of the stored user.
    [[nodiscard]] QString syncURL() const;
    void setSyncURL(const QString &url);
    // The next read takes the stored user's address again (a synchronisation
    // may have been acknowledged by another server).
    void forgetSyncURL();

Q_SIGNALS:
    void usernameChanged(const QString &username);
    void languageChanged(const QString &language);
    void profileChanged(const QString &profile);
    // The address was set, or forgotten so that the next read takes the
    // stored user's; read it with syncURL() when it is needed, not before.
    void syncURLChanged();

private:
    // Compares the holders with what was last announced and announces each difference.
    void announceChanges();

    QString m_username;
    QString m_language;
    QString m_profile;
};

} // namespace qtx
