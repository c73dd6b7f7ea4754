#pragma once

#include <QRadioButton>

namespace qtx {

class ButtonSkinBinding;
class StateSkin;

// A radio button that draws with the skin its style's "skinClass" names when
// it is created; without one it draws as a radio button always has.
class QtxSkinnableRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    QtxSkinnableRadioButton(const QString &text, const QString &styleName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &styleName() const;
    [[nodiscard]] StateSkin *skin() const;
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
