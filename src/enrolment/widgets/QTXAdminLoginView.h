#pragma once

#include "enrolment/AdminServerList.h"
#include "shell/widgets/EnrolmentView.h"

#include <QPointer>

class QNetworkAccessManager;

namespace qtx {

class AdminSynchronizationSuiteClient;
class Database;
class FileChooser;
class MobileMenuHost;
class QTXFormTiLabelled;
class QTXIconBtn;
class QTXLabelledMobileDropDown;
class Session;
class SyncBusyWindow;

// The first screen of an administrator build, for support staff: it loads
// a named auditor's server-built database under the administrator's own
// credentials from one of the configured sync servers, goes on with the
// data already on the device, or puts a database file in place of the live
// one. Progress and failures of the synchronisation are the busy window's.
class QTXAdminLoginView : public EnrolmentView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView TITLE{"Admin Login"};
    static constexpr QLatin1StringView APP_TITLE{"Zorvik Admin"};
    static constexpr QLatin1StringView SYNC_LANGUAGE{"ENGLISH"};
    static constexpr QLatin1StringView SQL_STORE_USER{
        "INSERT OR REPLACE INTO users (id, username, locale, language, sync_url) "
        "VALUES (1, :username, 'en_US', 'ENGLISH', :sync_url)"};

    QTXAdminLoginView(Database &db, Session &session, QList<AdminServerList::Entry> servers,
        FileChooser &files, QNetworkAccessManager *network = nullptr, QWidget *parent = nullptr);
    ~QTXAdminLoginView() override;

    [[nodiscard]] QTXLabelledMobileDropDown *serverDropDown() const { return m_server; }
    [[nodiscard]] QTXFormTiLabelled *auditorField() const { return m_auditor; }
    [[nodiscard]] QTXFormTiLabelled *adminUserField() const { return m_adminUser; }
    [[nodiscard]] QTXFormTiLabelled *adminPasswordField() const { return m_adminPassword; }
    [[nodiscard]] QTXIconBtn *syncButton() const { return m_sync; }
    [[nodiscard]] QTXIconBtn *currentAuditorButton() const { return m_current; }
    [[nodiscard]] QTXIconBtn *loadFileButton() const { return m_loadFile; }
    [[nodiscard]] const QString &chosenUrl() const { return m_chosenUrl; }

Q_SIGNALS:
    // The users row of a completed administrator synchronisation is stored
    // (or failed to be, which the error line then says).
    void auditorStored(bool ok);

protected:
    void createForm() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTXIconBtn *addButton(const QString &name, const QString &label);
    void fitControls();
    void syncAuditor();
    void onSynchronised(const QString &auditor, const QString &url);
    void logInAsCurrentAuditor();
    void loadDbFile();
    void switchTo(const QString &file);
    void goHome();

    Database &m_db;
    Session &m_session;
    QList<AdminServerList::Entry> m_servers;
    FileChooser &m_files;
    QNetworkAccessManager *m_network;
    QString m_chosenUrl;
    QTXLabelledMobileDropDown *m_server = nullptr;
    MobileMenuHost *m_menuHost = nullptr;
    QTXFormTiLabelled *m_auditor = nullptr;
    QTXFormTiLabelled *m_adminUser = nullptr;
    QTXFormTiLabelled *m_adminPassword = nullptr;
    QTXIconBtn *m_sync = nullptr;
    QTXIconBtn *m_current = nullptr;
    QTXIconBtn *m_loadFile = nullptr;
    QPointer<AdminSynchronizationSuiteClient> m_suite;
};

} // namespace qtx
