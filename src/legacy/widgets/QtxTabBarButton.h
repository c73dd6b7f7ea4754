#pragma once

#include "legacy/widgets/QtxSkinnableButton.h"

#include <QLatin1StringView>

namespace qtx {

// A tab-bar button: a toggle button that stays selected once chosen, drawn
// with the skin of its style (".tabBarButton" unless told otherwise).
class QtxTabBarButton : public QtxSkinnableButton
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STYLE_NAME{".tabBarButton"};

    explicit QtxTabBarButton(const QString &text, QWidget *parent = nullptr);
    QtxTabBarButton(const QString &text, const QString &styleName, QWidget *parent = nullptr);
};

} // namespace qtx
