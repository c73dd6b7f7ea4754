#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

class QTimer;

namespace qtx {

class MobileTextPopup;

// The older multi-line text area: wrapped lines that scroll, an optional
// limit in code points on what the user enters (0: none; text set by the
// program is never cut), and a pop-up of its own for entering the text on a
// small screen.
//
// The long-press entry that opens the pop-up is three handlers (press,
// release, timer) and the pop-up's close. No press of the area is routed to
// them, so only code that calls them opens the pop-up.
class ZorvikTextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int LONG_PRESS_MS = 200;

    explicit ZorvikTextArea(QWidget *parent = nullptr);
    ~ZorvikTextArea() override;

    [[nodiscard]] QString text() const { return toPlainText(); }
    void setText(const QString &text);
    [[nodiscard]] int maxChars() const { return m_maxChars; }
    void setMaxChars(int maxChars) { m_maxChars = qMax(0, maxChars); }

    // The prompt the pop-up shows.
    void setMobilePrompt(const QString &prompt) { m_mobilePrompt = prompt; }
    // Made at its first use: the pop-up's own entry is an area of this kind.
    [[nodiscard]] MobileTextPopup *entryWindow();

    // The long-press entry.
    void mouseDownHandler();
    void mouseUpHandler();
    void longPressTimerHandler();
    void onEntryClose(bool commit, const QString &data);
    [[nodiscard]] bool isPressed() const { return m_longPressTimer != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepWithinLimit(int position, int added);
    void stopLongPress();

    int m_maxChars = 0;
    bool m_programChange = false;
    bool m_trimming = false;
    QString m_mobilePrompt;
    QPointer<MobileTextPopup> m_entryWindow;
    QTimer *m_longPressTimer = nullptr;
    QPointer<QWidget> m_stage;
};

} // namespace qtx
