#pragma once

#include <QColor>
#include <QWidget>

namespace qtx {

// A drawn home symbol: a roof over a house with a door, in one colour,
// scaled to the widget. The title bar's home icon is an icon button with its
// own picture; this drawing stands on its own for whoever wants the shape.
class HomeIcon : public QWidget
{
    Q_OBJECT

public:
    explicit HomeIcon(QWidget *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = QColor(0xFFFFFF);
    double m_scale = 1;
};

} // namespace qtx
