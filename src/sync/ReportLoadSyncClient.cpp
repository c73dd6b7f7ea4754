#include "sync/ReportLoadSyncClient.h"

#include "database/Database.h"
#include "database/WriteGate.h"
#include "platform/i18n/ResourceManager.h"
#include "sync/wire/QTXDateFormatter.h"

using namespace Qt::StringLiterals;

namespace qtx {

ReportLoadSyncClient::ReportLoadSyncClient(
    Database &database, const QString &url, const QString &code, QObject *parent)
    : SyncClient(database, parent)
{
    setUrl(url);
    setCode(code);
}

void ReportLoadSyncClient::loadReportsForVisit(
    const QString &visitNo, const QString &username, const QString &password)
{
    setCredentials(username, password);
    SyncClient::sendRemoteObject(visitNo);
}

void ReportLoadSyncClient::handleRemoteResult(const QVariant &result)
{
    if (!m_db) {
        failStoring(u"no database"_s);
        return;
    }
    const QList<Table> tables = Table::listFromAmf(result);
    Transaction transaction;
    try {
        processTables(tables, 0, transaction, {QString(REPORT_TABLE)});
    } catch (const QTXDateFormatter::ParseError &error) {
        // Nothing of the answer is stored when one value cannot be read.
        failStoring(QString::fromUtf8(error.what()));
        return;
    }
    if (transaction.isEmpty()) {
        dispatchComplete();
        return;
    }
    // Through the write gate: no other writer's transaction can be open
    // while the rows go in, and a failed row rolls all of them back.
    m_db->writeGate()->submit(std::move(transaction), this, [this](const WriteResult &outcome) {
        if (outcome.ok)
            dispatchComplete();
        else
            failStoring(outcome.statementErrors.isEmpty() ? outcome.error : outcome.statementErrors.last());
    });
}

void ReportLoadSyncClient::failStoring(const QString &reason)
{
    log().error(u"The reports of the visit could not be stored: {0}"_s, reason);
    dispatchFailed(ResourceManager::instance().getString(QString(STORE_FAILED_KEY)));
}

} // namespace qtx

#include "moc_ReportLoadSyncClient.cpp"
