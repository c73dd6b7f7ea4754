/*
 * Decodes picture bytes into a QImage and pairs it with its drawing size; bytes that Qt cannot
 * decode give nullopt, and the reason is written only when an error pointer is given.
 */
#include "reports/pdf/PdfImage.h"

using namespace Qt::StringLiterals;

namespace qtx {

std::optional<PdfImage> PdfImage::fromBytes(
    const QByteArray &bytes, qreal width, qreal height, QString *error)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        if (error)
            *error = u"the image data is not a JPEG, PNG or GIF picture"_s;
        return std::nullopt;
    }
    return PdfImage(std::move(image), width, height);
}

PdfImage::PdfImage(QImage image, qreal width, qreal height)
    : m_image(std::move(image))
    , m_width(width)
    , m_height(height)
{ }

} // namespace qtx
