#pragma once

#include "answers/widgets/StrokeLayer.h"

#include <QImage>
#include <QWidget>

namespace qtx {

// The annotation surface of the device-camera path: the picture and, over
// it, the auditor's freehand strokes. Pointer positions are taken in the
// drawing group's coordinates; the camera pane renders that group into the
// accepted image.
class QTXAnnotationComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ACCEPT_IMAGE_CAPTURED{"ACCEPT_IMAGE_CAPTURED"};
    static constexpr QLatin1StringView CANCEL_IMAGE_CAPTURED{"CANCEL_IMAGE_CAPTURED"};

    explicit QTXAnnotationComp(QWidget *parent = nullptr);

    [[nodiscard]] const QImage &imageData() const { return m_imageData; }
    void setImageData(const QImage &image);
    [[nodiscard]] int strokeSize() const { return m_strokeSize; }
    void setStrokeSize(int size);
    [[nodiscard]] QRgb strokeColor() const { return m_strokeColor; }
    void setStrokeColor(QRgb colour);
    // The PNG of the picture shown, without strokes.
    [[nodiscard]] QByteArray imageBytes() const;
    void setImageBytes(const QByteArray &bytes);

    void clear();
    void onAcceptClick();
    void onCancelClick();

    [[nodiscard]] QWidget *graphicGroup() const { return m_group; }
    [[nodiscard]] const StrokeLayer &drawSurface() const { return m_strokes; }
    // Where the picture lies in the drawing group.
    [[nodiscard]] QRect pictureRect() const;

private:
    friend class AnnotationGroup;
    void press(const QPointF &at);
    void move(const QPointF &at);
    void release(const QPointF &at);
    void segmentTo(const QPointF &at);
    void busy(bool show);
    void paintGroup(QPainter &painter) const;
    void groupResized();

    QWidget *m_group = nullptr;
    StrokeLayer m_strokes;
    QImage m_imageData;
    mutable QImage m_shown;
    QByteArray m_assignedBytes;
    int m_strokeSize = 0;
    QRgb m_strokeColor = 0xFF0000;
    QPointF m_last;
    bool m_drawing = false;
};

} // namespace qtx
