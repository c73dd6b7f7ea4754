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
    EmbeddedFonts::registerFonts();
    StyleRegistry &styles = StyleRegistry::instance();
    styles.loadApplicationStyles();
    styles.setDensityClass(densityClass);
    // Text that names no style of its own is still the application's face at the density's size.
    QApplication::setFont(styles.font(StyleRegistry::GLOBAL));
}

} // namespace qtx
