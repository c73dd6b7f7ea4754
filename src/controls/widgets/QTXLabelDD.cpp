/*
 * Stacks a caption over a drop-down and turns row choices into stored selection state plus a
 * bubbling event. The parts are built once, by the constructor if it gets a parent, otherwise when
 * a parent is first set. Captions and lists set earlier are just stored, and createChildren()
 * hands them over; later changes to them go through m_commit and commitProperties(). A choice runs
 * from the inner drop-down through chosen(), which updates the selected item and index before it
 * announces them.
 */
#include "controls/widgets/QTXLabelDD.h"

#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>

namespace qtx {

using namespace Qt::StringLiterals;

QTXLabelDD::QTXLabelDD(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    const double s = StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"scaleFactor"_s, 1);
    // A registered scale of 0 would collapse the sizes to nothing, so it counts as 1.
    m_scale = s != 0 ? s : 1;
    if (parent)
        createChildren();
}

void QTXLabelDD::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s, m_lblTxtDirty))
        return;
    m_commit.invalidate();
}

void QTXLabelDD::setDropDownDP(const QVariantList &list)
{
    m_dropDownDP = list;
    m_dropDownDPDirty = true;
    EventTarget::announceChange(this, u"dropDownDP"_s);
    m_commit.invalidate();
}

void QTXLabelDD::setLabelField(const QString &field)
{
    EventTarget::changeProperty(this, m_labelField, field, u"labelField"_s);
}

void QTXLabelDD::setSelectedItem(const QVariant &item)
{
    EventTarget::changeProperty(this, m_selectedItem, item, u"selectedItem"_s);
}

void QTXLabelDD::setSelectedItemIndex(int index)
{
    EventTarget::changeProperty(this, m_selectedItemIndex, index, u"selectedItemIndex"_s);
}

bool QTXLabelDD::event(QEvent *event)
{
    // ParentChange also arrives when the parent is taken away, hence the parentWidget() test.
    if (event->type() == QEvent::ParentChange && parentWidget())
        createChildren();
    return QWidget::event(event);
}

void QTXLabelDD::createChildren()
{
    if (m_dropDown)
        return;
    m_caption = new VerticalStyleableTextField(this);
    m_caption->makeFormTab();
    m_caption->setLblTxt(m_lblTxt);
    m_lblTxtDirty = false;
    m_dropDown = new MobileDropDown(this);
    m_dropDown->setLabelField(m_labelField);
    m_dropDown->setPrompt(u"Select"_s);
    m_dropDown->setFixedSize(qRound(292 * m_scale), qRound(42 * m_scale));
    m_dropDown->setDataProvider(m_dropDownDP);
    m_dropDownDPDirty = false;
    // Set before the listener below is attached, so an event sent during this call cannot reach
    // chosen() and pass for a user's choice.
    m_dropDown->setSelectedIndex(0);
    EventTarget::listen<MobileDropDownEvent>(
        m_dropDown, MobileDropDownEvent::ITEM_SELECTED, this, [this](MobileDropDownEvent &e) {
            if (e.target() == m_dropDown)
                chosen(int(e.selectedIndex));
        });
    m_caption->show();
    m_dropDown->show();
    placeParts();
    updateGeometry();
}

void QTXLabelDD::commitProperties()
{
    // Without parts the dirty flags stay set; createChildren() later passes on the current values
    // and clears them.
    if (!m_dropDown)
        return;
    if (std::exchange(m_lblTxtDirty, false))
        m_caption->setLblTxt(m_lblTxt);
    if (std::exchange(m_dropDownDPDirty, false))
        m_dropDown->setDataProvider(m_dropDownDP);
    // The caption must be up to date first, since placeParts() puts the drop-down right below its
    // preferred height.
    m_caption->validateNow();
    placeParts();
    updateGeometry();
}

void QTXLabelDD::chosen(int row)
{
    const QVariantList &items = m_dropDown->dataProvider();
    // A row outside the list gives an empty QVariant, yet the index is still stored: with three
    // items, row 3 leaves no item and an index of 3.
    setSelectedItem(row >= 0 && row < items.size() ? items.at(row) : QVariant());
    setSelectedItemIndex(row);
    Event change(DD_SELECTION_CHANGE, true, false);
    EventTarget::dispatchEvent(this, change);
}

QSize QTXLabelDD::sizeHint() const
{
    if (!m_dropDown)
        return {qRound(292 * m_scale), qRound(42 * m_scale)};
    const QSize caption = m_caption->sizeHint();
    return {qMax(caption.width(), m_dropDown->width()), caption.height() + m_dropDown->height()};
}

void QTXLabelDD::placeParts()
{
    if (!m_dropDown)
        return;
    const QSize caption = m_caption->sizeHint();
    Placement::setGeometry(m_caption, 0, 0, caption.width(), caption.height());
    Placement::move(m_dropDown, 0, caption.height());
}

void QTXLabelDD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

} // namespace qtx

#include "moc_QTXLabelDD.cpp"
