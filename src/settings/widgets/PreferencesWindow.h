#pragma once

#include "shell/widgets/ToolWindow.h"

#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QFormLayout;
class QRadioButton;
class QSlider;

namespace qtx {

class QtxDropDownList;

// The device preferences of the settings screen: scroll mode, the calendar
// gesture that opens an item, whether and which camera, text magnification
// and the touch skins. Save writes all six to the preferences file and
// closes; a choice left empty or a file that cannot be written keeps the
// window open. Cancel closes without writing. Made anew for every opening.
class PreferencesWindow : public ToolWindow
{
    Q_OBJECT

public:
    // `cameras` in the device's order: a position in it is what is stored.
    explicit PreferencesWindow(const QStringList &cameras, QWidget *parent = nullptr);

    [[nodiscard]] QtxDropDownList *scrollModeList() const { return m_ddlScrollMode; }
    [[nodiscard]] QtxDropDownList *calendarList() const { return m_ddlCalendarSelect; }
    [[nodiscard]] QtxDropDownList *useCameraList() const { return m_ddlUseCamera; }
    [[nodiscard]] QtxDropDownList *cameraList() const { return m_ddlCameraSelect; }
    [[nodiscard]] QSlider *textSlider() const { return m_sldText; }
    [[nodiscard]] QRadioButton *touchSkinsButton() const { return m_touch; }
    [[nodiscard]] QRadioButton *ordinaryLookButton() const { return m_ordinary; }
    // Skinned buttons where the theme names a skin for ".viewButton", the command buttons otherwise.
    [[nodiscard]] QAbstractButton *saveButton() const { return m_save; }
    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillFromPreferences();
    void save();

    QFormLayout *m_form = nullptr;
    QtxDropDownList *m_ddlScrollMode = nullptr;
    QtxDropDownList *m_ddlCalendarSelect = nullptr;
    QtxDropDownList *m_ddlUseCamera = nullptr;
    QtxDropDownList *m_ddlCameraSelect = nullptr;
    QSlider *m_sldText = nullptr;
    QButtonGroup *m_grpTouch = nullptr;
    QRadioButton *m_touch = nullptr;
    QRadioButton *m_ordinary = nullptr;
    QAbstractButton *m_save = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

} // namespace qtx
