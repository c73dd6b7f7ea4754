/*
 * Edits the device preferences in a form that meets the store at two moments: it is filled at
 * construction and written on Save. The constructor builds and connects the controls, then
 * fillFromPreferences loads the current values through PreferencesHolder. Changing a control
 * writes nothing; save gathers them all into one Values object and hands it over whole. The list
 * entries pair a translated label with a fixed value, so what is stored does not depend on the
 * language, while the camera is stored by its position. showEvent only adapts the form to the
 * width available.
 */
#include "settings/widgets/PreferencesWindow.h"

#include "controls/widgets/QTXActionButton.h"
#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxSkinnableButton.h"
#include "legacy/widgets/QtxSkinnableRadioButton.h"
#include "legacy/widgets/SkinFactory.h"
#include "platform/i18n/ResourceManager.h"
#include "state/PreferencesHolder.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The style names the mobile-skin theme gives a skin class.
const QString VIEW_BUTTON = u".viewButton"_s;
const QString VIEW_RADIO = u".viewRadio"_s;
const QString VIEW_DROP_DOWN = u".viewDropDown"_s;

// The theme's button where the style names its skin; the window's own command button otherwise.
QAbstractButton *viewButton(const QString &label, QWidget *parent)
{
    // Both kinds are QAbstractButtons, so the constructor can size and connect them alike.
    if (!SkinFactory::skinClassOf(VIEW_BUTTON).isEmpty())
        return new QtxSkinnableButton(label, VIEW_BUTTON, parent);
    return new QTXActionButton(label, parent);
}

QVariantMap entry(const QString &label, const QString &value)
{
    return {{u"label"_s, label}, {u"value"_s, value}};
}

// An item that is not a map, or has no "value" key, gives an empty string rather than an error.
// save() checks the selected indexes before it relies on this.
QString selectedValue(const QtxDropDownList *list)
{
    return list->selectedItem().toMap().value(u"value"_s).toString();
}
} // namespace

PreferencesWindow::PreferencesWindow(const QStringList &cameras, QWidget *parent)
    : ToolWindow(ResourceManager::instance().getString(u"PreferencesTitle"_s), parent)
{
    const ResourceManager &texts = ResourceManager::instance();
    setObjectName(u"PreferencesWindow"_s);
    QVBoxLayout *column = body();
    auto *form = new QFormLayout;
    m_form = form;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    column->addLayout(form);

    m_ddlScrollMode = new QtxDropDownList(this);
    m_ddlScrollMode->setObjectName(u"ddlScrollMode"_s);
    m_ddlScrollMode->setDataProvider({entry(texts.getString(u"PreferencesScrollTouch"_s), u"touch"_s),
        entry(texts.getString(u"PreferencesScrollMouse"_s), u"mouse"_s)});
    m_ddlCalendarSelect = new QtxDropDownList(this);
    m_ddlCalendarSelect->setObjectName(u"ddlCalendarSelect"_s);
    m_ddlCalendarSelect->setDataProvider(
        {entry(texts.getString(u"PreferencesCalendarDoubleTap"_s), u"itemDoubleClick"_s),
            entry(texts.getString(u"PreferencesCalendarTap"_s), u"itemClick"_s)});
    m_ddlUseCamera = new QtxDropDownList(this);
    m_ddlUseCamera->setObjectName(u"ddlUseCamera"_s);
    // The second entry turns the camera on.
    m_ddlUseCamera->setDataProvider({entry(texts.getString(u"PreferencesNo"_s), u"false"_s),
        entry(texts.getString(u"PreferencesYes"_s), u"true"_s)});
    m_ddlCameraSelect = new QtxDropDownList(this);
    m_ddlCameraSelect->setObjectName(u"ddlCameraSelect"_s);
    QVariantList cameraItems;
    // The value is the position as text, so the third camera gets "2". Entries keep the order of
    // cameras, which lets save() store the selected index directly.
    for (qsizetype i = 0; i < cameras.size(); ++i)
        cameraItems.append(entry(cameras.at(i), QString::number(i)));
    m_ddlCameraSelect->setDataProvider(cameraItems);
    for (QtxDropDownList *list : {m_ddlScrollMode, m_ddlCalendarSelect, m_ddlUseCamera, m_ddlCameraSelect})
        list->setStyleName(VIEW_DROP_DOWN);
    m_sldText = new QSlider(Qt::Horizontal, this);
    m_sldText->setObjectName(u"sldText"_s);
    // Five whole steps. The slider clamps a value set outside them, so 7 becomes 5 and 0 becomes
    // 1.
    m_sldText->setRange(1, 5);
    m_sldText->setPageStep(1);
    m_sldText->setTickPosition(QSlider::TicksBelow);

    auto *skins = new QWidget(this);
    skins->setObjectName(u"grpTouch"_s);
    auto *skinRow = new QHBoxLayout(skins);
    skinRow->setContentsMargins(0, 0, 0, 0);
    // Room between the two choices, so each label stays with its own button.
    skinRow->setSpacing(qRound(16 * scale()));
    m_touch = new QtxSkinnableRadioButton(texts.getString(u"PreferencesTouchSkins"_s), VIEW_RADIO, skins);
    m_ordinary
        = new QtxSkinnableRadioButton(texts.getString(u"PreferencesOrdinaryLook"_s), VIEW_RADIO, skins);
    // A button group is exclusive by default: checking one choice unchecks the other, and save()
    // can ask the group whether there is a choice at all.
    m_grpTouch = new QButtonGroup(this);
    m_grpTouch->addButton(m_touch);
    m_grpTouch->addButton(m_ordinary);
    skinRow->addWidget(m_touch);
    skinRow->addWidget(m_ordinary);
    // Each choice is as wide as its text: a tap beside it is not a choice.
    skinRow->addStretch(1);

    form->addRow(texts.getString(u"PreferencesScrollMode"_s), m_ddlScrollMode);
    form->addRow(texts.getString(u"PreferencesCalendar"_s), m_ddlCalendarSelect);
    form->addRow(texts.getString(u"PreferencesUseCamera"_s), m_ddlUseCamera);
    form->addRow(texts.getString(u"PreferencesCamera"_s), m_ddlCameraSelect);
    form->addRow(texts.getString(u"PreferencesTextSize"_s), m_sldText);
    form->addRow(texts.getString(u"PreferencesLook"_s), skins);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = viewButton(texts.getString(u"PreferencesSave"_s), this);
    m_cancel = viewButton(texts.getString(u"PreferencesCancel"_s), this);
    for (QAbstractButton *button : {m_save, m_cancel}) {
        button->setMinimumSize(qRound(100 * scale()), qRound(42 * scale()));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    // Index 1 is the yes entry. Reordering that list would invert this test and the index chosen
    // in fillFromPreferences().
    connect(m_ddlUseCamera, &QtxDropDownList::indexChanged, this,
        [this](int, int newIndex) { m_ddlCameraSelect->setEnabled(newIndex == 1); });
    connect(m_save, &QAbstractButton::clicked, this, &PreferencesWindow::save);
    connect(m_cancel, &QAbstractButton::clicked, this, &PreferencesWindow::finish);
    // Runs last because the selections need the list entries, and the slider needs its range to
    // clamp the stored value.
    fillFromPreferences();
}

// The width is judged on showing, as the window may get its size only after construction. window()
// is the top-level widget, so a ToolWindow embedded in another window is measured by the one
// around it. The limit grows with the scale: at a scale of 2 it is 1200 pixels.
void PreferencesWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // On a phone the captions go above their controls rather than squeezing them.
    const bool narrow = window()->width() < qRound(600 * scale());
    const QFormLayout::RowWrapPolicy policy = narrow ? QFormLayout::WrapAllRows : QFormLayout::WrapLongRows;
    if (m_form->rowWrapPolicy() == policy)
        return;
    m_form->setRowWrapPolicy(policy);
    // Laid out at once, so the controls stand where they are drawn from the first paint.
    layout()->activate();
}

void PreferencesWindow::fillFromPreferences()
{
    m_ddlScrollMode->setSelectedItem(PreferencesHolder::getScrollingMode());
    m_ddlCalendarSelect->setSelectedItem(PreferencesHolder::getCalendarSelectionMode());
    const bool camera = PreferencesHolder::getUseCamera();
    m_ddlUseCamera->setSelectedIndex(camera ? 1 : 0);
    // Set directly as well, so the camera list is right even if selecting the index above changed
    // nothing and sent no signal.
    m_ddlCameraSelect->setEnabled(camera);
    const QString prefered = PreferencesHolder::getPreferedCamera();
    // A null string means no stored camera and selects nothing. A stored "2" selects the third
    // entry, and text that is not a number converts to 0, the first one.
    m_ddlCameraSelect->setSelectedIndex(prefered.isNull() ? -1 : prefered.toInt());
    // A fractional magnification is rounded to a slider step: 2.6 opens as 3, and saving then
    // writes 3 even if the slider was not moved.
    m_sldText->setValue(qRound(PreferencesHolder::getTextMagnification()));
    (PreferencesHolder::getUseMobileSkins() ? m_touch : m_ordinary)->setChecked(true);
}

void PreferencesWindow::save()
{
    // Returning here writes nothing and keeps the window open. The camera list is not part of the
    // check: with no camera selected its index is -1, and that is what goes into preferedCamera.
    if (m_ddlScrollMode->selectedIndex() < 0 || m_ddlCalendarSelect->selectedIndex() < 0
        || m_ddlUseCamera->selectedIndex() < 0 || !m_grpTouch->checkedButton())
        return;
    PreferencesHolder::Values values;
    values.scrollMode = selectedValue(m_ddlScrollMode);
    values.calendarSelection = selectedValue(m_ddlCalendarSelect);
    values.useCamera = selectedValue(m_ddlUseCamera);
    values.preferedCamera = m_ddlCameraSelect->selectedIndex();
    values.textMagnification = m_sldText->value();
    // Kept as text like useCamera, which gets "true" or "false" from its list entry.
    values.useMobileSkins = m_touch->isChecked() ? u"true"_s : u"false"_s;
    // Written beside the file and renamed, so a failed save leaves the old file whole.
    if (!PreferencesHolder::writePreferences(values))
        return;
    finish();
}

} // namespace qtx

#include "moc_PreferencesWindow.cpp"
