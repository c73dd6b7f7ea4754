#pragma once

#include <QString>
#include <QVariantMap>

namespace qtx {

// A pluggable answer input. It tells no one of its changes: a host asks for
// the answer (under "ANSWER") and whether the user touched the input since
// the last reset. Events and sizes are those of the input's widget.
class ZorvikAnswer
{
public:
    static constexpr QLatin1StringView ANSWER{"ANSWER"};

    virtual ~ZorvikAnswer() = default;

    virtual void prepareQuestion(const QString &question) = 0;
    [[nodiscard]] virtual QVariantMap evaluateAnswer() const = 0;
    [[nodiscard]] virtual bool changed() const = 0;
    virtual void setInitialAnswer(const QString &answer) = 0;
    virtual void setSectionQuestionSeq(const QString &seq) = 0;
    virtual void resetChanged() = 0;
};

} // namespace qtx
