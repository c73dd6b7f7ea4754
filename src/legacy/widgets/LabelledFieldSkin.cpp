/*
 * Builds the frame shared by labelled fields: a caption row with its two marks, and beside it room
 * for the input that a subclass adds through addField(). A state change is stored, sets the fading
 * and is then handed to the subclass's applyState(), which decides on the marks.
 */
#include "legacy/widgets/LabelledFieldSkin.h"

#include "platform/ui/SkinFade.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

LabelledFieldSkin::LabelledFieldSkin(QWidget *parent)
    : QWidget(parent)
    , m_state(NORMAL)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_contentGroup = new QWidget(this);
    m_contentGroup->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_contentGroup);
    m_row = new QHBoxLayout(m_contentGroup);
    m_row->setContentsMargins(0, 0, 0, 0);
    // Gaps grow with the scale factor: at 1.5 this one is 12 pixels and the one inside the caption
    // row is 3.
    m_row->setSpacing(qRound(8 * scale));

    m_grpLabel = new QWidget(m_contentGroup);
    m_grpLabel->setObjectName(u"grpLabel"_s);
    auto *caption = new QHBoxLayout(m_grpLabel);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(qRound(2 * scale));
    m_caption = new QLabel(m_grpLabel);
    m_caption->setObjectName(u"lblText"_s);
    // A caption longer than an aligned row wraps rather than being cut.
    m_caption->setWordWrap(true);
    styles.applyTextStyle(m_caption, u"text14Bold"_s);
    m_required = new QLabel(u"*"_s, m_grpLabel);
    m_required->setObjectName(u"lblRequired"_s);
    styles.applyTextStyle(m_required, u"text14Bold"_s);
    QPalette red = m_required->palette();
    // QLabel draws its text in the WindowText colour. The palette is copied after the text style
    // is applied, so only this colour differs from it.
    red.setColor(QPalette::WindowText, QColor(0xFF0000));
    m_required->setPalette(red);
    m_colon = new QLabel(u":"_s, m_grpLabel);
    m_colon->setObjectName(u"lblColon"_s);
    styles.applyTextStyle(m_colon, u"text14Bold"_s);
    caption->addWidget(m_caption, 0, Qt::AlignVCenter);
    caption->addWidget(m_required, 0, Qt::AlignVCenter);
    caption->addWidget(m_colon, 0, Qt::AlignVCenter);
    // The stretch takes up spare width, so in a wide aligned row the marks stay next to the
    // caption instead of drifting apart.
    caption->addStretch(1);
    // Both marks start hidden, and nothing in this class shows them again.
    m_required->hide();
    m_colon->hide();
    m_row->addWidget(m_grpLabel);

    m_fade = new SkinFade(this);
}

// "disabled" hides the other flags: a required field that is not enabled gives "disabled", not
// "asterisk".
QString LabelledFieldSkin::stateFor(bool enabled, bool colon, bool required)
{
    if (!enabled)
        return QString(DISABLED);
    if (colon && required)
        return QString(BOTH);
    if (colon)
        return QString(COLON);
    if (required)
        return QString(ASTERISK);
    return QString(NORMAL);
}

void LabelledFieldSkin::addField(QWidget *field, Qt::Alignment captionAlignment)
{
    // This works only because the constructor has already put the caption row in the layout;
    // setAlignment() does nothing for a widget it does not find there.
    m_row->setAlignment(m_grpLabel, captionAlignment);
    m_row->addWidget(field, 1);
}

void LabelledFieldSkin::setCurrentState(const QString &state)
{
    // There is no check for an unchanged state, so applyState() runs at every call and has to bear
    // being repeated.
    m_state = state;
    m_fade->setFaded(state == DISABLED);
    applyState(state);
}

double LabelledFieldSkin::opacity() const
{
    return m_fade->drawnOpacity();
}

} // namespace qtx

#include "moc_LabelledFieldSkin.cpp"
