/*
 * Lets the user pick one item of a list from a wheel in a pop-up and shows the choice in a label.
 * The widget holds the items, the selected index and the caption settings, while the skin, made at
 * the first polish, holds the child widgets; setters called earlier only store their values.
 * Opening and closing are changes of the skin's state. A choice is taken over by the
 * CLOSE_DROP_DOWN event, and every other way of closing leaves the selection alone.
 */
#include "legacy/widgets/QtxDropDownList.h"

#include "legacy/widgets/QtxDropDownListSkin.h"
#include "legacy/widgets/QtxSpinnerListSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/SpinnerWheel.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QtxDropDownList::QtxDropDownList(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // This event confirms the wheel's position; it does not merely close the pop-up.
    EventTarget::addEventListener(this, CLOSE_DROP_DOWN, this, [this](Event &) { takeChoice(); });
}

QtxDropDownList::~QtxDropDownList() = default;

bool QtxDropDownList::event(QEvent *event)
{
    // The check for a skin keeps a repeated polish from building a second one.
    if (event->type() == QEvent::Polish && !m_skin)
        attachSkin();
    return QWidget::event(event);
}

void QtxDropDownList::attachSkin()
{
    m_skin = new QtxDropDownListSkin(this);
    m_skin->setStyleName(m_styleName);
    layout()->addWidget(m_skin);
    connect(m_skin, &QtxDropDownListSkin::spinnerAdded, this, &QtxDropDownList::spinnerAdded);
    // Closed by a tap beside the pop-up or by Escape: nothing is chosen.
    connect(m_skin, &QtxDropDownListSkin::surroundTapped, this, &QtxDropDownList::closePopUp);
    connect(m_skin, &QtxDropDownListSkin::escapePressed, this, &QtxDropDownList::closePopUp);
    connect(m_skin->openButton(), &QPushButton::clicked, this, &QtxDropDownList::open);
    // Brings the new skin up to date with whatever was set before it existed.
    applyCaption();
    showSelection();
    m_skin->setCurrentState(restingState());
}

void QtxDropDownList::applyCaption()
{
    if (!m_skin)
        return;
    m_skin->labelLab()->setText(m_label);
    m_skin->labelColon()->setVisible(m_colon);
    m_skin->labelRequired()->setVisible(m_required);
    // Lines up the captions of several lists.
    if (m_alignWidth)
        m_skin->grpLabel()->setFixedWidth(qRound(*m_alignWidth));
}

void QtxDropDownList::setDataProvider(const QVariantList &items)
{
    m_items = items;
    // The selection is kept by position: with index 2, a new list of three items selects its third
    // item, and a list of two clears the selection.
    if (m_selectedIndex >= m_items.size())
        m_selectedIndex = -1;
    showSelection();
}

QVariant QtxDropDownList::selectedItem() const
{
    return m_selectedIndex >= 0 && m_selectedIndex < m_items.size() ? m_items.at(m_selectedIndex)
                                                                    : QVariant();
}

// Tries plain values against each item's "value" as text first, so 7 finds the map whose value is
// 7 or "7". Maps, and values not found that way, are then looked up by equality with the whole
// item. An item that is not in the list clears the selection.
void QtxDropDownList::setSelectedItem(const QVariant &item)
{
    const QString text = item.typeId() == QMetaType::QVariantMap ? QString() : item.toString();
    if (!m_items.isEmpty() && !text.isEmpty()) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const QString value = m_items.at(i).toMap().value(u"value"_s).toString();
            // An empty or zero value stands for no value and is never matched by text.
            if (!value.isEmpty() && value != u"0"_s && value == text) {
                setSelectedIndex(int(i));
                return;
            }
        }
    }
    setSelectedIndex(int(m_items.indexOf(item)));
}

void QtxDropDownList::setSelectedIndex(int index)
{
    // An index out of range becomes -1, meaning nothing is chosen. Setting the index from code
    // does not emit indexChanged().
    m_selectedIndex = index >= 0 && index < m_items.size() ? index : -1;
    showSelection();
}

void QtxDropDownList::setLabel(const QString &label)
{
    m_label = label;
    applyCaption();
}

void QtxDropDownList::setRequired(bool required)
{
    m_required = required;
    applyCaption();
}

void QtxDropDownList::setColon(bool colon)
{
    m_colon = colon;
    applyCaption();
}

void QtxDropDownList::setAlignWidth(double width)
{
    m_alignWidth = width;
    applyCaption();
}

void QtxDropDownList::setStyleName(const QString &name)
{
    m_styleName = name;
    if (m_skin)
        m_skin->setStyleName(name);
}

bool QtxDropDownList::isOpen() const
{
    return m_skin && m_skin->currentState() == QtxDropDownListSkin::OPEN;
}

// This and the accessors that follow return null until the skin is attached.
QPushButton *QtxDropDownList::openButton() const
{
    return m_skin ? m_skin->openButton() : nullptr;
}

QLabel *QtxDropDownList::labelDisplay() const
{
    return m_skin ? m_skin->labelDisplay() : nullptr;
}

QLabel *QtxDropDownList::captionLabel() const
{
    return m_skin ? m_skin->labelLab() : nullptr;
}

QLabel *QtxDropDownList::colonLabel() const
{
    return m_skin ? m_skin->labelColon() : nullptr;
}

QLabel *QtxDropDownList::requiredLabel() const
{
    return m_skin ? m_skin->labelRequired() : nullptr;
}

QWidget *QtxDropDownList::captionGroup() const
{
    return m_skin ? m_skin->grpLabel() : nullptr;
}

SpinnerWheel *QtxDropDownList::spinner() const
{
    // Also null while the skin has no spinner.
    return m_skin && m_skin->spinner() ? m_skin->spinner()->dataGroup() : nullptr;
}

QPushButton *QtxDropDownList::closeButton() const
{
    return m_skin ? m_skin->btnClose() : nullptr;
}

QString QtxDropDownList::restingState() const
{
    return QString(isEnabled() ? QtxDropDownListSkin::NORMAL : QtxDropDownListSkin::DISABLED);
}

void QtxDropDownList::open()
{
    // Delivers a pending polish, which attaches the skin, so the list can be opened before it was
    // ever shown.
    ensurePolished();
    if (!m_skin || isOpen() || !isEnabled())
        return;
    m_skin->setCurrentState(QString(QtxDropDownListSkin::OPEN));
}

void QtxDropDownList::spinnerAdded(QtxSpinnerListSkin *spinner)
{
    // The labels keep the order of m_items, because takeChoice() uses the wheel's index directly
    // as an item index.
    QStringList labels;
    for (const QVariant &item : std::as_const(m_items))
        labels.append(labelOf(item));
    spinner->setItems(labels);
    // The wheel starts at the current choice.
    spinner->dataGroup()->setSelectedIndex(qMax(0, m_selectedIndex));
}

void QtxDropDownList::takeChoice()
{
    if (!isOpen())
        return;
    // Read before closePopUp(), while the open state still has its spinner.
    const int chosen = m_skin->spinner()->dataGroup()->selectedIndex();
    // Covers an empty list and a wheel without a selection: the pop-up closes and the old choice
    // stays.
    if (chosen < 0 || chosen >= m_items.size()) {
        closePopUp();
        return;
    }
    m_skin->labelDisplay()->setText(labelOf(m_items.at(chosen)));
    // Kept for the signal, which is sent even when the same item is chosen again; it is -1 if
    // nothing was chosen before.
    const int oldIndex = m_selectedIndex;
    closePopUp();
    m_selectedIndex = chosen;
    // Its listeners find the selection already at the choice.
    Q_EMIT indexChanged(oldIndex, chosen);
}

// Returns to normal or disabled and leaves m_selectedIndex untouched, so on its own it cancels.
void QtxDropDownList::closePopUp()
{
    if (m_skin)
        m_skin->setCurrentState(restingState());
}

void QtxDropDownList::showSelection()
{
    if (m_skin)
        m_skin->labelDisplay()->setText(labelOf(selectedItem()));
}

// Maps show their "label", other items their text. The invalid value that stands for no selection
// gives an empty string, which clears the display.
QString QtxDropDownList::labelOf(const QVariant &item)
{
    if (item.typeId() == QMetaType::QVariantMap)
        return item.toMap().value(u"label"_s).toString();
    return item.toString();
}

void QtxDropDownList::changeEvent(QEvent *event)
{
    // isEnabled() already gives the new value here, so the same step also takes the skin from
    // disabled back to normal.
    QWidget::changeEvent(event);
    // A list turned off while open closes without a choice.
    if (event->type() == QEvent::EnabledChange && m_skin)
        m_skin->setCurrentState(restingState());
}

} // namespace qtx

#include "moc_QtxDropDownList.cpp"
