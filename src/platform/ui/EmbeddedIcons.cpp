/*
 * Turns icon names into pixmaps for a density class and pixel ratio, and keeps the results for the
 * life of the process. A lookup tries the cache, then a picture drawn ahead, then a fresh SVG
 * rendering. Failures are cached as null pixmaps, so each is logged once per key. Mirroring for
 * right-to-left screens is a separate step on the finished pixmap, with its own cache. The caches
 * have no lock, so calls belong on the GUI thread, as QPixmap itself does.
 */
#include "platform/ui/EmbeddedIcons.h"

#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "platform/ui/SvgPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.platform.ui.EmbeddedIcons"_s);
    return logger;
}
// Drawn ahead for each class at ratio 1. A class at another ratio has the
// pixels of the class it multiplies to (class 160 at ratio 2 is the class-320
// picture) wherever both sizes round alike; any other picture is drawn now.
QImage drawnAheadFor(const QString &path, int densityClass, qreal ratio)
{
    if (ratio == 1.0)
        return SvgPicture::drawnAhead(path, densityClass);
    const qreal product = densityClass * ratio;
    const int productClass = qRound(product);
    // Only a whole product can name a class: 160 at 1.5 gives 240, while 150 at 1.25 gives 187.5
    // and is refused.
    if (qAbs(product - productClass) > 1e-6)
        return {};
    // The picture is reused only if both routes give the same pixels: a design side of 24 at class
    // 160 and ratio 2 is 48, as it is at class 320. An unknown design size also falls back to
    // drawing.
    const QSize design = SvgPicture::drawnAheadSize(path, 160);
    if (design.isEmpty()
        || (QSizeF(SvgPicture::sizeForDensity(design, densityClass)) * ratio).toSize()
            != SvgPicture::sizeForDensity(design, productClass))
        return {};
    return SvgPicture::drawnAhead(path, productClass);
}
} // namespace

QPixmap EmbeddedIcons::pixmap(const QString &name, int densityClass)
{
    return pixmap(name, densityClass, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap EmbeddedIcons::pixmap(const QString &name, int densityClass, qreal pixelRatio)
{
    static QHash<QString, QPixmap> cache;
    // A zero or negative ratio is treated as 1.
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    // All three parts decide the pixels, so all are in the key, as in "nextIcon@160x2".
    const QString key = name + u'@' + QString::number(densityClass) + u'x' + QString::number(ratio);
    const auto hit = cache.constFind(key);
    if (hit != cache.cend())
        return *hit;

    // Names come from style rules; one that leaves the icon folder or names no file gives nothing.
    const QString path = u":/icons/%1.svg"_s.arg(name);
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || !QFileInfo::exists(path)) {
        log().warn(u"pixmap:No embedded icon named {0}"_s, name);
        cache.insert(key, QPixmap());
        return {};
    }
    if (QImage ahead = drawnAheadFor(path, densityClass, ratio); !ahead.isNull()) {
        // Marks the pixels as dense: 48 of them at ratio 2 take 24 in layout.
        ahead.setDevicePixelRatio(ratio);
        const QPixmap drawn = QPixmap::fromImage(std::move(ahead));
        cache.insert(key, drawn);
        return drawn;
    }
    QString problem;
    QImage drawn = SvgPicture::draw(
        path,
        [densityClass, ratio](const QSize &design) {
            // Rounds to the class size first and scales afterwards, the same order that
            // drawnAheadFor() checks against.
            return (QSizeF(SvgPicture::sizeForDensity(design, densityClass)) * ratio).toSize();
        },
        &problem);
    if (drawn.isNull()) {
        // Once per picture and size: a missing SVG plugin would otherwise fill the log.
        log().error(u"pixmap:Icon {0} not drawn. message={1}"_s, name, problem);
        cache.insert(key, QPixmap());
        return {};
    }
    drawn.setDevicePixelRatio(ratio);
    QPixmap pm = QPixmap::fromImage(std::move(drawn));
    cache.insert(key, pm);
    return pm;
}

QPixmap EmbeddedIcons::pixmap(const QString &name)
{
    return pixmap(name, StyleRegistry::instance().densityClass());
}

bool EmbeddedIcons::pointsAlongLine(const QString &name)
{
    static const QStringList along{u"backBlack"_s, u"nextIcon"_s, u"prevIcon"_s, u"bluearrow"_s,
        u"arrowgrey"_s, u"nextarrowblue"_s, u"nextarrowgray"_s, u"mobiledropdown"_s};
    return along.contains(name);
}

QPixmap EmbeddedIcons::forDirection(
    const QPixmap &picture, const QString &name, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || picture.isNull() || !pointsAlongLine(name))
        return picture;
    static QHash<qint64, QPixmap> mirrors;
    // The key identifies the picture's contents, so each size and density of an icon gets its own
    // mirror.
    const auto hit = mirrors.constFind(picture.cacheKey());
    if (hit != mirrors.cend())
        return *hit;
    QImage image = picture.toImage().mirrored(true, false);
    // Keeps the mirrored picture at the original's layout size.
    image.setDevicePixelRatio(picture.devicePixelRatio());
    return *mirrors.insert(picture.cacheKey(), QPixmap::fromImage(std::move(image)));
}

QStringList EmbeddedIcons::names()
{
    QStringList result;
    const QFileInfoList files = QDir(u":/icons"_s).entryInfoList({u"*.svg"_s}, QDir::Files, QDir::Name);
    // Strips only the last suffix, so each result is a name that pixmap() can turn back into a
    // path.
    for (const QFileInfo &f : files)
        result.append(f.completeBaseName());
    return result;
}

} // namespace qtx
