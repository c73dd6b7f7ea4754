#pragma once

#include "search/widgets/QTXSearchAuditPopOver.h"

namespace qtx {

// The Visits tab's result panel: the same panel as the Audits tab's.
class QTXVisitSearchPopOver : public QTXSearchAuditPopOver
{
    Q_OBJECT

public:
    using QTXSearchAuditPopOver::QTXSearchAuditPopOver;

    [[nodiscard]] QTXVerticalList *visitList() const { return auditsList(); }
};

} // namespace qtx
