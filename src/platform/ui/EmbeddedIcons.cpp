#include "platform/ui/EmbeddedIcons.h"

#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.platform.ui.EmbeddedIcons"_s);
    return logger;
}
} // namespace

QPixmap EmbeddedIcons::pixmap(const QString &name, int densityClass)
{
    return pixmap(name, densityClass, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap EmbeddedIcons::pixmap(const QString &name, int densityClass, qreal pixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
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
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const double scale = densityClass / 160.0;
    const QSize logical = (QSizeF(renderer.defaultSize()) * scale).toSize().expandedTo(QSize(1, 1));
    const QSize size = (QSizeF(logical) * ratio).toSize();
    QPixmap pm(size);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(logical)));
    p.end();
    cache.insert(key, pm);
    return pm;
}

QPixmap EmbeddedIcons::pixmap(const QString &name)
{
    return pixmap(name, StyleRegistry::instance().densityClass());
}

QStringList EmbeddedIcons::names()
{
    QStringList result;
    const QFileInfoList files = QDir(u":/icons"_s).entryInfoList({u"*.svg"_s}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files)
        result.append(f.completeBaseName());
    return result;
}

} // namespace qtx
