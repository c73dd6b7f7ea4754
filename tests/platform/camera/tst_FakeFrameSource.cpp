#include "platform/camera/FakeFrameSource.h"
#include "platform/camera/StillCameraApp.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_FakeFrameSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void framesComeAtTheSizeAsked_data();
    void framesComeAtTheSizeAsked();
    void eachFrameShowsItsCount();
    void closedSourceStopsFrames();
    void cameraAppReportsOnceAndOnlyToALiveCaller();
};

void tst_FakeFrameSource::framesComeAtTheSizeAsked_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::newRow("phone pane") << QSize(360, 640) << QSize(360, 640);
    // Exactly at the limit, so the size passes unchanged.
    QTest::newRow("12 megapixels") << QSize(3000, 4000) << QSize(3000, 4000);
    // Larger requests keep their shape within 12 megapixels.
    QTest::newRow("48 megapixels") << QSize(8000, 6000) << QSize(4000, 3000);
    // An empty request is raised to one pixel, so the source still has a size it can draw.
    QTest::newRow("empty") << QSize(0, 0) << QSize(1, 1);
}

void tst_FakeFrameSource::framesComeAtTheSizeAsked()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    QCOMPARE(FakeFrameSource::boundedSize(asked), given);
    // The product is taken in 64 bits so that large sizes cannot overflow an int. The 360 by 640
    // pane has 230400 pixels and goes on to be drawn.
    if (qint64(given.width()) * given.height() > 1'000'000)
        return; // drawing a whole card of that size is the benchmark's
    FakeFrameSource source;
    // The spy must exist before open: no event loop runs before the count is checked, so the one
    // frame has to come from open itself.
    QSignalSpy frames(&source, &FrameSource::frameChanged);
    source.open(asked, 15);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(source.frame().size(), given);
    QVERIFY(!source.isUnavailable());
}

void tst_FakeFrameSource::eachFrameShowsItsCount()
{
    FakeFrameSource source;
    source.open({320, 240}, 15);
    // A copy, which keeps the first picture while the source moves on to later ones.
    const QImage first = source.frame();
    // The timer brings the next frames at the rate asked for.
    QTRY_VERIFY_WITH_TIMEOUT(source.frameNumber() >= 3, 2000);
    QVERIFY(source.frame() != first);
    // Holds because no events are handled between reading the frame and its number, so the timer
    // cannot step in between.
    QCOMPARE(source.frame(), FakeFrameSource::testCard({320, 240}, source.frameNumber()));
    // Bars across the top: white at the left, blue at the right.
    QCOMPARE(first.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    // The mask drops the alpha byte, leaving red, green and blue.
    QCOMPARE(first.pixel(315, 5) & 0xFFFFFF, 0x0000FFu);
}

void tst_FakeFrameSource::closedSourceStopsFrames()
{
    FakeFrameSource source;
    QSignalSpy frames(&source, &FrameSource::frameChanged);
    source.open({64, 48}, 60);
    source.close();
    // Counted after close, so the frame from open is allowed for. At 60 frames a second, a timer
    // still running would add about six during the wait.
    const int seen = frames.size();
    QTest::qWait(100);
    QCOMPARE(frames.size(), seen);
}

void tst_FakeFrameSource::cameraAppReportsOnceAndOnlyToALiveCaller()
{
    QVERIFY(!StillCameraApp::system().isSupported());
    FakeStillCameraApp app;
    QStringList seen;
    // Builds a fresh set of callbacks for each launch; they write to the list by reference, so it
    // is declared first and outlives them.
    auto reports = [&seen] {
        return StillCameraApp::Reports{.activated = [&seen] { seen << u"activated"_s; },
            .completed = [&seen](const QString &path) { seen << u"completed "_s + path; },
            .cancelled = [&seen] { seen << u"cancelled"_s; },
            .error = [&seen](const QString &message) { seen << u"error "_s + message; }};
    };
    {
        // Lives in an inner block so that it is destroyed while the second launch is still
        // pending.
        QObject caller;
        app.launch(&caller, reports());
        QVERIFY(app.activate());
        // Activation leaves the launch open, whereas completion ends it.
        QVERIFY(app.complete(u"/tmp/p.jpg"_s));
        // Completed: cancellation and errors are no longer heard.
        QVERIFY(!app.cancel());
        QVERIFY(!app.fail(u"late"_s));
        app.launch(&caller, reports());
    }
    // The caller is gone: nothing reaches it.
    QVERIFY(!app.cancel());
    QCOMPARE(app.launches(), 2);
    QCOMPARE(seen, QStringList({u"activated"_s, u"completed /tmp/p.jpg"_s}));
}

QTEST_MAIN(tst_FakeFrameSource)
#include "tst_FakeFrameSource.moc"
