#pragma once

#include <QGraphicsOpacityEffect>

namespace qtx {

// The half opacity a skin is drawn at in its disabled states, set on the skin
// once and turned on and off with the state.
class SkinFade : public QGraphicsOpacityEffect
{
    Q_OBJECT

public:
    static constexpr double DISABLED_OPACITY = 0.5;

    explicit SkinFade(QWidget *skin);

    void setFaded(bool faded) { setEnabled(faded); }
    // What the skin is drawn at now.
    [[nodiscard]] double drawnOpacity() const { return isEnabled() ? opacity() : 1.0; }
};

} // namespace qtx
