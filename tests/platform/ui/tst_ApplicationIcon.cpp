#include "platform/ui/ApplicationIcon.h"
#include "platform/ui/SvgPicture.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_ApplicationIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtEverySizeAPlatformAsksFor();
    void everySizeAPlatformAsksForIsDrawnAhead();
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

// A platform asks for every size as the window is made: none may need the SVG library then.
void tst_ApplicationIcon::everySizeAPlatformAsksForIsDrawnAhead()
{
    const QString svg = u":/app/zorvik-icon.svg"_s;
    const QIcon icon = ApplicationIcon::icon();
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(!sizes.isEmpty());
    for (const QSize &size : sizes) {
        const QString what = QString::number(size.width());
        QVERIFY2(QFileInfo::exists(SvgPicture::drawnAheadPath(svg, size.width())), qPrintable(what));
        const QImage shown
            = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(shown == SvgPicture::draw(svg, size), qPrintable(what));
    }
    // A size no platform asks for is drawn when asked.
    QCOMPARE(icon.pixmap(QSize(100, 100), 1.0).size(), QSize(100, 100));
}

QTEST_MAIN(tst_ApplicationIcon)
#include "tst_ApplicationIcon.moc"
