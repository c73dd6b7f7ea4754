#pragma once

#include <QString>
#include <QWidget>

namespace qtx {

// An on/off switch: a rounded track with a thumb at one end and the text of
// the current side beside it. A tap flips it; setting the state in code
// reports nothing.
class QTXToggleSwitch : public QWidget
{
    Q_OBJECT

public:
    explicit QTXToggleSwitch(QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setSelectedText(const QString &text);
    void setUnselectedText(const QString &text);
    [[nodiscard]] const QString &selectedText() const { return m_selectedText; }
    [[nodiscard]] const QString &unselectedText() const { return m_unselectedText; }
    // The text of the side showing now.
    [[nodiscard]] QString currentText() const { return m_selected ? m_selectedText : m_unselectedText; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user flipped the switch; the state is already the new one.
    void toggledByUser(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void flip();
    [[nodiscard]] QFont textFont() const;

    bool m_selected = false;
    bool m_pressed = false;
    QString m_selectedText = QStringLiteral("ON");
    QString m_unselectedText = QStringLiteral("OFF");
    double m_scale = 1;
};

} // namespace qtx
