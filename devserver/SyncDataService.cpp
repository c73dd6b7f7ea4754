/*
 * Takes a device's upload into the server database, builds a database file for the user and
 * answers with its address, then waits for that file to be acknowledged. fileSync and adminSync
 * both end in buildFor, which drops the user's previous file and leaves a pending entry;
 * acknowledge accepts a file only against that entry and then removes it. The registered
 * operations hold this object's address, so it must stay alive as long as the endpoint can call
 * them.
 */
#include "devserver/SyncDataService.h"

#include "devserver/ChannelAuthenticator.h"
#include "devserver/DemoData.h"
#include "platform/amf/AmfObject.h"
#include "sync/wire/AcknowledgeResponse.h"
#include "sync/wire/DeleteStatementPackage.h"
#include "sync/wire/RemoteObjectAliases.h"
#include "sync/wire/SyncResponse.h"
#include "sync/wire/User.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

RemotingReply processingFault(const QString &detail)
{
    return RemotingReply::failure(
        QString(SyncDataService::PROCESSING_FAULT), u"The request could not be processed"_s, detail);
}

// A file name that stays a plain name whatever the user name holds.
QString fileNameFor(const QString &user, int sequence)
{
    // "j.doe" with sequence 7 becomes "j_doe-7.db", and a slash in the name starts no subfolder.
    // Two names can end up alike here, but the sequence keeps their files apart. As no % is left
    // either, the second arg cannot mistake part of the name for a place marker.
    QString safe = user;
    safe.replace(QRegularExpression(u"[^A-Za-z0-9_-]"_s), u"_"_s);
    return u"%1-%2.db"_s.arg(safe).arg(sequence);
}

} // namespace

// The database, the demo data and the authenticator are kept as references and must outlive this
// object.
SyncDataService::SyncDataService(ServerDatabase &database, DemoData &data,
    const ChannelAuthenticator &authenticator, QString downloadFolder, UrlForFile urlForFile)
    : m_database(database)
    , m_data(data)
    , m_authenticator(authenticator)
    , m_downloadFolder(std::move(downloadFolder))
    , m_urlForFile(std::move(urlForFile))
{ }

void SyncDataService::registerOn(AmfEndpoint &endpoint)
{
    endpoint.registerOperation(QString(FILE_SYNC_DESTINATION), QString(FILE_SYNC_OPERATION),
        [this](const RemotingCall &call) { return fileSync(call); });
    endpoint.registerOperation(QString(FILE_DESTINATION), QString(ACKNOWLEDGE_OPERATION),
        [this](const RemotingCall &call) { return acknowledge(call); });
    endpoint.registerOperation(QString(FILE_DESTINATION), QString(ADMIN_SYNC_OPERATION),
        [this](const RemotingCall &call) { return adminSync(call); });
    endpoint.registerOperation(QString(REPORT_DESTINATION), QString(REPORT_OPERATION),
        [this](const RemotingCall &call) { return loadReportsForVisit(call); });
}

RemotingReply SyncDataService::fileSync(const RemotingCall &call)
{
    if (call.arguments.isEmpty())
        return processingFault(u"The sync request is missing"_s);
    const QVariantList request = call.arguments.first().toList();
    if (request.isEmpty())
        return processingFault(u"The sync request holds no user"_s);
    // Recorded before the user and the activation code are checked, so a request refused by either
    // can still be looked at, with an empty error list.
    m_lastRequest = request;
    m_lastErrors.clear();

    const User user = User::fromAmf(request.first());
    if (user.name.compare(call.username, Qt::CaseInsensitive) != 0)
        return processingFault(u"The request's user is not the one logged in"_s);
    if (std::optional<RemoteFault> fault = m_authenticator.checkActivationCode(user.activationCode))
        return RemotingReply::failure(*fault);

    QStringList deletions;
    QList<Table> tables;
    // Element 0 is the user, so the packages start at 1. An element of unknown kind is noted and
    // passed over, and the others are still applied.
    for (qsizetype i = 1; i < request.size(); ++i) {
        const QString alias = AmfObject::fromVariant(request.at(i)).className();
        if (alias == RemoteObjectAliases::DELETE_STATEMENT_PACKAGE)
            deletions += DeleteStatementPackage::fromAmf(request.at(i)).statements;
        else if (alias == RemoteObjectAliases::TABLE)
            tables.append(Table::fromAmf(request.at(i)));
        else
            m_lastErrors.append(u"element %1 of the request is of unknown kind %2"_s.arg(i).arg(alias));
    }
    const ServerDatabase::ApplyResult applied = m_database.applyUpload(deletions, tables);
    m_lastErrors += applied.errors;
    // Errors in the upload do not stop the build: the device still gets a file, and requestErrors
    // tells it that something was not taken.
    return buildFor(user.name, call.username, !m_lastErrors.isEmpty());
}

RemotingReply SyncDataService::buildFor(const QString &user, const QString &requester, bool requestErrors)
{
    // The sequence moves on even when the build then fails, so a number is not used twice by this
    // object. A failed build returns before the user's previous file and its pending entry are
    // touched.
    const QString fileName = fileNameFor(user, ++m_logSequence);
    const QString path = QDir(m_downloadFolder).filePath(fileName);
    QString error;
    if (!m_database.buildUserFile(path, &error))
        return processingFault(u"The database could not be built: "_s + error);
    // Only the newest file of a user is kept on the download host.
    const QString previous = m_userFile.value(user.toLower());
    // The pending entry goes with the file, so a late acknowledgement of the old one is refused.
    // Lower-case keys make "Anna" and "anna" one user.
    if (!previous.isEmpty() && previous != fileName) {
        QFile::remove(QDir(m_downloadFolder).filePath(previous));
        m_pending.remove(previous);
    }
    m_userFile.insert(user.toLower(), fileName);
    const QString logSequence = QString::number(m_logSequence);
    // Whoever asked for the file acknowledges it: the auditor, or the administrator.
    m_pending.insert(fileName, Pending{requester, logSequence});

    SyncResponse response;
    response.fileUrl = m_urlForFile(fileName).toString();
    response.fileName = fileName;
    response.logSequence = logSequence;
    response.requestErrors = requestErrors;
    return RemotingReply::ok(response.toVariant());
}

RemotingReply SyncDataService::acknowledge(const RemotingCall &call)
{
    if (call.arguments.size() < 2)
        return processingFault(u"The acknowledgement names no file"_s);
    const QString fileName = call.arguments.at(0).toString();
    const QString logSequence = call.arguments.at(1).toString();
    const auto pending = m_pending.constFind(fileName);
    // File, log sequence and requester must all match. When an administrator asked for an
    // auditor's file, the auditor cannot acknowledge it.
    if (pending == m_pending.constEnd() || pending->logSequence != logSequence
        || pending->user.compare(call.username, Qt::CaseInsensitive) != 0)
        return processingFault(u"No such synchronization is waiting: "_s + fileName);
    // The code is optional: value(2) gives an empty string when the argument is absent. A refused
    // code returns while the entry is still pending, so the device can acknowledge again.
    const QString code = call.arguments.value(2).toString();
    if (!code.isEmpty()) {
        if (std::optional<RemoteFault> fault = m_authenticator.checkActivationCode(code))
            return RemotingReply::failure(*fault);
    }
    m_pending.remove(fileName);
    m_acknowledged.append(fileName);
    if (!code.isEmpty())
        m_data.recordSynchronisation(code);
    AcknowledgeResponse response;
    response.message = u"Synchronization acknowledged"_s;
    response.activationUrl = m_activationUrl;
    return RemotingReply::ok(response.toVariant());
}

RemotingReply SyncDataService::adminSync(const RemotingCall &call)
{
    const std::optional<DemoData::DemoUser> admin = m_data.findUser(call.username);
    // Checked before the auditor is looked up, so a caller without the privilege gets this same
    // fault whatever name it sends.
    if (!admin || !admin->admin)
        return RemotingReply::failure(QString(RemoteFault::CHANNEL_AUTHENTICATION_ERROR),
            QString(ChannelAuthenticator::FAULT_STRING), u"Administrator privileges not given"_s);
    const QString auditor = call.arguments.value(0).toString();
    const std::optional<DemoData::DemoUser> target = m_data.findUser(auditor);
    if (auditor.isEmpty() || !target || !target->auditor)
        return processingFault(u"Unknown auditor: "_s + auditor);
    m_lastRequest = call.arguments;
    m_lastErrors.clear();
    // The stored name goes in rather than the spelling sent. Nothing was uploaded, so there are no
    // request errors to report.
    return buildFor(target->name, call.username, false);
}

RemotingReply SyncDataService::loadReportsForVisit(const RemotingCall &call)
{
    QString error;
    const QList<Table> tables = m_database.reportsForVisit(call.arguments.value(0).toString(), &error);
    // Only the error text decides: an empty list without an error is answered as a success.
    if (!error.isEmpty())
        return processingFault(u"The reports could not be read: "_s + error);
    QVariantList result;
    for (const Table &table : tables)
        result.append(table.toVariant());
    return RemotingReply::ok(result);
}

} // namespace qtx
