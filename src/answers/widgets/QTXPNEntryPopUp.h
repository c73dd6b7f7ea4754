#pragma once

#include <QWidget>

namespace qtx {

class QTXActionButton;
class QTXFormTALabelled;

// The editor of one predefined note's additional text: a layer over the
// pop-over, dimming it, with the text area and OK and Cancel. It changes
// nothing itself; its host reads `ta` on "okClick".
class QTXPNEntryPopUp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView OK_CLICK{"okClick"};
    static constexpr QLatin1StringView CANCEL_CLICK{"cancelClick"};

    explicit QTXPNEntryPopUp(QWidget *parent = nullptr);

    // Null and empty both clear the area, so a reused editor never shows the last note's text.
    void setText(const QString &text);
    [[nodiscard]] QString text() const;
    void setTextFocus();

    [[nodiscard]] QTXFormTALabelled *ta() const { return m_ta; }
    [[nodiscard]] QTXActionButton *okBtn() const { return m_ok; }
    [[nodiscard]] QTXActionButton *cancelBtn() const { return m_cancel; }
    [[nodiscard]] QWidget *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void send(QLatin1StringView type);
    void placePanel();

    QWidget *m_panel = nullptr;
    QTXFormTALabelled *m_ta = nullptr;
    QTXActionButton *m_ok = nullptr;
    QTXActionButton *m_cancel = nullptr;
    double m_scale = 1;
};

} // namespace qtx
