/*
 * Runs a camera pane that ends in an accept or a cancel event, with the picture kept in
 * m_snapShotData. A change to isResized or showControls invalidates m_commit, and commitProperties
 * then either lays the pane out again or starts the camera, once. The device path goes from
 * launchDevicePath through pictureArrived and setUpAnnotation to acceptDevicePicture; the live
 * path goes from launchLivePath to capture and the icons. Both set the snapshot before
 * ACCEPT_SNAPSHOT goes out, so a listener can read it at once. placeParts positions the parts of
 * either path and has to run after they are created or shown.
 */
#include "answers/widgets/CamContainer.h"

#include "answers/widgets/AnnotationComponent.h"
#include "answers/widgets/QTXAnnotationComp.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/camera/FrameSource.h"
#include "platform/camera/StillCameraApp.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/BusyIndicatorEvent.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const Logger &log()
{
    static const Logger logger(u"org.qtx.answers.CamContainer"_s);
    return logger;
}

// The live picture, stretched over the view.
class VideoView : public QWidget
{
public:
    VideoView(QWidget *parent, std::function<QImage()> frame)
        : QWidget(parent)
        , m_frame(std::move(frame))
    {
        setObjectName(u"videoView"_s);
        // Qt does not clear the background of such a widget, so paintFrame has to cover the whole
        // area, in black when there is no frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Shared by the screen and capture(), so a snapshot is stretched just as the view is: a
    // 640x480 frame in an 800x400 pane fills it all and loses its aspect.
    void paintFrame(QPainter &p, const QRect &area) const
    {
        const QImage frame = m_frame();
        if (frame.isNull())
            p.fillRect(area, Qt::black);
        else
            p.drawImage(area, frame);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFrame(p, rect());
    }

private:
    std::function<QImage()> m_frame;
};

QTXIconBtn *iconButton(QWidget *parent, const QString &style)
{
    auto *button = new QTXIconBtn(parent);
    button->setObjectName(style);
    button->setStyleName(style);
    button->setShowIcon(true);
    button->setShowLabel(false);
    button->setShowCount(false);
    return button;
}

} // namespace

CamContainer::CamContainer(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_commit(this, [this] { commitProperties(); })
{
    setMinimumSize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT());
    m_surface = new QTXAnnotationComp(this);
    m_surface->setObjectName(u"annotationSurface"_s);
    // Children left unhidden would appear together with the pane; setUpAnnotation shows both
    // annotation parts once there is a picture.
    m_surface->hide();
    m_annControls = new QTXAnnotationControls(this);
    m_annControls->setObjectName(u"annControls"_s);
    m_annControls->hide();
    // This first commit is what starts the camera, without any call from the host.
    m_commit.invalidate();
}

// Defined here because the header only forward declares FrameSource, and the unique_ptr needs the
// complete type to delete it.
CamContainer::~CamContainer()
{
    if (m_source)
        m_source->close();
}

AnnotationComponent *CamContainer::annotationPanel() const
{
    return m_panel;
}

// Never smaller than 1x1, so an image made at this size is not null even while the pane is 0x0.
QSize CamContainer::paneSize() const
{
    return size().expandedTo({1, 1});
}

// A null image is ignored and the earlier picture stays. Any other image is announced, even when
// it equals the one already held.
void CamContainer::setSnapShotData(const QImage &image)
{
    if (image.isNull())
        return;
    m_snapShotData = image;
    EventTarget::announceChange(this, u"snapShotData"_s);
}

void CamContainer::setIsResized(bool resized)
{
    if (EventTarget::changeProperty(this, m_isResized, resized, u"isResized"_s))
        m_commit.invalidate();
}

void CamContainer::setShowControls(bool show)
{
    if (EventTarget::changeProperty(this, m_showControls, show, u"showControls"_s))
        m_commit.invalidate();
}

void CamContainer::commitProperties()
{
    // Reset without an announcement, so the next setShowControls(true) is a change again and
    // brings another commit.
    m_showControls = false;
    if (m_isResized) {
        // A turn of the screen lays the pane out again and never starts the camera anew.
        setMinimumSize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT());
        resize(AuditConstants::APP_WIDTH(), AuditConstants::APP_HEIGHT());
        placeParts();
        update();
        // Cleared so that the next setIsResized(true) counts as a change.
        m_isResized = false;
        return;
    }
    if (!m_launched)
        launchCamera();
}

void CamContainer::launchCamera()
{
    if (m_launched)
        return;
    // Set before the launch, so a nested call returns above. Nothing in this class clears it, not
    // even destroy(), hence one launch per object.
    m_launched = true;
    ++m_launches;
    StillCameraApp &app = m_options.stillCamera ? *m_options.stillCamera : StillCameraApp::system();
    if (app.isSupported())
        launchDevicePath(app);
    else
        launchLivePath();
}

void CamContainer::send(QLatin1StringView type)
{
    Event event(QString(type), true, false);
    EventTarget::dispatchEvent(this, event);
}

void CamContainer::busy(bool show, const QString &message)
{
    BusyIndicatorEvent event(
        QString(show ? BusyIndicatorEvent::SHOW_BUSY_INDICATOR : BusyIndicatorEvent::HIDE_BUSY_INDICATOR),
        message);
    EventTarget::dispatchEvent(this, event);
}

// Only schedules a repaint; the snapshot and the strokes on the annotation parts stay as they are.
void CamContainer::clearOwnDrawing()
{
    update();
}

void CamContainer::launchDevicePath(StillCameraApp &app)
{
    app.launch(this,
        {.activated = [this] { m_orientation = AuditConstants::APP_ORIENTATION(); },
            .completed =
                [this](const QString &path) {
                    // Replaces the value taken at activation, since the device may have been
                    // turned in between; pictureArrived decides on the rotation by this one.
                    m_orientation = AuditConstants::APP_ORIENTATION();
                    // Read later, as the platform hands the file over.
                    QTimer::singleShot(0, this, [this, path] { pictureArrived(path); });
                },
            .cancelled =
                [this] {
                    clearOwnDrawing();
                    send(CANCEL_SNAPSHOT);
                },
            .error
            = [](const QString &message) { log().warn(u"The camera application failed: {0}"_s, message); }});
}

void CamContainer::pictureArrived(const QString &path)
{
    // Comes before the read, so the busy indicator is also taken down when the file turns out
    // unreadable.
    busy(false);
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        log().warn(u"The camera's picture could not be read: {0}"_s, reader.errorString());
        return;
    }
    // The reader applies no orientation metadata by default, so a portrait shot is turned here, 90
    // degrees clockwise: 640x480 becomes 480x640.
    if (m_orientation == AuditConstants::PORTRAIT_MODE)
        picture = picture.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    // Has to precede setUpAnnotation, which hands m_snapShotData to the surface.
    setSnapShotData(picture);
    setUpAnnotation();
}

void CamContainer::setUpAnnotation()
{
    m_surface->setGeometry(QRect(QPoint(), paneSize()));
    m_surface->setImageData(m_snapShotData);
    // The listeners are added once per object. A second picture would otherwise register them
    // again, and one accept would run its action twice.
    if (!m_listening) {
        m_listening = true;
        const auto on = [this](QLatin1StringView type, std::function<void()> act) {
            EventTarget::addEventListener(
                this, QString(type), this, [act = std::move(act)](Event &) { act(); });
        };
        on(QTXAnnotationComp::ACCEPT_IMAGE_CAPTURED, [this] { acceptDevicePicture(); });
        on(QTXAnnotationComp::CANCEL_IMAGE_CAPTURED, [this] {
            clearOwnDrawing();
            send(CANCEL_SNAPSHOT);
        });
        // The controls' accept and cancel only call the surface. The picture is composed, or the
        // pane cancelled, when the surface's own event type reaches this widget.
        on(QTXAnnotationControls::NOTIFY_ACCEPT_IMAGE_CAPTURED, [this] { m_surface->onAcceptClick(); });
        on(QTXAnnotationControls::NOTIFY_CANCEL_IMAGE_CAPTURED, [this] { m_surface->onCancelClick(); });
        on(QTXAnnotationControls::NOTIFYCLEAR_IMAGE_SURFACE, [this] { m_surface->clear(); });
        const auto copyStroke = [this] {
            m_surface->setStrokeSize(m_annControls->strokeSize());
            m_surface->setStrokeColor(m_annControls->strokeColor());
        };
        on(QTXAnnotationControls::NOTIFY_STROKE_SIZE_CHANGE, copyStroke);
        on(QTXAnnotationControls::NOTIFY_STROKE_COLOR_CHANGE, copyStroke);
    }
    m_surface->show();
    m_annControls->show();
    m_annControls->raise();
    // Follows the show() calls because placeParts skips a surface or controls that are not
    // visible.
    placeParts();
    const Clock &clock = m_options.clock ? *m_options.clock : Clock::system();
    // The name is the prefix and the milliseconds since the epoch, so a clock at one second past
    // it gives "zorvikcap_1000".
    m_annControls->setFileName(QString(PHOTO_PREFIX) + QString::number(clock.now().toMSecsSinceEpoch()));
}

void CamContainer::acceptDevicePicture()
{
    // The picture as shown, with the strokes, at the pane's size.
    QImage composed(paneSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and the group is rendered without its window
    // background, so whatever its children leave uncovered stays transparent.
    composed.fill(Qt::transparent);
    {
        QPainter p(&composed);
        m_surface->graphicGroup()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Replaces the picture as it came from the camera with the composed one, before the host is
    // told.
    setSnapShotData(composed);
    busy(true, u"Saving..."_s);
    // The wait returns to the event loop, which lets the busy indicator paint before the host
    // starts its work. With this widget as context, the call is dropped if the pane is deleted
    // first.
    QTimer::singleShot(m_options.acceptDelayMs, this, [this] { send(ACCEPT_SNAPSHOT); });
}

void CamContainer::launchLivePath()
{
    m_liveGroup = new QWidget(this);
    m_liveGroup->setObjectName(u"liveGroup"_s);
    m_iconRow = new QWidget(m_liveGroup);
    m_iconRow->setObjectName(u"iconRow"_s);
    auto *icons = new QHBoxLayout(m_iconRow);
    icons->setSpacing(qRound(30 * StyleRegistry::instance().scaleFactor()));
    m_cancelIcon = iconButton(m_iconRow, u"cancelImageBtn"_s);
    m_captureIcon = iconButton(m_iconRow, u"captureBtn"_s);
    m_acceptIcon = iconButton(m_iconRow, u"acceptBtn"_s);
    for (QTXIconBtn *icon : {m_cancelIcon, m_captureIcon, m_acceptIcon})
        icons->addWidget(icon);
    // Neither icon has a use until there is a picture; capture() enables both, showNoCamera() only
    // the cancel icon.
    m_cancelIcon->setEnabled(false);
    m_acceptIcon->setEnabled(false);
    connect(m_captureIcon, &QTXIconBtn::tapped, this, &CamContainer::capture);
    connect(m_acceptIcon, &QTXIconBtn::tapped, this, [this] {
        // The frame with what was drawn on it: dropping the strokes would lose the auditor's work.
        if (m_panel)
            setSnapShotData(m_panel->getSnapshot());
        send(ACCEPT_SNAPSHOT);
    });
    connect(m_cancelIcon, &QTXIconBtn::tapped, this, [this] {
        clearOwnDrawing();
        send(CANCEL_SNAPSHOT);
    });
    // Shows the icons along with the group. Parts added to the group later, such as the video view
    // and the label, need a show() of their own.
    m_liveGroup->show();
    if (!m_options.frameSource) {
        showNoCamera(u"no camera source"_s);
        placeParts();
        return;
    }
    m_source = m_options.frameSource();
    // The view asks for the frame at each paint and keeps no copy; a null image makes it paint
    // black.
    m_video = new VideoView(m_liveGroup, [this] { return m_source ? m_source->frame() : QImage(); });
    m_video->lower();
    connect(m_source.get(), &FrameSource::frameChanged, m_video, [this] { m_video->update(); });
    // Connected before open(), so a source that reports itself unavailable while opening is still
    // heard.
    connect(m_source.get(), &FrameSource::unavailable, this, &CamContainer::showNoCamera);
    placeParts();
    m_source->open(paneSize(), FRAMES_PER_SECOND);
    // The view joins once the current event has been handled.
    QTimer::singleShot(0, this, [this] {
        // destroy() may have run since the timer was set, which leaves m_video null.
        if (m_video)
            m_video->show();
    });
}

void CamContainer::showNoCamera(const QString &reason)
{
    log().info(u"No camera for the camera pane: {0}"_s, reason);
    // The label is built once, as the source may report itself unavailable more than once.
    if (!m_noCamera) {
        m_noCamera = new QLabel(ResourceManager::instance().getString(u"CameraNoCameraFound"_s), m_liveGroup);
        m_noCamera->setObjectName(u"noCamera"_s);
        m_noCamera->setAlignment(Qt::AlignCenter);
        m_noCamera->setAutoFillBackground(true);
        StyleRegistry::instance().applyTextStyle(m_noCamera, u"text14Normal"_s);
        // White on grey, after the text style, which brings its own dark colour.
        QPalette p = m_noCamera->palette();
        p.setColor(QPalette::Window, QColor(0x808080));
        p.setColor(QPalette::WindowText, Qt::white);
        m_noCamera->setPalette(p);
        QFont font = m_noCamera->font();
        font.setPixelSize(qRound(20 * StyleRegistry::instance().scaleFactor()));
        m_noCamera->setFont(font);
    }
    if (m_video)
        m_video->hide();
    m_noCamera->show();
    m_captureIcon->setEnabled(false);
    m_acceptIcon->setEnabled(false);
    // The only way out a person without a camera needs.
    m_cancelIcon->setEnabled(true);
    // Sizes the new label and raises the icon row above it, since a later sibling is stacked on
    // top and would cover the cancel icon.
    placeParts();
}

void CamContainer::capture()
{
    // Without a real frame paintFrame would give a black picture, and accept would be enabled for
    // it.
    if (!m_source || m_source->isUnavailable() || m_source->frame().isNull())
        return;
    QImage frame(paneSize(), QImage::Format_RGB32);
    {
        QPainter p(&frame);
        // The cast holds because launchLivePath assigns m_video nothing but a VideoView, right
        // after it sets m_source.
        static_cast<VideoView *>(m_video)->paintFrame(p, frame.rect());
    }
    setSnapShotData(frame);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    // Each capture starts on a fresh panel, so strokes over the earlier frame are dropped. The
    // QPointer turns null by itself.
    delete m_panel;
    m_panel = new AnnotationComponent(m_liveGroup);
    m_panel->setObjectName(u"annotationPanel"_s);
    m_panel->setByteData(png);
    m_panel->show();
    m_cancelIcon->setEnabled(true);
    m_acceptIcon->setEnabled(true);
    placeParts();
}

void CamContainer::placeParts()
{
    // After destroy() the parts are gone, yet a resize event can still arrive.
    if (!m_surface)
        return;
    const QRect area(QPoint(), paneSize());
    if (m_surface->isVisible())
        m_surface->setGeometry(area);
    if (m_annControls->isVisible()) {
        m_annControls->setGeometry(0, 0, width(), m_annControls->heightFor(width()));
        m_annControls->raise();
    }
    if (!m_liveGroup)
        return;
    m_liveGroup->setGeometry(area);
    const QSize icons = m_iconRow->sizeHint();
    const int bottom = qRound(10 * StyleRegistry::instance().scaleFactor());
    if (m_video)
        m_video->setGeometry(area);
    if (m_noCamera)
        m_noCamera->setGeometry(area);
    // The panel ends where the icon row begins. With a height of 600, icons 40 high and a scale of
    // 1, it is 550 high, the row starts at 550 and 10 pixels stay free below. In a very low pane
    // it keeps one pixel.
    if (m_panel)
        m_panel->setGeometry(QRect(0, 0, width(), qMax(1, height() - icons.height() - bottom)));
    m_iconRow->setGeometry(
        (width() - icons.width()) / 2, height() - icons.height() - bottom, icons.width(), icons.height());
    m_iconRow->raise();
}

void CamContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

void CamContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void CamContainer::destroy()
{
    if (m_source)
        m_source->close();
    // The icons live on until their deferred deletion, so they are disconnected to keep a late tap
    // from acting. On the device path they were never made.
    for (QTXIconBtn *icon : {m_cancelIcon, m_captureIcon, m_acceptIcon})
        if (icon)
            disconnect(icon, nullptr, this, nullptr);
    delete m_panel;
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Deferred, so destroy() can be called from a handler of one of these children. Grandchildren
    // go with their parents.
    for (QWidget *child : children)
        child->deleteLater();
    // The objects may still exist for a moment, but the null checks in placeParts and the timer
    // rely on these pointers being cleared now.
    m_surface = nullptr;
    m_annControls = nullptr;
    m_liveGroup = nullptr;
    m_video = nullptr;
    m_iconRow = nullptr;
    m_cancelIcon = m_captureIcon = m_acceptIcon = nullptr;
    m_noCamera = nullptr;
}

} // namespace qtx

#include "moc_CamContainer.cpp"
