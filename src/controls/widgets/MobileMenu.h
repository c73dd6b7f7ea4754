#pragma once

#include "controls/DropDownSelection.h"
#include "platform/ui/CommitScheduler.h"

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace qtx {

class EscapeKeyWatch;
class Tween;

// The slide-up menu of a touch drop-down. It never places itself: the screen
// that hosts it adds it as its topmost child, and the menu then fills the
// host. Parked, it sits hidden at the application's height; open, it covers
// the host with a white veil and slides its list up from below the host's
// bottom edge. Any tap on it closes it; a tap that changes the list's
// selection also sends "dropdownItemClick". When a close has slid the list
// out, the menu parks and sends "removeMobileDropDown" about itself.
class MobileMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb COLOR_BLACK_UINT = 0x000000;
    static constexpr QRgb COLOR_WHITE_UINT = 0xFFFFFF;
    static constexpr int SLIDE_DURATION_MS = 500;

    enum class State { Parked, Opening, Open, Closing };

    explicit MobileMenu(QWidget *parent = nullptr);
    ~MobileMenu() override;

    [[nodiscard]] const QVariantList &dataProvider() const { return m_selection.list(); }
    void setDataProvider(const QVariantList &list);
    [[nodiscard]] const QString &labelField() const { return m_labelField; }
    void setLabelField(const QString &field);
    [[nodiscard]] int selectedIndex() const { return m_selection.selectedIndex(); }
    void setSelectedIndex(int index);
    [[nodiscard]] const QVariant &selectedItem() const { return m_selection.selectedItem(); }
    void setSelectedItem(const QVariant &item);
    [[nodiscard]] bool isSort() const { return m_isSort; }
    void setIsSort(bool sort);

    void openMenu();
    void closeMenu();

    [[nodiscard]] State state() const { return m_state; }
    // The list exists from the menu's first addition to a host.
    [[nodiscard]] QListWidget *list() const { return m_list; }
    [[nodiscard]] QWidget *veil() const { return m_veil; }
    [[nodiscard]] int maxListHeight() const { return m_maxListHeight; }
    // How far the list's bottom edge sits above the menu's bottom edge (negative: below it).
    [[nodiscard]] double listBottom() const { return m_bottom; }
    void validateNow() { m_commit.validateNow(); }

Q_SIGNALS:
    // The list was sorted in place; the drop-down that shares it takes the new order.
    void itemsSorted(const QVariantList &list);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createParts();
    void commitProperties();
    void fillList();
    void placeList();
    void slideTo(double bottom, void (MobileMenu::*done)());
    void opened();
    void closed();
    void park();
    [[nodiscard]] int parkedTop() const;
    [[nodiscard]] int listHeight() const;
    void announceItemIfChanged(const QVariant &before);

    DropDownSelection m_selection;
    QString m_labelField;
    bool m_isSort = false;
    bool m_listDirty = false;
    bool m_labelFieldDirty = false;
    bool m_indexDirty = false;
    bool m_sortPending = false;
    bool m_fillingList = false;

    QPointer<QWidget> m_host;
    QListWidget *m_list = nullptr;
    QWidget *m_veil = nullptr;
    Tween *m_tween = nullptr;
    EscapeKeyWatch *m_escape = nullptr;
    State m_state = State::Parked;
    int m_maxListHeight = 0;
    double m_bottom = 0;
    bool m_pressed = false;
    CommitScheduler m_commit;
};

} // namespace qtx
