/*
 * Fills the event's fields; the cast turns a row of -1 into 4294967295, which MobileDropDown casts
 * back to int on a click.
 */
#include "controls/widgets/MobileDropDownEvent.h"

#include "controls/widgets/MobileMenu.h"

namespace qtx {

MobileDropDownEvent::MobileDropDownEvent(const QString &type, int selectedIndex, QVariant data,
    MobileMenu *mobileMenu, bool bubbles, bool cancelable)
    : Event(type, bubbles, cancelable)
    , selectedIndex(static_cast<quint32>(selectedIndex))
    , data(std::move(data))
    , mobileMenu(mobileMenu)
{ }

} // namespace qtx
