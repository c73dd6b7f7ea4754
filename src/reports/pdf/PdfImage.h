#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace qtx {

// A bitmap placed at an absolute size in points. Its pixels go into the PDF
// as they are: the size only scales how it is drawn.
class PdfImage
{
public:
    enum class Alignment { Left, Centre, Right };

    // JPEG, PNG or GIF bytes; nothing, with the reason, when they are no image.
    [[nodiscard]] static std::optional<PdfImage> fromBytes(
        const QByteArray &bytes, qreal width, qreal height, QString *error = nullptr);
    PdfImage(QImage image, qreal width, qreal height);

    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] qreal width() const { return m_width; }
    [[nodiscard]] qreal height() const { return m_height; }
    // Where the image stands in the flow; left unless set.
    [[nodiscard]] Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }

private:
    QImage m_image;
    qreal m_width = 0;
    qreal m_height = 0;
    Alignment m_alignment = Alignment::Left;
};

} // namespace qtx
