#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// A two-state button with rounded corners and a centred one-line label: a
// tap flips it between selected and not selected and announces
// "selectedStateChange" (bubbling). Its colours come from its style once,
// when the style name is given; the selected colour is fixed.
class QTXStyleableButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SELECTED_STATE_CHANGE{"selectedStateChange"};

    explicit QTXStyleableButton(QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    [[nodiscard]] QString label() const { return m_labelText; }
    void setLabel(const QString &text);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    [[nodiscard]] int cornerRadius() const { return m_cornerRadius; }
    // The colour the button is drawn in right now.
    [[nodiscard]] QColor currentFill() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void readStyles();

    QString m_styleName;
    QLabel *m_label = nullptr;
    QString m_labelText;
    QColor m_normal{0xA9A9A9};
    QColor m_selectedColour{0x4E7FA0};
    QColor m_down{0x174577};
    QColor m_disabled{0xCCCCCC};
    double m_scale = 1;
    int m_cornerRadius = 40;
    bool m_pressed = false;
    bool m_selected = false;
};

} // namespace qtx
