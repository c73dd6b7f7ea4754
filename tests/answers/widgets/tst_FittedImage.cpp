/*
 * Checks that encoded picture bytes decode to an image that fits inside a given box, with its
 * aspect ratio kept and without being enlarged. The data function supplies bytes, a box and the
 * expected size, and the test runs once per row. Bytes that hold no picture, or an empty box, must
 * give a null image.
 */
#include "answers/widgets/FittedImage.h"

#include <QBuffer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

class tst_FittedImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void decodesToTheBoxItIsShownIn_data();
    void decodesToTheBoxItIsShownIn();
};

void tst_FittedImage::decodesToTheBoxItIsShownIn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    // The tighter side decides: 80/4000 is 0.02, less than 80/3000, so the height becomes 3000 *
    // 0.02 = 60.
    QTest::newRow("12 MP photo into a thumbnail")
        << encoded({4000, 3000}, "JPG") << QSize(80, 80) << QSize(80, 60);
    QTest::newRow("portrait into a wide box")
        << encoded({300, 600}, "PNG") << QSize(400, 100) << QSize(50, 100);
    QTest::newRow("never enlarged") << encoded({40, 30}, "PNG") << QSize(800, 600) << QSize(40, 30);
    QTest::newRow("a PDF is no picture") << QByteArray("%PDF-1.4 report") << QSize(80, 80) << QSize();
    QTest::newRow("no bytes") << QByteArray() << QSize(80, 80) << QSize();
    QTest::newRow("an empty box") << encoded({40, 30}, "PNG") << QSize(0, 0) << QSize();
}

void tst_FittedImage::decodesToTheBoxItIsShownIn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    const QImage image = FittedImage::decode(bytes, box);
    // A default QSize is -1 by -1 and thus invalid, which marks the rows that expect a null image.
    QCOMPARE(image.isNull(), !decoded.isValid());
    if (decoded.isValid())
        QCOMPARE(image.size(), decoded);
}

QTEST_MAIN(tst_FittedImage)
#include "tst_FittedImage.moc"
