/*
 * Draws numbered test cards on a timer in place of camera pictures. open() fixes the bounded size,
 * restarts the count and draws card 1 at once; after that each timer tick runs advance(), which
 * stores a new card and announces it. close() stops just the timer, so the last frame, its number
 * and its size stay readable.
 */
#include "platform/camera/FakeFrameSource.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

FakeFrameSource::FakeFrameSource(QObject *parent)
    : FrameSource(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &FakeFrameSource::advance);
}

QSize FakeFrameSource::boundedSize(const QSize &wanted)
{
    // At least 1 by 1, so that an empty or negative request still gives a card that can be drawn.
    const QSize size = wanted.expandedTo({1, 1});
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= MAX_PIXELS)
        return size;
    // The square root spreads the cut over both sides: 8000 x 6000 is 48 million pixels, so the
    // factor is 0.5 and the result 4000 x 3000.
    const double shrink = std::sqrt(double(MAX_PIXELS) / double(pixels));
    return QSize(qMax(1, int(size.width() * shrink)), qMax(1, int(size.height() * shrink)));
}

void FakeFrameSource::open(const QSize &size, int framesPerSecond)
{
    m_size = boundedSize(size);
    m_count = 0;
    // The bounds keep the divisor above zero; the interval is whole milliseconds, so 30 frames a
    // second gives 33.
    m_timer->start(1000 / qBound(1, framesPerSecond, 120));
    advance();
}

void FakeFrameSource::close()
{
    m_timer->stop();
}

void FakeFrameSource::advance()
{
    // Before the first open() there is no size to draw at.
    if (m_size.isEmpty())
        return;
    m_frame = testCard(m_size, ++m_count);
    Q_EMIT frameChanged();
}

QImage FakeFrameSource::testCard(const QSize &size, int number)
{
    QImage card(size, QImage::Format_RGB32);
    card.fill(QColor(0x404040));
    QPainter p(&card);
    // Colour bars across the upper two thirds, so a frame's orientation and scaling show.
    static const QRgb bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF};
    const int n = int(std::size(bars));
    for (int i = 0; i < n; ++i) {
        // Both edges come from the same formula, so rounding leaves no gap: at width 100 the bars
        // start at 0, 14, 28 and the last ends at 100.
        const int left = size.width() * i / n;
        const int right = size.width() * (i + 1) / n;
        p.fillRect(QRect(left, 0, right - left, size.height() * 2 / 3), QColor(bars[i]));
    }
    QFont font = p.font();
    font.setPixelSize(qMax(8, size.height() / 8));
    p.setFont(font);
    p.setPen(Qt::white);
    const QRect band(0, size.height() * 2 / 3, size.width(), size.height() - size.height() * 2 / 3);
    p.drawText(band, Qt::AlignCenter, u"TEST %1"_s.arg(number));
    return card;
}

} // namespace qtx

#include "moc_FakeFrameSource.cpp"
