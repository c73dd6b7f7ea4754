#pragma once

#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"

#include <QListWidget>
#include <QTest>

namespace qtx::test {

// Opens the drop-down's menu over its host and taps the row, as a person does.
inline void choose(QTXLabelledMobileDropDown *dropDown, int row)
{
    QTest::mouseClick(dropDown, Qt::LeftButton, {}, QPoint(20, dropDown->captionRoom() + 10));
    MobileMenu *menu = dropDown->dropDownMenu();
    QVERIFY(menu);
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QListWidget *list = menu->list();
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QTRY_COMPARE(dropDown->selectedIndex(), row);
}

} // namespace qtx::test
