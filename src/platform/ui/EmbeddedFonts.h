#pragma once

#include <QFont>
#include <QString>

namespace qtx {

// The interface fonts, bundled free faces that stand in for the family the
// style rules name. The rules pick a face by its family name alone
// ("helvetica_regular", "helvetica_bold", "helvetica_italic" and the two
// "_nonccf" faces of plain text fields).
//
// Registering a face costs a read of it and a pass through the font
// database, so only the faces that every screen shows, the regular and the
// bold one, are registered up front; the italic face follows the first time
// font() is asked for it, before anything is drawn with it.
class EmbeddedFonts
{
public:
    // Registers the regular and the bold face with the font database; later calls do nothing.
    static bool registerFonts();
    // The bundled face a style family stands for; the regular face for an
    // unknown name. Registers what it needs first.
    [[nodiscard]] static QFont font(const QString &styleFamily);
    // The family name of the bundled faces as the font database knows it.
    [[nodiscard]] static QString bundledFamily();
};

} // namespace qtx
