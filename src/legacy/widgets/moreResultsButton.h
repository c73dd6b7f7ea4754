#pragma once

#include "legacy/widgets/PushButtonSkin.h"

namespace qtx {

// A plain button skin: a fill and a border with the corner radius under the
// label, alike in every state but disabled; at least 21 units square.
class moreResultsButton : public PushButtonSkin
{
    Q_OBJECT

public:
    static constexpr int MINIMUM = 21;

    moreResultsButton(QWidget *host, const QString &styleName);

    [[nodiscard]] QSize minimumSkinSize() const override { return {MINIMUM, MINIMUM}; }
    [[nodiscard]] QSize measure() const override;

protected:
    void layoutContents(double width, double height) override;
};

} // namespace qtx
