#pragma once

#include "enrolment/StoredUser.h"
#include "shell/widgets/EnrolmentView.h"

#include <QPointer>

#include <memory>

class QLabel;
class QNetworkAccessManager;

namespace qtx {

class Database;
class InstallerPlatform;
class LabelledLabel;
class QTXActionButton;
class QTXFormTiLabelled;
class QTXIconBtn;
class QTXUpdateEvent;
class Session;
class SynchronizationSuiteClient;
class SyncResponder;
class UpdateClient;

// The stored user's synchronisation by hand, opened from home: the password
// is checked against the sync server, everything changed since the last
// synchronisation goes up and the server-built database comes down, then
// the desktop asks for a newer version of the application before home opens
// anew. A device whose activation code has expired is offered a new
// activation instead.
class QTXSynchronizeView : public EnrolmentView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ACTIVATION_EXPIRED_TEXT{
        "Your activation code has expired, you will not be able to synchronize with current database without "
        "entering new activation code"};
    static constexpr QLatin1StringView CONTACT_SUPPORT_TEXT{
        "If you have data you need to synchronize, please contact support"};
    static constexpr QLatin1StringView ACTIVATE_LABEL{"Activate"};

    // Without an installer platform the desktop's own starts found updates.
    explicit QTXSynchronizeView(Database &database, Session &session,
        QNetworkAccessManager *network = nullptr, std::shared_ptr<InstallerPlatform> installer = {},
        QWidget *parent = nullptr);
    ~QTXSynchronizeView() override;

    [[nodiscard]] LabelledLabel *usernameLabel() const { return m_user; }
    [[nodiscard]] LabelledLabel *lastSyncLabel() const { return m_lastSync; }
    [[nodiscard]] QTXFormTiLabelled *passwordField() const { return m_password; }
    [[nodiscard]] QTXIconBtn *syncButton() const { return m_sync; }
    // Only once the activation code was found expired.
    [[nodiscard]] QTXActionButton *activateButton() const { return m_activate; }
    [[nodiscard]] QList<QLabel *> activationTexts() const { return m_activationTexts; }

protected:
    void createForm() override;
    void onEnter() override;
    void showEvent(QShowEvent *event) override;

private:
    enum class UpdateWait { None, Check, Install };

    void readUser();
    void checkLogin();
    void doSync();
    void onSynchronised(bool requestErrors);
    void onSyncFailed(const QString &message);
    void showFailure(const QString &message);
    void addActivationControl();
    void activate();
    void checkForUpdate();
    void onUpdateEvent(const QTXUpdateEvent &event);
    void installUpdate();
    void stopListening();

    Database &m_database;
    Session &m_session;
    QNetworkAccessManager *m_network;
    UpdateClient *m_update = nullptr;
    UpdateWait m_updateWait = UpdateWait::None;
    QString m_installLocation;
    StoredUser m_stored;
    LabelledLabel *m_user = nullptr;
    LabelledLabel *m_lastSync = nullptr;
    QTXFormTiLabelled *m_password = nullptr;
    QTXIconBtn *m_sync = nullptr;
    QTXActionButton *m_activate = nullptr;
    QList<QLabel *> m_activationTexts;
    QPointer<SyncResponder> m_responder;
    QPointer<SynchronizationSuiteClient> m_suite;
};

} // namespace qtx
