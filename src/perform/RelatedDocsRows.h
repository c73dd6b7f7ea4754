#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

class Database;

// The rows of the three tabs of an audit's related documents: the audit
// itself, the ARF reports of its facility, and the facility's other reports
// with the attachments of the visit, its audit type and its customers.
class RelatedDocsRows
{
public:
    struct Related {
        // The tab's single row (AUDIT_NO, AUDIT_TYPE, AUDIT_CATEGORY), or none.
        QList<QVariantMap> rows;
        // The facility's CUS_SEQ; unset without a facility row.
        QVariant facilityCode;
    };

    explicit RelatedDocsRows(Database &db);

    // The audit's visit; empty when the audit is not found.
    [[nodiscard]] QString visitOf(const QString &auditNumber) const;
    [[nodiscard]] Related related(const QString &auditNumber) const;
    // JOB_NAME and SEQ of every ARF report of the facility, unsorted.
    [[nodiscard]] QList<QVariantMap> arfs(const QVariant &facilityCode) const;
    // The facility's other reports, then the attachments: SEQ, NAME, DESCRIPTION, TYPE.
    [[nodiscard]] QList<QVariantMap> misc(const QVariant &facilityCode, const QString &visitNumber) const;

private:
    Database &m_db;
};

} // namespace qtx
