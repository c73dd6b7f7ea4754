#pragma once

#include "perform/PerformAuditPackage.h"
#include "perform/QuestionRow.h"

#include <QList>

namespace qtx {

// What the question list hands the detail panel for every question it
// shows. The rows are the list's own shared rows, so the panel's edits are
// the list's.
struct QTXQuestionDetailVO {
    // Position of questionData in questions.
    int itemIndex = -1;
    // The list's rows in list order, trigger rows included.
    QList<SharedQuestionRow> questions;
    // The list's package; the save reads its relatedAudits.
    PerformAuditPackage viewData;
    SharedQuestionRow questionData;
};

} // namespace qtx
