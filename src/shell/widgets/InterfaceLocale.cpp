/*
 * Passes one locale to texts, styles and reading direction in a single call, so the three change
 * together.
 */
#include "shell/widgets/InterfaceLocale.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/LocaleDirection.h"
#include "platform/ui/StyleRegistry.h"

namespace qtx {

void InterfaceLocale::apply(const QString &locale)
{
    ResourceManager::instance().setLocaleChain({locale});
    StyleRegistry::instance().setLocale(locale);
    LocaleDirection::follow(locale);
}

} // namespace qtx
