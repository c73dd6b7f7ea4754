#pragma once

#include <QString>

namespace qtx {

// The rules of a single-line form field's validation and prompt, apart from
// its widgets: what an edit and a focus loss make of a required field, and
// how the required marker joins the prompt.
class FormFieldValidation
{
public:
    static constexpr QLatin1StringView WHILE_EDITING{"Invalid"};
    static constexpr QLatin1StringView AFTER_LEAVING{"Error"};

    struct Verdict {
        bool valid = true;
        // The red frame.
        bool showBorder = false;
        // "" hides the error label.
        QString errorText;
    };

    // After an edit: a required field left empty is "Invalid"; anything else is valid.
    [[nodiscard]] static Verdict afterEdit(bool required, const QString &text);
    // After the focus left (or validate()): a required field left empty is "Error".
    [[nodiscard]] static Verdict afterFocusOut(bool required, const QString &text);

    // The prompt with one "*" after it while the field is required.
    [[nodiscard]] static QString shownPrompt(const QString &prompt, bool required);

    // How the text-input skin draws a prompt: the part before the first "*",
    // then a single red "*" when the prompt holds any.
    struct MarkedPrompt {
        QString text;
        bool marked = false;
    };
    [[nodiscard]] static MarkedPrompt splitMarker(const QString &prompt);

private:
    static Verdict verdict(bool required, const QString &text, QLatin1StringView failure);
};

} // namespace qtx
