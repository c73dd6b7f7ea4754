/*
 * Shows encoded image bytes on black, decoding them only when a size is known. New bytes drop the
 * old picture, and the inner widget asks for a decode while it paints. growFrom() decodes ahead
 * for the final size and then animates the geometry, and a left-button release inside the viewer
 * dispatches the close event.
 */
#include "answers/widgets/QTXImageViewer.h"

#include "answers/widgets/FittedImage.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Tween.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// The picture part: paints what the viewer decoded, fitted and centred.
class ViewerImage : public QWidget
{
public:
    explicit ViewerImage(QTXImageViewer *viewer)
        : QWidget(viewer)
        , m_viewer(viewer)
    {
        // Lets presses and releases reach the viewer, which handles closing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        m_viewer->ensureDecoded();
        const QImage image = m_viewer->shownImage();
        if (image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 400 by 300 image in a 200 by 200 area becomes 200 by 150, drawn at y 25.
        const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.drawImage(target, image);
    }

private:
    QTXImageViewer *m_viewer;
};

} // namespace

QTXImageViewer::QTXImageViewer(QWidget *parent)
    : QWidget(parent)
    , m_img(new ViewerImage(this))
    , m_tween(new Tween(this, Tween::Easing::QuadraticIn))
{
    m_img->setObjectName(u"img"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QTXImageViewer::setImgSrc(const std::optional<QByteArray> &bytes)
{
    m_imgSrc = bytes;
    m_image = QImage();
    // An invalid size forces a new decode even if the viewer's size has not changed.
    m_decodedFor = QSize();
    EventTarget::announceChange(this, u"imgSrc"_s);
    m_img->update();
}

void QTXImageViewer::decodeFor(const QSize &size)
{
    if (!m_imgSrc || m_imgSrc->isEmpty() || size.isEmpty())
        return;
    // Both sides must be covered: a decode for 800 by 600 serves 400 by 300, but not 500 by 700.
    if (m_decodedFor.isValid() && m_decodedFor.width() >= size.width()
        && m_decodedFor.height() >= size.height())
        return;
    // Recorded before decoding, so bytes that fail to decode are not tried again at each repaint.
    // The size is logical; the device pixel ratio is applied only to the decode.
    m_decodedFor = size;
    ++m_decodes;
    m_image = FittedImage::decode(*m_imgSrc, (QSizeF(size) * devicePixelRatioF()).toSize());
    m_img->update();
}

void QTXImageViewer::ensureDecoded()
{
    decodeFor(isGrowing() ? m_growTarget : size());
}

void QTXImageViewer::growFrom(const QRect &from, const QRect &to)
{
    // Decoded once for the size it grows to, not at every step of the growth.
    m_growTarget = to.size();
    decodeFor(to.size());
    setGeometry(from);
    m_tween->start(0, 1, GROW_MS, [this, from, to](double t) {
        // Interpolates one coordinate: from 10 to 110 at t 0.25 gives 35.
        const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
        setGeometry(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height()));
    });
}

bool QTXImageViewer::isGrowing() const
{
    return m_tween->isRunning();
}

void QTXImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_img->setGeometry(rect());
}

// Must fill the whole area, because WA_OpaquePaintEvent stops Qt from erasing it first.
void QTXImageViewer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

// Accepting the press makes this widget receive the matching release and keeps the press from the
// parent.
void QTXImageViewer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void QTXImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging out of the viewer before letting go leaves it open.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Event close(QString(CLOSE_VIEWER), true);
    EventTarget::dispatchEvent(this, close);
}

} // namespace qtx

#include "moc_QTXImageViewer.cpp"
