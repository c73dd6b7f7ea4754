#pragma once

#include <QPlainTextEdit>

namespace qtx {

// The editor inside the multi-line form items: plain text on a transparent
// ground (its item draws the frame and the white fill), a prompt that shows
// while it is empty, focused or not, and an optional limit in code points
// that holds for typed, pasted, dropped and composed text. Text set by the
// program is never cut, and tells no one: userEdited() is for the user's
// changes only.
class QTXTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QTXTextArea(QWidget *parent = nullptr);

    // 0 means no limit.
    [[nodiscard]] int maxChars() const { return m_maxChars; }
    void setMaxChars(int maxChars) { m_maxChars = qMax(0, maxChars); }

    // Room between the frame its item draws and the text.
    void setInsets(const QMargins &insets);
    // Keeps the scroll bar clear of the frame's curved corners.
    void keepInsideFrame(double scale);

    void setTextByProgram(const QString &text);
    [[nodiscard]] QString text() const { return toPlainText(); }

Q_SIGNALS:
    void userEdited();
    // Neither is sent when the window loses or regains its activation, or a
    // pop-up (the context menu) opens over the area and closes: the edit goes
    // on, it neither ends nor starts again.
    void focusEntered();
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Code points the limit still allows in place of the selection.
    [[nodiscard]] qsizetype room() const;
    [[nodiscard]] QString clipped(const QString &inserted) const;

    int m_maxChars = 0;
    bool m_programChange = false;
};

} // namespace qtx
