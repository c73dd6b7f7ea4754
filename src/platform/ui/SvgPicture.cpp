#include "platform/ui/SvgPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

QString SvgPicture::drawnAheadName(const QString &svgPath, int sizeKey)
{
    return u"%1@%2.png"_s.arg(QFileInfo(svgPath).completeBaseName()).arg(sizeKey);
}

QString SvgPicture::drawnAheadPath(const QString &svgPath, int sizeKey)
{
    return u"%1/drawn/%2"_s.arg(QFileInfo(svgPath).path(), drawnAheadName(svgPath, sizeKey));
}

namespace {
// PNG and nothing else: a reader left to guess the format would ask every
// image plugin, and the SVG one brings the SVG library along. A key with no
// picture drawn ahead is usual (a size drawn now), so a file that is not
// there gives an empty result, not a reader's complaint.
template <typename Result, typename Read>
Result readDrawn(const QString &svgPath, int sizeKey, Read read)
{
    QFile file(SvgPicture::drawnAheadPath(svgPath, sizeKey));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return read(reader);
}
} // namespace

QImage SvgPicture::drawnAhead(const QString &svgPath, int sizeKey)
{
    return readDrawn<QImage>(svgPath, sizeKey, [](QImageReader &reader) {
        const QImage picture = reader.read();
        return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

QSize SvgPicture::drawnAheadSize(const QString &svgPath, int sizeKey)
{
    // The header alone: the pixels are not needed for the size.
    return readDrawn<QSize>(svgPath, sizeKey, [](QImageReader &reader) {
        const QSize size = reader.size();
        return size.isValid() ? size : QSize();
    });
}

} // namespace qtx
