/*
 * Reads and writes go straight to NorvanHolder; the three member texts hold what was last
 * announced and never answer a getter. A setter writes the holder first and then compares, so a
 * signal goes out only for a value that differs. Database signals reach the same comparison
 * through the event loop. The sync address has no remembered copy, so its signal follows every set
 * or forget.
 */
#include "shell/Session.h"

#include "database/Database.h"
#include "state/NorvanHolder.h"

namespace qtx {

Session::Session(Database &database, QObject *parent)
    : QObject(parent)
    , m_username(NorvanHolder::getUsername())
    , m_language(NorvanHolder::getLanguage())
    , m_profile(NorvanHolder::getProfile())
{
    // Queued: the holder's own handlers of the same signals must have run first.
    connect(&database, &Database::userFound, this, &Session::announceChanges, Qt::QueuedConnection);
    connect(&database, &Database::fileReplaced, this, &Session::syncURLChanged, Qt::QueuedConnection);
}

Session::~Session() = default;

QString Session::username() const
{
    return NorvanHolder::getUsername();
}

void Session::setUsername(const QString &username)
{
    NorvanHolder::setUsername(username);
    announceChanges();
}

QString Session::language() const
{
    return NorvanHolder::getLanguage();
}

void Session::setLanguage(const QString &language)
{
    NorvanHolder::setLanguage(language);
    announceChanges();
}

QString Session::profile() const
{
    return NorvanHolder::getProfile();
}

bool Session::updateProfile(QString *error)
{
    const bool written = NorvanHolder::setProfile(error);
    // Runs whatever the result, because a failed title file does not mean that the profile stayed
    // the same.
    announceChanges();
    return written;
}

QString Session::syncURL() const
{
    return NorvanHolder::getSyncURL();
}

void Session::setSyncURL(const QString &url)
{
    NorvanHolder::setSyncURL(url);
    Q_EMIT syncURLChanged();
}

void Session::forgetSyncURL()
{
    NorvanHolder::forgetSyncURL();
    Q_EMIT syncURLChanged();
}

void Session::announceChanges()
{
    const auto announce
        = [this](QString &last, const QString &now, void (Session::*changed)(const QString &)) {
              // QString treats null and empty as equal, so nullness is compared too: a profile
              // going from null to empty is announced.
              if (now == last && now.isNull() == last.isNull())
                  return;
              // Stored before the signal, so a slot that calls a setter does not get the same
              // value announced again.
              last = now;
              Q_EMIT(this->*changed)(now);
          };
    announce(m_username, NorvanHolder::getUsername(), &Session::usernameChanged);
    announce(m_language, NorvanHolder::getLanguage(), &Session::languageChanged);
    announce(m_profile, NorvanHolder::getProfile(), &Session::profileChanged);
}

} // namespace qtx

#include "moc_Session.cpp"
