#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace qtx {

// Decodes encoded picture bytes straight to the size they will be shown at:
// fitted whole into a box of device pixels, keeping the aspect, never
// larger than the picture itself, turned as its metadata says. Null for
// bytes that are not a picture, so a document's row or viewer stays empty.
class FittedImage
{
public:
    FittedImage() = delete;

    [[nodiscard]] static QImage decode(const QByteArray &bytes, const QSize &box);
};

} // namespace qtx
