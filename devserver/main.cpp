#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zorvik-devserver"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Local stand-in for the activation service, the sync server and the download host."_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"Port on 127.0.0.1 (0: any free port)."_s, u"port"_s, u"0"_s);
    const QCommandLineOption data(
        u"data"_s, u"Folder with demo-users.json (default: built in)."_s, u"folder"_s);
    const QCommandLineOption cert(u"tls-cert"_s, u"PEM certificate: serve HTTPS."_s, u"file"_s);
    const QCommandLineOption key(u"tls-key"_s, u"PEM private key of the certificate."_s, u"file"_s);
    const QCommandLineOption downloads(u"downloads"_s, u"Folder the download host serves."_s, u"folder"_s);
    const QCommandLineOption work(
        u"work"_s, u"Folder of the server's own database (default: a temporary folder)."_s, u"folder"_s);
    const QCommandLineOption existing(u"existing-data"_s, u"Open the work folder's database as it is."_s);
    const QCommandLineOption generate(
        u"generate-mb"_s, u"Add a generated organisation until the database holds this many MB."_s, u"mb"_s);
    const QCommandLineOption credentials(u"demo-credentials"_s,
        u"Print the demo's activation code, user and password as key=value lines and exit."_s);
    parser.addOptions({port, data, cert, key, downloads, work, existing, generate, credentials});
    parser.process(app);

    bool portOk = false;
    const uint portValue = parser.value(port).toUInt(&portOk);
    QTextStream err(stderr);
    if (!portOk || portValue > 65535) {
        err << "invalid port: " << parser.value(port) << Qt::endl;
        return 2;
    }
    if (parser.isSet(cert) != parser.isSet(key)) {
        err << "--tls-cert and --tls-key go together" << Qt::endl;
        return 2;
    }

    qtx::DevServer::Options options;
    options.port = quint16(portValue);
    options.dataFolder = parser.value(data);
    options.certificateFile = parser.value(cert);
    options.keyFile = parser.value(key);
    options.downloadFolder = parser.value(downloads);

    if (parser.isSet(credentials)) {
        qtx::DemoData demo;
        QString error;
        if (!demo.load(
                options.dataFolder.isEmpty() ? qtx::DemoData::builtInFolder() : options.dataFolder, &error)) {
            err << "zorvik-devserver: " << error << Qt::endl;
            return 1;
        }
        QTextStream out(stdout);
        for (const qtx::DemoData::DemoUser &user : demo.users()) {
            if (!user.auditor || user.admin || user.locked || user.activationExpired)
                continue;
            out << "activationCode=" << user.activationCode << Qt::endl;
            out << "username=" << user.name << Qt::endl;
            out << "password=" << user.password << Qt::endl;
            break;
        }
        out << "activationChannelUsername=" << demo.activationUsername() << Qt::endl;
        out << "activationChannelPassword=" << demo.activationPassword() << Qt::endl;
        return 0;
    }

    qtx::DevServer server(options);
    QString error;
    if (!server.start(&error)) {
        err << "zorvik-devserver: " << error << Qt::endl;
        return 1;
    }
    qtx::SyncServices services(server);
    qtx::SyncServices::Options serviceOptions;
    serviceOptions.workFolder = parser.value(work);
    serviceOptions.useExistingData = parser.isSet(existing);
    serviceOptions.dataFolder = parser.value(data);
    if (!services.start(serviceOptions, &error)) {
        err << "zorvik-devserver: " << error << Qt::endl;
        return 1;
    }
    if (parser.isSet(generate)) {
        qtx::BenchmarkDataGenerator::Options generated;
        generated.targetBytes = parser.value(generate).toLongLong() * 1024 * 1024;
        if (!qtx::BenchmarkDataGenerator::generate(services.database(), generated, &error)) {
            err << "zorvik-devserver: " << error << Qt::endl;
            return 1;
        }
    }
    // The first line is the base address alone, for scripts that start us.
    QTextStream out(stdout);
    out << server.baseUrl().toString() << Qt::endl;
    out << "activation: " << server.activationUrl().toString() << Qt::endl;
    out << "sync:       " << server.syncUrl().toString() << Qt::endl;
    out << "downloads:  " << server.downloadFolder() << Qt::endl;
    return app.exec();
}
