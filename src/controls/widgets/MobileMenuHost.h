#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace qtx {

class MobileMenu;

// The host side of the touch drop-down, for a screen or panel that contains
// drop-downs at any depth: on "openMobileDropDown" it adds the event's menu
// on top of itself. A host that removes menus takes the menu it added out
// again on the first "removeMobileDropDown" about it and ignores the
// repeats; one that does not keeps the closed menu parked until the next
// opening. The menu is held through a guarded pointer, since its drop-down
// may go first.
class MobileMenuHost : public QObject
{
    Q_OBJECT

public:
    struct Options {
        bool removeOnRequest = false;
    };

    explicit MobileMenuHost(QWidget *host);
    MobileMenuHost(QWidget *host, Options options);

    [[nodiscard]] MobileMenu *menu() const { return m_menu; }
    [[nodiscard]] bool isMenuAdded() const { return m_added; }

private:
    void add(MobileMenu *menu);
    void remove(MobileMenu *menu);

    QWidget *m_host;
    Options m_options;
    QPointer<MobileMenu> m_menu;
    bool m_added = false;
};

} // namespace qtx
