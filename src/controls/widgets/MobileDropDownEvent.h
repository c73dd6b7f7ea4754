#pragma once

#include "platform/events/Event.h"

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
    static inline const QString OPEN_MOBILE_DROP_DOWN = QStringLiteral("openMobileDropDown");
    static inline const QString ITEM_CLICK = QStringLiteral("dropdownItemClick");
    static inline const QString ITEM_SELECTED = QStringLiteral("item_selected");
    static inline const QString REMOVE_MOBILE_DROP_DOWN = QStringLiteral("removeMobileDropDown");

    explicit MobileDropDownEvent(const QString &type, int selectedIndex = -1, QVariant data = {},
        MobileMenu *mobileMenu = nullptr, bool bubbles = true, bool cancelable = false);

    quint32 selectedIndex;
    QVariant data;
    QPointer<MobileMenu> mobileMenu;
};

} // namespace qtx
