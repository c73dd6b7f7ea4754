/*
 * Checks which frame source a setting's text selects, and how the real camera source behaves on a
 * machine that has no camera. The choice yields a factory, and calling it creates the source,
 * which the caller owns. Opening without a camera sends unavailable once and leaves the source
 * without a frame.
 */
#include "platform/camera/FakeFrameSource.h"
#include "platform/camera/multimedia/CameraSourceChoice.h"
#include "platform/camera/multimedia/MultimediaFrameSource.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_MultimediaFrameSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutACameraReportsNoneAvailable();
    void settingPicksTheSource_data();
    void settingPicksTheSource();
};

void tst_MultimediaFrameSource::settingPicksTheSource_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fake");
    QTest::newRow("fake") << u"fake"_s << true;
    // Blanks around the word and its case are ignored.
    QTest::newRow("fake, any case and blanks") << u" Fake "_s << true;
    QTest::newRow("unset") << QString() << false;
    QTest::newRow("anything else") << u"camera0"_s << false;
}

void tst_MultimediaFrameSource::settingPicksTheSource()
{
    QFETCH(QString, value);
    QFETCH(bool, fake);
    const std::unique_ptr<FrameSource> source = CameraSourceChoice::factoryFor(value)();
    // Together the two casts show that the source is the expected class and not the other one.
    QCOMPARE(qobject_cast<FakeFrameSource *>(source.get()) != nullptr, fake);
    QCOMPARE(qobject_cast<MultimediaFrameSource *>(source.get()) != nullptr, !fake);
}

void tst_MultimediaFrameSource::withoutACameraReportsNoneAvailable()
{
    // The outcome depends on the hardware, so the test is skipped where a camera would really
    // open.
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("this machine has a camera");
    MultimediaFrameSource source;
    // Connected before open, since the report is expected during that call, without an event loop.
    QSignalSpy unavailable(&source, &FrameSource::unavailable);
    QSignalSpy frames(&source, &FrameSource::frameChanged);
    source.open({360, 640}, 15);
    QCOMPARE(unavailable.size(), 1);
    QVERIFY(source.isUnavailable());
    QVERIFY(source.frame().isNull());
    // A second open neither starts a camera nor reports again.
    source.open({360, 640}, 15);
    // The spy counts from its creation, so 1 still means the first report alone.
    QCOMPARE(unavailable.size(), 1);
    QCOMPARE(frames.size(), 0);
}

QTEST_MAIN(tst_MultimediaFrameSource)
#include "tst_MultimediaFrameSource.moc"
