#pragma once

#include <QList>
#include <QMetaType>
#include <QVariantMap>

namespace qtx {

// What the audit detail screen is pushed with: the tapped audit's row of the
// Audits tab and every row of that tab, which go on as the related audits.
struct AuditDetailPackage {
    QVariantMap auditData;
    QList<QVariantMap> audits;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AuditDetailPackage)
