#pragma once

#include "legacy/widgets/SkinFactory.h"

#include <QObject>
#include <QString>

class QAbstractButton;

namespace qtx {

class StateSkin;

// Gives a button the skin its style names, made once when the button is
// created, and keeps the skin on the button's size and in the state the
// button is in: "disabled", "down" while pressed, "over" under the pointer,
// "up" otherwise, each with "AndSelected" while a toggle is on where the
// skin has such a state.
class ButtonSkinBinding : public QObject
{
    Q_OBJECT

public:
    ButtonSkinBinding(QAbstractButton *button, const QString &styleName, SkinFactory::HostKind kind);

    // Nothing for a button whose style names no skin.
    [[nodiscard]] StateSkin *skin() const { return m_skin; }
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    // The state the button is in now, as the skin names it.
    [[nodiscard]] QString state() const;
    // The size the skin asks for, at least its minimum; empty without a skin.
    [[nodiscard]] QSize sizeHint() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QAbstractButton *m_button;
    QString m_styleName;
    StateSkin *m_skin = nullptr;
    bool m_hovered = false;
};

} // namespace qtx
