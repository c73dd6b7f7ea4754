#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

// What a host hands the answer control for one question, built from the
// question row.
struct PerformAnswerVO {
    // ANSWER_TYPE: "RADIO", "DROPDOWN", "NUMERIC" or "NARRATIVE".
    QString answerType = {};
    // QUES_SEQ, the master question.
    QString questionID = {};
    // SEQ, the audit question.
    QString questionDBSeq = {};
    // QA_SEQ, the saved option; none when empty.
    std::optional<QString> initAnswerOptionSelection = {};
    // ANSWER, the saved answer text.
    QString initAnswerText = {};

    // Carried for the hosts; the control neither sets nor reads them.
    QList<QVariantMap> answerOptions = {};
    QString answerSeq = {};
    QList<QVariantMap> answerResponseData = {};
    QList<quint32> answerBarColors = {};

    // The hand-over of a question row.
    [[nodiscard]] static PerformAnswerVO fromRow(const QVariantMap &row)
    {
        PerformAnswerVO vo;
        vo.answerType = row.value(QStringLiteral("ANSWER_TYPE")).toString();
        vo.questionID = row.value(QStringLiteral("QUES_SEQ")).toString();
        vo.questionDBSeq = row.value(QStringLiteral("SEQ")).toString();
        const QString saved = row.value(QStringLiteral("QA_SEQ")).toString();
        if (!saved.isEmpty())
            vo.initAnswerOptionSelection = saved;
        vo.initAnswerText = row.value(QStringLiteral("ANSWER")).toString();
        return vo;
    }
};

} // namespace qtx
