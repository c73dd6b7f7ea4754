#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace qtx {

class Database;
class DatabaseResponder;

// The process-wide state that nearly every component needs. Class-level
// members only; nothing is stored on disk by the holder. The navigator is
// held as a QObject so this library stays below the shell.
class NorvanHolder
{
public:
    NorvanHolder() = delete;

    [[nodiscard]] static Database *getDatabase();
    // Holds the database from its next open on, as it opens, reopens and finds
    // its user; the composition root calls it once for the process's database.
    static void follow(Database &database);
    static void setDatabase(Database *database);

    [[nodiscard]] static DatabaseResponder *getDatabaseResponder();
    static void setDatabaseResponder(DatabaseResponder *responder);

    [[nodiscard]] static QString getUsername();
    static void setUsername(const QString &username);

    // The held address, else the last row's sync_url of `users` (held from
    // then on); a null text when there is none.
    [[nodiscard]] static QString getSyncURL();
    static void setSyncURL(const QString &url);
    // Drops the held address, so the next read takes the one in `users`; the
    // followed database asks for it whenever its file is replaced.
    static void forgetSyncURL();

    [[nodiscard]] static QString getLanguage();
    static void setLanguage(const QString &language);

    [[nodiscard]] static QObject *getNavigator();
    static void setNavigator(QObject *navigator);

    // The current profile code; a null text when none has been found.
    [[nodiscard]] static QString getProfile();
    // Looks the profile up from the stored activation code and writes the
    // application title from it. False (with the reason) only when the title
    // file could not be written or deleted.
    static bool setProfile(QString *error = nullptr);

    [[nodiscard]] static QVariant getLoggedinUser();
    static void setLoggedinUser(const QVariant &user);
    [[nodiscard]] static QString getSpellingLocale();
    static void setSpellingLocale(const QString &locale);

    // Back to the state of a fresh process.
    static void resetForTesting();
};

} // namespace qtx
