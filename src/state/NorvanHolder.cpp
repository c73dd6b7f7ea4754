/*
 * Keeps one set of process-wide values and hands them out through static accessors. The getters
 * and setters read and write a single shared state object; getSyncURL() and setProfile() also
 * query the held database. follow() ties that state to a database's signals, so the values change
 * as the file opens, is replaced or yields a user. A database must be held before setProfile() can
 * find a profile.
 */
#include "state/NorvanHolder.h"

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "state/ProfileLabelProcessor.h"

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The three QPointer members own nothing and turn null when their object is destroyed, so callers
// must expect null from those getters.
struct HolderState {
    QPointer<Database> db;
    QPointer<DatabaseResponder> responder;
    QString username;
    QString syncURL;
    QString language;
    QPointer<QObject> navigator;
    QString profile;
    QVariant loggedinUser;
    QString spellingLocale;
};

HolderState &state()
{
    static HolderState s;
    return s;
}
} // namespace

Database *NorvanHolder::getDatabase()
{
    return state().db;
}

void NorvanHolder::setDatabase(Database *database)
{
    state().db = database;
}

// The database is both sender and context of each connection, so they end with it. Calling this
// holds nothing yet: getDatabase() changes only once fileOpened arrives.
void NorvanHolder::follow(Database &database)
{
    Database *followed = &database;
    QObject::connect(followed, &Database::fileOpened, followed, [followed] { setDatabase(followed); });
    QObject::connect(followed, &Database::fileReplaced, followed, [] { forgetSyncURL(); });
    QObject::connect(
        followed, &Database::userFound, followed, [](const QString &username, const QString &language) {
            setLanguage(language);
            setUsername(username);
        });
}

DatabaseResponder *NorvanHolder::getDatabaseResponder()
{
    return state().responder;
}

void NorvanHolder::setDatabaseResponder(DatabaseResponder *responder)
{
    state().responder = responder;
}

QString NorvanHolder::getUsername()
{
    return state().username;
}

void NorvanHolder::setUsername(const QString &username)
{
    state().username = username;
}

QString NorvanHolder::getSyncURL()
{
    // The test is for null, not for empty: an empty but non-null address counts as held and spares
    // the query. A null result is stored too, yet the next call queries again.
    if (!state().syncURL.isNull())
        return state().syncURL;
    Database *db = state().db;
    if (!db)
        return {};
    const SqlResult rows = db->executeQuery(u"SELECT SYNC_URL FROM users"_s);
    QString held;
    // Each row overwrites the one before, so the last wins even when its value is null: rows "a"
    // and NULL give a null text.
    for (const SqlRow &row : rows) {
        const QVariant value = row.value(u"sync_url"_s);
        held = value.isNull() ? QString() : value.toString();
    }
    state().syncURL = held;
    return held;
}

void NorvanHolder::setSyncURL(const QString &url)
{
    state().syncURL = url;
}

void NorvanHolder::forgetSyncURL()
{
    state().syncURL = QString();
}

QString NorvanHolder::getLanguage()
{
    return state().language;
}

void NorvanHolder::setLanguage(const QString &language)
{
    state().language = language;
}

QObject *NorvanHolder::getNavigator()
{
    return state().navigator;
}

void NorvanHolder::setNavigator(QObject *navigator)
{
    state().navigator = navigator;
}

QString NorvanHolder::getProfile()
{
    return state().profile;
}

// Goes from the user's sync_code to the activation row with that code, then to its profile code.
// Without a database, user, code or matching row it returns true and leaves the held profile as it
// was.
bool NorvanHolder::setProfile(QString *error)
{
    Database *db = state().db;
    if (!db)
        return true;
    const SqlResult users = db->executeQuery(u"SELECT sync_code FROM users"_s);
    if (users.isEmpty())
        return true;
    const QString code = users.first().text(u"sync_code"_s);
    if (code.isEmpty())
        return true;
    // Both sides are lowercased, so a stored "AbC" matches an act_code of "ABC".
    const SqlResult activation
        = db->executeQuery(u"SELECT PROFILE_CODE FROM sync_nv_activation WHERE lower(act_code) = :param"_s,
            {u":param"_s}, {code.toLower()});
    if (activation.isEmpty())
        return true;
    const QVariant profile = activation.first().value(u"PROFILE_CODE"_s);
    state().profile = profile.isNull() ? QString() : profile.toString();
    return ProfileLabelProcessor::setAppTitleProperty(state().profile, error);
}

QVariant NorvanHolder::getLoggedinUser()
{
    return state().loggedinUser;
}

void NorvanHolder::setLoggedinUser(const QVariant &user)
{
    state().loggedinUser = user;
}

QString NorvanHolder::getSpellingLocale()
{
    return state().spellingLocale;
}

void NorvanHolder::setSpellingLocale(const QString &locale)
{
    state().spellingLocale = locale;
}

void NorvanHolder::resetForTesting()
{
    // Connections made by follow() remain; a later signal fills the new state again.
    state() = HolderState();
    ProfileLabelProcessor::resetForTesting();
}

} // namespace qtx
