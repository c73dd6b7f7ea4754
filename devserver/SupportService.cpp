/*
 * Files each support issue in a numbered folder of its own: the user and comment as text, the
 * database when one came, and the log. The constructor picks up the numbering from folders already
 * there, and createIssue moves it on only after all files are written.
 */
#include "devserver/SupportService.h"

#include "platform/core/WholeFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

SupportService::SupportService(QString folder)
    : m_folder(std::move(folder))
{
    // A work folder kept from an earlier run keeps its issues: numbers go on
    // after them, so no new issue is filed into an old one's folder.
    const QStringList earlier = QDir(m_folder).entryList({u"SUP-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
    // mid(4) drops the "SUP-": "SUP-0012" gives 12, while a name without a number behind it gives
    // 0 and leaves the maximum alone.
    for (const QString &name : earlier)
        m_lastNumber = qMax(m_lastNumber, name.mid(4).toInt());
}

void SupportService::registerOn(AmfEndpoint &endpoint)
{
    endpoint.registerOperation(QString(DESTINATION), QString(OPERATION),
        [this](const RemotingCall &call) { return createIssue(call); });
}

RemotingReply SupportService::createIssue(const RemotingCall &call)
{
    // After 12 comes "SUP-0013".
    const QString number = u"SUP-%1"_s.arg(m_lastNumber + 1, 4, 10, QChar(u'0'));
    const QString folder = QDir(m_folder).filePath(number);
    const QVariant database = call.arguments.value(2);
    const QDir dir(folder);
    const QByteArray issue = (u"user: "_s + call.arguments.value(0).toString() + u"\ncomment: "_s
        + call.arguments.value(1).toString() + u'\n')
                                 .toUtf8();
    const bool ok = WholeFile::write(dir.filePath(u"issue.txt"_s), issue)
        && (database.isNull() || WholeFile::write(dir.filePath(u"norvan.db"_s), database.toByteArray()))
        && WholeFile::write(dir.filePath(u"log.txt"_s), call.arguments.value(3).toByteArray());
    // m_lastNumber has not moved yet, so the next call uses the same number and folder.
    if (!ok)
        return RemotingReply::failure(u"Server.Processing"_s, u"The issue could not be filed"_s, folder);
    ++m_lastNumber;
    m_issues.append(folder);
    return RemotingReply::ok(number);
}

} // namespace qtx
