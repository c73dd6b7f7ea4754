#include "platform/ui/SvgPicture.h"

#include <QFileInfo>
#include <QImageReader>

#include <memory>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
QString readerProblem(const QImageReader &reader)
{
    // Without the plugin the reader knows no SVG at all.
    if (!QImageReader::supportedImageFormats().contains("svg"))
        return u"no SVG image plugin (imageformats/libqsvg) is installed"_s;
    return reader.errorString();
}
} // namespace

QSize SvgPicture::defaultSize(const QString &path, QString *problem)
{
    QImageReader reader(path, "svg");
    const QSize size = reader.size();
    if (!size.isValid() && problem)
        *problem = readerProblem(reader);
    return size.isValid() ? size : QSize();
}

QImage SvgPicture::draw(const QString &path, const QSize &size, QString *problem)
{
    return draw(
        path, [&size](const QSize &) { return size; }, problem);
}

QImage SvgPicture::draw(
    const QString &path, const std::function<QSize(const QSize &)> &sizeFor, QString *problem)
{
    QImageReader reader(path, "svg");
    const QSize declared = reader.size();
    if (!declared.isValid()) {
        if (problem)
            *problem = readerProblem(reader);
        return {};
    }
    reader.setScaledSize(sizeFor(declared));
    QImage image = reader.read();
    if (image.isNull()) {
        if (problem)
            *problem = readerProblem(reader);
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QSize SvgPicture::sizeForDensity(const QSize &designSize, int densityClass)
{
    return (QSizeF(designSize) * (densityClass / 160.0)).toSize().expandedTo(QSize(1, 1));
}

QString SvgPicture::drawnAheadPath(const QString &svgPath, int sizeKey)
{
    const QFileInfo svg(svgPath);
    return u"%1/drawn/%2@%3.png"_s.arg(svg.path(), svg.completeBaseName()).arg(sizeKey);
}

namespace {
// As PNG and nothing else: a reader left to guess the format asks every
// image plugin, and so loads the SVG library the pictures drawn ahead avoid.
std::unique_ptr<QImageReader> drawnAheadReader(const QString &svgPath, int sizeKey)
{
    const QString path = SvgPicture::drawnAheadPath(svgPath, sizeKey);
    if (!QFileInfo::exists(path))
        return nullptr;
    auto reader = std::make_unique<QImageReader>(path, "png");
    reader->setAutoDetectImageFormat(false);
    return reader;
}
} // namespace

QImage SvgPicture::drawnAhead(const QString &svgPath, int sizeKey)
{
    const std::unique_ptr<QImageReader> reader = drawnAheadReader(svgPath, sizeKey);
    return reader ? reader->read() : QImage();
}

QSize SvgPicture::drawnAheadSize(const QString &svgPath, int sizeKey)
{
    const std::unique_ptr<QImageReader> reader = drawnAheadReader(svgPath, sizeKey);
    return reader ? reader->size() : QSize();
}

} // namespace qtx
