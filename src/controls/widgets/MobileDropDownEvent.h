#pragma once

#include "platform/events/Event.h"

#include <QLatin1StringView>
#include <QPointer>
#include <QVariant>

namespace qtx {

class MobileMenu;

// The one event of the touch drop-down, its menu and the screen that hosts
// the menu. The row travels as an unsigned number, so the "no row" of the
// types that carry none reads as the largest value.
class MobileDropDownEvent : public Event
{
public:
    static constexpr QLatin1StringView OPEN_MOBILE_DROP_DOWN{"openMobileDropDown"};
    static constexpr QLatin1StringView ITEM_CLICK{"dropdownItemClick"};
    static constexpr QLatin1StringView ITEM_SELECTED{"item_selected"};
    static constexpr QLatin1StringView REMOVE_MOBILE_DROP_DOWN{"removeMobileDropDown"};

    explicit MobileDropDownEvent(const QString &type, int selectedIndex = -1, QVariant data = {},
        MobileMenu *mobileMenu = nullptr, bool bubbles = true, bool cancelable = false);

    quint32 selectedIndex;
    QVariant data;
    QPointer<MobileMenu> mobileMenu;
};

} // namespace qtx
