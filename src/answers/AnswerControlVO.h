#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

// What a pick of an answer option tells the host.
struct AnswerControlVO {
    // SEQ of the chosen option.
    QString answerSeq;
    // The option is critical or non-conforming.
    bool answerNC = false;
    // The option's detail rows for the question; none when the read found none.
    std::optional<QList<QVariantMap>> answerResponseData;
    // [top, bottom] status colours of the option; empty without detail rows.
    QList<quint32> answerBarColors;
};

} // namespace qtx
