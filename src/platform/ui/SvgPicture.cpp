#include "platform/ui/SvgPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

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
    return u"%1@%2.argb"_s.arg(QFileInfo(svgPath).completeBaseName()).arg(sizeKey);
}

QString SvgPicture::drawnAheadPath(const QString &svgPath, int sizeKey)
{
    return u"%1/drawn/%2"_s.arg(QFileInfo(svgPath).path(), drawnAheadName(svgPath, sizeKey));
}

namespace {
constexpr QByteArrayView DRAWN_MAGIC{"QTXP"};
constexpr qsizetype DRAWN_HEADER = 8;

QByteArray drawnBytes(const QString &svgPath, int sizeKey)
{
    QFile file(SvgPicture::drawnAheadPath(svgPath, sizeKey));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The size a picture's header gives, when its bytes (`total` of them) hold exactly that picture.
QSize drawnSize(QByteArrayView header, qint64 total)
{
    if (header.size() < DRAWN_HEADER || !header.startsWith(DRAWN_MAGIC))
        return {};
    const QSize size(
        qFromLittleEndian<quint16>(header.data() + 4), qFromLittleEndian<quint16>(header.data() + 6));
    if (size.isEmpty() || total != DRAWN_HEADER + qint64(size.width()) * size.height() * 4)
        return {};
    return size;
}
} // namespace

QByteArray SvgPicture::encodeDrawn(const QImage &picture)
{
    if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF)
        return {};
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes(DRAWN_HEADER + qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
    char *out = bytes.data();
    std::memcpy(out, DRAWN_MAGIC.data(), 4);
    qToLittleEndian<quint16>(quint16(pixels.width()), out + 4);
    qToLittleEndian<quint16>(quint16(pixels.height()), out + 6);
    out += DRAWN_HEADER;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(pixels.constScanLine(y));
        qToLittleEndian<quint32>(row, pixels.width(), out);
        out += pixels.width() * 4;
    }
    return bytes;
}

QImage SvgPicture::decodeDrawn(const QByteArray &bytes)
{
    const QSize size = drawnSize(bytes, bytes.size());
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    const char *in = bytes.constData() + DRAWN_HEADER;
    for (int y = 0; y < size.height(); ++y) {
        qFromLittleEndian<quint32>(in, size.width(), picture.scanLine(y));
        in += size.width() * 4;
    }
    return picture;
}

QImage SvgPicture::drawnAhead(const QString &svgPath, int sizeKey)
{
    return decodeDrawn(drawnBytes(svgPath, sizeKey));
}

QSize SvgPicture::drawnAheadSize(const QString &svgPath, int sizeKey)
{
    // The header alone: the pixels are not needed for the size.
    QFile file(drawnAheadPath(svgPath, sizeKey));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return drawnSize(file.read(DRAWN_HEADER), file.size());
}

} // namespace qtx
