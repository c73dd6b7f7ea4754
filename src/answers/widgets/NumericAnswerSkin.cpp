/*
 * Lays out the stepper's buttons and field in one row and paints an optional background behind
 * them. setStyleName and each resize call readBackground, which leaves m_background either invalid
 * or ready to paint, and paintEvent relies on that alone. The children sit in m_contentGroup,
 * which resizeEvent stretches over the whole skin.
 */
#include "answers/widgets/NumericAnswerSkin.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

NumericAnswerSkin::NumericAnswerSkin(QWidget *parent)
    : QWidget(parent)
    , m_contentGroup(new QWidget(this))
{
    m_contentGroup->setObjectName(u"contentGroup"_s);
    auto *row = new QHBoxLayout(m_contentGroup);
    row->setContentsMargins(0, 0, 0, 0);
    const double scale = StyleRegistry::instance().scaleFactor();
    row->setSpacing(qRound(5 * scale));
    m_btnDecrement = new QTXActionButton(u"\u2212"_s, m_contentGroup);
    m_btnDecrement->setObjectName(u"btnDecrement"_s);
    m_txtValue = new QTXFramedTextInput(m_contentGroup);
    m_txtValue->setObjectName(u"txtValue"_s);
    m_txtValue->setAlignment(Qt::AlignCenter);
    StyleRegistry::instance().applyTextStyle(m_txtValue, u"text16Normal"_s);
    m_btnIncrement = new QTXActionButton(u"+"_s, m_contentGroup);
    m_btnIncrement->setObjectName(u"btnIncrement"_s);
    for (QTXActionButton *button : {m_btnDecrement, m_btnIncrement}) {
        // A press on a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    m_txtValue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_btnDecrement);
    row->addWidget(m_txtValue, 1);
    row->addWidget(m_btnIncrement);
}

void NumericAnswerSkin::setStyleName(const QString &name)
{
    m_styleName = name;
    readBackground();
    update();
}

void NumericAnswerSkin::readBackground()
{
    // Starts from an invalid colour, so each early return below means no background and a former
    // style's colour does not linger.
    m_background = QColor();
    if (m_styleName.isEmpty())
        return;
    const StyleRegistry &styles = StyleRegistry::instance();
    const QVariant colour = styles.value(m_styleName, u"backgroundColor"_s);
    if (!colour.isValid())
        return;
    m_background = StyleRegistry::parseColor(colour, QColor());
    if (!m_background.isValid())
        return;
    const QVariant alpha = styles.value(m_styleName, u"backgroundAlpha"_s);
    // A missing alpha means opaque, and others are clamped: 1.4 becomes 1.0 and -0.2 becomes 0.0.
    m_background.setAlphaF(alpha.isValid() ? qBound(0.0, alpha.toDouble(), 1.0) : 1.0);
}

void NumericAnswerSkin::resizeEvent(QResizeEvent *)
{
    // Picks up style values that changed since the name was set.
    readBackground();
    const int side = height();
    // Keeps the buttons square: a skin 50 high gets buttons 50 wide, and the field takes the
    // remaining width.
    m_btnDecrement->setFixedWidth(side);
    m_btnIncrement->setFixedWidth(side);
    m_contentGroup->setGeometry(rect());
}

void NumericAnswerSkin::paintEvent(QPaintEvent *)
{
    if (!m_background.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void NumericAnswerSkin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The "disabled" state draws the whole skin at half opacity.
        if (isEnabled()) {
            // Qt deletes the installed effect when it is replaced or set to null, so the fade made
            // below needs no pointer kept.
            setGraphicsEffect(nullptr);
        } else {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.5);
            setGraphicsEffect(fade);
        }
    }
    QWidget::changeEvent(event);
}

} // namespace qtx

#include "moc_NumericAnswerSkin.cpp"
