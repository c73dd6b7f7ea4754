/*
 * Shows a picture with freehand strokes over it and announces whether the result is accepted or
 * cancelled. An inner widget does the painting and forwards the mouse, so strokes, picture
 * position and pointer all share its coordinates. A press starts a stroke, moves extend it and the
 * release ends it, each new segment starting at m_last. Strokes live in their own layer, apart
 * from the image, so clear() and imageBytes() leave the picture as it was set.
 */
#include "answers/widgets/QTXAnnotationComp.h"

#include "platform/events/EventTarget.h"
#include "shell/BusyIndicatorEvent.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

// The drawing group: paints the picture and the strokes and hands the
// pointer to the surface in its own coordinates.
class AnnotationGroup : public QWidget
{
public:
    explicit AnnotationGroup(QTXAnnotationComp *surface)
        : QWidget(surface)
        , m_surface(surface)
    {
        setObjectName(u"graphicGroup"_s);
        // Qt then skips clearing the background before a paint. This holds because paintGroup()
        // first fills the whole group with black.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_surface->paintGroup(p);
    }
    void resizeEvent(QResizeEvent *) override { m_surface->groupResized(); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_surface->press(event->position());
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_surface->move(event->position()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_surface->release(event->position());
    }

private:
    QTXAnnotationComp *m_surface;
};

QTXAnnotationComp::QTXAnnotationComp(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_group = new AnnotationGroup(this);
    column->addWidget(m_group, 1);
}

void QTXAnnotationComp::setImageData(const QImage &image)
{
    // paintGroup() compares only sizes, so another picture that fits to the same size would still
    // show the old scaled copy. Passing the same image again, as onAcceptClick() does, keeps the
    // copy.
    if (image.cacheKey() != m_imageData.cacheKey())
        m_shown = QImage();
    m_imageData = image;
    EventTarget::announceChange(this, u"imageData"_s);
    m_group->update();
}

void QTXAnnotationComp::setStrokeSize(int size)
{
    EventTarget::changeProperty(this, m_strokeSize, size, u"strokeSize"_s);
}

void QTXAnnotationComp::setStrokeColor(QRgb colour)
{
    EventTarget::changeProperty(this, m_strokeColor, colour, u"strokeColor"_s);
}

// Encodes on each call. With no picture set, the save writes nothing and the result is empty.
QByteArray QTXAnnotationComp::imageBytes() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_imageData.save(&buffer, "PNG");
    return png;
}

void QTXAnnotationComp::setImageBytes(const QByteArray &bytes)
{
    // Kept and announced as the design has it; the picture comes through imageData.
    m_assignedBytes = bytes;
    EventTarget::announceChange(this, u"imageBytes"_s);
}

QRect QTXAnnotationComp::pictureRect() const
{
    if (m_imageData.isNull())
        return {};
    // The picture is fitted whole and centred: 4000 by 3000 in a group of 800 by 800 becomes 800
    // by 600 at (0, 100).
    const QSize fitted = m_imageData.size().scaled(m_group->size(), Qt::KeepAspectRatio);
    return {
        QPoint((m_group->width() - fitted.width()) / 2, (m_group->height() - fitted.height()) / 2), fitted};
}

void QTXAnnotationComp::paintGroup(QPainter &painter) const
{
    painter.fillRect(m_group->rect(), Qt::black);
    const QRect area = pictureRect();
    if (!m_imageData.isNull()) {
        // Scaled once for the group's size: a camera's 12 megapixels are not scaled again at every stroke.
        if (m_shown.size() != area.size())
            m_shown = m_imageData.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(area.topLeft(), m_shown);
    }
    m_strokes.paint(painter);
}

void QTXAnnotationComp::groupResized()
{
    m_strokes.resize(m_group->size());
}

void QTXAnnotationComp::clear()
{
    m_strokes.clear();
    m_group->update();
}

// Only records the start; nothing is drawn until a move or the release adds a segment.
void QTXAnnotationComp::press(const QPointF &at)
{
    m_last = at;
    m_drawing = true;
}

void QTXAnnotationComp::segmentTo(const QPointF &at)
{
    // Size and colour are read for each segment, so a change in the middle of a stroke applies
    // from the next segment on.
    m_strokes.drawSegment(m_last, at, m_strokeSize, m_strokeColor);
    m_last = at;
    m_group->update();
    busy(false);
}

void QTXAnnotationComp::move(const QPointF &at)
{
    // Moves are followed only over the drawing group; coming back joins the last point inside.
    if (!m_drawing || !m_group->rect().contains(at.toPoint()))
        return;
    segmentTo(at);
}

// Unlike move(), this does not test whether the point lies inside the group, so the last segment
// is drawn towards a release outside it. A release without a press before it is ignored.
void QTXAnnotationComp::release(const QPointF &at)
{
    if (!m_drawing)
        return;
    m_drawing = false;
    // Paired with the busy(false) at the end of segmentTo(), which hides the indicator once the
    // last segment is drawn.
    busy(true);
    segmentTo(at);
}

void QTXAnnotationComp::busy(bool show)
{
    BusyIndicatorEvent event(
        QString(show ? BusyIndicatorEvent::SHOW_BUSY_INDICATOR : BusyIndicatorEvent::HIDE_BUSY_INDICATOR),
        show ? u"Please Wait..."_s : QString());
    EventTarget::dispatchEvent(this, event);
}

void QTXAnnotationComp::onAcceptClick()
{
    // Sets the same picture again so that imageData is announced once more before the accept event
    // goes out.
    setImageData(m_imageData);
    Event accepted(QString(ACCEPT_IMAGE_CAPTURED), true);
    EventTarget::dispatchEvent(this, accepted);
}

void QTXAnnotationComp::onCancelClick()
{
    Event cancelled(QString(CANCEL_IMAGE_CAPTURED), true);
    EventTarget::dispatchEvent(this, cancelled);
}

} // namespace qtx

#include "moc_QTXAnnotationComp.cpp"
