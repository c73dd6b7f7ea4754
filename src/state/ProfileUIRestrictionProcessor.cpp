/*
 * Looks for at least one row that grants a UI code to a profile; without a database or a profile
 * nothing is shown, so hideUIElement, the plain negation, then gives true.
 */
#include "state/ProfileUIRestrictionProcessor.h"

#include "database/Database.h"
#include "state/NorvanHolder.h"

namespace qtx {

using namespace Qt::StringLiterals;

bool ProfileUIRestrictionProcessor::showUIElement(const QString &code, const QString &profile)
{
    Database *db = NorvanHolder::getDatabase();
    if (!db || profile.isEmpty())
        return false;
    return !db->executeQuery(QString(SQL_RESTRICTION), {u":profile"_s, u":ref"_s}, {profile, code}).isEmpty();
}

bool ProfileUIRestrictionProcessor::hideUIElement(const QString &code, const QString &profile)
{
    return !showUIElement(code, profile);
}

} // namespace qtx
