#pragma once

#include "controls/DropDownSelection.h"
#include "platform/ui/CommitScheduler.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace qtx {

class MobileDropDownEvent;
class MobileMenu;

// The touch drop-down: a one-line box showing the selected item's label (or
// the prompt while nothing is selected). A tap asks the host screen, through
// the bubbling "openMobileDropDown" that carries the menu, to add the menu on
// top of itself, then opens it. A user's choice of another row sends
// "item_selected"; every choice closes the menu and, 100 ms later, sends
// "removeMobileDropDown". Choices made by the program send nothing.
//
// The drop-down owns its menu but never adds it anywhere. Taken out of its
// container it sends "removeMobileDropDown" and lets go of the menu 150 ms
// later; it is not meant to be put back.
class MobileDropDown : public QWidget
{
    Q_OBJECT

public:
    static constexpr int REMOVE_DELAY_MS = 100;
    static constexpr int RELEASE_DELAY_MS = 150;

    explicit MobileDropDown(QWidget *parent = nullptr);
    ~MobileDropDown() override;

    [[nodiscard]] const QVariantList &dataProvider() const { return m_selection.list(); }
    void setDataProvider(const QVariantList &list);
    [[nodiscard]] const QString &labelField() const { return m_labelField; }
    void setLabelField(const QString &field);
    [[nodiscard]] int selectedIndex() const { return m_selection.selectedIndex(); }
    void setSelectedIndex(int index);
    [[nodiscard]] const QVariant &selectedItem() const { return m_selection.selectedItem(); }
    // Stores and announces the item alone: the index and the shown text stay.
    void setSelectedItem(const QVariant &item);
    [[nodiscard]] const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt) { m_prompt = prompt; }
    [[nodiscard]] const QString &labelStyleName() const { return m_labelStyleName; }
    void setLabelStyleName(const QString &styleName);
    [[nodiscard]] bool isSort() const { return m_isSort; }
    void setIsSort(bool sort) { m_isSort = sort; }

    [[nodiscard]] MobileMenu *dropDownMenu() const;
    [[nodiscard]] QLabel *shownTextPart() const { return m_text; }
    [[nodiscard]] QString shownText() const;
    void validateNow() { m_commit.validateNow(); }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The box the background and the shown text fill; the whole control unless a subclass keeps room.
    [[nodiscard]] virtual QRect boxRect() const { return rect(); }
    // Runs after the drop-down's own commit; subclasses apply their own properties here.
    virtual void commitProperties();
    void invalidateProperties() { m_commit.invalidate(); }
    void placeParts();
    [[nodiscard]] double scale() const { return m_scale; }

private:
    void open();
    void itemClicked(const MobileDropDownEvent &click);
    void sendRemoval();
    void removedFromContainer();
    void announceItemIfChanged(const QVariant &before);

    DropDownSelection m_selection;
    QString m_labelField;
    QString m_prompt;
    QString m_labelStyleName = QStringLiteral("text14Normal");
    bool m_isSort = false;
    bool m_selectionDirty = false;
    bool m_labelStyleDirty = false;
    bool m_pressed = false;

    double m_scale = 1;
    QLabel *m_text = nullptr;
    QPointer<MobileMenu> m_menu;
    CommitScheduler m_commit;
};

} // namespace qtx
