#pragma once

#include "sync/SyncBase.h"
#include "sync/update/MacUpdaterMountUtil.h"
#include "sync/update/QTXUpdateEvent.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace qtx {

class InstallerPlatform;

// The desktop self-update: asks the update service ("UpdateCall" /
// "checkUpdate") for an installer newer than the running version, stores it
// in the folder "updates", and on the user's word starts it, once its code
// signature names the organisation's publisher, and ends the application.
class UpdateClient : public SyncBase
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DESTINATION{"UpdateCall"};
    static constexpr QLatin1StringView OPERATION{"checkUpdate"};
    static constexpr QLatin1StringView UPDATES_FOLDER{"updates"};
    static constexpr QLatin1StringView VERSION_FILE{"versionlock.txt"};
    // The signer an installer must carry; a setting of the build's installation.
    static constexpr QLatin1StringView SETTING_PUBLISHER{"update/publisherIdentity"};

    // Without a platform the desktop's own is used.
    explicit UpdateClient(std::shared_ptr<InstallerPlatform> platform = {}, QObject *parent = nullptr);
    ~UpdateClient() override;

    void performUpdate(const QString &endpoint);
    void installUpdate(const QString &location);

    // The operating-system text that decides the install path; the runtime's by default.
    void setOperatingSystem(const QString &text) { m_operatingSystem = text; }
    [[nodiscard]] MacUpdaterMountUtil *mountUtil() const { return m_mount; }

Q_SIGNALS:
    void updateEvent(const qtx::QTXUpdateEvent &event);

protected:
    [[nodiscard]] QString getOperation() const override { return QString(OPERATION); }
    [[nodiscard]] QString getDestination() const override { return QString(DESTINATION); }
    void handleRemoteResult(const QVariant &result) override;
    void handleRemoteFault(const RemoteFault &fault) override;

private:
    void notFound();
    void installError(const QString &reason);
    void onMounted(const QString &mountPoint);
    void startVerified(const QString &program, const QString &signedPath);

    std::shared_ptr<InstallerPlatform> m_platform;
    QPointer<MacUpdaterMountUtil> m_mount;
    QString m_operatingSystem;
};

} // namespace qtx
