#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace qtx {

class FormErrorLine;
class QTXTextArea;

// The multi-line text entry of the forms: an error line over a text area of
// at least 150 × scale in a frame the item draws (grey, red while an error
// shows), a required flag with its checks and a limit on what the user can
// type. Every change the user makes sends the bubbling "inputChange"; the
// area's focus is announced with "keyboardRaised" and "keyboardClosed".
// Typing does not commit the item: owners that show a counter ask for a
// commit (invalidateProperties) on each "inputChange".
class QTXTAFormItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView INPUT_CHANGE{"inputChange"};
    static constexpr QLatin1StringView REQUIRED_ERROR{"Error"};
    static constexpr QLatin1StringView EDIT_ERROR{"Invalid"};

    explicit QTXTAFormItem(QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    [[nodiscard]] bool required() const { return m_required; }
    void setRequired(bool required);
    [[nodiscard]] int maxChar() const { return m_maxChar; }
    void setMaxChar(int maxChar);
    [[nodiscard]] const QString &restrict() const { return m_restrict; }
    void setRestrict(const QString &restrict);
    [[nodiscard]] bool turnOnSpellCheck() const { return m_turnOnSpellCheck; }
    void setTurnOnSpellCheck(bool on);
    [[nodiscard]] bool valid() const { return m_valid; }

    [[nodiscard]] QTXTextArea *textArea() const { return m_textArea; }
    [[nodiscard]] FormErrorLine *errorLine() const { return m_errorLine; }
    [[nodiscard]] bool isErrorShown() const;

    // Runs the focus-out check, "keyboardClosed" included.
    void validate();
    void showError(const QString &message);
    void hideError();

    void invalidateProperties() { m_commit.invalidate(); }
    void validateNow() { m_commit.validateNow(); }

protected:
    virtual void commitProperties();
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    [[nodiscard]] QVBoxLayout *stack() const { return m_stack; }
    [[nodiscard]] double scale() const { return m_scale; }

private:
    void applyScale();
    void userEdited();
    void focusEntered();
    void focusLeft();

    QString m_text;
    QString m_prompt;
    bool m_required = false;
    int m_maxChar = 0;
    QString m_restrict;
    bool m_turnOnSpellCheck = true;
    bool m_valid = true;
    bool m_textDirty = false;
    bool m_promptDirty = false;

    double m_scale = 1;
    QVBoxLayout *m_stack = nullptr;
    FormErrorLine *m_errorLine = nullptr;
    QTXTextArea *m_textArea = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
