/*
 * Screens a file meant for an audit and builds the insert that stores it. The insert repeats none
 * of the checks, so check has to be called first and must have returned an empty text. Nothing is
 * written here; the caller runs the returned transaction.
 */
#include "visit/AuditAttachments.h"

#include "database/AuditMasterSql.h"
#include "perform/PerformAuditPrepper.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace qtx {

QString AuditAttachments::check(const File &file)
{
    if (file.typeIndex < 0)
        return QString(NO_TYPE_ERROR);
    if (file.data.isEmpty())
        return QString(NO_FILE_ERROR);
    if (file.data.size() > MAX_FILE_BYTES)
        return QString(TOO_LARGE_ERROR);
    return {};
}

QString AuditAttachments::sizeText(qsizetype bytes)
{
    // A thousand bytes count as one unit, not 1024, so a file at the size limit of 15728640 bytes
    // gives 15728.64.
    return NumberText::toText(double(bytes) / 1000.0);
}

AuditAttachments::AuditAttachments(const Clock &clock, const QString &userName)
    : m_clock(clock)
    , m_userName(userName)
{ }

Transaction AuditAttachments::insertTransaction(const Owner &owner, const File &file) const
{
    // One clock reading serves both the id and the creation date, so the two agree. The id takes
    // the whole user name, while create_user is cut to its column's length.
    const QDateTime now = m_clock.now();
    SqlStatement insert(AuditMasterSql::INSERT_ATTACHMENT_PVA);
    insert.bind(u":id"_s, m_userName + QString::number(now.toMSecsSinceEpoch()))
        .bind(u":facility_code"_s, owner.facilityCode)
        .bind(u":object_type"_s, u"AUDIT"_s)
        .bind(u":object_ref"_s, owner.auditNumber)
        .bind(u":attachment_type"_s, file.typeValue)
        .bind(u":attachment_name"_s, file.fileName)
        .bind(u":description"_s, file.comments)
        .bind(u":attachment"_s, file.data)
        .bind(u":nvat_attribute1"_s, sizeText(file.data.size()))
        .bind(u":nvat_attribute2"_s, u"AUDIT"_s)
        .bind(u":nvat_attribute3"_s, owner.auditNumber)
        .bind(u":create_date"_s, now)
        .bind(u":create_user"_s, m_userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH))
        .bind(u":nvat_attribute4"_s, owner.employeeNumber);
    Transaction transaction;
    transaction.addStatement(insert);
    return transaction;
}

} // namespace qtx
