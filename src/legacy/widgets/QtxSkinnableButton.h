#pragma once

#include <QPushButton>

namespace qtx {

class ButtonSkinBinding;
class StateSkin;

// A push button, or a toggle button when made checkable, that draws with the
// skin its style's "skinClass" names when it is created; without one it
// draws as a push button always has.
class QtxSkinnableButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QtxSkinnableButton(const QString &styleName, QWidget *parent = nullptr);
    QtxSkinnableButton(const QString &text, const QString &styleName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &styleName() const;
    // Nothing for a button drawn without a skin.
    [[nodiscard]] StateSkin *skin() const;
    // The skin state the button is in.
    [[nodiscard]] QString skinState() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;

private:
    ButtonSkinBinding *m_binding = nullptr;
};

} // namespace qtx
