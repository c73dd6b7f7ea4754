/*
 * Runs the signature pad, a separate Java program, and passes its outcome on as events.
 * openSignatureExtension checks the digests of jar and runtime, prepares a temporary hold folder
 * and an output name, and starts the process. onOutput watches standard output for the completion
 * text; onFinished later fetches the image from the hold folder and sends its bytes, or a close
 * event when there is no image. The process, folder and output name are shared members that
 * describe the latest run, so a new run first cuts the connections of the one before.
 */
#include "submission/SignatureExtensionClient.h"

#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "reports/ReportUtil.h"
#include "scoring/ScoreGradeReportClientEvent.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.SignatureExtensionClient"_s);
    return logger;
}
} // namespace

SignatureExtensionClient::Options SignatureExtensionClient::Options::platform()
{
    Options options;
    options.storageDirectory = StoragePaths::storageDirectory();
    options.operatingSystem = RuntimeInfo::deviceOS();
    options.canStartProcesses = RuntimeInfo::canStartProcesses();
    // A digest left empty in the settings makes verifies() refuse, and the pad is then not
    // started.
    options.jarSha256 = AppSettings::text(QString(SETTING_JAR_DIGEST));
    options.runtimeSha256 = AppSettings::text(QString(SETTING_RUNTIME_DIGEST));
    return options;
}

SignatureExtensionClient::SignatureExtensionClient(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{ }

SignatureExtensionClient::~SignatureExtensionClient()
{
    if (m_process) {
        // The process has no parent and can outlive this object, so its signals must stop arriving
        // here.
        m_process->disconnect(this);
        // The pad program writes into the hold folder until it ends; the
        // folder goes with it, not before.
        if (m_holdFolder)
            m_holdFolder->setAutoRemove(false);
    }
}

QString SignatureExtensionClient::storagePath(const QString &relative) const
{
    return QDir(m_options.storageDirectory).filePath(relative);
}

QString SignatureExtensionClient::holdFolderPath() const
{
    return m_holdFolder ? QDir::toNativeSeparators(m_holdFolder->path()) : QString();
}

bool SignatureExtensionClient::checkSignatureExtensionInstalled() const
{
    // Tests presence alone; the contents are compared with the digests when the pad is opened.
    for (const QLatin1StringView file : {PAD_PROGRAM, PAD_LIBRARY, RUNTIME_MARK}) {
        if (!QFileInfo::exists(storagePath(QString(file))))
            return false;
    }
    return true;
}

bool SignatureExtensionClient::verifies(const QString &path, const QString &digest) const
{
    // The computed digest is lower-case hex, so a recorded " AB12 " has to become "ab12" before
    // the two are compared.
    const QString expected = digest.trimmed().toLower();
    QFile file(path);
    if (expected.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end and gives false on a read error, so a partly read file
    // does not pass.
    return hash.addData(&file) && QString::fromLatin1(hash.result().toHex()) == expected;
}

void SignatureExtensionClient::openSignatureExtension()
{
    if (!m_options.canStartProcesses)
        return;
    // Cuts just the connections to this object. The earlier process keeps its own clean-up and
    // error-stream handlers, but its end is no longer taken for that of the new run.
    if (m_process)
        m_process->disconnect(this);
    // The program receives this name as an argument, and onFinished looks for the same name in the
    // hold folder.
    m_outputName = u"sig%1.jpg"_s.arg(QDateTime::currentMSecsSinceEpoch());
    m_holdFolder = std::make_unique<QTemporaryDir>();
    const QString runtime = ReportUtil::javaLauncher(m_options.storageDirectory, m_options.operatingSystem);
    const QString jar = storagePath(QString(PAD_PROGRAM));
    if (!m_holdFolder->isValid() || !verifies(jar, m_options.jarSha256)
        || !verifies(runtime, m_options.runtimeSha256)) {
        log().error(u"openSignatureExtension:the signature pad program is not started: it does not match "
                    "its recorded digest"_s);
        // Whoever waits for the pad gets the same event as when it ends without an image, so the
        // wait is over.
        ExtensionEvent close{QString(ExtensionEvent::CLOSE)};
        send(close);
        return;
    }
    auto *process = new QProcess;
    m_process = process;
    m_output.clear();
    m_listening = true;
    // The process is its own receiver here, so it is still deleted after disconnect(this).
    // Deletion waits for the event loop, which lets onFinished use the process during the same
    // signal.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::readyReadStandardOutput, this, &SignatureExtensionClient::onOutput);
    // What the program says on its error stream means nothing to the pane.
    connect(
        process, &QProcess::readyReadStandardError, process, [process] { process->readAllStandardError(); });
    connect(process, &QProcess::finished, this, &SignatureExtensionClient::onFinished);
    // QProcess emits no finished signal when the start fails, so the end is handled by hand. A
    // crash does emit it, and reacting to that error too would handle one end twice.
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError problem) {
        if (problem == QProcess::FailedToStart)
            onFinished();
    });
    // The library path is the storage directory, where checkSignatureExtensionInstalled looks for
    // PAD_LIBRARY. After the jar come the output name and then the folder, in that order.
    process->start(runtime,
        {u"-Djava.library.path="_s + QDir::toNativeSeparators(m_options.storageDirectory), u"-jar"_s,
            QDir::toNativeSeparators(jar), m_outputName, holdFolderPath()});
}

void SignatureExtensionClient::onOutput()
{
    if (!m_process || !m_listening)
        return;
    // A completion text can arrive in pieces: it counts once it is whole.
    m_output += m_process->readAllStandardOutput();
    // The collected bytes are decoded anew at each arrival, so "Comp" followed by "lete" matches
    // on the second piece.
    const QString text = QString::fromUtf8(m_output).trimmed();
    if (!text.contains(u"Complete"_s))
        return;
    // Cleared before the events go out, so further output of this run announces nothing more.
    m_listening = false;
    m_process->closeWriteChannel();
    ScoreGradeReportClientEvent progress
        = ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_REPORT);
    send(progress);
    ScoreGradeReportClientEvent complete = ScoreGradeReportClientEvent::complete(text);
    send(complete);
}

void SignatureExtensionClient::onFinished()
{
    QPointer<QProcess> process = m_process;
    m_listening = false;
    if (process) {
        // Keeps a further signal of this process from running the method again.
        process->disconnect(this);
        process->closeWriteChannel();
    }
    const QString output = m_holdFolder ? QDir(m_holdFolder->path()).filePath(m_outputName) : QString();
    QFile file(output);
    // The image file decides the outcome, not the exit code: if it can be opened the signature
    // counts as given, otherwise the pad counts as closed.
    if (!output.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        // The bytes travel on in the event, so the image need not stay on disk.
        file.remove();
        ExtensionEvent complete{QString(ExtensionEvent::COMPLETE), bytes};
        send(complete);
        return;
    }
    ExtensionEvent close{QString(ExtensionEvent::CLOSE)};
    send(close);
}

void SignatureExtensionClient::send(Event &event)
{
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_SignatureExtensionClient.cpp"
