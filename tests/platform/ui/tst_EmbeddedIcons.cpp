#include "platform/core/WholeFile.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/SvgPicture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_EmbeddedIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // These two first: they need a process that has drawn no picture yet.
    void usualPixelRatiosLoadNoImagePlugin();
    void drawnAheadPicturesLoadNoImagePlugin();
    void everyNamedPictureIsEmbedded();
    void renderedPerDensityClass_data();
    void renderedPerDensityClass();
    void unknownNameGivesNothing();
    void sharpAtPixelRatio_data();
    void sharpAtPixelRatio();
    void drawnAheadAsItsSourceDraws();
    void atAPixelRatioAsItsSourceDraws();
    void damagedDrawnPictureGivesNone_data();
    void damagedDrawnPictureGivesNone();
    void noDrawnPictureWithoutItsSource();
};

// A laptop at 150 % or 200 % asks for class 160 at ratio 1.5 or 2: the
// pictures of classes 240 and 320, with no SVG drawn.
void tst_EmbeddedIcons::usualPixelRatiosLoadNoImagePlugin()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("reads the process's mappings from /proc");
    const QList<std::pair<int, qreal>> usual{{160, 1.5}, {160, 2.0}, {240, 2.0}, {320, 2.0}};
    for (const auto &[densityClass, ratio] : usual) {
        const QPixmap shown = EmbeddedIcons::pixmap(u"home"_s, densityClass, ratio);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.devicePixelRatio(), ratio);
    }
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("imageformats/"), "an image plugin was loaded");
    QVERIFY2(!mapped.contains("libQt6Svg"), "the SVG library was loaded");
}

// The first screen's pictures come drawn ahead: showing them must not load the
// SVG library, nor any image plugin that would bring it along.
void tst_EmbeddedIcons::drawnAheadPicturesLoadNoImagePlugin()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("reads the process's mappings from /proc");
    for (const int densityClass : {160, 240, 320})
        QVERIFY(!EmbeddedIcons::pixmap(u"nextarrowblue"_s, densityClass, 1.0).isNull());
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("imageformats/"), "an image plugin was loaded");
    QVERIFY2(!mapped.contains("libQt6Svg"), "the SVG library was loaded");
}

void tst_EmbeddedIcons::everyNamedPictureIsEmbedded()
{
    const QStringList expected{u"acceptimage"_s, u"AnnouncedIcon"_s, u"arrowgrey"_s, u"attachmentIcon"_s,
        u"AttemptedIcon"_s, u"audits"_s, u"backBlack"_s, u"bluearrow"_s, u"calendar"_s, u"camcapture"_s,
        u"camera"_s, u"cancelcapture"_s, u"check_Box_base"_s, u"check_Box_tick"_s, u"clock"_s, u"close"_s,
        u"countBG"_s, u"deleteIcon"_s, u"editicon"_s, u"home"_s, u"info"_s, u"lockIcon"_s, u"menuGrey"_s,
        u"mobiledropdown"_s, u"nextarrowblue"_s, u"nextarrowgray"_s, u"nextIcon"_s, u"plusIcon"_s,
        u"prevIcon"_s, u"relatedDocsGrey"_s, u"ReviewIcon"_s, u"saveIcon"_s, u"searchBlue"_s,
        u"searchGreyIcon"_s, u"searchwhite"_s, u"settingsHome"_s, u"signsubmit"_s,
        u"SpecialInstructionsIcon"_s, u"syncIconHome"_s, u"UnAnnouncedIcon"_s, u"visitcontact"_s};
    QCOMPARE(expected.size(), 41);
    const QStringList names = EmbeddedIcons::names();
    for (const QString &name : expected)
        QVERIFY2(names.contains(name), qPrintable(name));
}

void tst_EmbeddedIcons::renderedPerDensityClass_data()
{
    QTest::addColumn<int>("densityClass");
    QTest::addColumn<QSize>("size");
    QTest::newRow("160") << 160 << QSize(24, 24);
    QTest::newRow("240") << 240 << QSize(36, 36);
    QTest::newRow("320") << 320 << QSize(48, 48);
    QTest::newRow("480") << 480 << QSize(72, 72);
    QTest::newRow("640") << 640 << QSize(96, 96);
}

void tst_EmbeddedIcons::renderedPerDensityClass()
{
    QFETCH(int, densityClass);
    QFETCH(QSize, size);
    const QPixmap home = EmbeddedIcons::pixmap(u"home"_s, densityClass);
    QCOMPARE(home.size(), size);
    // Drawn, not blank: some pixel of the picture is opaque.
    const QImage image = home.toImage();
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = qAlpha(image.pixel(x, y)) > 200;
    QVERIFY(inked);
}

void tst_EmbeddedIcons::unknownNameGivesNothing()
{
    QVERIFY(EmbeddedIcons::pixmap(u"../etc/passwd"_s, 160).isNull());
    QVERIFY(EmbeddedIcons::pixmap(u"noSuchIcon"_s, 160).isNull());
}

void tst_EmbeddedIcons::sharpAtPixelRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("sameAsClass");
    QTest::newRow("2") << 2.0 << 320;
    QTest::newRow("3") << 3.0 << 480;
}

void tst_EmbeddedIcons::sharpAtPixelRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(int, sameAsClass);
    const QPixmap home = EmbeddedIcons::pixmap(u"home"_s, 160, ratio);
    // Laid out at its design size, drawn from the source at the screen's own resolution:
    // pixel for pixel the picture of the class with that many more pixels, not an enlarged copy.
    QCOMPARE(home.deviceIndependentSize().toSize(), QSize(24, 24));
    QCOMPARE(home.devicePixelRatio(), ratio);
    const QImage dense = EmbeddedIcons::pixmap(u"home"_s, sameAsClass, 1.0).toImage();
    QImage sharp = home.toImage().convertToFormat(dense.format());
    sharp.setDevicePixelRatio(1);
    QCOMPARE(sharp, dense);
}

// The first screens show the pictures drawn ahead; each must be what its
// source draws now, at the class's size: a stale or mis-sized one fails
// (build the draw-icons target to draw them again).
void tst_EmbeddedIcons::drawnAheadAsItsSourceDraws()
{
    const QStringList names = EmbeddedIcons::names();
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const QString svg = u":/icons/%1.svg"_s.arg(name);
        const QSize design = SvgPicture::defaultSize(svg);
        QVERIFY2(!design.isEmpty(), qPrintable(name));
        for (const int densityClass : {160, 240, 320, 480, 640}) {
            const QString what = u"%1 at %2"_s.arg(name).arg(densityClass);
            QVERIFY2(QFileInfo::exists(SvgPicture::drawnAheadPath(svg, densityClass)), qPrintable(what));
            const QImage shown = EmbeddedIcons::pixmap(name, densityClass, 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage fresh = SvgPicture::draw(svg, SvgPicture::sizeForDensity(design, densityClass));
            QVERIFY2(!fresh.isNull(), qPrintable(what));
            QVERIFY2(shown == fresh, qPrintable(what));
        }
    }
}

// Whether a picture at a ratio comes from one drawn ahead or is drawn now, it
// has the pixels its source draws at that size.
void tst_EmbeddedIcons::atAPixelRatioAsItsSourceDraws()
{
    const QList<std::pair<int, qreal>> cases{
        {160, 1.5}, {160, 2.0}, {160, 2.625}, {160, 3.0}, {160, 4.0}, {240, 2.0}, {320, 2.0}};
    for (const QString &name : EmbeddedIcons::names()) {
        const QString svg = u":/icons/%1.svg"_s.arg(name);
        const QSize design = SvgPicture::defaultSize(svg);
        for (const auto &[densityClass, ratio] : cases) {
            const QString what = u"%1 at %2 × %3"_s.arg(name).arg(densityClass).arg(ratio);
            const QPixmap shown = EmbeddedIcons::pixmap(name, densityClass, ratio);
            QCOMPARE(shown.devicePixelRatio(), ratio);
            QImage pixels = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            pixels.setDevicePixelRatio(1);
            const QImage fresh = SvgPicture::draw(
                svg, (QSizeF(SvgPicture::sizeForDensity(design, densityClass)) * ratio).toSize());
            QVERIFY2(!fresh.isNull(), qPrintable(what));
            QVERIFY2(pixels == fresh, qPrintable(what));
        }
    }
}

// A picture drawn ahead that is cut short or is no PNG is no picture: the
// icon is then drawn from its SVG.
void tst_EmbeddedIcons::damagedDrawnPictureGivesNone_data()
{
    const QByteArray whole = WholeFile::read(SvgPicture::drawnAheadPath(u":/icons/home.svg"_s, 160)).value();
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << whole.left(33);
    QTest::newRow("cut short") << whole.left(whole.size() / 2);
    QTest::newRow("another format") << QByteArray("GIF89a") + whole.mid(6);
}

void tst_EmbeddedIcons::damagedDrawnPictureGivesNone()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString svg = dir.filePath(u"home.svg"_s);
    QVERIFY(WholeFile::write(SvgPicture::drawnAheadPath(svg, 160), bytes));
    QVERIFY(SvgPicture::drawnAhead(svg, 160).isNull());
    // The same file whole is a picture.
    QVERIFY(WholeFile::write(SvgPicture::drawnAheadPath(svg, 160),
        WholeFile::read(SvgPicture::drawnAheadPath(u":/icons/home.svg"_s, 160)).value()));
    QCOMPARE(SvgPicture::drawnAhead(svg, 160).size(), QSize(24, 24));
}

// Every picture drawn ahead belongs to an SVG and a size still asked for: one
// left behind by a removed or renamed SVG would ship for nothing.
void tst_EmbeddedIcons::noDrawnPictureWithoutItsSource()
{
    QStringList expected;
    for (const QString &name : EmbeddedIcons::names()) {
        for (const int densityClass : {160, 240, 320, 480, 640})
            expected.append(SvgPicture::drawnAheadName(u":/icons/%1.svg"_s.arg(name), densityClass));
    }
    QStringList drawn = QDir(u":/icons/drawn"_s).entryList(QDir::Files);
    expected.sort();
    drawn.sort();
    QCOMPARE(drawn, expected);
}

QTEST_MAIN(tst_EmbeddedIcons)
#include "tst_EmbeddedIcons.moc"
