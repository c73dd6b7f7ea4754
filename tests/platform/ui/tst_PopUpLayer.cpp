/*
 * Checks a layer that covers a host widget, follows its size while attached and reports taps on
 * itself but not on its content. Attaching makes the host the parent and puts the layer on top;
 * detaching ends both the parenthood and the size tracking.
 */
#include "platform/ui/PopUpLayer.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_PopUpLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void coversAndFollowsHost();
    void onlySurroundTapsAreAnnounced();
    void dimsWhatLiesBeneath();
};

void tst_PopUpLayer::coversAndFollowsHost()
{
    QWidget host;
    host.resize(300, 200);
    host.show();
    // Declared after the host so that it is destroyed first; a host that died first would delete
    // this stack object as its child.
    PopUpLayer layer;
    layer.attach(&host);
    QCOMPARE(layer.geometry(), host.rect());
    auto *later = new QLabel(&host);
    later->show();
    layer.attach(&host); // again on top
    // The label was created above the layer and covers this point, so finding the layer here
    // proves that the second attach raised it.
    QCOMPARE(host.childAt(10, 10), static_cast<QWidget *>(&layer));
    host.resize(500, 400);
    QCOMPARE(layer.size(), QSize(500, 400));
    layer.detach();
    QVERIFY(!layer.parent());
    QVERIFY(!layer.isAttachedTo(&host));
    host.resize(100, 100);
    QCOMPARE(layer.size(), QSize(500, 400));
}

void tst_PopUpLayer::onlySurroundTapsAreAnnounced()
{
    QWidget host;
    host.resize(300, 200);
    host.show();
    auto *layer = new PopUpLayer(&host);
    auto *inside = new QLabel(u"box"_s, layer);
    inside->setGeometry(100, 50, 100, 100);
    inside->show();
    QSignalSpy surround(layer, &PopUpLayer::surroundTapped);
    // A plain label does not accept mouse presses, so the click travels on to the layer, which has
    // to tell it from a tap on its own surface.
    QTest::mouseClick(inside, Qt::LeftButton);
    QCOMPARE(surround.size(), 0);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(surround.size(), 1);
}

void tst_PopUpLayer::dimsWhatLiesBeneath()
{
    QWidget host;
    QPalette white = host.palette();
    white.setColor(QPalette::Window, Qt::white);
    host.setPalette(white);
    host.setAutoFillBackground(true);
    host.resize(50, 50);
    auto *layer = new PopUpLayer(&host);
    layer->setSurround(Qt::black, 0.5);
    host.show();
    const QRgb pixel = host.grab().toImage().pixel(25, 25);
    // Black at half opacity over white gives 255 * 0.5, about 128; the tolerance allows for
    // rounding.
    QVERIFY(qAbs(qRed(pixel) - 128) <= 2);
}

QTEST_MAIN(tst_PopUpLayer)
#include "tst_PopUpLayer.moc"
