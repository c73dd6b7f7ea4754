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
};

void tst_MultimediaFrameSource::withoutACameraReportsNoneAvailable()
{
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("this machine has a camera");
    MultimediaFrameSource source;
    QSignalSpy unavailable(&source, &FrameSource::unavailable);
    QSignalSpy frames(&source, &FrameSource::frameChanged);
    source.open({360, 640}, 15);
    QCOMPARE(unavailable.size(), 1);
    QVERIFY(source.isUnavailable());
    QVERIFY(source.frame().isNull());
    // A second open neither starts a camera nor reports again.
    source.open({360, 640}, 15);
    QCOMPARE(unavailable.size(), 1);
    QCOMPARE(frames.size(), 0);
}

QTEST_MAIN(tst_MultimediaFrameSource)
#include "tst_MultimediaFrameSource.moc"
