#include "legacy/widgets/QtxTabBarButton.h"

namespace qtx {

QtxTabBarButton::QtxTabBarButton(const QString &text, QWidget *parent)
    : QtxTabBarButton(text, QString(STYLE_NAME), parent)
{ }

QtxTabBarButton::QtxTabBarButton(const QString &text, const QString &styleName, QWidget *parent)
    : QtxSkinnableButton(text, styleName, parent)
{
    setCheckable(true);
    // In a group of tabs one is always chosen; the group makes them exclusive.
    setAutoExclusive(true);
}

} // namespace qtx

#include "moc_QtxTabBarButton.cpp"
