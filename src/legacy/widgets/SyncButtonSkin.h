#pragma once

#include "legacy/widgets/PushButtonSkin.h"

namespace qtx {

// A button of an icon and a name: the fill under a row of the host's icon
// (iconImage) and its text (lblName, in the group grpName), alike in every
// state but disabled.
class SyncButtonSkin : public PushButtonSkin
{
    Q_OBJECT

public:
    SyncButtonSkin(QWidget *host, const QString &styleName);

    [[nodiscard]] QSize measure() const override;

protected:
    void layoutContents(double width, double height) override;
};

} // namespace qtx
