#pragma once

#include "perform/Section.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace qtx {

// What the section list and the question screens are pushed with; the
// question screens keep it as their working state. Every field but the audit
// number may be left unset.
struct PerformAuditPackage {
    QString auditNumber;
    // Every audit of the visit, this one included; each holds at least AUDIT_NO.
    QList<QVariantMap> relatedAudits;
    // The section list as last built; the sections are owned by whoever built
    // it, or by the package's copies when handed over with adoptSections.
    QList<QPointer<Section>> sections;
    std::shared_ptr<QObject> sectionOwner;
    int currentSectionIndex = 0;
    QString currentSectionSeq;
    QString currentSectionName;
    // A position counted from 1 for a jump to a question (0: none).
    int currentQuestionIndex = 0;
    QString goToSpecificQuestion;
    QVariant _prevData;

    // The package's copies keep the sections for as long as any of them
    // holds them: a screen that built the list may go while the next one
    // works with it.
    void adoptSections(std::vector<std::unique_ptr<Section>> built)
    {
        auto owner = std::make_shared<QObject>();
        sections.clear();
        for (std::unique_ptr<Section> &section : built) {
            section->setParent(owner.get());
            sections.append(section.release());
        }
        sectionOwner = std::move(owner);
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::PerformAuditPackage)
