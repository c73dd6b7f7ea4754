/*
 * Converts the user record to and from an AMF object; toAmf and fromAmf must use the same keys.
 * Unset texts and an invalid date are written as null values. Reading a null value gives a null
 * text or an invalid date again.
 */
#include "sync/wire/User.h"

#include "platform/amf/AmfObject.h"
#include "sync/wire/RemoteObjectAliases.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// A null text travels as null, not as an empty string.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}
} // namespace

User::User()
    : lastSyncDate(QDateTime::currentDateTime())
{ }

QDateTime User::initialSyncDate()
{
    // Midnight is taken in the device's zone, so the instant differs by device: at UTC-5 it is
    // 05:00 UTC.
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
}

AmfObject User::toAmf() const
{
    AmfObject o(RemoteObjectAliases::alias(RemoteObjectAliases::USER));
    o.insert(u"name"_s, textValue(name));
    o.insert(u"lastSyncDate"_s, lastSyncDate.isValid() ? QVariant(lastSyncDate) : QVariant());
    o.insert(u"systemPlatform"_s, textValue(systemPlatform));
    o.insert(u"versionNo"_s, textValue(versionNo));
    o.insert(u"activationCode"_s, textValue(activationCode));
    o.insert(u"previousUser"_s, textValue(previousUser));
    o.insert(u"syncProfile"_s, textValue(syncProfile));
    o.insert(u"syncLanguage"_s, textValue(syncLanguage));
    return o;
}

QVariant User::toVariant() const
{
    return toAmf().toVariant();
}

User User::fromAmf(const QVariant &value)
{
    const AmfObject o = AmfObject::fromVariant(value);
    User u;
    u.name = o.value(u"name"_s).toString();
    const QVariant date = o.value(u"lastSyncDate"_s);
    // The constructor has already put the current time here, so a missing date must overwrite it;
    // otherwise the record would claim a sync just now.
    u.lastSyncDate = date.isValid() ? date.toDateTime().toLocalTime() : QDateTime();
    u.systemPlatform = o.value(u"systemPlatform"_s).toString();
    u.versionNo = o.value(u"versionNo"_s).toString();
    u.activationCode = o.value(u"activationCode"_s).toString();
    u.previousUser = o.value(u"previousUser"_s).toString();
    u.syncProfile = o.value(u"syncProfile"_s).toString();
    u.syncLanguage = o.value(u"syncLanguage"_s).toString();
    return u;
}

} // namespace qtx
