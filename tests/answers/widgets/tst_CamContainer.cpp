/*
 * Drives CamContainer along its two ways to a picture, a live frame source and an external camera
 * application, and then tests the annotation widgets on their own. Fakes stand in for the camera,
 * the camera application and the clock, so the tests decide when a picture arrives and what its
 * name is. Input goes in as mouse and key events, and results are read from events, stroke
 * segments and pixels. init() sets a 480 x 640 portrait screen before each test, and cleanup()
 * resets it, because that state is shared by the process.
 */
#include "answers/widgets/AnnotationCaptureComponent.h"
#include "answers/widgets/AnnotationComponent.h"
#include "answers/widgets/CamContainer.h"
#include "answers/widgets/QTXAnnotationComp.h"
#include "answers/widgets/QTXAnnotationControls.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/camera/StillCameraApp.h"
#include "platform/camera/multimedia/MultimediaFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/BusyIndicatorEvent.h"
#include "support/EventSpy.h"
#include "support/WidgetTestSupport.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// A window holding one pane at a fixed place, as the question pop-over holds it.
template <typename W>
struct Hosted {
    // The arguments go first and the window last, as the parent. The window owns the pane, so it
    // must stay declared above it: members are built in order of declaration, and the pane's
    // constructor needs a finished window.
    template <typename... Args>
    explicit Hosted(QSize size, Args &&...args)
        : pane(new W(std::forward<Args>(args)..., &window))
    {
        window.resize(1024, 1024);
        pane->resize(size);
        window.show();
    }
    W *operator->() const { return pane; }
    W &operator*() const { return *pane; }
    QWidget window;
    W *pane;
};

void tap(QWidget *button)
{
    // The position is the centre of the button in its own coordinates.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void type(QTXFormTiLabelled *field, const QString &text)
{
    // The old text is cleared first, as the typed keys would otherwise be added to it.
    field->nativeInput()->clear();
    QTest::keyClicks(field->nativeInput(), text);
}

// Left half red, right half blue: a quarter turn clockwise puts red on top.
QString writePicture(const QTemporaryDir &dir, const QSize &size, const char *format = "JPG")
{
    // The file name depends on the format alone, so a second picture of the same format in one
    // directory replaces the first. JPEG is lossy even at quality 95, which is why the tests
    // compare its colours with a tolerance.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    const QString path = dir.filePath(u"capture.%1"_s.arg(QString::fromLatin1(format).toLower()));
    picture.save(path, format, 95);
    return path;
}

// The first point is the press, the last the release, and those between are moves; with two points
// there are no moves. The list must not be empty.
void drag(QWidget *on, const QList<QPoint> &points)
{
    QTest::mousePress(on, Qt::LeftButton, {}, points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        // The move is built by hand so that it carries the left button as held down. Sent straight
        // to the widget, it arrives even when the point lies outside.
        QMouseEvent move(QEvent::MouseMove, points.at(i), on->mapToGlobal(points.at(i)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(on, &move);
    }
    QTest::mouseRelease(on, Qt::LeftButton, {}, points.last());
}

// Gives each line as "x1,y1-x2,y2", for example "10,10-20,10", so that a failed comparison shows
// readable coordinates.
QStringList segments(const QList<QLineF> &lines)
{
    QStringList texts;
    for (const QLineF &line : lines)
        texts << u"%1,%2-%3,%4"_s.arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
    return texts;
}

} // namespace

class tst_CamContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The language is fixed as well, because the tests compare English texts such as "No
        // camera found".
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init()
    {
        // The pattern matches any text, so a single warning fails the running test.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        AuditConstants::setAppWidth(480);
        AuditConstants::setAppHeight(640);
        AuditConstants::setAppOrientation(QString(AuditConstants::PORTRAIT_MODE));
    }
    void cleanup() { AuditConstants::resetDeviceState(); }

    void livePathCapturesTheLastFrameWithItsStrokes();
    void withoutACameraOnlyCancelWorks_data();
    void withoutACameraOnlyCancelWorks();
    void devicePictureIsTurnedUprightInPortrait_data();
    void devicePictureIsTurnedUprightInPortrait();
    void devicePathAnnotatesAndComposesAtThePanesSize();
    void cancelInTheCameraApplicationShowsNothing();
    void resizeLaysOutWithoutANewLaunch();
    void strokeSegments_data();
    void strokeSegments();
    void desktopPanelSnapshotAndBackground();
};

void tst_CamContainer::livePathCapturesTheLastFrameWithItsStrokes()
{
    // The pane owns the fake through the unique_ptr that the factory returns. This plain pointer
    // is a view of it and stays null until the pane calls the factory.
    FakeFrameSource *source = nullptr;
    Hosted<CamContainer> paneHost(QSize(480, 640),
        CamContainer::Options{
            .stillCamera = nullptr, .frameSource = [&source]() -> std::unique_ptr<FrameSource> {
                auto fake = std::make_unique<FakeFrameSource>();
                source = fake.get();
                return fake;
            }});
    CamContainer &pane = *paneHost;
    QVERIFY(QTest::qWaitForWindowExposed(&paneHost.window));
    QTRY_VERIFY(source && pane.videoView() && pane.videoView()->isVisible());
    QCOMPARE(source->frameSize(), QSize(480, 640));
    // With no snapshot yet there is nothing to accept or drop, so capture is the one icon that
    // works.
    QVERIFY(!pane.cancelIcon()->isEnabled());
    QVERIFY(!pane.acceptIcon()->isEnabled());
    QVERIFY(pane.captureIcon()->isEnabled());
    // One spy takes both outcomes, so a count of one with the accept type also proves that no
    // cancel was sent.
    EventSpy<Event> outcome(&pane, {CamContainer::ACCEPT_SNAPSHOT, CamContainer::CANCEL_SNAPSHOT});
    EventSpy<BusyIndicatorEvent> busy(&pane, BusyIndicatorEvent::SHOW_BUSY_INDICATOR);

    tap(pane.captureIcon());
    QCOMPARE(pane.snapShotData().size(), QSize(480, 640));
    QVERIFY(pane.cancelIcon()->isEnabled() && pane.acceptIcon()->isEnabled());
    QVERIFY(pane.annotationPanel());
    // A later capture holds the later frame.
    source->advance();
    // The source is now two frames on from the first capture, so a pane that kept its old snapshot
    // would fail the comparison below.
    source->advance();
    tap(pane.captureIcon());
    QCOMPARE(pane.snapShotData(), FakeFrameSource::testCard({480, 640}, source->frameNumber()));
    // Strokes on the panel reach the accepted image.
    AnnotationCaptureComponent *surface = pane.annotationPanel()->annCap();
    surface->setLineSize(6);
    // One press, one move and one release give two segments, from x 40 to 200 and from 200 to 300.
    // The pixel read later, at x 150, lies on the first.
    drag(surface, {{40, 300}, {200, 300}, {300, 300}});
    tap(pane.acceptIcon());
    QCOMPARE(outcome.size(), 1);
    QCOMPARE(outcome.first().type(), QString(CamContainer::ACCEPT_SNAPSHOT));
    QVERIFY(busy.isEmpty()); // at once, without a busy text
    const QImage accepted = pane.snapShotData();
    QCOMPARE(accepted.size(), pane.annotationPanel()->size());
    const QPoint onStroke = surface->captBackground()->mapTo(surface, QPoint(150, 300));
    QVERIFY(test::near(accepted.pixel(onStroke), 0xFF0000, 40));
}

void tst_CamContainer::withoutACameraOnlyCancelWorks_data()
{
    // Both rows must end in the same state: one has no factory at all, the other has a factory
    // whose source finds no device. The second row relies on the test machine having no camera.
    QTest::addColumn<bool>("multimedia");
    QTest::newRow("no source configured") << false;
    QTest::newRow("Qt Multimedia on a machine without a camera") << true;
}

void tst_CamContainer::withoutACameraOnlyCancelWorks()
{
    QFETCH(bool, multimedia);
    CamContainer::Options options;
    if (multimedia)
        options.frameSource = [] { return std::make_unique<MultimediaFrameSource>(); };
    Hosted<CamContainer> paneHost(QSize(480, 640), options);
    CamContainer &pane = *paneHost;
    QVERIFY(QTest::qWaitForWindowExposed(&paneHost.window));
    // The label may appear some time after the window, so the test waits for it before reading its
    // text.
    QTRY_VERIFY(pane.noCameraLabel() && pane.noCameraLabel()->isVisible());
    QCOMPARE(pane.noCameraLabel()->text(), u"No camera found"_s);
    QVERIFY(!pane.captureIcon()->isEnabled());
    QVERIFY(!pane.acceptIcon()->isEnabled());
    const QImage shown = test::rendered(&pane);
    QVERIFY(test::near(shown.pixel(10, 10), 0x808080, 8));
    // Cancel must work here without any snapshot, unlike on the live path, where it is disabled
    // until the first capture.
    EventSpy<Event> cancel(&pane, CamContainer::CANCEL_SNAPSHOT);
    tap(pane.cancelIcon());
    QCOMPARE(cancel.size(), 1);
}

void tst_CamContainer::devicePictureIsTurnedUprightInPortrait_data()
{
    // Red is expected at the top left in both rows, since a clockwise turn moves the left edge to
    // the top. The size and the blue point checked in the test tell the two cases apart.
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QRgb>("topLeft");
    QTest::newRow("portrait turned") << QString(AuditConstants::PORTRAIT_MODE) << QSize(200, 300)
                                     << QRgb(0xFF0000);
    QTest::newRow("landscape as taken")
        << QString(AuditConstants::LANDSCAPE_MODE) << QSize(300, 200) << QRgb(0xFF0000);
}

void tst_CamContainer::devicePictureIsTurnedUprightInPortrait()
{
    QFETCH(QString, orientation);
    QFETCH(QSize, expected);
    QFETCH(QRgb, topLeft);
    QTemporaryDir dir;
    const QString path = writePicture(dir, {300, 200});
    FakeStillCameraApp app;
    Hosted<CamContainer> paneHost(QSize(480, 640), CamContainer::Options{.stillCamera = &app});
    CamContainer &pane = *paneHost;
    QTRY_COMPARE(app.launches(), 1);
    // The orientation when the application reports back is the one used.
    AuditConstants::setAppOrientation(QString(AuditConstants::LANDSCAPE_MODE));
    // Landscape is in force while the application is activated. In the portrait row the turn can
    // therefore only come from an orientation read after that.
    QVERIFY(app.activate());
    AuditConstants::setAppOrientation(orientation);
    QVERIFY(app.complete(path));
    QTRY_VERIFY(!pane.snapShotData().isNull());
    const QImage picture = pane.snapShotData();
    QCOMPARE(picture.size(), expected);
    QVERIFY(test::near(picture.pixel(2, 2), topLeft, 40));
    // Turned: the right half (blue) lies at the bottom; as taken it stays at the right.
    const QPoint blue = orientation == AuditConstants::PORTRAIT_MODE ? QPoint(2, 297) : QPoint(297, 2);
    // In the turned picture the red columns 0 to 149 have become rows 0 to 149, so the blue point
    // at y 297 lies in the lower half.
    QVERIFY(test::near(picture.pixel(blue), 0x0000FF, 40));
}

void tst_CamContainer::devicePathAnnotatesAndComposesAtThePanesSize()
{
    QTemporaryDir dir;
    const QString path = writePicture(dir, {640, 480});
    FakeStillCameraApp app;
    // The stopped clock makes the proposed file name predictable: a fixed prefix followed by these
    // milliseconds.
    ManualClock clock(QDateTime::fromMSecsSinceEpoch(1700000000123));
    Hosted<CamContainer> paneHost(
        QSize(480, 640), CamContainer::Options{.stillCamera = &app, .clock = &clock, .acceptDelayMs = 50});
    CamContainer &pane = *paneHost;
    QVERIFY(QTest::qWaitForWindowExposed(&paneHost.window));
    QTRY_COMPARE(app.launches(), 1);
    EventSpy<BusyIndicatorEvent> busy(
        &pane, {BusyIndicatorEvent::SHOW_BUSY_INDICATOR, BusyIndicatorEvent::HIDE_BUSY_INDICATOR});
    QVERIFY(app.complete(path));
    QTRY_VERIFY(pane.annotationSurface()->isVisible());
    QTXAnnotationControls *controls = pane.annControls();
    QVERIFY(controls->isVisible());
    QCOMPARE(controls->fileName(), u"zorvikcap_1700000000123"_s);
    QCOMPARE(controls->fileNameInput()->text(), u"zorvikcap_1700000000123"_s);
    QCOMPARE(pane.annotationSurface()->size(), QSize(480, 640));

    // Before the slider moves the strokes are the thinnest red line.
    QWidget *group = pane.annotationSurface()->graphicGroup();
    // Press and release without a move give one segment per drag, so this stroke and the one after
    // the slider moves make the two counted below.
    drag(group, {{100, 400}, {200, 400}});
    QCOMPARE(pane.annotationSurface()->strokeSize(), 0);
    controls->sldLine()->setValue(8);
    QCOMPARE(pane.annotationSurface()->strokeSize(), 8);
    QCOMPARE(pane.annotationSurface()->strokeColor(), QRgb(0xFF0000));
    drag(group, {{100, 500}, {300, 500}});
    QCOMPARE(pane.annotationSurface()->drawSurface().segments().size(), 2);
    // Clear leaves the picture and the name.
    tap(controls->clearBtn());
    QVERIFY(pane.annotationSurface()->drawSurface().segments().isEmpty());
    QCOMPARE(controls->fileName(), u"zorvikcap_1700000000123"_s);
    // Clear removed the earlier strokes, so this one is drawn again for the composed picture,
    // where its pixel at x 200 is checked.
    drag(group, {{100, 500}, {300, 500}});
    // Typing a name is what the host reads; emptying the field keeps the last name.
    type(controls->fileNameInput(), u"dock-door"_s);
    QCOMPARE(controls->fileName(), u"dock-door"_s);
    controls->fileNameInput()->nativeInput()->clear();
    QTest::keyClick(controls->fileNameInput()->nativeInput(), Qt::Key_Backspace);
    QCOMPARE(controls->fileName(), u"dock-door"_s);

    // Forgets the messages gathered so far, so that the two counted next belong to Accept.
    busy.clear();
    EventSpy<Event> accepted(&pane, CamContainer::ACCEPT_SNAPSHOT);
    tap(controls->acceptBtn());
    // Both messages are there as soon as the tap returns, while the accept event waits for the 50
    // ms delay set in the options.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).message, u"Loading"_s);
    QCOMPARE(busy.at(1).message, u"Saving..."_s);
    QCOMPARE(accepted.size(), 0); // after the delay
    QVERIFY(accepted.wait(2000));
    // The 640 x 480 picture turned upright is 480 x 640, exactly the pane's size. Red therefore
    // meets blue at y 320, and the points at y 100 and 560 lie well to either side.
    const QImage composed = pane.snapShotData();
    QCOMPARE(composed.size(), QSize(480, 640));
    QVERIFY(test::near(composed.pixel(group->mapTo(&pane, QPoint(200, 500))), 0xFF0000, 40));
    // The picture itself, fitted: red on the left, blue on the right, in the middle row.
    // Taken in portrait and turned: red at the top, blue at the bottom.
    QVERIFY(test::near(composed.pixel(240, 100), 0xFF0000, 40));
    QVERIFY(test::near(composed.pixel(240, 560), 0x0000FF, 40));
}

void tst_CamContainer::cancelInTheCameraApplicationShowsNothing()
{
    FakeStillCameraApp app;
    Hosted<CamContainer> paneHost(QSize(480, 640), CamContainer::Options{.stillCamera = &app});
    CamContainer &pane = *paneHost;
    QTRY_COMPARE(app.launches(), 1);
    EventSpy<Event> cancel(&pane, CamContainer::CANCEL_SNAPSHOT);
    // The cancel event is expected at once, without waiting for the event loop.
    QVERIFY(app.cancel());
    QCOMPARE(cancel.size(), 1);
    QVERIFY(!pane.annotationSurface()->isVisible());
    // An error of the application shows nothing either; the pane stays without a picture.
    Hosted<CamContainer> failedHost(QSize(480, 640), CamContainer::Options{.stillCamera = &app});
    // The second pane shares the camera application with the first, which is still alive, so the
    // launch count goes on from one to two.
    CamContainer &failed = *failedHost;
    QTRY_COMPARE(app.launches(), 2);
    QVERIFY(app.fail(u"busy"_s));
    QVERIFY(failed.snapShotData().isNull());
    QVERIFY(!failed.annotationSurface()->isVisible());
}

void tst_CamContainer::resizeLaysOutWithoutANewLaunch()
{
    QTemporaryDir dir;
    FakeStillCameraApp app;
    Hosted<CamContainer> paneHost(QSize(480, 640), CamContainer::Options{.stillCamera = &app});
    CamContainer &pane = *paneHost;
    QTRY_COMPARE(app.launches(), 1);
    QVERIFY(app.complete(writePicture(dir, {300, 200})));
    QTRY_VERIFY(pane.annotationSurface()->isVisible());
    // The new screen size is set before the flag, because validateNow() lays the pane out to these
    // values.
    AuditConstants::setAppWidth(640);
    AuditConstants::setAppHeight(480);
    pane.setIsResized(true);
    pane.validateNow();
    QCOMPARE(pane.size(), QSize(640, 480));
    QCOMPARE(pane.annotationSurface()->size(), QSize(640, 480));
    // The layout pass uses up the flag. Neither launch count may rise, or a turn of the device
    // would open the camera again.
    QVERIFY(!pane.isResized());
    QCOMPARE(pane.launches(), 1);
    QCOMPARE(app.launches(), 1);
}

void tst_CamContainer::strokeSegments_data()
{
    // Pointer positions in the drawing group (200 x 200); the last one is the release.
    QTest::addColumn<QList<QPoint>>("points");
    // Each row lists the segments in drawing order, every one starting where the one before ended.
    // A press and release at one point still leaves a segment of no length.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("press and release") << QList<QPoint>{{10, 10}, {10, 10}} << QStringList{u"10,10-10,10"_s};
    QTest::newRow("press, release elsewhere")
        << QList<QPoint>{{10, 10}, {50, 60}} << QStringList{u"10,10-50,60"_s};
    QTest::newRow("a chain") << QList<QPoint>{{10, 10}, {20, 10}, {30, 20}, {40, 20}}
                             << QStringList{u"10,10-20,10"_s, u"20,10-30,20"_s, u"30,20-40,20"_s};
    // Moves outside are not followed; the way back joins the last point inside.
    QTest::newRow("out and back") << QList<QPoint>{{10, 10}, {190, 10}, {260, 10}, {300, 50}, {150, 150},
        {150, 160}} << QStringList{u"10,10-190,10"_s, u"190,10-150,150"_s, u"150,150-150,160"_s};
    // Released outside: the stroke still ends, with a segment to the release.
    QTest::newRow("released outside") << QList<QPoint>{{10, 10}, {100, 10}, {250, 10}}
                                      << QStringList{u"10,10-100,10"_s, u"100,10-250,10"_s};
}

void tst_CamContainer::strokeSegments()
{
    QFETCH(QList<QPoint>, points);
    QFETCH(QStringList, expected);
    // The widget is tested without the container and at a fixed size, so the points in the rows
    // map straight to inside or outside.
    Hosted<QTXAnnotationComp> host(QSize(200, 200));
    QTXAnnotationComp &surface = *host;
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    surface.setImageData(picture);
    EventSpy<BusyIndicatorEvent> busy(&surface, BusyIndicatorEvent::SHOW_BUSY_INDICATOR);
    drag(surface.graphicGroup(), points);
    QCOMPARE(segments(surface.drawSurface().segments()), expected);
    // The release asks for "Please Wait..." before its last segment.
    QCOMPARE(busy.size(), 1);
    QCOMPARE(busy.first().message, u"Please Wait..."_s);
    // Drawn one pixel wide and red at first.
    const QImage layer = surface.drawSurface().image();
    // The start of the first segment is a point that was certainly drawn. The colour is
    // unpremultiplied first, so a half-covered pixel still reads as full red and not as a darker
    // one.
    const QLineF first = surface.drawSurface().segments().first();
    const QRgb seen = qUnpremultiply(layer.pixel(first.p1().toPoint()));
    QVERIFY2(qAlpha(seen) > 0 && qRed(seen) > 200 && qGreen(seen) == 0 && qBlue(seen) == 0,
        qPrintable(QString::number(seen, 16)));
}

void tst_CamContainer::desktopPanelSnapshotAndBackground()
{
    QWidget window;
    window.resize(600, 600);
    auto *panel = new AnnotationComponent(&window);
    QImage frame(200, 150, QImage::Format_RGB32);
    frame.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    // Bytes set before the panel is shown show once it is laid out.
    panel->setByteData(png);
    // The size is set before the window shows, so the first layout already has the 400 x 400 that
    // the snapshot must match.
    panel->resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AnnotationCaptureComponent *surface = panel->annCap();
    QCOMPARE(surface->lineSize(), 1);
    QCOMPARE(surface->lineColor(), QRgb(0xFF0000));
    QImage snapshot = panel->getSnapshot();
    QCOMPARE(snapshot.size(), panel->size());
    QVERIFY(test::near(snapshot.pixel(100, 100), 0x00FF00, 8));
    // White below the capture surface's picture, where nothing is drawn.
    QVERIFY(test::near(snapshot.pixel(200, 399), 0xFFFFFF, 8));
    // A stroke continues outside the surface; setting the background again removes it.
    drag(surface, {{20, 40}, {600, 40}, {30, 60}});
    // The move to x 600 lies outside the 400 wide panel and still counts, giving 20,40 to 600,40
    // and then on to 30,60. QTXAnnotationComp, tested above, drops such moves.
    QCOMPARE(surface->drawSurface().segments().size(), 2);
    panel->sldLine()->setValue(5);
    QCOMPARE(surface->lineSize(), 5);
    panel->setByteData(png);
    QVERIFY(surface->drawSurface().segments().isEmpty());
}

QTEST_MAIN(tst_CamContainer)
#include "tst_CamContainer.moc"
