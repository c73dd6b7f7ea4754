#pragma once

#include "platform/camera/FrameSource.h"

class QTimer;

namespace qtx {

// Stands in for a camera where there is none to use (tests, the demo): a
// drawn test card with a frame counter, at the size asked for up to 12
// megapixels (larger requests keep their aspect and shrink to that). The
// timer runs at the rate asked for; `advance()` draws the next frame at once.
class FakeFrameSource : public FrameSource
{
    Q_OBJECT

public:
    static constexpr qint64 MAX_PIXELS = 12'000'000;

    explicit FakeFrameSource(QObject *parent = nullptr);

    void open(const QSize &size, int framesPerSecond) override;
    void close() override;
    [[nodiscard]] QImage frame() const override { return m_frame; }
    [[nodiscard]] bool isUnavailable() const override { return false; }

    void advance();
    [[nodiscard]] int frameNumber() const { return m_count; }
    [[nodiscard]] QSize frameSize() const { return m_size; }

    // The card as frame `number` at `size` shows it.
    [[nodiscard]] static QImage testCard(const QSize &size, int number);
    [[nodiscard]] static QSize boundedSize(const QSize &wanted);

private:
    QTimer *m_timer = nullptr;
    QSize m_size;
    QImage m_frame;
    int m_count = 0;
};

} // namespace qtx
