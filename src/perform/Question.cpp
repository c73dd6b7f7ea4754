/*
 * Copies a question row into a navigation element's fields, replacing what an earlier call left
 * there. A column the row lacks reads as empty text, zero or false.
 */
#include "perform/Question.h"

using namespace Qt::StringLiterals;

namespace qtx {

Question::Question(QObject *parent)
    : AuditElement(parent)
{ }

void Question::gatherQuestionInfoFromElement(const QVariantMap &row)
{
    seq = row.value(u"SEQ"_s).toString();
    name = row.value(u"QUES_DSP_ID"_s).toString();
    auditNumber = row.value(u"AUDIT_NO"_s).toString();
    questionText = row.value(u"QUES_TEXT"_s).toString();
    isNonConforming = row.value(u"CA_FLG"_s).toString() == u"Y"_s;
    isCritical = row.value(u"CRITICAL_FLG"_s).toString() == u"Y"_s;
    isAnswered = !row.value(u"ANSWER"_s).toString().isEmpty();
    hasTriggerQuestions = row.value(u"NUM_TRIGGERS"_s).toInt() > 0;
    isExcludedFromCalculation = row.value(u"EXCL_QUES_FRM_CALC_FLG"_s).toString() == u"Y"_s;
    // NULL, non-numeric or negative levels all end as 0: "2" stays 2, "-1" gives 0.
    const int level = row.value(u"NC_LEVEL"_s).toInt();
    ncLevel = level > 0 ? level : 0;
    isTrigger = false;
}

} // namespace qtx

#include "moc_Question.cpp"
