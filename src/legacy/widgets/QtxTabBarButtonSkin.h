#pragma once

#include "legacy/widgets/StateSkin.h"

namespace qtx {

// The tab-bar button skin: a tab with radiused top corners and square bottom
// corners standing on a bottom line, with an inner outline in the pressed and
// selected states; at least 21 units square. QtxMobileTabBarSkin is the same
// skin at 41.
class QtxTabBarButtonSkin : public StateSkin
{
    Q_OBJECT

public:
    static constexpr int MINIMUM = 21;
    static constexpr double DEFAULT_RADIUS = 4;
    static constexpr QRgb SELECTED_BOTTOM_LINE = 0xECE7E7;

    QtxTabBarButtonSkin(QWidget *host, const QString &styleName);

    [[nodiscard]] QStringList states() const override;
    [[nodiscard]] QStringList stateGroups(const QString &state) const override;
    [[nodiscard]] QSize minimumSkinSize() const override { return {m_minimum, m_minimum}; }
    [[nodiscard]] QSize measure() const override;
    [[nodiscard]] double currentRadius() const { return m_radius; }

    // The outline along the left, top and right edges of a w × h tab whose
    // top corners have radius r; open leaves out the top edge between the corners.
    [[nodiscard]] static QPainterPath tabPath(double w, double h, double r, bool open);

protected:
    QtxTabBarButtonSkin(QWidget *host, const QString &skinClass, const QString &styleName, int minimum);

    void applyState(const QString &state) override;
    void layoutContents(double width, double height) override;

private:
    int m_minimum;
    double m_radius = DEFAULT_RADIUS;
};

} // namespace qtx
