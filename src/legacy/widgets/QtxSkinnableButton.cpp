/*
 * Lets a push button take its size, state and drawing from a skin reached through
 * ButtonSkinBinding. The constructor creates the binding, and the other methods ask it on each
 * call. Where there is no skin, sizes, painting and hit testing fall back to QPushButton.
 */
#include "legacy/widgets/QtxSkinnableButton.h"

#include "legacy/widgets/ButtonSkinBinding.h"
#include "legacy/widgets/StateSkin.h"

namespace qtx {

// Delegates with an empty text, so the binding is made in one place.
QtxSkinnableButton::QtxSkinnableButton(const QString &styleName, QWidget *parent)
    : QtxSkinnableButton(QString(), styleName, parent)
{ }

QtxSkinnableButton::QtxSkinnableButton(const QString &text, const QString &styleName, QWidget *parent)
    : QPushButton(text, parent)
    , m_binding(new ButtonSkinBinding(this, styleName, SkinFactory::HostKind::Button))
{
    // An unskinned button keeps the usual cursor.
    if (m_binding->skin())
        setCursor(Qt::PointingHandCursor);
}

const QString &QtxSkinnableButton::styleName() const
{
    return m_binding->styleName();
}

StateSkin *QtxSkinnableButton::skin() const
{
    return m_binding->skin();
}

QString QtxSkinnableButton::skinState() const
{
    return m_binding->state();
}

QSize QtxSkinnableButton::sizeHint() const
{
    return skin() ? m_binding->sizeHint() : QPushButton::sizeHint();
}

QSize QtxSkinnableButton::minimumSizeHint() const
{
    return skin() ? skin()->minimumSkinSize() : QPushButton::minimumSizeHint();
}

// With a skin nothing is painted here, or the normal button would show behind it.
void QtxSkinnableButton::paintEvent(QPaintEvent *event)
{
    // The skin, a child, draws the whole button.
    if (!skin())
        QPushButton::paintEvent(event);
}

// A skinned button takes clicks on its whole rectangle, including parts the skin leaves
// transparent.
bool QtxSkinnableButton::hitButton(const QPoint &pos) const
{
    return skin() ? rect().contains(pos) : QPushButton::hitButton(pos);
}

} // namespace qtx

#include "moc_QtxSkinnableButton.cpp"
