#pragma once

#include "database/Transaction.h"

#include <QByteArray>
#include <QString>

namespace qtx {

class Clock;
class Database;

// The `nv_attachments` rows of a question's files and photos, their checks,
// and the removal of one (recorded for the server in the same transaction).
class AttachmentRows
{
public:
    static constexpr qint64 MAX_FILE_BYTES = 200 * 1024;
    static constexpr int MAX_NAME_LENGTH = 63;
    static constexpr QLatin1StringView PHOTO_PREFIX{"zorvikcap_"};

    enum class FileCheck { Ok, TooLarge, NameTooLong };

    // What the attachment pane hands over at "attachFile".
    struct FileAttachment {
        QByteArray data = {};
        QString fileName = {};
        QString suffix = {};
        QString comments = {};
    };

    static const QString DELETE_ATTACHMENT;
    static const QString RECORD_DELETE_ATTACHMENT;

    AttachmentRows(Database &db, const Clock &clock, const QString &userName);

    // More than 200 KiB, or a name of 64 characters or more, is refused.
    [[nodiscard]] static FileCheck checkFile(const FileAttachment &file);
    // "PHOTO" for the image suffixes (any case), "OTHER" for the rest.
    [[nodiscard]] static QString attachmentType(const QString &suffix);
    // The kilobytes with their fraction.
    [[nodiscard]] static QString sizeInKilobytes(qsizetype bytes);
    // The annotated name, else "zorvikcap_" and the milliseconds.
    [[nodiscard]] QString photoName(const QString &annotatedName) const;

    [[nodiscard]] Transaction fileTransaction(const QString &questionSeq, const FileAttachment &file) const;
    [[nodiscard]] Transaction photoTransaction(
        const QString &questionSeq, const QString &annotatedName, const QByteArray &jpegBytes) const;
    [[nodiscard]] Transaction deleteTransaction(const QString &attachmentId) const;

private:
    [[nodiscard]] SqlStatement insert(const QString &questionSeq, const QString &type, const QString &name,
        const QString &description, const QByteArray &bytes) const;

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
