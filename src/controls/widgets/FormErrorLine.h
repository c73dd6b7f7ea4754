#pragma once

#include <QLabel>

namespace qtx {

// The error line of the form text items: hidden, and out of its layout, until
// a message shows; emptied when it hides again.
class FormErrorLine : public QLabel
{
    Q_OBJECT

public:
    explicit FormErrorLine(QWidget *parent = nullptr);

    void showMessage(const QString &message);
    void dismiss();
    [[nodiscard]] bool isShown() const { return m_shown; }
    // The message while one shows, else "".
    [[nodiscard]] QString shownMessage() const { return m_shown ? text() : QString(); }

private:
    bool m_shown = false;
};

} // namespace qtx
