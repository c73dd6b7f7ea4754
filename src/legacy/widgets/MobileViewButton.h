#pragma once

#include "legacy/widgets/PushButtonSkin.h"

namespace qtx {

// The push button of the mobile-skin theme (".viewButton"): a border and a
// fill in the state's colour, both with the corner radius, under the label.
class MobileViewButton : public PushButtonSkin
{
    Q_OBJECT

public:
    static constexpr QRgb UP_COLOUR = 0xBF3C09;
    static constexpr QRgb OVER_COLOUR = 0xB03A0C;
    static constexpr QRgb DOWN_COLOUR = 0x9C350D;

    MobileViewButton(QWidget *host, const QString &styleName);

    // The density scale read when the skin was made; 1 where the style gives no number.
    [[nodiscard]] double scaleFactor() const { return _scaleFactor; }
    [[nodiscard]] QSize measure() const override;

protected:
    void applyState(const QString &state) override;
    void layoutContents(double width, double height) override;

private:
    double _scaleFactor = 1;
};

} // namespace qtx
