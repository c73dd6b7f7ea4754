#pragma once

#include "legacy/widgets/QtxTabBarButtonSkin.h"

namespace qtx {

// The tab-bar button of the mobile-skin theme (".tabBarButton"): the tab-bar
// button skin at a minimum of 41 units square.
class QtxMobileTabBarSkin : public QtxTabBarButtonSkin
{
    Q_OBJECT

public:
    static constexpr int MINIMUM = 41;

    QtxMobileTabBarSkin(QWidget *host, const QString &styleName);
};

} // namespace qtx
