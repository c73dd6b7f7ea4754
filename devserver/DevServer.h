#pragma once

#include "devserver/DemoData.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QHttpServer;
class QTemporaryDir;

namespace qtx {

class AmfEndpoint;
class ChannelAuthenticator;
class DownloadHost;

// The local stand-in for the organisation's services on 127.0.0.1: the
// activation service, the sync server's remoting endpoint and the download
// host, over HTTP or (with a certificate and key) HTTPS.
//
// Further sync operations register on syncEndpoint(); their services get the
// demo data and the authenticator from here.
class DevServer : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SYNC_PATH{"/zorvik/messagebroker/amf"};
    static constexpr QLatin1StringView DOWNLOAD_PATH{"/zorvik/download"};
    // Where the device fetches the Unicode report font, on the same host.
    static constexpr QLatin1StringView FONT_DOWNLOAD_PATH{"/zorvikdld"};
    static constexpr QLatin1StringView REPORT_FONT_NAME{"arunicode.ttf"};
    // The reports' own fallback face, which the server carries as a resource.
    static constexpr QLatin1StringView DEFAULT_REPORT_FONT{":/devserver/arunicode.ttf"};

    struct Options {
        quint16 port = 0; // 0: an ephemeral port
        QString dataFolder; // empty: the demo data compiled in
        QString certificateFile; // PEM; with keyFile, serves HTTPS
        QString keyFile;
        QString downloadFolder; // empty: a temporary folder of this run
        // Served as the report font; empty: DEFAULT_REPORT_FONT.
        QString reportFontFile;
        // The filler of the report generator's runtime archive, in MB.
        int runtimeArchiveMb = 8;
    };

    explicit DevServer(Options options, QObject *parent = nullptr);
    ~DevServer() override;

    // Loads the demo data and starts listening; false and a reason on failure.
    bool start(QString *error = nullptr);

    [[nodiscard]] bool isTls() const;
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QUrl baseUrl() const;
    [[nodiscard]] QUrl activationUrl() const;
    [[nodiscard]] QUrl syncUrl() const;
    [[nodiscard]] QUrl downloadUrl(const QString &fileName) const;
    // The report font's address: FONT_DOWNLOAD_PATH/REPORT_FONT_NAME.
    [[nodiscard]] QUrl reportFontUrl() const;
    [[nodiscard]] QString reportFontFile() const;
    [[nodiscard]] QString downloadFolder() const;
    // The address of a file of the report generator's installation
    // (FONT_DOWNLOAD_PATH/fileName), and the digests to pin for both files.
    [[nodiscard]] QUrl reportInstallUrl(const QString &fileName) const;
    [[nodiscard]] const QString &generatorSha256() const { return m_generatorSha256; }
    [[nodiscard]] const QString &runtimeSha256() const { return m_runtimeSha256; }

    [[nodiscard]] QHttpServer &httpServer() { return *m_http; }
    [[nodiscard]] AmfEndpoint &activationEndpoint() { return *m_activation; }
    [[nodiscard]] AmfEndpoint &syncEndpoint() { return *m_sync; }
    [[nodiscard]] const DemoData &data() const { return m_data; }
    // For the services that record what happens to the demo data (a lapsing code).
    [[nodiscard]] DemoData &data() { return m_data; }
    [[nodiscard]] const ChannelAuthenticator &authenticator() const { return *m_authenticator; }
    [[nodiscard]] DownloadHost *downloadHost() const { return m_downloadHost.get(); }

private:
    void registerServices();

    Options m_options;
    DemoData m_data;
    quint16 m_port = 0;
    std::unique_ptr<QHttpServer> m_http;
    AmfEndpoint *m_activation = nullptr;
    AmfEndpoint *m_sync = nullptr;
    std::unique_ptr<ChannelAuthenticator> m_authenticator;
    std::unique_ptr<DownloadHost> m_downloadHost;
    std::unique_ptr<QTemporaryDir> m_tempDownloadFolder;
    std::unique_ptr<QTemporaryDir> m_reportInstallFolder;
    QString m_generatorSha256;
    QString m_runtimeSha256;
};

} // namespace qtx
