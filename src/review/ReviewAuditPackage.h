#pragma once

#include <QMetaType>
#include <QString>

namespace qtx {

// What the review screen is pushed with: the audit to review.
struct ReviewAuditPackage {
    QString auditNumber;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::ReviewAuditPackage)
