#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace qtx {

class PopUpLayer;
class ZorvikTextArea;
class ZorvikTextInput;

// A pop-up for entering one text: a prompt, the entry and an accept button.
// Prompt, text, masking and limit are handed in before it opens; each opening
// puts them into the entry and gives it the focus. Accept closes it with the
// entered text, an empty one included, and takes the focus away, so a soft
// keyboard goes down.
//
// A masked entry is one line: a password has no line breaks to show.
class MobileTextPopup : public QFrame
{
    Q_OBJECT

public:
    static constexpr int NO_LIMIT = -1;
    static constexpr int DESIGN_WIDTH = 400;
    static constexpr int DESIGN_HEIGHT = 300;

    explicit MobileTextPopup(QWidget *parent = nullptr);
    ~MobileTextPopup() override;

    void setPrompt(const QString &prompt);
    void setText(const QString &text) { m_text = text; }
    void setDisplayAsPassword(bool masked) { m_displayAsPassword = masked; }
    void setMaxChars(int maxChars) { m_maxChars = maxChars; }

    // Over the owner's window, at the pop-up's place there; modal dims and
    // blocks what lies beneath.
    void open(QWidget *owner, bool modal = false);
    [[nodiscard]] bool isOpen() const { return m_open; }

    [[nodiscard]] QLabel *lblPrompt() const { return m_lblPrompt; }
    [[nodiscard]] ZorvikTextArea *txtEntry() const { return m_txtEntry; }
    [[nodiscard]] ZorvikTextInput *maskedEntry() const { return m_maskedEntry; }
    [[nodiscard]] QPushButton *acceptButton() const { return m_accept; }
    // What accept would hand back now.
    [[nodiscard]] QString enteredText() const;

Q_SIGNALS:
    void closed(bool commit, const QString &data);

private:
    void commitProperties();
    void accept();

    QLabel *m_lblPrompt = nullptr;
    QStackedWidget *m_entries = nullptr;
    ZorvikTextArea *m_txtEntry = nullptr;
    ZorvikTextInput *m_maskedEntry = nullptr;
    QPushButton *m_accept = nullptr;
    QPointer<PopUpLayer> m_layer;
    QString m_prompt;
    QString m_text;
    bool m_displayAsPassword = false;
    int m_maxChars = NO_LIMIT;
    bool m_justOpened = false;
    bool m_open = false;
};

} // namespace qtx
