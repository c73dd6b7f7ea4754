#pragma once

#include <QLatin1StringView>
#include <QWidget>

namespace qtx {

// The application's round check mark, drawn in code: a black ring when
// unchecked, a blue disc with a white tick when checked. A tap flips it and
// then sends the bubbling "checkStateShanged", so listeners read the new
// state from the event's target; a change by the program sends nothing.
//
// The mark is drawn around the point (8, 8) × scale of its box and reaches
// 12 × scale beyond the box's top and left edges. A widget cannot draw
// outside itself, so the widget keeps that margin: the box's origin sits at
// (12, 12) × scale inside it.
class MaterialCheckBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CHECK_STATE_CHANGED{"checkStateShanged"};
    static constexpr QRgb CHECKED_COLOR = 0x0087D9;

    explicit MaterialCheckBox(QWidget *parent = nullptr);

    [[nodiscard]] bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    // Where the box's origin lies inside the widget.
    [[nodiscard]] QPointF boxOrigin() const;
    [[nodiscard]] QPointF markCentre() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] static double scale();

    bool m_checked = false;
    bool m_pressed = false;
};

} // namespace qtx
