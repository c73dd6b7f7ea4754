/*
 * Checks attachments and builds the transactions that add or remove them; running a transaction is
 * left to the caller. Files and photos share insert(), which looks up the question's audit in the
 * database and then binds the row. Keys, dates and default photo names take their time from the
 * clock passed in. The transaction builders do not call checkFile, so a caller has to ask it
 * beforehand for the limits to apply.
 */
#include "perform/AttachmentRows.h"

#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/UserDeleteRecord.h"
#include "perform/PerformAuditPrepper.h"
#include "platform/core/Clock.h"
#include "platform/core/NumberText.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QString AttachmentRows::DELETE_ATTACHMENT = u"DELETE FROM nv_attachments WHERE ID = :id"_s;
const QString AttachmentRows::RECORD_DELETE_ATTACHMENT
    = UserDeleteRecord::recordSql(u"nv_attachments"_s, {u"ID"_s}, u"row.ID = :id"_s);

AttachmentRows::AttachmentRows(Database &db, const Clock &clock, const QString &userName)
    : m_db(db)
    , m_clock(clock)
    , m_userName(userName)
{ }

// The size is tested first, so a file that breaks both rules is reported as TooLarge. Exactly
// 204800 bytes and exactly 63 characters still pass.
AttachmentRows::FileCheck AttachmentRows::checkFile(const FileAttachment &file)
{
    if (file.data.size() > MAX_FILE_BYTES)
        return FileCheck::TooLarge;
    if (file.fileName.size() > MAX_NAME_LENGTH)
        return FileCheck::NameTooLong;
    return FileCheck::Ok;
}

// The suffix is expected without its dot: "JPG" gives PHOTO, but ".jpg" and an empty suffix give
// OTHER.
QString AttachmentRows::attachmentType(const QString &suffix)
{
    static const QStringList images = {u"jpg"_s, u"png"_s, u"gif"_s, u"jpeg"_s};
    return images.contains(suffix.toLower()) ? u"PHOTO"_s : u"OTHER"_s;
}

QString AttachmentRows::sizeInKilobytes(qsizetype bytes)
{
    // Dividing by 1024.0 keeps the fraction: 1536 bytes give 1.5, where whole-number division
    // would give 1.
    return NumberText::toText(double(bytes) / 1024.0);
}

QString AttachmentRows::photoName(const QString &annotatedName) const
{
    if (!annotatedName.isEmpty())
        return annotatedName;
    return QString(PHOTO_PREFIX) + QString::number(m_clock.now().toMSecsSinceEpoch());
}

SqlStatement AttachmentRows::insert(const QString &questionSeq, const QString &type, const QString &name,
    const QString &description, const QByteArray &bytes) const
{
    // A question without its audit's row still gets its attachment, with no
    // facility and no audit reference.
    const QList<QVariantMap> owner
        = m_db.executeQuery(AuditMasterSql::GET_FACILITY_FROM_QUESTION, {u":param"_s}, {questionSeq})
              .toMaps();
    // With an empty map both lookups below yield empty text instead of failing.
    const QVariantMap audit = owner.isEmpty() ? QVariantMap() : owner.first();
    SqlStatement statement(AuditMasterSql::INSERT_ATTACHMENT);
    statement.bind(u":seq"_s, AuditKeys::attachmentKey(m_userName, m_clock));
    statement.bind(u":fac_code"_s, audit.value(u"FACILITY_CODE"_s).toString());
    statement.bind(u":audit_no"_s, audit.value(u"AUDIT_NO"_s).toString());
    statement.bind(u":attach_type"_s, type);
    statement.bind(u":file_name"_s, name);
    statement.bind(u":description"_s, description);
    statement.bind(u":payload"_s, bytes);
    statement.bind(u":size_in_kb"_s, sizeInKilobytes(bytes.size()));
    statement.bind(u":mode"_s, u"QUESTION"_s);
    statement.bind(u":question_seq"_s, questionSeq);
    statement.bind(u":today"_s, m_clock.now());
    // The column takes only the leading part of the user name, whereas the key above is built from
    // the full name.
    statement.bind(u":user"_s, m_userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH));
    return statement;
}

Transaction AttachmentRows::fileTransaction(const QString &questionSeq, const FileAttachment &file) const
{
    Transaction transaction;
    // The audit lookup inside insert() runs now, while the transaction is being built, not when it
    // is executed.
    transaction.addStatement(
        insert(questionSeq, attachmentType(file.suffix), file.fileName, file.comments, file.data));
    return transaction;
}

Transaction AttachmentRows::photoTransaction(
    const QString &questionSeq, const QString &annotatedName, const QByteArray &jpegBytes) const
{
    Transaction transaction;
    transaction.addStatement(
        insert(questionSeq, u"PHOTO"_s, photoName(annotatedName) + u".png"_s, QString(), jpegBytes));
    return transaction;
}

Transaction AttachmentRows::deleteTransaction(const QString &attachmentId) const
{
    const QString user = m_userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH);
    Transaction transaction;
    // The record must come before the delete: its condition finds the row by ID, and after the
    // delete there would be no row to match. Both statements bind the same ID.
    transaction.addStatement(RECORD_DELETE_ATTACHMENT,
        QVariantMap{{u":id"_s, attachmentId}, {QString(UserDeleteRecord::USER), user},
            {QString(UserDeleteRecord::DATE), m_clock.now()}});
    transaction.addStatement(DELETE_ATTACHMENT, QVariantMap{{u":id"_s, attachmentId}});
    return transaction;
}

} // namespace qtx
