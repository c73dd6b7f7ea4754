#include "platform/ui/ApplicationIcon.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_ApplicationIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtEverySizeAPlatformAsksFor();
};

void tst_ApplicationIcon::drawnAtEverySizeAPlatformAsksFor()
{
    const QIcon icon = ApplicationIcon::icon();
    QVERIFY(!icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)), qPrintable(QString::number(side)));
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        // Drawn at that size, not an empty square: the corner is clear, the middle painted.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }
}

QTEST_MAIN(tst_ApplicationIcon)
#include "tst_ApplicationIcon.moc"
