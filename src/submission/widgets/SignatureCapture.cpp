/*
 * Records a handwritten signature on an off-screen image and returns it as a JPEG. Mouse and touch
 * input both pass through begin, lineTo and end, which share the last point and the drawing flag.
 * lineTo inks the layer and requests a repaint; paintEvent puts that layer between the grey field
 * and its border. The layer is created by the first resize, so nothing can be drawn before that.
 */
#include "submission/widgets/SignatureCapture.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>

namespace qtx {

namespace {
const QColor FIELD(0xEE, 0xEE, 0xEE);
const QColor BORDER(0x88, 0x88, 0x88);
} // namespace

SignatureCapture::SignatureCapture(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signatureCapture"));
    // Without this attribute Qt delivers no touch events to the widget, and the touch branch of
    // event() would not run.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMinimumSize(120, 80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QPainterPath SignatureCapture::fieldShape(const QSizeF &size) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), CORNER_RADIUS, CORNER_RADIUS);
    return shape;
}

void SignatureCapture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Strokes already drawn keep their place; a smaller field cuts them off.
    QImage layer(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be filled before the old strokes are
    // copied on.
    layer.fill(Qt::transparent);
    if (!m_layer.isNull()) {
        QPainter painter(&layer);
        painter.drawImage(0, 0, m_layer);
    }
    m_layer = layer;
}

void SignatureCapture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel pen straddles its path by 1 pixel on each side; the inset keeps the whole border
    // inside the widget.
    const QRectF inner = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath border;
    border.addRoundedRect(inner, CORNER_RADIUS, CORNER_RADIUS);
    painter.fillPath(border, FIELD);
    painter.setClipPath(fieldShape(size()));
    painter.drawImage(0, 0, m_layer);
    // The border is drawn unclipped and last, so it stays whole and covers ink that touches the
    // edge.
    painter.setClipping(false);
    painter.setPen(QPen(BORDER, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
}

void SignatureCapture::begin(const QPointF &at)
{
    m_drawing = true;
    m_last = at;
}

void SignatureCapture::lineTo(const QPointF &at)
{
    // Moves without a begun stroke are ignored, such as a drag with the right button or what
    // follows a cancelled touch.
    if (!m_drawing)
        return;
    QPainter painter(&m_layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // What leaves the rounded field is not part of the signature. Clipping to
    // the rounded shape is dear, and only a segment that reaches into a
    // corner or past an edge needs it.
    const QRectF reach
        = QRectF(m_last, at).normalized().adjusted(-STROKE_WIDTH, -STROKE_WIDTH, STROKE_WIDTH, STROKE_WIDTH);
    const QRectF field(QPointF(0, 0), QSizeF(m_layer.size()));
    // These two bands together cover the field except its four corner squares. In a 300 by 200
    // field, across spans x 25 to 275 and down spans y 25 to 175. A segment from (30,50) to
    // (60,80) reaches (28,48) to (62,82), fits across and needs no clip; one from (10,10) to
    // (20,20) fits neither and is clipped.
    const QRectF across = field.adjusted(CORNER_RADIUS, 0, -CORNER_RADIUS, 0);
    const QRectF down = field.adjusted(0, CORNER_RADIUS, 0, -CORNER_RADIUS);
    if (!across.contains(reach) && !down.contains(reach))
        painter.setClipPath(fieldShape(m_layer.size()));
    painter.setPen(QPen(Qt::black, STROKE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(m_last, at);
    // Kept even when the point lies outside the field, so a stroke that comes back in continues
    // from where the pointer really was.
    m_last = at;
    update();
}

void SignatureCapture::end(const QPointF &at)
{
    // The last segment must be drawn before the flag drops, since lineTo does nothing once
    // m_drawing is false.
    lineTo(at);
    m_drawing = false;
}

void SignatureCapture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        begin(event->position());
    event->accept();
}

void SignatureCapture::mouseMoveEvent(QMouseEvent *event)
{
    lineTo(event->position());
    event->accept();
}

void SignatureCapture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        end(event->position());
    event->accept();
}

bool SignatureCapture::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return true;
        // The first finger signs; others resting on the glass do not.
        const QPointF at = touch->points().constFirst().position();
        if (event->type() == QEvent::TouchBegin)
            begin(at);
        else if (event->type() == QEvent::TouchUpdate)
            lineTo(at);
        else
            end(at);
        // Accepting the touch keeps the following updates coming here and stops Qt from
        // synthesising mouse events that would draw the stroke again.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // Ends the stroke without a last segment; ink already on the layer stays.
        m_drawing = false;
        return true;
    default:
        return QWidget::event(event);
    }
}

QByteArray SignatureCapture::capturedData() const
{
    QImage image(m_layer.size(), QImage::Format_RGB32);
    // JPEG has no transparency, so the strokes are laid on white first. An unsigned field
    // therefore still gives a non-empty, all-white JPEG: the byte count does not tell whether
    // someone signed.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_layer);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", JPEG_QUALITY);
    return bytes;
}

void SignatureCapture::clear()
{
    m_layer.fill(Qt::transparent);
    m_drawing = false;
    update();
}

} // namespace qtx

#include "moc_SignatureCapture.cpp"
