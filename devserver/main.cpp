/*
 * Runs the local server from the command line: reads the options, starts the DevServer and the
 * sync services on it, prints the addresses and enters the event loop. A refused option ends the
 * run before any server exists. With --demo-credentials it prints accounts and returns without
 * starting one. The objects in main depend on being destroyed in reverse order: the log targets go
 * first, then the services, the server and last the signal handling.
 */
#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/ConsoleLog.h"
#include "devserver/DevServer.h"
#include "devserver/ServerDatabase.h"
#include "devserver/StopSignals.h"
#include "devserver/SyncServices.h"
#include "platform/core/BuildConfig.h"
#include "platform/log/Log.h"
#include "platform/log/LogFileTarget.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Two codes let a script tell a wrong command line (2) from a run that failed (1).
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;

// Messages go to stderr, apart from the stdout lines that scripts read.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Every message of ours starts the same way, so a script's log shows whose it is.
int fail(int code, const QString &message)
{
    err() << "zorvik-devserver: " << message << Qt::endl;
    return code;
}

// Gives, for example, --port "abc": not a port number from 0 to 65535. The three texts go into one
// arg call, so a %1 inside the value is not replaced in turn.
int refuse(const QCommandLineOption &option, const QString &value, const QString &why)
{
    return fail(EXIT_USAGE, u"--%1 \"%2\": %3"_s.arg(option.names().constFirst(), value, why));
}

// An empty result means no problem was found.
QString folderProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"no such folder"_s;
    if (!info.isDir())
        return u"not a folder"_s;
    return {};
}

// Empty when the file can be read. A folder is refused too, since isFile is false for it.
QString readableFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"no such file"_s;
    if (!info.isFile() || !info.isReadable())
        return u"not a readable file"_s;
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zorvik-devserver"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(QTX_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Local stand-in for the activation service, the sync server and the download host.\n"
        "Stop it with Ctrl+C (SIGINT) or SIGTERM; its temporary folders go with it."_s);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port(u"port"_s, u"Port on 127.0.0.1 (0: any free port)."_s, u"port"_s, u"0"_s);
    const QCommandLineOption data(
        u"data"_s, u"Folder with demo-users.json (default: built in)."_s, u"folder"_s);
    const QCommandLineOption cert(u"tls-cert"_s, u"PEM certificate: serve HTTPS."_s, u"file"_s);
    const QCommandLineOption key(u"tls-key"_s, u"PEM private key of the certificate."_s, u"file"_s);
    const QCommandLineOption downloads(u"downloads"_s,
        u"Existing folder the download host serves (default: a temporary one)."_s, u"folder"_s);
    const QCommandLineOption reportFont(u"report-font"_s,
        u"Font file served as the report font (default: the reports' fallback face, arunicode.ttf)."_s,
        u"file"_s);
    const QCommandLineOption work(u"work"_s,
        u"Folder of the server's own database and log (default: a temporary folder)."_s, u"folder"_s);
    const QCommandLineOption existing(u"existing-data"_s, u"Open the work folder's database as it is."_s);
    const QCommandLineOption replace(
        u"replace-data"_s, u"Replace a database already in the work folder with fresh demo data."_s);
    const QCommandLineOption generate(u"generate-mb"_s,
        u"Add a generated organisation until the database holds this many MB (a whole number above 0)."_s,
        u"mb"_s);
    const QCommandLineOption credentials(u"demo-credentials"_s,
        u"Print the demo's activation codes, users and passwords as key=value lines and exit."_s);
    const QCommandLineOption verbose(u"verbose"_s, u"Also print each request to the console."_s);
    const QCommandLineOption runtimeArchive(u"runtime-archive-mb"_s,
        u"Filler in the report generator's runtime archive jre.zip, in MB (a whole number from 0 to 4096; "
        "default 8)."_s,
        u"mb"_s, u"8"_s);
    parser.addOptions({port, data, cert, key, downloads, reportFont, work, existing, replace, generate,
        credentials, verbose, runtimeArchive});

    // parse rather than process, which would print the error and exit by itself; this way the
    // message gets our prefix and the code EXIT_USAGE.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(EXIT_USAGE, parser.errorText());
    // parse leaves help and version to the caller. showHelp and showVersion both end the process,
    // so nothing below runs after them.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return fail(EXIT_USAGE,
            u"\"%1\": takes no arguments besides its options (see --help)"_s.arg(
                parser.positionalArguments().constFirst()));

    bool portOk = false;
    // toUInt refuses "abc" and "-1"; the range check must come before the cast to quint16 further
    // down, which would turn 70000 into 4464.
    const uint portValue = parser.value(port).toUInt(&portOk);
    if (!portOk || portValue > 65535)
        return refuse(port, parser.value(port), u"not a port number from 0 to 65535"_s);
    // The two flags differ exactly when one option is given without the other.
    if (parser.isSet(cert) != parser.isSet(key))
        return fail(EXIT_USAGE, u"--tls-cert and --tls-key go together"_s);
    for (const QCommandLineOption *file : {&cert, &key}) {
        if (!parser.isSet(*file))
            continue;
        if (const QString problem = readableFileProblem(parser.value(*file)); !problem.isEmpty())
            return refuse(*file, parser.value(*file), problem);
    }
    // Both folders must exist already. --work is not in this list, because it has checks of its
    // own below and may name a folder that is not there yet.
    for (const QCommandLineOption *folder : {&data, &downloads}) {
        if (!parser.isSet(*folder))
            continue;
        if (const QString problem = folderProblem(parser.value(*folder)); !problem.isEmpty())
            return refuse(*folder, parser.value(*folder), problem);
    }
    // 0 stands for "generate nothing", which is why a 0 given by the user is refused.
    qint64 generateMb = 0;
    if (parser.isSet(generate)) {
        bool ok = false;
        generateMb = parser.value(generate).toLongLong(&ok);
        // Far beyond any disk, and the product with 1024 * 1024 stays in range.
        if (!ok || generateMb <= 0 || generateMb > 1024 * 1024)
            return refuse(generate, parser.value(generate), u"not a whole number of megabytes above 0"_s);
    }

    // Without the option, value() gives the default "8", so the check needs no isSet.
    bool runtimeOk = false;
    const int runtimeMb = parser.value(runtimeArchive).toInt(&runtimeOk);
    if (!runtimeOk || runtimeMb < 0 || runtimeMb > 4096)
        return refuse(runtimeArchive, parser.value(runtimeArchive), u"not a whole number from 0 to 4096"_s);

    const QString workFolder = parser.value(work);
    if (parser.isSet(existing) && parser.isSet(replace))
        return fail(EXIT_USAGE, u"--existing-data and --replace-data exclude each other"_s);
    // Both options cannot be set at this point, so the one that is set is the one to name in the
    // message.
    if ((parser.isSet(existing) || parser.isSet(replace)) && !parser.isSet(work))
        return fail(EXIT_USAGE,
            u"--%1 needs --work: a temporary work folder holds no database yet"_s.arg(
                parser.isSet(existing) ? existing.names().constFirst() : replace.names().constFirst()));
    // --existing-data needs a database in the folder. With neither option a database there is
    // refused, so that data is replaced only when --replace-data says so; in a folder without one,
    // --replace-data makes no difference to these checks.
    if (parser.isSet(work)) {
        const QFileInfo info(workFolder);
        const QString database = QDir(workFolder).filePath(QString(qtx::ServerDatabase::MASTER_FILE));
        if (info.exists() && !info.isDir())
            return refuse(work, workFolder, u"not a folder"_s);
        if (parser.isSet(existing) && !QFileInfo::exists(database))
            return refuse(work, workFolder, u"holds no server.db for --existing-data to open"_s);
        if (!parser.isSet(existing) && !parser.isSet(replace) && QFileInfo::exists(database))
            return refuse(work, workFolder,
                u"already holds server.db; add --existing-data to open it as it is or --replace-data to make it anew"_s);
    }

    qtx::DevServer::Options options;
    options.port = quint16(portValue);
    options.dataFolder = parser.value(data);
    options.certificateFile = parser.value(cert);
    options.keyFile = parser.value(key);
    options.downloadFolder = parser.value(downloads);
    options.reportFontFile = parser.value(reportFont);
    options.runtimeArchiveMb = runtimeMb;

    // Reads the demo data directly, from the same folder a server would be given. Each loop prints
    // the first account that fits and stops; when none fits, its keys are missing from the output.
    if (parser.isSet(credentials)) {
        qtx::DemoData demo;
        QString error;
        if (!demo.load(
                options.dataFolder.isEmpty() ? qtx::DemoData::builtInFolder() : options.dataFolder, &error))
            return fail(EXIT_FAILED, error);
        QTextStream out(stdout);
        for (const qtx::DemoData::DemoUser &user : demo.users()) {
            // An ordinary auditor who can log in now: not an administrator, not locked, and with
            // an activation that has not expired.
            if (!user.auditor || user.admin || user.locked || user.activationExpired)
                continue;
            out << "activationCode=" << user.activationCode << Qt::endl;
            out << "username=" << user.name << Qt::endl;
            out << "password=" << user.password << Qt::endl;
            break;
        }
        // An auditor whose code lapses after the enrolment's synchronisation:
        // the next one from the synchronise screen finds it expired.
        for (const qtx::DemoData::DemoUser &user : demo.users()) {
            const std::optional<qtx::DemoData::ActivationCode> code
                = demo.findActivationCode(user.activationCode);
            // The optional is tested before code-> is used, since a user's code may have no entry.
            // The auditor printed here can be the same as the one above, as nothing excludes it.
            if (!user.auditor || user.admin || user.locked || user.activationExpired || !code || code->expired
                || code->synchronisations < 1)
                continue;
            out << "lapsingActivationCode=" << user.activationCode << Qt::endl;
            out << "lapsingUsername=" << user.name << Qt::endl;
            out << "lapsingPassword=" << user.password << Qt::endl;
            break;
        }
        // The support staff's own account, for the administrator build's synchronisation.
        for (const qtx::DemoData::DemoUser &user : demo.users()) {
            if (!user.admin || user.locked)
                continue;
            out << "adminUsername=" << user.name << Qt::endl;
            out << "adminPassword=" << user.password << Qt::endl;
            break;
        }
        out << "activationChannelUsername=" << demo.activationUsername() << Qt::endl;
        out << "activationChannelPassword=" << demo.activationPassword() << Qt::endl;
        return 0;
    }

    // Before anything makes a temporary folder, so none outlives a stop.
    qtx::StopSignals stopSignals;
    // quit makes exec return, so main ends normally and its objects are destroyed. A signal that
    // comes before an event loop runs waits in the pipe, so starting up and generating data are
    // not cut short by the first one.
    QObject::connect(
        &stopSignals, &qtx::StopSignals::stopRequested, &app, [](int) { QCoreApplication::quit(); });

    qtx::DevServer server(options);
    QString error;
    if (!server.start(&error))
        return fail(EXIT_FAILED, error);
    // Keeps a reference to the server, so it has to be declared after it and destroyed before it.
    qtx::SyncServices services(server);
    qtx::SyncServices::Options serviceOptions;
    serviceOptions.workFolder = workFolder;
    serviceOptions.useExistingData = parser.isSet(existing);
    serviceOptions.dataFolder = parser.value(data);
    if (!services.start(serviceOptions, &error))
        return fail(EXIT_FAILED, error);

    // The log lies in the work folder, whose path is known only once the services have started.
    // Declared after them, the target is also gone before a temporary work folder is removed.
    qtx::LogFileTarget logFile(services.workFolder());
    logFile.setIncludeDate(true);
    logFile.setIncludeTime(true);
    logFile.setIncludeLevel(true);
    logFile.setIncludeCategory(true);
    qtx::Log::addTarget(&logFile);
    // An optional, so the console target exists only with --verbose and yet lives until main
    // returns, not just to the end of the if block.
    std::optional<qtx::ConsoleLog> console;
    if (parser.isSet(verbose)) {
        console.emplace();
        qtx::Log::addTarget(&*console);
    }
    // Removed before the targets go, whichever way main returns.
    const auto removeTargets = qScopeGuard([&] {
        qtx::Log::removeTarget(&logFile);
        if (console)
            qtx::Log::removeTarget(&*console);
    });

    // Done before the address is printed, so a script that waits for the first line finds the
    // generated data in place.
    if (generateMb > 0) {
        qtx::BenchmarkDataGenerator::Options generated;
        // 512 MB gives 536870912 bytes. generateMb is 64 bits wide and comes first, so the whole
        // product is computed in 64 bits.
        generated.targetBytes = generateMb * 1024 * 1024;
        if (!qtx::BenchmarkDataGenerator::generate(services.database(), generated, &error))
            return fail(EXIT_FAILED, error);
    }
    // The first line is the base address alone, for scripts that start us.
    QTextStream out(stdout);
    // Qt::endl flushes, so a script reading through a pipe gets the address at once and not when a
    // buffer fills.
    out << server.baseUrl().toString() << Qt::endl;
    out << "activation: " << server.activationUrl().toString() << Qt::endl;
    out << "sync:       " << server.syncUrl().toString() << Qt::endl;
    out << "downloads:  " << server.downloadUrl(QString()).toString() << " (serving "
        << QDir::toNativeSeparators(server.downloadFolder()) << ")" << Qt::endl;
    out << "font:       " << server.reportFontUrl().toString() << " (serving "
        << QDir::toNativeSeparators(server.reportFontFile()) << ")" << Qt::endl;
    out << "generator:  " << server.reportInstallUrl(u"ZorvikReportGen.jar"_s).toString()
        << " sha256=" << server.generatorSha256() << Qt::endl;
    out << "runtime:    " << server.reportInstallUrl(u"jre.zip"_s).toString()
        << " sha256=" << server.runtimeSha256() << Qt::endl;
    // The log's path is worth keeping only with --work; otherwise the folder goes when services is
    // destroyed.
    out << "log:        " << QDir::toNativeSeparators(logFile.filePath())
        << (parser.isSet(work) ? "" : " (a temporary folder, removed when the server stops)") << Qt::endl;
    out << "Stop with Ctrl+C or SIGTERM." << Qt::endl;
    // quit ends the loop with code 0, so a stop by the first Ctrl+C or SIGTERM counts as success.
    // The guard and the destructors run after this returns.
    return QCoreApplication::exec();
}
