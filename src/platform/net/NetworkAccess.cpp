/*
 * Supplies a shared network manager and builds TLS settings from Qt's defaults plus optional extra
 * CA certificates. A request goes through prepare() before it is sent, which reads the configured
 * file name afresh.
 */
#include "platform/net/NetworkAccess.h"

#include "platform/core/AppSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>

using namespace Qt::StringLiterals;

namespace qtx {

QNetworkAccessManager *NetworkAccess::manager()
{
    // The QPointer turns null when the application object deletes its child, so a later call makes
    // a new manager instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> s_manager;
    if (!s_manager)
        s_manager = new QNetworkAccessManager(QCoreApplication::instance());
    return s_manager;
}

QSslConfiguration NetworkAccess::sslConfiguration()
{
    return sslConfiguration(AppSettings::text(QString(SETTING_CA_FILE)));
}

QSslConfiguration NetworkAccess::sslConfiguration(const QString &caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (!extra.isEmpty())
            config.addCaCertificates(extra);
    }
    return config;
}

void NetworkAccess::prepare(QNetworkRequest &request)
{
    if (request.url().scheme() == "https"_L1)
        request.setSslConfiguration(sslConfiguration());
}

} // namespace qtx
