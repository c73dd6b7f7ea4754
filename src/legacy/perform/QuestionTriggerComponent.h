#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace qtx {

// The trigger panel of the first-generation question row: empty while
// "inactive" (as it starts) or "disabled", one caption line while "normal".
// It remembers the question whose trigger questions it stands for.
class QuestionTriggerComponent : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_INACTIVE{"inactive"};
    static constexpr QLatin1StringView STATE_NORMAL{"normal"};
    static constexpr QLatin1StringView STATE_DISABLED{"disabled"};
    static constexpr QLatin1StringView LABEL_KEY{"AuditPerformTriggerPanelLabel"};

    explicit QuestionTriggerComponent(QWidget *parent = nullptr);

    [[nodiscard]] const QString &currentState() const { return m_state; }
    void setCurrentState(const QString &state);
    [[nodiscard]] bool isShowingContent() const { return m_state == STATE_NORMAL; }

    void activateTriggers(bool flag);
    void fillTriggerQuestions(const QString &questionKey, const std::optional<QString> &secondText = {});
    [[nodiscard]] const QString &questionKey() const { return m_questionKey; }

    [[nodiscard]] QLabel *label() const { return m_label; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_state{STATE_INACTIVE};
    QString m_questionKey;
    QLabel *m_label = nullptr;
};

} // namespace qtx
