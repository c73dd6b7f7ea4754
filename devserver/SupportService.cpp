#include "devserver/SupportService.h"

#include "platform/core/WholeFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

SupportService::SupportService(QString folder)
    : m_folder(std::move(folder))
{ }

void SupportService::registerOn(AmfEndpoint &endpoint)
{
    endpoint.registerOperation(QString(DESTINATION), QString(OPERATION),
        [this](const RemotingCall &call) { return createIssue(call); });
}

RemotingReply SupportService::createIssue(const RemotingCall &call)
{
    const QString number = u"SUP-%1"_s.arg(m_issues.size() + 1, 4, 10, QChar(u'0'));
    const QString folder = QDir(m_folder).filePath(number);
    const QVariant database = call.arguments.value(2);
    const QDir dir(folder);
    const QByteArray issue = (u"user: "_s + call.arguments.value(0).toString() + u"\ncomment: "_s
        + call.arguments.value(1).toString() + u'\n')
                                 .toUtf8();
    const bool ok = WholeFile::write(dir.filePath(u"issue.txt"_s), issue)
        && (database.isNull() || WholeFile::write(dir.filePath(u"norvan.db"_s), database.toByteArray()))
        && WholeFile::write(dir.filePath(u"log.txt"_s), call.arguments.value(3).toByteArray());
    if (!ok)
        return RemotingReply::failure(u"Server.Processing"_s, u"The issue could not be filed"_s, folder);
    m_issues.append(folder);
    return RemotingReply::ok(number);
}

} // namespace qtx
