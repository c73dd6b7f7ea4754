#pragma once

#include "legacy/widgets/StateSkin.h"

namespace qtx {

// What the push-button skins share: the states "up", "over", "down" and
// "disabled", the whole skin at half opacity when disabled, and a corner
// radius that follows the style "cornerRadius" from a default of the skin's
// own, given to the shapes the skin names.
class PushButtonSkin : public StateSkin
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView UP{"up"};
    static constexpr QLatin1StringView OVER{"over"};
    static constexpr QLatin1StringView DOWN{"down"};
    static constexpr QLatin1StringView DISABLED{"disabled"};

    [[nodiscard]] QStringList states() const override;
    // The radius the shapes were last given; nothing for a skin without one.
    [[nodiscard]] std::optional<double> currentRadius() const { return m_radius; }

protected:
    PushButtonSkin(QWidget *host, const QString &skinClass, const QString &styleName,
        std::optional<double> radius, QStringList radiusShapes);

    void applyState(const QString &state) override;
    // Hands a changed style radius to the shapes; the shapes keep the radius they were last given.
    void followCornerRadius();

private:
    std::optional<double> m_radius;
    QStringList m_radiusShapes;
};

} // namespace qtx
