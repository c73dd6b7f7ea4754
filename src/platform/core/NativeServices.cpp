/*
 * Keeps the hooks and component factories that start-up code registers in one process-wide record,
 * and forwards each request to whichever is set. The setters fill the record and the other calls
 * read it at the moment of use, so a hook takes effect only for calls made after it was set.
 */
#include "platform/core/NativeServices.h"

#include "platform/core/StoragePaths.h"

#include <QHash>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

struct Services {
    QHash<QString, NativeServices::Factory> components;
    std::function<void(const QString &)> backupExclusion;
    std::function<bool(const QString &)> opener;
    QString documents;
};

Services &services()
{
    // Built on first use, so registration also works from another file's static initialisation.
    static Services s;
    return s;
}

} // namespace

void NativeServices::registerComponent(const QString &fullName, Factory factory)
{
    // Registering a name again replaces its earlier factory.
    services().components.insert(fullName, std::move(factory));
}

void NativeServices::unregisterComponent(const QString &fullName)
{
    services().components.remove(fullName);
}

std::unique_ptr<QObject> NativeServices::createComponent(const QString &fullName)
{
    const auto it = services().components.constFind(fullName);
    // A name registered with an empty factory counts as absent; calling an empty std::function
    // would throw.
    return it == services().components.cend() || !*it ? nullptr : (*it)();
}

void NativeServices::setBackupExclusion(std::function<void(const QString &path)> exclude)
{
    services().backupExclusion = std::move(exclude);
}

void NativeServices::excludeFromBackup(const QString &path)
{
    if (services().backupExclusion)
        services().backupExclusion(path);
}

void NativeServices::setDefaultApplicationOpener(std::function<bool(const QString &path)> open)
{
    services().opener = std::move(open);
}

bool NativeServices::openWithDefaultApplication(const QString &path)
{
    // With no opener set, the short circuit gives false without a call.
    return services().opener && services().opener(path);
}

QString NativeServices::documentsDirectory()
{
    // A folder that was set wins on every platform.
    if (!services().documents.isEmpty())
        return services().documents;
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // Linux takes the iOS paths: what iOS puts in the user's documents stays
    // beside the application's own files, not in the desktop user's folder.
    return StoragePaths::filePath(u"documents"_s);
#else
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

void NativeServices::setDocumentsDirectory(const QString &path)
{
    services().documents = path;
}

} // namespace qtx
