#pragma once

#include "legacy/widgets/PushButtonSkin.h"

namespace qtx {

// A close button: a drop shadow, the face, a lighter band over the face's
// top (cbshad) and the cross, bottom to top; at least 21 units square, with
// no corner radius of its own.
class QTXCloseButtonSkin : public PushButtonSkin
{
    Q_OBJECT

public:
    static constexpr int MINIMUM = 21;

    QTXCloseButtonSkin(QWidget *host, const QString &styleName);

    [[nodiscard]] QSize minimumSkinSize() const override { return {MINIMUM, MINIMUM}; }

protected:
    void applyState(const QString &state) override;
    void layoutContents(double width, double height) override;
};

} // namespace qtx
