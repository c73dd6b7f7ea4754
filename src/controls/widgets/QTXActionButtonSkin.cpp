#include "controls/widgets/QTXActionButtonSkin.h"

#include "platform/ui/SkinFade.h"

#include <QLabel>

namespace qtx {

QTXActionButtonSkin::QTXActionButtonSkin(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_state(UP)
{
    setObjectName(QStringLiteral("skin"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setObjectName(QStringLiteral("labelDisplay"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    // A button squeezed on a phone breaks its label into lines rather than cutting it.
    m_label->setWordWrap(true);
    // The label would take the button's text role, which the style colours black.
    m_label->setForegroundRole(QPalette::WindowText);
    m_fade = new SkinFade(this);
}

void QTXActionButtonSkin::setCurrentState(const QString &state)
{
    m_state = state;
    m_fade->setFaded(state == DISABLED);
}

double QTXActionButtonSkin::opacity() const
{
    return m_fade->drawnOpacity();
}

void QTXActionButtonSkin::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(rect());
}

} // namespace qtx

#include "moc_QTXActionButtonSkin.cpp"
