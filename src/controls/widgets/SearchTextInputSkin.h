#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace qtx {

class SearchTextInput;

// The look of SearchTextInput: the caption, then the field (shadow, border,
// background and the text, with the prompt over an empty text in the prompt
// states). The owner's style decides whether the border shows
// ("borderVisible"; the text then sits 1 pixel in), its colour and alpha
// ("borderColor", "borderAlpha"), the background ("contentBackgroundColor")
// and the text's insets ("paddingLeft", "paddingTop", "paddingRight",
// "paddingBottom"), read again whenever the style changes.
class SearchTextInputSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView NORMAL_WITH_PROMPT{"normalWithPrompt"};
    static constexpr QLatin1StringView DISABLED_WITH_PROMPT{"disabledWithPrompt"};

    explicit SearchTextInputSkin(SearchTextInput *owner);

    [[nodiscard]] QLabel *labelDisplay() const { return m_label; }
    [[nodiscard]] QLineEdit *textDisplay() const { return m_text; }
    // There only in the prompt states.
    [[nodiscard]] QLabel *promptDisplay() const { return m_prompt; }
    [[nodiscard]] QWidget *field() const { return m_field; }
    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] bool isBorderVisible() const { return m_borderVisible; }

    void updateState();
    void stylesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutField();
    void paintField();

    SearchTextInput *m_owner;
    QLabel *m_label = nullptr;
    QWidget *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QLabel *m_prompt = nullptr;
    QString m_state = NORMAL;
    bool m_borderVisible = true;
    QColor m_borderColor;
    QColor m_background;
};

} // namespace qtx
