#include "reports/ReportLogos.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace qtx::ReportLogos {

namespace {

constexpr int JPEG_QUALITY = 90;

} // namespace

PdfImage logo(const QString &resource, qreal width, qreal height)
{
    QImage bitmap(resource);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.isNull() && bitmap.save(&buffer, "JPEG", JPEG_QUALITY)) {
        if (auto image = PdfImage::fromBytes(jpeg, width, height))
            return *image;
    }
    // The bitmaps are built in: one that does not decode is a build fault,
    // and the report keeps its place rather than failing.
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return PdfImage(blank, width, height);
}

PdfImage makerLogo(qreal width, qreal height)
{
    return logo(u":/reportlogos/qtx-logo.png"_s, width, height);
}

} // namespace qtx::ReportLogos
