/*
 * Parses the users file into lists that the lookups scan from the front, so of two entries with
 * the same name or code the first wins. Lookups hand out copies, which don't follow later changes.
 * Counting a synchronisation alters the codes in memory and leaves the file and the raw JSON as
 * they were loaded.
 */
#include "devserver/DemoData.h"

#include "platform/core/WholeFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace qtx {

QString DemoData::builtInFolder()
{
    return u":/devserver/data"_s;
}

bool DemoData::load(const QString &folder, QString *error)
{
    const std::optional<QByteArray> json = WholeFile::read(QDir(folder).filePath(QString(USERS_FILE)), error);
    if (!json || !loadJson(*json, error))
        return false;
    // Set after the parse has succeeded, so a failed load leaves folder() naming the earlier one.
    m_folder = folder;
    return true;
}

bool DemoData::loadJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = u"demo users are no JSON object: %1"_s.arg(parseError.errorString());
        return false;
    }
    m_json = doc.object();

    // A missing section reads as an empty object or array, giving empty credentials or lists
    // rather than a failure.
    const QJsonObject channel = m_json.value("activationChannel"_L1).toObject();
    m_activationUsername = channel.value("username"_L1).toString();
    m_activationPassword = channel.value("password"_L1).toString();

    m_codes.clear();
    for (const QJsonValue &v : m_json.value("activationCodes"_L1).toArray()) {
        const QJsonObject o = v.toObject();
        m_codes.append({o.value("code"_L1).toString(), o.value("expired"_L1).toBool(false),
            o.value("profile"_L1).toString(), o.value("synchronisations"_L1).toInt(-1)});
    }

    m_users.clear();
    for (const QJsonValue &v : m_json.value("users"_L1).toArray()) {
        const QJsonObject o = v.toObject();
        DemoUser u;
        u.name = o.value("name"_L1).toString();
        u.password = o.value("password"_L1).toString();
        // Without the flag a user may audit; the flags below default to off.
        u.auditor = o.value("auditor"_L1).toBool(true);
        u.admin = o.value("admin"_L1).toBool(false);
        u.locked = o.value("locked"_L1).toBool(false);
        u.activationExpired = o.value("activationExpired"_L1).toBool(false);
        u.activationCode = o.value("activationCode"_L1).toString();
        u.syncProfile = o.value("syncProfile"_L1).toString();
        u.language = o.value("language"_L1).toString();
        if (u.name.isEmpty()) {
            if (error)
                *error = u"a demo user has no name"_s;
            return false;
        }
        m_users.append(u);
    }
    return true;
}

std::optional<DemoData::DemoUser> DemoData::findUser(const QString &name) const
{
    // As the organisation's directory does: the device keeps the name in
    // upper case and presents it so for a password check.
    for (const DemoUser &u : m_users) {
        if (u.name.compare(name, Qt::CaseInsensitive) == 0)
            return u;
    }
    return std::nullopt;
}

std::optional<DemoData::ActivationCode> DemoData::findActivationCode(const QString &code) const
{
    for (const ActivationCode &c : m_codes) {
        if (c.code == code)
            return c;
    }
    return std::nullopt;
}

void DemoData::recordSynchronisation(const QString &code)
{
    for (ActivationCode &c : m_codes) {
        if (c.code != code || c.synchronisations < 0)
            continue;
        // A code with 2 left goes to 1, then to 0 and expires with that second acknowledgement.
        // The floor of 0 matters because a negative count means no limit, so a code must not slip
        // below it.
        c.synchronisations = qMax(0, c.synchronisations - 1);
        if (c.synchronisations == 0)
            c.expired = true;
    }
}

} // namespace qtx
