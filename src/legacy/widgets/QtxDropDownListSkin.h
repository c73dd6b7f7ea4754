#pragma once

#include "platform/ui/PopUpLayer.h"

#include <QColor>
#include <QLatin1StringView>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qtx {

class EscapeKeyWatch;
class SkinFade;

class QtxSpinnerListSkin;

// The look of the older drop-down list. Closed: the caption row (caption,
// colon, required mark), the chosen item's label and the open button. In
// state "open" a pop-up over the screen holds the drop-down panel (a shadow,
// a border and a background under the spinner list and the close button),
// made anew at each opening and gone at each closing. A tap on the close
// button is announced to the owner as "closeDropDown"; the owner decides.
//
// The panel's and button's look comes from the owner's style ("borderVisible",
// "dropShadowVisible", "cornerRadius", "borderColor", "borderAlpha",
// "contentBackgroundColor"), read again at every layout pass.
class QtxDropDownListSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView OPEN{"open"};
    static constexpr QLatin1StringView DISABLED{"disabled"};

    explicit QtxDropDownListSkin(QWidget *owner);
    ~QtxDropDownListSkin() override;

    [[nodiscard]] QWidget *grpLabel() const { return m_grpLabel; }
    [[nodiscard]] QLabel *labelLab() const { return m_labelLab; }
    [[nodiscard]] QLabel *labelColon() const { return m_labelColon; }
    [[nodiscard]] QLabel *labelRequired() const { return m_labelRequired; }
    [[nodiscard]] QLabel *labelDisplay() const { return m_labelDisplay; }
    [[nodiscard]] QPushButton *openButton() const { return m_openButton; }
    // The parts of state "open"; nothing otherwise.
    [[nodiscard]] PopUpLayer *popUp() const { return m_popUp; }
    [[nodiscard]] QWidget *dropDown() const { return m_dropDown; }
    [[nodiscard]] QtxSpinnerListSkin *spinner() const { return m_spinner; }
    [[nodiscard]] QPushButton *btnClose() const { return m_btnClose; }

    void setCurrentState(const QString &state);
    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] double opacity() const;

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    // The drawing the styles choose, as the last layout pass drew it.
    [[nodiscard]] bool borderShown() const;
    [[nodiscard]] bool dropShadowShown() const;
    [[nodiscard]] double cornerRadius() const;
    [[nodiscard]] QColor borderStroke() const;
    [[nodiscard]] QColor bgFill() const;
    // Inside the panel: the whole panel less the shadow, and one pixel less on every side under a border.
    [[nodiscard]] QRect panelRect() const;
    [[nodiscard]] QRect backgroundRect() const;

Q_SIGNALS:
    // The new pop-up's spinner list, before it shows: its owner gives it the items and selection.
    void spinnerAdded(QtxSpinnerListSkin *spinner);
    // A tap beside the panel.
    void surroundTapped();
    // Escape while the pop-up is open, wherever the keyboard focus is.
    void escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPopUp();
    void destroyPopUp();
    void layOutPopUp();
    void placePopUp();
    void paintPanel(QWidget *panel);
    void paintOpenButton(QPushButton *button);
    [[nodiscard]] QVariant style(const QString &property) const;
    [[nodiscard]] int shadowDepth() const;

    QPointer<QWidget> m_owner;
    QString m_styleName;
    QString m_state;
    SkinFade *m_fade = nullptr;
    EscapeKeyWatch *m_escape = nullptr;
    QWidget *m_grpLabel = nullptr;
    QLabel *m_labelLab = nullptr;
    QLabel *m_labelColon = nullptr;
    QLabel *m_labelRequired = nullptr;
    QLabel *m_labelDisplay = nullptr;
    QPushButton *m_openButton = nullptr;
    QPointer<PopUpLayer> m_popUp;
    QPointer<QWidget> m_dropDown;
    QPointer<QtxSpinnerListSkin> m_spinner;
    QPointer<QPushButton> m_btnClose;
};

} // namespace qtx
