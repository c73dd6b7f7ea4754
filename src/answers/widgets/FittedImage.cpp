/*
 * Reads a picture's size before its pixels, so that a large one is shrunk while it is decoded.
 */
#include "answers/widgets/FittedImage.h"

#include <QBuffer>
#include <QImageReader>

namespace qtx {

QImage FittedImage::decode(const QByteArray &bytes, const QSize &box)
{
    if (bytes.isEmpty() || box.isEmpty())
        return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid())
        return {};
    // Scaling 4000x10 into 100x100 gives 100x0, which is lifted to 100x1.
    if (full.width() > box.width() || full.height() > box.height())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

} // namespace qtx
