/*
 * Runs the default camera through a Qt Multimedia capture session and republishes its video frames
 * as images. open() joins camera and sink to the session and starts the camera; takeFrame()
 * converts and announces what arrives, while a missing device or a camera error ends in giveUp().
 * From then on m_unavailable stays set, even through close(), and further open() calls do nothing.
 */
#include "platform/camera/multimedia/MultimediaFrameSource.h"

#include "platform/log/Logger.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <limits>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.platform.camera.MultimediaFrameSource"_s);
    return logger;
}

// The format whose frame rates take in the one wanted and whose size is
// nearest the wanted size; the rate matters more than the exact size.
QCameraFormat nearestFormat(const QCameraDevice &device, const QSize &size, int framesPerSecond)
{
    QCameraFormat best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    bool bestKeepsRate = false;
    for (const QCameraFormat &format : device.videoFormats()) {
        const bool keepsRate
            = format.minFrameRate() <= framesPerSecond && format.maxFrameRate() >= framesPerSecond;
        const QSize r = format.resolution();
        // Size is compared by pixel count alone, not by shape: 640 x 480 is 614,400 pixels away
        // from 1280 x 720.
        const qint64 distance = qAbs(qint64(r.width()) * r.height() - qint64(size.width()) * size.height());
        // Keeping the rate wins over size; distance decides just between formats alike in that.
        // For 1280 x 720 at 30, a 640 x 480 format that reaches 30 beats a 1280 x 720 one that
        // stops at 10.
        if ((keepsRate && !bestKeepsRate) || (keepsRate == bestKeepsRate && distance < bestDistance)) {
            best = format;
            bestDistance = distance;
            bestKeepsRate = keepsRate;
        }
    }
    return best;
}

} // namespace

MultimediaFrameSource::MultimediaFrameSource(QObject *parent)
    : FrameSource(parent)
{ }

MultimediaFrameSource::~MultimediaFrameSource()
{
    close();
}

void MultimediaFrameSource::open(const QSize &size, int framesPerSecond)
{
    if (m_camera || m_unavailable)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        giveUp(u"no camera found"_s);
        return;
    }
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = new QCamera(device, this);
    m_sink = new QVideoSink(this);
    const QCameraFormat format = nearestFormat(device, size, framesPerSecond);
    // A device that lists no formats leaves this null, and the camera then keeps its own choice.
    if (!format.isNull())
        m_camera->setCameraFormat(format);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        if (error != QCamera::NoError)
            giveUp(text);
    });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MultimediaFrameSource::takeFrame);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    m_camera->start();
}

void MultimediaFrameSource::close()
{
    if (m_camera)
        m_camera->stop();
    // The session goes first, as it refers to the camera and sink deleted next. The last frame is
    // kept, and with nothing open these steps have no effect.
    m_session.reset();
    delete m_camera;
    m_camera = nullptr;
    delete m_sink;
    m_sink = nullptr;
}

void MultimediaFrameSource::takeFrame(const QVideoFrame &frame)
{
    const QImage image = frame.toImage();
    // A frame that cannot be converted is dropped and the previous picture stays.
    if (image.isNull())
        return;
    m_frame = image;
    Q_EMIT frameChanged();
}

void MultimediaFrameSource::giveUp(const QString &reason)
{
    if (m_unavailable)
        return;
    // Set before stop() and the signal, so that an error raised by either finds the flag and is
    // not logged or announced again.
    m_unavailable = true;
    log().warn(u"The camera cannot be used: {0}"_s, reason);
    // The camera objects are not deleted inside their own signal.
    if (m_camera)
        m_camera->stop();
    Q_EMIT unavailable(reason);
}

} // namespace qtx

#include "moc_MultimediaFrameSource.cpp"
