#pragma once

#include "controls/widgets/FormTextItem.h"

#include <QLatin1StringView>
#include <QString>

class QVBoxLayout;

namespace qtx {

class QTXTextArea;

// The multi-line text entry of the forms: an error line over a text area of
// at least 150 × scale in a frame the item draws (grey, red while an error
// shows), a required flag with its checks and a limit on what the user can
// type. Typing does not commit the item: owners that show a counter ask for
// a commit (invalidateProperties) on each "inputChange".
class QTXTAFormItem : public FormTextItem
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView REQUIRED_ERROR{"Error"};

    explicit QTXTAFormItem(QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    // Every assignment announces "textChange" and reaches the area at the next commit.
    void setText(const QString &text);
    // Turned off, the item is valid at once; a line already shown stays until the next check.
    void setRequired(bool required);
    [[nodiscard]] int maxChar() const { return m_maxChar; }
    void setMaxChar(int maxChar);
    [[nodiscard]] bool turnOnSpellCheck() const { return m_turnOnSpellCheck; }
    void setTurnOnSpellCheck(bool on);

    [[nodiscard]] QTXTextArea *textArea() const { return m_textArea; }
    [[nodiscard]] FormErrorLine *errorLine() const { return errorLineIfMade(); }

    // Runs the focus-out check, "keyboardClosed" included.
    void validate();

protected:
    void commitProperties() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    [[nodiscard]] QVBoxLayout *stack() const { return m_stack; }
    [[nodiscard]] double scale() const { return m_scale; }

private:
    void applyScale();
    void userEdited();
    void focusEntered();
    void focusLeft();

    int m_maxChar = 0;
    bool m_turnOnSpellCheck = true;

    double m_scale = 1;
    QVBoxLayout *m_stack = nullptr;
    QTXTextArea *m_textArea = nullptr;
};

} // namespace qtx
