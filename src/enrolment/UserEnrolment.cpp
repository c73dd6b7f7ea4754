/*
 * Builds the transactions that write the `users` row; nothing is executed here, the caller has to
 * run what it gets back. The two inserts share rowParameters, and each transaction passes through
 * ofUsers, which names the table it touches. PINs are bound as given, so callers must hash them
 * first.
 */
#include "enrolment/UserEnrolment.h"

#include "state/SyncProfileUtil.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Holds no ":pin", because the insert after login has no such placeholder; replaceWithPin adds it.
QVariantMap rowParameters(const UserEnrolment::Row &row)
{
    return {
        {u":username"_s, row.username},
        {u":loggedindate"_s, row.now},
        {u":lastsync"_s, row.now},
        {u":locale"_s, row.locale},
        {u":sync_url"_s, row.syncUrl},
        {u":sync_code"_s, row.syncCode},
        {u":sync_profile"_s, SyncProfileUtil::getDefaultSyncProfile()},
        {u":language"_s, row.language},
    };
}

Transaction ofUsers(Transaction transaction)
{
    transaction.tables = {u"users"_s};
    return transaction;
}
} // namespace

Transaction UserEnrolment::insertAfterLogin(const Row &row)
{
    Transaction t;
    t.addStatement(QString(SQL_INSERT_AFTER_LOGIN), rowParameters(row));
    return ofUsers(t);
}

Transaction UserEnrolment::replaceWithPin(const Row &row)
{
    QVariantMap parameters = rowParameters(row);
    // insert overwrites the name that rowParameters put under this key, so the trimmed one is
    // stored.
    parameters.insert(u":username"_s, row.username.trimmed());
    parameters.insert(u":pin"_s, row.pin);
    Transaction t;
    // The delete must come first; the other way round it would remove the new row as well.
    t.addStatement(QString(SQL_DELETE_USERS));
    t.addStatement(QString(SQL_INSERT_WITH_PIN), parameters);
    return ofUsers(t);
}

Transaction UserEnrolment::resetPin(const QString &storedPin)
{
    Transaction t;
    t.addStatement(QString(SQL_RESET_PIN), QVariantMap{{u":pin"_s, storedPin}});
    return ofUsers(t);
}

Transaction UserEnrolment::storeActivation(const QString &syncUrl, const QString &syncCode)
{
    Transaction t;
    // The update has no WHERE clause: it reaches every row, and changes nothing in an empty table.
    t.addStatement(
        QString(SQL_STORE_ACTIVATION), QVariantMap{{u":sync_url"_s, syncUrl}, {u":sync_code"_s, syncCode}});
    return ofUsers(t);
}

} // namespace qtx
