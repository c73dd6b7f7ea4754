#pragma once

#include "platform/camera/FrameSource.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace qtx {

// The default camera through Qt Multimedia. Its back end loads at the first
// open, so a start of the application never pays for it; a machine without
// a camera, or a back end that cannot start one, reports `unavailable`.
class MultimediaFrameSource : public FrameSource
{
    Q_OBJECT

public:
    explicit MultimediaFrameSource(QObject *parent = nullptr);
    ~MultimediaFrameSource() override;

    void open(const QSize &size, int framesPerSecond) override;
    void close() override;
    [[nodiscard]] QImage frame() const override { return m_frame; }
    [[nodiscard]] bool isUnavailable() const override { return m_unavailable; }

private:
    void takeFrame(const QVideoFrame &frame);
    void giveUp(const QString &reason);

    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera *m_camera = nullptr;
    QVideoSink *m_sink = nullptr;
    QImage m_frame;
    bool m_unavailable = false;
};

} // namespace qtx
