#pragma once

#include "visit/widgets/VisitDocsListComp.h"

namespace qtx {

// The documents list of the Related tab: one row per audit of the visit
// with the buttons that open its stored reports.
class QTXViewVistDocscomp : public VisitDocsListComp
{
    Q_OBJECT

public:
    explicit QTXViewVistDocscomp(QWidget *parent = nullptr);
};

} // namespace qtx
