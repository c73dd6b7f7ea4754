/*
 * Shows a form's error message as a wrapped label that takes up room only while there is something
 * to say.
 */
#include "controls/widgets/FormErrorLine.h"

#include "platform/ui/StyleRegistry.h"

namespace qtx {

using namespace Qt::StringLiterals;

FormErrorLine::FormErrorLine(QWidget *parent)
    : QLabel(parent)
{
    // Plain text keeps markup characters in a message from being interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    hide();
    StyleRegistry::instance().applyTextStyle(this, u"text13NormalBlack"_s);
}

void FormErrorLine::showMessage(const QString &message)
{
    m_shown = true;
    setText(message);
    show();
}

void FormErrorLine::dismiss()
{
    m_shown = false;
    clear();
    hide();
}

} // namespace qtx

#include "moc_FormErrorLine.cpp"
