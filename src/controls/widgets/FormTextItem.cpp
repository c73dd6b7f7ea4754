/*
 * Holds the state and events common to the form text items, leaving the entry itself to derived
 * classes. Setters store a value, mark it dirty and request a commit, at which the derived
 * commitProperties brings the entry up to date. Errors bypass the commit and show at once.
 */
#include "controls/widgets/FormTextItem.h"

#include "controls/FormFieldValidation.h"
#include "controls/widgets/FormErrorLine.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"

namespace qtx {

using namespace Qt::StringLiterals;

// The callback ends in a pure virtual method, so no commit may run until the derived class is
// constructed.
FormTextItem::FormTextItem(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{ }

void FormTextItem::storeText(const QString &text)
{
    m_text = text;
    m_textDirty = true;
    EventTarget::announceChange(this, u"text"_s);
    m_commit.invalidate();
}

void FormTextItem::setPrompt(const QString &prompt)
{
    // A false result ends the call without requesting a commit.
    if (!EventTarget::changeProperty(this, m_prompt, prompt, u"prompt"_s, m_promptDirty))
        return;
    m_commit.invalidate();
}

void FormTextItem::setRestrict(const QString &restrict)
{
    EventTarget::changeProperty(this, m_restrict, restrict, u"restrict"_s);
}

QString FormTextItem::shownPrompt() const
{
    return FormFieldValidation::shownPrompt(m_prompt, m_required);
}

FormErrorLine *FormTextItem::ensureErrorLine()
{
    if (!m_errorLine)
        m_errorLine = new FormErrorLine(this);
    return m_errorLine;
}

void FormTextItem::showError(const QString &message)
{
    m_valid = false;
    ensureErrorLine()->showMessage(message);
    // The frame around the entry turns red with the line.
    update();
}

void FormTextItem::hideError()
{
    m_valid = true;
    // Tests the pointer instead of calling ensureErrorLine, so hiding an error does not create a
    // line that was not needed before.
    if (m_errorLine)
        m_errorLine->dismiss();
    update();
}

bool FormTextItem::isErrorShown() const
{
    return m_errorLine && m_errorLine->isShown();
}

void FormTextItem::sendInputChange()
{
    // The first flag makes the event bubble, so a containing form can listen for it.
    Event change(INPUT_CHANGE, true, false);
    EventTarget::dispatchEvent(this, change);
}

void FormTextItem::sendKeyboardRaised()
{
    ZorvikEvents raised(ZorvikEvents::KEYBOARD_RAISED);
    EventTarget::dispatchEvent(this, raised);
}

void FormTextItem::sendKeyboardClosed()
{
    ZorvikEvents closed(ZorvikEvents::KEYBOARD_CLOSED);
    EventTarget::dispatchEvent(this, closed);
}

} // namespace qtx

#include "moc_FormTextItem.cpp"
