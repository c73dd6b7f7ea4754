#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace qtx {

// A live picture: opened at a wanted size and rate, it announces each new
// frame; `frame()` is the latest, null before the first. A source without a
// camera, or whose camera failed, announces `unavailable` once and gives no
// frames. Sources are created when a camera pane opens, so whatever the
// platform loads for a camera is loaded then and not at start.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~FrameSource() override;

    virtual void open(const QSize &size, int framesPerSecond) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual QImage frame() const = 0;
    [[nodiscard]] virtual bool isUnavailable() const = 0;

Q_SIGNALS:
    void frameChanged();
    void unavailable(const QString &reason);
};

} // namespace qtx
