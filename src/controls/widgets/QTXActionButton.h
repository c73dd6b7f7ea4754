#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QLabel;

namespace qtx {

class QTXActionButtonSkin;

// The command button: a flat blue shape with curved corners drawn in code,
// a pressed look while the finger is down and a grey look while disabled.
// Its colours are read from its style at every redraw; the label lies on
// top in the button's skin, which follows the button's state.
class QTXActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QTXActionButton(QWidget *parent = nullptr);
    explicit QTXActionButton(const QString &label, QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    void setLabel(const QString &text);
    [[nodiscard]] QString label() const { return text(); }

    // The skin state: "up", "over", "down" or "disabled".
    [[nodiscard]] QString state() const;
    // The colours the button is drawn in right now.
    [[nodiscard]] QColor currentFill() const;
    [[nodiscard]] QColor currentBorder() const;
    // The outer shape: from the origin, 2 pixels wider and higher than the button.
    [[nodiscard]] QRectF outerShape() const { return QRectF(0, 0, width() + 2, height() + 2); }
    [[nodiscard]] QTXActionButtonSkin *skin() const { return m_skin; }
    [[nodiscard]] QLabel *labelPart() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyLabelColour();
    // Puts the skin in the state the button is in now.
    void updateSkinState();
    [[nodiscard]] QColor styleColour(const QString &property, const QColor &fallback, bool zeroIsUnset) const;
    [[nodiscard]] QString labelStyle() const;

    QString m_styleName;
    QTXActionButtonSkin *m_skin = nullptr;
    bool m_hovered = false;
};

} // namespace qtx
