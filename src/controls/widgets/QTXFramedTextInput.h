#pragma once

#include <QLineEdit>
#include <QString>

namespace qtx {

// What the two single-line inputs of a form field share: a frame drawn into
// their own background (white, curved corners, grey or red while
// showBorder), a prompt hidden while the input has the focus, and the
// half opacity of a field that refuses edits.
class QTXFramedTextInput : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr QRgb BORDER_GREY = 0xD5D5D5;
    static constexpr QRgb BORDER_RED = 0xF30129;

    explicit QTXFramedTextInput(QWidget *parent = nullptr);

    // The colour of the typed text, over the transparent base the frame needs.
    void setTextColour(const QColor &colour);
    [[nodiscard]] bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);
    [[nodiscard]] const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    // false refuses edits and draws the input at half opacity.
    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const { return !isReadOnly(); }
    [[nodiscard]] double opacity() const;
    // Whether the prompt is drawn right now (empty text, no focus).
    [[nodiscard]] bool isPromptShown() const;
    [[nodiscard]] QColor frameColour() const;

Q_SIGNALS:
    void focusEntered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_showBorder = false;
    QString m_prompt;
    double m_scale = 1;
};

} // namespace qtx
