/*
 * Runs a number along an easing curve with one reusable QVariantAnimation and hands each step to a
 * callback. start() replaces the range and both callbacks, and the finished signal delivers the
 * exact end value before the completion runs. The static easing functions compute a value from
 * elapsed time alone, without the animation.
 */
#include "platform/ui/Tween.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

namespace qtx {

namespace {
qreal easeOutProgress(qreal progress)
{
    // The formula reaches only 1 − 2^(−10), about 0.999, at full progress, so the end is pinned to
    // 1.
    return progress >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * progress);
}
} // namespace

Tween::Tween(QObject *owner, Easing easing)
    : QObject(owner)
    , m_animation(new QVariantAnimation(this))
{
    QEasingCurve curve;
    if (easing == Easing::QuadraticIn)
        curve.setType(QEasingCurve::InQuad);
    else
        curve.setCustomType(&easeOutProgress);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_update)
            m_update(v.toDouble());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // The end value is exact whatever the last frame's time was.
        if (m_update)
            m_update(m_animation->endValue().toDouble());
        // Moved out and cleared before the call, because the completion may call start() and store
        // a new one.
        Done done = std::move(m_done);
        m_done = {};
        if (done)
            done();
    });
}

Tween::~Tween() = default;

void Tween::start(double from, double to, int durationMs, Update update, Done done)
{
    m_animation->stop();
    m_update = std::move(update);
    m_done = std::move(done);
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->setDuration(qMax(1, durationMs));
    if (m_update)
        m_update(from);
    m_animation->start();
}

void Tween::stop()
{
    m_done = {};
    m_animation->stop();
}

bool Tween::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double Tween::easeOut(double start, double end, double elapsed, double duration)
{
    if (duration <= 0 || elapsed >= duration)
        return end;
    // Halfway from 0 to 100 this gives 100 × (1 − 2^(−5)) = 96.875.
    return start + (end - start) * (1.0 - std::pow(2.0, -10.0 * elapsed / duration));
}

double Tween::easeIn(double start, double end, double elapsed, double duration)
{
    if (duration <= 0 || elapsed >= duration)
        return end;
    const double t = qMax(0.0, elapsed) / duration;
    return start + (end - start) * t * t;
}

} // namespace qtx

#include "moc_Tween.cpp"
