/*
 * Holds the settings of a labelled one-line input and hands them to the field in its skin. The
 * setters store their value first and forward it only if a skin exists; partsAdded later replays
 * the stored values onto the new field, so they may be called before or after the skin is made.
 * From then on the field owns the text: what the user types is read from it and not copied back to
 * m_text.
 */
#include "legacy/widgets/TextInputWithLabel.h"

#include "legacy/widgets/TextInputWithLabelSkin.h"
#include "legacy/widgets/ZorvikTextInput.h"

#include <QLabel>

namespace qtx {

namespace {
// A line edit's own ceiling, which stands for no limit.
constexpr int NO_LIMIT = 32767;

// Zero and negative limits both lift the limit: 0 and -5 give 32767, while 40 stays 40.
int maxLengthFor(int maxChars)
{
    return maxChars > 0 ? maxChars : NO_LIMIT;
}
} // namespace

TextInputWithLabel::TextInputWithLabel(QWidget *parent)
    : LabelledField(parent)
{ }

TextInputWithLabelSkin *TextInputWithLabel::skin() const
{
    // The unchecked cast relies on createSkin making this type of skin; change the two together.
    return static_cast<TextInputWithLabelSkin *>(baseSkin());
}

LabelledFieldSkin *TextInputWithLabel::createSkin()
{
    return new TextInputWithLabelSkin(this);
}

void TextInputWithLabel::partsAdded()
{
    ZorvikTextInput *input = skin()->txtInput();
    if (!m_text.isEmpty())
        input->setText(m_text);
    // A new line edit already has the 32767 ceiling, so 0 needs no call.
    if (m_maxChars != 0)
        input->setMaxLength(maxLengthFor(m_maxChars));
    if (m_focusRequested)
        input->setFocus();
    if (m_displayAsPassword)
        input->setEchoMode(QLineEdit::Password);
    input->setReadOnly(!m_editable);
    showColon();
}

QString TextInputWithLabel::text() const
{
    return skin() ? skin()->txtInput()->text() : QString();
}

void TextInputWithLabel::setText(const QString &text)
{
    m_text = text;
    if (skin())
        skin()->txtInput()->setText(text);
}

void TextInputWithLabel::setMaxChars(int maxChars)
{
    m_maxChars = maxChars;
    if (skin())
        skin()->txtInput()->setMaxLength(maxLengthFor(maxChars));
}

void TextInputWithLabel::setDisplayAsPassword(bool masked)
{
    m_displayAsPassword = masked;
    if (skin())
        skin()->txtInput()->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TextInputWithLabel::setEditable(bool editable)
{
    m_editable = editable;
    if (skin())
        skin()->txtInput()->setReadOnly(!editable);
}

void TextInputWithLabel::setColon(bool colon)
{
    storeColon(colon);
    showColon();
}

void TextInputWithLabel::showColon()
{
    if (skin())
        skin()->labelColon()->setVisible(colonFlag());
}

void TextInputWithLabel::setFocus()
{
    // The flag is not cleared after use, so partsAdded asks for the focus whenever it runs
    // afterwards.
    m_focusRequested = true;
    if (skin())
        skin()->txtInput()->setFocus();
}

} // namespace qtx

#include "moc_TextInputWithLabel.cpp"
