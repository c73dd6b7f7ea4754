/*
 * Builds the caption row and the one-line field, and shows the required mark by state; applyState
 * leaves the colon alone, because TextInputWithLabel sets it from its own flag.
 */
#include "legacy/widgets/TextInputWithLabelSkin.h"

#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

TextInputWithLabelSkin::TextInputWithLabelSkin(QWidget *parent)
    : LabelledFieldSkin(parent)
{
    captionLabel()->setObjectName(u"labelLab"_s);
    colonLabel()->setObjectName(u"labelColon"_s);
    requiredLabel()->setObjectName(u"labelRequired"_s);
    m_txtInput = new ZorvikTextInput(contentGroup());
    m_txtInput->setObjectName(u"txtInput"_s);
    StyleRegistry::instance().applyTextStyle(m_txtInput, u"text14Normal"_s);
    // At a scale factor of 1.25 this is 41.25, rounded to 41 pixels.
    m_txtInput->setMinimumHeight(qRound(33 * StyleRegistry::instance().scaleFactor()));
    addField(m_txtInput, Qt::AlignVCenter);
}

void TextInputWithLabelSkin::applyState(const QString &state)
{
    // Hidden marks keep their room, so a row of fields stays aligned whichever is required.
    QSizePolicy keep = requiredLabel()->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the label keeps its room only once the changed policy is
    // set back.
    requiredLabel()->setSizePolicy(keep);
    requiredLabel()->setVisible(state == ASTERISK || state == BOTH);
}

} // namespace qtx

#include "moc_TextInputWithLabelSkin.cpp"
