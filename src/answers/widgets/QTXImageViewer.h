#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace qtx {

class Tween;

// One listed image at full size over its host: the picture fitted whole and
// centred on black; a tap anywhere closes it ("viewerClose"). Bytes that
// are not an image show an empty area. The picture is decoded once, at the
// size it will be shown, not at the camera's resolution.
class QTXImageViewer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CLOSE_VIEWER{"viewerClose"};
    static constexpr int GROW_MS = 500;

    explicit QTXImageViewer(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QByteArray> &imgSrc() const { return m_imgSrc; }
    void setImgSrc(const std::optional<QByteArray> &bytes);

    // Grows from `from` to `to` (in the parent's coordinates) with the
    // quadratic ease-in over half a second.
    void growFrom(const QRect &from, const QRect &to);
    [[nodiscard]] bool isGrowing() const;

    [[nodiscard]] QWidget *img() const { return m_img; }
    [[nodiscard]] QImage shownImage() const { return m_image; }
    [[nodiscard]] int decodes() const { return m_decodes; }
    // Decodes for the size shown, or grown to, when the last decode was smaller.
    void ensureDecoded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void decodeFor(const QSize &size);

    std::optional<QByteArray> m_imgSrc;
    QImage m_image;
    QSize m_decodedFor;
    QSize m_growTarget;
    QWidget *m_img = nullptr;
    Tween *m_tween = nullptr;
    int m_decodes = 0;
};

} // namespace qtx
