/*
 * Carries a self-update through two separate calls, with updateEvent as the only report to the
 * caller. performUpdate asks the service, and handleRemoteResult stores the installer and
 * announces its relative location. The caller later passes that location to installUpdate, which
 * goes to startVerified directly or, on macOS, by way of the mounted image and onMounted. Failures
 * in the first half end in notFound, those in the second in installError; a successful start has
 * no event, as the application then exits.
 */
#include "sync/update/UpdateClient.h"

#include "platform/core/AppSettings.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "state/CapabilitiesHolder.h"
#include "sync/update/DesktopInstallerPlatform.h"
#include "sync/update/MacUpdaterMountUtil.h"
#include "sync/wire/UpdatePackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qtx {

// The mount helper is wired once here and serves each installation; its failures join the other
// install errors.
UpdateClient::UpdateClient(std::shared_ptr<InstallerPlatform> platform, QObject *parent)
    : SyncBase(parent)
    , m_platform(platform ? std::move(platform) : std::make_shared<DesktopInstallerPlatform>())
    , m_mount(new MacUpdaterMountUtil(this))
    , m_operatingSystem(RuntimeInfo::deviceOS())
{
    m_mount->setTool(m_platform->diskImageTool());
    connect(m_mount, &MacUpdaterMountUtil::complete, this, &UpdateClient::onMounted);
    connect(m_mount, &MacUpdaterMountUtil::error, this,
        [this](const QString &text, int) { installError(u"the image could not be mounted: "_s + text); });
}

UpdateClient::~UpdateClient() = default;

void UpdateClient::performUpdate(const QString &endpoint)
{
    // In this case the event is emitted before performUpdate returns, so listeners must be
    // connected beforehand.
    if (!m_platform->canStartProcesses() || !CapabilitiesHolder::CAN_UPDATE) {
        notFound();
        return;
    }
    setUrl(endpoint);
    callRemote({ApplicationInfo::getVersionNumber(), m_operatingSystem});
}

void UpdateClient::handleRemoteResult(const QVariant &result)
{
    const std::optional<UpdatePackage> package = UpdatePackage::fromAmf(result);
    if (!package) {
        notFound();
        return;
    }
    // Only the last part of the server's name counts, so the installer lies
    // directly in the updates folder whatever the name says.
    QString name = package->name;
    // Backslashes count as separators too: "C:\drop\setup.exe" becomes "C:/drop/setup.exe" and
    // then "setup.exe". The result must still pass the file name check.
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (!StoragePaths::isSafeFileName(name)) {
        log().error(u"The update's installer name is not usable: {0}"_s, package->name);
        notFound();
        return;
    }
    QString error;
    const QString versionFile = StoragePaths::filePath(QString(VERSION_FILE));
    QFile::remove(versionFile);
    QDir storage(StoragePaths::storageDirectory());
    // The version file comes first, and if it cannot be written the installer is not stored. No
    // location is announced unless both writes succeeded.
    if (!WholeFile::write(versionFile, ApplicationInfo::getVersionNumber().toUtf8(), &error)
        || !WholeFile::write(
            storage.filePath(QString(UPDATES_FOLDER) + u'/' + name), package->data, &error)) {
        log().error(u"The update could not be stored: {0}"_s, error);
        notFound();
        return;
    }
    QTXUpdateEvent event(QTXUpdateEvent::UPDATE_FOUND);
    // Relative to the storage directory, in the form installUpdate takes apart again, such as
    // "updates/setup.exe".
    event.installLocation = QString(UPDATES_FOLDER) + u'/' + name;
    Q_EMIT updateEvent(event);
}

void UpdateClient::handleRemoteFault(const RemoteFault &)
{
    // A failed call looks to the caller just like the absence of an update.
    notFound();
}

void UpdateClient::notFound()
{
    Q_EMIT updateEvent(QTXUpdateEvent(QTXUpdateEvent::UPDATE_NOT_FOUND));
}

void UpdateClient::installError(const QString &reason)
{
    log().error(u"The update could not be installed: {0}"_s, reason);
    Q_EMIT updateEvent(QTXUpdateEvent(QTXUpdateEvent::UPDATE_INSTALL_ERROR));
}

void UpdateClient::installUpdate(const QString &location)
{
    // "updates/setup.exe" gives the folder "updates" and the name "setup.exe". Everything after
    // the first slash belongs to the name, so deeper paths reach the name check whole.
    const QString folder = location.section(u'/', 0, 0);
    const QString name = location.section(u'/', 1);
    if (folder != QString(UPDATES_FOLDER) || !StoragePaths::isSafeFileName(name)) {
        installError(u"not a stored installer: "_s + location);
        return;
    }
    const QString path = StoragePaths::filePath(location);
    if (!QFileInfo::exists(path)) {
        installError(u"the installer is missing: "_s + path);
        return;
    }
    // The image has to be mounted before its content can be checked. attach() returns at once, and
    // the installation goes on in onMounted or ends in installError.
    if (m_operatingSystem.toLower().contains(u"mac"_s)) {
        m_mount->attach(path);
        return;
    }
    // Elsewhere the installer is itself the signed file, so both arguments are the same path.
    startVerified(path, path);
}

void UpdateClient::onMounted(const QString &mountPoint)
{
    // Hidden and system entries are counted as well: an application with one hidden file beside it
    // makes two entries and is refused.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList root = QDir(mountPoint).entryInfoList(everything);
    if (root.size() != 1) {
        installError(u"the image holds %1 entries instead of the application alone"_s.arg(root.size()));
        return;
    }
    const QString bundle = root.first().absoluteFilePath();
    const QDir programs(bundle + u"/Contents/MacOS"_s);
    // A missing program folder counts as zero entries and so takes the same error branch.
    const QFileInfoList entries = programs.exists() ? programs.entryInfoList(everything) : QFileInfoList();
    if (entries.size() != 1) {
        installError(u"the application bundle does not hold exactly one program"_s);
        return;
    }
    // The signature belongs to the bundle, while the program to start is the single file inside
    // it.
    startVerified(entries.first().absoluteFilePath(), bundle);
}

// The order matters: nothing is started before its signature has passed, and the application exits
// only once the installer has started, so after a failure it keeps running.
void UpdateClient::startVerified(const QString &program, const QString &signedPath)
{
    QString error;
    // Read at each installation. DesktopInstallerPlatform rejects an empty publisher, so without
    // this setting its check fails.
    const QString publisher = AppSettings::text(QString(SETTING_PUBLISHER));
    if (!m_platform->verifySignature(signedPath, publisher, &error)) {
        installError(u"the signature check failed: "_s + error);
        return;
    }
    if (!m_platform->startProgram(program)) {
        installError(u"the installer could not be started: "_s + program);
        return;
    }
    m_platform->exitApplication();
}

} // namespace qtx

#include "moc_UpdateClient.cpp"
