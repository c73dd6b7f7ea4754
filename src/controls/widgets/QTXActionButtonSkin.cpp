#include "controls/widgets/QTXActionButtonSkin.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace qtx {

namespace {
constexpr double DISABLED_OPACITY = 0.5;
} // namespace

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
    m_fade = new QGraphicsOpacityEffect(this);
    m_fade->setOpacity(DISABLED_OPACITY);
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
}

void QTXActionButtonSkin::setCurrentState(const QString &state)
{
    m_state = state;
    m_fade->setEnabled(state == DISABLED);
}

double QTXActionButtonSkin::opacity() const
{
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

void QTXActionButtonSkin::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(rect());
}

} // namespace qtx

#include "moc_QTXActionButtonSkin.cpp"
