#pragma once

#include "perform/AuditElement.h"

#include <QVariantMap>

namespace qtx {

// One audit question as a navigation element: key, display id (its name),
// text and the flags a question row carries.
class Question : public AuditElement
{
    Q_OBJECT

public:
    explicit Question(QObject *parent = nullptr);

    // Fills the element from a question row of the catalogue.
    void gatherQuestionInfoFromElement(const QVariantMap &row);

    QString questionText;
    bool isNonConforming = false;
    bool isCritical = false;
    bool isAnswered = false;
    bool hasTriggerQuestions = false;
    bool isExcludedFromCalculation = false;
    int ncLevel = 0;
    bool isTrigger = false;
};

} // namespace qtx
