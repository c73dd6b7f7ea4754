/*
 * Hands the shared tab-bar button skin its skin name, the caller's style name and the minimum
 * size.
 */
#include "legacy/widgets/QtxMobileTabBarSkin.h"

using namespace Qt::StringLiterals;

namespace qtx {

QtxMobileTabBarSkin::QtxMobileTabBarSkin(QWidget *host, const QString &styleName)
    : QtxTabBarButtonSkin(host, u"QtxMobileTabBarSkin"_s, styleName, MINIMUM)
{ }

} // namespace qtx

#include "moc_QtxMobileTabBarSkin.cpp"
