/*
 * Gives a radio button the same skin arrangement through ButtonSkinBinding, while checking and
 * grouping stay with QRadioButton. Sizes, painting and hit testing each test skin() first and use
 * the base class when it is null.
 */
#include "legacy/widgets/QtxSkinnableRadioButton.h"

#include "legacy/widgets/ButtonSkinBinding.h"
#include "legacy/widgets/StateSkin.h"

namespace qtx {

// The host kind tells the binding that it serves a radio button; the cursor is left as it is.
QtxSkinnableRadioButton::QtxSkinnableRadioButton(
    const QString &text, const QString &styleName, QWidget *parent)
    : QRadioButton(text, parent)
    , m_binding(new ButtonSkinBinding(this, styleName, SkinFactory::HostKind::RadioButton))
{ }

const QString &QtxSkinnableRadioButton::styleName() const
{
    return m_binding->styleName();
}

StateSkin *QtxSkinnableRadioButton::skin() const
{
    return m_binding->skin();
}

QString QtxSkinnableRadioButton::skinState() const
{
    return m_binding->state();
}

QSize QtxSkinnableRadioButton::sizeHint() const
{
    return skin() ? m_binding->sizeHint() : QRadioButton::sizeHint();
}

// The minimum comes straight from the skin, while sizeHint goes through the binding.
QSize QtxSkinnableRadioButton::minimumSizeHint() const
{
    return skin() ? skin()->minimumSkinSize() : QRadioButton::minimumSizeHint();
}

// The base class would draw its own indicator and text, so it is skipped when a skin is there.
void QtxSkinnableRadioButton::paintEvent(QPaintEvent *event)
{
    if (!skin())
        QRadioButton::paintEvent(event);
}

bool QtxSkinnableRadioButton::hitButton(const QPoint &pos) const
{
    // The image and its label both take the tap, as the skin draws them.
    return skin() ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

} // namespace qtx

#include "moc_QtxSkinnableRadioButton.cpp"
