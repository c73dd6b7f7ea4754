#pragma once

#include "visit/widgets/VisitDocsListComp.h"

namespace qtx {

// The other documents of the Related tab: the facility's reports of other
// kinds and the attachments of the visit, its audit type and its customers.
class QTXViewVisitMiscDocsComp : public VisitDocsListComp
{
    Q_OBJECT

public:
    explicit QTXViewVisitMiscDocsComp(QWidget *parent = nullptr);
};

} // namespace qtx
