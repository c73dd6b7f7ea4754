#include "platform/ui/ApplicationStyles.h"

#include "platform/ui/EmbeddedFonts.h"
#include "platform/ui/StyleRegistry.h"

#include <QApplication>

namespace qtx {

void ApplicationStyles::install(int densityClass)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    StyleRegistry &styles = StyleRegistry::instance();
    // The rules first: they need no font, and the fonts may still wait for fontconfig.
    styles.loadApplicationStyles();
    EmbeddedFonts::registerFonts();
    styles.setDensityClass(densityClass);
    // Text that names no style of its own is still the application's face at the density's size.
    QApplication::setFont(styles.font(StyleRegistry::GLOBAL));
}

} // namespace qtx
