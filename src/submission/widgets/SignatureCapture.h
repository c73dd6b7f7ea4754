#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace qtx {

// The surface the facility signs on with a finger, a pen or the mouse: a
// grey rounded field whose strokes, 2-pixel black lines, are kept on a layer
// of their own and clipped to the field's rounded shape. A stroke follows
// the pointer until it is released, also while it is outside the field.
class SignatureCapture : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CORNER_RADIUS = 25;
    static constexpr int STROKE_WIDTH = 2;
    static constexpr int JPEG_QUALITY = 50;

    explicit SignatureCapture(QWidget *parent = nullptr);

    // The strokes on white, the layer's size, as JPEG bytes.
    [[nodiscard]] QByteArray capturedData() const;
    void clear();

    // The drawing layer: strokes only, transparent elsewhere.
    [[nodiscard]] const QImage &strokeLayer() const { return m_layer; }
    [[nodiscard]] bool isDrawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void begin(const QPointF &at);
    void lineTo(const QPointF &at);
    void end(const QPointF &at);
    [[nodiscard]] QPainterPath fieldShape(const QSizeF &size) const;

    QImage m_layer;
    QPointF m_last;
    bool m_drawing = false;
};

} // namespace qtx
