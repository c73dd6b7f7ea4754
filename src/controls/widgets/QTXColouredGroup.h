#pragma once

#include <QColor>
#include <QWidget>

namespace qtx {

// A group with free layout whose box is filled with one colour, under its
// children. Black and opaque until told otherwise.
class QTXColouredGroup : public QWidget
{
    Q_OBJECT

public:
    explicit QTXColouredGroup(QWidget *parent = nullptr);

    [[nodiscard]] QRgb bgColor() const { return m_bgColor; }
    // 0 is ignored; any other value is stored and announced, also when unchanged.
    void setBgColor(QRgb rgb);
    [[nodiscard]] double bgAlpha() const { return m_bgAlpha; }
    void setBgAlpha(double alpha);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The corner ellipse of the fill; 0 draws a plain rectangle.
    [[nodiscard]] virtual double cornerEllipse() const { return 0; }

private:
    QRgb m_bgColor = 0x000000;
    double m_bgAlpha = 1;
};

} // namespace qtx
