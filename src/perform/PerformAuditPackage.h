#pragma once

#include "perform/Section.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

// What the section list and the question screens are pushed with; the
// question screens keep it as their working state. Every field but the audit
// number may be left unset.
struct PerformAuditPackage {
    QString auditNumber;
    // Every audit of the visit, this one included; each holds at least AUDIT_NO.
    QList<QVariantMap> relatedAudits;
    // The section list as last built; the sections are owned by whoever built it.
    QList<QPointer<Section>> sections;
    int currentSectionIndex = 0;
    QString currentSectionSeq;
    QString currentSectionName;
    // A position counted from 1 for a jump to a question (0: none).
    int currentQuestionIndex = 0;
    QString goToSpecificQuestion;
    QVariant _prevData;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::PerformAuditPackage)
