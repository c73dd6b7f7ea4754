/*
 * Puts a multi-line text area beside the caption row and paints a flat background behind them when
 * the named style has a colour. The area is built once in the constructor. A new style name only
 * asks for a repaint; the paint handler then looks the style up afresh and records what it drew.
 */
#include "legacy/widgets/TextAreaWithLabelSkin.h"

#include "legacy/widgets/ZorvikTextArea.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

TextAreaWithLabelSkin::TextAreaWithLabelSkin(QWidget *parent)
    : LabelledFieldSkin(parent)
{
    m_txtInput = new ZorvikTextArea(contentGroup());
    m_txtInput->setObjectName(u"txtInput"_s);
    StyleRegistry::instance().applyTextStyle(m_txtInput, u"text14Normal"_s);
    // The scale factor is read once, here: at 1.5 the minimum is 105 pixels.
    m_txtInput->setMinimumHeight(qRound(70 * StyleRegistry::instance().scaleFactor()));
    // Its own height unless its host gives it more; it does not take every free line of a form.
    m_txtInput->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addField(m_txtInput, Qt::AlignTop);
}

void TextAreaWithLabelSkin::setStyleName(const QString &name)
{
    m_styleName = name;
    update();
}

void TextAreaWithLabelSkin::applyState(const QString &state)
{
    requiredLabel()->setVisible(state == ASTERISK || state == BOTH);
    colonLabel()->setVisible(state == COLON || state == BOTH);
}

void TextAreaWithLabelSkin::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_backgroundShown = styles.hasValue(m_styleName, u"backgroundColor"_s);
    // Without a colour m_bgFill keeps its earlier value, so it means something only while
    // m_backgroundShown is true.
    if (!m_backgroundShown)
        return;
    m_bgFill = StyleRegistry::parseColor(styles.value(m_styleName, u"backgroundColor"_s), Qt::white);
    // An opacity of 2.5 is painted as 1.0, one of -1 as 0.0.
    m_bgFill.setAlphaF(float(qBound(0.0, styles.number(m_styleName, u"backgroundAlpha"_s, 1), 1.0)));
    QPainter painter(this);
    painter.fillRect(rect(), m_bgFill);
}

} // namespace qtx

#include "moc_TextAreaWithLabelSkin.cpp"
