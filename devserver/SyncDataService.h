#pragma once

#include "devserver/AmfEndpoint.h"
#include "devserver/ServerDatabase.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace qtx {

class DemoData;
class ChannelAuthenticator;

// The sync server's data operations: "FileCallSupport"/"fileSync" applies an
// upload and builds the auditor's database file on the download host,
// "FileCall"/"acknowledge" takes the device's word that the file arrived,
// "FileCall"/"adminSync" builds an auditor's file for an administrator, and
// "RemoteCall"/"loadReportsForVisit" hands out the archived reports of a visit.
class SyncDataService
{
public:
    static constexpr QLatin1StringView FILE_SYNC_DESTINATION{"FileCallSupport"};
    static constexpr QLatin1StringView FILE_SYNC_OPERATION{"fileSync"};
    static constexpr QLatin1StringView FILE_DESTINATION{"FileCall"};
    static constexpr QLatin1StringView ACKNOWLEDGE_OPERATION{"acknowledge"};
    static constexpr QLatin1StringView ADMIN_SYNC_OPERATION{"adminSync"};
    static constexpr QLatin1StringView REPORT_DESTINATION{"RemoteCall"};
    static constexpr QLatin1StringView REPORT_OPERATION{"loadReportsForVisit"};
    static constexpr QLatin1StringView PROCESSING_FAULT{"Server.Processing"};

    // Where a built file is served from, given its name.
    using UrlForFile = std::function<QUrl(const QString &fileName)>;

    SyncDataService(ServerDatabase &database, DemoData &data, const ChannelAuthenticator &authenticator,
        QString downloadFolder, UrlForFile urlForFile);

    void registerOn(AmfEndpoint &endpoint);

    // What the last "fileSync" brought: the request list as decoded, and the
    // errors met while applying it.
    [[nodiscard]] const QVariantList &lastRequest() const { return m_lastRequest; }
    [[nodiscard]] const QStringList &lastRequestErrors() const { return m_lastErrors; }
    [[nodiscard]] QStringList acknowledgedFiles() const { return m_acknowledged; }

    // The address the next acknowledgements hand the device (empty: none).
    void setActivationUrl(const QString &url) { m_activationUrl = url; }

private:
    struct Pending {
        QString user;
        QString logSequence;
    };

    RemotingReply fileSync(const RemotingCall &call);
    RemotingReply acknowledge(const RemotingCall &call);
    RemotingReply adminSync(const RemotingCall &call);
    RemotingReply loadReportsForVisit(const RemotingCall &call);
    RemotingReply buildFor(const QString &user, const QString &requester, bool requestErrors);

    ServerDatabase &m_database;
    DemoData &m_data;
    const ChannelAuthenticator &m_authenticator;
    QString m_downloadFolder;
    UrlForFile m_urlForFile;
    int m_logSequence = 0;
    QHash<QString, Pending> m_pending; // by file name
    QHash<QString, QString> m_userFile; // the latest file of each user
    QStringList m_acknowledged;
    QVariantList m_lastRequest;
    QStringList m_lastErrors;
    QString m_activationUrl;
};

} // namespace qtx
