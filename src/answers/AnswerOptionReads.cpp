/*
 * Runs the read queries behind the answer control and turns the detail rows of a picked option
 * into the event data, with pick() building on details().
 */
#include "answers/AnswerOptionReads.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/SectionUtil.h"

using namespace Qt::StringLiterals;

namespace qtx {

AnswerOptionReads::AnswerOptionReads(Database &db)
    : m_db(db)
{ }

QList<QVariantMap> AnswerOptionReads::options(const QString &questionID, const QString &questionDBSeq) const
{
    return m_db
        .executeQuery(
            AuditMasterSql::QUERY_ANSWER_OPTIONS, {u":seq"_s, u":oasq_seq"_s}, {questionID, questionDBSeq})
        .toMaps();
}

// Here ":seq" takes the audit question, while in options() it takes the master question, so the
// value lists of the two queries are not interchangeable.
QList<QVariantMap> AnswerOptionReads::details(const QVariant &optionSeq, const QString &questionDBSeq) const
{
    return m_db
        .executeQuery(
            AuditMasterSql::GET_QUESTION_DETAILS, {u":qa_seq"_s, u":seq"_s}, {optionSeq, questionDBSeq})
        .toMaps();
}

AnswerControlVO AnswerOptionReads::pick(const QVariant &optionSeq, const QString &questionDBSeq) const
{
    AnswerControlVO vo;
    vo.answerSeq = optionSeq.toString();
    const QList<QVariantMap> rows = details(optionSeq, questionDBSeq);
    if (rows.isEmpty())
        return vo;
    vo.answerResponseData = rows;
    // The first row alone decides the colours and the conformance, though the event data carries
    // all rows.
    vo.answerBarColors = SectionUtil::getQuestionColors(rows.first(), false);
    vo.answerNC = SectionUtil::getQuestionNCStatus(rows.first(), false);
    return vo;
}

} // namespace qtx
