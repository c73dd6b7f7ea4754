#pragma once

#include <QObject>

#include <functional>

class QVariantAnimation;

namespace qtx {

// Moves a number from a start to an end value with the exponential ease-out
// the slides use: s + (e − s) × (1 − 2^(−10·t/d)) while t < d, exactly e at
// t = d. Qt's OutExpo scales by 1.001 and overshoots the end, so the curve is
// written here. The image viewer grows with the quadratic ease-in
// s + (e − s) × (t/d)² instead. The tween is a child of its owner and dies with it, so an
// update or completion never reaches a destroyed component.
class Tween : public QObject
{
    Q_OBJECT

public:
    using Update = std::function<void(double)>;
    using Done = std::function<void()>;
    enum class Easing { ExponentialOut, QuadraticIn };

    explicit Tween(QObject *owner, Easing easing = Easing::ExponentialOut);
    ~Tween() override;

    // Replaces a running motion without completing it.
    void start(double from, double to, int durationMs, Update update, Done done = {});
    void stop();
    [[nodiscard]] bool isRunning() const;

    [[nodiscard]] static double easeOut(double start, double end, double elapsed, double duration);
    [[nodiscard]] static double easeIn(double start, double end, double elapsed, double duration);

private:
    QVariantAnimation *m_animation = nullptr;
    Update m_update;
    Done m_done;
};

} // namespace qtx
