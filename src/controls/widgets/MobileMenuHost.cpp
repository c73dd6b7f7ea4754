/*
 * Listens on the host widget for the requests of drop-downs and adds or takes out the menu that
 * the event carries. At most one menu is remembered, the one added last.
 */
#include "controls/widgets/MobileMenuHost.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "platform/events/EventTarget.h"

namespace qtx {

MobileMenuHost::MobileMenuHost(QWidget *host)
    : MobileMenuHost(host, Options{})
{ }

MobileMenuHost::MobileMenuHost(QWidget *host, Options options)
    : QObject(host)
    , m_host(host)
    , m_options(options)
{
    EventTarget::listen<MobileDropDownEvent>(m_host, MobileDropDownEvent::OPEN_MOBILE_DROP_DOWN, this,
        [this](MobileDropDownEvent &e) { add(e.mobileMenu); });
    // Without this option nothing listens for removals, so m_added stays true after the first
    // opening.
    if (m_options.removeOnRequest)
        EventTarget::listen<MobileDropDownEvent>(m_host, MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN, this,
            [this](MobileDropDownEvent &e) { remove(e.mobileMenu); });
}

void MobileMenuHost::add(MobileMenu *menu)
{
    if (!menu)
        return;
    // Qt hides a widget whose parent is set, so a menu already on this host is only raised.
    if (menu->parentWidget() != m_host)
        menu->setParent(m_host);
    menu->raise();
    m_menu = menu;
    m_added = true;
}

void MobileMenuHost::remove(MobileMenu *menu)
{
    // Requests about another menu, repeats and a menu already destroyed all end here.
    if (!m_added || !m_menu || menu != m_menu)
        return;
    m_added = false;
    // Hidden first: a parentless widget that is shown becomes a window of its own.
    m_menu->hide();
    // The menu is not deleted, and menu() still returns it until its owner destroys it.
    m_menu->setParent(nullptr);
}

} // namespace qtx

#include "moc_MobileMenuHost.cpp"
