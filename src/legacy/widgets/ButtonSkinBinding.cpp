/*
 * Ties a button to a skin widget laid over its whole area. The constructor asks the factory for
 * the skin and, only if it gets one that knows states, starts listening to the button's signals
 * and events. From then on each press, release, toggle, hover or enabled change works out the
 * state afresh and passes it to the skin, while resizes and font or focus changes go to it
 * directly.
 */
#include "legacy/widgets/ButtonSkinBinding.h"

#include "legacy/widgets/StateSkin.h"
#include "platform/ui/StyleRegistry.h"

#include <QAbstractButton>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace qtx {

ButtonSkinBinding::ButtonSkinBinding(
    QAbstractButton *button, const QString &styleName, SkinFactory::HostKind kind)
    : QObject(button)
    , m_button(button)
    , m_styleName(styleName)
{
    QWidget *made = SkinFactory::create(SkinFactory::skinClassOf(styleName), kind, button, styleName);
    m_skin = qobject_cast<StateSkin *>(made);
    // Without a usable skin the binding stays idle: nothing is connected or filtered, which is why
    // follow() and eventFilter() can use the skin without checking it.
    if (!m_skin) {
        delete made;
        return;
    }
    // The label takes the style's face and size at the density class, as the skin's colours do.
    StyleRegistry::instance().applyTextStyle(button, styleName);
    // The skin draws the whole button, so the pointer's passing must reach it.
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::pressed, this, &ButtonSkinBinding::follow);
    connect(button, &QAbstractButton::released, this, &ButtonSkinBinding::follow);
    connect(button, &QAbstractButton::toggled, this, &ButtonSkinBinding::follow);
    const QSize minimum = m_skin->minimumSkinSize();
    // The larger value wins in each direction: a button minimum of 80 x 20 and a skin minimum of
    // 60 x 30 give 80 x 30.
    if (!minimum.isEmpty())
        button->setMinimumSize(button->minimumSize().expandedTo(minimum));
    m_skin->setGeometry(button->rect());
    m_skin->setCurrentState(state());
    m_skin->layoutPass();
}

QString ButtonSkinBinding::state() const
{
    // The first match wins, so a disabled button under the pointer is "disabled" and a pressed one
    // is "down", not "over".
    const QString base = !m_button->isEnabled() ? u"disabled"_s
        : m_button->isDown()                    ? u"down"_s
        : m_hovered                             ? u"over"_s
                                                : u"up"_s;
    const bool selected = m_button->isCheckable() && m_button->isChecked();
    // A skin without the state takes the resting one: a radio skin has no "over".
    QStringList wanted;
    // Candidates run from most to least exact. A checked button held down tries "downAndSelected",
    // "down", "upAndSelected" and then "up", and the first one the skin has is taken.
    if (selected)
        wanted << base + u"AndSelected"_s;
    wanted << base;
    if (selected)
        wanted << u"upAndSelected"_s;
    wanted << u"up"_s;
    for (const QString &state : std::as_const(wanted)) {
        if (!m_skin || m_skin->hasState(state))
            return state;
    }
    return u"up"_s;
}

QSize ButtonSkinBinding::sizeHint() const
{
    return m_skin ? m_skin->measure().expandedTo(m_skin->minimumSkinSize()) : QSize();
}

void ButtonSkinBinding::follow()
{
    m_skin->setCurrentState(state());
}

bool ButtonSkinBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            m_hovered = true;
            follow();
            break;
        case QEvent::HoverLeave:
            m_hovered = false;
            follow();
            break;
        case QEvent::EnabledChange:
            follow();
            break;
        case QEvent::Resize:
            m_skin->setGeometry(m_button->rect());
            break;
        case QEvent::FontChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            m_skin->hostChanged();
            break;
        default:
            break;
        }
    }
    // The event is only observed here, so the button still handles it itself.
    return QObject::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_ButtonSkinBinding.cpp"
