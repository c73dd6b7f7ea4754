#pragma once

#include "legacy/widgets/StateSkin.h"

#include <optional>

namespace qtx {

// The look of the pop-up title windows: a drop shadow under a framed panel
// whose top is a title bar (gradient, highlight and divider under the title,
// the move area and the close button) and whose bottom, in the control-bar
// states, is a control bar. The host lays its own title bar, content and
// control bar out where the skin's parts say. Values come from the host's
// style ("borderVisible", "dropShadowVisible", "cornerRadius", "borderColor",
// "borderAlpha", "backgroundColor", "backgroundAlpha"), read at every layout pass.
class QTXTitleWindowSkin : public StateSkin
{
    Q_OBJECT

public:
    static constexpr int SHADOW = 6;
    static constexpr int MINIMUM = 76;
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView INACTIVE{"inactive"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView NORMAL_WITH_CONTROL_BAR{"normalWithControlBar"};
    static constexpr QLatin1StringView INACTIVE_WITH_CONTROL_BAR{"inactiveWithControlBar"};
    static constexpr QLatin1StringView DISABLED_WITH_CONTROL_BAR{"disabledWithControlBar"};

    QTXTitleWindowSkin(QWidget *host, const QString &styleName);

    [[nodiscard]] QStringList states() const override;
    [[nodiscard]] QStringList stateGroups(const QString &state) const override;
    [[nodiscard]] QSize minimumSkinSize() const override { return {MINIMUM, MINIMUM}; }
    // The state for a host of these kinds.
    [[nodiscard]] static QString stateFor(bool enabled, bool active, bool withControlBar);
    [[nodiscard]] bool withControls() const;

    // The heights of the host's title bar and control bar, which the skin's groups take.
    void setTitleBarHeight(int height);
    void setControlBarHeight(int height);
    // The room around the host's content: the shadow's, and the border's while it shows.
    [[nodiscard]] QMargins contentMargins() const;
    // Nothing before the first layout pass.
    [[nodiscard]] std::optional<double> currentRadius() const { return m_radius; }

protected:
    void applyState(const QString &state) override;
    void layoutContents(double width, double height) override;

private:
    [[nodiscard]] bool borderVisible() const;
    [[nodiscard]] QColor styleColour(const QString &colour, const QString &alpha, QColor fallback) const;

    std::optional<double> m_radius;
    int m_titleBarHeight = 40;
    int m_controlBarHeight = 0;
};

} // namespace qtx
