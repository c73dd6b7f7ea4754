#pragma once

#include <QString>

class QObject;

namespace qtx {

// The spell-check hook every text field calls for its inputs, and the
// configuration document a spell checker would read.
class SpellCheckUtil
{
public:
    SpellCheckUtil() = delete;

    // No spell checker is bundled: the hook does nothing, so every caller can keep calling it.
    static void turnOnSpellCheck(QObject *component);
    // SpellingConfig with the English resource, and a second one in the
    // storage directory's "SpellCheck" folder for any other locale.
    [[nodiscard]] static QString createConfigXml(const QString &localeCode, const QString &languageName);
};

} // namespace qtx
