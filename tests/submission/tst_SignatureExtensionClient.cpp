/*
 * Drives SignatureExtensionClient against a fake Java runtime, in which a short shell script plays
 * the pad program. install lays out the files and records their digests, and Heard turns the
 * client's events into text lines in order of arrival. A test opens the extension, waits for a
 * closing event and compares the whole list, so an event too many or out of order fails as well.
 */
#include "platform/events/EventTarget.h"
#include "scoring/ScoreGradeReportClientEvent.h"
#include "submission/SignatureExtensionClient.h"
#include "support/FakeJavaRuntime.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::FakeRuntime;

namespace qtx {

namespace {

// A file that cannot be opened gives an empty array and no error, so it would show up as a digest
// that does not match.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pad program's installation on a fake runtime whose script is `body`.
SignatureExtensionClient::Options install(FakeRuntime &runtime)
{
    // Each file's content is simply its own name, which is why the digest of the pad program can
    // be computed from a literal below.
    for (const QString &name : {u"ZorvikSignatureExtension.jar"_s, u"SigUsb.dll"_s}) {
        QFile file(runtime.path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(name.toUtf8());
    }
    SignatureExtensionClient::Options options;
    options.storageDirectory = runtime.options.storageDirectory;
    options.operatingSystem = runtime.options.operatingSystem;
    options.canStartProcesses = true;
    options.jarSha256 = test::sha256("ZorvikSignatureExtension.jar");
    // The runtime's digest is taken from the file on disk, so it fits whatever this particular
    // fake contains.
    options.runtimeSha256 = test::sha256(fileBytes(runtime.path(u"jre/bin/java.exe"_s)));
    return options;
}

// Every event of the client, in order: "progress 3", "complete <text>", "ExtensionComplete <bytes>",
// "ExtensionClose".
struct Heard : QObject {
    // Must be created before openSignatureExtension, since some events are sent during that call
    // and would be missed.
    explicit Heard(SignatureExtensionClient *client)
    {
        for (const QLatin1StringView type : {ExtensionEvent::COMPLETE, ExtensionEvent::CLOSE}) {
            EventTarget::listen<ExtensionEvent>(client, QString(type), this, [this](ExtensionEvent &event) {
                lines << (event.type()
                    + (event.data.isEmpty() ? QString() : u' ' + QString::fromUtf8(event.data)));
            });
        }
        EventTarget::listen<ScoreGradeReportClientEvent>(client,
            QString(ScoreGradeReportClientEvent::PROGRESS), this, [this](ScoreGradeReportClientEvent &event) {
                lines << u"progress %1"_s.arg(event.progressCode);
            });
        EventTarget::listen<ScoreGradeReportClientEvent>(client,
            QString(ScoreGradeReportClientEvent::COMPLETE), this,
            [this](ScoreGradeReportClientEvent &event) { lines << u"complete "_s + event.message; });
    }
    [[nodiscard]] bool ended() const
    {
        // Keeps handling events for up to ten seconds. Both final events start with "Extension"
        // and the progress and message lines do not, so the prefix of the last line is enough to
        // detect the end.
        return QTest::qWaitFor(
            [this] { return !lines.isEmpty() && lines.last().startsWith(u"Extension"_s); }, 10000);
    }
    QStringList lines;
};

} // namespace

class tst_SignatureExtensionClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void isInstalledOnlyWithAllThreeFiles_data();
    void isInstalledOnlyWithAllThreeFiles();
    void handsBackTheImageAfterTheProgramEnds();
    void closesWhenTheProgramWritesNothing();
    void startsNothingThatDoesNotVerify_data();
    void startsNothingThatDoesNotVerify();
    void twoStartsUseTheirOwnNamesAndFolders();
};

void tst_SignatureExtensionClient::isInstalledOnlyWithAllThreeFiles_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("all three") << QString();
    QTest::newRow("no pad program") << u"ZorvikSignatureExtension.jar"_s;
    QTest::newRow("no pad library") << u"SigUsb.dll"_s;
    // The runtime counts as absent once its README is gone, even though java.exe is still there.
    QTest::newRow("no runtime") << u"jre/README.txt"_s;
}

void tst_SignatureExtensionClient::isInstalledOnlyWithAllThreeFiles()
{
    QFETCH(QString, missing);
    FakeRuntime runtime(u"true"_s);
    const auto options = install(runtime);
    // The file is removed after a full installation, so exactly one piece is missing and the
    // recorded digests stay valid.
    if (!missing.isEmpty())
        QVERIFY(QFile::remove(runtime.path(missing)));
    QCOMPARE(SignatureExtensionClient(options).checkSignatureExtensionInstalled(), missing.isEmpty());
}

void tst_SignatureExtensionClient::handsBackTheImageAfterTheProgramEnds()
{
    // In the script $4 is the image name and $5 the hold folder, after the library path option,
    // -jar and the program's path. The message is printed in two parts 0.2 seconds apart to show
    // that the client joins them, and the last pause keeps the program alive after the message, so
    // the image event has to come from its end.
    FakeRuntime runtime(
        u"printf 'JPEGDATA' > \"$5/$4\"; printf 'Signature Comp'; sleep 0.2; echo 'lete'; sleep 0.3"_s);
    SignatureExtensionClient client(install(runtime));
    Heard heard(&client);
    test::LogCapture captured;
    client.openSignatureExtension();
    QVERIFY(heard.ended());
    QCOMPARE(heard.lines,
        (QStringList{u"progress 3"_s, u"complete Signature Complete"_s, u"ExtensionComplete JPEGDATA"_s}));
    const QStringList arguments = runtime.arguments();
    QCOMPARE(arguments,
        (QStringList{u"-Djava.library.path="_s + QDir::toNativeSeparators(runtime.options.storageDirectory),
            u"-jar"_s, QDir::toNativeSeparators(runtime.path(u"ZorvikSignatureExtension.jar"_s)),
            client.outputName(), client.holdFolderPath()}));
    QVERIFY(client.outputName().startsWith(u"sig"_s) && client.outputName().endsWith(u".jpg"_s));
    // The image is taken out of the hold folder.
    QVERIFY(!QFile::exists(QDir(client.holdFolderPath()).filePath(client.outputName())));
}

void tst_SignatureExtensionClient::closesWhenTheProgramWritesNothing()
{
    FakeRuntime runtime(u"exit 1"_s);
    SignatureExtensionClient client(install(runtime));
    Heard heard(&client);
    client.openSignatureExtension();
    QVERIFY(heard.ended());
    // A program that prints nothing causes no progress or message line, and without an image file
    // the end is reported as a close.
    QCOMPARE(heard.lines, QStringList{u"ExtensionClose"_s});
}

void tst_SignatureExtensionClient::startsNothingThatDoesNotVerify_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("another pad program") << u"jar"_s;
    QTest::newRow("another runtime") << u"runtime"_s;
    QTest::newRow("no recorded digest") << u"none"_s;
}

void tst_SignatureExtensionClient::startsNothingThatDoesNotVerify()
{
    QFETCH(QString, which);
    // If this script were run it would deliver an image, so a lone close event means that the
    // start was refused.
    FakeRuntime runtime(u"printf 'JPEGDATA' > \"$5/$4\""_s);
    auto options = install(runtime);
    if (which == u"jar"_s)
        options.jarSha256 = test::sha256("another");
    else if (which == u"runtime"_s)
        options.runtimeSha256 = test::sha256("another");
    else
        options.jarSha256.clear();
    SignatureExtensionClient client(options);
    Heard heard(&client);
    test::LogCapture captured;
    client.openSignatureExtension();
    // No waiting is needed: the refusal is reported before openSignatureExtension returns.
    QCOMPARE(heard.lines, QStringList{u"ExtensionClose"_s});
    // Gives a process started by mistake time to record its arguments; an empty list afterwards
    // shows that nothing ran.
    QTest::qWait(200);
    QVERIFY(runtime.arguments().isEmpty());
}

void tst_SignatureExtensionClient::twoStartsUseTheirOwnNamesAndFolders()
{
    FakeRuntime runtime(u"printf 'A' > \"$5/$4\""_s);
    SignatureExtensionClient client(install(runtime));
    Heard heard(&client);
    client.openSignatureExtension();
    QVERIFY(heard.ended());
    // Copied now, because the second start gives the client a new name and folder.
    const QString firstName = client.outputName();
    const QString firstFolder = client.holdFolderPath();
    QTest::qWait(5);
    // Without clearing, ended() would return at once on the final line of the first run.
    heard.lines.clear();
    client.openSignatureExtension();
    QVERIFY(heard.ended());
    QCOMPARE(heard.lines, QStringList{u"ExtensionComplete A"_s});
    QVERIFY(client.outputName() != firstName);
    QVERIFY(client.holdFolderPath() != firstFolder);
}

} // namespace qtx

// The macro stands outside the namespace, so the class name is qualified. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(qtx::tst_SignatureExtensionClient)
#include "tst_SignatureExtensionClient.moc"
