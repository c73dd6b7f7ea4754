/*
 * Brings up the local services in one pass: start loads the demo data, sets up TLS, prepares the
 * folders and the report generator's files, binds the port and then registers the routes. Binding
 * comes before registration because the activation service is handed the sync address, which
 * contains the port actually bound. The URL methods build on that same port, so their addresses,
 * like the endpoints and the download host, are of use once start has succeeded.
 */
#include "devserver/DevServer.h"

#include "devserver/ActivationService.h"
#include "devserver/AmfEndpoint.h"
#include "devserver/ChannelAuthenticator.h"
#include "devserver/DownloadHost.h"
#include "devserver/ReportGeneratorFiles.h"
#include "devserver/RequestLog.h"
#include "devserver/SyncServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qtx {

DevServer::DevServer(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_http(std::make_unique<QHttpServer>())
{ }

DevServer::~DevServer() = default;

bool DevServer::isTls() const
{
    return !m_options.certificateFile.isEmpty();
}

bool DevServer::start(QString *error)
{
    // Lets a failing step store its reason and leave start in one statement, whether or not the
    // caller passed an error string.
    auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    const QString folder = m_options.dataFolder.isEmpty() ? DemoData::builtInFolder() : m_options.dataFolder;
    QString reason;
    if (!m_data.load(folder, &reason))
        return failed(reason);

    if (isTls()) {
        QFile certFile(m_options.certificateFile);
        QFile keyFile(m_options.keyFile);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return failed(u"cannot read the TLS certificate or key"_s);
        const QSslCertificate certificate(&certFile, QSsl::Pem);
        const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
        if (certificate.isNull() || key.isNull())
            return failed(u"the TLS certificate or key is not valid PEM"_s);
        // Done before listening, so that the port speaks TLS from its first connection.
        m_http->sslSetup(certificate, key);
    }

    QString downloads = m_options.downloadFolder;
    if (downloads.isEmpty()) {
        // Held in a member because the folder is deleted with its QTemporaryDir, and it must last
        // as long as files are served from it.
        m_tempDownloadFolder = std::make_unique<QTemporaryDir>();
        if (!m_tempDownloadFolder->isValid())
            return failed(u"cannot make a download folder"_s);
        downloads = m_tempDownloadFolder->path();
    }

    // Apart from the served folder, which may be the user's own.
    m_reportInstallFolder = std::make_unique<QTemporaryDir>();
    ReportGeneratorFiles::Written written;
    if (!m_reportInstallFolder->isValid()
        || !ReportGeneratorFiles::write(
            m_reportInstallFolder->path(), m_options.runtimeArchiveMb, &written, &reason))
        return failed(u"cannot make the report generator's files: %1"_s.arg(reason));
    m_generatorSha256 = written.generatorSha256;
    m_runtimeSha256 = written.runtimeSha256;

    // Port 0 asks the system for a free port. The returned number is the one bound, and 0 coming
    // back means that listening failed.
    m_port = m_http->listen(QHostAddress::LocalHost, m_options.port);
    if (m_port == 0)
        return failed(u"cannot listen on 127.0.0.1:%1"_s.arg(m_options.port));

    m_downloadHost = std::make_unique<DownloadHost>(downloads);
    registerServices();
    return true;
}

void DevServer::registerServices()
{
    // Made first, as the sync operations below are registered with it.
    m_authenticator = std::make_unique<ChannelAuthenticator>(m_data);

    m_activation = new AmfEndpoint(QString(ActivationService::PATH), this);
    ActivationService(m_data, syncUrl()).registerOn(*m_activation);
    m_activation->attach(*m_http);

    m_sync = new AmfEndpoint(QString(SYNC_PATH), this);
    SyncServer::registerOn(*m_sync, *m_authenticator);
    m_sync->attach(*m_http);

    // Both prefixes lead to the same host, so a published name can be fetched under either. The
    // order counts: the host remembers the first prefix it is given.
    m_downloadHost->registerRoutes(*m_http, QString(DOWNLOAD_PATH));
    m_downloadHost->publish(QString(REPORT_FONT_NAME), reportFontFile());
    for (const QLatin1StringView file :
        {ReportGeneratorFiles::GENERATOR_FILE, ReportGeneratorFiles::RUNTIME_FILE})
        m_downloadHost->publish(QString(file), QDir(m_reportInstallFolder->path()).filePath(QString(file)));
    m_downloadHost->registerRoutes(*m_http, QString(FONT_DOWNLOAD_PATH));

    // A client with a wrong address shows up in the log as such, not as silence.
    m_http->setMissingHandler([](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const RequestLog requestLog(request);
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        requestLog.answered(404, 0);
    });
}

QUrl DevServer::baseUrl() const
{
    QUrl url;
    url.setScheme(isTls() ? u"https"_s : u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_port);
    url.setPath(u"/"_s);
    return url;
}

QUrl DevServer::activationUrl() const
{
    return baseUrl().resolved(QUrl(QString(ActivationService::PATH)));
}

QUrl DevServer::syncUrl() const
{
    return baseUrl().resolved(QUrl(QString(SYNC_PATH)));
}

QUrl DevServer::downloadUrl(const QString &fileName) const
{
    QUrl url = baseUrl();
    // setPath takes the name as plain text, so a '?', '#' or '%' in it is encoded rather than read
    // as URL syntax.
    url.setPath(QString(DOWNLOAD_PATH) + u'/' + fileName);
    return url;
}

QUrl DevServer::reportFontUrl() const
{
    QUrl url = baseUrl();
    url.setPath(QString(FONT_DOWNLOAD_PATH) + u'/' + QString(REPORT_FONT_NAME));
    return url;
}

QUrl DevServer::reportInstallUrl(const QString &fileName) const
{
    QUrl url = baseUrl();
    url.setPath(QString(FONT_DOWNLOAD_PATH) + u'/' + fileName);
    return url;
}

QString DevServer::reportFontFile() const
{
    return m_options.reportFontFile.isEmpty() ? QString(DEFAULT_REPORT_FONT) : m_options.reportFontFile;
}

QString DevServer::downloadFolder() const
{
    // Empty until start has bound the port and made the host.
    return m_downloadHost ? m_downloadHost->folder() : QString();
}

} // namespace qtx
