/*
 * Gives the whole chain to the text lookup and its first locale, or FALLBACK_LOCALE if empty, to
 * the direction.
 */
#include "shell/widgets/LocaleChoice.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/LocaleDirection.h"

namespace qtx {

void LocaleChoice::choose(const QStringList &chain)
{
    ResourceManager::instance().setLocaleChain(chain);
    LocaleDirection::follow(chain.value(0, QString(ResourceManager::FALLBACK_LOCALE)));
}

} // namespace qtx
