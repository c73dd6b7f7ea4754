// The evidence panes' heavy paths, each beside what Qt alone does for the
// same work, in one process, offscreen; prints the medians and their ratio.
//  - Device camera: a 12-megapixel portrait JPEG from the camera
//    application read, turned a quarter, shown on the surface, 50 strokes,
//    Accept to "acceptSnapshot" (no delay), beside QImageReader,
//    QImage::transformed, 50 QPainter lines and one render at the pane's size.
//  - Attachment list: the pane with 200 photo rows opened to its first
//    paint, beside 200 QImageReader decodes at thumbnail size painted in a
//    plain widget.
//  - Image viewer: from the tap to its first frame.

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/QTXAnnotationComp.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXImageViewer.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/Database.h"
#include "database/DatabaseFiles.h"
#include "platform/camera/StillCameraApp.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/ApplicationStyles.h"
#include "platform/ui/CommitScheduler.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Odd, so that the sorted times have a true middle: index 5 / 2 = 2, the third of five.
constexpr int RUNS = 5;
const QSize PANE(768, 1024);

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Takes the milliseconds that `once` returns instead of timing the call, so each measurement can
// leave its own set-up off the clock. Times of 9, 7, 12, 8 and 30 give 9; one slow run does not
// move it.
double median(std::function<double()> once)
{
    QList<double> times;
    for (int i = 0; i < RUNS; ++i)
        times << once();
    std::sort(times.begin(), times.end());
    return times.at(RUNS / 2);
}

// Alternates the event loop with the commit scheduler, because either may leave work for the
// other. It is a fixed three turns, not a wait until nothing is left.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        CommitScheduler::settlePending();
    }
}

// Draws bands 64 pixels high, each 23 degrees of hue after the last, wrapping at 360: band 16 has
// hue 368 % 360 = 8. The JPEG therefore has edges and colour to decode instead of one flat area.
QByteArray photo(const QSize &size, int quality = 85)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < size.height(); y += 64)
        p.fillRect(0, y, size.width(), 64, QColor::fromHsv((y / 64 * 23) % 360, 160, 220));
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

void drag(QWidget *on, int stroke)
{
    // sendEvent delivers before it returns, so the event can live on the stack and each stroke is
    // handled in full before the next begins.
    const auto send = [on](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, on->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &event);
    };
    // Strokes lie 15 pixels apart: stroke 0 starts at y 40, stroke 49 at 775, still inside the
    // 1024-pixel pane. The nine moves zigzag between y + 10 and y.
    const int y = 40 + stroke * 15;
    send(QEvent::MouseButtonPress, {20, y}, Qt::LeftButton);
    for (int x = 40; x < 400; x += 40)
        send(QEvent::MouseMove, {x, y + (x % 80) / 4}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {420, y}, Qt::NoButton);
}

// Window and pane are built, shown and settled before the clock starts, so the time runs from the
// camera's answer to the accepted snapshot.
double deviceCameraOnce(const QString &path)
{
    // Declared before the window so that it outlives the pane, which holds a pointer to it and is
    // destroyed with the window.
    FakeStillCameraApp app;
    QWidget window;
    window.resize(PANE);
    auto *pane = new CamContainer({.stillCamera = &app, .acceptDelayMs = 0}, &window);
    pane->resize(PANE);
    window.show();
    settle();
    bool accepted = false;
    EventTarget::addEventListener(
        pane, QString(CamContainer::ACCEPT_SNAPSHOT), &window, [&](Event &) { accepted = true; });
    QElapsedTimer t;
    t.start();
    app.complete(path);
    // The surface turning visible marks the picture as ready; events must keep running for that to
    // happen, and there is no time limit.
    while (!pane->annotationSurface()->isVisible())
        QCoreApplication::processEvents();
    // Paints at once instead of queuing an update, so the first paint of the picture is counted
    // before the strokes begin.
    pane->annotationSurface()->graphicGroup()->repaint();
    for (int i = 0; i < 50; ++i)
        drag(pane->annotationSurface()->graphicGroup(), i);
    pane->annControls()->acceptBtn()->click();
    while (!accepted)
        QCoreApplication::processEvents();
    return ms(t);
}

double deviceCameraBaseline(const QString &path)
{
    QElapsedTimer t;
    t.start();
    // The turn makes the 4000 x 3000 picture 3000 x 4000, at full size and with smooth filtering,
    // before it is scaled down below.
    QImage picture = QImageReader(path).read().transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    // Strokes go on a transparent layer of their own, laid over the picture at the end.
    QImage strokes(PANE, QImage::Format_ARGB32_Premultiplied);
    strokes.fill(Qt::transparent);
    {
        QPainter p(&strokes);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 50; ++i)
            for (int x = 40; x <= 420; x += 40)
                p.drawLine(x - 40, 40 + i * 15, x, 40 + i * 15 + (x % 80) / 4);
    }
    // The image starts uninitialised, but 3000 x 4000 fitted into 768 x 1024 fills it exactly, so
    // the picture covers every pixel. A photo of another shape would leave a strip unpainted.
    QImage out(PANE, QImage::Format_ARGB32);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(), picture.size().scaled(PANE, Qt::KeepAspectRatio)), picture);
    p.drawImage(0, 0, strokes);
    return ms(t);
}

// The clock includes building the pane, unlike the camera measurement, because opening it is part
// of what is measured.
double attachmentPaneOnce(Database &db, const QList<AttachmentVO> &rows)
{
    QWidget window;
    window.resize(1024, 768);
    QElapsedTimer t;
    t.start();
    auto *pane = new QTXAttachmentComp(db, {}, &window);
    pane->resize(window.size());
    pane->setAttachments(rows);
    window.show();
    settle();
    // Forces a synchronous paint, so the time cannot end with a paint still queued.
    window.repaint();
    return ms(t);
}

// The window is not shown; it only lends its size to the canvas. Each row must carry its bytes,
// since they are dereferenced unchecked.
double attachmentBaseline(const QList<AttachmentVO> &rows)
{
    QWidget window;
    window.resize(1024, 768);
    QElapsedTimer t;
    t.start();
    QList<QImage> thumbs;
    for (const AttachmentVO &vo : rows) {
        QByteArray data = *vo.attachmentBytes;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // Set before reading so that the decoder can scale as it decodes: 1280 x 960 fitted into
        // 80 x 80 gives 80 x 60.
        reader.setScaledSize(reader.size().scaled(QSize(80, 80), Qt::KeepAspectRatio));
        thumbs << reader.read();
    }
    QImage canvas(window.size(), QImage::Format_RGB32);
    QPainter p(&canvas);
    // At 96 pixels a row only the first eight land on the 768-pixel canvas (row 7 at y 680, row 8
    // at 776), yet all 200 were decoded above.
    for (int i = 0; i < thumbs.size(); ++i)
        p.drawImage(8, 8 + i * 96, thumbs.at(i));
    return ms(t);
}

// The window is already on show when the clock starts. No events run between showing the viewer
// and repainting it, so this is its first frame and not the end of any growth.
double viewerFirstFrame(const QByteArray &bytes)
{
    QWidget window;
    window.resize(1024, 768);
    window.show();
    settle();
    QElapsedTimer t;
    t.start();
    auto *viewer = new QTXImageViewer(&window);
    viewer->setImgSrc(bytes);
    viewer->show();
    viewer->growFrom(QRect(100, 100, 0, 0), window.rect());
    viewer->repaint();
    return ms(t);
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    AuditConstants::setAppWidth(PANE.width());
    AuditConstants::setAppHeight(PANE.height());
    AuditConstants::setAppOrientation(QString(AuditConstants::PORTRAIT_MODE));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"camera.jpg"_s);
    {
        // The block closes the file, which flushes it, before anything reads the path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(photo(QSize(4000, 3000), 80)); // 12 megapixels, taken in portrait
    }
    const double device = median([&] { return deviceCameraOnce(path); });
    const double deviceBase = median([&] { return deviceCameraBaseline(path); });
    std::printf("device camera, 12 MP: pane %.1f ms, Qt alone %.1f ms, ratio %.2f (aim <= 1.3)\n", device,
        deviceBase, device / deviceBase);

    QList<AttachmentVO> rows;
    for (int i = 0; i < 200; ++i) {
        AttachmentVO vo;
        vo.attachmentID = QString::number(i);
        vo.attachmentName = u"Photo %1.jpg"_s.arg(i);
        vo.attachmentDesc = u"Shelf %1"_s.arg(i);
        // Encoded afresh for each row, so the rows do not share one buffer; this happens before
        // any timing.
        vo.attachmentBytes = photo(QSize(1280, 960));
        rows << vo;
    }
    // Only handed to the pane's constructor: the rows come from memory through setAttachments, and
    // init() is not called here.
    Database db(dir.path());
    const double pane = median([&] { return attachmentPaneOnce(db, rows); });
    const double paneBase = median([&] { return attachmentBaseline(rows); });
    std::printf("attachment pane, 200 photo rows to first paint: pane %.1f ms, Qt alone %.1f ms, ratio %.2f "
                "(aim <= 1.5)\n",
        pane, paneBase, pane / paneBase);
    const double viewer = median([&] { return viewerFirstFrame(rows.first().attachmentBytes.value()); });
    std::printf("image viewer, tap to first frame: %.1f ms\n", viewer);
    return 0;
}
