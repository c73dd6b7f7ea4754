/*
 * Swaps a resource key for the substitute that the profile in force stores in the label tables,
 * then lets the resource bundle resolve the result. Look-ups go through firstLabel, which takes
 * the profile from a kept static value and not afresh from the holder. setAppTitleProperty
 * replaces that kept value first and then brings the title file in line with it.
 */
#include "state/ProfileLabelProcessor.h"

#include "database/Database.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/i18n/ResourceManager.h"
#include "state/NorvanHolder.h"

#include <QFile>

#include <optional>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// The profile in force for look-ups; unset until first use, when it is
// taken from the holder.
std::optional<QString> &keptProfile()
{
    static std::optional<QString> profile;
    return profile;
}

QString profileInForce()
{
    // The holder is asked once; a later change there is seen here after setAppTitleProperty or
    // resetForTesting.
    if (!keptProfile())
        keptProfile() = NorvanHolder::getProfile();
    return *keptProfile();
}

QVariant firstLabel(const QString &key)
{
    Database *db = NorvanHolder::getDatabase();
    // An invalid variant stands for "no substitute", so callers can tell a missing row from a
    // stored label.
    const QString profile = profileInForce();
    if (!db || profile.isEmpty())
        return {};
    const SqlResult rows = db->executeQuery(
        QString(ProfileLabelProcessor::SQL_LABEL), {u":profile"_s, u":ref"_s}, {profile, key});
    if (rows.isEmpty())
        return {};
    return rows.first().value(u"LABEL_VALUE"_s);
}
} // namespace

QString ProfileLabelProcessor::getString(const QString &bundle, const QString &key)
{
    const QVariant substitute = firstLabel(key);
    const QString lookUp = substitute.isValid() ? substitute.toString() : key;
    return ResourceManager::instance().getString(bundle, lookUp);
}

QString ProfileLabelProcessor::getProfileLabelMapping(const QString & /*bundle*/, const QString &key)
{
    const QVariant substitute = firstLabel(key);
    if (!substitute.isValid() || substitute.isNull())
        return {};
    return substitute.toString();
}

QString ProfileLabelProcessor::titleFilePath()
{
    return StoragePaths::configuredFilePath(QString(TITLE_FILE));
}

QString ProfileLabelProcessor::currentProfile()
{
    return profileInForce();
}

bool ProfileLabelProcessor::setAppTitleProperty(const QString &profile, QString *error)
{
    keptProfile() = profile;
    const QString path = titleFilePath();
    // With no profile in the holder the title file has to go; one that is already absent counts as
    // success.
    if (NorvanHolder::getProfile().isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            if (error)
                *error = u"cannot delete %1"_s.arg(path);
            return false;
        }
        return true;
    }
    const QString title
        = getProfileLabelMapping(QString(ResourceManager::DEFAULT_BUNDLE), QString(APPLICATION_TITLE));
    // No substitute title is not a failure: an existing file keeps its text.
    if (title.isNull())
        return true;
    return WholeFile::write(path, title.toUtf8(), error);
}

void ProfileLabelProcessor::resetForTesting()
{
    keptProfile().reset();
}

} // namespace qtx
