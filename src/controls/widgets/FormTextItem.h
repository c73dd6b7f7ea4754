#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

namespace qtx {

class FormErrorLine;

// What the text items of the forms share: the typed text, the prompt (shown
// with one star while required), the required flag and the verdict of the
// last check, a restriction that is kept for the owner, the error line over
// the entry and the deferred commit. The user's edits send the bubbling
// "inputChange"; the entry's focus sends "keyboardRaised" and "keyboardClosed",
// on which the application lays and lifts its key cover.
//
// When the required flag changes the verdict, and what a check shows, differ
// from item to item, so those stay with each item.
class FormTextItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView INPUT_CHANGE{"inputChange"};
    static constexpr QLatin1StringView EDIT_ERROR{"Invalid"};

    [[nodiscard]] const QString &prompt() const { return m_prompt; }
    // A new prompt is announced and reaches the entry at the next commit.
    void setPrompt(const QString &prompt);
    [[nodiscard]] bool required() const { return m_required; }
    // Stored and announced; it does not limit what the entry accepts.
    [[nodiscard]] const QString &restrict() const { return m_restrict; }
    void setRestrict(const QString &restrict);
    [[nodiscard]] bool valid() const { return m_valid; }

    // The verdict becomes false and the line shows the message; hiding makes it true again.
    virtual void showError(const QString &message);
    virtual void hideError();
    [[nodiscard]] virtual bool isErrorShown() const;

    void invalidateProperties() { m_commit.invalidate(); }
    virtual void validateNow() { m_commit.validateNow(); }

protected:
    explicit FormTextItem(QWidget *parent = nullptr);

    virtual void commitProperties() = 0;
    // Stores and announces the owner's text, which reaches the entry at the next commit.
    void storeText(const QString &text);
    // The prompt as the entry shows it.
    [[nodiscard]] QString shownPrompt() const;
    // Made at its first use, hidden until a message shows.
    FormErrorLine *ensureErrorLine();
    [[nodiscard]] FormErrorLine *errorLineIfMade() const { return m_errorLine; }
    void sendInputChange();
    void sendKeyboardRaised();
    void sendKeyboardClosed();

    QString m_text;
    bool m_textDirty = false;
    QString m_prompt;
    bool m_promptDirty = false;
    bool m_required = false;
    bool m_valid = true;
    QString m_restrict;
    CommitScheduler m_commit;

private:
    FormErrorLine *m_errorLine = nullptr;
};

} // namespace qtx
