/*
 * Gives a text area a label and lets its settings arrive before its skin exists. Text, limit and
 * style name are stored and also passed on at once if there is a skin; otherwise createSkin and
 * partsAdded hand them to the new one.
 */
#include "legacy/widgets/TextAreaWithLabel.h"

#include "controls/SpellCheckUtil.h"
#include "legacy/widgets/TextAreaWithLabelSkin.h"
#include "legacy/widgets/ZorvikTextArea.h"

namespace qtx {

namespace {
// Large values are cut to the int range before the cast: 200.9 gives 200, and -1 gives 0.
int limitOf(double maxChars)
{
    // The area counts 0 as no limit, as -1 is here.
    return maxChars > 0 ? int(qMin<double>(maxChars, std::numeric_limits<int>::max())) : 0;
}
} // namespace

TextAreaWithLabel::TextAreaWithLabel(QWidget *parent)
    : LabelledField(parent)
{ }

TextAreaWithLabelSkin *TextAreaWithLabel::skin() const
{
    // The cast relies on createSkin making this very class.
    return static_cast<TextAreaWithLabelSkin *>(baseSkin());
}

LabelledFieldSkin *TextAreaWithLabel::createSkin()
{
    auto *made = new TextAreaWithLabelSkin(this);
    made->setStyleName(m_styleName);
    return made;
}

void TextAreaWithLabel::partsAdded()
{
    ZorvikTextArea *area = skin()->txtInput();
    if (!m_text.isEmpty())
        area->setText(m_text);
    if (m_maxChars != NO_LIMIT)
        area->setMaxChars(limitOf(m_maxChars));
    if (m_useSpellCheck)
        SpellCheckUtil::turnOnSpellCheck(area);
}

QString TextAreaWithLabel::text() const
{
    return skin() ? skin()->txtInput()->text() : QString();
}

void TextAreaWithLabel::setText(const QString &text)
{
    // Stored even when a skin exists, so one made later starts with the last text set here.
    m_text = text;
    if (skin())
        skin()->txtInput()->setText(text);
}

void TextAreaWithLabel::setMaxChars(double maxChars)
{
    m_maxChars = maxChars;
    if (skin())
        skin()->txtInput()->setMaxChars(limitOf(maxChars));
}

void TextAreaWithLabel::setColon(bool colon)
{
    storeColon(colon);
    updateSkinState();
}

void TextAreaWithLabel::setStyleName(const QString &name)
{
    m_styleName = name;
    if (skin())
        skin()->setStyleName(name);
}

} // namespace qtx

#include "moc_TextAreaWithLabel.cpp"
