#pragma once

#include "perform/AttachmentVO.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

class Database;

// What the visit view's Related tab lists: one document row per audit of the
// visit, carrying the ids of the audit's newest stored AR and CAR reports of
// its type at its facility, and the facility's other reports with the
// attachments of the visit, its audit type and its customers.
class VisitDocuments
{
public:
    // The two kinds of report pop-over: CAR reports, or the earlier (AR) ones.
    static constexpr QLatin1StringView CAR_REPORTS{"carReports"};
    static constexpr QLatin1StringView PR_REPORTS{"prReports"};

    struct Rows {
        // AUDIT_NO, AUDIT_TYPE and the present ids among AR_1..AR_3, CAR_1..CAR_3.
        QList<QVariantMap> documents;
        // SEQ, NAME, DESCRIPTION and TYPE ("REPORT" or "ATTACHMENT").
        QList<QVariantMap> misc;
    };

    // Nothing at all when no audit of the visit has a facility row.
    [[nodiscard]] static Rows read(Database &db, const QString &visitNumber);

    // "CAR_2" for a CAR pop-over's second button, "AR_2" for the other kind.
    [[nodiscard]] static QString idKey(const QString &kind, int position);
    // The id under the key; empty when the row has none there.
    [[nodiscard]] static QString id(const QVariantMap &row, const QString &kind, int position);
    // Whether the row holds any id of the pop-over kind.
    [[nodiscard]] static bool hasIds(const QVariantMap &row, const QString &kind);

    // The job's attachments as the evidence pop-over shows them, without their bytes.
    [[nodiscard]] static QList<AttachmentVO> jobAttachments(Database &db, const QString &jobNumber);
};

} // namespace qtx
