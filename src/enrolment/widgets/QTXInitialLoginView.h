#pragma once

#include "shell/widgets/EnrolmentView.h"

#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;

namespace qtx {

class Database;
class DatabaseTransactionManager;
class LabelledLabel;
class QTXActionButton;
class QTXFormTiLabelled;
class QTXSectionHeader;
class Session;
class SynchronizationSuiteClient;
class SyncResponder;

// The auditor's organisation credentials, checked against the sync server:
// the first synchronisation of a new device ("INITIAL"), the hand-over to
// another user ("SWITCH"), or the password check before a forgotten PIN is
// set anew ("VERIFY"). Three failed attempts lock the button for 90 seconds.
class QTXInitialLoginView : public EnrolmentView
{
    Q_OBJECT

public:
    static constexpr int TIMER_LENGTH = 90;
    static constexpr int ONE_SECOND_IN_MILLI = 1000;
    static constexpr QLatin1StringView SETTING_LOST_PASSWORD_URL{"login/lostPasswordUrl"};

    explicit QTXInitialLoginView(Database &database, Session &session, int tickMs = ONE_SECOND_IN_MILLI,
        QNetworkAccessManager *network = nullptr, QWidget *parent = nullptr);
    ~QTXInitialLoginView() override;

    [[nodiscard]] const QString &viewMode() const { return m_viewMode; }
    [[nodiscard]] int attemptsLeft() const { return m_attempts; }
    [[nodiscard]] bool isLockedOut() const { return m_lockout.isActive(); }
    [[nodiscard]] QTXFormTiLabelled *usernameField() const { return m_username; }
    [[nodiscard]] LabelledLabel *usernameLabel() const { return m_shownUser; }
    [[nodiscard]] QTXFormTiLabelled *passwordField() const { return m_password; }
    [[nodiscard]] QTXActionButton *loginButton() const { return m_login; }

    // Opens the organisation's lost-password page (a setting) in the browser.
    void forgotCredentials();

protected:
    void createForm() override;
    void onEnter() override;

private:
    [[nodiscard]] QString typedUser() const;
    void login();
    void synchronise();
    void verify();
    void onSynchronised();
    void continueAfterUserRow();
    void onVerified();
    void onFailed(const QString &message);
    void startLockout();
    void onTick();
    void stopListening();

    Database &m_database;
    Session &m_session;
    QNetworkAccessManager *m_network;
    QString m_viewMode;
    QString m_lockedOutText;
    QTXSectionHeader *m_header = nullptr;
    QTXFormTiLabelled *m_username = nullptr;
    LabelledLabel *m_shownUser = nullptr;
    QTXFormTiLabelled *m_password = nullptr;
    QTXActionButton *m_login = nullptr;
    DatabaseTransactionManager *m_writer = nullptr;
    QPointer<SynchronizationSuiteClient> m_suite;
    QPointer<SyncResponder> m_responder;
    QTimer m_lockout;
    int m_ticks = 0;
    int m_attempts = 3;
    bool m_busy = false;
};

} // namespace qtx
