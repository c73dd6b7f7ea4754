/*
 * Runs the disk-image tool without blocking and reports through signals. attach() starts the
 * process and its output gathers in m_output; onFinished then searches the whole text for a mount
 * point, while onError takes over when the process itself fails. Whichever handler runs first
 * disconnects the process, so an attach ends in one signal, `complete` or `error`.
 */
#include "sync/update/MacUpdaterMountUtil.h"

#include "platform/log/Logger.h"

#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.util.MacUpdaterMountUtil"_s);
    return logger;
}
} // namespace

MacUpdaterMountUtil::MacUpdaterMountUtil(QObject *parent)
    : QObject(parent)
{ }

MacUpdaterMountUtil::~MacUpdaterMountUtil()
{
    if (m_process) {
        // Disconnected first, so that the kill does not call the handlers of an object being
        // destroyed. The wait for the process to end is limited to one second.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void MacUpdaterMountUtil::attach(const QString &path)
{
    mountPoint.clear();
    m_output.clear();
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this,
        [this] { m_output.append(m_process->readAllStandardOutput()); });
    // The property list may come in several pieces; it is read whole once
    // the tool has finished.
    connect(m_process, &QProcess::finished, this, &MacUpdaterMountUtil::onFinished);
    // Connected before start(), because a tool that cannot be started may be reported from within
    // that call.
    connect(m_process, &QProcess::errorOccurred, this, &MacUpdaterMountUtil::onError);
    m_process->start(m_tool, {u"attach"_s, u"-plist"_s, path});
}

void MacUpdaterMountUtil::onFinished()
{
    // Takes what arrived after the last read signal. The exit code is not consulted: a tool that
    // failed without naming a mount point ends in the error branch below.
    m_output.append(m_process->readAllStandardOutput());
    m_process->disconnect(this);
    // The process is still emitting the signal that led here, so its deletion waits for the event
    // loop.
    m_process->deleteLater();
    mountPoint = findMountPoint(m_output);
    if (mountPoint.isEmpty()) {
        log().error(u"{0}"_s, QString(NO_MOUNT_POINT));
        Q_EMIT error(QString(NO_MOUNT_POINT), 0);
        return;
    }
    Q_EMIT complete(mountPoint);
}

void MacUpdaterMountUtil::onError()
{
    const QString text = m_process->errorString();
    const int id = static_cast<int>(m_process->error());
    // A crash raises errorOccurred and then finished; disconnecting here keeps onFinished from
    // reporting a second time.
    m_process->disconnect(this);
    m_process->deleteLater();
    log().error(u"Disk image tool error {0}: {1}"_s, id, text);
    Q_EMIT error(text, id);
}

QString MacUpdaterMountUtil::findMountPoint(const QByteArray &propertyList)
{
    // `stack` holds the names of the open elements. A malformed or cut-off list ends the loop, and
    // whatever was found until then is returned.
    QXmlStreamReader xml(propertyList);
    QStringList stack;
    QString found;
    bool nextIsMountPoint = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            // True for children of a dict directly inside an array: with plist, dict, array, dict
            // open it holds, with only plist, dict open it does not.
            const bool inEntity
                = stack.size() >= 2 && stack.last() == u"dict"_s && stack.at(stack.size() - 2) == u"array"_s;
            if (inEntity && nextIsMountPoint) {
                nextIsMountPoint = false;
                found = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                continue; // readElementText consumed the end element
            }
            if (inEntity && name == u"key"_s) {
                // In a property list the value follows its key, so the flag set here applies to
                // the next element alone. The end tag is consumed too, which is why the key is
                // never put on the stack.
                nextIsMountPoint
                    = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed() == u"mount-point"_s;
                continue;
            }
            nextIsMountPoint = false;
            stack.append(name);
        } else if (token == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty())
                stack.removeLast();
        }
    }
    return found;
}

} // namespace qtx

#include "moc_MacUpdaterMountUtil.cpp"
