/*
 * Declares a surface on which the user draws over a picture and then accepts the result. The
 * picture source, the decoded image and the strokes are held apart, so strokes can be cleared
 * without loading the picture again. Line size and colour are read as each segment is drawn, so a
 * change affects later segments.
 */
#pragma once

#include "answers/widgets/StrokeLayer.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace qtx {

class QTXActionButton;

// The desktop capture surface: a background picture (a file or encoded
// bytes) stretched over the component, freehand strokes over it that follow
// the pointer even outside (clipped there), and an accept button below.
class AnnotationCaptureComponent : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ACCEPT_IMAGE_CAPTURED{"ACCEPT_IMAGE_CAPTURED"};
    // The colours here have no alpha byte; a QColor made from a QRgb ignores alpha, so they still
    // paint opaque.
    static constexpr QRgb BACKGROUND_COLOR = 0xEEEEEE;
    static constexpr QRgb BORDER_COLOR = 0x888888;
    static constexpr int BORDER_WIDTH = 2;

    explicit AnnotationCaptureComponent(QWidget *parent = nullptr);

    void setImage(const QString &path);
    void setByteData(const QByteArray &bytes);
    void setLineSize(int size) { m_lineSize = size; }
    [[nodiscard]] int lineSize() const { return m_lineSize; }
    void setLineColor(QRgb colour) { m_lineColor = colour; }
    [[nodiscard]] QRgb lineColor() const { return m_lineColor; }
    void clear();

    [[nodiscard]] QWidget *captBackground() const { return m_background; }
    [[nodiscard]] const StrokeLayer &drawSurface() const { return m_strokes; }
    [[nodiscard]] const QImage &backgroundImage() const { return m_backgroundImage; }
    [[nodiscard]] QTXActionButton *acceptButton() const { return m_accept; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Lets the background child call the private paintBackground() from its own paint event.
    friend class CaptureBackground;
    void applyBackground();
    void paintBackground(QPainter &painter) const;

    QWidget *m_background = nullptr;
    QTXActionButton *m_accept = nullptr;
    StrokeLayer m_strokes;
    std::optional<QString> m_path;
    std::optional<QByteArray> m_bytes;
    // Set with a new source and cleared when it is decoded, so a resize does not decode the
    // picture again.
    bool m_backgroundChanged = false;
    QImage m_backgroundImage;
    int m_lineSize = 1;
    QRgb m_lineColor = 0xFF0000;
    // Where the last segment ended; it has meaning while m_drawing is true.
    QPointF m_last;
    bool m_drawing = false;
};

} // namespace qtx
