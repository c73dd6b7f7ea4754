#pragma once

#include "legacy/widgets/StateSkin.h"

namespace qtx {

// The radio button of the mobile-skin theme (".viewRadio"): the ring image
// of the density class's set with the symbol on it, an ellipse in the style
// "chromeColor" under the ring, and the label beside it. Its image set, gap
// and minimum size are chosen by the density class when it is made; it takes
// no chrome tint and no half opacity.
class MobileRadioButtonSkin : public StateSkin
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView UP{"up"};
    static constexpr QLatin1StringView DOWN{"down"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView UP_SELECTED{"upAndSelected"};
    static constexpr QLatin1StringView DOWN_SELECTED{"downAndSelected"};
    static constexpr QLatin1StringView DISABLED_SELECTED{"disabledAndSelected"};

    MobileRadioButtonSkin(QWidget *host, const QString &styleName);

    [[nodiscard]] QStringList states() const override;
    // The image set (160, 240 or 320), the gap between image and label and the minimum side.
    [[nodiscard]] int imageSet() const { return m_set; }
    [[nodiscard]] int gap() const { return m_gap; }
    [[nodiscard]] QSize minimumSkinSize() const override { return {m_minimum, m_minimum}; }
    [[nodiscard]] QSize measure() const override;

protected:
    void applyState(const QString &state) override;
    void layoutContents(double width, double height) override;

private:
    [[nodiscard]] QPixmap picture(const QString &name) const;

    int m_set = 160;
    int m_gap = 10;
    int m_minimum = 32;
};

} // namespace qtx
