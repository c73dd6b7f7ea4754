#pragma once

#include "scoring/ScoringMaster.h"

namespace qtx {

// Grades one audit with the five grading passes, the same way the scoring
// sequencer scores it.
class GradingMaster : public ScoringMaster
{
    Q_OBJECT

public:
    using ScoringMaster::ScoringMaster;

    void gradeAudit(const QString &auditNo);
};

} // namespace qtx
