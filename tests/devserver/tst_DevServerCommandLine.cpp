// The stand-in server's executable as a developer runs it: what it refuses on
// its command line, what it prints and logs, and what it leaves behind when
// it is stopped by a signal.
#include "platform/core/WholeFile.h"
#include "support/ProcessRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// The path of the executable is compiled into the test by the build.
QString program()
{
    return QString::fromUtf8(QTX_DEVSERVER_EXECUTABLE);
}

// For command lines after which the program ends by itself. A server that stays up is started with
// startServer() instead.
test::ProcessRun runToEnd(const QStringList &arguments)
{
    return test::ProcessRun::of(program(), arguments);
}

// A running server and the banner it printed, up to its last line.
struct Running {
    // Owned here so that a test that returns early leaves no server behind: QProcess kills a child
    // that is still running when it is destroyed.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString banner;
    QUrl base;
};

// Returns true once the last line of the banner has arrived, and false if the program does not
// start, ends early or prints nothing for 30 seconds. On failure the banner keeps what was printed
// so far, which the callers show in their message.
bool startServer(Running &server, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    // An empty environment means that the server inherits the one of the test.
    if (!environment.isEmpty())
        server.process->setProcessEnvironment(environment);
    server.process->start(program(), arguments);
    if (!server.process->waitForStarted())
        return false;
    // Output arrives in pieces of any size, so it is collected until the closing line shows up.
    // The 30 seconds apply to each wait, not to the whole start.
    while (!server.banner.contains(u"Stop with"_s)) {
        if (!server.process->waitForReadyRead(30000))
            return false;
        server.banner += QString::fromUtf8(server.process->readAllStandardOutput());
    }
    // The first line of the banner is the base address. It ends in a slash, so relative paths can
    // be resolved against it.
    server.base = QUrl(server.banner.section(u'\n', 0, 0).trimmed());
    return true;
}

// Blocks in a local event loop until the reply has finished, and returns the HTTP status. Without
// any HTTP answer the attribute is missing and the result is 0, which matches none of the expected
// codes.
int httpGet(QNetworkAccessManager &network, const QUrl &url, QByteArray *body = nullptr)
{
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (body)
        *body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

class tst_DevServerCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unusableOptionsAreRefused_data();
    void unusableOptionsAreRefused();
    void anExistingDatabaseIsReplacedOnlyWhenAsked();
    void versionIsPrinted();
    void demoCredentialsNameTheAuditorAndTheAdministrator();
    void stopSignalRemovesTheTemporaryFolders_data();
    void stopSignalRemovesTheTemporaryFolders();
    void bannerNamesEveryAddressAndRequestsAreLogged();
    void reportGeneratorFilesMatchTheirPrintedDigestsAtEveryStart();

private:
    // Lives as long as the test object, so the paths put into the data rows are still there when
    // the rows run.
    QTemporaryDir m_scratch;
};

void tst_DevServerCommandLine::unusableOptionsAreRefused_data()
{
    QVERIFY(m_scratch.isValid());
    // This path is never created, unlike the three after it, which become a plain file, a folder
    // holding a database file and an empty folder.
    const QString missing = m_scratch.filePath(u"no-such-folder"_s);
    const QString file = m_scratch.filePath(u"a-file"_s);
    const QString occupied = m_scratch.filePath(u"occupied"_s);
    const QString empty = m_scratch.filePath(u"empty"_s);
    QVERIFY(WholeFile::write(file, "x"));
    QVERIFY(QDir().mkpath(empty));
    QVERIFY(QDir().mkpath(occupied));
    // The content is no real database; a file of this name is enough to make the folder count as
    // occupied.
    QVERIFY(WholeFile::write(QDir(occupied).filePath(u"server.db"_s), "kept"));

    QTest::addColumn<QStringList>("arguments");
    // What the message has to say besides the common prefix: the option and the value.
    QTest::addColumn<QStringList>("named");

    QTest::newRow("runtime-archive-mb negative")
        << QStringList{u"--runtime-archive-mb"_s, u"-1"_s} << QStringList{u"--runtime-archive-mb"_s, u"-1"_s};
    QTest::newRow("port not a number")
        << QStringList{u"--port"_s, u"abc"_s} << QStringList{u"--port"_s, u"abc"_s};
    // The highest TCP port is 65535, so this is a number but not a usable one.
    QTest::newRow("port too large") << QStringList{u"--port"_s, u"70000"_s}
                                    << QStringList{u"--port"_s, u"70000"_s};
    QTest::newRow("generate-mb not a number")
        << QStringList{u"--generate-mb"_s, u"abc"_s} << QStringList{u"--generate-mb"_s, u"abc"_s};
    // The value is expected with its quotes, because a bare 0 could match some other part of the
    // message.
    QTest::newRow("generate-mb zero")
        << QStringList{u"--generate-mb"_s, u"0"_s} << QStringList{u"--generate-mb"_s, u"\"0\""_s};
    QTest::newRow("generate-mb negative")
        << QStringList{u"--generate-mb"_s, u"-5"_s} << QStringList{u"--generate-mb"_s, u"-5"_s};
    QTest::newRow("downloads missing folder") << QStringList{u"--downloads"_s, missing}
                                              << QStringList{u"--downloads"_s, missing, u"no such folder"_s};
    QTest::newRow("downloads on a file")
        << QStringList{u"--downloads"_s, file} << QStringList{u"--downloads"_s, file, u"not a folder"_s};
    QTest::newRow("data missing folder")
        << QStringList{u"--data"_s, missing} << QStringList{u"--data"_s, missing};
    // The port option is valid here, so the stray argument is all there is to refuse.
    QTest::newRow("positional argument")
        << QStringList{u"--port"_s, u"0"_s, u"extra"_s} << QStringList{u"\"extra\""_s};
    // A misspelled option. It is looked for without its dashes, so the test does not depend on how
    // the message writes them.
    QTest::newRow("unknown option") << QStringList{u"--prot"_s, u"80"_s} << QStringList{u"prot"_s};
    QTest::newRow("option without its value") << QStringList{u"--port"_s} << QStringList{u"--port"_s};
    // The message has to name the missing partner option as well as the one that was given.
    QTest::newRow("certificate without key")
        << QStringList{u"--tls-cert"_s, file} << QStringList{u"--tls-cert"_s, u"--tls-key"_s};
    // The key path does exist, so the certificate is the one missing file to report.
    QTest::newRow("certificate file missing") << QStringList{u"--tls-cert"_s, missing, u"--tls-key"_s, file}
                                              << QStringList{u"--tls-cert"_s, missing, u"no such file"_s};
    QTest::newRow("existing data without work")
        << QStringList{u"--existing-data"_s} << QStringList{u"--existing-data"_s, u"--work"_s};
    // The folder exists but holds no database, so the message must name the file that was looked
    // for.
    QTest::newRow("existing data where there is none") << QStringList{
        u"--work"_s, empty, u"--existing-data"_s} << QStringList{u"--work"_s, empty, u"server.db"_s};
    QTest::newRow("work on a file") << QStringList{u"--work"_s, file} << QStringList{u"--work"_s, file};
    // The message must also name both ways forward: keeping the old data or replacing it.
    QTest::newRow("work holding a database")
        << QStringList{u"--work"_s, occupied}
        << QStringList{u"--work"_s, occupied, u"server.db"_s, u"--existing-data"_s, u"--replace-data"_s};
    // Uses the folder that has a database, so each option would be acceptable alone and the
    // refusal is due to the combination.
    QTest::newRow("existing and replace together") << QStringList{u"--work"_s, occupied, u"--existing-data"_s,
        u"--replace-data"_s} << QStringList{u"--existing-data"_s, u"--replace-data"_s};
}

void tst_DevServerCommandLine::unusableOptionsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    const test::ProcessRun run = runToEnd(arguments);
    QCOMPARE(run.exitCode, 2);
    // Standard output stays empty, so a script that reads the server's address from it gets
    // nothing to mistake for one.
    QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    QVERIFY2(run.err.startsWith(u"zorvik-devserver: "_s), qPrintable(run.err));
    // A single newline means a one-line message, with no usage text after it.
    QCOMPARE(run.err.count(u'\n'), 1);
    for (const QString &text : named)
        QVERIFY2(run.err.contains(text), qPrintable(u"\"%1\" not in: %2"_s.arg(text, run.err)));
}

void tst_DevServerCommandLine::anExistingDatabaseIsReplacedOnlyWhenAsked()
{
    QTemporaryDir work;
    const QString database = work.filePath(u"server.db"_s);
    // Not in SQLite's format, so untouched and replaced content are easy to tell apart below.
    QVERIFY(WholeFile::write(database, "not yet replaced"));

    // With neither option the start is refused, and the next check shows that the refusal leaves
    // the file as it was, byte for byte.
    QCOMPARE(runToEnd({u"--work"_s, work.path()}).exitCode, 2);
    QCOMPARE(WholeFile::read(database).value_or(QByteArray()), "not yet replaced"_ba);

    Running server;
    QVERIFY2(startServer(server, {u"--work"_s, work.path(), u"--replace-data"_s}), qPrintable(server.banner));
    server.process->terminate();
    // The file is read after the server has ended, so that the test does not look at a database
    // still being written.
    QVERIFY(server.process->waitForFinished(30000));
    const QByteArray replaced = WholeFile::read(database).value_or(QByteArray());
    // SQLite database files begin with this text, so the old content has given way to a real
    // database.
    QVERIFY(replaced.startsWith("SQLite format 3"));

    // The demo's second run: the data made by the first is opened as it is.
    Running again;
    // Same folder, but the opposite option. The first server has to be gone by now, so that two
    // never share one database.
    QVERIFY2(startServer(again, {u"--work"_s, work.path(), u"--existing-data"_s}), qPrintable(again.banner));
    again.process->terminate();
    QVERIFY(again.process->waitForFinished(30000));
    QCOMPARE(again.process->exitCode(), 0);
}

void tst_DevServerCommandLine::versionIsPrinted()
{
    const test::ProcessRun run = runToEnd({u"--version"_s});
    QCOMPARE(run.exitCode, 0);
    // The match covers the whole output: the name, three numbers such as 1.2.3 and one newline.
    QVERIFY2(QRegularExpression(u"^zorvik-devserver \\d+\\.\\d+\\.\\d+\\n$"_s).match(run.out).hasMatch(),
        qPrintable(run.out));
}

void tst_DevServerCommandLine::demoCredentialsNameTheAuditorAndTheAdministrator()
{
    const test::ProcessRun run = runToEnd({u"--demo-credentials"_s});
    QCOMPARE(run.exitCode, 0);
    QMap<QString, QString> fields;
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts))
        fields.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    // The demo data's accounts: an auditor who may enrol and the support staff's.
    QCOMPARE(fields.value(u"username"_s), u"jdoe"_s);
    QCOMPARE(fields.value(u"activationCode"_s), u"ZRV-DEMO-2024"_s);
    QCOMPARE(fields.value(u"adminUsername"_s), u"admin"_s);
    QCOMPARE(fields.value(u"adminPassword"_s), u"Admin-2024"_s);
    // Checked for presence only; its value is left open here.
    QVERIFY(!fields.value(u"activationChannelPassword"_s).isEmpty());
}

void tst_DevServerCommandLine::stopSignalRemovesTheTemporaryFolders_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_DevServerCommandLine::stopSignalRemovesTheTemporaryFolders()
{
    QFETCH(int, signalNumber);
    // The server's temporary folders go into a folder of this test alone, so
    // what is left there is the server's and nobody else's.
    QTemporaryDir temp;
    // Starts from the full system environment because the process gets exactly what is passed, not
    // an addition to what it would inherit.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt and other Unix programs take the folder for temporary files from this variable.
    environment.insert(u"TMPDIR"_s, temp.path());
    Running server;
    // Started with no arguments: given a work or download folder, the server would have no need to
    // make temporary ones of its own.
    QVERIFY2(startServer(server, {}, environment), qPrintable(server.banner));
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // Its download folder, its work folder and the report generator's files.
    QCOMPARE(QDir(temp.path()).entryList(all).size(), 3);

    // The signal is sent directly because QProcess::terminate() can send SIGTERM but not SIGINT.
    QCOMPARE(::kill(pid_t(server.process->processId()), signalNumber), 0);
    QVERIFY(server.process->waitForFinished(30000));
    // A process ended by the signal's default action would be reported as a crash. A normal exit
    // with code 0 shows that the server caught the signal and shut down by itself.
    QCOMPARE(server.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process->exitCode(), 0);
    QCOMPARE(QDir(temp.path()).entryList(all), QStringList());
}

void tst_DevServerCommandLine::bannerNamesEveryAddressAndRequestsAreLogged()
{
    QTemporaryDir work;
    QTemporaryDir downloads;
    // Five bytes long, which is the "5 B" expected in the request log below.
    QVERIFY(WholeFile::write(downloads.filePath(u"five.bin"_s), "12345"));
    Running server;
    QVERIFY2(
        startServer(server, {u"--work"_s, work.path(), u"--downloads"_s, downloads.path(), u"--verbose"_s}),
        qPrintable(server.banner));
    const QString base = server.base.toString();
    QVERIFY2(base.startsWith(u"http://127.0.0.1:"_s), qPrintable(base));
    // The addresses are compared along with their labels and spacing, so a change in the banner's
    // layout has to be made here too.
    for (const QString &line : {u"activation: %1ZorvikActivationServer/activation/amfsecure/"_s.arg(base),
             u"sync:       %1zorvik/messagebroker/amf"_s.arg(base),
             u"downloads:  %1zorvik/download/"_s.arg(base),
             u"log:        %1"_s.arg(work.filePath(u"log.txt"_s)), u"Stop with Ctrl+C or SIGTERM."_s}) {
        QVERIFY2(server.banner.contains(line), qPrintable(u"\"%1\" not in: %2"_s.arg(line, server.banner)));
    }

    QNetworkAccessManager network;
    QByteArray body;
    QCOMPARE(httpGet(network, server.base.resolved(QUrl(u"zorvik/download/five.bin"_s)), &body), 200);
    QCOMPARE(body, "12345"_ba);
    QCOMPARE(httpGet(network, server.base.resolved(QUrl(u"no/such/path"_s))), 404);
    QNetworkRequest post(server.base.resolved(QUrl(u"zorvik/messagebroker/amf"_s)));
    post.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-amf"_s);
    // The body cannot be read as a packet, so the endpoint has to answer with 400.
    QNetworkReply *reply = network.post(post, "not a packet");
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
    reply->deleteLater();

    // Method, path, status, size and duration. The duration differs from run to run, so any number
    // is accepted there.
    const QRegularExpression download(u"GET /zorvik/download/five\\.bin 200 5 B \\d+ ms"_s);
    const QRegularExpression missing(u"GET /no/such/path 404 0 B \\d+ ms"_s);
    const QRegularExpression call(u"POST /zorvik/messagebroker/amf 400 0 B \\d+ ms"_s);
    QString console;
    // Reading removes the text from the process buffer, so each retry first appends what is new
    // and then searches all of it. The lines may arrive after the replies, and not all at once.
    QTRY_VERIFY2((console += QString::fromUtf8(server.process->readAllStandardOutput()),
                     console.contains(download) && console.contains(missing) && console.contains(call)),
        qPrintable(console));
    server.process->terminate();
    // The log file is read after the server has ended, when it can no longer grow.
    QVERIFY(server.process->waitForFinished(30000));
    const QString log
        = QString::fromUtf8(WholeFile::read(work.filePath(u"log.txt"_s)).value_or(QByteArray()));
    QVERIFY2(log.contains(download) && log.contains(missing) && log.contains(call), qPrintable(log));
}

void tst_DevServerCommandLine::reportGeneratorFilesMatchTheirPrintedDigestsAtEveryStart()
{
    // Filled in the order jar, zip, jar, zip: two digests for each of the two starts.
    QStringList digests;
    for (int start = 0; start < 2; ++start) {
        Running server;
        QVERIFY2(startServer(server, {u"--runtime-archive-mb"_s, u"1"_s}), qPrintable(server.banner));
        QNetworkAccessManager network;
        for (const QString &file : {u"ZorvikReportGen.jar"_s, u"jre.zip"_s}) {
            // Expects a label, a colon, spaces, the full address and 64 hex digits. The address is
            // escaped because its dots would otherwise match any character.
            const QRegularExpression line(u"\\n\\w+: +%1 sha256=([0-9a-f]{64})\\n"_s.arg(
                QRegularExpression::escape(server.base.resolved(QUrl(u"zorvikdld/"_s + file)).toString())));
            const QRegularExpressionMatch printed = line.match(server.banner);
            QVERIFY2(printed.hasMatch(), qPrintable(server.banner));
            QByteArray body;
            QCOMPARE(httpGet(network, server.base.resolved(QUrl(u"zorvikdld/"_s + file)), &body), 200);
            // Hashes the bytes as they were downloaded, so a wrong digest in the banner and a file
            // damaged on the way both show up here.
            QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()),
                printed.captured(1));
            digests.append(printed.captured(1));
        }
        server.process->terminate();
        QVERIFY(server.process->waitForFinished(30000));
    }
    // Byte for byte the same files at the second start.
    QCOMPARE(digests.mid(2), digests.mid(0, 2));
}

// No window is needed, but processes, network replies and the local event loop need the
// QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(tst_DevServerCommandLine)
#include "tst_DevServerCommandLine.moc"
