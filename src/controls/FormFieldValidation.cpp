#include "controls/FormFieldValidation.h"

namespace qtx {

FormFieldValidation::Verdict FormFieldValidation::verdict(
    bool required, const QString &text, QLatin1StringView failure)
{
    if (required && text.isEmpty())
        return {.valid = false, .showBorder = true, .errorText = failure};
    return {};
}

FormFieldValidation::Verdict FormFieldValidation::afterEdit(bool required, const QString &text)
{
    return verdict(required, text, WHILE_EDITING);
}

FormFieldValidation::Verdict FormFieldValidation::afterFocusOut(bool required, const QString &text)
{
    return verdict(required, text, AFTER_LEAVING);
}

QString FormFieldValidation::shownPrompt(const QString &prompt, bool required)
{
    return required ? prompt + u'*' : prompt;
}

FormFieldValidation::MarkedPrompt FormFieldValidation::splitMarker(const QString &prompt)
{
    const qsizetype star = prompt.indexOf(u'*');
    if (star < 0)
        return {.text = prompt, .marked = false};
    return {.text = prompt.left(star), .marked = true};
}

} // namespace qtx
