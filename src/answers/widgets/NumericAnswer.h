#pragma once

#include "answers/ZorvikAnswer.h"
#include "platform/ui/CommitScheduler.h"

#include <QWidget>

#include <limits>

namespace qtx {

class NumericAnswerSkin;

// The numeric answer: a value field between a − and a + button, with no
// bounds and no check of what is typed ("12a" is an answer as typed). It
// sends no event of its own; a host asks evaluateAnswer() and changed().
// The initial answer reaches the field when the skin is attached, at the
// first commit; from then on only the field's text counts.
class NumericAnswer : public QWidget, public ZorvikAnswer
{
    Q_OBJECT

public:
    explicit NumericAnswer(QWidget *parent = nullptr);
    ~NumericAnswer() override;

    void prepareQuestion(const QString &question) override;
    [[nodiscard]] QVariantMap evaluateAnswer() const override;
    [[nodiscard]] bool changed() const override { return m_changed; }
    void setInitialAnswer(const QString &answer) override;
    void setSectionQuestionSeq(const QString &seq) override;
    void resetChanged() override { m_changed = false; }

    // The kept value; not a number until an initial answer reads as one.
    [[nodiscard]] double value() const { return m_value; }
    // None until the first commit attached it.
    [[nodiscard]] NumericAnswerSkin *skin() const { return m_skin; }
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void attachSkin();
    void step(bool up);

    double m_value = std::numeric_limits<double>::quiet_NaN();
    bool m_changed = false;
    NumericAnswerSkin *m_skin = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
